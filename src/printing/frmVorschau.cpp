/*
 * Shows result pages on a sheet that scrolls inside a frame, working in millimetres and converting
 * to pixels only when widgets are placed. Form_Load fixes the sheet size, sizes the window, loads
 * the pages and moves the navigator; each move calls Data_Reposition, which draws the page.
 * Form_Resize places the controls and derives the scroll bars from the two axis states, while the
 * bars' change handlers write the user's position back into those states. An event filter on the
 * window and its controls turns scroll keys into bar movements.
 */
#include "frmVorschau.h"

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Drucker.h"
#include "Ergebnisseiten.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Seitennavigator.h"
#include "Steuerelemente.h"
#include "Vorschaublatt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

namespace {

// The ini section that GrößeSetzen reads and done() writes; both must use the same key names.
const QString Vorschauabschnitt = QStringLiteral("Vorschau");

// The range is set before the value, because a QScrollBar clamps its value to the current range.
// These setters can emit valueChanged, so callers set BildlaufAktiv first.
void LeisteSetzen(QScrollBar* leiste, const Bildlaufleiste& werte)
{
    leiste->setMinimum(0);
    leiste->setMaximum(werte.maximum);
    leiste->setPageStep(werte.großerSchritt);
    leiste->setSingleStep(werte.kleinerSchritt);
    leiste->setValue(werte.position);
    leiste->setVisible(werte.sichtbar);
}

} // namespace

frmVorschau::frmVorschau(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorschau"));
    SteuerelementeAnlegen();
    Form_Load();
}

void frmVorschau::SteuerelementeAnlegen()
{
    Frame = new QWidget(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setAutoFillBackground(true);
    Frame->setBackgroundRole(QPalette::Dark);
    ScrollPicture = new Vorschaublatt(Frame);
    ScrollPicture->setObjectName(QStringLiteral("ScrollPicture"));
    VScroll = new QScrollBar(Qt::Vertical, Frame);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll = new QScrollBar(Qt::Horizontal, Frame);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    Ecke = new QWidget(Frame);
    Ecke->setObjectName(QStringLiteral("Ecke"));
    Ecke->setAutoFillBackground(true);
    Ecke->setBackgroundRole(QPalette::Button);
    Ecke->resize(Mm(4.5), Mm(4.5));

    Leiste = new QWidget(this);
    Leiste->setObjectName(QStringLiteral("Leiste"));
    // The callback set further down must be in place before Form_Load moves the navigator, or the
    // first page would not be drawn.
    Data = new Seitennavigator(Leiste);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setGeometry(0, Twips(30), Twips(3615), Twips(375));
    Data->TextSetzen(QStringLiteral("Seite "));
    Balke = new QProgressBar(Leiste);
    Balke->setObjectName(QStringLiteral("Balke"));
    // The progress bar lies exactly over the navigator and stays hidden except while printing.
    Balke->setGeometry(Data->geometry());
    Balke->setRange(0, 100);
    Balke->hide();
    cmdDrucken = Knopf(Leiste, QStringLiteral("&Drucken..."), QStringLiteral("cmdDrucken"));
    cmdSchließen = Knopf(Leiste, QStringLiteral("S&chließen"), QStringLiteral("cmdSchließen"));
    for (QPushButton* knopf : {cmdDrucken, cmdSchließen}) {
        // Enter presses no button: the window has no default button.
        knopf->setAutoDefault(false);
        knopf->resize(Twips(1335), Twips(375));
    }

    Data->beiBewegung = [this] { Data_Reposition(); };
    connect(HScroll, &QScrollBar::valueChanged, this, &frmVorschau::HScroll_Change);
    connect(VScroll, &QScrollBar::valueChanged, this, &frmVorschau::VScroll_Change);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmVorschau::cmdDrucken_Click);
    connect(cmdSchließen, &QPushButton::clicked, this, &frmVorschau::cmdSchließen_Click);

    // The window sees the keys before its controls, whichever has the focus.
    installEventFilter(this);
    // Reaches just the children that exist now, so a control created after this loop would need
    // its own filter.
    for (QWidget* steuerelement : findChildren<QWidget*>())
        steuerelement->installEventFilter(this);
}

// The order matters: GrößeSetzen needs m_blatt, and the navigator needs the page count before it
// moves. If reading fails, the message is shown and m_seiten stays empty, so the window still
// opens, with a blank sheet.
void frmVorschau::Form_Load()
{
    Drucker& drucker = DruckerHolen();
    if (drucker.AnzahlDrucker() > 0) {
        m_blatt = drucker.Druckbereich_mm();
    } else {
        m_blatt = QSizeF(210, 297);
        cmdDrucken->setEnabled(false);
    }
    ScrollPicture->resize(Mm(m_blatt.width()), Mm(m_blatt.height()));
    GrößeSetzen();

    if (const auto art = Art()) {
        setWindowTitle(Fenstertitel(*art));
        try {
            Datenbankverbindung& datenbank = OffeneDatenbank();
            if (*art == Vorschauart::RL)
                Titel = Ergebnisseiten::Titel(datenbank);
            m_seiten = Ergebnisseiten::Laden(datenbank, *art);
        } catch (const Fehler& fehler) {
            Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
        }
    }
    Data->AnzahlSetzen(static_cast<int>(m_seiten.size()));
    Data->Bewegen(Data->Anzahl() - 1);
    Data->Bewegen(0);
    Form_Resize();
}

