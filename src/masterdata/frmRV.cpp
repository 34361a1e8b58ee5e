/*
 * Edits data from two stores in one dialog: the table RV holds the name and the two numbers, the
 * program ini holds the travel direction, the office address and the fees. The constructor builds
 * the controls and then loads both stores into them. OK writes the direction, has the record's
 * input checked and stored, writes the remaining ini values and closes. The numbers as loaded
 * travel along with the input, so that the save can compare old with new.
 */
#include "frmRV.h"

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section and key names of the program ini, shared by Form_Load and cmdOK_Click. Changing one here
// cuts the dialog off from values already stored under the old name.
const QString reise = QStringLiteral("Reise");
const QString richtung = QStringLiteral("Richtung");
const QString verrechner = QStringLiteral("Verrechner");
const QString korbgeld = QStringLiteral("Korbgeld");
// The order must match the array `büro` in both Form_Load and cmdOK_Click: index 0, "Name",
// belongs to the box Verrechner, index 2 to PLZ. Both loops run to 5, so a further key needs both
// arrays and both loops changed. "Straße" is not ASCII, which is why the keys go through
// QString::fromUtf8.
const char* const verrechnerSchlüssel[] = {"Name", "Straße", "PLZ", "Ort", "Telefon"};
const QString eingabefehler = QStringLiteral("Eingabefehler");

} // namespace

frmRV::frmRV(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmRV"));
    setWindowTitle(QStringLiteral("Parameter der Reisevereinigung"));

    lblinfo = new QLabel(this);
    lblinfo->setObjectName(QStringLiteral("lblinfo"));

    auto* allgemein = new QGroupBox(QStringLiteral("Allgemein"), this);
    KVNummer = Ziffernfeld(allgemein, QStringLiteral("KVNummer"), 3);
    KVNummer->setAlignment(Qt::AlignRight);
    RVNummer = Ziffernfeld(allgemein, QStringLiteral("RVNummer"), 2);
    RVNummer->setAlignment(Qt::AlignRight);
    RVName = Textfeld(allgemein, QStringLiteral("RVName"), 30);
    cmbRichtung = new QComboBox(allgemein);
    cmbRichtung->setObjectName(QStringLiteral("cmbRichtung"));
    lblrichtung = new QLabel(QStringLiteral("Reiserichtung:"), allgemein);
    lblrichtung->setObjectName(QStringLiteral("lblrichtung"));
    auto* nummern = new QHBoxLayout;
    nummern->addWidget(KVNummer);
    nummern->addWidget(new QLabel(QStringLiteral("RV-Nummer:"), allgemein));
    nummern->addWidget(RVNummer);
    auto* allgemeinFelder = new QFormLayout(allgemein);
    allgemeinFelder->addRow(QStringLiteral("RegV-Nr.:"), nummern);
    allgemeinFelder->addRow(QStringLiteral("RV-Name:"), RVName);
    allgemeinFelder->addRow(lblrichtung, cmbRichtung);

    auto* büro = new QGroupBox(QStringLiteral("Verrechner"), this);
    Verrechner = Textfeld(büro, QStringLiteral("Verrechner"), 30);
    Straße = Textfeld(büro, QStringLiteral("Straße"), 50);
    PLZ = Textfeld(büro, QStringLiteral("PLZ"));
    Ort = Textfeld(büro, QStringLiteral("Ort"), 20);
    Telefon = Textfeld(büro, QStringLiteral("Telefon"), 20);
    chkquaxo = new QCheckBox(QStringLiteral("Quaxo Verrechnung"), büro);
    chkquaxo->setObjectName(QStringLiteral("chkquaxo"));
    // Hidden, so the user cannot tick it; cmdOK_Click still writes its state to the ini.
    chkquaxo->hide();
    auto* ortZeile = new QHBoxLayout;
    ortZeile->addWidget(PLZ);
    ortZeile->addWidget(new QLabel(QStringLiteral("Ort:"), büro));
    ortZeile->addWidget(Ort);
    auto* büroFelder = new QFormLayout(büro);
    büroFelder->addRow(QStringLiteral("Name:"), Verrechner);
    büroFelder->addRow(QStringLiteral("Straße, Nr.:"), Straße);
    büroFelder->addRow(QStringLiteral("Postleitzahl:"), ortZeile);
    büroFelder->addRow(QStringLiteral("Telefon:"), Telefon);

    auto* gebühren = new QGroupBox(QStringLiteral("Korb- und Listengeld"), this);
    gebühren->setObjectName(QStringLiteral("frmKorbListenGeld"));
    txtKorbgeld = Betragsfeld(gebühren, QStringLiteral("txtKorbgeld"));
    txtListengeld = Betragsfeld(gebühren, QStringLiteral("txtListengeld"));
    auto* gebührenFelder = new QFormLayout(gebühren);
    gebührenFelder->addRow(QStringLiteral("Korbgeld:"), txtKorbgeld);
    gebührenFelder->addRow(QStringLiteral("Listengeld:"), txtListengeld);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmRV::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmRV::reject);

    auto* außen = new QVBoxLayout(this);
    außen->addWidget(lblinfo);
    außen->addWidget(allgemein);
    außen->addWidget(büro);
    außen->addWidget(gebühren);
    außen->addLayout(Knopfzeile({cmdOK, cmdAbbrechen}));

    // The fee boxes come after the buttons.
    const QList<QWidget*> reihenfolge{
        KVNummer, RVNummer, RVName, cmbRichtung,  Verrechner,  Straße,       PLZ,
        Ort,      Telefon,  cmdOK,  cmdAbbrechen, txtKorbgeld, txtListengeld};
    TabreihenfolgeSetzen(reihenfolge);
    // Comes last because it writes into boxes that must exist by then.
    Form_Load();
}

