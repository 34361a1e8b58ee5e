/*
 * Tests the judge of database repairs: BestandLesen, which reads a file's rows by table and key,
 * and LaufPrüfen, which compares the rows before and after a repair with the messages shown. The
 * first test uses a real SQLite file. The others work on small tables in memory: each case alters
 * a copy of the sound rows, states what the damage hit and gives the message, and the kinds of
 * violation found must match its list exactly.
 */
#include "Reparaturbefund.h"
#include "Datenbankverbindung.h"

#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Values SQLite keeps apart are read apart: a row kept with 1.0, '1', X'31' or NULL in place of
// 1 is another row.
TEST(Reparaturbefund, rows_are_read_with_their_exact_values)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("Werte.mdb");
    {
        // The handle goes out of scope with the block, before BestandLesen opens the file by its
        // path.
        auto db = Datenbankverbindung::Anlegen(datei);
        // The column has no type on purpose: SQLite then converts nothing on storing, so 1.0 stays
        // a real number and '1' a text.
        db->Ausführen("CREATE TABLE Werte (Wert)");
        db->Ausführen("INSERT INTO Werte (rowid, Wert) VALUES (1, 1), (2, 1.0), (3, '1'), "
                      "(4, X'31'), (5, NULL), (6, 1)");
    }

    const Tabellenzeilen zeilen = BestandLesen(datei).value("Werte");

    ASSERT_EQ(zeilen.size(), 6);
    // Five values give a set of five only if no two of them read alike.
    EXPECT_EQ(
        QSet<QByteArray>({zeilen["1"], zeilen["2"], zeilen["3"], zeilen["4"], zeilen["5"]}).size(),
        5);
    // The same value under another key reads the same, so the differences above come from the
    // values and not from the keys.
    EXPECT_EQ(zeilen["1"], zeilen["6"]);
    // The condition names the rows to leave out: of six rows the one with NULL goes, and five
    // remain.
    EXPECT_EQ(BestandLesen(datei, {"Werte"}, {{"Werte", "Wert IS NULL"}}).value("Werte").size(), 5);
}

// Builds the repair's message around a list of tables such as "Mit (1 von 3 fehlen), Ohne", where
// the count in brackets may be absent.
QString Meldung(const QString& tabellen)
{
    return QStringLiteral("Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht alle "
                          "Datensätze der Tabellen %1 konnten gelesen werden; der Stand vor der "
                          "Reparatur liegt in \"Copy.mdb\".")
        .arg(tabellen);
}

struct Urteilsfall
{
    // Also becomes the name of the test, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    std::function<void(Bestand&)> ändern; // the repair's rows from the sound ones
    QStringList meldungen;
    // True where the damage hit no table's rows, only an index: a lost row is then a violation
    // even if the message tells it correctly.
    bool ohneVerlust;
    // Compared as a list, so number and order count; empty means that the repair passes.
    QList<Verstoß> erwartet;
    // Such a table may be named without a count though it lost nothing, unless a whole index
    // proves its rows complete. Cases that leave these last two fields out get empty sets.
    QSet<QString> getroffen = {};      // the tables whose own pages the damage hit
    // Being named without a count is allowed here as well, but a count of rows that were not lost
    // stays a false alarm.
    QSet<QString> ohneDefinition = {}; // the tables whose definitions the damage took
};

class Urteile : public ::testing::TestWithParam<Urteilsfall>
{
};

