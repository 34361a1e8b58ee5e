/*
 * Tests the way of one pigeon's race data from typed text to the stored row. Prüfen takes the
 * texts of an Eingabe and a Rahmen with the release, the neutral window and the clocks, and
 * returns either a finished Zeile or a Fehlschlag with a message and the box concerned. Speichern
 * writes a Zeile into a row that must already exist, and Uhren reads a fancier's clocks in a race.
 * Arrivals keep the typed wall clock and are marked UTC, which the cases around the clock changes
 * rely on.
 */
#include "Taubenflugdaten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "DeutscheZeit.h"
#include "Testverband.h"

#include <functional>

using namespace Taubenflugdaten;

namespace {

// UTC has no clock changes, so each time exists exactly once, even 02:30 on 30 March.
QDateTime Um(int jahr, int monat, int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// Release 04.05.2025 07:30:00, neutral window 22:00:00 to 05:00:00, clock sets 1 and 3.
Rahmen Mairennen()
{
    return {Um(2025, 5, 4, 7, 30), {QTime(22, 0), QTime(5, 0)}, {1, 3}};
}

// Clock 1 on day 2 at 06:10:00: passes every check.
Eingabe Gültig()
{
    // 5 May 06:10 lies after the release and after the window's end at 05:00, and clock 1 is in
    // the frame. Tests change just the part they are about.
    Eingabe e;
    e.uhrnummer = QStringLiteral("1");
    e.konstTag = QStringLiteral("2");
    e.zeit = QStringLiteral("06:10:00");
    return e;
}

// Unwraps a result that should pass. A refusal is recorded with its message and an empty row
// returned, because googletest's fatal ASSERT macros cannot be used in a function that returns a
// value.
Zeile Geprüft(const Eingabe& eingabe, const Rahmen& rahmen)
{
    const auto ergebnis = Prüfen(eingabe, rahmen);
    if (const auto* fehlschlag = std::get_if<Fehlschlag>(&ergebnis)) {
        ADD_FAILURE() << "refused: " << fehlschlag->meldung.toStdString();
        return {};
    }
    return std::get<Zeile>(ergebnis);
}

// Gives no value when the input passes, so one comparison covers both acceptance and the exact
// message.
std::optional<QString> Meldung(const Eingabe& eingabe, const Rahmen& rahmen)
{
    const auto ergebnis = Prüfen(eingabe, rahmen);
    if (const auto* fehlschlag = std::get_if<Fehlschlag>(&ergebnis))
        return fehlschlag->meldung;
    return std::nullopt;
}

const QString tagFehlt = QStringLiteral("Eingabe des Konstatiertages ist erforderlich!");
const QString zeitFehlt = QStringLiteral("Zeitangabe ist erforderlich!");
const QString uhrFehlt = QStringLiteral("Eingabe der Uhrnummer ist erforderlich!");
const QString neutral = QStringLiteral("Zeitangabe darf nicht im Neutralzeit-Bereich liegen!");
const QString vorAuflaß = QStringLiteral("Ankunftzeit kann nicht vor Auflaßzeit liegen!");

} // namespace

// The order is day, time, empty clock box, neutral window, unknown clock, release. Several cases
// break two rules and expect the message of the earlier one: clock 2 at 23:00 fails for the
// window, not for the clock. Day and time are required only with a clock number other than 0, but
// the window applies to a pigeon not clocked as well.
TEST(Taubenflugpruefung, each_check_in_its_order_stops_with_its_message_and_box)
{
    struct Fall
    {
        const char* name;
        QString uhr, tag, zeit;
        QString meldung;
        Feld feld;
        // Expected true just where the day is missing or 0.
        bool tagAufNull = false;
    };
    const QList<Fall> fälle{
        {"clocked without a day", "1", "", "06:10:00", tagFehlt, Feld::KonstTag, true},
        {"clocked on day 0", "1", "0", "06:10:00", tagFehlt, Feld::KonstTag, true},
        {"the day before the time", "1", "", "", tagFehlt, Feld::KonstTag, true},
        {"clocked without a time", "1", "2", "", zeitFehlt, Feld::Zeit},
        {"the time before an unknown clock", "2", "2", "", zeitFehlt, Feld::Zeit},
        // An empty clock box counts 0: the day and the time are not asked for.
        {"no clock number", "", "", "", uhrFehlt, Feld::Uhrnummer},
        {"no clock number before the night", "", "2", "23:00:00", uhrFehlt, Feld::Uhrnummer},
        {"the night before an unknown clock", "2", "2", "23:00:00", neutral, Feld::Zeit},
        {"the night also for a pigeon not clocked", "0", "", "04:00:00", neutral, Feld::Zeit},
        {"an unknown clock", "2", "2", "06:10:00",
         QStringLiteral("Uhrnummer 2 ist nicht vorhanden!"), Feld::Uhrnummer},
        {"an unknown clock before the release check", "2", "1", "07:00:00",
         QStringLiteral("Uhrnummer 2 ist nicht vorhanden!"), Feld::Uhrnummer},
        {"arrival at the release", "1", "1", "07:30:00", vorAuflaß, Feld::Zeit},
        {"arrival before the release", "3", "1", "06:10:00", vorAuflaß, Feld::Zeit},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Eingabe e;
        e.uhrnummer = fall.uhr;
        e.konstTag = fall.tag;
        e.zeit = fall.zeit;
        const auto ergebnis = Prüfen(e, Mairennen());
        // Stops here on a passed input, as std::get would throw below.
        ASSERT_TRUE(std::holds_alternative<Fehlschlag>(ergebnis));
        const Fehlschlag& f = std::get<Fehlschlag>(ergebnis);
        EXPECT_EQ(f.meldung, fall.meldung);
        EXPECT_EQ(f.feld, fall.feld);
        EXPECT_EQ(f.tagAufNull, fall.tagAufNull);
    }
}

// The window runs over midnight, so a time is refused when it is later than `von` or earlier than
// `bis`. Each bound works on its own.
TEST(Taubenflugpruefung, the_neutral_window_excludes_its_bounds_and_an_empty_bound_never_fires)
{
    struct Fall
    {
        std::optional<QTime> von, bis;
        const char* zeit;
        bool abgelehnt;
    };
    // An empty bound is not midnight: if an empty `von` were read as 00:00, 23:59:59 would be
    // refused with only `bis` set.
    const std::optional<QTime> leer;
    const QList<Fall> fälle{
        {QTime(22, 0), QTime(5, 0), "22:00:00", false},
        {QTime(22, 0), QTime(5, 0), "05:00:00", false},
        {QTime(22, 0), QTime(5, 0), "22:00:01", true},
        {QTime(22, 0), QTime(5, 0), "04:59:59", true},
        {QTime(22, 0), QTime(5, 0), "00:00:00", true},
        {QTime(22, 0), QTime(5, 0), "12:00:00", false},
        {leer, QTime(5, 0), "23:59:59", false},
        {leer, QTime(5, 0), "04:59:59", true},
        {QTime(22, 0), leer, "00:00:00", false},
        {QTime(22, 0), leer, "22:00:01", true},
        {leer, leer, "00:00:00", false},
        {leer, leer, "23:59:59", false},
    };
    for (const Fall& fall : fälle) {
        Rahmen rahmen = Mairennen();
        rahmen.nacht = {fall.von, fall.bis};
        // Clock 1 on day 2 puts even 00:00:00 after the release, so only the window can refuse.
        Eingabe e = Gültig();
        e.zeit = QString::fromLatin1(fall.zeit);
        SCOPED_TRACE(QStringLiteral("%1-%2 %3")
                         .arg(fall.von ? fall.von->toString() : QString(),
                              fall.bis ? fall.bis->toString() : QString(), e.zeit)
                         .toStdString());
        EXPECT_EQ(Meldung(e, rahmen), fall.abgelehnt ? std::optional(neutral) : std::nullopt);
    }
}

// The release day is day 1, so the date is the release date plus the day minus 1: 4 May with day
// 12 gives 15 May, 30 May with day 3 gives 1 June.
TEST(Taubenflugpruefung, the_arrival_is_the_release_date_plus_the_days_at_the_typed_time)
{
    struct Fall
    {
        const char* name;
        QDateTime auflaß;
        const char* tag;
        const char* zeit;
        QDateTime ankunft;
    };
    const QList<Fall> fälle{
        {"a second after the release", Um(2025, 5, 4, 7, 30), "1", "07:30:01",
         Um(2025, 5, 4, 7, 30, 1)},
        {"the next morning, before the release's time of day", Um(2025, 5, 4, 7, 30), "2",
         "06:10:00", Um(2025, 5, 5, 6, 10)},
        {"a day beyond the race's days", Um(2025, 5, 4, 7, 30), "12", "10:00:00",
         Um(2025, 5, 15, 10, 0)},
        {"over the end of a month", Um(2025, 5, 30, 18, 0), "3", "08:00:00", Um(2025, 6, 1, 8, 0)},
        // No hour gained or lost over the clock changes.
        {"over the last Sunday of October", Um(2025, 10, 25, 18, 0), "2", "06:10:00",
         Um(2025, 10, 26, 6, 10)},
        {"in the hour that October repeats", Um(2025, 10, 25, 18, 0), "2", "02:30:00",
         Um(2025, 10, 26, 2, 30)},
        {"in the hour that March skips", Um(2025, 3, 29, 18, 0), "2", "02:30:00",
         Um(2025, 3, 30, 2, 30)},
    };
    const DeutscheZeit deutsch;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Rahmen rahmen = Mairennen();
        rahmen.auflaß = fall.auflaß;
        // No window, as 02:30 would fall between 22:00 and 05:00.
        rahmen.nacht = {};
        Eingabe e = Gültig();
        e.konstTag = QString::fromLatin1(fall.tag);
        e.zeit = QString::fromLatin1(fall.zeit);
        const Zeile zeile = Geprüft(e, rahmen);
        ASSERT_TRUE(zeile.ankunft.has_value());
        // Date, time and time spec are compared one by one, because QDateTime equality looks only
        // at the moment and would not notice a different spec.
        EXPECT_EQ(zeile.ankunft->date(), fall.ankunft.date());
        EXPECT_EQ(zeile.ankunft->time(), fall.ankunft.time());
        EXPECT_EQ(zeile.ankunft->timeSpec(), Qt::UTC);
    }
}

