/*
 * Builds the fancier dialog and carries one record between its boxes and the database. The
 * constructor creates the controls, then Form_Load either prepares an empty form or has
 * Datensatz_laden fill it from the row the main list points at. On OK the way is reversed: the
 * boxes are gathered into one Züchtereingabe, checked, stored, and the new key is handed over
 * before the dialog closes. Fremd_Click serves both loading and the user's click, because the
 * foreign switch decides whose numbers KV and RV show.
 */
#include "frmZuechter.h"

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Fehlernummern.h"
#include "Hauptfenster.h"
#include "Hauptlistenspalten.h"
#include "Koordinatenfeld.h"
#include "MsgBox.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"
#include "Zuechterangaben.h"
#include "frmBGSNs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString doppelt =
    QStringLiteral("Der Züchter ist bereits in Stammdaten vorhanden!!!\n"
                   "RegV-, RV-, Vereins- und Züchternummer müssen eindeutig sein.");

// The serial number box: letters, turned to capitals as they are typed, and digits.
class Großschrift : public QValidator
{
public:
    using QValidator::QValidator;

    // The text comes by reference, so capitals written here reach the box: "ab1" becomes "AB1".
    // One other character, such as "-" or "ä", makes the whole input Invalid and the keystroke is
    // refused. Empty text skips the loop and is Acceptable, so the box may stay blank.
    State validate(QString& text, int&) const override
    {
        for (QChar& zeichen : text) {
            if (zeichen >= QLatin1Char('a') && zeichen <= QLatin1Char('z'))
                zeichen = zeichen.toUpper();
            else if (!(zeichen >= QLatin1Char('A') && zeichen <= QLatin1Char('Z')) &&
                     !(zeichen >= QLatin1Char('0') && zeichen <= QLatin1Char('9')))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

frmZüchter::frmZüchter(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmZüchter"));
    // Must come before Form_Load, which writes to the controls without checking the pointers.
    Steuerelemente_anlegen();
    Form_Load();
}

void frmZüchter::Steuerelemente_anlegen()
{
    auto* allgemein = new QGroupBox(QStringLiteral("Allgemein"), this);
    VNummer = Ziffernfeld(allgemein, QStringLiteral("VNummer"), 2);
    ZNummer = Ziffernfeld(allgemein, QStringLiteral("ZNummer"), 3);
    MNummer = Ziffernfeld(allgemein, QStringLiteral("MNummer"), 6);
    ZName = Textfeld(allgemein, QStringLiteral("ZName"), 20);
    cmbStatus = new QComboBox(allgemein);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    Seriennummer = Textfeld(allgemein, QStringLiteral("Seriennummer"), 10);
    // setValidator takes no ownership; the box is given as parent so that the validator is deleted
    // with it.
    Seriennummer->setValidator(new Großschrift(Seriennummer));
    cmdWeitereSN = new QPushButton(QStringLiteral("+"), allgemein);
    cmdWeitereSN->setObjectName(QStringLiteral("cmdWeitereSN"));
    cmbTransponder = new QComboBox(allgemein);
    cmbTransponder->setObjectName(QStringLiteral("cmbTransponder"));
    // Stays locked until Datensatz_laden finds at least two transponders to choose between.
    cmbTransponder->setEnabled(false);
    chkFernabschlag = new QCheckBox(QStringLiteral("Fernabschlag"), allgemein);
    chkFernabschlag->setObjectName(QStringLiteral("chkFernabschlag"));
    txtEmail = Textfeld(allgemein, QStringLiteral("txtEmail"), 250);
    // Limits only the characters, and the star lets an empty address through. The check on OK can
    // still object to this box, see Züchterfeld::txtEmail.
    txtEmail->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9@_.-]*")), txtEmail));
    auto* seriennummer = new QHBoxLayout;
    seriennummer->addWidget(Seriennummer);
    seriennummer->addWidget(cmdWeitereSN);
    auto* allgemeinFelder = new QFormLayout(allgemein);
    allgemeinFelder->addRow(QStringLiteral("Vereinsnummer:"), VNummer);
    allgemeinFelder->addRow(QStringLiteral("Züchternummer:"), ZNummer);
    allgemeinFelder->addRow(QStringLiteral("Mitgliedsnr.:"), MNummer);
    allgemeinFelder->addRow(QStringLiteral("Name:"), ZName);
    allgemeinFelder->addRow(QStringLiteral("Aktiv:"), cmbStatus);
    allgemeinFelder->addRow(QStringLiteral("Seriennummer:"), seriennummer);
    allgemeinFelder->addRow(QStringLiteral("Transponder:"), cmbTransponder);
    allgemeinFelder->addRow(QString(), chkFernabschlag);
    allgemeinFelder->addRow(QStringLiteral("Email:"), txtEmail);

    auto* entfernungen = new QGroupBox(QStringLiteral("Züchterentfernungen"), this);
    Liste = new QListWidget(entfernungen);
    Liste->setObjectName(QStringLiteral("Liste"));
    // The distance column lines up only in a fixed-pitch font.
    Liste->setFont(Spaltenschrift());
    auto* entfernungsrahmen = new QVBoxLayout(entfernungen);
    entfernungsrahmen->addWidget(Liste);

    auto* verband = new QGroupBox(this);
    KV = Ziffernfeld(verband, QStringLiteral("KV"), 3);
    RV = Ziffernfeld(verband, QStringLiteral("RV"), 2);
    Ziffernbreite(KV);
    Ziffernbreite(RV);
    auto* verbandFelder = new QFormLayout(verband);
    verbandFelder->addRow(QStringLiteral("RegV-Nummer:"), KV);
    verbandFelder->addRow(QStringLiteral("RV-Nummer:"), RV);

    auto* koordinaten = new QGroupBox(QStringLiteral("Koordinaten"), this);
    Länge = new Koordinatenfeld(koordinaten);
    Länge->setObjectName(QStringLiteral("Länge"));
    Breite = new Koordinatenfeld(koordinaten);
    Breite->setObjectName(QStringLiteral("Breite"));
    auto* koordinatenFelder = new QFormLayout(koordinaten);
    koordinatenFelder->addRow(QStringLiteral("Länge:"), Länge);
    koordinatenFelder->addRow(QStringLiteral("Breite:"), Breite);

    Fremd = new QCheckBox(QStringLiteral("Fremdzüchter"), this);
    Fremd->setObjectName(QStringLiteral("Fremd"));
    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));

