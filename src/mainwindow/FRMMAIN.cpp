#include "FRMMAIN.h"

#include "Programm.h"
#include "Versionspruefung.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

FRMMAIN::FRMMAIN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FRMMAIN"));
    setWindowTitle(QStringLiteral("%1 (R) V%2 - Verwaltung und Auswertung für Reisevereinigungen")
                       .arg(Programm::Name, Programm::Version));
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

    HauptfensterSetzen(this);
}

FRMMAIN::~FRMMAIN()
{
    if (HauptfensterHolen() == this)
        HauptfensterSetzen(nullptr);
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

void FRMMAIN::Liste_laden()
{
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
        Versionspruefung::NeueVersionVorhanden(modus, updateServer, lupdao);
    if (auskunft.Ergebnis != 2)
        OnlineStand = auskunft.OnlineStand;
    return auskunft.Ergebnis;
}
