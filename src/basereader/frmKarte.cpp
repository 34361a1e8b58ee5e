/*
 * Runs two serial lines side by side in one dialog and reads the control units that report on
 * them. Receive events, timer ticks and the end of a pause meet in `Ereignis`, which asks
 * `Leitungswache::Schritt` for the next state and carries out its actions on that line's port,
 * timers and panels. A read goes on to `Bediengeraetlesen`, which reports back through
 * `Leitungsanzeige`. Both lines share the buttons, the counters and `LesenLaeuft`, which makes one
 * line wait while the other is read. `Öffnen` resets this state before the ports open, and
 * `Form_Unload` stops the timers and closes the ports.
 */
#include "frmKarte.h"

#include "Bediengeraetlesen.h"
#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leitungsoeffnung.h"
#include "Leseanzeige.h"
#include "Lesebilder.h"
#include "Lesestand.h"
#include "Plovabefehle.h"
#include "Plovaprotokoll.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"
#include "Steuerelemente.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>

namespace {

// The layout's unit: 15 twips to a pixel.
void Lage(QWidget* element, int links, int oben, int breite, int höhe)
{
    // Integer division drops the remainder: a width of 1400 becomes 93 pixels.
    element->setGeometry(links / 15, oben / 15, breite / 15, höhe / 15);
}

QLabel* Bildfeld(QWidget* eltern, const char* name, Lesebild bild)
{
    QLabel* feld = Lesebildfeld(eltern, name, bild);
    feld->setAlignment(Qt::AlignCenter);
    return feld;
}

QByteArray Name(const char* name, int index)
{
    // Builds indexed object names such as "KarteCOM(1)".
    return QByteArray(name) + '(' + QByteArray::number(index) + ')';
}

} // namespace

// What the reader of one line shows: that line's panels, its messages in message boxes.
class frmKarte::Leitungsanzeige : public Leseanzeige
{
public:
    Leitungsanzeige(frmKarte& fenster, int index) : m_fenster(fenster), m_index(index) {}

    void StatusSetzen(const QString& text) override { m_fenster.StatusBar[m_index]->setText(text); }
    void AnzeigeSetzen(const QString& text) override
    {
        m_fenster.AnzeigeText[m_index]->setText(text);
    }
    void BalkenZeigen(bool zeigen) override { m_fenster.BalkenZeigen(m_index, zeigen); }
    void BalkenSetzen(int prozent) override { m_fenster.AnzeigeBalken[m_index]->setValue(prozent); }
    // Locks the whole window, the other line's panels included; `PlovaBG_auslesen` unlocks it
    // again after the read.
    void FreigebenSetzen(bool frei) override { m_fenster.setEnabled(frei); }
    void VerbindungZeigen(Verbindung verbindung) override
    {
        // The lamp and the device picture show for these two states and go off for any other.
        m_fenster.LeitungZeigen(m_index, verbindung == Verbindung::BGVerbunden ||
                                             verbindung == Verbindung::BGUebergeben);
    }
    void SchließenFreigeben() override { m_fenster.cmdSchließen->setEnabled(true); }
    // The number passed in is ignored: the counters are taken afresh from the database.
    void ZaehlerAnzeigen(qint32) override { m_fenster.Zaehler_anzeigen(); }
    void Neuzeichnen() override { m_fenster.repaint(); }

private:
    frmKarte& m_fenster;
    const int m_index;
};

