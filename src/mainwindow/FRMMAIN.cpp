#include "FRMMAIN.h"

#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Herstellerangaben.h"
#include "Programm.h"
#include "Programmschnittstelle.h"
#include "Programmstart.h"
#include "Startsperre.h"
#include "Versionspruefung.h"
#include "frmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

FRMMAIN::FRMMAIN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FRMMAIN"));
    setWindowTitle(QStringLiteral("%1® %2 – %3")
                       .arg(Programm::Name, Programm::Version, Hersteller::Produktbeschreibung));
    resize(900, 620);

    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    setCentralWidget(Liste);

    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    Laufbalke = new QProgressBar(this);
    Laufbalke->setObjectName(QStringLiteral("Laufbalke"));
    Laufbalke->setRange(0, 100);
    Laufbalke->setValue(0);
    Laufbalke->setTextVisible(false);
    Laufbalke->setMaximumWidth(220);
    statusBar()->addWidget(StatusBar, 1);
    statusBar()->addPermanentWidget(Laufbalke);

    MenüsAnlegen();
    HauptfensterSetzen(this);
    CommSetzen(&Comm);
}

void FRMMAIN::MenüsAnlegen()
{
    mnuStammdaten = menuBar()->addMenu(QStringLiteral("Stamm&daten"));
    mnuStammdaten->setObjectName(QStringLiteral("mnuStammdaten"));
    mnuJungtauben = mnuStammdaten->addAction(QStringLiteral("Nur &Jungtauben bearbeiten"));
    mnuJungtauben->setObjectName(QStringLiteral("mnuJungtauben"));
    mnuJungtauben->setCheckable(true);
    mnuStammdaten->addSeparator();
    mnuReorg = mnuStammdaten->addAction(QStringLiteral("&Daten reorganisieren"));
    mnuReorg->setObjectName(QStringLiteral("mnuReorg"));
    connect(mnuReorg, &QAction::triggered, this, [] { mnuReorg_Click(); });
    mnuStammdaten->addSeparator();
    mnuBeenden = mnuStammdaten->addAction(QStringLiteral("&Beenden"));
    mnuBeenden->setObjectName(QStringLiteral("mnuBeenden"));
    connect(mnuBeenden, &QAction::triggered, this, &FRMMAIN::mnuBeenden_Click);

    mnuExtras = menuBar()->addMenu(QStringLiteral("&Extras"));
    mnuExtras->setObjectName(QStringLiteral("mnuExtras"));
    mnuReparieren = mnuExtras->addAction(QStringLiteral("Da&tenbank reparieren"));
    mnuReparieren->setObjectName(QStringLiteral("mnuReparieren"));
    connect(mnuReparieren, &QAction::triggered, this, [] { mnuReparieren_Click(); });

    mnuInfo = menuBar()->addMenu(QStringLiteral("&Info"));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    mnuÜber = mnuInfo->addAction(QStringLiteral("über Brevolux"));
    mnuÜber->setObjectName(QStringLiteral("mnuÜber"));
    connect(mnuÜber, &QAction::triggered, this, &FRMMAIN::mnuÜber_Click);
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
    return weiter;
}

void FRMMAIN::Form_QueryUnload()
{
    Datenbank.reset();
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
    if (prozent == 0) {
        m_statusTag = StatusBar->text();
        StatusBar->setText(text);
        StatusBar->repaint();
        Laufbalke->setTextVisible(true);
    }
    if (Laufbalke->value() != prozent)
        Laufbalke->setValue(std::clamp(prozent, 0, 100));
    if (prozent >= 100) {
        Laufbalke->setValue(0);
        Laufbalke->setTextVisible(false);
        StatusBar->setText(m_statusTag);
        StatusBar->repaint();
    }
}

void FRMMAIN::Liste_laden() {}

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
