#pragma once

class QWidget;

// Places the window in the middle of its screen (an edge that would be negative becomes 0).
// False when the window cannot be moved: null or minimised.
bool FormZentrieren(QWidget* fenster);

// Sets the mouse pointer of the whole application by the old platform's pointer code: 11 busy
// (hourglass), 0 the default pointer; the program uses no other code, and others are ignored.
// Calls do not nest: 0 always restores the default. Without a GUI application it does nothing.
void Mauszeiger(int code);

// The system beep; without a GUI application it does nothing.
void Beep();

// Selects the whole text of a text box (line edit, text edit); other widgets are ignored.
void TextMarkieren(QWidget* textfeld);