frmKarte::frmKarte(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKarte"));
    setWindowTitle(QStringLiteral("Geräte auslesen..."));
    setFixedSize(8190 / 15, 5670 / 15);

    Computer = Bildfeld(this, "Computer", Lesebild::Computer);
    Lage(Computer, 600, 240, 930, 960);
    const std::array<const char*, 3> titel{"Status Leitung 1", "Bereits ausgelesen",
                                           "Status Leitung 2"};
    const std::array<int, 3> oben{60, 3240, 1620};
    const std::array<int, 3> höhe{1515, 1575, 1515};
    for (int f = 0; f < 3; ++f) {
        Frame[f] =
            Steuerelement(new QGroupBox(QString::fromUtf8(titel[f]), this), Name("Frame", f));
        Lage(Frame[f], 1680, oben[f], 6375, höhe[f]);
    }
    for (int i = 0; i < 2; ++i) {
        QGroupBox* rahmen = Frame[i == 0 ? 0 : 2];
        StatusBar[i] = Steuerelement(new QLabel(rahmen), Name("StatusBar", i));
        StatusBar[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Lage(StatusBar[i], 180, 420, 6015, 315);
        Anzeige[i] = Steuerelement(new QWidget(rahmen), Name("Anzeige", i));
        Lage(Anzeige[i], 180, 900, 6015, 315);
        AnzeigeText[i] = Steuerelement(new QLabel(Anzeige[i]), Name("AnzeigeText", i));
        AnzeigeText[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        AnzeigeBalken[i] = Steuerelement(new QProgressBar(Anzeige[i]), Name("AnzeigeBalken", i));
        AnzeigeBalken[i]->setRange(0, 100);
        // Text and progress bar share one place and one of them shows at a time. `BalkenZeigen`
        // casts this layout back to `QStackedLayout`, so its type must not change alone.
        auto* stapel = new QStackedLayout(Anzeige[i]);
        stapel->setContentsMargins(0, 0, 0, 0);
        stapel->addWidget(AnzeigeText[i]);
        stapel->addWidget(AnzeigeBalken[i]);

        Ein[i] = Bildfeld(this, Name("Ein", i), Lesebild::Ein);
        Aus[i] = Bildfeld(this, Name("Aus", i), Lesebild::Aus);
        BG[i] = Bildfeld(this, Name("BG", i), Lesebild::Bediengerät);
        // The on and off lamps lie on the same spot; `LeitungZeigen` keeps exactly one of them
        // visible.
        Lage(Ein[i], 480 + 540 * i, 1200, 480, 480);
        Lage(Aus[i], 480 + 540 * i, 1200, 480, 480);
        Lage(BG[i], 120 + 540 * i, 1680, 780, 1215);

        KarteCOM[i] = new SerielleSchnittstelle(this);
        KarteCOM[i]->setObjectName(QString::fromLatin1(Name("KarteCOM", i)));
        m_verbindung[i] = std::make_unique<Plovaverbindung>(KarteCOM[i]);
        // Lines are numbered from 1 here, while the arrays count from 0; `PlovaBG_auslesen` passes
        // the same `index + 1`.
        m_verbindung[i]->Leitung = i + 1;
        m_verbindung[i]->EmpfangsanzeigeSetzen(
            [this, i](const QString& text) { AnzeigeText[i]->setText(text); });
        connect(KarteCOM[i], &SerielleSchnittstelle::OnComm, this,
                Fehlerfalle(QStringLiteral("KarteCOM_OnComm"), [this, i] { KarteCOM_OnComm(i); }));
        // This timer repeats until stopped, and its interval comes with the action that starts it.
        // The pause timer below fires once per key.
        ctlTimer[i] = new QTimer(this);
        connect(ctlTimer[i], &QTimer::timeout, this,
                Fehlerfalle(QStringLiteral("ctlTimer_Timer"), [this, i] { ctlTimer_Timer(i); }));
        m_pause[i] = new QTimer(this);
        m_pause[i]->setSingleShot(true);
        connect(m_pause[i], &QTimer::timeout, this,
                Fehlerfalle(QStringLiteral("KarteCOM_OnComm"), [this, i] { PauseVorbei(i); }));
    }

    int zeile = 420;
    for (auto [text, name, zähler] :
         {std::tuple{"Züchter gesamt:", "GesamtZüchter", &GesamtZüchter},
          std::tuple{"Tauben gesetzt:", "TaubenGesetzt", &TaubenGesetzt},
          std::tuple{"Tauben konstatiert:", "TaubenKonstatiert", &TaubenKonstatiert}}) {
        auto* beschriftung = new QLabel(QString::fromUtf8(text), Frame[1]);
        Lage(beschriftung, 180, zeile, 1400, 255);
        *zähler = Steuerelement(new QLabel(QStringLiteral("0"), Frame[1]), name);
        Lage(*zähler, 1620, zeile, 1200, 255);
        zeile += 360;
    }

    // The list covers nearly the same area as the three group boxes, so it must stay hidden while
    // they are in use; `Form_Load` sees to that.
    Protokoll = Steuerelement(new QListWidget(this), "Protokoll");
    Lage(Protokoll, 1680, 120, 6375, 4740);
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    Lage(linie, 0, 4980, 8190, 30);
    cmdSpeichern = Knopf(this, QStringLiteral("&Übernehmen"), QStringLiteral("cmdSpeichern"));
    cmdSchließen = Knopf(this, QStringLiteral("S&chließen"), QStringLiteral("cmdSchließen"));
    // Otherwise Enter would press one of these buttons, as push buttons in a `QDialog` are
    // auto-default.
    for (QPushButton* knopf : {cmdSpeichern, cmdSchließen})
        knopf->setAutoDefault(false);
    connect(cmdSpeichern, &QPushButton::clicked, this,
            Fehlerfalle(QStringLiteral("cmdSpeichern_Click"), [this] { cmdSpeichern_Click(); }));
    connect(cmdSchließen, &QPushButton::clicked, this,
            Fehlerfalle(QStringLiteral("cmdSchließen_Click"), [this] { cmdSchließen_Click(); }));
}

frmKarte::~frmKarte()
{
    // Also covers a window destroyed without having gone through `Entladen`.
    Form_Unload();
}

bool frmKarte::Öffnen(const Vorgaben& vorgaben)
{
    // Kept for the later reads, which take the young-pigeon choice from it. The result is false,
    // and the window is not shown, when the user cancels the question about pending data or the
    // ports do not open.
    m_vorgaben = vorgaben;
    if (!Form_Load())
        return false;
    show();
    return true;
}

bool frmKarte::Form_Load()
{
    // The design state.
    Protokoll->clear();
    Protokoll->hide();
    for (QGroupBox* rahmen : Frame)
        rahmen->show();
    Lage(cmdSpeichern, 5280, 5160, 1335, 375);
    Lage(cmdSchließen, 6720, 5160, 1335, 375);
    cmdSpeichern->setText(QStringLiteral("&Übernehmen"));
    cmdSpeichern->setEnabled(false);
    cmdSchließen->setText(QStringLiteral("S&chließen"));
    cmdSchließen->setEnabled(true);
    LesenLaeuft = false;
    for (int i = 0; i < 2; ++i) {
        // Back to waiting with an empty buffer. The link byte goes as well, since it belongs to
        // the key of an earlier connection.
        m_leitung[i] = {};
        m_verbindung[i]->XorByte = 0;
        LeitungZeigen(i, false);
        AnzeigeText[i]->clear();
        BalkenZeigen(i, false);
    }
    setEnabled(true);
    FormZentrieren(this);

    Zaehler_anzeigen();
    // Counting has just enabled the button if there are fanciers. It must stay off until the
    // question below is answered: "No" leaves it off with the counters at 0, and keeping the data
    // enables it through a second count.
    cmdSpeichern->setEnabled(false);
    if (GesamtZüchter->text().toLongLong() > 0) {
        switch (Lesestand::AnhängigFragen()) {
        case vbCancel:
            return false;
        case vbNo:
            // As the other reading windows: the clock records and the uncommitted log go too.
            Lesestand::Zurücksetzen(OffeneDatenbank());
            for (QLabel* zähler : {GesamtZüchter, TaubenGesetzt, TaubenKonstatiert})
                zähler->setText(QStringLiteral("0"));
            break;
        default:
            Zaehler_anzeigen();
            break;
        }
    }
    for (QLabel* status : StatusBar)
        status->setText(Leitungswache::Wartetext);
    return Schnittstellen_oeffnen();
}

void frmKarte::Form_Unload()
{
    // The timers stop before the port closes, so that no tick or end of pause acts on a closed
    // line.
    for (int i = 0; i < 2; ++i) {
        ctlTimer[i]->stop();
        m_pause[i]->stop();
        ProtokolliertÜbergehenAbweisungZeigen([&] { KarteCOM[i]->PortOpenSetzen(false); });
    }
}

bool frmKarte::Schnittstellen_oeffnen()
{
    // Line 1 is closed before `PlovaCOM` is read, so that a setting that does not read leaves
    // no old line open; line 1 stays open when line 2 fails.
    return LeitungÖffnen(BeideSchnittstellen, [this] {
        qint32 port = 0;
        for (int i = 0; i < 2; ++i) {
            LeitungEinrichten(*KarteCOM[i], [&port, i] {
                if (i == 0)
                    port = ProgrammIni.LongValue(
                        Portzuordnung::Abschnitt,
                        Kommunikation::Name(Kommunikation::Schlüssel::PlovaCOM));
                return Leitungseinstellungen{
                    .port = port + i, .settings = Direktsettings, .empfangMelden = true};
            });
            m_verbindung[i]->SteuerungBinden();
        }
    });
}

void frmKarte::Zaehler_anzeigen()
{
    const Lesestand::Zähler zähler = Lesestand::Zählen(OffeneDatenbank(), false);
    GesamtZüchter->setText(QString::number(zähler.züchter));
    TaubenGesetzt->setText(QString::number(zähler.gesetzt));
    TaubenKonstatiert->setText(QString::number(zähler.konstatiert));
    // This only ever enables the button; a caller that needs it off must disable it after
    // counting.
    if (zähler.züchter > 0)
        cmdSpeichern->setEnabled(true);
}

void frmKarte::KarteCOM_OnComm(int index)
{
    // Checked before `Input()`, because fetching the characters would take them away from the read
    // in progress.
    if (!Leitungswache::EmpfangLesen(m_leitung[index].zustand))
        return;
    QByteArray empfangen;
    ProtokolliertÜbergehenAbweisungZeigen([&] { empfangen = KarteCOM[index]->Input(); });
    Ereignis(index, Leitungswache::Ereignis::Empfang, empfangen);
}

void frmKarte::PauseVorbei(int index)
{
    // No state check is needed: the pause starts on entering `Bestaetigen`, and its end is the one
    // event that leaves that state. It is therefore passed on even when no characters came.
    QByteArray empfangen;
    ProtokolliertÜbergehenAbweisungZeigen([&] { empfangen = KarteCOM[index]->Input(); });
    Ereignis(index, Leitungswache::Ereignis::PauseVorbei, empfangen);
}

void frmKarte::ctlTimer_Timer(int index)
{
    Ereignis(index, Leitungswache::Ereignis::Takt, {});
    // Waking a line disabled both buttons. A tick may just have released the last busy line, by a
    // finished read or by a key that never came, so closing is possible again, and saving if
    // something was read.
    if (m_leitung[0].zustand == Leitungswache::Zustand::Wartend &&
        m_leitung[1].zustand == Leitungswache::Zustand::Wartend) {
        cmdSchließen->setEnabled(true);
        if (GesamtZüchter->text().toLongLong() != 0)
            cmdSpeichern->setEnabled(true);
    }
}

void frmKarte::Ereignis(int index, Leitungswache::Ereignis ereignis, const QByteArray& empfangen)
{
    // The label's text is an input here, not just output: `Schritt` compares it with `Aktivtext`,
    // so a changed wording elsewhere would alter the transition.
    const Leitungswache::Wechsel übergang =
        Leitungswache::Schritt(m_leitung[index], ereignis, empfangen, LesenLaeuft,
                               StatusBar[index]->text(), Plovaprotokoll::Lesen().verbindungsmaske);
    const Leitungswache::Aktionen& a = übergang.aktionen;
    // The line stays "Aktiv" while it is read, so that its receive events leave the reply.
    if (!a.auslesen)
        m_leitung[index] = übergang.leitung;
    Plovaverbindung& verbindung = *m_verbindung[index];
    if (a.wecken) {
        // Sent unscrambled, as the key has not arrived yet. The confirmation further down goes
        // through `PlovaXor` and relies on the link byte that an earlier event stored.
        ProtokolliertÜbergehenAbweisungZeigen([&] { verbindung.Senden(Plova::Weckrahmen); });
        LeitungZeigen(index, true);
        cmdSchließen->setEnabled(false);
        cmdSpeichern->setEnabled(false);
    }
    if (a.xorByte)
        verbindung.XorByte = *a.xorByte;
    // Starting the timer returns at once, so both lines keep receiving events during the pause.
    if (a.pauseStarten)
        m_pause[index]->start(Zeitdienst::Dauer(1000));
    if (a.bestätigen)
        ProtokolliertÜbergehenAbweisungZeigen(
            [&] { verbindung.Senden(verbindung.PlovaXor(Plova::Bestaetigungsrahmen)); });
    if (a.status)
        StatusBar[index]->setText(*a.status);
    // Starting a running timer restarts it, so the new interval counts from now: 5000 ms to wait
    // for the key after waking, 1000 ms until the first read attempt after a confirmation.
    if (a.intervall)
        ctlTimer[index]->start(Zeitdienst::Dauer(*a.intervall));
    if (a.auslesen) {
        LesenLaeuft = true;
        PlovaBG_auslesen(index);
        LesenLaeuft = false;
        // Only now does the line go back to waiting, where the next call can wake it.
        m_leitung[index] = übergang.leitung;
    }
    // Follows the read, so the waiting text replaces whatever status the reader left. A line whose
    // key did not come in time ends here too, without a read.
    if (a.trennen) {
        ctlTimer[index]->stop();
        LeitungZeigen(index, false);
        StatusBar[index]->setText(Leitungswache::Wartetext);
    }
    if (a.wecken || a.trennen)
        repaint();
}

void frmKarte::PlovaBG_auslesen(int index)
{
    Leitungsanzeige anzeige(*this, index);
    Uhrreferenz keine; // base devices tell no clock
    // Without a result, `AktZüchterID` keeps the fancier of the previous successful read.
    if (const auto züchter =
            Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), *m_verbindung[index], anzeige,
                                                keine, {m_vorgaben.jungtauben, index + 1}))
        AktZüchterID = *züchter;
    // Whatever the read's outcome, the window takes input again.
    setEnabled(true);
}

