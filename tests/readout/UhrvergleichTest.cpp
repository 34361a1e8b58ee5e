#include "Uhrvergleich.h"

#include <gtest/gtest.h>

TEST(Uhrvergleich, the_first_valid_unit_is_the_reference_and_later_ones_log_their_drift)
{
    Uhrreferenz referenz;
    const QDateTime pc(QDate(2024, 5, 18), QTime(7, 30, 10));
    EXPECT_FALSE(Uhrvergleich(referenz, QStringLiteral("31.02.2024 07:30:05"), pc));
    EXPECT_FALSE(Uhrvergleich(referenz, QStringLiteral("18.05.2024 25:30:05"), pc));
    EXPECT_FALSE(referenz.gesetzt);

    // The reference unit runs 5 s behind the PC and a day behind: it logs 0 and 0.
    const auto erster = Uhrvergleich(referenz, QStringLiteral("17.05.2024 07:30:05"), pc);
    ASSERT_TRUE(erster);
    EXPECT_TRUE(erster->referenz);
    EXPECT_EQ(erster->pcTag, QStringLiteral("18.05"));
    EXPECT_EQ(erster->pcZeit, QStringLiteral("07:30:10"));
    EXPECT_EQ(erster->tage, 0);
    EXPECT_EQ(erster->sekunden, 0);
    EXPECT_EQ(referenz.tage, 1);
    EXPECT_EQ(referenz.sekunden, 5);

    struct Fall
    {
        const char* gerät;
        QDateTime pc;
        qint32 tage;
        qint32 sekunden;
    };
    const Fall fälle[] = {
        // 5 s further ahead than the reference unit.
        {"17.05.2024 08:00:10", QDateTime(QDate(2024, 5, 18), QTime(8, 0, 10)), 0, 5},
        {"17.05.2024 08:00:00", QDateTime(QDate(2024, 5, 18), QTime(8, 0, 10)), 0, -5},
        // Across midnight: the corrected clock is on the next day, a second ahead.
        {"17.05.2024 23:59:59", QDateTime(QDate(2024, 5, 18), QTime(23, 59, 59)), 1, -86395},
        // 29 February counts although the current year may have none.
        {"28.02.2025 12:00:00", QDateTime(QDate(2025, 3, 1), QTime(12, 0, 0)), -1, 5},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gerät);
        const auto eintrag = Uhrvergleich(referenz, QString::fromLatin1(fall.gerät), fall.pc);
        ASSERT_TRUE(eintrag);
        EXPECT_FALSE(eintrag->referenz);
        EXPECT_EQ(eintrag->tage, fall.tage);
        EXPECT_EQ(eintrag->sekunden, fall.sekunden);
    }
}

TEST(Uhrvergleich, the_fancier_text_takes_the_last_digits_of_each_number)
{
    EXPECT_EQ(Züchtertext(123, 4, 5, 7), QStringLiteral("1230405007"));
    EXPECT_EQ(Züchtertext(1234, 123, 100, 1234), QStringLiteral("2342300234"));
}
