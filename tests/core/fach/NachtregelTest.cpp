/*
 * Checks the night rule: how long a night window lasts, whether a time lies in it, where an
 * arrival inside it is moved and how the window is read from the database. A window is treated as
 * two separate parts, from its start to midnight and from midnight to its end, and either bound
 * may be missing. Choosing the year for a date given by day and month is tested on its own.
 */
#include "Nachtregel.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Testverband.h"

#include <QDateTime>

namespace {

// A bound that is not set. It differs from QTime(0, 0), which is a real bound: midnight to
// midnight lasts 86400 seconds, no bounds at all 0.
const std::optional<QTime> keine;

TEST(Nachtlänge, from_the_start_to_midnight_and_from_midnight_to_the_end)
{
    struct Fall
    {
        const char* name;
        Nachtfenster fenster;
        qint64 sekunden;
    };
    // The two parts are added: 22:00 to midnight is 7200 and midnight to 6:00 is 21600, together
    // 28800. From 0:30 to 5:00 it is 84600 + 18000 = 102600, because the parts overlap and both
    // count.
    const QList<Fall> fälle{
        {"22_to_6", {QTime(22, 0), QTime(6, 0)}, 28800},
        {"21_30_to_5", {QTime(21, 30), QTime(5, 0)}, 27000},
        // An end later in the day than the start spans more than a day.
        {"0_30_to_5", {QTime(0, 30), QTime(5, 0)}, 102600},
        {"equal_times", {QTime(6, 0), QTime(6, 0)}, 86400},
        {"midnight_to_midnight", {QTime(0, 0), QTime(0, 0)}, 86400},
        // Each bound on its own: only the evening, only the morning, no night at all.
        {"only_the_start", {QTime(22, 0), keine}, 7200},
        {"only_the_end", {keine, QTime(6, 0)}, 21600},
        {"no_bounds", {keine, keine}, 0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Nachtlänge(fall.fenster), fall.sekunden);
    }
}

TEST(Nachtfenster, a_time_after_the_start_or_before_the_end_lies_in_it)
{
    struct Fall
    {
        Nachtfenster fenster;
        QTime zeit;
        bool darin;
    };
    const Nachtfenster nacht{QTime(22, 0), QTime(5, 0)};
    // Both bounds are exclusive, so 22:00:00 is outside and 22:00:01 inside. A missing bound takes
    // away its own part: without an end, midnight itself is outside, as it belongs to the morning.
    const QList<Fall> fälle{
        {nacht, QTime(22, 0), false},
        {nacht, QTime(22, 0, 1), true},
        {nacht, QTime(0, 0), true},
        {nacht, QTime(4, 59, 59), true},
        {nacht, QTime(5, 0), false},
        {nacht, QTime(12, 0), false},
        {{keine, QTime(5, 0)}, QTime(23, 59, 59), false},
        {{keine, QTime(5, 0)}, QTime(4, 59, 59), true},
        {{QTime(22, 0), keine}, QTime(0, 0), false},
        {{QTime(22, 0), keine}, QTime(22, 0, 1), true},
        {{}, QTime(0, 0), false},
        {{}, QTime(23, 59, 59), false},
    };
    for (const Fall& fall : fälle) {
        // A bound is turned into text only when it is set, since dereferencing an empty optional
        // is undefined.
        SCOPED_TRACE(QStringLiteral("%1-%2 %3")
                         .arg(fall.fenster.von ? fall.fenster.von->toString() : QString(),
                              fall.fenster.bis ? fall.fenster.bis->toString() : QString(),
                              fall.zeit.toString())
                         .toStdString());
        EXPECT_EQ(ImNachtfenster(fall.fenster, fall.zeit), fall.darin);
    }
}

TEST(AnkunftNeutralisieren, after_the_start_next_day_before_the_end_own_day_at_five)
{
    struct Fall
    {
        Nachtfenster fenster;
        QDateTime ankunft;
        QDateTime ergebnis;
    };
    const Nachtfenster nacht{QTime(21, 0), QTime(5, 0)};
    const auto am = [](int tag, int monat, int jahr, QTime zeit) {
        return QDateTime(QDate(jahr, monat, tag), zeit);
    };
    // An arrival in the evening part goes to five o'clock of the next day, which may carry it into
    // a new month or year; one in the morning part stays on its own day.
    const QList<Fall> fälle{
        {nacht, am(12, 5, 2026, QTime(22, 30)), am(13, 5, 2026, QTime(5, 0))},
        {nacht, am(12, 5, 2026, QTime(21, 0, 1)), am(13, 5, 2026, QTime(5, 0))},
        {nacht, am(31, 12, 2026, QTime(23, 30)), am(1, 1, 2027, QTime(5, 0))},
        {nacht, am(13, 5, 2026, QTime(4, 59, 59)), am(13, 5, 2026, QTime(5, 0))},
        // The bounds lie outside, and the rule's own result stays as it is.
        {nacht, am(12, 5, 2026, QTime(21, 0)), am(12, 5, 2026, QTime(21, 0))},
        {nacht, am(13, 5, 2026, QTime(5, 0)), am(13, 5, 2026, QTime(5, 0))},
        {nacht, am(12, 5, 2026, QTime(14, 0)), am(12, 5, 2026, QTime(14, 0))},
        // A window end after five moves a morning arrival back to five.
        {{QTime(22, 0), QTime(6, 0)}, am(13, 5, 2026, QTime(5, 30)), am(13, 5, 2026, QTime(5, 0))},
        {{keine, QTime(5, 0)}, am(12, 5, 2026, QTime(23, 30)), am(12, 5, 2026, QTime(23, 30))},
        {{}, am(13, 5, 2026, QTime(2, 0)), am(13, 5, 2026, QTime(2, 0))},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.ankunft.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(AnkunftNeutralisieren(fall.ankunft, fall.fenster), fall.ergebnis);
    }
}

TEST(DatumNaheAuflass, the_year_that_puts_the_date_nearest_to_the_release)
{
    // With a release on 31 December 2026, 1 January 2027 is one day away and 1 January 2026 is
    // 364, so the later year wins.
    EXPECT_EQ(DatumNaheAuflass(14, 5, QDate(2026, 5, 13)), QDate(2026, 5, 14));
    EXPECT_EQ(DatumNaheAuflass(1, 1, QDate(2026, 12, 31)), QDate(2027, 1, 1));
    EXPECT_EQ(DatumNaheAuflass(31, 12, QDate(2027, 1, 1)), QDate(2026, 12, 31));
    EXPECT_FALSE(DatumNaheAuflass(31, 4, QDate(2026, 5, 1)).isValid());
    // A 29th of February in the year nearest to the release, which must be a leap year.
    EXPECT_EQ(DatumNaheAuflass(29, 2, QDate(2028, 5, 1)), QDate(2028, 2, 29));
    EXPECT_EQ(DatumNaheAuflass(29, 2, QDate(2027, 12, 30)), QDate(2028, 2, 29));
    // The nearest year is settled first and must then hold the date: 2027 has no 29 February, and
    // the search does not move on to 2028.
    EXPECT_FALSE(DatumNaheAuflass(29, 2, QDate(2027, 5, 1)).isValid());
    EXPECT_FALSE(DatumNaheAuflass(29, 2, QDate(2029, 6, 1)).isValid());
    // The end of February 2029 is about two months ahead, while 29 February 2028 lies ten months
    // back. So 2029 is chosen, and the date is invalid there.
    EXPECT_FALSE(DatumNaheAuflass(29, 2, QDate(2028, 12, 31)).isValid());
}

class Nachtfensterlesen : public DatenbankTestumgebung
{
};

// Only the times of day count; an empty bound is none.
TEST_F(Nachtfensterlesen, the_window_comes_from_the_association_record)
{
    // Reads the window afresh at each call, so a change to the record shows at once, and puts both
    // bounds in a pair to compare them together.
    const auto gelesen = [] {
        const Nachtfenster fenster = NachtfensterLesen(*Datenbank);
        return std::make_pair(fenster.von, fenster.bis);
    };
    // Before the test adds its record, both bounds are missing and no error is raised.
    EXPECT_EQ(gelesen(), std::make_pair(keine, keine));
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("RV"), {{"NZeitvon", QTime(21, 30)}, {"NZeitbis", QVariant()}});
    EXPECT_EQ(gelesen(), std::make_pair(std::optional(QTime(21, 30)), keine));
    // The new end carries a date, which is dropped, while its seconds are kept.
    Datenbank->Ausführen(QStringLiteral("UPDATE RV SET NZeitvon=NULL, NZeitbis=?"),
                         {QDateTime(QDate(2024, 3, 5), QTime(5, 15, 30))});
    EXPECT_EQ(gelesen(), std::make_pair(keine, std::optional(QTime(5, 15, 30))));
}

} // namespace