void frmRV::Form_Load()
{
    cmbRichtung->addItems({QStringLiteral("N - Norden"), QStringLiteral("NO - Nord Ost"),
                           QStringLiteral("O - Ost"), QStringLiteral("SO - Süd Ost"),
                           QStringLiteral("S - Süden"), QStringLiteral("SW - Süd West"),
                           QStringLiteral("W - West"), QStringLiteral("NW - Nord West")});
    cmbRichtung->setCurrentIndex(0);
    // The text "false" asks for a choice: the prompt and the caption turn red while the first
    // entry stays selected. An empty value also leaves the first entry selected, but without the
    // prompt.
    const QString gespeichert = ProgrammIni.StringValue(reise, richtung).trimmed();
    if (gespeichert == QLatin1String("false")) {
        lblinfo->setText(QStringLiteral("Bitte wählen Sie die Reiserichtung aus!"));
        lblinfo->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
        lblrichtung->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    } else if (!gespeichert.isEmpty()) {
        // The first entry whose short code matches; the last one when none does.
        int i = 0;
        // Taking two characters and trimming them gives the whole code: "N - Norden" yields "N"
        // and "NO - Nord Ost" yields "NO", so a stored "N" cannot match "NO". A stored "SW" stops
        // the loop at index 5. The bound count() - 1 keeps the index valid when nothing matches.
        while (i < cmbRichtung->count() - 1 &&
               cmbRichtung->itemText(i).left(2).trimmed() != gespeichert)
            ++i;
        cmbRichtung->setCurrentIndex(i);
    }
    Versuchen([this] {
        Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral("SELECT * FROM RV"));
        // Leaves the lambda only: without a record the three boxes stay empty, and the ini values
        // below are still loaded.
        if (rs.Ende())
            return;
        RVName->setText(rs.Wert("Name").toString());
        RVNummer->setText(rs.Wert("RVNr").toString());
        KVNummer->setText(rs.Wert("KVNr").toString());
    });
    // Read back from the boxes, not from the record, so that a box the user leaves alone gives the
    // same text again on OK. Both are empty when no record was loaded.
    m_kvGeladen = KVNummer->text();
    m_rvGeladen = RVNummer->text();
    QLineEdit* büro[] = {Verrechner, Straße, PLZ, Ort, Telefon};
    for (int i = 0; i < 5; ++i)
        büro[i]->setText(
            ProgrammIni.StringValue(verrechner, QString::fromUtf8(verrechnerSchlüssel[i])));
    txtKorbgeld->setText(ProgrammIni.StringValue(korbgeld, QStringLiteral("Korb")));
    txtListengeld->setText(ProgrammIni.StringValue(korbgeld, QStringLiteral("Liste")));
}

// Turns the field named by a failed check into its box. cmdOK_Click writes through the result when
// the check supplies a text, so a new RVFeld value needs a case here; the nullptr is reached only
// by a value without one.
QLineEdit* frmRV::Prüffeld(RVFeld feld) const
{
    switch (feld) {
    case RVFeld::RVName:
        return RVName;
    case RVFeld::RVNummer:
        return RVNummer;
    case RVFeld::KVNummer:
        return KVNummer;
    }
    return nullptr;
}

// Works in a fixed order: direction, check, database record, remaining ini values. A refused check
// or a failed save returns early and leaves the dialog open with the user's input.
void frmRV::cmdOK_Click()
{
    // Stored ahead of the check, so the chosen direction is kept even when the check refuses the
    // input or the save fails. The short code alone is written, "SO" for "SO - Süd Ost", which is
    // the form Form_Load compares with.
    ProgrammIni.StringValue(reise, richtung, cmbRichtung->currentText().left(2).trimmed());
    const RVEingabe eingabe{RVName->text(), RVNummer->text(), KVNummer->text(), m_rvGeladen,
                            m_kvGeladen};
    if (const std::optional<RVPrüfung> prüfung = RVPrüfen(eingabe)) {
        QLineEdit* feld = Prüffeld(prüfung->feld);
        // The check may bring a replacement text for the box. It goes in before the message
        // appears, and the next OK reads it from there, since `eingabe` keeps the old text.
        if (prüfung->feldtext)
            feld->setText(*prüfung->feldtext);
        Prüfungsfehler(feld, prüfung->meldung, eingabefehler);
        return;
    }
    try {
        // Stored before the office and fee values: if it throws, those ini entries stay as they
        // were.
        RVSpeichern(OffeneDatenbank(), eingabe);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
        return;
    }
    QLineEdit* büro[] = {Verrechner, Straße, PLZ, Ort, Telefon};
    for (int i = 0; i < 5; ++i)
        ProgrammIni.StringValue(verrechner, QString::fromUtf8(verrechnerSchlüssel[i]),
                                büro[i]->text());
    ProgrammIni.StringValue(verrechner, QStringLiteral("QuaxoOnline"),
                            chkquaxo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The fees are stored as Betragstext returns them, not as the raw text of the boxes.
    ProgrammIni.StringValue(korbgeld, QStringLiteral("Korb"), Betragstext(txtKorbgeld));
    ProgrammIni.StringValue(korbgeld, QStringLiteral("Liste"), Betragstext(txtListengeld));
    accept();
}

// Calls QDialog::reject directly and so passes over the base class Datenmaske. The button
// "Abbrechen" and Esc both arrive here.
void frmRV::reject()
{
    QDialog::reject();
}

void RVBearbeiten()
{
    frmRV dialog;
    dialog.exec();
}
