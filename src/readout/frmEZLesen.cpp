/*
 * Runs the real-time reading window: ranking and club lists, counters, link pictures and the
 * message frame. The constructor builds the controls once; Form_Load prepares each opening and
 * Entladen ends it, so state left from an earlier opening must be reset in Form_Load. Readers
 * reach the window through its display methods, and the take-over reaches it through
 * Uebernahmerahmen, which forwards to the same methods. Closing is a request: button, Escape and
 * title bar all end in cmdSchließen_Click, which raises `Abbruch` instead of closing the window
 * directly.
 */
#include "frmEZLesen.h"

#include "Ausleseprotokoll.h"
#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Beschriftungsbreite.h"
#include "Datenbank.h"
#include "Drucker.h"
#include "Farbschema.h"
#include "Fehler.h"
#include "Globale.h"
#include "Infofrage.h"
#include "Klubabschlaglesen.h"
#include "Kommazahl.h"
#include "Kommunikationseinstellungen.h"
#include "Lesebilder.h"
#include "Lesefensterteile.h"
#include "Lesestand.h"
#include "MsgBox.h"
#include "QtDrucker.h"
#include "Rennstand.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The design font sizes of the live lists.
constexpr double ListenPunkte = 15.75;
constexpr double VereinePunkte = 12;

// The text is decoded as UTF-8 because the captions contain umlauts.
QLabel* Beschriftung(QWidget* eltern, const char* name, const char* text)
{
    return Steuerelement(new QLabel(QString::fromUtf8(text), eltern), name);
}

// The counters and their labels write from their top edges, so that a number stands on its
// label's line although the two are not equally high.
QLabel* Zählerbeschriftung(QWidget* eltern, const char* name, const char* text)
{
    auto* beschriftung = Beschriftung(eltern, name, text);
    beschriftung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return beschriftung;
}

// The red is set by a style sheet, which takes precedence over the palette that FarbenSetzen
// changes.
QLabel* Zählerfeld(QWidget* eltern, const char* name)
{
    auto* feld = Zählerbeschriftung(eltern, name, "0");
    feld->setStyleSheet(QStringLiteral("color: red"));
    return feld;
}

QListWidget* Festbreitliste(QWidget* eltern, const char* name, double punkte)
{
    auto* liste = Steuerelement(new QListWidget(eltern), name);
    liste->setFont(Schriftart(Festbreitschrift, punkte, true));
    return liste;
}

QGroupBox* Rahmen(QWidget* eltern, const char* name, const char* titel)
{
    return Steuerelement(new QGroupBox(QString::fromUtf8(titel), eltern), name);
}

} // namespace