// The sound file: "Mit" of three rows with an index left whole by the damage, "Ohne" of two
// rows with none.
TEST_P(Urteile, each_repair_is_judged_by_its_rows_and_its_message)
{
    const Urteilsfall& fall = GetParam();
    const Bestand heil{{"Mit", {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
                       {"Ohne", {{"1", "x"}, {"2", "y"}}}};
    // A copy, since LaufPrüfen needs the sound rows unchanged beside the repaired ones.
    Bestand nachher = heil;
    fall.ändern(nachher);
    Schadenslage lage;
    // The same in every case: the rows of "Mit" can be counted from its index, so a loss there
    // must be told with its number, while "Ohne" may be named without one.
    lage.ganzeZeugen = {"Mit"};
    lage.ohneVerlust = fall.ohneVerlust;
    lage.getroffen = fall.getroffen;
    lage.ohneDefinition = fall.ohneDefinition;

    QList<Verstoß> arten;
    // Only the kind of each finding is compared.
    for (const Befund& befund : LaufPrüfen(heil, lage, nachher, fall.meldungen))
        arten.append(befund.art);

    EXPECT_EQ(arten, fall.erwartet);
}

const auto nichts = [](Bestand&) {};
// Leaves two of the three rows of "Mit", so the exact message is "1 von 3 fehlen".
const auto mitOhneDritte = [](Bestand& b) { b["Mit"].remove("3"); };

// The cases start from a correct run and change one thing at a time. With one of three rows of
// "Mit" gone, "1 von 3" passes, "2 von 3" and "1 von 4" are wrong numbers, the bare name lacks its
// number and no message at all hides the loss. A count for "Ohne" is optional, but one that is
// given must be right.
INSTANTIATE_TEST_SUITE_P(
    Reparaturbefund, Urteile,
    ::testing::Values(
        Urteilsfall{"nothing_lost_nothing_told", nichts, {}, false, {}},
        Urteilsfall{
            "loss_told_exactly", mitOhneDritte, {Meldung("Mit (1 von 3 fehlen)")}, false, {}},
        Urteilsfall{"loss_untold", mitOhneDritte, {}, false, {Verstoß::Verschwiegen}},
        Urteilsfall{"count_too_high",
                    mitOhneDritte,
                    {Meldung("Mit (2 von 3 fehlen)")},
                    false,
                    {Verstoß::ZahlFalsch}},
        Urteilsfall{"total_not_the_sound_files",
                    mitOhneDritte,
                    {Meldung("Mit (1 von 4 fehlen)")},
                    false,
                    {Verstoß::ZahlFalsch}},
        Urteilsfall{"no_count_though_an_index_is_whole",
                    mitOhneDritte,
                    {Meldung("Mit")},
                    false,
                    {Verstoß::ZahlFehlt}},
        Urteilsfall{"no_count_where_no_index_is_whole",
                    [](Bestand& b) { b["Ohne"].remove("2"); },
                    {Meldung("Ohne")},
                    false,
                    {}},
        Urteilsfall{"a_count_where_no_index_is_whole_is_exact",
                    [](Bestand& b) { b["Ohne"].remove("2"); },
                    {Meldung("Ohne (2 von 2 fehlen)")},
                    false,
                    {Verstoß::ZahlFalsch}},
        Urteilsfall{"a_table_lost_whole",
                    [](Bestand& b) { b.remove("Mit"); },
                    {Meldung("Mit (3 von 3 fehlen)")},
                    false,
                    {}},
        Urteilsfall{"two_tables_told",
                    [](Bestand& b) {
                        // One message covers both losses: "Mit" with its number, "Ohne" by name
                        // alone.
                        b["Mit"].remove("3");
                        b["Ohne"].remove("1");
                    },
                    {Meldung("Mit (1 von 3 fehlen), Ohne")},
                    false,
                    {}},
        Urteilsfall{"altered_row",
                    [](Bestand& b) { b["Mit"]["2"] = "B"; },
                    {},
                    false,
                    {Verstoß::VeränderteZeile}},
        Urteilsfall{"foreign_row",
                    [](Bestand& b) { b["Mit"]["4"] = "d"; },
                    {},
                    false,
                    {Verstoß::FremdeZeile}},
        Urteilsfall{"false_alarm", nichts, {Meldung("Ohne")}, false, {Verstoß::Fehlalarm}},
        Urteilsfall{"a_hit_table_no_index_vouches_for_named_without_a_count",
                    nichts,
                    {Meldung("Ohne")},
                    false,
                    {},
                    {"Ohne"}},
        Urteilsfall{"a_hit_table_a_whole_index_vouches_for_named",
                    nichts,
                    {Meldung("Mit")},
                    false,
                    {Verstoß::Fehlalarm},
                    {"Mit"}},
        Urteilsfall{"a_hit_table_told_with_a_count_of_a_loss_it_did_not_have",
                    nichts,
                    {Meldung("Ohne (1 von 2 fehlen)")},
                    false,
                    {Verstoß::Fehlalarm},
                    {"Ohne"}},
        // Nothing witnesses that a table whose definition was lost held no rows.
        Urteilsfall{"a_table_without_its_definition_told_though_it_lost_nothing",
                    nichts,
                    {Meldung("Ohne")},
                    false,
                    {},
                    {},
                    {"Ohne"}},
        Urteilsfall{"a_table_without_its_definition_told_with_a_loss_it_did_not_have",
                    nichts,
                    {Meldung("Ohne (2 von 2 fehlen)")},
                    false,
                    {Verstoß::Fehlalarm},
                    {},
                    {"Ohne"}},
        Urteilsfall{"a_table_the_file_lacks_named",
                    nichts,
                    {Meldung("Dritte")},
                    false,
                    {Verstoß::Fehlalarm}},
        Urteilsfall{"a_row_lost_to_damage_of_an_index",
                    mitOhneDritte,
                    {Meldung("Mit (1 von 3 fehlen)")},
                    true,
                    {Verstoß::VerlustOhneTabelle}},
        Urteilsfall{"another_message",
                    nichts,
                    {"Fehler 3022 ist aufgetreten!\nDie Änderungen wurden nicht gespeichert."},
                    false,
                    {Verstoß::AndereMeldung}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
