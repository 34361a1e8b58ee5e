/*
 * Creates a club or edits the one selected in the main list. Form_Load decides between the two and
 * fills the boxes from the table Vereine. OK checks the input, stores it, hands the stored number
 * over with a prefix and closes. A refused check or a failed save leaves the dialog open with the
 * input intact.
 */
#include "frmVerein.h"

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Steuerelemente.h"
#include "Vereinsangaben.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmVerein::frmVerein(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmVerein"));
    auto* rahmen = new QGroupBox(QStringLiteral("Allgemeine Vereinsdaten"), this);
    auto* felder = new QFormLayout(rahmen);
    Nummer = Ziffernfeld(rahmen, QStringLiteral("Nummer"), 2);
    Vereinsname = Textfeld(rahmen, QStringLiteral("Vereinsname"), 30);
    Verbandsnummer = Ziffernfeld(rahmen, QStringLiteral("Verbandsnummer"), 5);
    felder->addRow(QStringLiteral("Vereinsnummer:"), Nummer);
    felder->addRow(QStringLiteral("Vereinsname:"), Vereinsname);
    felder->addRow(QStringLiteral("Verbandsnummer:"), Verbandsnummer);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmVerein::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmVerein::reject);
    QVBoxLayout* knöpfe = Knopfspalte({cmdOK, cmdAbbrechen});
    auto* außen = new QHBoxLayout(this);
    außen->addWidget(rahmen);
    außen->addLayout(knöpfe);

    Form_Load();
}

void frmVerein::Form_Load()
{
    if (NeuerDatensatz()) {
        setWindowTitle(QStringLiteral("Neuen Verein anlegen"));
        return;
    }
    setWindowTitle(QStringLiteral("Vereinsdaten ändern"));
    // Without a list key the query asks for club number 0.
    const qint32 n = Listenschlüssel().value_or(0);
    try {
        Datensatzgruppe rs =
            OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM Vereine WHERE VNr=?"), {n});
        if (rs.Ende()) {
            NichtGefundenMelden(QStringLiteral("Verein"), QString::number(n));
            // Loading ends here with the boxes still empty, and any earlier hand-over is emptied.
            ÜbergabeSetzen(QString());
            return;
        }
        Nummer->setText(rs.Wert("VNr").toString());
        Vereinsname->setText(rs.Wert("Name").toString());
        Verbandsnummer->setText(rs.Wert("Verband").toString());
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}

void frmVerein::cmdOK_Click()
{
    const Vereinseingabe eingabe{Nummer->text(), Vereinsname->text(), Verbandsnummer->text()};
    if (const std::optional<QString> meldung = VereinPrüfen(eingabe)) {
        // The check returns only a message, not a field, so every refusal points at Nummer.
        Prüfungsfehler(Nummer, *meldung);
        return;
    }
    try {
        // Runs before the hand-over, which needs the number it returns; if it throws, neither the
        // hand-over nor accept() is reached.
        const int nummer = VereinSpeichern(OffeneDatenbank(), Speicherschlüssel(), eingabe);
        // The prefix is part of the handed-over key: club 7 becomes "V7".
        ÜbergabeSetzen(QLatin1Char('V') + QString::number(nummer));
        accept();
    } catch (const Fehler& fehler) {
        // The second text is the message for a club number that is already taken.
        SpeicherfehlerMelden(fehler, QStringLiteral("Der Verein existiert bereits !!!\n"
                                                    "Vereinsnummer muß eindeutig sein."));
    }
}

void VereinBearbeiten()
{
    frmVerein dialog;
    dialog.exec();
}
