/*
 * Creates new pigeons, edits one, or changes several marked ones, a mode that Form_Load fixes when
 * the dialog is built. OK and create-and-next both run through Speichern, which collects the
 * boxes, checks them, stores them and leaves the follow-up to Nachbereiten; several marked pigeons
 * branch off to MarkierteSpeichern. m_protokoll lives as long as the dialog and links successive
 * create-and-next runs with the final OK or cancel. The ID handed to the main window is set before
 * the dialog closes.
 */
#include "frmTaube.h"

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Laenderliste.h"
#include "MsgBox.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmTaube::frmTaube(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmTaube"));
    auto* rahmen = new QGroupBox(QStringLiteral("Taubendaten"), this);
    Land = new QComboBox(rahmen);
    Land->setObjectName(QStringLiteral("Land"));
    Verband = Ziffernfeld(rahmen, QStringLiteral("Verband"), 4);
    Jahrgang = Ziffernfeld(rahmen, QStringLiteral("Jahrgang"), 2);
    Nummer = Ziffernfeld(rahmen, QStringLiteral("Nummer"), 8);
    Bis = Ziffernfeld(rahmen, QStringLiteral("Bis"), 8);
    Weibchen = new QCheckBox(QStringLiteral("Weibchen"), rahmen);
    Weibchen->setObjectName(QStringLiteral("Weibchen"));
    Weibchen->setLayoutDirection(Qt::RightToLeft); // the caption left of the box
    ERing = Textfeld(rahmen, QStringLiteral("ERing"));
    ERing->setReadOnly(true);
    QPalette grau = ERing->palette();
    grau.setColor(QPalette::Base, grau.color(QPalette::Window));
    // Takes the window colour as background, so the read-only box does not look like an input box.
    ERing->setPalette(grau);

    auto* felder = new QGridLayout(rahmen);
    felder->addWidget(new QLabel(QStringLiteral("Länderkennzeichen:"), rahmen), 0, 0);
    felder->addWidget(Land, 0, 1, 1, 3);
    felder->addWidget(new QLabel(QStringLiteral("Verbandsnummer:"), rahmen), 1, 0);
    felder->addWidget(Verband, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Jahrgang:"), rahmen), 2, 0);
    felder->addWidget(Jahrgang, 2, 1);
    felder->addWidget(new QLabel(QStringLiteral("Laufende Nummer:"), rahmen), 3, 0);
    felder->addWidget(Nummer, 3, 1);
    felder->addWidget(new QLabel(QStringLiteral("bis"), rahmen), 3, 2);
    felder->addWidget(Bis, 3, 3);
    felder->addWidget(Weibchen, 4, 0, 1, 2, Qt::AlignLeft);
    felder->addWidget(new QLabel(QStringLiteral("El. Ringnummer:"), rahmen), 5, 0);
    felder->addWidget(ERing, 5, 1, 1, 3);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdAnlegen =
        Knopf(this, QStringLiteral("Anlegen und Nächste (+)"), QStringLiteral("cmdAnlegen"));
    cmdAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &frmTaube::cmdOK_Click);
    connect(cmdAnlegen, &QPushButton::clicked, this, &frmTaube::cmdAnlegen_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmTaube::cmdAbbrechen_Click);
    // A hidden create-and-next leaves no gap: "Abbrechen" moves up into its place.
    auto* außen = new QHBoxLayout(this);
    außen->addWidget(rahmen);
    außen->addLayout(Knopfspalte({cmdOK, cmdAnlegen, cmdAbbrechen}));

    TabreihenfolgeSetzen(
        {Land, Verband, Jahrgang, Nummer, Bis, Weibchen, cmdOK, cmdAnlegen, cmdAbbrechen, ERing});
    // Connected before Form_Load, so that the country set while loading also enables or disables
    // Verband through Land_Click.
    connect(Land, &QComboBox::currentIndexChanged, this, &frmTaube::Land_Click);

    Form_Load();
}

// Covers a dialog destroyed without being closed: the constructor has already raised the flag
// through Form_Load, and done() would not have run.
frmTaube::~frmTaube()
{
    TaubeFormOffen = false;
}

void frmTaube::Form_Load()
{
    TaubeFormOffen = true;
    Land->addItems(Länderliste());
    m_neu = NeuerDatensatz();
    if (m_neu) {
        setWindowTitle(QStringLiteral("Neue Taube(n) anlegen"));
        // Country, year and federation number start from the last completed save, as Nachbereiten
        // remembered them.
        Land->setCurrentIndex(LetztesLand);
        Jahrgang->setText(LetzterJahrgang);
        Verband->setText(LetzterVerband);
        ERing->setText(KeinERing);
        return;
    }
    cmdAnlegen->hide();
    Bis->setEnabled(false);
    // Copied once at opening, so a later change of the marking in the main list does not alter
    // which pigeons are saved.
    m_markiert = HauptlisteMarkiert();
    if (m_markiert.size() > 1) {
        setWindowTitle(
            QStringLiteral("Taubendaten für %1 markirten Tauben ändern").arg(m_markiert.size()));
        // The third state stands for "leave the sex as it is": Eingabe turns it into an empty
        // optional. The running number is locked because one number cannot go to several pigeons.
        Weibchen->setTristate(true);
        Weibchen->setCheckState(Qt::PartiallyChecked);
        Nummer->setEnabled(false);
        Land->setCurrentIndex(-1);
        return;
    }
    // Speichern takes a non-empty list as multi-edit. With one row marked, or none, the list is
    // emptied and the pigeon is found through the list's key instead.
    m_markiert.clear();
    setWindowTitle(QStringLiteral("Taubendaten ändern"));
    TaubeLaden();
}

