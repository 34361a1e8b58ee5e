/*
 * Draws a progress bar whose percentage and filled width are kept as two separate values. LBNew
 * resets both and shows the window, Baring and ValBaring change them, and each ends in Zeigen,
 * which brings them to the screen. The step starts at 0, so SchrittSetzen has to come first for
 * the bar to grow.
 */
#include "frmLoadBar.h"

#include "Bedienhelfer.h"
#include "Kommazahl.h"
#include "RundenGerade.h"
#include "Steuerelemente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int Balkenbreite = 4800; // twips
constexpr int Balkenhöhe = 360;

int Pixel(const QWidget* w, double twips)
{
    // A twip is 1/1440 inch: at 96 dpi, 4800 twips give 320 pixels.
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

QLabel* Prozentanzeige(QWidget* eltern, const char* name, const char* farbe)
{
    auto* anzeige = Steuerelement(new QLabel(eltern), name);
    anzeige->setFont(QFont(QStringLiteral("Fixedsys")));
    anzeige->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(farbe)));
    return anzeige;
}

} // namespace

frmLoadBar::frmLoadBar(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLoadBar"));
    setWindowTitle(QStringLiteral("Form1"));
    picEmpty = Steuerelement(new QWidget(this), "picEmpty");
    picEmpty->setStyleSheet(QStringLiteral("background: white;"));
    picEmpty->setFixedSize(Pixel(this, Balkenbreite), Pixel(this, Balkenhöhe));
    picFull = Steuerelement(new QWidget(picEmpty), "picFull");
    picFull->setStyleSheet(QStringLiteral("background: blue;"));
    lblBlue = Prozentanzeige(picEmpty, "lblBlue", "blue");
    // The white text lies over the blue part, so the percentage reads on both.
    lblWhite = Prozentanzeige(picFull, "lblWhite", "white");
    LBText = Steuerelement(new QLabel(QStringLiteral("DB"), this), "LBText");
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(LBText);
    fenster->addWidget(picEmpty);
}

void frmLoadBar::Zeigen()
{
    const QString text = Zahltext(m_prozent) + QLatin1Char('%');
    for (QLabel* anzeige : {lblWhite, lblBlue}) {
        anzeige->setText(text);
        anzeige->adjustSize();
        // Both labels are centred by picEmpty's size. As picFull starts at its top left corner,
        // the two texts coincide, and picFull's edge clips the white one.
        anzeige->move((picEmpty->width() - anzeige->width()) / 2,
                      (picEmpty->height() - anzeige->height()) / 2);
    }
    picFull->setGeometry(0, 0, qMax(0, Pixel(this, m_füllbreite)), picEmpty->height());
}

void frmLoadBar::LBNew()
{
    FormZentrieren(this);
    m_prozent = 0;
    m_füllbreite = 10;
    Zeigen();
    show();
}

void frmLoadBar::Baring()
{
    m_prozent += m_schritt;
    // A step of 2 adds 2 % and 100 twips.
    m_füllbreite += m_schritt * 50;
    Zeigen();
}

void frmLoadBar::ValBaring(double a, double b)
{
    // The division is done in integers: a = 250 and b = 10 give 2 x 10 = 20 %.
    m_prozent = static_cast<double>(static_cast<qint64>(RundenGerade(a)) / 100) * b;
    m_füllbreite = static_cast<int>(RundenGerade(m_schritt * 50 * m_prozent));
    Zeigen();
}
