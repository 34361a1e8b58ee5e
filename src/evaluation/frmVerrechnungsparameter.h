#pragma once

#include "Datenmaske.h"

#include <QSet>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// "Parameter der Preisverrechnung": the association's evaluation parameters, ten fields of the
// RV row. OK stores them after its checks, "Abbrechen" (Esc, the close box) stores nothing. It
// takes no hand-over through the main window's tag and leaves it alone.
class frmVerrechnungsparameter : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmVerrechnungsparameter(QWidget* parent = nullptr);

    // The checks in order (first failure: message, focus, nothing stored), then the save and
    // the dialog closed; a failed save shows its error and keeps the dialog open.
    void cmdok_Click();
    // The Zeitverrechnung label with two decimals, unless the box's number is 0.
    void Verrechnung_LostFocus();

    // The labels; item 4 is the Zeitverrechnung label (object names "Label(0)" to "Label(8)").
    std::array<QLabel*, 9> Label{};
    QLineEdit* Listenteilung = nullptr;
    QLineEdit* Punkte_pro_Teil = nullptr;
    QLineEdit* Zusatzpunkte = nullptr;
    QLineEdit* Abstufung = nullptr;
    QLineEdit* Verrechnung = nullptr;
    QLineEdit* Prozent_Preise = nullptr;
    QLineEdit* Uhrenkontrolle = nullptr;
    QLineEdit* Uhrendifferung = nullptr;
    QLineEdit* NZeitvon = nullptr;
    QLineEdit* NZeitbis = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    bool Prüfen();
    void Speichern();
    // Applies the key rule of the time boxes to a typed character; true when the key is
    // dropped.
    bool TasteFiltern(QLineEdit* feld, const QString& text);

    QSet<const QObject*> m_zeitfelder;
};

// Shows the dialog modally (menu "&Verrechnung").
void VerrechnungsparameterBearbeiten();
