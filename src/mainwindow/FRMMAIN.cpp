#include "FRMMAIN.h"

#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Herstellerangaben.h"
#include "Hilfsprogramme.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Programmschnittstelle.h"
#include "Programmstart.h"
#include "Startsperre.h"
#include "Steuerelemente.h"
#include "Versionspruefung.h"
#include "Zeitdienst.h"
#include "frmAbout.h"
#include "frmAslistedet.h"
#include "frmEZLesen.h"
#include "frmLesen.h"
#include "updateinfozv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

FRMMAIN::FRMMAIN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FRMMAIN"));
    setWindowTitle(QStringLiteral("%1® %2 – %3")
                       .arg(Programm::Name, Programm::Version, Hersteller::Produktbeschreibung));
    resize(900, 620);

    SteuerelementeAnlegen();
    MenüsAnlegen();
    HauptfensterSetzen(this);
    CommSetzen(&Comm);
}

void FRMMAIN::SteuerelementeAnlegen()
{
    // The rows are columns of blanks: every text of the list area in a fixed-pitch font. The
    // layouts keep the list filling the window above the status line and the buttons.
    const QFont festbreit = Spaltenschrift();
    Ramen = new QFrame(this);
    Ramen->setObjectName(QStringLiteral("Ramen"));
    auto* außen = new QVBoxLayout(Ramen);
    Frame = new QGroupBox(Ramen);
    Frame->setObjectName(QStringLiteral("Frame"));
    außen->addWidget(Frame);
    auto* rahmen = new QVBoxLayout(Frame);

    cmbOptional = new QComboBox(Frame);
    cmbOptional->setObjectName(QStringLiteral("cmbOptional"));
    cmbOptional->addItems({QStringLiteral("Benanntensummen einblenden"),
                           QStringLiteral("Benanntensummen ausblenden")});
    cmbOptional->setCurrentIndex(-1); // no sums until the user chooses
    cmbOptional->hide();
    connect(cmbOptional, &QComboBox::activated, this,
            Fehlerfalle(QStringLiteral("cmbOptional_Click"), [this] { cmbOptional_Click(); }));
    rahmen->addWidget(cmbOptional, 0, Qt::AlignRight);

    auto* köpfe = new QHBoxLayout;
    Überschrift = new QLabel(Frame);
    Überschrift->setObjectName(QStringLiteral("Überschrift"));
    Überschrift->setFont(festbreit);
    OptionalÜberschrift = new QLabel(Frame);
    OptionalÜberschrift->setObjectName(QStringLiteral("OptionalÜberschrift"));
    OptionalÜberschrift->setFont(festbreit);
    // The sums follow the fancier's 44 characters after six blanks; the heading begins with one.
    OptionalÜberschrift->setIndent(QFontMetrics(festbreit).horizontalAdvance(QString(5, u' ')));
    OptionalÜberschrift->hide();
    köpfe->addWidget(Überschrift);
    köpfe->addWidget(OptionalÜberschrift);
    köpfe->addStretch();
    köpfe->setSpacing(0);
    rahmen->addLayout(köpfe);

    Liste = new QListWidget(Frame);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setFont(festbreit);
    Liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Liste->setUniformItemSizes(true);
    Liste->installEventFilter(this);
    Liste->viewport()->installEventFilter(this);
    connect(Liste, &QListWidget::currentRowChanged, this, [this] { Liste_Click(); });
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { Liste_DblClick(); });
    rahmen->addWidget(Liste, 1);

    auto* fuß = new QHBoxLayout;
    StatusBar = new QLabel(Frame);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    Laufbalke = new QProgressBar(Frame);
    Laufbalke->setObjectName(QStringLiteral("Laufbalke"));
    Laufbalke->setRange(0, 100);
    Laufbalke->setValue(0);
    Laufbalke->setTextVisible(false);
    fuß->addWidget(StatusBar, 1);
    fuß->addWidget(Laufbalke, 1);
    rahmen->addLayout(fuß);

    auto* knöpfe = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        Cmd[i] = new QPushButton(Frame);
        Cmd[i]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        Cmd[i]->setFocusPolicy(Qt::NoFocus); // the keys belong to the list
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        knöpfe->addWidget(Cmd[i]);
    }
    rahmen->addLayout(knöpfe);
    setCentralWidget(Ramen);
}

bool FRMMAIN::Form_Load()
{
    m_startLäuft = true;
    const bool weiter = Programmstart::Ausführen(*this);
    m_startLäuft = false;
    if (m_geschlossen) {
        Form_QueryUnload(); // held back while a start-up step was running
        return false;
    }
    // The start's windows have closed: the keys go to the race schedule.
    if (weiter)
        ListeFokussieren();
    return weiter;
}

