#pragma once

#include "Plovaantworten.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

class Datenbankverbindung;

// Staging a control unit's flight records (`PlovaDaten`): a record whose fancier and ring are
// not staged yet becomes a new row, one that is merges into the staged row by one table of the
// new status against the stored one. The readers that stage flight records (the collecting
// window, the club-striking dump import, the real-time window, the two-line reader) differ in a
// few points only; each is a switch of Variante, never a copy of the table.
namespace Flugdatensaetze {

// What a reader does differently.
struct Variante
{
    // A record without arrival (day "00", or a "V" record with time "000000") gets the
    // placeholder arrival; off, it keeps what it has.
    bool platzhalter = true;
    // Rows carry the unit's transponder.
    bool transponder = true;
    // "#" is a clocked status like "!"; off, "#" is a status of its own that merges nowhere.
    bool raute = true;
    // A new row carries the site code (and the transponder) only when the unit told its
    // version (the long form of the row); off, always.
    bool ortsIDNurMitVersion = true;
};
// The collecting window's control-unit read.
inline constexpr Variante Bediengerät{};
// The club-striking program's dumps: the site code always written.
inline constexpr Variante Klubabschlag{.ortsIDNurMitVersion = false};
// The two-line reader's base devices: no placeholder, no transponder, "#" merges nowhere.
inline constexpr Variante Basisgerät{false, false, false, true};

// An arrival as staged: "hhmmss" and "dd".
struct Ankunft
{
    QByteArray uhrzeit;
    QByteArray tag;
};

// The placeholder arrival at `jetzt`: its time of day, and the day of the month nine days
// later (the 25th of a 30-day month gives "04").
Ankunft Platzhalter(const QDateTime& jetzt);

// A staged row as the merge reads it.
struct Zeile
{
    QByteArray uhrzeit;
    QByteArray tag;
    QByteArray wettdaten;
    char status = ' ';
};

// The fields a merge sets; unset ones stay.
struct Änderung
{
    std::optional<QByteArray> uhrzeit;
    std::optional<QByteArray> tag;
    std::optional<QByteArray> wettdaten;
    std::optional<QByteArray> transponder;
    std::optional<char> status;

    bool Leer() const { return !uhrzeit && !tag && !wettdaten && !transponder && !status; }
    bool operator==(const Änderung&) const = default;
};

// True for 34 "0": stakes that count as none.
bool WettdatenLeer(const QByteArray& wettdaten);

// True when a clocked record's arrival replaces a clocked row's: on the same day an earlier
// time of day, on different days the later day (the day texts compared as texts).
bool Gewinnt(const Ankunft& neu, const Ankunft& gespeichert);

// The merge of record `neu` into the row `alt` for a unit with this transponder.
Änderung Zusammenführen(const Plovaantworten::Flugdatensatz& neu, const Zeile& alt,
                        const QByteArray& transponder, const Ankunft& platzhalter,
                        const Variante& variante = Bediengerät);

// What the unit told of itself.
struct Geräteangaben
{
    // The unit told its version: new rows take the long form.
    bool versionBekannt = false;
    // Its 8-character transponder number; empty when its version has none.
    QByteArray transponder;
};

// Stages the pieces of one flight-record reply for the fancier, in order, in one transaction:
// a database failure throws and leaves none of the reply. A damaged piece (not 69 characters)
// is skipped; the records before and after it are staged, and once they are committed each
// damaged piece is handed to `beschädigt`, in order. Returns the number of records staged.
int Speichern(Datenbankverbindung& db, qint32 züchterID,
              const QList<Plovaantworten::Flugdatenstück>& stücke, const Geräteangaben& gerät,
              const QDateTime& jetzt,
              const std::function<void(const QByteArray& stück)>& beschädigt,
              const Variante& variante = Bediengerät);

} // namespace Flugdatensaetze
