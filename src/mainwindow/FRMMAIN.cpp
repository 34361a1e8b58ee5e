#include "FRMMAIN.h"

#include "Bedienhelfer.h"
#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Herstellerangaben.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Programmschnittstelle.h"
#include "Programmstart.h"
#include "Startsperre.h"
#include "Versionspruefung.h"
#include "ZuechterNummerText.h"
#include "frmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A menu entry with the object name that tests and the list's keys find it by.
QAction* Menüeintrag(QMenu* menü, const char* name, const QString& text,
                     const QKeySequence& kürzel = {})
{
    QAction* eintrag = menü->addAction(text);
    eintrag->setObjectName(QString::fromUtf8(name));
    eintrag->setShortcut(kürzel);
    return eintrag;
}

} // namespace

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
    // The rows are columns of blanks: every text of the list area in a fixed-pitch font.
    const QFont festbreit = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* mitte = new QWidget(this);
    auto* außen = new QVBoxLayout(mitte);
    Frame = new QGroupBox(mitte);
    Frame->setObjectName(QStringLiteral("Frame"));
    außen->addWidget(Frame);
    auto* rahmen = new QVBoxLayout(Frame);

    cmbOptional = new QComboBox(Frame);
    cmbOptional->setObjectName(QStringLiteral("cmbOptional"));
    cmbOptional->addItems({QStringLiteral("Benanntensummen einblenden"),
                           QStringLiteral("Benanntensummen ausblenden")});
    cmbOptional->setCurrentIndex(-1); // no sums until the user chooses
    cmbOptional->hide();
    connect(cmbOptional, &QComboBox::activated, this, &FRMMAIN::cmbOptional_Click);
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
    rahmen->addWidget(Liste, 1);

    auto* fuß = new QHBoxLayout;
    StatusBar = new QLabel(Frame);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    Laufbalke = new QProgressBar(Frame);
    Laufbalke->setObjectName(QStringLiteral("Laufbalke"));
    Laufbalke->setRange(0, 100);
    Laufbalke->setValue(0);
    Laufbalke->setTextVisible(false);
    Laufbalke->setMaximumWidth(220);
    fuß->addWidget(StatusBar, 1);
    fuß->addWidget(Laufbalke);
    rahmen->addLayout(fuß);
    setCentralWidget(mitte);
}

