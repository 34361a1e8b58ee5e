/*
 * Builds the modal read-out window once, resets it for each opening and reports reading progress
 * in it. Öffnen runs Form_Load and, if that succeeds, exec(); the first showEvent then queues
 * Form_Activate, so the session runs inside the dialog's event loop. The buttons do not end a
 * running session themselves: they set LesenAbbrechen or LesenBeenden and place a request through
 * m_anhalten. The counter labels double as state, because Form_Load and VerbindungZeigen read the
 * fancier count back from GesamtZüchter. The dialog ends through Entladen, as Esc and the close
 * event are both redirected.
 */
#include "frmLesen.h"

#include "Ausleseprotokoll.h"
#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Kommunikationseinstellungen.h"
#include "Lesebilder.h"
#include "Lesefensterteile.h"
#include "Lesestand.h"
#include "Steuerelemente.h"
#include "Zuechterzeile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Starts at "0" so that code reading the label back as a number gets a valid count before the
// first counting.
QLabel* Zählerfeld(QWidget* eltern, const char* name)
{
    auto* feld = Steuerelement(new QLabel(QStringLiteral("0"), eltern), name);
    feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return feld;
}

} // namespace

frmLesen::frmLesen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLesen"));
    setWindowTitle(QStringLiteral("Geräte auslesen..."));
    setModal(true);
    // A fixed frame without close box: the window closes through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Frame[0] = Steuerelement(new QGroupBox(QStringLiteral("Status"), this), "Frame(0)");
    StatusBar = Steuerelement(new QLabel(Frame[0]), "StatusBar");
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Anzeige = Steuerelement(new QWidget(Frame[0]), "Anzeige");
    AnzeigeText = Steuerelement(new QLabel(Anzeige), "AnzeigeText");
    AnzeigeBalken = Steuerelement(new QProgressBar(Anzeige), "AnzeigeBalken");
    AnzeigeBalken->setRange(0, 100);
    // A stacked layout shows one page at a time, so text and bar share the same place. The text,
    // added first, is the initial page; BalkenZeigen switches between them.
    auto* anzeigeStapel = new QStackedLayout(Anzeige);
    anzeigeStapel->addWidget(AnzeigeText);
    anzeigeStapel->addWidget(AnzeigeBalken);
    auto* status = new QVBoxLayout(Frame[0]);
    status->addWidget(StatusBar);
    status->addWidget(Anzeige);

    Frame[1] = Steuerelement(new QGroupBox(QStringLiteral("Bereits ausgelesen"), this), "Frame(1)");
    Liste = Steuerelement(new QListWidget(Frame[1]), "Liste");
    Liste->setFont(Spaltenschrift());
    // Room for 44 characters of the column font. The font has to be set first, since the metrics
    // are taken from it.
    Liste->setMinimumWidth(Liste->fontMetrics().horizontalAdvance(QString(44, u'M')));
    GesamtZüchter = Zählerfeld(Frame[1], "GesamtZüchter");
    TaubenGesetzt = Zählerfeld(Frame[1], "TaubenGesetzt");
    TaubenKonstatiert = Zählerfeld(Frame[1], "TaubenKonstatiert");
    auto* zähler = new QGridLayout;
    int zeile = 0;
    for (auto [text, feld] :
         {std::pair{"Züchter gesamt:", GesamtZüchter}, std::pair{"Tauben gesetzt:", TaubenGesetzt},
          std::pair{"Tauben konstatiert:", TaubenKonstatiert}}) {
        zähler->addWidget(new QLabel(QString::fromUtf8(text), Frame[1]), zeile, 0);
        // The increment belongs to the second cell: label and counter of one pair share a row, and
        // the next pair moves down, giving rows 0, 1 and 2.
        zähler->addWidget(feld, zeile++, 1);
    }
    auto* ausgelesen = new QVBoxLayout(Frame[1]);
    ausgelesen->addWidget(Liste);
    ausgelesen->addLayout(zähler);

    Protokoll = Steuerelement(new QListWidget(this), "Protokoll");
    Protokoll->setFont(Spaltenschrift());

    Computer = Lesebildfeld(this, "Computer", Lesebild::Computer);
    Ein = Lesebildfeld(this, "Ein", Lesebild::Ein);
    Aus = Lesebildfeld(this, "Aus", Lesebild::Aus);
    BG = Lesebildfeld(this, "BG", Lesebild::Bediengerät);
    Terminal = Lesebildfeld(this, "Terminal", Lesebild::Terminal);
    auto* bilder = new QHBoxLayout;
    for (QLabel* bild : {Computer, Ein, Aus, BG, Terminal})
        bilder->addWidget(bild);
    bilder->addStretch();

    chkTauris = Steuerelement(new QCheckBox(QStringLiteral("Tauris Version kleiner 8.10"), this),
                              "chkTauris");
    cmdClubEsa = Knopf(this, QString(), QStringLiteral("cmdClubEsa"));
    cmdSpeichern = Knopf(this, QStringLiteral("&Übernehmen"), QStringLiteral("cmdSpeichern"));
    cmdSchließen = Knopf(this, QStringLiteral("S&chließen"), QStringLiteral("cmdSchließen"));
    // Push buttons in a QDialog are auto-default, so without these three calls Enter could press
    // one of them during a reading.
    cmdSpeichern->setAutoDefault(false);
    cmdSchließen->setAutoDefault(false);
    cmdClubEsa->setAutoDefault(false);
    connect(cmdClubEsa, &QPushButton::clicked, this, [this] { cmdClubEsa_Click(); });
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { cmdSpeichern_Click(); });
    connect(cmdSchließen, &QPushButton::clicked, this, [this] { cmdSchließen_Click(); });

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdClubEsa);
    knöpfe->addWidget(chkTauris);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdSpeichern);
    knöpfe->addWidget(cmdSchließen);
    auto* außen = new QVBoxLayout(this);
    außen->addLayout(bilder);
    außen->addWidget(Frame[0]);
    außen->addWidget(Frame[1]);
    außen->addWidget(Protokoll);
    außen->addLayout(knöpfe);
    AnzeigeteileSetzen({this, StatusBar, {Ein, Aus, BG, Terminal, cmdSchließen}});
}

