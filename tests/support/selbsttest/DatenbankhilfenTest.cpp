/*
 * Checks the row count helper against a table of four rows whose name needs quoting in SQL, with
 * no condition, with a literal one and with values bound to placeholders.
 */
#include "Datenbankhilfen.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"

namespace {

class Datenbankhilfen : public DatenbankTestumgebung
{
};

TEST_F(Datenbankhilfen, anzahl_counts_a_tables_rows_or_those_that_meet_a_condition)
{
    Datenbank->Ausführen("CREATE TABLE \"Zähl Tabelle\" (Wert INTEGER)");
    for (int wert : {1, 2, 2, 3})
        Datenbank->Ausführen("INSERT INTO \"Zähl Tabelle\" (Wert) VALUES (?)", {wert});

    EXPECT_EQ(Anzahl(*Datenbank, "Zähl Tabelle"), 4);
    EXPECT_EQ(Anzahl(*Datenbank, "Zähl Tabelle", "Wert=2"), 2);
    // Three rows exceed 1: 2, 2 and 3.
    EXPECT_EQ(Anzahl(*Datenbank, "Zähl Tabelle", "Wert>?", {1}), 3);
    EXPECT_EQ(Anzahl(*Datenbank, "Zähl Tabelle", "Wert=?", {9}), 0);
}

} // namespace