TEST(Taubenflugpruefung, a_release_read_in_local_time_keeps_its_wall_clock)
{
    // What the database gives: local time, here an hour that the spring change skips.
    const DeutscheZeit deutsch;
    Rahmen rahmen = Mairennen();
    // Without a spec this is local time. German winter time is an hour ahead of UTC, so a
    // converted release would be 00:30 UTC and an arrival at 01:30 would pass; the refusal below
    // shows that the wall clock is taken over as it stands.
    rahmen.auflaß = QDateTime(QDate(2025, 3, 30), QTime(1, 30));
    rahmen.nacht = {};
    Eingabe e = Gültig();
    e.konstTag = QStringLiteral("1");
    e.zeit = QStringLiteral("02:30:00"); // no such local time that day
    EXPECT_EQ(Geprüft(e, rahmen).ankunft, Um(2025, 3, 30, 2, 30));
    e.zeit = QStringLiteral("01:30:00");
    EXPECT_EQ(Meldung(e, rahmen), vorAuflaß);
}

// Clock number 0 means not clocked: day 5 is ignored, and neither the missing time nor the empty
// clock list is refused.
TEST(Taubenflugpruefung, a_pigeon_not_clocked_gets_no_arrival_but_its_other_fields)
{
    Eingabe e;
    e.uhrnummer = QStringLiteral("0");
    e.konstTag = QStringLiteral("5");
    e.zeit = QString();
    e.benannt = {true, false, true, false, false, false, false, true}; // VB, PP, Med
    e.aktionSK = QStringLiteral("05");
    e.sonderserie = QStringLiteral("12");
    // The first index is the game, 0 to 4, the second the kind of stake, 0 to 5; [2][3] is thus
    // the fourth kind in game 3.
    e.einsätze[0][0] = QStringLiteral("1");  // Klasse1
    e.einsätze[0][5] = QStringLiteral("07"); // SerieB1
    e.einsätze[2][3] = QStringLiteral("3");  // Toto3
    e.einsätze[4][4] = QStringLiteral("99"); // SerieA5
    Rahmen rahmen = Mairennen();
    rahmen.uhren.clear(); // a pigeon not clocked needs no clock set

    const Zeile zeile = Geprüft(e, rahmen);

    EXPECT_EQ(zeile.ankunft, std::nullopt);
    EXPECT_EQ(zeile.uhrnummer, 0);
    // Boxes 0, 2 and 7 give 1 + 4 + 128.
    EXPECT_EQ(zeile.benennungen, 133);
    EXPECT_EQ(zeile.aktionSK, 5);
    EXPECT_EQ(zeile.sonderserie, 12);
    // The braces set each stake to 0, which is also what boxes left empty have to give.
    Einsätze erwartet{};
    erwartet[0][0] = 1;
    erwartet[0][5] = 7;
    erwartet[2][3] = 3;
    erwartet[4][4] = 99;
    EXPECT_EQ(zeile.einsätze, erwartet);
}

