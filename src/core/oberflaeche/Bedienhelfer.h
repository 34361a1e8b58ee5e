#pragma once

struct Bedienzeichen;

class QWidget;

// Places the window in the middle of its screen (an edge that would be negative becomes 0).
// False when the window cannot be moved: null or minimised.
bool FormZentrieren(QWidget* fenster);

// The Qt pointer and beep behind Mauszeiger and Beep (Bedienzeichen.h); the program's
// application (Anwendung) puts them in for as long as it lives.
Bedienzeichen QtBedienzeichen();

// Selects the whole text of a text box (line edit, text edit); other widgets are ignored.
void TextMarkieren(QWidget* textfeld);