frmLesen::~frmLesen() = default;

void frmLesen::Öffnen(const Vorgaben& vorgaben)
{
    m_vorgaben = vorgaben;
    // The reading command passes over a failed load.
    if (!ProtokolliertPrüfenAbweisungZeigen([this] { return Form_Load(); }))
        return;
    exec();
}

// Returns false only when the pending-data question is cancelled; Öffnen then never shows the
// window.
bool frmLesen::Form_Load()
{
    m_entladen = false;
    m_sitzungBeendet = false;
    // The design state: the window object outlives its openings.
    Protokoll->clear();
    Protokoll->hide();
    Frame[0]->show();
    Frame[1]->show();
    chkTauris->show();
    cmdSpeichern->setText(QStringLiteral("&Übernehmen"));
    // Has to precede the counting below: ZaehlerAnzeigen only ever enables this button, so a state
    // left from the previous opening would otherwise survive an empty count.
    cmdSpeichern->setEnabled(false);
    cmdSchließen->setText(QStringLiteral("S&chließen"));
    cmdSchließen->setEnabled(true);
    cmdClubEsa->setEnabled(true);
    StatusBar->clear();
    AnzeigeSetzen({});
    BalkenZeigen(false);
    for (QLabel* bild : {Ein, BG, Terminal})
        bild->hide();
    Aus->show();
    setEnabled(true);
    FormZentrieren(this);

    Datenbankverbindung& db = OffeneDatenbank();
    KlubabschlagAktiv = Kommunikation::ZahlLesen(Kommunikation::Schlüssel::Klubabschlag) != 0;
    if (KlubabschlagAktiv)
        Klubabschlaglesen::DumpsLöschen();
    LesemodusLaden(cmdClubEsa, KlubabschlagAktiv);
    ModusGewechselt = false;
    Zaehler_anzeigen();
    if (GesamtZüchter->text().toLongLong() > 0) {
        // In real-time mode pending data is neither asked about nor discarded, and the load ends
        // here without refilling the list.
        if (Echtzeitmodus)
            return true;
        switch (Lesestand::AnhängigFragen()) {
        case vbCancel:
            return false;
        case vbNo:
            // "No" drops the pending state; the labels are zeroed by hand to match at once, while
            // "Yes" keeps both and continues with them.
            Lesestand::Zurücksetzen(db);
            for (QLabel* zähler : {GesamtZüchter, TaubenGesetzt, TaubenKonstatiert})
                zähler->setText(QStringLiteral("0"));
            break;
        default:
            break;
        }
    } else {
        // With a count of 0 there is nothing to continue, so the read-out log is discarded without
        // a question.
        AusleseProtokoll_verwerfen(db);
    }
    const Sanduhr sanduhr;
    ZüchterlisteFüllen(Liste, Listenform::Sammelfenster);
    AusleseProtokoll_bereinigen(db);
    // Counts again because the first pass ran before the list was refilled, and the new lines
    // still need their marks.
    Zaehler_anzeigen();
    // Rearms the session start: the next showEvent queues Form_Activate again.
    m_aktiviert = false;
    return true;
}