    connect(cmdOK, &QPushButton::clicked, this, &frmZüchter::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmZüchter::reject);
    // clicked is emitted for the user's click but not for setChecked, so code that sets the tick
    // itself has to call Fremd_Click afterwards.
    connect(Fremd, &QCheckBox::clicked, this, &frmZüchter::Fremd_Click);
    connect(cmdWeitereSN, &QPushButton::clicked, this, &frmZüchter::cmdWeitereSN_Click);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(koordinaten);
    rechts->addWidget(Fremd);
    rechts->addWidget(verband);
    rechts->addStretch();
    QVBoxLayout* knöpfe = Knopfspalte({cmdOK, cmdAbbrechen});
    auto* oben = new QHBoxLayout;
    oben->addWidget(allgemein);
    oben->addLayout(rechts);
    oben->addLayout(knöpfe);
    auto* außen = new QVBoxLayout(this);
    außen->addLayout(oben);
    außen->addWidget(entfernungen);

    // The tab order is not the order on screen: the coordinates follow the serial number, and the
    // list, transponders, remote striking, e-mail and "+" come only after the two buttons.
    const QList<QWidget*> reihenfolge{
        VNummer,        ZNummer,         MNummer,  ZName,       cmbStatus, Seriennummer, Länge,
        Breite,         Fremd,           KV,       RV,          cmdOK,     cmdAbbrechen, Liste,
        cmbTransponder, chkFernabschlag, txtEmail, cmdWeitereSN};
    TabreihenfolgeSetzen(reihenfolge);
}

