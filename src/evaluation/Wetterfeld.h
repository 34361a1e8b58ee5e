#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class Datenbankverbindung;

// The layout of a race's stored weather `Flüge`.`Wetter`: the weather at the release site
// padded with blanks or cut to 45 characters, "-#-", then the weather at home likewise (93
// characters). The message to the evaluation office reads it back, the flight-data export
// writes it. Lengths count characters of the text (Unicode code points), never bytes or
// halves of a surrogate pair.
namespace Wetterfeld {

inline constexpr int Breite = 45;
inline constexpr QLatin1String Trenner("-#-");

// The two weather texts: at the release site (`WetterA`) and at home (`WetterH`).
struct Wetter
{
    QString WetterA;
    QString WetterH;
};

// The stored form of the two texts, each padded with blanks or cut to 45 characters.
QString Bilden(const QString& wetterA, const QString& wetterH);

// The two texts of a stored value, exactly as stored (trailing blanks included): characters 1
// to 45 and from the 49th on (empty when the value is shorter). None when the value holds no
// weather: Null, the text "0", or empty or only blanks.
std::optional<Wetter> Zerlegen(const QVariant& gespeichert);

// The stored weather of race `flugnr` (the race number a bound parameter); none when there is
// no such race or it holds no weather. A database failure throws Fehler.
std::optional<Wetter> Lesen(Datenbankverbindung& db, qint16 flugnr);

// Stores the two texts (Bilden) as the weather of race `flugnr`; nothing without such a race. A
// database failure throws Fehler.
void Speichern(Datenbankverbindung& db, qint16 flugnr, const QString& wetterA,
               const QString& wetterH);

} // namespace Wetterfeld
