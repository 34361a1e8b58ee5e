#pragma once

#include "Datenmaske.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the message to the evaluation office hands its caller once it has closed.
struct Verrechnermitteilung
{
    // "1" after "&OK"; empty after "Abbrechen", Esc and the close box.
    QString Tag;
    // The four texts exactly as typed, trailing blanks included, whichever way the dialog
    // closed; the lines of `Mitteilung` are separated by "\n".
    QString WetterA;
    QString WetterH;
    QString Reklamation;
    QString Mitteilung;
};

// "Mitteilung an den Verrechner": the weather at the release site and at home, the complaint
// deadline and a free message for the flight-data export. It opens with the race's stored
// weather (Wetterfeld) and checks nothing. Enter moves on as Tab does, except in `Mitteilung`,
// where it starts a new line. It leaves the main window's tag alone.
class frmMsg : public Datenmaske
{
    Q_OBJECT

public:
    // The dialog for race `Flugnr`, its weather boxes filled from the race's stored weather.
    explicit frmMsg(qint16 Flugnr, QWidget* parent = nullptr);

    // "&OK": the result "1", the dialog closed.
    void cmdok_Click();

    // The result and the four texts as they stand.
    Verrechnermitteilung Ergebnis() const;

    const qint16 Flugnr;
    QLineEdit* WetterA = nullptr;
    QLineEdit* WetterH = nullptr;
    QLineEdit* Reklamation = nullptr;
    QPlainTextEdit* Mitteilung = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
};

// Shows the dialog modally for race `flugnr` (the flight-data export passes AktFlugnummer) and
// returns what it was closed with.
Verrechnermitteilung MitteilungErfragen(qint16 flugnr);