// The object names given here are more than labels: Anordnen finds the controls by them and
// FarbenSetzen looks up their colours by them. A renamed control would lose its place and its
// colours unless the layout and the colour scheme follow.
frmEZLesen::frmEZLesen(QWidget* parent)
    : QDialog(parent), m_übernahme(std::make_unique<Uebernahmerahmen>(*this))
{
    setObjectName(QStringLiteral("frmEZLesen"));
    setWindowTitle(QStringLiteral("Geräte auslesen..."));
    setModal(true);

    frmFlugdaten = Rahmen(this, "frmFlugdaten", "  Flugdaten  ");
    Beschriftung(frmFlugdaten, "lblRang", "Rang");
    Beschriftung(frmFlugdaten, "lblZuechter", "Züchter");
    Beschriftung(frmFlugdaten, "lblTaube", "Taube");
    Beschriftung(frmFlugdaten, "lblAnkunft", "Ankunft");
    lstFlugdaten = Festbreitliste(frmFlugdaten, "lstFlugdaten", ListenPunkte);
    lstLetzten = Festbreitliste(frmFlugdaten, "lstLetzten", ListenPunkte);
    // The filter lets the arrow keys pass from one list to the other (eventFilter).
    lstFlugdaten->installEventFilter(this);
    lstLetzten->installEventFilter(this);

    frmVereine = Rahmen(this, "frmVereine", "  Vereine  ");
    Beschriftung(frmVereine, "Label1", "Nr");
    Beschriftung(frmVereine, "Label2", "Name");
    Beschriftung(frmVereine, "Label3", "Erste Taube");
    Beschriftung(frmVereine, "Label4", "Letzte Taube");
    Beschriftung(frmVereine, "Label5", "Konkursdauer");
    lstVereine = Festbreitliste(frmVereine, "lstVereine", VereinePunkte);
    frmVereine->hide();

    Frame[0] = Rahmen(this, "Frame_0", "  Status  ");
    StatusBar = Steuerelement(new QLabel(Frame[0]), "StatusBar");
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Anzeige = Steuerelement(new QProgressBar(Frame[0]), "Anzeige");
    Anzeige->setRange(0, 100);
    Anzeige->setValue(0);

    Frame[1] = Rahmen(this, "Frame_1", "  Bereits ausgelesen  ");
    Liste = Festbreitliste(Frame[1], "Liste", 12);
    Zählerbeschriftung(Frame[1], "Label_0", "Züchter gesamt:");
    GesamtZüchter = Zählerfeld(Frame[1], "GesamtZüchter");
    Zählerbeschriftung(Frame[1], "Label_1", "Tauben gesetzt:");
    TaubenGesetzt = Zählerfeld(Frame[1], "TaubenGesetzt");
    Zählerbeschriftung(Frame[1], "Label_2", "Tauben konstatiert:");
    TaubenKonstatiert = Zählerfeld(Frame[1], "TaubenKonstatiert");

    frmInfo = new Infofrage(this);
    lstProtokoll = Steuerelement(new QListWidget(this), "Protokoll");
    lstProtokoll->hide();
    // The link pictures, hidden until the session shows them, in the ranking's heading row
    // beyond its last heading.
    Computer = Lesebildfeld(frmFlugdaten, "Computer", Lesebild::Computer);
    Ein = Lesebildfeld(frmFlugdaten, "Ein", Lesebild::Ein);
    Aus = Lesebildfeld(frmFlugdaten, "Aus", Lesebild::Aus);
    BG = Lesebildfeld(frmFlugdaten, "BG", Lesebild::Bediengerät);
    Terminal = Lesebildfeld(frmFlugdaten, "Terminal", Lesebild::Terminal);
    for (QLabel* bild : {Computer, Ein, Aus, BG, Terminal}) {
        bild->setScaledContents(true);
        bild->hide();
    }

    chkTauris = Steuerelement(new QCheckBox(QStringLiteral("Tauris Version kleiner 8.10"), this),
                              "chkTauris");
    chkTauris->hide();
    chkTauris->setEnabled(false);
    chkDunkel =
        Steuerelement(new QCheckBox(QStringLiteral("Dunkeler Hintergrund"), this), "chkDunkel");
    // `clicked` reacts to the user only. Form_Load can therefore set the box without writing the
    // setting, and calls the handler itself where it wants the effect.
    connect(chkDunkel, &QCheckBox::clicked, this, [this] { chkDunkel_Click(); });

    cmdClubEsa = Knopf(this, QString(), QStringLiteral("cmdClubEsa"));
    cmdSchließen = Knopf(this, QStringLiteral("S&chließen"), QStringLiteral("cmdSchließen"));
    // Otherwise Enter could press one of these buttons, which QDialog makes automatic defaults.
    for (QPushButton* knopf : {cmdClubEsa, cmdSchließen})
        knopf->setAutoDefault(false);
    connect(cmdClubEsa, &QPushButton::clicked, this, [this] { cmdClubEsa_Click(); });
    connect(cmdSchließen, &QPushButton::clicked, this, [this] { cmdSchließen_Click(); });
    // Hands over pointers to finished controls, so it has to follow their creation.
    AnzeigeteileSetzen({this, StatusBar, {Ein, Aus, BG, Terminal, cmdSchließen}});
    Anordnen();
}

// The mode is read back from the button each time; this method keeps no copy that could disagree
// with it.
QString frmEZLesen::Modus() const
{
    return Modustext(ModusLesen(cmdClubEsa));
}

