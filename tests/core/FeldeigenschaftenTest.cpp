/*
 * Checks that FeldEigenschaftenSetzen() changes one column of an existing SQLite table so that it
 * is optional and has the given default, while the rows and the rest of the table's wording stay.
 * Each case gives the column definition before and after; createTable() puts both into the same
 * table text, and the result is compared with the wording in sqlite_master.
 */
#include "Feldeigenschaften.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankfehler.h"

namespace {

struct Spaltenfall
{
    const char* name;
    const char* vorher;  // the column definition as created
    const char* nachher; // as it reads afterwards
};

class Feldeigenschaften : public DatenbankTestumgebung,
                          public ::testing::WithParamInterface<Spaltenfall>
{
protected:
    // The comma inside the default of Rest and the CHECK behind the columns are traps: splitting
    // the definition at each comma would cut it in the wrong places.
    static QString createTable(const QString& spalte)
    {
        return QStringLiteral(
                   "CREATE TABLE t (ID INTEGER PRIMARY KEY, %1, Rest TEXT DEFAULT 'r,s', "
                   "CHECK (Rest <> 'x'))")
            .arg(spalte);
    }
};

TEST_P(Feldeigenschaften, a_field_becomes_optional_with_its_default_and_keeps_the_rest)
{
    const Spaltenfall& fall = GetParam();
    // The reference below leads nowhere; only its wording matters here.
    Datenbank->Ausführen("PRAGMA foreign_keys=OFF");
    Datenbank->Ausführen(createTable(fall.vorher));
    Datenbank->Ausführen("INSERT INTO t (ID, Email) VALUES (1, 'a@b.de')");

    const bool geändert = FeldEigenschaftenSetzen(*Datenbank, "T", "EMAIL", QString(""));

    // One side is made a QString so that texts are compared and not two pointers. Only the case
    // "schon_so" expects no change.
    EXPECT_EQ(geändert, QString(fall.vorher) != fall.nachher);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT sql FROM sqlite_master WHERE name='t'"),
              QVariant(createTable(fall.nachher)));
    Datenbank->Ausführen("INSERT INTO t (ID) VALUES (2)");
    Datenbank->Ausführen("INSERT INTO t (ID, Email) VALUES (3, NULL), (4, '')");
    // quote() turns the NULL of row 3 into text, as group_concat() would skip a NULL. Row 2 was
    // inserted without an Email and shows the new default.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(quote(Email)) FROM t"),
              QVariant("'a@b.de','',NULL,''"));
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_FALSE(FeldEigenschaftenSetzen(*Datenbank, "t", "Email", QString("")));
    // The table's other rules still hold.
    EXPECT_NE(FehlerBei([] { Datenbank->Ausführen("INSERT INTO t (ID, Rest) VALUES (5, 'x')"); }),
              0);
}

// NOT NULL, CHECK and the old default go, along with a constraint's name and conflict clause.
// Type, COLLATE and REFERENCES stay, and the new default is put at the end. The case names become
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Feldeigenschaften, Feldeigenschaften,
    ::testing::Values(Spaltenfall{"pflichtfeld", "\"Email\" TEXT(50) NOT NULL DEFAULT 'kein'",
                                  "\"Email\" TEXT(50) DEFAULT ''"},
                      Spaltenfall{"benannte_regeln",
                                  "Email TEXT(80) CONSTRAINT pflicht NOT NULL ON CONFLICT ABORT "
                                  "CHECK (Email <> '' AND Email <> ',') COLLATE NOCASE",
                                  "Email TEXT(80) COLLATE NOCASE DEFAULT ''"},
                      Spaltenfall{"eckige_klammern",
                                  "[Email] VARCHAR (40) DEFAULT -1 COLLATE NOCASE",
                                  "[Email] VARCHAR (40) COLLATE NOCASE DEFAULT ''"},
                      Spaltenfall{"ausdruck_und_verweis",
                                  "email TEXT DEFAULT ('a,b') REFERENCES x(y) ON DELETE CASCADE",
                                  "email TEXT REFERENCES x(y) ON DELETE CASCADE DEFAULT ''"},
                      Spaltenfall{"schon_so", "\"Email\" TEXT(254) COLLATE NOCASE DEFAULT ''",
                                  "\"Email\" TEXT(254) COLLATE NOCASE DEFAULT ''"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam() must not be called here. A
// missing table has an error number of its own.
TEST_F(Feldeigenschaften, a_missing_field_gives_3265)
{
    EXPECT_EQ(FehlerBei([] { FeldEigenschaftenSetzen(*Datenbank, "Züchter", "Email", 0); }),
              Fehlernummer::FeldNichtGefunden);
    EXPECT_EQ(FehlerBei([] { FeldEigenschaftenSetzen(*Datenbank, "Fehlt", "Email", 0); }),
              Fehlernummer::TabelleNichtGefunden);
}

} // namespace