TEST(Taubenflugpruefung, every_nomination_box_has_its_own_bit)
{
    // Box i counts 2 to the power of i. Stored values therefore depend on the order of the boxes,
    // and all eight together give 255.
    const QList<int> bits{1, 2, 4, 8, 16, 32, 64, 128}; // VB WP PP A B C D Med
    for (int i = 0; i < bits.size(); ++i) {
        Eingabe e = Gültig();
        e.benannt[i] = true;
        EXPECT_EQ(Geprüft(e, Mairennen()).benennungen, bits[i]) << i;
    }
    Eingabe alle = Gültig();
    alle.benannt.fill(true);
    EXPECT_EQ(Geprüft(alle, Mairennen()).benennungen, 255);
}

// These inputs raise an error instead of returning a Fehlschlag. The text with a letter O is not
// empty, so it gets past the check for a missing time and fails only when it is read.
TEST(Taubenflugpruefung, a_clocked_arrival_without_a_readable_time_or_release_is_an_error)
{
    Eingabe e = Gültig();
    e.zeit = QStringLiteral("6:1O"); // not a time of day (the dialog never leaves one)
    EXPECT_EQ(FehlerBei([&] { Prüfen(e, Mairennen()); }), 13);
    // An invalid QDateTime has no date from which the days could be counted.
    Rahmen ohneAuflaß = Mairennen();
    ohneAuflaß.auflaß = QDateTime();
    EXPECT_EQ(FehlerBei([&] { Prüfen(Gültig(), ohneAuflaß); }), 94);
}

