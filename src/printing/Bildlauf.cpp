/*
 * Keeps a preview axis inside the sheet and derives its scroll bar from the corrected edges.
 */
#include "Bildlauf.h"

#include "RundenGerade.h"

namespace {

qint32 Runden(double wert)
{
    return static_cast<qint32>(RundenGerade(wert));
}

} // namespace

void EndeSetzen(Bildlaufachse& achse, double sichtbar)
{
    achse.ende = Runden(achse.anfang + sichtbar);
}

Bildlaufleiste BildlaufAnpassen(Bildlaufachse& achse, double ausdehnung, double sichtbar)
{
    // With edges 100 and 300, 200 visible and a sheet of 216, the edges become 16 and 216; the bar
    // gets maximum 16, page 200, step 10 and position 16.
    if (ausdehnung < achse.ende) {
        achse.ende = Runden(ausdehnung);
        achse.anfang = qMax(0, Runden(achse.ende - sichtbar));
    }
    Bildlaufleiste leiste;
    leiste.großerSchritt = achse.ende - achse.anfang;
    leiste.maximum = Runden(ausdehnung - leiste.großerSchritt);
    leiste.kleinerSchritt = leiste.großerSchritt / 20;
    leiste.position = achse.anfang;
    leiste.sichtbar = leiste.maximum != 0;
    return leiste;
}
