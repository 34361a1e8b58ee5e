#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The factories of the windows' controls and button rows, one of each.

// A control with its object name (the control's name, by which tests and layouts find it; the
// source's UTF-8, umlauts included).
template <typename T> T* Steuerelement(T* element, const char* name)
{
    element->setObjectName(QString::fromUtf8(name));
    return element;
}

// A push button with its caption and its object name (the control's name).
QPushButton* Knopf(QWidget* eltern, const QString& text, const QString& name);

// A text box with its object name (the control's name), at most `länge` characters when
// `länge` is above 0.
QLineEdit* Textfeld(QWidget* eltern, const QString& name, int länge = 0);
// A text box that takes at most `länge` digits "0" to "9" (NurZiffern).
QLineEdit* Ziffernfeld(QWidget* eltern, const QString& name, int länge);
// Makes the box take the digits "0" to "9" only (typed or pasted), at most `länge`.
void NurZiffern(QLineEdit* feld, int länge);

// Makes the box take a decimal number only: digits and one decimal comma, a "." typed or
// pasted becoming ",". A second comma is dropped.
void NurDezimal(QLineEdit* feld);

// An amount box (a fee): one digit, a decimal comma and two digits; "_" marks an empty place.
QLineEdit* Betragsfeld(QWidget* eltern, const QString& name);
// The amount to store: the box's text when complete, "0,00" otherwise.
QString Betragstext(const QLineEdit* feld);

// Fixes the width of a text box so that it shows `längsterText` whole in the box's own font:
// the text's advance plus the box's text and contents margins, the room QLineEdit keeps beside
// the text and for the cursor, and the frame and padding its style adds. Never narrower than
// the design's `twips` (1440 to the inch at the box's dpi). Call it once the box has its font.
void Feldbreite(QLineEdit* feld, const QString& längsterText, int twips = 0);
// Sizes a digit box for as many digits as it takes (Feldbreite), at least `twips` wide.
void Ziffernbreite(QLineEdit* feld, int twips = 0);

// The font of the lists whose columns are made of blanks: Liberation Mono, which the program
// installs, at the size of the system's fixed-pitch font, and that font or any fixed-pitch one
// where it is missing. A system's generic "monospace" may be a font whose characters are not
// all as wide (or one Qt does not take for fixed-pitch), so it is only the fallback.
QFont Spaltenschrift();

// A dialog's buttons (OK, Abbrechen, ...) in the given order: as a column beside the fields,
// top-aligned, or as a row below them, right-aligned. A hidden button leaves no gap.
QVBoxLayout* Knopfspalte(std::initializer_list<QWidget*> knöpfe);
QHBoxLayout* Knopfzeile(std::initializer_list<QWidget*> knöpfe);

// A row as the old windows' designs have it: the label's text with the boxes laid over its wide
// gaps (ten blanks or more), in order; a box beyond the gaps follows the text, as wide as
// `folgebreite` in the label's font. The row is wide enough for `längsterText` too, a longer
// text the label may take on later. The label's access-key "&" takes no room.
QWidget* Lückenzeile(QWidget* rahmen, QLabel* label, std::initializer_list<QLineEdit*> felder,
                     const QString& folgebreite, const QString& längsterText = {});

// The text a settings window stores for its control: "1" or "0" for a check box, the text of a
// text box.
QString Einstellungswert(const QWidget* feld);

// The whole number kept with the chosen entry of a list (its item data); nothing when no entry
// is chosen or the entry keeps none.
std::optional<int> GewählteZahl(const QComboBox* liste);

// Tab (and so Enter) moves through the controls in this order.
void TabreihenfolgeSetzen(const QList<QWidget*>& reihenfolge);
