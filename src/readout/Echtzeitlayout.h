#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

// The layout pass of the real-time reading window's live view, as pure functions: the outer
// size in twips to every laid-out control's geometry in twips inside its container, by object
// name (the information frame places its own controls); the scales that turn twips into pixels
// for the fonts in use; and the fitting of the places, in pixels, to the captions' widths. Below
// the minimum size the window grows first (steps 1 and 2 are the window's); the ranking list
// keeps the height it is given.
namespace Echtzeitlayout {

inline constexpr int MindestBreite = 13855;
inline constexpr int MindestHöhe = 6500;

// The four link pictures, left to right in the right end of the ranking's heading row:
// the PC, the link on or off (one place), the control unit, the terminal.
inline const QStringList Bilder{QStringLiteral("Computer"), QStringLiteral("Ein"),
                                QStringLiteral("Aus"), QStringLiteral("BG"),
                                QStringLiteral("Terminal")};

// The column headings over the ranking lists and over the clubs' list.
inline const QStringList Ranglistenköpfe{QStringLiteral("lblRang"), QStringLiteral("lblZuechter"),
                                         QStringLiteral("lblTaube"), QStringLiteral("lblAnkunft")};
inline const QStringList Vereinsköpfe{QStringLiteral("Label1"), QStringLiteral("Label2"),
                                      QStringLiteral("Label3"), QStringLiteral("Label4"),
                                      QStringLiteral("Label5")};

QHash<QString, QRect> Berechnen(int breite, int höhe);

// Twips to pixels.
struct Maßstab
{
    double pixelJeTwip = 1.0 / 15;

    int Pixel(int twips) const;
    // Each edge rounded on its own, so that controls that adjoin in twips adjoin in pixels.
    QRect Pixel(const QRect& twips) const;
    int Twips(int pixel) const;
};

// The window's scale for its font on a screen of `dpi`. The twips were laid out for MS Sans
// Serif 8 pt at 96 dpi, whose letters (a to z, A to Z) are 6 pixels (90 twips) wide on average:
// a font with wider letters gets proportionally more pixels a twip, so that the controls keep
// room for their captions and their places relative to each other; never fewer pixels a twip
// than the screen's 1440 twips an inch.
Maßstab MaßstabFür(const QFont& schrift, double dpi);

// The scale of a fixed-pitch list font: its character width over the 189 twips of a character
// of the design's Courier New 15.75 pt bold at 96 dpi.
Maßstab SpaltenmaßstabFür(const QFont& liste);

// The places in pixels at the window's scale, except the left edges and the widths of the
// column headings, which follow the characters of the list they head, so that each stands over
// its column whatever the list's font size.
QHash<QString, QRect> InPixel(const QHash<QString, QRect>& twips, const Maßstab& fenster,
                              const Maßstab& rangliste, const Maßstab& vereinsliste);

// Puts the heading rows of the two live-view frames (pixels) into the band between the frame's
// title and the list below: the toolkit may draw a frame's title and its edge lower than the
// design allowed for, so that a heading or a link picture starting higher than `oben` (the
// frame's contents' top, pixels from its top edge; `flugdatenOben` for the ranking's frame,
// `vereineOben` for the clubs' frame) is centred in that band and, where the band is lower
// than it, made as low as the band.
void Kopfzeilen(QHash<QString, QRect>& plätze, int flugdatenOben, int vereineOben);

// Fits the places (pixels) to what each caption needs (`bedarf`, by object name; a control not
// named needs nothing), keeping the design's relations. In the rows read from the left (each
// counter after its label, the column headings) a control grows rightwards and the controls
// after it move right by as much, and a control starts at least `abstand` after the text of
// the one before it (a counter's number never runs into the next label). In the button row at
// the window's right edge (`cmdClubEsa`, `chkDunkel`, `cmdSchließen`) a control grows leftwards
// and those before it move left by as much.
void Einpassen(QHash<QString, QRect>& plätze, const QHash<QString, int>& bedarf, int abstand);

} // namespace Echtzeitlayout
