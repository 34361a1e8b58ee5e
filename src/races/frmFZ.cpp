/*
 * Lets the user edit what a fancier brings to one race: pigeons set, clock rows and the grid of
 * stakes. The constructor builds the boxes, sets the tab order and then loads through Laden; OK
 * gathers the texts, has Prüfen turn them into Flugdaten or a complaint, and stores them with
 * Speichern. Cancel, Escape and closing the window first ask whether a newly added fancier should
 * be taken out of the race again. The main window's tag tells the opener how the dialog ended, so
 * each way out sets or keeps it on purpose.
 */
#include "frmFZ.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datumsformat.h"
#include "Datumzeitfeld.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Züchterflugdaten;

namespace {

// Shared by cancelling and closing the window, which treat a No differently: cancelling then stays
// in the dialog, closing goes on.
const QString entfernenFrage =
    QStringLiteral("Sie haben noch keine Daten für einen neuen Züchter eingegeben!\n"
                   "Möchten Sie, daß der Züchter jetzt aus den Flugdaten gelöscht wird?");

// Builds names in the form of a control array, such as "Uhrnummer(0)" for the first row.
QString Arrayname(const QString& name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// A right-aligned digit box; its width is set once it has its font.
QLineEdit* Zahlenfeld(QWidget* eltern, const QString& name, int länge)
{
    QLineEdit* feld = Ziffernfeld(eltern, name, länge);
    feld->setAlignment(Qt::AlignRight);
    return feld;
}

QLabel* Beschriftung(QWidget* eltern, const QString& text, bool grau = false)
{
    auto* label = new QLabel(text, eltern);
    label->setObjectName(QStringLiteral("Label"));
    if (grau) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    }
    return label;
}

// A font set on a frame passes to its children, so the boxes inside a bold frame would turn bold
// too. Setting the weight on the child itself, even to not bold, takes precedence over the
// inherited one.
void Schriftstärke(QWidget* element, bool fett)
{
    QFont schrift = element->font();
    schrift.setBold(fett);
    element->setFont(schrift);
}

void Fett(QWidget* element)
{
    Schriftstärke(element, true);
}

// Inside a frame with a bold caption.
void Normal(QWidget* element)
{
    Schriftstärke(element, false);
}

// A clock row's columns: the longest text of its boxes and the design width in twips.
struct Uhrenspalte
{
    QString längsterText;
    int twips;
};
// The entries stand in the column order of the clock rows: UhrenAufbauen uses one index for this
// table and for the boxes of a row, so both must change together.
const std::array<Uhrenspalte, 6> Uhrenspalten{{
    {QStringLiteral("9"), 375},
    {Datumzeiteingabe::DatumText(QDate(2000, 12, 31)), 675},
    {Datumzeiteingabe::ZeitText(QTime(23, 59, 59), Datumzeiteingabe::Zeitform::Sekunden), 975},
    {Datumzeiteingabe::DatumText(QDate(2000, 12, 31)), 675},
    {Datumzeiteingabe::ZeitText(QTime(23, 59, 59), Datumzeiteingabe::Zeitform::Sekunden), 975},
    {Datumzeiteingabe::ZeitText(QTime(23, 59, 59), Datumzeiteingabe::Zeitform::Sekunden), 975},
}};

// The headings over the stake grid: caption, first field, number of fields.
struct Gruppe
{
    const char* überschrift;
    int erstes;
    int anzahl;
};
// The groups join without a gap and cover all 20 stakes: 0 to 8, 9 to 12, 13 to 16, 17, then 18
// and 19. The offsets follow the order of Geldfeldnamen.
const Gruppe gruppen[] = {
    {"Klassen", 0, 9}, {"Pouls", 9, 4}, {"Siege", 13, 4}, {"Toto", 17, 1}, {"Serien", 18, 2}};

// The control name of a stake box: "KlasseG1(0)" to "SiegG5(3)", "TotoG1", "SerieBG5".
QString Geldfeldname(int spiel, int feld)
{
    struct Reihe
    {
        const char* name;
        int erstes;
        int anzahl;
    };
    static const Reihe reihen[] = {{"KlasseG", 0, 9}, {"PoulG", 9, 4},    {"SiegG", 13, 4},
                                   {"TotoG", 17, 1},  {"SerieAG", 18, 1}, {"SerieBG", 19, 1}};
    // The rows ascend, so the first one that ends beyond `feld` contains it. Field 15 of game 2 is
    // not below 9 or 13 but below 17, which gives "SiegG" with index 15 - 13: "SiegG2(2)".
    for (const Reihe& reihe : reihen) {
        if (feld < reihe.erstes + reihe.anzahl) {
            const QString name = QString::fromLatin1(reihe.name) + QString::number(spiel);
            // A row of one field gets no index: field 19 of game 5 is "SerieBG5".
            return reihe.anzahl > 1 ? Arrayname(name, feld - reihe.erstes) : name;
        }
    }
    return QString();
}

} // namespace

