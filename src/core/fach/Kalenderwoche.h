#pragma once

#include <QDate>
#include <QString>

// The race week of a date: the ISO 8601 week number, less 1 for a Monday, Tuesday or
// Wednesday, since a race week runs from Thursday to Wednesday (Monday to Wednesday of week 1
// give 0).
int Kalenderwoche(const QDate& datum);
// The same for a date as text ("17.05.2026", "17.5.26", "2026-05-17", also with a time after
// it). Throws Fehler 13 (type mismatch) for a text that is no date.
int Kalenderwoche(const QString& datum);
