#pragma once

#include "Nachtregel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <variant>

class Datenbankverbindung;

// A pigeon's flight data in one race (one row of Taubenflugdaten) as the pigeon flight-data
// dialog shows, checks and stores it. Arrivals are naive wall-clock values: a clocking day
// counts calendar days from the release date (day 1 is the release day), with no time-zone or
// summer-time shift.
namespace Taubenflugdaten {

inline constexpr int Spiele = 5;
// The stake columns of a money game in the order they are written (`Klasse`n, `Poul`n, ...).
inline constexpr std::array<const char*, 6> Einsatzspalten{"Klasse", "Poul",   "Sieg",
                                                           "Toto",   "SerieA", "SerieB"};
// The nomination boxes in the order VB, WP, PP, A, B, C, D, Med and their bits in
// `Benennungen`.
inline constexpr std::array<int, 8> Benennungsbits{1, 2, 4, 8, 16, 32, 64, 128};

// The field of a stake: `spiel` 0 to 4 is money game 1 to 5 ("Klasse1", ..., "SerieB5").
QString Einsatzfeld(int spiel, size_t spalte);

using Einsatztexte = std::array<std::array<QString, Einsatzspalten.size()>, Spiele>;
using Einsätze = std::array<std::array<int, Einsatzspalten.size()>, Spiele>;

// What the dialog's boxes hold, as typed. The numeric value of a box is the number its leading
// digits form, 0 for an empty box.
struct Eingabe
{
    QString uhrnummer;
    QString konstTag;
    // Empty or "hh:nn:ss" once the box's leave processing has run.
    QString zeit;
    // VB, WP, PP, A, B, C, D, Med.
    std::array<bool, Benennungsbits.size()> benannt{};
    QString aktionSK;
    QString sonderserie;
    // [game - 1][column in the order of Einsatzspalten]
    Einsatztexte einsätze;
};

// What the checks read besides the boxes.
struct Rahmen
{
    // The race's release moment; invalid when it has none.
    QDateTime auflaß;
    // The association's neutral night (NachtfensterLesen).
    Nachtfenster nacht;
    // The clock numbers of the fancier's clock sets in the race (`Uhren`).
    QList<int> uhren;
};

// The boxes that a failed check names.
enum class Feld { Uhrnummer, KonstTag, Zeit };

struct Fehlschlag
{
    Feld feld;
    QString meldung;
    // The day box is to show "0" (a clocked pigeon without a day).
    bool tagAufNull = false;
};

// The fields written into the row; `Aspunkte` and `Punkte` are not among them.
struct Zeile
{
    // Nothing: Null (a clock number of 0). A wall-clock value (its time spec is UTC).
    std::optional<QDateTime> ankunft;
    int uhrnummer = 0;
    int benennungen = 0;
    int aktionSK = 0;
    int sonderserie = 0;
    Einsätze einsätze{};
};

// The checks of the save in their order, then the arrival formed from the release date, the
// clocking day and the time: the first failure, or the row to write. An arrival needed from a
// time that is no time of day throws Fehler 13, one from a race without release Fehler 94.
std::variant<Fehlschlag, Zeile> Prüfen(const Eingabe& eingabe, const Rahmen& rahmen);

// The clocking day of an arrival: calendar days from the release date to the arrival date plus
// 1; nothing when the arrival lies on a day before the release day.
std::optional<int> Konstatiertag(const QDate& auflaß, const QDate& ankunft);

// A number field as its box shows it: "" for Null and 0.
QString Feldtext(const QVariant& wert);

// The clock numbers of the fancier's clock sets in the race.
QList<int> Uhren(Datenbankverbindung& db, int flug, qint32 züchterID);

// Writes the row of the pigeon in the race in one update; throws Fehler 3021 when there is
// no such row, and the database's errors.
void Speichern(Datenbankverbindung& db, int flug, qint32 taubenID, const Zeile& zeile);

} // namespace Taubenflugdaten