frmFZ::frmFZ(QWidget* parent) : Datenmaske(parent)
{
    setObjectName(QStringLiteral("frmFZ"));
    setWindowTitle(QStringLiteral("Züchterflugdaten"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Überschrift = new QLabel(this);
    Überschrift->setObjectName(QStringLiteral("Überschrift"));
    Fett(Überschrift);
    TGesetzt = Zahlenfeld(this, QStringLiteral("TGesetzt"), 4);
    Ziffernbreite(TGesetzt, 495);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Überschrift, 1);
    kopf->addWidget(Beschriftung(this, QStringLiteral("Tauben gesetzt:")));
    kopf->addWidget(TGesetzt);

    QGroupBox* uhren = UhrenAufbauen();
    QGroupBox* geld = GeldspieleAufbauen();

    cmdok = Knopf(this, QStringLiteral("&OK (+)"), QStringLiteral("cmdok"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    connect(cmdok, &QPushButton::clicked, this, &frmFZ::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmFZ::cmdabbrechen_Click);

    auto* außen = new QVBoxLayout(this);
    außen->setSizeConstraint(QLayout::SetFixedSize);
    außen->addLayout(kopf);
    außen->addWidget(uhren);
    außen->addWidget(geld);
    außen->addLayout(Knopfzeile({cmdok, cmdabbrechen}));

    // Needs the boxes and both buttons to exist. The load comes after it and last, since it fills
    // the boxes and relies on the connections made while building.
    Tabreihenfolge();
    TGesetzt->setFocus();

    Form_Load();
}

QGroupBox* frmFZ::UhrenAufbauen()
{
    auto* uhren = new QGroupBox(QStringLiteral("Uhren"), this);
    uhren->setObjectName(QStringLiteral("Frame(0)"));
    Fett(uhren);
    auto* uhrenraster = new QGridLayout(uhren);
    const QStringList spalten{
        QStringLiteral("Nr."),          QStringLiteral("Gestellt am"),
        QStringLiteral("Gestellt um"),  QStringLiteral("Kontrolle am"),
        QStringLiteral("Kontrolle um"), QStringLiteral("Kontrollschlag (DCF/GPS)")};
    for (int s = 0; s < spalten.size(); ++s) {
        QLabel* titel = Beschriftung(uhren, spalten[s]);
        Normal(titel);
        uhrenraster->addWidget(titel, 0, s);
    }
    for (int i = 0; i < Zeilen; ++i) {
        // The length of 1 and the validator together allow one digit or an empty box, and 0 cannot
        // be typed.
        Uhrnummer[i] = Textfeld(uhren, Arrayname(QStringLiteral("Uhrnummer"), i), 1);
        // A clock number is one digit from 1 to 9.
        Uhrnummer[i]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[1-9]*")), Uhrnummer[i]));
        GestelltD[i] = new Datumsfeld(uhren);
        GestelltZ[i] = new Zeitfeld(uhren, Datumzeiteingabe::Zeitform::Sekunden);
        KontrolleD[i] = new Datumsfeld(uhren);
        KontrolleZ[i] = new Zeitfeld(uhren, Datumzeiteingabe::Zeitform::Sekunden);
        Kontrollschlag[i] = new Zeitfeld(uhren, Datumzeiteingabe::Zeitform::Sekunden);
        const std::array<std::pair<QLineEdit*, const char*>, 6> zeile{
            {{Uhrnummer[i], "Uhrnummer"},
             {GestelltD[i], "GestelltD"},
             {GestelltZ[i], "GestelltZ"},
             {KontrolleD[i], "KontrolleD"},
             {KontrolleZ[i], "KontrolleZ"},
             {Kontrollschlag[i], "Kontrollschlag"}}};
        for (int s = 0; s < static_cast<int>(zeile.size()); ++s) {
            QLineEdit* feld = zeile[s].first;
            feld->setObjectName(Arrayname(QString::fromLatin1(zeile[s].second), i));
            // The weight comes before the width, because the width is measured for the font the
            // box has at that moment.
            Normal(feld);
            Feldbreite(feld, Uhrenspalten[s].längsterText, Uhrenspalten[s].twips);
            // Only the number box starts enabled. The other five wait for Uhrnummer_Change, which
            // opens them once a number is there.
            if (s > 0)
                feld->setEnabled(false);
            uhrenraster->addWidget(feld, i + 1, s, Qt::AlignLeft);
        }
        // The row index is captured by value, so each connection keeps its own row after the loop
        // has moved on. The load sets its numbers later and thereby opens the rows it fills.
        connect(Uhrnummer[i], &QLineEdit::textChanged, this, [this, i] { Uhrnummer_Change(i); });
    }
    return uhren;
}

QGroupBox* frmFZ::GeldspieleAufbauen()
{
    auto* geld = new QGroupBox(QStringLiteral("Geldspiele"), this);
    geld->setObjectName(QStringLiteral("Frame(1)"));
    Fett(geld);
    auto* geldraster = new QGridLayout(geld);
    geldraster->setHorizontalSpacing(2);
    for (const Gruppe& gruppe : gruppen) {
        QLabel* titel = Beschriftung(geld, QString::fromUtf8(gruppe.überschrift), true);
        Normal(titel);
        // A group of one field has no numbers below its caption, so the caption takes both heading
        // rows. The others span their columns in row 0 and count in row 1: "Siege" covers columns
        // 14 to 17 with 1 to 4 beneath.
        const bool toto = gruppe.anzahl == 1;
        geldraster->addWidget(titel, 0, gruppe.erstes + 1, toto ? 2 : 1, gruppe.anzahl);
        for (int k = 0; k < gruppe.anzahl && !toto; ++k) {
            QLabel* nummer = Beschriftung(geld, QString::number(k + 1), true);
            Normal(nummer);
            geldraster->addWidget(nummer, 1, gruppe.erstes + 1 + k);
        }
    }
    for (int n = 1; n <= Spiele; ++n) {
        QLabel* spiel = Beschriftung(geld, QString::number(n));
        Normal(spiel);
        geldraster->addWidget(spiel, n + 1, 0);
        for (int feld = 0; feld < Geldfelder; ++feld) {
            // A reference to the slot, so the assignment below stores the new box in the grid. Two
            // heading rows and the column of game numbers shift it: game 1, field 0 lies in row 2,
            // column 1.
            QLineEdit*& box = m_geld[n - 1][feld];
            box = Zahlenfeld(geld, Geldfeldname(n, feld), 3);
            Normal(box);
            Ziffernbreite(box, 375);
            geldraster->addWidget(box, n + 1, feld + 1);
        }
    }
    return geld;
}

void frmFZ::Tabreihenfolge()
{
    // Enter follows this order too.
    QList<QWidget*> reihenfolge{TGesetzt};
    for (int i = 0; i < Zeilen; ++i)
        reihenfolge << Uhrnummer[i] << GestelltD[i] << GestelltZ[i] << KontrolleD[i]
                    << KontrolleZ[i] << Kontrollschlag[i];
    for (const auto& spiel : m_geld) {
        for (QLineEdit* feld : spiel)
            reihenfolge << feld;
    }
    reihenfolge << cmdok << cmdabbrechen;
    TabreihenfolgeSetzen(reihenfolge);
}

// Takes the game from 1 but the field from 0: Geldfeld(1, 0) is m_geld[0][0].
QLineEdit* frmFZ::Geldfeld(int spiel, int feld) const
{
    return m_geld.at(spiel - 1).at(feld);
}

void frmFZ::Form_Load()
{
    // The line of view "FZ": the fancier's number and name first, the name from column 16.
    const QString zeile = Hauptlistenzeile();
    Überschrift->setText(Hauptlistenspalten::ZüchterImFlug.Text(zeile).trimmed());
    // The key is kept for the dialog's lifetime, so loading, checking and saving use the same
    // fancier. Without a key in the list it becomes -1.
    m_züchter = Listenschlüssel().value_or(-1);

    Datenbankverbindung& db = OffeneDatenbank();
    const std::optional<Flugdaten> daten = Laden(db, AktFlugnummer, m_züchter);
    // Nothing loaded means the fancier is not in this race; the user is told and the boxes stay
    // empty.
    if (!daten) {
        NichtGefundenMelden(QStringLiteral("Züchter"), Hauptlistenspalten::Züchtername.Text(zeile));
        return;
    }
    TGesetzt->setText(QString::number(daten->gesetzt));
    // The three lowest clock numbers; a box cuts what is longer than it takes.
    for (int i = 0; i < Zeilen && i < daten->uhren.size(); ++i) {
        const Uhrensatz& uhr = daten->uhren[i];
        // Writing the number fires Uhrnummer_Change, which enables the row's date and time boxes.
        Uhrnummer[i]->setText(QString::number(uhr.uhrnummer));
        // The date is shown without its year. Prüfen reads it back in the current year, so the
        // year of the stored date does not survive a save by itself.
        GestelltD[i]->setText(DatumFormatieren(uhr.gestellt, u"dd.mm"));
        GestelltZ[i]->setText(DatumFormatieren(uhr.gestellt, u"hh:nn:ss"));
        KontrolleD[i]->setText(DatumFormatieren(uhr.kontrolle, u"dd.mm"));
        KontrolleZ[i]->setText(DatumFormatieren(uhr.kontrolle, u"hh:nn:ss"));
        Kontrollschlag[i]->setText(DatumFormatieren(uhr.kontrollschlag, u"hh:nn:ss"));
    }
    // A clock that pigeons were clocked with keeps its number; its times stay open.
    for (int i = 0; i < Zeilen; ++i) {
        // Reads the number back from the box, so the question is about what the row really shows.
        // An empty row gives 0 and is skipped. Disabling the number box changes no text, so
        // Uhrnummer_Change does not run and the times stay editable.
        const int nummer = AlsLong(FührendeZahl(Uhrnummer[i]->text()));
        if (nummer != 0 && UhrInBenutzung(db, AktFlugnummer, m_züchter, nummer))
            Uhrnummer[i]->setEnabled(false);
    }
    for (int n = 0; n < Spiele; ++n) {
        for (int f = 0; f < Geldfelder; ++f) {
            // A stake of 0 leaves its box empty, which keeps the grid of 100 boxes readable.
            if (daten->geldsätze[n][f] != 0)
                m_geld[n][f]->setText(NullZuLeer(daten->geldsätze[n][f]));
        }
    }
}

void frmFZ::Uhrnummer_Change(int zeile)
{
    // The same condition by which Prüfen counts a row. Clearing the number switches the five boxes
    // off but keeps their texts; they come back into use when a number is typed again.
    const bool an = Uhrnummer[zeile]->text().size() == 1;
    for (QWidget* feld :
         std::initializer_list<QWidget*>{GestelltD[zeile], GestelltZ[zeile], KontrolleD[zeile],
                                         KontrolleZ[zeile], Kontrollschlag[zeile]})
        feld->setEnabled(an);
}

Eingabe frmFZ::Eingabe() const
{
    // The type needs its namespace here, since inside the class the plain name means this method.
    Züchterflugdaten::Eingabe eingabe;
    eingabe.gesetzt = TGesetzt->text();
    for (int i = 0; i < Zeilen; ++i) {
        // The values are assigned by position and must follow the member order of Uhrenzeile; all
        // are strings, so a swap would compile unnoticed.
        eingabe.uhren[i] = {Uhrnummer[i]->text(),  GestelltD[i]->text(),
                            GestelltZ[i]->text(),  KontrolleD[i]->text(),
                            KontrolleZ[i]->text(), Kontrollschlag[i]->text()};
    }
    for (int n = 0; n < Spiele; ++n) {
        for (int f = 0; f < Geldfelder; ++f)
            eingabe.geldsätze[n][f] = m_geld[n][f]->text();
    }
    return eingabe;
}

// Finds the box a complaint points to. The row counts only for the clock fields, `TGesetzt`
// ignores it, and null comes back only for a value outside the enumeration.
QWidget* frmFZ::Prüffeld(Feld feld, int zeile) const
{
    switch (feld) {
    case Feld::TGesetzt:
        return TGesetzt;
    case Feld::Uhrnummer:
        return Uhrnummer[zeile];
    case Feld::GestelltD:
        return GestelltD[zeile];
    case Feld::GestelltZ:
        return GestelltZ[zeile];
    case Feld::KontrolleD:
        return KontrolleD[zeile];
    case Feld::KontrolleZ:
        return KontrolleZ[zeile];
    case Feld::Kontrollschlag:
        return Kontrollschlag[zeile];
    }
    return nullptr;
}

void frmFZ::cmdok_Click()
{
    // Alt+O and the keypad plus leave the focus in its box: typed digits first become a date or
    // time, as a click on OK makes them. The other boxes reach the checks as they are.
    if (auto* feld = dynamic_cast<Datumzeitfeld*>(focusWidget()))
        feld->Verlassen();
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        // Prüfen calls this in the middle of its checks when a clock's difference exceeds the
        // tolerance, and goes on only after a Yes.
        const auto frage = [](const QString& text) {
            return MsgBox(text, vbYesNo | vbExclamation) == vbYes;
        };
        const auto ergebnis = Prüfen(db, AktFlugnummer, m_züchter, Eingabe(), frage);
        if (const auto* beanstandung = std::get_if<Beanstandung>(&ergebnis)) {
            QWidget* feld = Prüffeld(beanstandung->feld, beanstandung->zeile);
            // A replacement text goes in before the complaint is reported. The cast holds because
            // each box Prüffeld returns is a line edit.
            if (beanstandung->feldtext)
                static_cast<QLineEdit*>(feld)->setText(*beanstandung->feldtext);
            Prüfungsfehler(feld, beanstandung->text, beanstandung->titel);
            return;
        }
        // Speichern works in one transaction and throws on failure. The tag and accept come after
        // it, so a failed save leaves the tag unchanged and the dialog open with what was typed.
        Speichern(db, AktFlugnummer, m_züchter, std::get<Flugdaten>(ergebnis));
        ÜbergabeSetzen(QString::number(m_züchter));
        accept();
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
    }
}

bool frmFZ::ZüchterEntfernen(const QString& prozedur)
{
    try {
        // The namespace is needed to reach the database function; the plain name would be this
        // method. The result tells the caller whether it may go on closing.
        Züchterflugdaten::ZüchterEntfernen(OffeneDatenbank(), AktFlugnummer, AktZüchterID);
        return true;
    } catch (const Fehler& fehler) {
        // The dialog stays open with what was typed; the user may save or try again.
        Fehler_anzeigen(fehler, prozedur);
        return false;
    }
}

// A newly added fancier is taken out only after a Yes, and No is the default button. After a No or
// a failed removal the dialog stays open; otherwise it closes without saving.
void frmFZ::cmdabbrechen_Click()
{
    if (NeuerDatensatz()) {
        if (MsgBox(entfernenFrage, vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
            return;
        if (!ZüchterEntfernen(QStringLiteral("cmdAbbrechen_Click")))
            return;
    }
    // The base version is called by name, because this class's reject leads back into this method
    // and would never end.
    Datenmaske::reject();
}

// Escape reaches a dialog through reject, so it asks the same question as the Cancel button.
void frmFZ::reject()
{
    cmdabbrechen_Click();
}

void frmFZ::closeEvent(QCloseEvent* ereignis)
{
    // Unlike Cancel, a No here still closes the window. The tag is emptied when the fancier was
    // removed or was not new.
    if (NeuerDatensatz()) {
        // No keeps the fancier in the race, and "Neu" tells the opener to select his line.
        if (MsgBox(entfernenFrage, vbYesNo | vbExclamation | vbDefaultButton2) == vbYes) {
            if (!ZüchterEntfernen(QStringLiteral("Form_QueryUnload"))) {
                // Ignoring the event keeps the window open after a failed removal; the tag still
                // says "Neu", so the next attempt asks again.
                ereignis->ignore();
                return;
            }
            ÜbergabeSetzen(QString());
        }
    } else {
        ÜbergabeSetzen(QString());
    }
    // Goes past this class's own reject, which would put the question a second time.
    QDialog::reject();
    ereignis->accept();
}

// The activation change arrives on losing the focus as well as on gaining it; the pointer is reset
// only when this window is the active one.
void frmFZ::changeEvent(QEvent* ereignis)
{
    // The opener set the busy pointer.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        Mauszeiger(0);
    Datenmaske::changeEvent(ereignis);
}

// True for the release of the keypad plus, but not for the repeated releases of a held key, so one
// keystroke starts one save. The type is tested before the cast, which is valid for key events
// only.
bool frmFZ::IstZiffernblockplus(const QEvent* ereignis)
{
    if (ereignis->type() != QEvent::KeyRelease)
        return false;
    const auto* taste = static_cast<const QKeyEvent*>(ereignis);
    return taste->key() == Qt::Key_Plus && (taste->modifiers() & Qt::KeypadModifier) &&
           !taste->isAutoRepeat();
}

// Handles a release that gets as far as the dialog itself. One already caught by eventFilter ends
// there with true, so a keystroke does not save twice.
void frmFZ::keyReleaseEvent(QKeyEvent* ereignis)
{
    if (IstZiffernblockplus(ereignis)) {
        ereignis->accept();
        cmdok_Click();
        return;
    }
    Datenmaske::keyReleaseEvent(ereignis);
}

bool frmFZ::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (IstZiffernblockplus(ereignis)) {
        cmdok_Click();
        return true;
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void ZüchterflugdatenBearbeiten()
{
    // The data is loaded while the dialog is being constructed, before exec shows it. The result
    // of exec is not used; the tag tells how it ended.
    frmFZ dialog;
    dialog.exec();
}