void frmZüchter::Form_Load()
{
    // The status lines must be in place before a record is loaded, because Datensatz_laden checks
    // the stored index against their count.
    cmbStatus->addItems(Mitgliedsstatus());
    cmbStatus->setCurrentIndex(0);
    try {
        if (NeuerDatensatz()) {
            setWindowTitle(QStringLiteral("Neuen Züchter anlegen"));
            // A fancier not stored yet has no serial numbers of his own to keep.
            cmdWeitereSN->setEnabled(false);
            Fremd->setChecked(false);
            // Called by hand because setChecked emits no clicked; it fills in the association's
            // numbers and locks both boxes.
            Fremd_Click();
            return;
        }
        setWindowTitle(QStringLiteral("Züchterdaten ändern"));
        // Without a key in the list, 0 is looked up; if no row has that ID, Datensatz_laden
        // reports the fancier as not found.
        Datensatz_laden(Listenschlüssel().value_or(0));
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}

// Fills the form from the row with this key and adds the distances and transponders from their own
// tables. A Fehler from a query is not caught here but ends up in Form_Load, leaving the boxes
// filled so far as they are.
void frmZüchter::Datensatz_laden(qint32 id)
{
    Datenbankverbindung& db = OffeneDatenbank();
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {id});
    if (rs.Ende()) {
        NichtGefundenMelden(QStringLiteral("Züchter"),
                            Hauptlistenspalten::Züchtername.Text(Hauptlistenzeile()));
        // With no row there is no fancier whose further serial numbers could be edited.
        cmdWeitereSN->setEnabled(false);
        return;
    }
    // The inner join drops distances whose site no longer has a row in Orte, so each line has a
    // site name to show.
    Datensatzgruppe entfernungen =
        db.Abfrage(QStringLiteral("SELECT Name,Entfernung FROM Orte INNER JOIN ZüchterEntfernungen "
                                  "ON Orte.ID=ZüchterEntfernungen.OrtID WHERE ZüchterID=?"),
                   {id});
    for (; !entfernungen.Ende(); entfernungen.ZumNächsten())
        Liste->addItem(Entfernungszeile(entfernungen.Wert("Entfernung"),
                                        entfernungen.Wert("Name").toString()));

    ZNummer->setText(rs.Wert("ZNr").toString());
    ZName->setText(rs.Wert("Name").toString());
    // A coordinate never stored leaves its box empty, as for a new fancier.
    if (const QVariant länge = rs.Wert("Länge"); !länge.isNull())
        Länge->Laden(länge.toInt());
    if (const QVariant breite = rs.Wert("Breite"); !breite.isNull())
        Breite->Laden(breite.toInt());
    // Rows older than the status field hold Null there: the first line.
    const int aktiv = rs.Wert("Aktiv").toInt();
    // An index outside the list would clear the selection, and Eingabe would then pass on -1 as
    // the status. With three lines, for example, a stored 3 or -1 falls back to 0.
    cmbStatus->setCurrentIndex(aktiv >= 0 && aktiv < cmbStatus->count() ? aktiv : 0);
    KV->setText(rs.Wert("KV").toString());
    RV->setText(rs.Wert("RV").toString());
    // Club 100 marks a foreign fancier, whose real club is then read from the other column. VNr
    // 100 with FremdVerein 7 shows 7 and a tick; VNr 7 shows 7 without one.
    const bool fremd = rs.Wert("VNr").toInt() == 100;
    Fremd->setChecked(fremd);
    VNummer->setText(rs.Wert(fremd ? "FremdVerein" : "VNr").toString());
    const QVariant mitglied = rs.Wert("MGNummer");
    // The column is read as a double and rounded to a whole number before it is padded to six
    // digits; Null gives the same six-digit form directly.
    MNummer->setText(mitglied.isNull() ? QStringLiteral("000000")
                                       : MitNullen(qRound64(mitglied.toDouble()), 6));
    const QString email = rs.Wert("Email").toString().trimmed();
    if (!email.isEmpty())
        txtEmail->setText(email);
    // Has to follow the filling of KV, RV and the tick. For an own fancier it replaces the stored
    // numbers with the association's and locks the boxes; for a foreign one it keeps the stored
    // numbers and unlocks them.
    Fremd_Click();
    Seriennummer->setText(NummerFormatieren(rs.Wert("Seriennummer"), QStringLiteral("0000000000")));
    chkFernabschlag->setChecked(rs.Wert("Fernabschlag").toBool());

    Datensatzgruppe transponder =
        db.Abfrage(QStringLiteral("SELECT * FROM BGTransponder WHERE ZID=?"), {id});
    for (; !transponder.Ende(); transponder.ZumNächsten())
        cmbTransponder->addItem(transponder.Wert("transponder").toString());
    if (cmbTransponder->count() > 0)
        cmbTransponder->setCurrentIndex(0);
    // A single transponder is shown but locked, since there is nothing to choose; from two on the
    // box can be opened.
    cmbTransponder->setEnabled(cmbTransponder->count() >= 2);
}

void frmZüchter::Fremd_Click()
{
    // Only unlocks: the numbers already in the boxes stay as a starting point for the user.
    if (Fremd->isChecked()) {
        KV->setEnabled(true);
        RV->setEnabled(true);
        return;
    }
    try {
        // The first row supplies both numbers. If the table is empty, the boxes keep what they
        // held.
        Datensatzgruppe rs = OffeneDatenbank().Abfrage(QStringLiteral("SELECT KVNr,RVNr FROM RV"));
        if (!rs.Ende()) {
            KV->setText(rs.Wert("KVNr").toString());
            RV->setText(rs.Wert("RVNr").toString());
        }
    } catch (const Fehler& fehler) {
        // Caught here because the method also runs as a slot, and Qt does not support exceptions
        // leaving one. The boxes are still locked afterwards, with their old texts.
        Fehler_anzeigen(fehler, QStringLiteral("Fremd_Click"));
    }
    KV->setEnabled(false);
    RV->setEnabled(false);
}