// Prepares one opening and returns false when the user cancels at the question about pending data.
// The order matters: the club-striking setting comes first because it decides how the later steps
// treat failures, and the question comes before the lists are filled because its answer may clear
// the data they show.
bool frmEZLesen::Form_Load()
{
    EZLesenAktiv = true;
    FormZentrieren(this);
    KlubabschlagEin = Kommunikation::ZahlLesen(Kommunikation::Schlüssel::Klubabschlag) != 0;
    // With club striking every failing step of the load is passed over; without it a failure
    // unloads the window and goes to the caller.
    const auto schritt = [this](const auto& tun) {
        try {
            tun();
        } catch (const std::exception& fehler) {
            if (!KlubabschlagEin) {
                // Unloading comes before the rethrow, so that `EZLesenAktiv` is not left set when
                // the caller gets the exception.
                Entladen();
                throw;
            }
            AusnahmeProtokollierenAbweisungZeigen(fehler);
        }
    };
    if (KlubabschlagEin)
        schritt([] { Klubabschlaglesen::TransferdateienLöschen(); });
    LesemodusLaden(cmdClubEsa, KlubabschlagEin);
    ModusGewechselt = false;

    // A return inside a step leaves only that step, so the cancellation is carried out through
    // this flag.
    bool abgebrochen = false;
    schritt([this, &abgebrochen] {
        Datenbankverbindung& db = OffeneDatenbank();
        // Terminal data left alone ask as well: they would otherwise be taken into the race
        // at the first pass without a question.
        if (Lesestand::Anhängig(db) == 0) {
            // Nothing is pending, so the log is discarded without asking.
            AusleseProtokoll_verwerfen(db);
            return;
        }
        FortsetzenAntwort = Lesestand::AnhängigFragen();
        // Cancel leaves the pending data untouched, No clears them together with the displayed
        // counters, and Yes needs no work here because the answer is kept in `FortsetzenAntwort`.
        if (FortsetzenAntwort == vbCancel) {
            abgebrochen = true;
        } else if (FortsetzenAntwort == vbNo) {
            Lesestand::Zurücksetzen(db);
            for (QLabel* zähler : {GesamtZüchter, TaubenGesetzt, TaubenKonstatiert})
                zähler->setText(QStringLiteral("0"));
        }
    });
    if (abgebrochen) {
        Entladen();
        return false;
    }
    // Created after the question, so that the user does not answer it under the busy pointer.
    const Sanduhr sanduhr;
    schritt([this] { ZüchterlisteFüllen(Liste, Listenform::Echtzeitfenster); });
    schritt([this] {
        // The design look first: the window object outlives its openings.
        chkDunkel->setChecked(false);
        // No value means the default palette, which differs from false, the light scheme's
        // explicit colours.
        FarbenSetzen(std::nullopt);
        lstFlugdaten->setFont(Schriftart(Festbreitschrift, ListenPunkte, true));
        lstLetzten->setFont(Schriftart(Festbreitschrift, ListenPunkte, true));
        lstVereine->setFont(Schriftart(Festbreitschrift, VereinePunkte, true));
        // Only the dark scheme is restored, by its click, which writes the key again.
        if (!Kommunikation::TVAnsichtLesen())
            return;
        // setChecked does not emit `clicked`, hence the direct call of the handler.
        chkDunkel->setChecked(true);
        chkDunkel_Click();
        const QString schrift =
            ProgrammIni.StringValue(QStringLiteral("TV"), QStringLiteral("Schrift")).trimmed();
        // Without a stored size the lists keep the sizes set above; a stored one replaces both and
        // applies to all three lists.
        if (schrift.isEmpty())
            return;
        for (QListWidget* liste : {lstFlugdaten, lstLetzten, lstVereine})
            liste->setFont(Schriftart(Festbreitschrift, KommazahlLesen(schrift), true));
    });
    // The column headings follow the lists' fonts; the counters may have been reset.
    Anordnen();
    schritt([] { AusleseProtokoll_bereinigen(OffeneDatenbank()); });
    Aktiviert = false;
    return true;
}