// Loading a row and saving it unchanged must not move the arrival. Konstatiertag turns the two
// dates into a day and Prüfen turns that back into a date: with a release on 25 October, 2
// November is day 9, and 25 October plus 8 days is 2 November again.
TEST(Taubenflugpruefung, day_and_time_as_loaded_store_the_same_arrival_again)
{
    const QDateTime auflaß = Um(2025, 10, 25, 18, 0);
    const DeutscheZeit deutsch;
    for (const QDateTime& ankunft : {Um(2025, 10, 25, 18, 0, 1), Um(2025, 10, 26, 2, 30),
                                     Um(2025, 10, 26, 6, 10), Um(2025, 11, 2, 23, 59, 59)}) {
        SCOPED_TRACE(ankunft.toString(Qt::ISODate).toStdString());
        // As the database gives them back: local time.
        const QDateTime gelesen(ankunft.date(), ankunft.time());
        const QDateTime auflaßGelesen(auflaß.date(), auflaß.time());
        const std::optional<int> tag = Konstatiertag(auflaßGelesen.date(), gelesen.date());
        ASSERT_TRUE(tag.has_value());
        // Has no window, because the usual one would refuse 02:30 and 23:59:59.
        Rahmen rahmen{auflaßGelesen, {}, {1}};
        Eingabe e = Gültig();
        e.konstTag = QString::number(*tag);
        e.zeit = gelesen.time().toString(QStringLiteral("hh:mm:ss"));
        EXPECT_EQ(Geprüft(e, rahmen).ankunft, ankunft);
    }
}

