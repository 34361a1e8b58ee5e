/*
 * Checks how an arrival is put together from a day, a time and the release date, once from the
 * characters of a control unit's row and once from the bytes of a terminal record. Both ways give
 * a text of day, month, two-digit year and time, and a moment that is empty when the arrival is
 * faulty. `AnkunftAnzeigen` then sets such a text into the display mask, whatever its length.
 */
#include "Ankunft.h"

#include <gtest/gtest.h>

namespace {

struct Zeilenfall
{
    const char* name;
    QDate auflaß;
    const char* tag;
    const char* uhrzeit;
    const char* text;
    const char* ankunft; // "" for a faulty arrival
};

TEST(Ankunft, a_control_unit_row_from_the_release_date)
{
    // The day picks the month: from the release day on it is the release's own month, a smaller
    // day means the next one. Day 01 after 31.12.2024 gives 01.01.2025, while day 30 after
    // 31.01.2024 gives 30 February and so no moment.
    const Zeilenfall fälle[] = {
        {"on the release day",
         {2024, 6, 14},
         "14",
         "153012",
         "140624153012",
         "2024-06-14 15:30:12"},
        {"after the release day",
         {2024, 6, 14},
         "16",
         "060000",
         "160624060000",
         "2024-06-16 06:00:00"},
        {"before it: next month",
         {2024, 6, 30},
         "01",
         "061500",
         "010724061500",
         "2024-07-01 06:15:00"},
        {"across the year end",
         {2024, 12, 31},
         "01",
         "073000",
         "010125073000",
         "2025-01-01 07:30:00"},
        {"a day the month lacks", {2024, 1, 31}, "30", "073000", "300224073000", ""},
        {"29 February of a leap year",
         {2024, 1, 31},
         "29",
         "073000",
         "290224073000",
         "2024-02-29 07:30:00"},
        {"hour 24", {2024, 6, 14}, "15", "240000", "150624240000", ""},
        {"minute 60", {2024, 6, 14}, "15", "126000", "150624126000", ""},
        {"the readers' placeholder day",
         {2024, 6, 25},
         "05",
         "180000",
         "050724180000",
         "2024-07-05 18:00:00"},
        {"a day of one character", {2024, 6, 14}, "5", "180000", "50724180000", ""},
        {"a letter in the time", {2024, 6, 14}, "15", "12a000", "15062412a000", ""},
        {"a day without digits reads as day 0", {2024, 6, 14}, "xx", "120000", "xx0724120000", ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Ankunft ankunft = AnkunftAusZeile(fall.tag, fall.uhrzeit, fall.auflaß);
        // The text is built for a faulty arrival too; the moment alone stays empty, which the next
        // check turns into "".
        EXPECT_EQ(ankunft.text, fall.text);
        EXPECT_EQ(ankunft.zeitpunkt ? ankunft.zeitpunkt->toString("yyyy-MM-dd hh:mm:ss") : "",
                  fall.ankunft);
    }
}

struct Satzfall
{
    const char* name;
    QDate auflaß;
    // Numbers, not characters: each is padded to two digits, so hour 7 becomes 07. Hour 100 keeps
    // its three digits and makes the text 13 characters long.
    int tag, stunde, minute, sekunde;
    const char* text;
    const char* ankunft;
};

TEST(Ankunft, a_terminal_record_from_its_bytes)
{
    // Day 30 after a release on 28 February is not smaller than the release day, so it stays in
    // February and is faulty; day 3 after 31 January moves on to 3 February.
    const Satzfall fälle[] = {
        {"the release day", {2026, 5, 15}, 15, 7, 5, 9, "150526070509", "2026-05-15 07:05:09"},
        {"the day after", {2026, 5, 15}, 16, 7, 5, 9, "160526070509", "2026-05-16 07:05:09"},
        {"the day before: next month",
         {2026, 1, 31},
         3,
         8,
         0,
         0,
         "030226080000",
         "2026-02-03 08:00:00"},
        {"across the year end", {2026, 12, 30}, 2, 8, 0, 0, "020127080000", "2027-01-02 08:00:00"},
        {"30 February", {2026, 2, 28}, 30, 8, 0, 0, "300226080000", ""},
        {"hour byte 24", {2026, 5, 15}, 15, 24, 0, 0, "150526240000", ""},
        {"minute byte 60", {2026, 5, 15}, 15, 8, 60, 0, "150526086000", ""},
        {"a three-digit byte", {2026, 5, 15}, 15, 100, 0, 0, "1505261000000", ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Ankunft ankunft =
            AnkunftAusSatz(fall.tag, fall.stunde, fall.minute, fall.sekunde, fall.auflaß);
        EXPECT_EQ(ankunft.text, fall.text);
        EXPECT_EQ(ankunft.zeitpunkt ? ankunft.zeitpunkt->toString("yyyy-MM-dd hh:mm:ss") : "",
                  fall.ankunft);
    }
}

TEST(Ankunft, the_text_is_shown_through_the_mask_from_the_right)
{
    EXPECT_EQ(AnkunftAnzeigen("010724061500"), "01.07.24 06:15:00");
    // Eleven characters for twelve places: filled from the right, the first place stays blank.
    EXPECT_EQ(AnkunftAnzeigen("50724180000"), " 5.07.24 18:00:00");
    // Characters beyond the places stand before the mask.
    EXPECT_EQ(AnkunftAnzeigen("1505261000000"), "150.52.61 00:00:00");
}

} // namespace
