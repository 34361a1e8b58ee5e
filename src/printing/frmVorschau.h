#pragma once

#include "Bildlauf.h"
#include "Druckdialog.h"
#include "Vorschauseiten.h"

#include <QDialog>
#include <QList>
#include <QSizeF>
#include <optional>

class Drucker;
class QProgressBar;
class QPushButton;
class QScrollBar;
class Seitennavigator;
class Vorschaublatt;

// The print preview: the result pages of the kind in the main window's tag ("RL", "ZL",
// "ZZ", "AS"), one at a time on a sheet of the printer's printable size (A4 without a
// printer), with a page navigator, two scroll bars and the scroll keys, and printing of all
// pages or a range. It reads the database and changes nothing. The caller puts the kind into
// the tag, shows the busy cursor and shows the window modally (VorschauZeigen); the window
// resets the cursor once its first page stands.
class frmVorschau : public QDialog
{
    Q_OBJECT

public:
    explicit frmVorschau(QWidget* parent = nullptr);

    // Draws the navigator's current page and sets its caption.
    void Data_Reposition();
    // Lays the window out for its size and adjusts the scrolling.
    void Form_Resize();
    // Sets the scroll bars from the scroll state and places the sheet.
    void BildlaufAnpassen();
    // The scroll keys: true when the key was one of them (and is consumed).
    bool Form_KeyDown(int taste);
    // Prints the pages chosen in the print dialog, then shows the page shown before.
    void cmdDrucken_Click();
    void cmdSchließen_Click();

    QWidget* Frame = nullptr;
    Vorschaublatt* ScrollPicture = nullptr;
    QScrollBar* VScroll = nullptr;
    QScrollBar* HScroll = nullptr;
    QWidget* Ecke = nullptr;
    QWidget* Leiste = nullptr;
    Seitennavigator* Data = nullptr;
    QProgressBar* Balke = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPushButton* cmdSchließen = nullptr;

    // The prize list's title, read once on opening.
    QString Titel;
    // `BildLinks`/`BildRechts` and `BildOben`/`BildUnten`, in millimetres.
    Bildlaufachse waagerecht;
    Bildlaufachse senkrecht;
    // Set while BildlaufAnpassen runs: the scroll bars' own change events then do nothing.
    bool BildlaufAktiv = false;

    // The sheet's size in millimetres.
    QSizeF Blattgröße() const { return m_blatt; }

protected:
    void resizeEvent(QResizeEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // Every way of closing: the size is remembered for the next opening.
    void done(int ergebnis) override;

private:
    void Form_Load();
    // The size at opening: the one remembered in the program ini ([Vorschau] Breite, Höhe,
    // Maximiert), else wide enough for the sheet's whole width and as high as the sheet or the
    // screen; maximised where the screen is too small for that width. Then centred.
    void GrößeSetzen();
    void SteuerelementeAnlegen();
    // The kind in the main window's tag, read anew at every use.
    static std::optional<Vorschauart> Art();
    void HScroll_Change(int position);
    void VScroll_Change(int position);

    // The printing after the print dialog (frmVorschau_Drucken.cpp); `gemerkt` receives the
    // page shown before.
    void SeitenDrucken(Drucker& drucker, const Druckwahl& wahl, int& gemerkt);

    // Screen measures: twips and millimetres in pixels.
    int Twips(double twips) const;
    int Mm(double millimeter) const;
    double PixelProMm() const;
    // The viewport's inner size and its visible part in millimetres.
    QSizeF Innen_mm() const;
    double SichtbareBreite() const;
    double SichtbareHöhe() const;

    QList<Vorschauseite> m_seiten;
    QSizeF m_blatt;
};

// The preview as its callers show it: the kind into the main window's tag, the busy cursor,
// the window modally, the normal cursor when it is closed.
void VorschauZeigen(Vorschauart art);