// The day is the difference of the dates plus 1: 3 June is 30 days after 4 May and so day 31. A
// date before the release has no day.
TEST(Taubenflugpruefung, the_clocking_day_counts_calendar_days_from_the_release_date)
{
    const QDate auflaß(2025, 5, 4);
    EXPECT_EQ(Konstatiertag(auflaß, QDate(2025, 5, 4)), 1);
    EXPECT_EQ(Konstatiertag(auflaß, QDate(2025, 5, 5)), 2);
    EXPECT_EQ(Konstatiertag(auflaß, QDate(2025, 6, 3)), 31);
    EXPECT_EQ(Konstatiertag(auflaß, QDate(2025, 5, 3)), std::nullopt);
}

// Showing 0 as empty loses nothing for the stakes, as Prüfen reads an empty box as 0.
TEST(Taubenflugpruefung, a_number_field_shows_empty_for_null_and_zero)
{
    EXPECT_EQ(Feldtext(QVariant()), QString());
    EXPECT_EQ(Feldtext(0), QString());
    EXPECT_EQ(Feldtext(7), QStringLiteral("7"));
    EXPECT_EQ(Feldtext(12), QStringLiteral("12"));
}

// Reading and writing the row.

namespace {

// `taube` flies in races 1 and 2, `andere` only in race 1. A save of one row can so be checked
// against a row of the same pigeon and one of the same race, and race 2 has no row for `andere`.
class Taubenflugzeile : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        müller = v.Züchter(3, 12, QStringLiteral("Müller"));
        weber = v.Züchter(3, 14, QStringLiteral("Weber"));
        ort = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        taube = v.Taube(müller, QStringLiteral("D"), 25, 6013, 1);
        andere = v.Taube(müller, QStringLiteral("D"), 25, 6013, 2);
        v.Flug(1, ort, QDateTime(QDate(2025, 10, 25), QTime(18, 0)));
        v.Flug(2, ort, QDateTime(QDate(2025, 11, 1), QTime(8, 0)));
        for (int flug : {1, 2})
            v.ZüchterImFlug(flug, müller, 5);
        // Known values from before the save: the points must survive it, and clock number 2 must
        // change in the saved row only.
        const Felder punkte{{"Aspunkte", 12.5}, {"Punkte", 3.0}, {"Uhrnummer", 2}};
        v.TaubeImFlug(1, müller, taube, punkte);
        v.TaubeImFlug(1, müller, andere, punkte);
        v.TaubeImFlug(2, müller, taube, punkte);
    }

    // Takes a column or an SQL expression, as the text goes straight into the SELECT; race and
    // pigeon are bound. Within the fixture the name hides the type Feld.
    QVariant Feld(int flug, qint32 id, const QString& feld) const
    {
        return Datenbank->Einzelwert(
            QStringLiteral("SELECT %1 FROM Taubenflugdaten WHERE Flugnummer=? AND TaubenID=?")
                .arg(feld),
            {flug, id});
    }

    qint32 müller = 0, weber = 0, ort = 0, taube = 0, andere = 0;
};

} // namespace

