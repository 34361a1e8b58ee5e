/*
 * Turns a record's bit mask into a text column whose letters keep their places, so that rows line
 * up.
 */
#include "Benennungen.h"

#include "Texthelfer.h"

QString strBenennungen(const Feldzugriff& datensatz, const QString& trenner)
{
    const int bits = datensatz.Wert(QStringLiteral("Benennungen")).toInt();
    const auto buchstabe = [bits](int wert, const char* zeichen) {
        return QString::fromLatin1(bits & wert ? zeichen : " ");
    };
    QString text;
    if (bits != 0) {
        // With an empty separator, 133 (1 + 4 + 128) gives "V P M" and five blanks.
        text = buchstabe(1, "V") + trenner + buchstabe(2, "W") + trenner + buchstabe(4, "P") +
               (bits & 128 ? QStringLiteral(" M ") : QStringLiteral("   ")) + buchstabe(8, "A") +
               trenner + buchstabe(16, "B") + trenner + buchstabe(32, "C") + trenner +
               buchstabe(64, "D");
    } else {
        // The 15 is 10 characters plus five separators of one character each.
        text = QString(trenner.isEmpty() ? 10 : 15, QLatin1Char(' '));
    }
    const int aktion = datensatz.Wert(QStringLiteral("AktionSK")).toInt();
    if (aktion != 0)
        text += QLatin1Char(' ') + MitNullen(aktion, 2);
    return text;
}