void frmTaube::TaubeLaden()
{
    try {
        const Datensatzgruppe taube = OffeneDatenbank().Abfrage(
            QStringLiteral("SELECT * FROM Tauben WHERE ID=?"), {Listenschlüssel().value_or(0)});
        // After this message the dialog stays usable with no country selected and the other boxes
        // unfilled.
        if (taube.Ende()) {
            MsgBox(QStringLiteral("Taube nicht gefunden!\nAktualisieren Sie evtl. Ansicht der "
                                  "Liste."),
                   vbOKOnly | vbExclamation);
            Land->setCurrentIndex(-1);
            return;
        }
        Land->setCurrentIndex(LandSuchen(taube.Wert("Land").toString()));
        const int verband = taube.Wert("Verband").toInt();
        // A stored 0 means no federation number and is shown as an empty box.
        Verband->setText(verband == 0 ? QString() : QString::number(verband));
        // Pads the year to two digits: 5 becomes "05", 0 becomes "00", 12 stays "12".
        Jahrgang->setText(
            QStringLiteral("%1").arg(taube.Wert("Jahrgang").toInt(), 2, 10, QLatin1Char('0')));
        Nummer->setText(taube.Wert("LfdNr").toString());
        // Anything other than blanks counts as female; an empty, null or all-blank value leaves
        // the box unticked.
        Weibchen->setChecked(
            !taube.Wert("Geschlecht").toString().remove(QLatin1Char(' ')).isEmpty());
        const QString eRing = taube.Wert("ERing").toString();
        ERing->setText(eRing.isEmpty() ? KeinERing : eRing);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}

void frmTaube::Land_Click()
{
    // A negative index means that no country is selected. The box is only enabled or disabled
    // here; its text stays.
    const int land = Land->currentIndex();
    Verband->setEnabled(land < 0 || DeutschOderÖsterreich(land));
}

// Copies the boxes as they stand, unchecked. The ring box may hold the KeinERing text, which is
// passed on like any other.
Taubeneingabe frmTaube::Eingabe() const
{
    Taubeneingabe eingabe;
    eingabe.land = Land->currentIndex();
    eingabe.verband = Verband->text();
    eingabe.jahrgang = Jahrgang->text();
    eingabe.nummer = Nummer->text();
    eingabe.bis = Bis->text();
    if (Weibchen->checkState() != Qt::PartiallyChecked)
        eingabe.weibchen = Weibchen->isChecked();
    else
        eingabe.weibchen.reset();
    eingabe.eRing = ERing->text();
    return eingabe;
}

// Finds the box that gets the error message. A new Taubenfeld value needs its own case, otherwise
// the result is nullptr.
QWidget* frmTaube::Feld(Taubenfeld feld) const
{
    switch (feld) {
    case Taubenfeld::Land:
        return Land;
    case Taubenfeld::Verband:
        return Verband;
    case Taubenfeld::Jahrgang:
        return Jahrgang;
    case Taubenfeld::Nummer:
        return Nummer;
    case Taubenfeld::Bis:
        return Bis;
    }
    return nullptr;
}

void frmTaube::cmdOK_Click()
{
    Speichern(Taubenbefehl::OK);
}

void frmTaube::cmdAnlegen_Click()
{
    // The guard is needed although the button is hidden when editing, because eventFilter calls
    // this method for "+" in every mode.
    if (m_neu)
        Speichern(Taubenbefehl::AnlegenUndNächste);
}

// The order matters: closing without a save comes first, then multi-edit, then check and range,
// and the store last. A Fehler from any step is reported and leaves the dialog open.
void frmTaube::Speichern(Taubenbefehl befehl)
{
    try {
        Taubeneingabe eingabe = Eingabe();
        // After create-and-next runs, OK may have nothing left to store. The decision uses the
        // log, the current input and the remembered values; if it is yes, the check and the save
        // are skipped and the last stored ID is handed over.
        if (befehl == Taubenbefehl::OK &&
            OhneSpeichernSchließen(m_protokoll, eingabe,
                                   {LetztesLand, LetzterJahrgang, LetzterVerband})) {
            ÜbergabeSetzen(m_protokoll.letzteID);
            accept();
            return;
        }
        // Multi-edit skips the checks below, since boxes left empty are allowed there.
        if (!m_markiert.isEmpty()) {
            MarkierteSpeichern(eingabe);
            return;
        }
        const std::optional<Taubenprüfung> fehler = TaubePrüfen(eingabe);
        // Written back before the result is looked at, so the box shows the number held in
        // `eingabe` even when the input is refused.
        Verband->setText(eingabe.verband);
        if (fehler) {
            Prüfungsfehler(Feld(fehler->feld), fehler->meldung);
            return;
        }
        // Both ends of the range go back into the boxes whatever the answer. On false nothing is
        // stored and the dialog stays open.
        const bool weiter = BereichVorbereiten(eingabe);
        Nummer->setText(eingabe.nummer);
        Bis->setText(eingabe.bis);
        if (!weiter)
            return;

        Taubenauftrag auftrag;
        auftrag.befehl = befehl;
        auftrag.züchterID = AktZüchterID;
        // Only an edit names an existing pigeon. The fallback 0 is the same one TaubeLaden uses.
        if (!m_neu)
            auftrag.taubenID = Listenschlüssel().value_or(0);
        auftrag.eingabe = eingabe;
        // Reloads the main list when TaubenSpeichern calls it. The window is looked up at that
        // moment, and none at all is tolerated.
        auftrag.gespeichert = [] {
            if (Hauptfenster* fenster = HauptfensterHolen())
                fenster->Liste_laden();
        };
        // The save is an argument and so runs first. If it throws, Nachbereiten is skipped and the
        // boxes keep their text.
        Nachbereiten(befehl, eingabe, TaubenSpeichern(OffeneDatenbank(), auftrag, m_protokoll));
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
    }
}

void frmTaube::MarkierteSpeichern(const Taubeneingabe& eingabe)
{
    const Speicherergebnis ergebnis =
        MarkierteÄndern(OffeneDatenbank(), m_markiert, eingabe, AktZüchterID);
    // Set whenever the result carries an ID, even one that reports failure. Only Fehlgeschlagen
    // keeps the dialog open.
    if (ergebnis.letzteID)
        ÜbergabeSetzen(QString::number(*ergebnis.letzteID));
    if (ergebnis.ende == Speicherende::Fehlgeschlagen)
        Bis->clear();
    else
        accept();
}

// Decides by command and outcome. A completed OK hands over the ID and closes; a partial OK closes
// without setting the hand-over here; any other OK stays open and clears only Bis. Create-and-next
// always stays open and clears both numbers, so the next range can be typed.
void frmTaube::Nachbereiten(Taubenbefehl befehl, const Taubeneingabe& eingabe,
                            const Speicherergebnis& ergebnis)
{
    const bool ok = befehl == Taubenbefehl::OK;
    if (ergebnis.ende == Speicherende::Fertig) {
        // Remembered after complete saves only; the next new dialog starts with these values, and
        // OhneSpeichernSchließen receives them.
        LetztesLand = static_cast<qint16>(eingabe.land);
        LetzterJahrgang = eingabe.jahrgang;
        LetzterVerband = eingabe.verband;
        if (ok) {
            ÜbergabeSetzen(ergebnis.letzteID ? QString::number(*ergebnis.letzteID) : QString());
            accept();
            return;
        }
    } else if (ok && ergebnis.ende == Speicherende::Teilweise) {
        accept();
        return;
    }
    if (!ok)
        Nummer->clear();
    Bis->clear();
    // After a failed or partial run the focus is left where it is.
    if (!ok && ergebnis.ende == Speicherende::Fertig)
        Nummer->setFocus();
}

void frmTaube::cmdAbbrechen_Click()
{
    ÜbergabeSetzen(m_protokoll.angelegt ? m_protokoll.letzteID : QString());
    // Calls the QDialog version on purpose: this class's own reject() leads back here and would
    // recurse without end.
    QDialog::reject();
}

void frmTaube::reject()
{
    cmdAbbrechen_Click();
}

// Does not call the base handler: QDialog's closeEvent goes through reject(), which would hand
// over the last stored pigeon.
void frmTaube::closeEvent(QCloseEvent* ereignis)
{
    // The close box hands over nothing, also after create-and-next runs.
    ÜbergabeSetzen(QString());
    QDialog::reject();
    ereignis->accept();
}

// Both accept() and QDialog::reject() end up here, so the flag drops as soon as the dialog closes,
// without waiting for its destruction.
void frmTaube::done(int ergebnis)
{
    TaubeFormOffen = false;
    QDialog::done(ergebnis);
}

bool frmTaube::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // "+" runs create-and-next before the box itself sees the key (the base filters every
    // control once the dialog is shown).
    if (ereignis->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Plus &&
        (objekt == Verband || objekt == Nummer || objekt == Bis)) {
        cmdAnlegen_Click(); // only in the new mode; the "+" is never typed
        return true;
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void TaubeBearbeiten()
{
    frmTaube dialog;
    dialog.exec();
}