TEST_F(Taubenflugzeile, the_save_writes_its_fields_of_one_row_and_leaves_the_points)
{
    Zeile zeile;
    zeile.ankunft = Um(2025, 10, 26, 2, 30); // the hour that German clocks repeat
    zeile.uhrnummer = 1;
    zeile.benennungen = 133;
    zeile.aktionSK = 5;
    zeile.sonderserie = 12;
    // Each of the 30 stakes gets its own number, so swapped columns show. Game g and kind k, both
    // from 0, get 6 * g + k + 1, which makes Toto4 6 * 3 + 3 + 1 = 22.
    int n = 0;
    for (auto& spiel : zeile.einsätze) {
        for (int& einsatz : spiel)
            einsatz = ++n; // Klasse1 1, Poul1 2, ..., SerieB5 30
    }
    {
        // Lives only for the save; the values are read back after it is gone.
        const DeutscheZeit deutsch;
        Speichern(*Datenbank, 1, taube, zeile);
    }

    // The concatenation in SQL returns the stored value as text, so the check sees 02:30:00 as
    // written and not a date converted on reading.
    EXPECT_EQ(Feld(1, taube, "Ankunft || ''").toString(), QStringLiteral("2025-10-26 02:30:00"));
    EXPECT_EQ(Feld(1, taube, "Uhrnummer").toInt(), 1);
    EXPECT_EQ(Feld(1, taube, "Benennungen").toInt(), 133);
    EXPECT_EQ(Feld(1, taube, "AktionSK").toInt(), 5);
    EXPECT_EQ(Feld(1, taube, "Sonderserie").toInt(), 12);
    EXPECT_EQ(Feld(1, taube, "Klasse1").toInt(), 1);
    EXPECT_EQ(Feld(1, taube, "SerieB1").toInt(), 6);
    EXPECT_EQ(Feld(1, taube, "Poul2").toInt(), 8);
    EXPECT_EQ(Feld(1, taube, "Toto4").toInt(), 22);
    EXPECT_EQ(Feld(1, taube, "SerieB5").toInt(), 30);
    EXPECT_EQ(Feld(1, taube, "Aspunkte").toDouble(), 12.5);
    EXPECT_EQ(Feld(1, taube, "Punkte").toDouble(), 3.0);
    EXPECT_EQ(Feld(1, taube, "ZüchterID").toInt(), müller);
    // The pigeon's row in another race and another pigeon's row stay as they were.
    EXPECT_EQ(Feld(2, taube, "Uhrnummer").toInt(), 2);
    EXPECT_EQ(Feld(1, andere, "Uhrnummer").toInt(), 2);

    // The row now holds an arrival; saving without one has to set it back to null instead of
    // leaving the old time.
    zeile.ankunft.reset();
    zeile.uhrnummer = 0;
    Speichern(*Datenbank, 1, taube, zeile);
    EXPECT_TRUE(Feld(1, taube, "Ankunft").isNull());
}

// There are two ways to have no row: `andere` is not in race 2, and race 3 does not exist. Neither
// may pass as a save that silently wrote nothing.
TEST_F(Taubenflugzeile, a_row_that_is_gone_is_error_3021)
{
    EXPECT_EQ(FehlerBei([&] { Speichern(*Datenbank, 2, andere, Zeile{}); }), 3021);
    EXPECT_EQ(FehlerBei([&] { Speichern(*Datenbank, 3, taube, Zeile{}); }), 3021);
}

TEST_F(Taubenflugzeile, the_clocks_are_the_fanciers_clock_sets_in_the_race)
{
    Testverband v(*Datenbank);
    // Clock 2 occurs in Müller's other race and with Weber in race 1, so it stays out only if both
    // race and fancier are filtered.
    for (const auto& [flug, züchter, uhr] : QList<std::tuple<int, qint32, int>>{
             {1, müller, 1}, {1, müller, 3}, {2, müller, 2}, {1, weber, 2}}) {
        v.Einfügen(QStringLiteral("Uhren"),
                   {{"Flugnummer", flug}, {"ZüchterID", züchter}, {"Uhrnummer", uhr}});
    }
    QList<int> uhren = Uhren(*Datenbank, 1, müller);
    // Sorted here, as the test makes no demand on the order in which Uhren returns the numbers.
    std::sort(uhren.begin(), uhren.end());
    EXPECT_EQ(uhren, QList<int>({1, 3}));
    // A race without clock sets gives an empty list, not an error.
    EXPECT_EQ(Uhren(*Datenbank, 3, müller), QList<int>());
}