void frmEZLesen::Zaehler_anzeigen()
{
    ZaehlerAnzeigen(AktZüchterID);
}

// Both the counts and the set of fanciers already read come from the database for the current
// flight; `züchter` only tells which line ZüchterMarkieren treats as the current one.
void frmEZLesen::ZaehlerAnzeigen(qint32 züchter)
{
    Datenbankverbindung& db = OffeneDatenbank();
    ZählerZeigen(Rennstand::Zählen(db, AktFlugnummer), Rennstand::Gelesen(db, AktFlugnummer),
                 züchter);
}

// The texts must be set before Anordnen, which measures the controls by what they currently show.
void frmEZLesen::ZählerZeigen(const Rennstand::Zähler& zähler, const QSet<qint32>& gelesen,
                              qint32 aktuell)
{
    GesamtZüchter->setText(QString::number(zähler.züchter));
    TaubenGesetzt->setText(QString::number(zähler.gesetzt));
    TaubenKonstatiert->setText(QString::number(zähler.konstatiert));
    // A longer number moves the labels after it.
    Anordnen();
    ZüchterMarkieren(Liste, gelesen, aktuell);
}

// Only asks for the end: `Abbruch` is set before `m_anhalten` is started, so whatever that
// triggers already sees the request. The window goes away in Entladen.
void frmEZLesen::cmdSchließen_Click()
{
    Klubabschlaglesen::ProgrammBeenden();
    Abbruch = true;
    m_anhalten.Stellen(*this);
}

void frmEZLesen::cmdClubEsa_Click()
{
    // The flag is only ever raised here; Form_Load lowers it, so it tells whether the mode changed
    // at least once since the window was opened.
    if (LesemodusWechseln(cmdClubEsa, UmschaltungLaeuft))
        ModusGewechselt = true;
}

void frmEZLesen::chkDunkel_Click()
{
    FarbenSetzen(chkDunkel->isChecked());
    Kommunikation::TVAnsichtSchreiben(chkDunkel->isChecked());
}