void frmKarte::BalkenZeigen(int index, bool zeigen)
{
    // The casts give both branches a common type, as a progress bar and a label pointer have none
    // of their own.
    static_cast<QStackedLayout*>(Anzeige[index]->layout())
        ->setCurrentWidget(zeigen ? static_cast<QWidget*>(AnzeigeBalken[index])
                                  : AnzeigeText[index]);
}

void frmKarte::LeitungZeigen(int index, bool an)
{
    Ein[index]->setVisible(an);
    Aus[index]->setVisible(!an);
    BG[index]->setVisible(an);
}

void frmKarte::cmdSchließen_Click()
{
    Entladen();
}

void frmKarte::reject()
{
    // Escape and the window's close box end up here as well, so neither can close the window while
    // the button is disabled, for instance after a line was woken.
    if (cmdSchließen->isEnabled())
        cmdSchließen_Click();
}

void frmKarte::closeEvent(QCloseEvent* ereignis)
{
    // The event itself never closes the window; `Entladen` does, if `reject` lets it through.
    ereignis->ignore();
    reject();
}

void frmKarte::Entladen()
{
    // The ports are released before the dialog ends. `done` is called rather than `reject`, which
    // is overridden here and would lead back to this method.
    Form_Unload();
    QDialog::done(QDialog::Rejected);
}
