/*
 * Checks how the ranking lists of arrivals are built, from the single text line up to the two
 * lists read from the database. The first tests feed Zeile, Rangfeld and Preiszahl with values
 * directly. The fixture tests store rows in the table Auswertung, set the quota in RV and let
 * Bilden divide the rows, fastest first, into a prize list and a list of the rest. They compare
 * only rank field and name, since the columns are covered before.
 */
#include "Echtzeitrangliste.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Testverband.h"
#include "Testzeile.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Ankunft(QDate(2026, 6, 7), QTime(11, 2, 3));

// Country, number and sex are QVariant so that a case can pass a null database value.
struct Zeilenfall
{
    const char* name;
    QVariant land;
    QVariant lfdNr;
    QVariant geschlecht;
    QString zuechter;
    QString erwartet;
};

// Association, year, arrival and speed are the same for every case, so the expected lines differ
// only by the fields of Zeilenfall.
Testzeile Auswertungszeile(const Zeilenfall& f)
{
    return {{QStringLiteral("Name"), f.zuechter}, {QStringLiteral("Land"), f.land},
            {QStringLiteral("Verband"), 7},       {QStringLiteral("Jahrgang"), 5},
            {QStringLiteral("LfdNr"), f.lfdNr},   {QStringLiteral("Geschlecht"), f.geschlecht},
            {QStringLiteral("Ankunft"), Ankunft}, {QStringLiteral("Geschwindigkeit"), 1234.5}};
}

} // namespace

// Layout D writes country, association in four digits, year in two and the last four digits of the
// number: 12345 becomes 2345. Layout F leaves out the association and gives the number eight
// places, so 123456789 becomes 23456789. A missing sex still takes one blank. After the sex D has
// four blanks and F five.
TEST(Echtzeitrangliste, builds_the_lines_of_both_layouts_in_fixed_columns)
{
    const QString hans = QStringLiteral("Müller, Hans");
    // The name field is 20 characters wide: 12 of the name and 8 blanks.
    const QString hansFeld = QStringLiteral("Müller, Hans        ");
    const QString ende = QStringLiteral("11:02:03  1234,500");
    const Zeilenfall fälle[] = {
        {"D", QStringLiteral("D"), 12, QStringLiteral("W"), hans,
         "0001  " + hansFeld + "  D0007.05.0012W    " + ende},
        {"D keeps the last four digits", QStringLiteral("D"), 12345, QStringLiteral("M"), hans,
         "0001  " + hansFeld + "  D0007.05.2345M    " + ende},
        {"D with blanks around keeps them", QStringLiteral(" D "), 7, QStringLiteral("W"), hans,
         "0001  " + hansFeld + "   D 0007.05.0007W    " + ende},
        {"no country is layout D", QVariant(), 7, QStringLiteral("W"), hans,
         "0001  " + hansFeld + "  0007.05.0007W    " + ende},
        {"lower-case d is layout F", QStringLiteral("d"), 7, QString(), hans,
         "0001  " + hansFeld + "  d05.       7      " + ende},
        {"F right-aligns in eight", QStringLiteral("NL"), 1234567, QStringLiteral("W"), hans,
         "0001  " + hansFeld + "  NL05. 1234567W     " + ende},
        {"F keeps the last eight", QStringLiteral("B"), 123456789, QStringLiteral("W"), hans,
         "0001  " + hansFeld + "  B05.23456789W     " + ende},
        {"a long name is cut", QStringLiteral("D"), 1, QStringLiteral("W"),
         QStringLiteral("Zuchtgemeinschaft Abendroth"),
         "0001  Zuchtgemeinschaft Ab  D0007.05.0001W    " + ende},
    };
    for (const Zeilenfall& f : fälle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Echtzeitrangliste::Zeile(Auswertungszeile(f), QStringLiteral("0001")),
                  f.erwartet);
    }
}

TEST(Echtzeitrangliste, speed_has_four_places_before_the_comma_and_rank_field_its_position)
{
    // 12.0625 lies exactly between two values of three decimals and is expected rounded up, as
    // 0012,063. The null sex must leave its blank, so five blanks stand before the time.
    const Testzeile langsam{{QStringLiteral("Name"), QStringLiteral("A")},
                            {QStringLiteral("Land"), QStringLiteral("D")},
                            {QStringLiteral("Verband"), 123},
                            {QStringLiteral("Jahrgang"), 24},
                            {QStringLiteral("LfdNr"), 1},
                            {QStringLiteral("Geschlecht"), QVariant()},
                            {QStringLiteral("Ankunft"), Ankunft},
                            {QStringLiteral("Geschwindigkeit"), 12.0625}};
    EXPECT_TRUE(Echtzeitrangliste::Zeile(langsam, QStringLiteral("  - "))
                    .endsWith(QStringLiteral("D0123.24.0001     11:02:03  0012,063")));
    // The field shows the position passed first, 3, and not the stored rank 17. The stored rank
    // only decides whether a number appears: 10000 or null gives the dash.
    EXPECT_EQ(Echtzeitrangliste::Rangfeld(3, 17), QStringLiteral("0003"));
    EXPECT_EQ(Echtzeitrangliste::Rangfeld(3, 10000), QStringLiteral("  - "));
    EXPECT_EQ(Echtzeitrangliste::Rangfeld(3, QVariant()), QStringLiteral("  - "));
}

