#pragma once

#include <QPixmap>

class QLabel;
class QWidget;

// The pictures of the reading windows, drawings of our own: the PC, the link on and off, a
// control unit, a terminal, and the two modes of the mode button (club striking, own link).
enum class Lesebild { Computer, Ein, Aus, Bediengerät, Terminal, Klubabschlag, EigeneVerbindung };

QPixmap LesebildZeichnen(Lesebild bild);

// A reading window's picture control under its name.
QLabel* Lesebildfeld(QWidget* eltern, const char* name, Lesebild bild);
