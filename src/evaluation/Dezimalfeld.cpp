/*
 * Compares a typed character with the one the key rule answers for the box's present text, and
 * inserts only a differing one.
 */
#include "Dezimalfeld.h"

#include "Verrechnungseingabe.h"

#include <QLineEdit>

bool DezimaltasteFiltern(QLineEdit* feld, const QString& text)
{
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    const QChar taste = text[0];
    const std::optional<QChar> zeichen = Verrechnungseingabe::Dezimaltaste(feld->text(), taste);
    if (zeichen == taste)
        return false;
    if (zeichen)
        feld->insert(QString(*zeichen));
    return true;
}
