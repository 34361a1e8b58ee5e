#pragma once

#include <QtGlobal>

// The scroll arithmetic of the print preview, for one axis at a time. All values are in whole
// millimetres of sheet coordinates; rounding goes to the nearest whole number, halves to the
// even one.

// The sheet coordinates at the viewport's two edges: left and right (`BildLinks`,
// `BildRechts`) or top and bottom (`BildOben`, `BildUnten`). The start is the scroll position.
struct Bildlaufachse
{
    qint32 anfang = 0;
    qint32 ende = 0;
};

// What a scroll bar is set to; its minimum is always 0.
struct Bildlaufleiste
{
    qint32 maximum = 0;
    qint32 großerSchritt = 0;
    qint32 kleinerSchritt = 0;
    qint32 position = 0;
    bool sichtbar = false; // shown exactly when the maximum is not 0
};

// The far edge for the visible size (the layout does this before each adjustment).
void EndeSetzen(Bildlaufachse& achse, double sichtbar);

// `BildlaufAnpassen` for one axis: `ausdehnung` is the sheet's size plus its 3 mm margins on
// both sides, `sichtbar` the viewport's visible size. When the sheet ends before the far edge,
// the view moves back so that the sheet's far margin meets the far edge (not before 0). The
// bar then spans what is not visible, pages by the visible size and steps by a twentieth of it.
Bildlaufleiste BildlaufAnpassen(Bildlaufachse& achse, double ausdehnung, double sichtbar);