// 21 * 25 % = 5.25 gives 6, while 20 * 25 % is exactly 5 and stays 5. Even 1 at 0.01 % yields one
// prize; only a zero count or quota yields none.
TEST(Echtzeitrangliste, prize_count_is_the_quota_rounded_up)
{
    const struct
    {
        qint64 gesetzt;
        double prozent;
        qint64 n;
    } fälle[] = {{12, 33.33, 4}, {20, 25, 5},   {21, 25, 6}, {100, 33.33, 34},
                 {100, 25, 25},  {0, 33.33, 0}, {10, 0, 0},  {1, 0.01, 1}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.gesetzt);
        EXPECT_EQ(Echtzeitrangliste::Preiszahl(f.gesetzt, f.prozent), f.n);
    }
}

class Echtzeitrangliste_ : public StammdatenTestumgebung
{
protected:
    // Stores one evaluated row. The rank 1 stands for any value that Rangfeld accepts; 10000 makes
    // the dash appear.
    void Zeile(const char* name, double geschwindigkeit, int rang = 1)
    {
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("Auswertung"),
                      {{QStringLiteral("Name"), QString::fromUtf8(name)},
                       {QStringLiteral("Land"), QStringLiteral("D")},
                       {QStringLiteral("Geschwindigkeit"), geschwindigkeit},
                       {QStringLiteral("Rang"), rang}});
    }
    // Clears RV first, so that the quota inserted here is the only one Preisquote can find.
    void Quote(double prozent)
    {
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("RV"), {{QStringLiteral("ProzentPreise"), prozent}});
    }
    // Rank field and name of each line.
    static QStringList Köpfe(const QStringList& zeilen)
    {
        QStringList köpfe;
        for (const QString& z : zeilen)
            köpfe << z.left(4) + z.mid(6, 20).trimmed();
        return köpfe;
    }
    // The base SetUp has to run first because the inserts use its database. RV is left empty, and
    // the rows go in out of speed order so that a list in the right order proves the sorting. D
    // and E have the same speed.
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        Zeile("E", 1200);
        Zeile("A", 1500);
        Zeile("G", 1000, 10000);
        Zeile("C", 1300, 10000);
        Zeile("D", 1200);
        Zeile("B", 1400);
        Zeile("F", 1100, 10000);
    }
};

TEST_F(Echtzeitrangliste_, ties_at_the_nth_place_stay_in_the_prize_list_and_never_in_both)
{
    // With RV empty the quota falls back to 33.33.
    EXPECT_DOUBLE_EQ(Echtzeitrangliste::Preisquote(*Datenbank), 33.33);
    // 12 set at 33.33 %: n = 4, and D ties with E (stored first) at the fourth place.
    auto listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 7);
    // C has no rank of its own but still uses up the third position, so E is 0004. D makes the
    // list five long although n is 4.
    EXPECT_EQ(Köpfe(listen.flugdaten), QStringList({"0001A", "0002B", "  - C", "0004E", "0005D"}));
    EXPECT_EQ(Köpfe(listen.letzten), QStringList({"  - F", "  - G"}));
    // More constated than evaluated rows: the rest once, nothing of the prize list again.
    listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 20);
    EXPECT_EQ(listen.letzten.size(), 2);
    // c - n bounds the second list.
    listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 5);
    // 5 - 4 = 1 leaves room for F only; with 4 constated the room is 0 and the list stays empty.
    EXPECT_EQ(Köpfe(listen.letzten), QStringList({"  - F"}));
    listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 4);
    EXPECT_TRUE(listen.letzten.isEmpty());
}

TEST_F(Echtzeitrangliste_, quota_from_rv_zero_lists_only_the_constated)
{
    Quote(25);
    EXPECT_DOUBLE_EQ(Echtzeitrangliste::Preisquote(*Datenbank), 25);
    // 8 * 25 % = 2 prizes, and 7 - 2 = 5 places take the five remaining rows.
    auto listen = Echtzeitrangliste::Bilden(*Datenbank, 8, 7);
    EXPECT_EQ(Köpfe(listen.flugdaten), QStringList({"0001A", "0002B"}));
    EXPECT_EQ(listen.letzten.size(), 5);
    Quote(0);
    listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 3);
    EXPECT_TRUE(listen.flugdaten.isEmpty());
    // The second list shows the dash for A and B as well, though their stored rank is 1.
    EXPECT_EQ(Köpfe(listen.letzten), QStringList({"  - A", "  - B", "  - C"}));
    // More prizes than rows: every row once.
    Quote(100);
    // n is 12 but only seven rows exist, so the prize list takes them all.
    listen = Echtzeitrangliste::Bilden(*Datenbank, 12, 12);
    EXPECT_EQ(listen.flugdaten.size(), 7);
    EXPECT_TRUE(listen.letzten.isEmpty());
}