void frmLesen::Zaehler_anzeigen()
{
    ZaehlerAnzeigen(AktZüchterID);
}

void frmLesen::ZaehlerAnzeigen(qint32 züchter)
{
    Datenbankverbindung& db = OffeneDatenbank();
    const Lesestand::Zähler zähler = Lesestand::Zählen(db);
    GesamtZüchter->setText(QString::number(zähler.züchter));
    TaubenGesetzt->setText(QString::number(zähler.gesetzt));
    TaubenKonstatiert->setText(QString::number(zähler.konstatiert));
    // A count of 0 leaves the button as it is rather than disabling it.
    if (zähler.züchter > 0)
        cmdSpeichern->setEnabled(true);
    ZüchterMarkieren(Liste, Lesestand::ZüchterMitDaten(db), züchter);
}

void frmLesen::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Stands before the early return so that each showing registers again after hideEvent has
    // signed off, even when the session is already under way.
    m_empfang.Anmelden();
    if (m_aktiviert)
        return;
    // The session runs once the window is up and its exec() serves events.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmLesen::hideEvent(QHideEvent* ereignis)
{
    m_empfang.Abmelden();
    QDialog::hideEvent(ereignis);
}

void frmLesen::cmdClubEsa_Click()
{
    // Set on a successful switch and not cleared on a refused one, so it records that the mode
    // changed at some point since the load.
    if (LesemodusWechseln(cmdClubEsa, UmschaltungLaeuft))
        ModusGewechselt = true;
}

void frmLesen::cmdSchließen_Click()
{
    Klubabschlaglesen::ProgrammBeenden();
    // After the session nobody is left to answer a stop request, so the window unloads directly.
    // During the session the click only leaves the request.
    if (m_sitzungBeendet) {
        Entladen();
        return;
    }
    LesenAbbrechen = true;
    m_anhalten.Stellen(*this);
}

void frmLesen::cmdSpeichern_Click()
{
    // The button has two roles: while the protocol list is visible it saves that protocol,
    // otherwise it ends the reading through LesenBeenden, as opposed to the LesenAbbrechen of the
    // close button.
    if (Protokoll->isVisible()) {
        ProtokollSpeichern();
        return;
    }
    m_anhalten.Stellen(*this);
    cmdClubEsa->hide();
    LesenBeenden = true;
}

void frmLesen::reject()
{
    // Esc takes the same path as the close button, so it cannot close the dialog under a running
    // session.
    cmdSchließen_Click();
}

void frmLesen::closeEvent(QCloseEvent* ereignis)
{
    // QDialog's own handler would call reject(); ignoring the event means a close request from the
    // system has no effect at all.
    ereignis->ignore();
}

void frmLesen::Entladen()
{
    m_entladen = true;
    m_anhalten.Erledigt();
    // Calls done() directly because reject() is overridden: it would lead to cmdSchließen_Click
    // and, after the session, back here.
    QDialog::done(QDialog::Rejected);
}

// ---- Leseanzeige ----

void frmLesen::AnzeigeSetzen(const QString& text)
{
    AnzeigeText->setText(text);
}

void frmLesen::BalkenZeigen(bool zeigen)
{
    // The cast relies on the constructor having given Anzeige a QStackedLayout.
    static_cast<QStackedLayout*>(Anzeige->layout())
        ->setCurrentWidget(zeigen ? static_cast<QWidget*>(AnzeigeBalken) : AnzeigeText);
}

void frmLesen::BalkenSetzen(int prozent)
{
    // QProgressBar ignores values outside its range, so anything beyond 0 to 100 leaves the bar
    // unchanged.
    AnzeigeBalken->setValue(prozent);
}

void frmLesen::VerbindungZeigen(Verbindung verbindung)
{
    // The base display goes first, then the save button follows: locked while BGVerbunden holds,
    // released at NachBG only if the fancier count is not 0.
    Lesefensteranzeige::VerbindungZeigen(verbindung);
    if (verbindung == Verbindung::BGVerbunden)
        cmdSpeichern->setEnabled(false);
    else if (verbindung == Verbindung::NachBG && GesamtZüchter->text().toLongLong() != 0)
        cmdSpeichern->setEnabled(true);
}