// `dunkel` has three states: true and false apply the dark or light scheme, and no value takes the
// colours back to the default palette.
void frmEZLesen::FarbenSetzen(std::optional<bool> dunkel)
{
    QList<QWidget*> elemente = findChildren<QWidget*>();
    // findChildren returns the descendants only, so the window itself is added.
    elemente.prepend(this);
    for (QWidget* element : elemente) {
        // With no value the light scheme is asked, merely to find out which controls have scheme
        // colours to take back.
        const Farbschema::Farben farben =
            Farbschema::Für(element->objectName(), dunkel.value_or(false));
        // Controls without an entry in the scheme keep their palette.
        if (!farben.hintergrund && !farben.text)
            continue;
        if (!dunkel) {
            element->setPalette(QPalette());
            element->setAutoFillBackground(false);
            continue;
        }
        // Starting from the present palette keeps the roles for which the scheme gives no colour.
        QPalette palette = element->palette();
        if (farben.hintergrund) {
            for (auto rolle : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(rolle, *farben.hintergrund);
            // Without this, widgets such as labels would not paint their background colour.
            element->setAutoFillBackground(true);
        }
        if (farben.text)
            for (auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(rolle, *farben.text);
        element->setPalette(palette);
    }
}

// QDialog calls this on Escape; the override keeps the dialog from closing past the stop request.
void frmEZLesen::reject()
{
    cmdSchließen_Click();
}

void frmEZLesen::closeEvent(QCloseEvent* ereignis)
{
    // Ignoring the event keeps the window open until Entladen ends it.
    ereignis->ignore();
    cmdSchließen_Click();
}

void frmEZLesen::resizeEvent(QResizeEvent* ereignis)
{
    QDialog::resizeEvent(ereignis);
    Anordnen();
}

Echtzeitlayout::Maßstab frmEZLesen::Maßstab() const
{
    return Echtzeitlayout::MaßstabFür(font(), logicalDpiX());
}

// Lays out all controls anew from the window's size, the fonts and the present texts. It runs on
// each resize and must also be called after a change of list font or counter text, since neither
// of these calls it by itself.
void frmEZLesen::Anordnen()
{
    const Echtzeitlayout::Maßstab maßstab = Maßstab();
    setMinimumSize(maßstab.Pixel(Echtzeitlayout::MindestBreite),
                   maßstab.Pixel(Echtzeitlayout::MindestHöhe));
    frmInfo->MaßstabSetzen(maßstab);
    // A minimized window has no useful size to lay out; the minimum size and the message frame's
    // scale are already set by then.
    if (isMinimized())
        return;
    // The outer frame is measured, title bar and borders included, and converted to twips, the
    // unit in which the layout is calculated.
    const QRect außen = frameGeometry();
    QHash<QString, QRect> plätze = Echtzeitlayout::InPixel(
        Echtzeitlayout::Berechnen(maßstab.Twips(außen.width()), maßstab.Twips(außen.height())),
        maßstab, Echtzeitlayout::SpaltenmaßstabFür(lstFlugdaten->font()),
        Echtzeitlayout::SpaltenmaßstabFür(lstVereine->font()));
    Echtzeitlayout::Kopfzeilen(plätze, frmFlugdaten->contentsRect().top(),
                               frmVereine->contentsRect().top());
    QHash<QString, QWidget*> elemente;
    QHash<QString, int> bedarf;
    // The first pass only collects controls and the widths their captions need. Einpassen has to
    // see all of them before any control is placed, because one long text can move its neighbours.
    // Places without a control of that name are skipped.
    for (auto platz = plätze.cbegin(); platz != plätze.cend(); ++platz) {
        if (auto* element = findChild<QWidget*>(platz.key())) {
            elemente.insert(platz.key(), element);
            bedarf.insert(platz.key(), Beschriftungsbreite(element));
        }
    }
    // A frame's inner margin between a text and the control after it.
    Echtzeitlayout::Einpassen(plätze, bedarf, maßstab.Pixel(60));
    for (auto element = elemente.cbegin(); element != elemente.cend(); ++element)
        element.value()->setGeometry(plätze.value(element.key()));
}

// Joins the two lists for the keyboard: Down on the last line of the upper one goes to the first
// line of `lstLetzten`, and Up from there goes back to the last line. Returning true keeps the
// list from handling the key as well. An empty `lstFlugdaten` has current row -1, which equals
// count - 1, so Down leaves it too.
bool frmEZLesen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (objekt == lstFlugdaten && taste == Qt::Key_Down &&
            lstFlugdaten->currentRow() == lstFlugdaten->count() - 1) {
            lstLetzten->setFocus();
            lstLetzten->setCurrentRow(0);
            return true;
        }
        if (objekt == lstLetzten && taste == Qt::Key_Up && lstLetzten->currentRow() == 0) {
            lstFlugdaten->setFocus();
            lstFlugdaten->setCurrentRow(lstFlugdaten->count() - 1);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// The counterpart of Form_Load: clears the global flag, reports the stop as done, and then ends
// the dialog.
void frmEZLesen::Entladen()
{
    EZLesenAktiv = false;
    m_anhalten.Erledigt();
    // done() is used because reject() is overridden here and would only request the stop again.
    QDialog::done(QDialog::Rejected);
}

// ---- Leseanzeige ----

void frmEZLesen::AnzeigeSetzen(const QString& text)
{
    Anzeige->setFormat(text);
}

// The bar itself stays visible in both cases; only its percentage text is switched, and the value
// starts from 0 each time.
void frmEZLesen::BalkenZeigen(bool zeigen)
{
    Anzeige->setValue(0);
    Anzeige->setFormat(zeigen ? QStringLiteral("%p%") : QString());
}

void frmEZLesen::BalkenSetzen(int prozent)
{
    Anzeige->setValue(prozent);
}

// Shows a message box style in the window's own frame and translates the pressed button back into
// the matching vb value. The style is split by masks: vbExclamation + vbYesNo is 0x30 + 0x4 =
// 0x34, so 0x70 yields the icon 0x30 and 0x7 yields the buttons 4.
int frmEZLesen::Meldung(const QString& text, int stil)
{
    // Warnings (the critical and the exclamation icon) in red, the rest in black.
    const int symbol = stil & 0x70;
    const bool rot = symbol == vbCritical || symbol == vbExclamation;
    // A message in the frame needs the window to take input, whatever the reader's frame set.
    const bool frei = isEnabled();
    setEnabled(true);
    int antwort = vbOK;
    // Two-button styles share Frage, whose true stands for the named button and false for the
    // other one.
    switch (stil & 0x7) {
    case vbOKOnly:
        frmInfo->Meldung(text, rot);
        break;
    case vbOKCancel:
        antwort = frmInfo->Frage(text, QStringLiteral("OK"), rot) ? vbOK : vbCancel;
        break;
    case vbRetryCancel:
        antwort = frmInfo->Frage(text, QStringLiteral("Wiederholen"), rot) ? vbRetry : vbCancel;
        break;
    case vbYesNo:
        antwort = frmInfo->Frage(text, QStringLiteral("Ja"), rot) ? vbYes : vbNo;
        break;
    case vbAbortRetryIgnore:
        // The frame's three answers are renamed: Ok means ignore, Abbrechen means abort and
        // Wiederholen means retry.
        switch (frmInfo->Dreifach(text, rot)) {
        case Infofrage::Antwort::Ok:
            antwort = vbIgnore;
            break;
        case Infofrage::Antwort::Abbrechen:
            antwort = vbAbort;
            break;
        case Infofrage::Antwort::Wiederholen:
            antwort = vbRetry;
            break;
        }
        break;
    // Button sets the frame does not offer, such as vbYesNoCancel, go to an ordinary message box
    // with the full style.
    default:
        antwort = MsgBox(text, stil);
        break;
    }
    // Puts back the state found on entry, so a reader that had disabled the window finds it
    // disabled again.
    setEnabled(frei);
    return antwort;
}

// ---- Uebernahmefenster ----

// The take-over's window over the real-time window: the protocol into its hidden list, status
// and progress into its panels, every message and question into its information frame.
class frmEZLesen::Uebernahmerahmen : public Meldungsfenster
{
public:
    // The reference stays valid because the window owns this object through `m_übernahme`.
    explicit Uebernahmerahmen(frmEZLesen& fenster) : m_fenster(fenster) {}

    void Protokoll(const QString& zeile) override { m_fenster.lstProtokoll->addItem(zeile); }
    void Status(const QString& text) override { m_fenster.StatusSetzen(text); }
    void AnzeigeEin() override { m_fenster.BalkenZeigen(true); }
    void AnzeigeProzent(int prozent) override { m_fenster.BalkenSetzen(prozent); }
    // No separate reset is needed, since BalkenZeigen sets the value to 0 itself.
    void AnzeigeAus() override { m_fenster.BalkenZeigen(false); }
    // The number of printers is checked first, so Druckzielabweisung is asked only when there is
    // one. An empty text means no objection; anything else is shown as a warning and refuses the
    // printing.
    bool DruckerBereit(Drucker& drucker) override
    {
        const QString abweisung = drucker.AnzahlDrucker() > 0
                                      ? Druckzielabweisung(drucker)
                                      : QStringLiteral("Im System ist kein Drucker installiert!");
        if (abweisung.isEmpty())
            return true;
        Meldung(abweisung, vbExclamation);
        return false;
    }

protected:
    // The frame shows no title.
    int Kasten(const QString& text, int stil, const QString&) override
    {
        // Passing the style on unchanged lets questions return the same vb values as a real
        // message box.
        return m_fenster.Meldung(text, stil);
    }

private:
    frmEZLesen& m_fenster;
};

// Defined here and not in the class, because deleting through the unique_ptr needs the complete
// Uebernahmerahmen.
frmEZLesen::~frmEZLesen() = default;

// The reference belongs to the window and must not be kept beyond its lifetime.
Uebernahmefenster& frmEZLesen::Uebernahme()
{
    return *m_übernahme;
}
