/*
 * Centres a window on the screen it is on, using the whole screen area.
 */
#include "Fensterzentrierung.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void AmBildschirmZentrieren(QWidget* fenster)
{
    // Must come first: the centring needs the final size.
    fenster->adjustSize();
    const QScreen* bildschirm = fenster->screen();
    if (!bildschirm)
        return;
    const QRect flaeche = bildschirm->geometry();
    // A window 1000 wide on a screen of 800 gives -100, raised to 0.
    const int links = std::max(0, (flaeche.width() - fenster->width()) / 2);
    const int oben = std::max(0, (flaeche.height() - fenster->height()) / 2);
    fenster->move(flaeche.left() + links, flaeche.top() + oben);
}
