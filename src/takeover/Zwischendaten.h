#pragma once

#include "Terminalblock.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// The staging tables of a read-out as the readers write them and the take-over reads them: the
// forms of their fields, one definition for both sides. The tables come with the schema
// (`PlovaDaten`, `TmpUhr` with its increasing key `ID`, `TaurisDaten`).
namespace Zwischendaten {

// `PlovaDaten`.`Status`: "*" basketed, "!" and "#" clocked, "V" clocked under a changed PIN,
// " " and "$" listed in the unit but not basketed.
inline const QString Gesetzt = QStringLiteral("*");
inline const QString Konstatiert = QStringLiteral("!");
inline const QString KonstatiertRaute = QStringLiteral("#");
inline const QString GeheimzahlGeändert = QStringLiteral("V");

// The statuses whose rows a take-over takes into the race: every reading window of control
// units, and the two-line reader (which passes "#" over).
inline const QStringList StatusBediengerät{Konstatiert, KonstatiertRaute, GeheimzahlGeändert,
                                           Gesetzt};
inline const QStringList StatusBasisgerät{Konstatiert, GeheimzahlGeändert, Gesetzt};

// A status whose row carries an arrival: each of them but "*".
bool MitAnkunft(const QString& status);

// `PlovaDaten`.`Wettdaten`: 34 characters, positions counted from 1. Position 1 the medal flag,
// 2-3 `AktionSK`, 4 to 10 the flags V, W, P, D, A, B, C; money game g (1 to 3) from position
// 11 + 8 (g - 1): `Klasse`, `Poul`, `Sieg`, `Toto` one character each, `SerieA` and `SerieB`
// two each. 34 times "0" means none.
inline constexpr int WettdatenLänge = 34;
inline const QString KeineWettdaten = QString(WettdatenLänge, QLatin1Char('0'));

// A flag's position and its weight in `Benennungen`.
struct Benennungsstelle
{
    int position;
    int gewicht;
};
inline constexpr std::array<Benennungsstelle, 8> Benennungsstellen{
    {{1, 128}, {4, 1}, {5, 2}, {6, 4}, {7, 64}, {8, 8}, {9, 16}, {10, 32}}};
inline constexpr int AktionSKStelle = 2;
inline constexpr int WettdatenSpiele = 3;
// The first position of money game `spiel` (0-based).
inline constexpr int Geldspielstelle(int spiel)
{
    return 11 + 8 * spiel;
}

// A record's nominations and stakes as the race record takes them: `spiele` money games from
// game 1 (3 from a control unit, 4 from a terminal), each in the column order of
// Taubenflugdaten::Einsatzspalten; `sonderserie` only from a terminal.
struct Wettwerte
{
    int benennungen = 0;
    int aktionSK = 0;
    std::optional<int> sonderserie;
    int spiele = 0;
    std::array<std::array<int, 6>, 4> einsätze{};
};

// `Wettdaten` decoded: a flag contributes its digit times its weight (a digit above 1 its
// multiple, so "2" at the V place sets W), the contributions ORed; a one-character place is its
// digit, any other character 0; a two-character place the leading whole number with blanks
// skipped (what follows a decimal point dropped), 0 without one; a place beyond the end of a
// shorter text 0. Nothing for Null and for 34 times "0": the race record keeps its values.
std::optional<Wettwerte> WettdatenLesen(const QVariant& wettdaten);

// `TaurisDaten`: the record form by `Version`: "8.1*" exactly the long one (39 bytes, data from
// offset 8), anything else the short one (31 bytes, data from offset 0).
Terminalsatzvariante SatzformAusVersion(const QString& version);

// The nineteen bytes of nominations and stakes of a terminal record (data offset + 12 to + 30)
// decoded as Terminalblock reads them: the bit set, the two-digit fields as high nibble x 10 +
// low nibble (a nibble above 9 taken as it comes), money games 1 to 4. Nothing when all
// nineteen bytes are 0.
std::optional<Wettwerte> TerminalwettenLesen(const QByteArray& satz,
                                             const Terminalsatzvariante& form);

// The text forms of clock times in the staging tables: `TmpUhr` "dd.mm.yyyy hh:nn:ss", a
// terminal's clock set and check "dd.mm.yy hh:nn:ss", its control strike "hh:nn:ss".
QString Uhrtext(const QDateTime& wert);

// A staged clock text read strictly (31.04., 29.02. outside a leap year, hour 24 and minute 60
// refused): "dd.mm.yyyy hh:nn:ss", "dd.mm.yy hh:nn:ss", a date alone (midnight) or a time alone
// (on Wanduhr::TagNull, the date part zero), blanks around it ignored. A two-digit year is the
// one of its century that lies nearest to `bezug` (the race's release). Nothing for any other
// text.
std::optional<QDateTime> UhrtextLesen(const QString& text, const QDate& bezug);

// The year `jahr` (0 to 99) in the century that puts it nearest to the reference year.
int JahrNahe(int jahr, int bezugsjahr);

} // namespace Zwischendaten