void FRMMAIN::Form_QueryUnload()
{
    // The shutdown goes on whatever fails; a database that could not be put to rest is told.
    try {
        StammdatenbankSchließen();
    } catch (const Fehler& fehler) {
        MsgBox(fehler.Beschreibung(), vbOKOnly | vbExclamation);
    }
    // The lock is the one file held open for the run; every other file is closed by the
    // operation that opened it.
    Startsperre::Freigeben();
    AndereFensterSchließen();
    QCoreApplication::quit(); // does nothing while no event loop runs (tests)
}

void FRMMAIN::AndereFensterSchließen()
{
    for (QWidget* fenster : QApplication::topLevelWidgets()) {
        if (fenster != this && fenster->isVisible())
            fenster->close();
    }
}

void FRMMAIN::mnuBeenden_Click()
{
    close();
}

void FRMMAIN::mnuÜber_Click()
{
    frmAbout fenster(this);
    fenster.exec();
}

void FRMMAIN::mnuSupportExe_Click()
{
    Hilfsprogramme::Starten(Hilfsprogramme::Fernwartung);
}

void FRMMAIN::UpdateInfoZeigen()
{
    updateinfozv fenster(this);
    fenster.exec();
}

void FRMMAIN::DownloadToolStarten()
{
    Hilfsprogramme::Starten(Hilfsprogramme::ZarvexDownload);
}

void FRMMAIN::closeEvent(QCloseEvent* ereignis)
{
    m_geschlossen = true;
    ereignis->accept();
    if (m_startLäuft) {
        // The running start-up step may still work on the database: the shutdown waits until
        // the step has returned. Its windows close now, so that a modal one gives it back.
        AndereFensterSchließen();
        return;
    }
    Form_QueryUnload();
}

FRMMAIN::~FRMMAIN()
{
    if (HauptfensterHolen() == this)
        HauptfensterSetzen(nullptr);
    if (CommHolen() == &Comm)
        CommSetzen(nullptr);
}

void FRMMAIN::Lauf(int prozent, const QString& text)
{
    const bool erster = prozent == 0;
    const bool letzter = prozent >= 100;
    if (erster) {
        m_statusTag = StatusBar->text();
        StatusBar->setText(text);
    }
    BalkenSetzen(std::clamp(prozent, 0, 100), erster || m_prozentanzeige);
    // The lists report a percentage per record: painted at once each time, the bar cost more
    // than the records. It takes every value, and is painted at the first and the last and
    // in between at most every 50 ms.
    const qint64 takt = Zeitdienst::Takt();
    if (erster || letzter || !m_gemalt || takt - *m_gemalt >= 50) {
        m_gemalt = takt;
        // A paint at once paints every part of the window that waits for one: at the start
        // the status line and the bar together.
        (erster ? static_cast<QWidget*>(StatusBar) : Laufbalke)->repaint();
    }
    if (letzter) {
        BalkenSetzen(0, false);
        StatusBar->setText(m_statusTag);
        StatusBar->repaint();
    }
}

void FRMMAIN::BalkenSetzen(int wert, bool mitProzent)
{
    // setValue and setTextVisible would each paint the bar at once; the event loop paints it
    // when it next runs, Lauf when it is time.
    Laufbalke->setUpdatesEnabled(false);
    Laufbalke->setValue(wert);
    m_prozentanzeige = mitProzent;
    BalkenZeigen();
    Laufbalke->setUpdatesEnabled(true);
}

void FRMMAIN::BalkenZeigen()
{
    Laufbalke->setFormat(m_prozentanzeige ? QStringLiteral("%p%") : m_balkentext);
    Laufbalke->setTextVisible(m_prozentanzeige || !m_balkentext.isEmpty());
}

void FRMMAIN::LaufbalkeTextSetzen(const QString& text)
{
    m_balkentext = text;
    BalkenZeigen();
}

void FRMMAIN::LaufbalkeFüllartSetzen(int füllart)
{
    if (füllart == m_füllart)
        return;
    m_füllart = füllart;
    // Without a fill the panel shows its text alone.
    Laufbalke->setStyleSheet(
        füllart == 0 ? QStringLiteral("QProgressBar::chunk { background: transparent; }")
                     : QString());
}

void FRMMAIN::LaufbalkeProzentanzeigeSetzen(bool zeigen)
{
    m_prozentanzeige = zeigen;
    BalkenZeigen();
}

void FRMMAIN::LaufbalkeProzentSetzen(int prozent)
{
    Laufbalke->setValue(std::clamp(prozent, 0, 100));
}

QString FRMMAIN::StatusText() const
{
    return StatusBar->text();
}

void FRMMAIN::StatusTextSetzen(const QString& text)
{
    StatusBar->setText(text);
}

int FRMMAIN::NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao)
{
    const Versionsauskunft auskunft =
        Versionsprüfung::NeueVersionVorhanden(modus, updateServer, lupdao);
    if (auskunft.Ergebnis != 2)
        OnlineStand = auskunft.OnlineStand;
    return auskunft.Ergebnis;
}
