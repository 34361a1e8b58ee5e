/*
 * Checks the rules for typing dates and times into text boxes. Entering a box strips the
 * separators so that digits can be typed, leaving it fills up the digits and writes the
 * separators, and reading turns the shown text into a value. Dates carry no year of their own, so
 * the year is handed in and decides about 29 February. Text that gives no valid value becomes
 * empty on leaving and nullopt on reading.
 */
#include "Datumzeiteingabe.h"

#include <gtest/gtest.h>

using namespace Datumzeiteingabe;

namespace {

struct Fall
{
    const char* eingabe;
    int jahr;
    const char* erwartet;
};

// Takes the rule as a function pointer, so the tables for leaving and for entering a date box
// share one loop.
void Prüfen(const QList<Fall>& fälle, QString (*regel)(const QString&, int))
{
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string("\"") + fall.eingabe + "\" in " + std::to_string(fall.jahr));
        EXPECT_EQ(regel(QString::fromUtf8(fall.eingabe), fall.jahr).toStdString(), fall.erwartet);
    }
}

} // namespace

TEST(Datumsfeld, leaving_fills_with_zeros_on_the_left_and_shows_day_and_month)
{
    // Missing digits are added on the left: 105 becomes 0105 and thus 01.05, but 15 becomes 0015,
    // which has day 0. The length is looked at first, so text of five or more characters passes
    // without a check of the date.
    Prüfen(
        {
            {"3112", 2025, "31.12"},
            {"105", 2025, "01.05"},
            {"15", 2025, ""},   // 00.15: no day 0
            {"1", 2025, ""},    // 00.01
            {"3102", 2025, ""}, // 31 February
            {"3104", 2025, ""}, // 31 April
            {"2902", 2024, "29.02"},
            {"2902", 2025, ""}, // not a leap year
            {"2902", 2100, ""}, // a century that is no leap year
            {"0113", 2025, ""}, // month 13
            {"0000", 2025, ""},
            {"", 2025, ""},
            {"12.05", 2025, "12.05"},           // five characters stay as they are
            {"31.02.2025", 2025, "31.02.2025"}, // even when they are no date
            {"1.5", 2025, ""},                  // "01.5": no four digits
            {"12a4", 2025, ""},
        },
        DatumVerlassen);
}

TEST(Datumsfeld, entering_leaves_only_the_digits)
{
    // A valid date is padded before its points go, so 29.2 gives 2902 in 2024 but 292 in 2025.
    // Other characters stay, as the x in 31x shows.
    Prüfen(
        {
            {"01.05", 2025, "0105"},
            {"1.5", 2025, "0105"}, // a valid date is first written dd.mm
            {"29.2", 2024, "2902"},
            {"29.2", 2025, "292"}, // no date: only the points go
            {"3.1.x", 2025, "31x"},
            {"0105", 2025, "0105"},
            {"", 2025, ""},
        },
        DatumBetreten);
}

TEST(Datumsfeld, reads_day_and_month_as_a_date_of_the_given_year)
{
    EXPECT_EQ(DatumLesen(QStringLiteral("12.05"), 2025), QDate(2025, 5, 12));
    EXPECT_EQ(DatumLesen(QStringLiteral(" 1.5 "), 2025), QDate(2025, 5, 1));
    EXPECT_EQ(DatumLesen(QStringLiteral("29.02"), 2024), QDate(2024, 2, 29));
    // Both parts must be there, with a point between them, and no year may follow. Day or month 0
    // and a day with three digits are refused too.
    for (const char* keinDatum : {"29.02", "31.04", "00.05", "12.00", "1205", "12.05.2025", "12,05",
                                  "12.", ".05", "", "123.05"}) {
        SCOPED_TRACE(keinDatum);
        EXPECT_EQ(DatumLesen(QString::fromUtf8(keinDatum), 2025), std::nullopt);
    }
}

TEST(Zeitfeld, leaving_fills_with_zeros_on_the_right_and_shows_hours_and_minutes)
{
    struct Zeitfall
    {
        const char* eingabe;
        Zeitform form;
        const char* erwartet;
    };
    const Zeitform m = Zeitform::Minuten, s = Zeitform::Sekunden;
    // Times fill up on the right, unlike dates: 143 becomes 1430, and 1 with seconds becomes
    // 100000, which is 10:00:00. A single 9 becomes 9000, hour 90, and is dropped. Text with
    // colons is read as a time first, so 14:30:59 loses its seconds in the short form.
    const QList<Zeitfall> fälle{
        {"1430", m, "14:30"},
        {"143", m, "14:30"},
        {"14", m, "14:00"},
        {"0900", m, "09:00"},
        {"9", m, ""},    // hour 90
        {"1260", m, ""}, // minute 60
        {"2400", m, ""},
        {"0000", m, "00:00"},
        {"", m, ""},
        {"14:30", m, "14:30"}, // a valid time as it is loaded
        {"9:5", m, "09:05"},
        {"14:30:59", m, "14:30"},
        {"14301", m, ""}, // more digits than the box takes
        {"14a", m, ""},
        {"143005", s, "14:30:05"},
        {"1430", s, "14:30:00"},
        {"1", s, "10:00:00"},
        {"143060", s, ""}, // second 60
        {"14:30", s, "14:30:00"},
        {"", s, ""},
    };
    for (const Zeitfall& fall : fälle) {
        SCOPED_TRACE(std::string("\"") + fall.eingabe +
                     (fall.form == s ? "\" with seconds" : "\""));
        EXPECT_EQ(ZeitVerlassen(QString::fromUtf8(fall.eingabe), fall.form).toStdString(),
                  fall.erwartet);
    }
}

TEST(Zeitfeld, entering_leaves_only_the_digits)
{
    EXPECT_EQ(ZeitBetreten(QStringLiteral("00:00"), Zeitform::Minuten), QStringLiteral("0000"));
    EXPECT_EQ(ZeitBetreten(QStringLiteral("9:5"), Zeitform::Minuten), QStringLiteral("0905"));
    // 25:00 is no valid time, so it just loses its colon, and the user can correct the digits.
    EXPECT_EQ(ZeitBetreten(QStringLiteral("25:00"), Zeitform::Minuten), QStringLiteral("2500"));
    EXPECT_EQ(ZeitBetreten(QStringLiteral("14:30:05"), Zeitform::Sekunden),
              QStringLiteral("143005"));
    // A valid time is first written in the form of the box, so the missing seconds appear as 00.
    EXPECT_EQ(ZeitBetreten(QStringLiteral("14:30"), Zeitform::Sekunden), QStringLiteral("143000"));
    EXPECT_EQ(ZeitBetreten(QString(), Zeitform::Minuten), QString());
}

TEST(Zeitfeld, reads_hours_minutes_and_seconds)
{
    // One digit per part is enough, and the seconds may be left out.
    EXPECT_EQ(ZeitLesen(QStringLiteral("14:30")), QTime(14, 30));
    EXPECT_EQ(ZeitLesen(QStringLiteral("0:0")), QTime(0, 0));
    EXPECT_EQ(ZeitLesen(QStringLiteral("23:59:59")), QTime(23, 59, 59));
    // Hour 24, minute 60 and second 60 are out of range; the other texts have a missing or wrong
    // separator, an empty part or too many digits.
    for (const char* keineZeit :
         {"24:00", "12:60", "12:00:60", "1430", "14.30", "14:", ":30", "", "14:30:", "144:00"}) {
        SCOPED_TRACE(keineZeit);
        EXPECT_EQ(ZeitLesen(QString::fromUtf8(keineZeit)), std::nullopt);
    }
}
