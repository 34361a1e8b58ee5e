#pragma once

#include "Feldzugriff.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

class Datenbankverbindung;

// The association's neutral night (`RV.NZeitvon`, `RV.NZeitbis`): the window runs from its
// start to midnight and from midnight to its end. Each bound applies on its own; an empty bound
// does not apply, so a window without bounds (a new installation) is no neutral night at all.
struct Nachtfenster
{
    std::optional<QTime> von;
    std::optional<QTime> bis;
};

// The window of an association record; a bound that is empty or no date and time is none.
Nachtfenster NachtfensterLesen(const Feldzugriff& rv);
// The window of the association's record; without a record no window.
Nachtfenster NachtfensterLesen(Datenbankverbindung& db);

// True when a time of day lies in the window: after its start or before its end (the bounds
// themselves lie outside).
bool ImNachtfenster(const Nachtfenster& fenster, const QTime& zeit);

// The seconds of neutral night that each calendar-day boundary between release and arrival
// takes off a flying time: from the start to midnight plus from midnight to the end, so 22:00
// to 06:00 gives 28,800, 00:30 to 05:00 102,600, two equal times 86,400, only a start of 22:00
// 7,200, only an end of 06:00 21,600 and no bound 0.
qint64 Nachtlänge(const Nachtfenster& fenster);

// The night rule for an arrival taken over from outside: one after the window start becomes
// 05:00:00 of the next calendar date, one before the window end 05:00:00 of its own date, any
// other stays. Both tests are strict; a bound that is empty does not apply.
QDateTime AnkunftNeutralisieren(const QDateTime& ankunft, const Nachtfenster& fenster);

// A day and month read without a year (device and file records "dd.mm"): the date in the year
// among the release's and its neighbours that puts it nearest to the release; invalid when
// that year has no such day (29.02. in a year that is no leap year, 31.04. in any).
QDate DatumNaheAuflass(int tag, int monat, const QDate& auflass);
