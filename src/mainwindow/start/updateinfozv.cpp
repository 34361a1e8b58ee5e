/*
 * Shows illustrated update instructions that advance on a timer, next to a text read from a file.
 * The constructor builds the picture with its hidden red marks, starts Timer1 and lets Form_Load
 * fill the text and set the first step. From then on each timeout runs Timer1_Timer, which shows
 * the text and mark for m_schritt and moves it on. The text field hands any focus it gets to the
 * close button through eventFilter.
 */
#include "updateinfozv.h"

#include "Bedienhelfer.h"
#include "Programmordner.h"

#include "Zeitdienst.h"

#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>

namespace {

// The two lengths must differ: Timer1_Timer recognises its first run by the interval still being
// ErstesIntervallMs.
constexpr int ErstesIntervallMs = 1000;
constexpr int FolgeintervallMs = 9500;

// Read with m_schritt - 1 as the index, so the number of texts and the modulus in Timer1_Timer
// must change together. The bytes are decoded as UTF-8 when shown.
const char* const Schritttexte[4] = {
    "1. Verbinden Sie das Zarvex mit dem PC.\n"
    "Befestigen Sie hierfür das LG PC Kabel am unterem Port des Zarvex.",
    "2. Halten Sie die Stern-Tast (*) gedrückt.",
    "3. Bei gedrückter Stern-Taste (*) den Strom Adapter in das Zarvex stecken.\n"
    "Das ZV gibt ein Hinweis Ton. Hier nach könnnen Sie das halten der Stern-Taste (*) beenden.",
    "4. Wählen Sie im Brevolux-Menü 'Zarvex' den Unterpunkt 'Update'.",
};

// The frame is a child of `bild`, which owns it and to whose top left corner `lage` is relative.
// It starts hidden, as no step is shown before the first timeout.
QFrame* Markierung(const QString& name, const QRect& lage, QWidget* bild)
{
    auto* markierung = new QFrame(bild);
    markierung->setObjectName(name);
    markierung->setGeometry(lage);
    markierung->setStyleSheet(QStringLiteral("border: 3px solid red; border-radius: 8px;"));
    markierung->hide();
    return markierung;
}

// Each line of the file preceded by a line break, so the text begins with an empty line; the
// file is ANSI text as the device's tool writes it. A missing file gives "".
QString Infotext(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder ansi("windows-1252");
    const QString inhalt = ansi(datei.readAll());
    // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and an empty rest; the rest is dropped and the
    // "\r" cut off, so the result is "\na\nb". An empty file still has one empty line and gives
    // "\n".
    QStringList zeilen = inhalt.split(QLatin1Char('\n'));
    if (inhalt.endsWith(QLatin1Char('\n')))
        zeilen.removeLast();
    QString text;
    for (QString& zeile : zeilen) {
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        text += QLatin1Char('\n') + zeile;
    }
    return text;
}

} // namespace

updateinfozv::updateinfozv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("updateinfozv"));
    setWindowTitle(QStringLiteral("Update Informationen Zarvex"));

    Label1 = new QLabel(QStringLiteral("Update Informationen  Zarvex"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont groß = Label1->font();
    groß.setPointSize(groß.pointSize() + 4);
    groß.setBold(true);
    Label1->setFont(groß);

    // The device: display at the top, keypad with the star key, ports along the bottom edge.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(420, 300);
    // The selector limits the style to this frame; without it the label and the marks inside,
    // which are QFrames too, would inherit the background and border.
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #d8d8d0; border: 2px "
                                           "solid #505050; border-radius: 16px; }"));
    lblinfop = new QLabel(Picture1);
    lblinfop->setObjectName(QStringLiteral("lblinfop"));
    lblinfop->setGeometry(16, 16, 388, 110);
    lblinfop->setWordWrap(true);
    lblinfop->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Shp1 = Markierung(QStringLiteral("Shp1"), QRect(150, 250, 120, 40), Picture1);
    shp2 = Markierung(QStringLiteral("shp2"), QRect(40, 190, 60, 50), Picture1);
    shp3 = Markierung(QStringLiteral("shp3"), QRect(320, 250, 80, 40), Picture1);

    txtzvinfo = new QPlainTextEdit(this);
    txtzvinfo->setObjectName(QStringLiteral("txtzvinfo"));
    txtzvinfo->setMinimumWidth(320);
    // The only way the focus arrival is noticed; see eventFilter.
    txtzvinfo->installEventFilter(this);

    cmdend = new QPushButton(QStringLiteral("Schließen"), this);
    cmdend->setObjectName(QStringLiteral("cmdend"));
    connect(cmdend, &QPushButton::clicked, this, &updateinfozv::cmdend_Click);

    auto* raster = new QGridLayout(this);
    raster->addWidget(Label1, 0, 0, 1, 2);
    raster->addWidget(Picture1, 1, 0);
    raster->addWidget(txtzvinfo, 1, 1);
    raster->addWidget(cmdend, 2, 1, Qt::AlignRight);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &updateinfozv::Timer1_Timer);
    // Timer1 may run with a different length, so the intended one is kept here for the comparison
    // in Timer1_Timer.
    m_intervallMs = ErstesIntervallMs;
    Timer1->start(Zeitdienst::Dauer(m_intervallMs));

    // Comes last because it measures the finished layout and fills txtzvinfo. The timer is already
    // running, but its timeout needs the event loop, so m_schritt is set before the first step is
    // shown.
    Form_Load();
}

void updateinfozv::Form_Load()
{
    adjustSize(); // centred at the size its layout asks for, before it is first shown
    FormZentrieren(this);
    txtzvinfo->setPlainText(
        Infotext(Programmordner::VorhandeneDatei(QStringLiteral("Zarvex/info.txt"))));
    m_schritt = 1;
}

void updateinfozv::Timer1_Timer()
{
    // True on the first timeout only; afterwards m_intervallMs holds the longer interval and the
    // timer is left alone.
    if (m_intervallMs == ErstesIntervallMs) {
        m_intervallMs = FolgeintervallMs;
        Timer1->setInterval(Zeitdienst::Dauer(m_intervallMs));
    }
    lblinfop->setText(QString::fromUtf8(Schritttexte[m_schritt - 1]));
    // Step 4 matches none of the three marks, so the picture then shows none.
    Shp1->setVisible(m_schritt == 1);
    shp2->setVisible(m_schritt == 2);
    shp3->setVisible(m_schritt == 3);
    // Counts 1, 2, 3, 4 and back to 1: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1.
    m_schritt = m_schritt % 4 + 1;
}

void updateinfozv::cmdend_Click()
{
    close();
}

void updateinfozv::txtzvinfo_GotFocus()
{
    // The text is only to be read: the focus goes on to the close button.
    cmdend->setFocus();
}

bool updateinfozv::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == txtzvinfo && ereignis->type() == QEvent::FocusIn)
        txtzvinfo_GotFocus();
    return QDialog::eventFilter(objekt, ereignis);
}
