#pragma once

#include <QString>

class QLineEdit;

// The key rule of a decimal box (Verrechnungseingabe::Dezimaltaste) applied to the text of a key
// typed into `feld`: true when the key is used up (dropped, or its comma inserted in place of a
// point), false when the box takes it as typed. Keys without a printable character (editing
// keys, Enter, Esc, shortcuts) keep their use.
bool DezimaltasteFiltern(QLineEdit* feld, const QString& text);
