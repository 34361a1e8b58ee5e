#pragma once

#include <QString>

class Datenbankverbindung;

// The read-out log `LaufzeitBerechnungen`: one record per device read-out, first uncommitted
// (`UeberlaufB` 0), committed (1) when a take-over opens its selection. Nothing reads it. None
// of the four operations reports a failure: a missing table or a failing statement leaves the
// log as it was, its error goes to the log (stderr), and the caller goes on. Each reading window
// calls its own, with its database.

// The factor of the two deviations.
inline constexpr int Protokollfaktor = 3;

// Appends an uncommitted record: `Bogen` the date's day number counted from Wanduhr::TagNull
// ("dd.mm" a day of the time service's current year, "dd.mm.yyyy" that date, "dd.mm.yy" in the
// century nearest to today; 0 for a text that is no date), `RegisterA` and `RegisterB` the time
// text and the fancier's ten digits coded with TextCodieren under Protokollschlüssel (one pass,
// hexadecimal), `Satz` and `Potenz` the days and seconds times Protokollfaktor (0 when that does
// not fit 32 bits), `UeberlaufA` 2 for a terminal (`bediengerät` false), else 1 for the unit that
// fixed the window's reference offset
// (`bezug`) and 0 for any other.
void AusleseProtokoll_schreiben(Datenbankverbindung& db, const QString& datum, const QString& zeit,
                                const QString& züchter, qint32 tage, qint32 sekunden, bool bezug,
                                bool bediengerät);
// Commits every uncommitted record.
void AusleseProtokoll_bestaetigen(Datenbankverbindung& db);
// Deletes every uncommitted record.
void AusleseProtokoll_verwerfen(Datenbankverbindung& db);
// Deletes every record dated before the previous day of the time service, committed or not.
void AusleseProtokoll_bereinigen(Datenbankverbindung& db);