void frmVorschau::GrößeSetzen()
{
    const QRect fläche = screen()->availableGeometry();
    // Room for the window manager's title bar and borders, which the window's size leaves out.
    const QSize verfügbar = fläche.size() - QSize(Twips(120), Twips(600));
    QSize größe;
    bool maximiert = false;
    try {
        größe = QSize(ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Breite")),
                      ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Höhe")));
        // Read in the same try as the size, so one unreadable number discards all three stored
        // values.
        maximiert = ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Maximiert")) != 0;
    } catch (const Fehler&) { // a number out of range, typed by hand: as if none were stored
        größe = QSize();
    }
    if (größe.width() <= 0 || größe.height() <= 0) {
        // The viewport's insets of the layout around the sheet, its 3 mm margins and the
        // vertical bar (10 mm in all): the whole width shows without a horizontal bar.
        const auto pixel = [this](double mm) {
            return static_cast<int>(std::ceil(mm * PixelProMm()));
        };
        // The lower limit for the computed size. For a sheet of 210 x 297 mm at 96 dpi the limit
        // is 614 x 435 pixels and the sheet needs 839 x 1201, so 839 x 1201 is taken; 1040 usable
        // pixels of height then cut it to 839 x 1040, not maximised.
        const QSize entwurf(Twips(9210), Twips(6525));
        const QSize blatt(pixel(m_blatt.width() + 10) + Twips(100),
                          pixel(m_blatt.height() + 10) + Twips(600));
        größe = entwurf.expandedTo(blatt);
        maximiert = größe.width() > verfügbar.width() || entwurf.height() > verfügbar.height();
    }
    // Done even when the window is maximised next, so that restoring it gives a size that fits the
    // screen.
    resize(größe.boundedTo(verfügbar));
    FormZentrieren(this);
    if (maximiert)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmVorschau::done(int ergebnis)
{
    // normalGeometry is the size outside the maximised state; width() would store the screen's
    // size for a maximised window.
    ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Breite"), normalGeometry().width());
    ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Höhe"), normalGeometry().height());
    ProgrammIni.LongValue(Vorschauabschnitt, QStringLiteral("Maximiert"), isMaximized() ? 1 : 0);
    QDialog::done(ergebnis);
}

std::optional<Vorschauart> frmVorschau::Art()
{
    return VorschauartAus(HauptTag());
}

void frmVorschau::Data_Reposition()
{
    // Cleared first, so that an unknown kind or an empty list leaves a blank sheet instead of the
    // previous page.
    ScrollPicture->Leeren();
    const auto art = Art();
    const int position = Data->Position();
    if (!art || position < 0)
        return;
    // Positions count from 0, page numbers from 1: position 0 is shown as page 1.
    ScrollPicture->TextSetzen(Bildschirmtext(*art, m_seiten.at(position), position + 1, Titel));
    Data->TextSetzen(Navigatortext(*art, position + 1, Data->Anzahl()));
}

void frmVorschau::resizeEvent(QResizeEvent* ereignis)
{
    QDialog::resizeEvent(ereignis);
    Form_Resize();
}

// Runs from Form_Load and again on every resize. The frame must get its geometry first, since
// Innen_mm measures it for everything placed inside; qMax keeps a very small window from producing
// negative sizes.
void frmVorschau::Form_Resize()
{
    const int w = width();
    const int h = height();
    Frame->setGeometry(Twips(60), Twips(60), qMax(0, w - Twips(100)), qMax(0, h - Twips(600)));
    Leiste->setGeometry(Twips(60), h - Twips(450), qMax(0, w - Twips(100)), Twips(435));
    cmdSchließen->move(w - Twips(1450), Twips(30));
    cmdDrucken->move(w - Twips(2850), Twips(30));
    const QSizeF innen = Innen_mm();
    VScroll->move(Mm(innen.width() - 4.5), 0);
    HScroll->move(0, Mm(innen.height() - 4.5));
    Ecke->move(VScroll->x(), HScroll->y());
    // Twice: showing or hiding one bar changes the other's visible size.
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        EndeSetzen(waagerecht, SichtbareBreite());
        EndeSetzen(senkrecht, SichtbareHöhe());
        BildlaufAnpassen();
    }
    Mauszeiger(0);
}

void frmVorschau::BildlaufAnpassen()
{
    BildlaufAktiv = true;
    // The bars count in whole millimetres, and the 6 are the 3 mm margins on both sides of the
    // sheet. This call may show or hide HScroll, which the next line already takes into account
    // through SichtbareHöhe; the reverse effect needs the caller's second pass.
    LeisteSetzen(HScroll, ::BildlaufAnpassen(waagerecht, m_blatt.width() + 6, SichtbareBreite()));
    LeisteSetzen(VScroll, ::BildlaufAnpassen(senkrecht, m_blatt.height() + 6, SichtbareHöhe()));
    const QSizeF innen = Innen_mm();
    // isHidden instead of isVisible: before the window is shown, isVisible is false for every
    // child, even for a bar that has been switched on.
    VScroll->resize(Mm(4.5), Mm(innen.height() - (HScroll->isHidden() ? 0 : 4)));
    HScroll->resize(Mm(innen.width() - (VScroll->isHidden() ? 0 : 4)), Mm(4.5));
    Ecke->setVisible(!HScroll->isHidden() && !VScroll->isHidden());
    // The change handlers are muted here, so the sheet is moved directly. At value 0 it starts 3
    // mm inside the frame, at value 20 it starts 17 mm outside.
    ScrollPicture->move(Mm(3 - HScroll->value()), Mm(3 - VScroll->value()));
    BildlaufAktiv = false;
}

void frmVorschau::HScroll_Change(int position)
{
    if (BildlaufAktiv)
        return;
    ScrollPicture->move(Mm(3 - position), ScrollPicture->y());
    // Kept in the axis state, from which the next BildlaufAnpassen sets the bar again; without it
    // a resize would lose the user's position.
    waagerecht.anfang = position;
}

void frmVorschau::VScroll_Change(int position)
{
    if (BildlaufAktiv)
        return;
    senkrecht.anfang = position;
    ScrollPicture->move(ScrollPicture->x(), Mm(3 - position));
}

// Moves the bars only; their change handlers then move the sheet. Page keys scroll vertically,
// Home and End horizontally. A scroll key counts as handled even when its bar is already at the
// limit.
bool frmVorschau::Form_KeyDown(int taste)
{
    const auto schieben = [](QScrollBar* leiste, int wert) {
        leiste->setValue(qBound(leiste->minimum(), wert, leiste->maximum()));
    };
    switch (taste) {
    case Qt::Key_Left:
        schieben(HScroll, HScroll->value() - HScroll->singleStep());
        break;
    case Qt::Key_Right:
        schieben(HScroll, HScroll->value() + HScroll->singleStep());
        break;
    case Qt::Key_Up:
        schieben(VScroll, VScroll->value() - VScroll->singleStep());
        break;
    case Qt::Key_Down:
        schieben(VScroll, VScroll->value() + VScroll->singleStep());
        break;
    case Qt::Key_PageUp:
        schieben(VScroll, VScroll->value() - VScroll->pageStep());
        break;
    case Qt::Key_PageDown:
        schieben(VScroll, VScroll->value() + VScroll->pageStep());
        break;
    case Qt::Key_Home:
        schieben(HScroll, HScroll->minimum());
        break;
    case Qt::Key_End:
        schieben(HScroll, HScroll->maximum());
        break;
    default:
        return false;
    }
    return true;
}

bool frmVorschau::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Returning true stops the event here, so a focused button or the navigator does not also
    // react to an arrow key.
    if (ereignis->type() == QEvent::KeyPress &&
        Form_KeyDown(static_cast<QKeyEvent*>(ereignis)->key()))
        return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void frmVorschau::cmdSchließen_Click()
{
    // QDialog turns close() into reject() and so into done(), which stores the window size.
    close();
}

double frmVorschau::PixelProMm() const
{
    // The horizontal resolution serves both directions, so the sheet keeps its proportions.
    return logicalDpiX() / 25.4;
}

int frmVorschau::Twips(double twips) const
{
    // 1440 twips make an inch: at 96 dpi a button width of 1335 becomes 89 pixels.
    return qRound(twips * logicalDpiX() / 1440.0);
}

int frmVorschau::Mm(double millimeter) const
{
    return qRound(millimeter * PixelProMm());
}

QSizeF frmVorschau::Innen_mm() const
{
    return QSizeF(Frame->width() / PixelProMm(), Frame->height() / PixelProMm());
}

double frmVorschau::SichtbareBreite() const
{
    // A frame 200 mm wide counts as 198 mm visible, or 196 mm while the vertical bar is switched
    // on.
    return Innen_mm().width() - 2 - (VScroll->isHidden() ? 0 : 2);
}

double frmVorschau::SichtbareHöhe() const
{
    return Innen_mm().height() - 2 - (HScroll->isHidden() ? 0 : 2);
}

void VorschauZeigen(Vorschauart art)
{
    // Must come before the window is constructed, because its constructor already reads the kind
    // from the tag to load the pages.
    HauptTagSetzen(Kennung(art));
    Sanduhr sanduhr; // until the preview has laid out its first page
    frmVorschau vorschau(QApplication::activeWindow());
    vorschau.exec();
}