void frmZüchter::cmdWeitereSN_Click()
{
    frmBGSNs dialog(this);
    dialog.exec();
}

bool frmZüchter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The event type is tested before the cast, as only focus events may be treated as
    // QFocusEvent. Whatever happens here, the event still goes on to Datenmaske, whose answer
    // decides whether it is consumed.
    if (objekt == MNummer && ereignis->type() == QEvent::FocusIn &&
        Betritt(objekt, static_cast<QFocusEvent*>(ereignis)))
        MNummer_GotFocus();
    else if (objekt == MNummer && ereignis->type() == QEvent::FocusOut &&
             EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis)))
        MNummer_LostFocus();
    return Datenmaske::eventFilter(objekt, ereignis);
}

void frmZüchter::MNummer_GotFocus()
{
    // Gives an empty box a number to start from; leaving the box then pads it to six digits.
    if (MNummer->text().trimmed().isEmpty())
        MNummer->setText(QStringLiteral("0"));
}

void frmZüchter::MNummer_LostFocus()
{
    // Text that is no number, the empty one included, converts to 0, so the box ends up as six
    // zeros; 42 becomes 000042.
    MNummer->setText(MitNullen(MNummer->text().toLongLong(), 6));
}

// Takes a snapshot of the boxes as they stand, with the numbers still as text. Checking and saving
// both work on this one copy, so they see the same values.
Züchtereingabe frmZüchter::Eingabe() const
{
    Züchtereingabe eingabe;
    eingabe.verein = VNummer->text();
    eingabe.züchter = ZNummer->text();
    eingabe.mitglied = MNummer->text();
    eingabe.name = ZName->text();
    eingabe.status = cmbStatus->currentIndex();
    eingabe.seriennummer = Seriennummer->text();
    eingabe.fernabschlag = chkFernabschlag->isChecked();
    eingabe.email = txtEmail->text();
    eingabe.fremd = Fremd->isChecked();
    eingabe.kv = KV->text();
    eingabe.rv = RV->text();
    eingabe.länge = Länge->Ziffern();
    eingabe.breite = Breite->Ziffern();
    return eingabe;
}

// Translates the field named by a failed check into the box to point the user at. The switch has
// no default, so compilers can warn when a new Züchterfeld value lacks a case.
QWidget* frmZüchter::Prüffeld(Züchterfeld feld) const
{
    switch (feld) {
    case Züchterfeld::ZName:
        return ZName;
    case Züchterfeld::txtEmail:
        return txtEmail;
    case Züchterfeld::VNummer:
        return VNummer;
    case Züchterfeld::ZNummer:
        return ZNummer;
    case Züchterfeld::Länge:
        return Länge;
    case Züchterfeld::Breite:
        return Breite;
    case Züchterfeld::Fremd:
        return Fremd;
    }
    return nullptr;
}

void frmZüchter::cmdOK_Click()
{
    try {
        // Both calls must precede Eingabe, which reads the digits of these boxes; whatever they
        // settle there has to be in place by then.
        Länge->Verlassen();
        Breite->Verlassen();
        Datenbankverbindung& db = OffeneDatenbank();
        const Züchtereingabe eingabe = Eingabe();
        // A result means a check failed: the message is tied to the box concerned, nothing is
        // stored and the dialog stays open.
        if (const std::optional<Züchterprüfung> prüfung = ZüchterPrüfen(db, eingabe)) {
            Prüfungsfehler(Prüffeld(prüfung->feld), prüfung->meldung);
            return;
        }
        const std::optional<qint64> gespeichert =
            ZüchterSpeichern(db, Speicherschlüssel(), eingabe);
        if (!gespeichert) { // the move to another club declined
            VNummer->setFocus();
            return;
        }
        // The key is handed over before accept closes the dialog, so the caller finds it as soon
        // as exec returns.
        ÜbergabeSetzen(QString::number(*gespeichert));
        accept();
    } catch (const Fehler& fehler) {
        // The club number typed has no club to link to, so the message names it and suggests
        // creating the club first. Other errors go to the general save report, along with the text
        // for duplicates. Either way the dialog stays open with the input intact.
        if (fehler.Nummer() == Fehlernummer::KeinVerknüpfterDatensatz)
            MsgBox(QStringLiteral("Verein ") + VNummer->text() +
                       QStringLiteral(" nicht gefunden! Legen Sie evtl. erst den Verein an."),
                   vbOKOnly | vbExclamation);
        else
            SpeicherfehlerMelden(fehler, doppelt);
    }
}

void ZüchterBearbeiten()
{
    // The result of exec is not needed: a saved key has already been passed on by cmdOK_Click.
    frmZüchter dialog;
    dialog.exec();
}