void FRMMAIN::MenüsAnlegen()
{
    mnuStammdaten = menuBar()->addMenu(QStringLiteral("Stamm&daten"));
    mnuStammdaten->setObjectName(QStringLiteral("mnuStammdaten"));
    mnuVZ = Menüeintrag(mnuStammdaten, "mnuVZ", QStringLiteral("&Vereine / Züchter"), Qt::Key_F2);
    connect(mnuVZ, &QAction::triggered, this, &FRMMAIN::mnuVZ_Click);
    mnuTauben = Menüeintrag(mnuStammdaten, "mnuTauben", QStringLiteral("&Tauben (+)"));
    connect(mnuTauben, &QAction::triggered, this, &FRMMAIN::mnuTauben_Click);
    mnuO = Menüeintrag(mnuStammdaten, "mnuO", QStringLiteral("&Auflaßorte"), Qt::CTRL | Qt::Key_O);
    connect(mnuO, &QAction::triggered, this, &FRMMAIN::mnuO_Click);
    mnuStammdaten->addSeparator();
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

    mnuFlugdaten = menuBar()->addMenu(QStringLiteral("&Flugdaten"));
    mnuFlugdaten->setObjectName(QStringLiteral("mnuFlugdaten"));
    mnuReiseplan =
        Menüeintrag(mnuFlugdaten, "mnuReiseplan", QStringLiteral("&Reiseplan"), Qt::Key_F9);
    connect(mnuReiseplan, &QAction::triggered, this, &FRMMAIN::mnuReiseplan_Click);
    mnuFlugleiter = Menüeintrag(mnuFlugdaten, "mnuFlugleiter", QStringLiteral("Flugleiter"));
    connect(mnuFlugleiter, &QAction::triggered, this, &FRMMAIN::mnuFlugleiter_Click);
    mnuFlugdaten->addSeparator();
    mnuFZ =
        Menüeintrag(mnuFlugdaten, "mnuFZ", QStringLiteral("Flugdaten der &Züchter"), Qt::Key_F11);
    connect(mnuFZ, &QAction::triggered, this, &FRMMAIN::mnuFZ_Click);
    mnuFT = Menüeintrag(mnuFlugdaten, "mnuFT", QStringLiteral("Flugdaten der Tauben"), Qt::Key_F12);
    connect(mnuFT, &QAction::triggered, this, &FRMMAIN::mnuFT_Click);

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

void FRMMAIN::Liste_laden()
{
    Mauszeiger(11);
    Liste->clear();
    OptionalÜberschrift->hide();
    cmbOptional->hide();
    mnuFT->setEnabled(false);

    Listenwahl wahl;
    wahl.ansicht = ListeTag;
    wahl.züchterID = AktZüchterID;
    wahl.flugnummer = AktFlugnummer;
    wahl.nurJungtauben = mnuJungtauben->isChecked();
    wahl.benanntensummen = cmbOptional->currentIndex() == 0;
    wahl.übergabe = Tag();
    const std::optional<Listeninhalt> inhalt = ListeAufbauen(
        OffeneDatenbank(), wahl, [this](int prozent, const QString& text) { Lauf(prozent, text); });
    if (inhalt) {
        if (!inhalt->rahmen.isEmpty()) {
            Frame->setTitle(inhalt->rahmen);
            Frame->repaint();
        }
        Überschrift->setText(inhalt->überschrift);
        Liste->setUpdatesEnabled(false);
        for (const Listenzeile& zeile : inhalt->zeilen) {
            auto* eintrag = new QListWidgetItem(zeile.text);
            eintrag->setData(Qt::UserRole, zeile.schlüssel);
            Liste->addItem(eintrag);
        }
        Liste->setUpdatesEnabled(true);
        StatusBar->setText(inhalt->summenzeile);
        if (ListeTag == QLatin1String("FZ")) {
            OptionalÜberschrift->show();
            cmbOptional->show();
            mnuFT->setEnabled(Liste->count() > 0);
        }
    }
    Mauszeiger(0);
    if (inhalt && inhalt->auswahl >= 0) {
        Liste->setCurrentRow(inhalt->auswahl, QItemSelectionModel::ClearAndSelect);
    }
    if (!TaubeFormOffen)
        Liste->setFocus();
}

void FRMMAIN::cmbOptional_Click()
{
    OptionalÜberschrift->setText(cmbOptional->currentIndex() == 0 ? BenanntensummenÜberschrift
                                                                  : QString());
    Liste_laden();
}

bool FRMMAIN::AktuellerSchlüssel(qint32& schlüssel) const
{
    const QListWidgetItem* eintrag = Liste->currentItem();
    if (!eintrag)
        return false;
    schlüssel = eintrag->data(Qt::UserRole).toInt();
    return true;
}

void FRMMAIN::AnsichtZeigen(const QString& ansicht)
{
    ListeTag = ansicht;
    Liste_laden();
}

void FRMMAIN::mnuVZ_Click()
{
    if (ListeTag == QLatin1String("T"))
        TagSetzen(QString::number(AktZüchterID));
    AnsichtZeigen(QStringLiteral("VZ"));
}

void FRMMAIN::mnuTauben_Click()
{
    qint32 schlüssel = 0;
    if (ListeTag != QLatin1String("VZ") || !AktuellerSchlüssel(schlüssel))
        return;
    Frame->setTitle(QStringLiteral("Tauben von ") + Liste->currentItem()->text().mid(1).trimmed());
    AktZüchterID = schlüssel;
    AnsichtZeigen(QStringLiteral("T"));
}

void FRMMAIN::mnuO_Click()
{
    AnsichtZeigen(QStringLiteral("O"));
}

void FRMMAIN::mnuReiseplan_Click()
{
    if (ListeTag == QLatin1String("FZ") || ListeTag == QLatin1String("FT"))
        TagSetzen(QString::number(AktFlugnummer));
    AnsichtZeigen(QStringLiteral("F"));
}

void FRMMAIN::mnuFlugleiter_Click()
{
    AnsichtZeigen(QStringLiteral("FF"));
}

void FRMMAIN::mnuFZ_Click()
{
    if (ListeTag == QLatin1String("F")) {
        qint32 schlüssel = 0;
        if (!AktuellerSchlüssel(schlüssel)) {
            MsgBox(QStringLiteral("Wählen Sie erst einen Flug aus."), vbOKOnly | vbExclamation);
            return;
        }
        AktFlugnummer = static_cast<quint8>(schlüssel);
    } else {
        TagSetzen(QString::number(AktZüchterID));
    }
    Frame->setTitle(QStringLiteral("Züchterflugdaten vom Flug %1").arg(AktFlugnummer));
    AnsichtZeigen(QStringLiteral("FZ"));
}

void FRMMAIN::mnuFT_Click()
{
    qint32 schlüssel = 0;
    if (!AktuellerSchlüssel(schlüssel))
        return;
    AktZüchterID = schlüssel;
    Frame->setTitle(QStringLiteral("Taubenflugdaten von: ") +
                    ZuechterNummerText(OffeneDatenbank(), AktZüchterID, true));
    AnsichtZeigen(QStringLiteral("FT"));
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
