#pragma once

#include "Zusatzinfo.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The online extra information of a race and, optionally, of a second race of the same
// weekend: "Übernehmen" builds their "95" records into ZusatzinfoSatz and ZusatzinfoSatz2.
// Nothing opens this window.
class frmQuaxoOnline : public QDialog
{
    Q_OBJECT

public:
    explicit frmQuaxoOnline(QWidget* parent = nullptr);

    // The boxes of one race's parameters and participants; the second race's names end in "2".
    struct Flugfelder
    {
        QLineEdit* Prozent_Preis = nullptr;
        QLineEdit* Verrechnung = nullptr;
        QLineEdit* Listenteilung = nullptr;
        QLineEdit* PunktTeil = nullptr;
        QLineEdit* Zusatzpunkte = nullptr;
        QLineEdit* Abstufung = nullptr;
        QLabel* lblRegvNr = nullptr;
        QLineEdit* txtRegNr = nullptr;
        QLineEdit* txtRVNr = nullptr;
        QPushButton* cmdRVein = nullptr;
        QPushButton* cmdRVListLoeschen = nullptr;
        QListWidget* lstRVen = nullptr;
    };

    QLineEdit* Text8 = nullptr;
    QRadioButton* optflugart[2] = {};
    Flugfelder flug1;
    QCheckBox* chk2Flug = nullptr;
    QGroupBox* frmflug2 = nullptr;
    QLabel* lblFGRegv = nullptr;
    Flugfelder flug2;
    QPushButton* cmduebernehmen = nullptr;

    void cmduebernehmen_Click();

private:
    void Form_Load();
    static void RVein(const Flugfelder& felder);
    static void RVListLoeschen(const Flugfelder& felder);
    Zusatzinfo::Flugangaben Angaben(const Flugfelder& felder) const;

    qint64 m_rvNr = 0;
};
