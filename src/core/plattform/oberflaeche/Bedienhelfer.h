#pragma once

class QLineEdit;
class QPushButton;
class QString;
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

// A push button with its caption and its object name (the control's name).
QPushButton* Knopf(QWidget* eltern, const QString& text, const QString& name);

// Selects the whole text of a text box (line edit, text edit); other widgets are ignored.
void TextMarkieren(QWidget* textfeld);

// Fixes the width of a text box so that it shows `längsterText` whole in the box's own font:
// the text's advance plus the box's text and contents margins, the room QLineEdit keeps beside
// the text and for the cursor, and the frame and padding its style adds. Never narrower than
// the design's `twips` (1440 to the inch at the box's dpi). Call it once the box has its font.
void Feldbreite(QLineEdit* feld, const QString& längsterText, int twips = 0);
