/*
 * Checks the week number Kalenderwoche gives for a date, first for QDate values and then for dates
 * given as text. The week turns over on Thursday, so the dates sit on both sides of that border
 * and around New Year.
 */
#include "Kalenderwoche.h"
#include "Fehler.h"

#include <gtest/gtest.h>

namespace {

TEST(Kalenderwoche, race_week_runs_from_thursday_to_wednesday)
{
    // The result equals the ISO week from Thursday to Sunday and is one less from Monday to
    // Wednesday. 13 May 2026, a Wednesday in ISO week 20, gives 19, and Monday of ISO week 1 gives
    // 0.
    const std::pair<QDate, int> fälle[] = {
        {QDate(2026, 5, 13), 19},                            // Wednesday
        {QDate(2026, 5, 14), 20},                            // Thursday
        {QDate(2026, 5, 17), 20},                            // Sunday
        {QDate(2026, 5, 20), 20},                            // the following Wednesday
        {QDate(2026, 5, 21), 21},  {QDate(2025, 12, 29), 0}, // Monday of week 1 of 2026
        {QDate(2025, 12, 31), 0},  {QDate(2026, 1, 1), 1},   {QDate(2026, 1, 7), 1},
        {QDate(2020, 12, 31), 53}, {QDate(2021, 1, 1), 53}, // Friday, still in week 53 of 2020
        {QDate(2021, 1, 4), 0},    {QDate(2021, 1, 7), 1},
    };
    for (const auto& [datum, woche] : fälle) {
        SCOPED_TRACE(datum.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Kalenderwoche(datum), woche);
    }
}

TEST(Kalenderwoche, reads_dates_given_as_text)
{
    EXPECT_EQ(Kalenderwoche(QStringLiteral("14.05.2026")), 20);
    EXPECT_EQ(Kalenderwoche(QStringLiteral("13.5.26")), 19);
    EXPECT_EQ(Kalenderwoche(QStringLiteral("2026-05-14")), 20);
    EXPECT_EQ(Kalenderwoche(QStringLiteral("14.05.2026 07:30:00")), 20);
    // A two-digit 99 is read as 1999, whose last day lies in ISO week 52; 31 December 2099 would
    // give 53.
    EXPECT_EQ(Kalenderwoche(QStringLiteral("31.12.99")), 52);
    try {
        Kalenderwoche(QStringLiteral("kein Datum"));
        FAIL() << "no error";
    } catch (const Fehler& f) {
        EXPECT_EQ(f.Nummer(), 13);
    }
}

} // namespace
