#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// A date and time as the old platform's format masks wrote it on a German system, with its own
// fixed month and day names ("Mrz", "Okt"; "Mo", "Montag"), never the locale's:
//   d dd        day (1, 01)          ddd dddd   weekday ("Mo", "Montag")
//   m mm        month (1, 01)        mmm mmmm   month name ("Mrz", "März")
//   yy yyyy     year (24, 2024)      h hh       hour (9, 09)
//   n nn        minute (5, 05)       s ss       second (7, 07)
// "m" or "mm" right after an hour is the minute ("hh:mm"). Every other character stands as it
// is. An invalid value gives "".
QString DatumFormatieren(const QDateTime& wert, QStringView maske);

// The month's short name of the old platform (1 "Jan" ... 3 "Mrz" ... 12 "Dez").
QString Monatskürzel(int monat);
