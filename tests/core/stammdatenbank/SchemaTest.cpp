/*
 * Checks the schema of the base database and the installation that puts it into a program folder.
 * The schema tests send plain SQL to the shared Datenbank and look at what SQLite stored, refused,
 * cascaded or filled in, partly on empty tables and partly on the rows that SchemaMitDaten inserts
 * before each test. Rules that differ only in their data are parameter structs holding the
 * statements and the expected outcome. The installation tests work on folders instead, and open
 * the resulting "Stamm.mdb" through a connection of their own.
 */
#include "Schema.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankabbild.h"
#include "Datenbankfehler.h"
#include "Datenbankumbau.h"
#include "Installation.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Clubs 1 and 2; fanciers 1 and 2 in club 1, fancier 3 in club 2; pigeons 1, 2 of fancier 1,
// 3 of fancier 2, 4 of fancier 3; races 1 and 2; fancier 1 in both races with pigeon 1 and in
// race 1 also with pigeon 2; fanciers 2 and 3 in race 1 with their pigeons.
class SchemaMitDaten : public DatenbankTestumgebung
{
protected:
    void SetUp() override
    {
        // The base class has to set up first, since the statements below need its Datenbank. They
        // run parents before children, because the relations are already in force: clubs,
        // fanciers, pigeons, then places, races and the race data. No IDs are given, so the later
        // statements rely on counters that start at 1 and follow the order of insertion. Fancier
        // 'C' thus has ID 3, although its number within club 2 is 1.
        DatenbankTestumgebung::SetUp();
        for (const char* sql : {
                 "INSERT INTO Vereine (VNr, Name) VALUES (1, 'Eins')",
                 "INSERT INTO Vereine (VNr, Name) VALUES (2, 'Zwei')",
                 "INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, 1, 'A')",
                 "INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, 2, 'B')",
                 "INSERT INTO Züchter (VNr, ZNr, Name) VALUES (2, 1, 'C')",
                 "INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) VALUES "
                 "(1, 'D', 24, 6013, 1), (1, 'D', 24, 6013, 2), (2, 'D', 24, 6013, 3), "
                 "(3, 'NL', 23, 0, 1)",
                 "INSERT INTO Orte (Name, Länge, Breite) VALUES ('Ort', 5012345, 51123400)",
                 "INSERT INTO Flüge (Nummer, OrtID) VALUES (1, 1), (2, 1)",
                 "INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (1, 1), (2, 1), "
                 "(1, 2), (1, 3)",
                 "INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES "
                 "(1, 1, 1), (1, 1, 2), (2, 1, 1), (1, 2, 3), (1, 3, 4)",
                 "INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer) VALUES (1, 1, 1)",
                 "INSERT INTO PlovaDaten (ZüchterID, Ring) VALUES (1, '12AB34CDFF')",
             })
            Datenbank->Ausführen(sql);
    }

    // Returns the single value of a query as text. With group_concat over a sorted subquery, a
    // whole column becomes one string that can be compared at once.
    static QString liste(const QString& sql) { return Datenbank->Einzelwert(sql).toString(); }
};

// One rule of the schema, shown by statements of which the last is put to the test and the earlier
// ones only prepare it.
struct Regel
{
    const char* name;
    // Must hold at least one statement, as the test takes the last with back().
    QStringList anweisungen;
    long fehler; // of the last statement; 0 = stored
};

// Joins the filled database with the rule under test. GoogleTest makes a new fixture for each case
// and SetUp runs again, so a row stored by one rule is not seen by the next.
class Schlüsselregeln : public SchemaMitDaten, public ::testing::WithParamInterface<Regel>
{
};

TEST_P(Schlüsselregeln, the_database_keeps_its_unique_keys_and_relations)
{
    const Regel& regel = GetParam();
    // The preparing statements run outside FehlerBei, so an error in one of them fails the test
    // and is not mistaken for the expected number. With a single statement the loop does nothing;
    // with three, as in the case of the two foreign fanciers, the first two run here.
    for (qsizetype i = 0; i + 1 < regel.anweisungen.size(); ++i)
        Datenbank->Ausführen(regel.anweisungen[i]);

    EXPECT_EQ(FehlerBei([&] { Datenbank->Ausführen(regel.anweisungen.back()); }), regel.fehler);
}

// 3022 is expected where a unique key is already taken, 3201 where the row referred to does not
// exist. The cases also show what belongs to a key. Rings are compared without regard to case, so
// 'nl' collides with 'NL', while another year makes another ring. Places collide by coordinates
// even under a new name. Pigeon 1 cannot enter race 1 again under fancier 2, so the fancier is no
// part of that key. Pigeon 3 cannot enter race 2, because fancier 2 has no row for that race.
INSTANTIATE_TEST_SUITE_P(
    Schema, Schlüsselregeln,
    ::testing::Values(
        Regel{"zweiter_verein_gleicher_nummer", {"INSERT INTO Vereine (VNr) VALUES (1)"}, 3022},
        Regel{"zweite_taube_gleichen_rings",
              {"INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
               "VALUES (2, 'D', 24, 6013, 1)"},
              3022},
        Regel{"ring_klein_geschrieben",
              {"INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
               "VALUES (3, 'nl', 23, 0, 1)"},
              3022},
        Regel{"gleicher_ring_anderer_jahrgang",
              {"INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
               "VALUES (2, 'D', 25, 6013, 1)"},
              0},
        Regel{"zweiter_flug_gleicher_nummer",
              {"INSERT INTO Flüge (Nummer, OrtID) VALUES (2, 1)"},
              3022},
        Regel{"zweiter_ort_gleicher_koordinaten",
              {"INSERT INTO Orte (Name, Länge, Breite) VALUES ('Neu', 5012345, 51123400)"},
              3022},
        Regel{"zweiter_zuechter_gleicher_nummern",
              {"INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr) VALUES (0, 0, 1, 0, 2)"},
              3022},
        Regel{"zweiter_zaehler_gleicher_id",
              {"INSERT INTO Züchter (ID, VNr, ZNr) VALUES (1, 2, 9)"},
              3022},
        Regel{"zuechter_ohne_verein", {"INSERT INTO Züchter (VNr, ZNr) VALUES (7, 1)"}, 3201},
        Regel{
            "zuechter_in_fehlenden_verein_verlegt", {"UPDATE Züchter SET VNr=7 WHERE ID=1"}, 3201},
        Regel{"fremder_zuechter_ohne_verein_100",
              {"INSERT INTO Züchter (VNr, FremdVerein, ZNr) VALUES (100, 7, 1)"},
              3201},
        Regel{"fremde_zuechter_nur_im_echten_verein_verschieden",
              {"INSERT INTO Vereine (VNr) VALUES (100)",
               "INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr) VALUES (12, 34, 100, 7, 1)",
               "INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr) VALUES (12, 34, 100, 8, 1)"},
              0},
        Regel{"taube_ohne_zuechter",
              {"INSERT INTO Tauben (ZüchterID, Land, LfdNr) VALUES (99, 'D', 77)"},
              3201},
        Regel{"zweite_zuechterflugdaten",
              {"INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (1, 1)"},
              3022},
        Regel{"zweite_taubenflugdaten_einer_taube",
              {"INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES (1, 2, 1)"},
              3022},
        Regel{"taube_in_zweitem_flug",
              {"INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES (2, 1, 2)"},
              0},
        Regel{"taubenflugdaten_ohne_zuechterflugdaten",
              {"INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES (2, 2, 3)"},
              3201},
        Regel{"taubenflugdaten_ohne_taube",
              {"INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES (1, 1, 99)"},
              3201},
        Regel{"zweite_uhr_gleicher_nummer",
              {"INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer) VALUES (1, 1, 1)"},
              3022},
        Regel{"zweiter_plovasatz_gleichen_rings",
              {"INSERT INTO PlovaDaten (ZüchterID, Ring) VALUES (1, '12ab34cdff')"},
              3022}),
    [](const auto& info) { return std::string(info.param.name); });

// A single deletion and the rows that must remain afterwards. The lists are compared as text, so
// they have to be sorted and joined by commas just as the queries of the test deliver them.
struct Löschregel
{
    const char* name;
    const char* anweisung;
    const char* züchter;          // IDs left
    const char* tauben;           // IDs left
    const char* züchterflugdaten; // race:fancier left
    const char* taubenflugdaten;  // race:pigeon left
};

class Löschregeln : public SchemaMitDaten, public ::testing::WithParamInterface<Löschregel>
{
};

TEST_P(Löschregeln, deleting_a_row_takes_what_hangs_on_it)
{
    const Löschregel& regel = GetParam();

    // This one statement is all that is deleted by hand; whatever else disappears has to go
    // through the relations of the schema.
    Datenbank->Ausführen(regel.anweisung);

    EXPECT_EQ(liste("SELECT group_concat(ID) FROM (SELECT ID FROM Züchter ORDER BY ID)"),
              regel.züchter);
    EXPECT_EQ(liste("SELECT group_concat(ID) FROM (SELECT ID FROM Tauben ORDER BY ID)"),
              regel.tauben);
    // Sorted by race and then fancier, so the text does not depend on the order in which SQLite
    // visits the rows.
    EXPECT_EQ(liste("SELECT group_concat(k) FROM (SELECT Flugnummer||':'||ZüchterID AS k FROM "
                    "Züchterflugdaten ORDER BY Flugnummer, ZüchterID)"),
              regel.züchterflugdaten);
    EXPECT_EQ(liste("SELECT group_concat(k) FROM (SELECT Flugnummer||':'||TaubenID AS k FROM "
                    "Taubenflugdaten ORDER BY Flugnummer, TaubenID)"),
              regel.taubenflugdaten);
}

// Deletion runs downwards and not back up. Taking fancier 1 out of race 1 removes the entries 1:1
// and 1:2 of that fancier's pigeons, but leaves the pigeons themselves and race 2. Deleting pigeon
// 1 removes its entries in both races and keeps the fancier's row 2:1, although no pigeon is left
// in it. Deleting club 1 goes through all levels: fanciers 1 and 2, pigeons 1 to 3 and their race
// data, so that only fancier 3 with pigeon 4 remains.
INSTANTIATE_TEST_SUITE_P(
    Schema, Löschregeln,
    ::testing::Values(Löschregel{"zuechter_eines_flugs",
                                 "DELETE FROM Züchterflugdaten WHERE Flugnummer=1 AND ZüchterID=1",
                                 "1,2,3", "1,2,3,4", "1:2,1:3,2:1", "1:3,1:4,2:1"},
                      Löschregel{"taube", "DELETE FROM Tauben WHERE ID=1", "1,2,3", "2,3,4",
                                 "1:1,1:2,1:3,2:1", "1:2,1:3,1:4"},
                      Löschregel{"zuechter", "DELETE FROM Züchter WHERE ID=1", "2,3", "3,4",
                                 "1:2,1:3", "1:3,1:4"},
                      Löschregel{"verein", "DELETE FROM Vereine WHERE VNr=1", "3", "4", "1:3",
                                 "1:4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemaMitDaten, a_renumbered_club_takes_its_fanciers_along)
{
    // Club 1 has fanciers, so the new number must be carried over to them in the same statement,
    // or their rows would point to a missing club. Fanciers 1 and 2 change to 5, fancier 3 keeps
    // 2.
    Datenbank->Ausführen("UPDATE Vereine SET VNr=5 WHERE VNr=1");

    EXPECT_EQ(liste("SELECT group_concat(VNr) FROM (SELECT VNr FROM Züchter ORDER BY ID)"),
              "5,5,2");
}

TEST_F(SchemaMitDaten, new_rows_start_with_the_defaults_the_commands_rely_on)
{
    // The fancier's row for race 2 has to come first, as the pigeon's row below refers to it.
    Datenbank->Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (2, 2)");
    Datenbank->Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) "
                         "VALUES (2, 2, 3)");
    // Counts up without setting a start value. In SQL, Null + 1 is Null, so the 1 expected below
    // is reached only if the field began at 0.
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=TGesetzt+1 WHERE Flugnummer=2 "
                         "AND ZüchterID=2");
    Datenbank->Ausführen("INSERT INTO Auswertung (ZüchterID) VALUES (2)");

    EXPECT_EQ(Datenbank->Einzelwert("SELECT TGesetzt FROM Züchterflugdaten WHERE Flugnummer=2 "
                                    "AND ZüchterID=2"),
              QVariant(1));
    auto flugdaten =
        Datenbank->Abfrage("SELECT * FROM Taubenflugdaten WHERE Flugnummer=2 AND TaubenID=3");
    EXPECT_TRUE(flugdaten.Wert("Ankunft").isNull());
    // The first four fields are the three key fields and Ankunft, which stays Null. The ones
    // behind them have to start at 0. The test thus depends on the order of the fields in the
    // table.
    for (const QString& feld : flugdaten.Feldnamen().mid(4)) {
        SCOPED_TRACE(feld.toStdString());
        EXPECT_EQ(flugdaten.Wert(feld), QVariant(0));
    }
    auto auswertung = Datenbank->Abfrage("SELECT * FROM Auswertung");
    // Rang is the exception among the defaults, since it starts at 10000 and not at 0.
    EXPECT_EQ(auswertung.Wert("Rang"), QVariant(10000));
    EXPECT_EQ(auswertung.Wert("UD"), QVariant(0));
}

TEST_F(SchemaMitDaten, single_fields_keep_their_fractions_in_sql_arithmetic)
{
    // The conversion has to run before the updates: the base table Taubenflugdaten has no Punkte
    // and Aspunkte yet, and UD is still a LONG.
    DatenbankKonvertieren(*Datenbank);
    // One value is bound as a floating-point number and one as a whole number; both must end up as
    // real.
    Datenbank->Ausführen("UPDATE Taubenflugdaten SET Punkte=?, Aspunkte=? WHERE TaubenID=4",
                         {3.0, 7});
    Datenbank->Ausführen("INSERT INTO RV (ProzentPreise) VALUES (?)", {3.0});
    Datenbank->Ausführen("INSERT INTO Auswertung (ZüchterID, UD) VALUES (1, 5)");

    // SQLite divides two integers without a fraction, so 3/2 would give 1 and 7/2 would give 3.
    // The results 1.5 and 3.5 need the values to be stored as real.
    EXPECT_EQ(liste("SELECT typeof(Punkte) || ' ' || (Punkte/2) || ' ' || typeof(Aspunkte) || "
                    "' ' || (Aspunkte/2) FROM Taubenflugdaten WHERE TaubenID=4"),
              "real 1.5 real 3.5");
    EXPECT_EQ(liste("SELECT typeof(ProzentPreise) || ' ' || (ProzentPreise/2) FROM RV"),
              "real 1.5");
    // Here the whole number 5 came as a literal in the SQL, and 5/2 must still be 2.5.
    EXPECT_EQ(liste("SELECT typeof(UD) || ' ' || (UD/2) FROM Auswertung"), "real 2.5");
    for (const auto& [tabelle, feld] :
         {std::pair{"Taubenflugdaten", "Punkte"}, std::pair{"RV", "ProzentPreise"},
          std::pair{"Auswertung", "UD"}}) {
        SCOPED_TRACE(feld);
        for (const Feldinfo& info : Datenbank->Felder(tabelle))
            if (info.name == feld) {
                // The declared name carries the behaviour checked above. SQLite stores whole
                // numbers as real in a column declared FLOAT, whereas a name it does not know,
                // such as SINGLE, would let 3.0 become the integer 3.
                EXPECT_EQ(info.typname, "FLOAT");
                EXPECT_EQ(info.typ, Feldtyp::Single);
            }
    }
}

TEST_F(SchemaMitDaten, counters_are_never_given_twice)
{
    // The highest ID is deleted because this is where counters differ: a plain SQLite row ID would
    // continue from the largest one left and give 3 again. The new fancier has to get 4, so that a
    // number noted elsewhere for the deleted one cannot point to another.
    Datenbank->Ausführen("DELETE FROM Züchter WHERE ID=3");
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (2, 5)");

    EXPECT_EQ(Datenbank->LetzteEingefügteID(), 4);
}

// Runs on the base database without the rows of SchemaMitDaten, which the check for empty tables
// depends on.
class Basisschema : public DatenbankTestumgebung
{
};

TEST_F(Basisschema, the_base_database_holds_the_base_tables_and_nothing_else)
{
    // The lists are compared element by element, so the order counts as well as the names. A new
    // base table has to be added here at its place.
    const QStringList namen{"RV",
                            "Vereine",
                            "Züchter",
                            "Tauben",
                            "Orte",
                            "Verbandsorte",
                            "ZüchterEntfernungen",
                            "Flüge",
                            "Züchterflugdaten",
                            "Taubenflugdaten",
                            "Uhren",
                            "Geldsätze",
                            "Auswertung",
                            "Preisliste",
                            "Züchterzettel",
                            "PlovaDaten",
                            "TaurisDaten"};

    EXPECT_EQ(Datenbank->Tabellen(), namen);
    for (const QString& tabelle : namen)
        EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabelle)),
                  QVariant(0));
}

// Every field of the base tables with its declared type and default (Felderabbild).
struct Tabellenfelder
{
    // Name of the table, followed in felder by the whole text expected for it.
    const char* tabelle;
    const char* felder;
};

class Basisfelder : public DatenbankTestumgebung,
                    public ::testing::WithParamInterface<Tabellenfelder>
{
};

TEST_P(Basisfelder, every_base_table_holds_its_fields_with_their_types_and_defaults)
{
    // As std::string the text is compared by content, character by character. A changed order of
    // fields therefore fails just like a changed type or default.
    EXPECT_EQ(Felderabbild(*Datenbank, GetParam().tabelle).toStdString(), GetParam().felder);
}

// Each entry reads as name, type and, after an equals sign, the default; without that sign the
// field has none. The tests are named by their index from 0, as GoogleTest accepts only letters,
// digits and underscores in such names and Züchter or Flüge would not do. A failure in case 3 thus
// concerns Tauben.
INSTANTIATE_TEST_SUITE_P(
    Schema, Basisfelder,
    ::testing::Values(
        Tabellenfelder{"RV",
                       "KVNr INTEGER=0, RVNr BYTE=0, Name TEXT(30), NZeitvon DATETIME,"
                       " NZeitbis DATETIME, ProzentPreise FLOAT=0, Uhrenkontrolle DOUBLE=0,"
                       " Uhrendifferung FLOAT=0, Listenteilung FLOAT=0, PunkteproTeil FLOAT=0,"
                       " Zusatzpunkte FLOAT=0, Abstufung FLOAT=0, Zeitverrechnung FLOAT=0,"
                       " Überschrift TEXT(255)"},
        Tabellenfelder{"Vereine", "VNr BYTE, Name TEXT(30), Verband LONG=0"},
        Tabellenfelder{"Züchter",
                       "ID INTEGER key, KV INTEGER=0, RV BYTE=0, VNr BYTE, FremdVerein BYTE=0,"
                       " ZNr INTEGER=0, Name TEXT(20), Länge LONG=0, Breite LONG=0, Aktiv BIT=0,"
                       " Seriennummer LONG=0"},
        Tabellenfelder{"Tauben",
                       "ID INTEGER key, ZüchterID LONG, Land TEXT(255), Jahrgang BYTE=0,"
                       " Verband INTEGER=0, LfdNr LONG=0, Geschlecht TEXT(1), ERing TEXT(10),"
                       " RingInfo TEXT(255)"},
        Tabellenfelder{"Orte",
                       "ID INTEGER key, Name TEXT(20), Platz TEXT(20), Länge LONG=0, Breite LONG=0,"
                       " RVEntfernung INTEGER=0"},
        Tabellenfelder{
            "Verbandsorte",
            "ID INTEGER key, Name TEXT(20), PlatzLang TEXT(30), Länge LONG=0, Breite LONG=0"},
        Tabellenfelder{"ZüchterEntfernungen", "ZüchterID LONG, OrtID LONG, Entfernung LONG=0"},
        Tabellenfelder{"Flüge",
                       "Nummer BYTE, OrtID LONG, Auflaß DATETIME, Tage BYTE=0, Art INTEGER=0,"
                       " KV INTEGER=0, RV BYTE=0"},
        Tabellenfelder{"Züchterflugdaten", "Flugnummer BYTE, ZüchterID LONG, TGesetzt INTEGER=0"},
        Tabellenfelder{
            "Taubenflugdaten",
            "Flugnummer BYTE, ZüchterID LONG, TaubenID LONG, Ankunft DATETIME,"
            " Uhrnummer BYTE=0, Benennungen INTEGER=0, AktionSK INTEGER=0,"
            " Sonderserie INTEGER=0, Klasse1 INTEGER=0, Klasse2 INTEGER=0,"
            " Klasse3 INTEGER=0, Klasse4 INTEGER=0, Klasse5 INTEGER=0, Poul1 INTEGER=0,"
            " Poul2 INTEGER=0, Poul3 INTEGER=0, Poul4 INTEGER=0, Poul5 INTEGER=0,"
            " Sieg1 INTEGER=0, Sieg2 INTEGER=0, Sieg3 INTEGER=0, Sieg4 INTEGER=0,"
            " Sieg5 INTEGER=0, Toto1 INTEGER=0, Toto2 INTEGER=0, Toto3 INTEGER=0,"
            " Toto4 INTEGER=0, Toto5 INTEGER=0, SerieA1 INTEGER=0, SerieA2 INTEGER=0,"
            " SerieA3 INTEGER=0, SerieA4 INTEGER=0, SerieA5 INTEGER=0, SerieB1 INTEGER=0,"
            " SerieB2 INTEGER=0, SerieB3 INTEGER=0, SerieB4 INTEGER=0, SerieB5 INTEGER=0"},
        Tabellenfelder{"Uhren",
                       "Flugnummer BYTE, ZüchterID LONG, Uhrnummer BYTE, Gestellt DATETIME,"
                       " Kontrolle DATETIME, Kontrollschlag DATETIME, Faktor DOUBLE=0"},
        Tabellenfelder{
            "Geldsätze",
            "Flugnummer BYTE, ZüchterID LONG, SpielNr BYTE, K1 DOUBLE=0, K2 DOUBLE=0,"
            " K3 DOUBLE=0, K4 DOUBLE=0, K5 DOUBLE=0, K6 DOUBLE=0, K7 DOUBLE=0, K8 DOUBLE=0,"
            " K9 DOUBLE=0, Poul1 DOUBLE=0, Poul2 DOUBLE=0, Poul3 DOUBLE=0, Poul4 DOUBLE=0,"
            " Sieg1 DOUBLE=0, Sieg2 DOUBLE=0, Sieg3 DOUBLE=0, Sieg4 DOUBLE=0, Toto DOUBLE=0,"
            " SerieA DOUBLE=0, SerieB DOUBLE=0"},
        Tabellenfelder{
            "Auswertung",
            "ZüchterID LONG, Land TEXT(255), Jahrgang BYTE, Verband INTEGER, LfdNr LONG,"
            " Geschlecht TEXT(1), Benennungen INTEGER, AktionSK INTEGER, Ankunft DATETIME,"
            " Gestellt DATETIME, Faktor DOUBLE, KV INTEGER, RV BYTE, VNr BYTE, ZNr INTEGER,"
            " Name TEXT(20), FremdVerein BYTE, Entfernung LONG, UD LONG=0,"
            " Flugsekunden DOUBLE=0, Geschwindigkeit DOUBLE=0, Zeitverrechnung DATETIME,"
            " Rang INTEGER=10000, Punkte FLOAT=0, Aspunkte FLOAT=0,"
            " Listenteilung INTEGER=0"},
        Tabellenfelder{"Preisliste", "Eintrag LONGTEXT"},
        Tabellenfelder{"Züchterzettel",
                       "Kopf1 TEXT(255), Kopf2 TEXT(255), Kopf3 TEXT(255), Kopf4 TEXT(255),"
                       " Zettel LONGTEXT"},
        Tabellenfelder{
            "PlovaDaten",
            "ZüchterID LONG, Ring TEXT(10), Uhrzeit TEXT(6), Tag TEXT(2), OrtsID TEXT(4),"
            " Wettdaten TEXT(34), Status TEXT(1)"},
        Tabellenfelder{"TaurisDaten",
                       "ZüchterID LONG, UhrNr BYTE=0, Gestellt TEXT(20), Kontrolle TEXT(20),"
                       " Kontrollschlag TEXT(20), Taubenflugdaten LONGTEXT, FlugIDs TEXT(255),"
                       " Gesetzt INTEGER=0, Konstatiert INTEGER=0"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Basisschema, the_base_tables_are_older_than_the_upgrade)
{
    // Fields that must still be missing here, so that the upgrade finds tables without them.
    // Adding one to the base tables fails this test.
    const struct
    {
        const char* tabelle;
        const char* feld;
    } vomUpgrade[] = {
        {"Taubenflugdaten", "Aspunkte"},
        {"Taubenflugdaten", "Punkte"},
        {"Züchter", "ZuordPrint"},
        {"Züchter", "Email"},
        {"Züchter", "MGNummer"},
        {"Flüge", "Medaille"},
        {"Flüge", "Wetter"},
        {"Verbandsorte", "Zertifiziert"},
        {"Verbandsorte", "VerbandsID"},
        {"Orte", "VID"},
        {"Züchter", "Fernabschlag"},
        {"Züchter", "TaurisV9"},
        {"TaurisDaten", "Version"},
        {"PlovaDaten", "transponder"},
        {"Uhren", "transponder"},
        {"Auswertung", "UhrNummer"},
    };
    for (const auto& feld : vomUpgrade) {
        SCOPED_TRACE(std::string(feld.tabelle) + "." + feld.feld);
        // Both names are put in upper case, since a field that differs only in case would be the
        // same field to SQLite.
        for (const Feldinfo& vorhanden : Datenbank->Felder(feld.tabelle))
            EXPECT_NE(vorhanden.name.toUpper(), QString(feld.feld).toUpper());
    }
    // For whole tables the proof is the error: looking up the name has to fail with
    // TabelleNichtGefunden.
    for (const char* tabelle : {"LaufzeitBerechnungen", "Flugleiter", "BGSN", "TmpUhr",
                                "tmpASAuswertung", "BGTransponder"})
        EXPECT_EQ(FehlerBei([&] { Datenbank->Tabellenname(tabelle); }),
                  Fehlernummer::TabelleNichtGefunden);

    // Yields the declared type name of a field, or an empty text if the table has no such field,
    // which then fails the comparison.
    auto typ = [](const QString& tabelle, const QString& name) {
        for (const Feldinfo& feld : Datenbank->Felder(tabelle))
            if (feld.name == name)
                return feld.typname;
        return QString();
    };
    // The upgrade converts these because their types are not yet Byte, Text and Single.
    EXPECT_EQ(typ("Züchter", "Aktiv"), "BIT");
    EXPECT_EQ(typ("Züchter", "Seriennummer"), "LONG");
    EXPECT_EQ(typ("Auswertung", "UD"), "LONG");
}

// A current year and the Jahrgang values that must match in it, joined as group_concat returns
// them.
struct Jahrgangsfall
{
    int jahr;
    const char* jungtauben;
};

class Jungtauben : public DatenbankTestumgebung, public ::testing::WithParamInterface<Jahrgangsfall>
{
};

TEST_P(Jungtauben, a_young_bird_carries_the_last_two_digits_of_the_current_year)
{
    // The club and the fancier come first, because the pigeons refer to the fancier and the
    // fancier to the club. In the empty database this fancier gets ID 1.
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, 1)");
    // The running number may stay 1 for all four pigeons, since the year is part of the ring. The
    // year is stored as a number, so 2005 has to match 5 and not "05".
    for (int jahrgang : {5, 23, 24, 25})
        Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, LfdNr) VALUES "
                             "(1, 'D', ?, 1)",
                             {jahrgang});
    // Sets the clock that AktuellerJahrgang() depends on, so the result does not change with the
    // real date. A day in the middle of the year keeps clear of the turn of the year.
    Zeitdienst::JetztSetzen(QDateTime(QDate(GetParam().jahr, 6, 1), QTime(12, 0)));

    // If no pigeon matches, group_concat yields Null, which becomes the empty text expected for
    // 2026.
    EXPECT_EQ(Datenbank
                  ->Einzelwert("SELECT group_concat(Jahrgang) FROM Tauben "
                               "WHERE Jahrgang=AktuellerJahrgang()")
                  .toString(),
              GetParam().jungtauben);
}

// 2024 and 2025 pick one pigeon each, 2005 checks a year with a single digit, and 2026 has no
// pigeon.
INSTANTIATE_TEST_SUITE_P(Schema, Jungtauben,
                         ::testing::Values(Jahrgangsfall{2024, "24"}, Jahrgangsfall{2025, "25"},
                                           Jahrgangsfall{2005, "5"}, Jahrgangsfall{2026, ""}));

TEST_F(SchemaMitDaten, nomination_bits_are_read_and_cleared_by_whole_number_arithmetic)
{
    // The value before, the number of the bit to clear counted from 0, and the value after. 133 is
    // 128 + 4 + 1, so clearing bit 1, which is not set, must change nothing.
    const struct
    {
        int vorher;
        int bit;
        int nachher;
    } fälle[] = {{133, 1, 133}, {133, 2, 129}, {133, 7, 5}, {133, 0, 132}, {255, 3, 247}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(QStringLiteral("%1 bit %2").arg(fall.vorher).arg(fall.bit).toStdString());
        // Sets the field in all rows, so that no case depends on what the one before left behind.
        Datenbank->Ausführen("UPDATE Taubenflugdaten SET Benennungen=?", {fall.vorher});
        // For bit k these are 2^k and 2^(k+1). With 133 and bit 2 they are 4 and 8, and the
        // statement below computes 133/8*8 + 133 - 133/4*4 = 128 + 133 - 132 = 129. It relies on
        // SQLite dividing integers without a fraction; with real values the terms would cancel out
        // and the bit would stay.
        const int unten = 1 << fall.bit, oben = 2 << fall.bit;
        // Bit k is (Benennungen Mod 2^(k+1)) \ 2^k; clearing keeps the bits above and below.
        Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Benennungen=(Benennungen/"
                                            "%1)*%1+Benennungen-(Benennungen/%2)*%2 WHERE "
                                            "Flugnummer=1 AND ZüchterID=1")
                                 .arg(oben)
                                 .arg(unten));
        EXPECT_EQ(Datenbank->Einzelwert("SELECT Benennungen FROM Taubenflugdaten WHERE "
                                        "Flugnummer=1 AND TaubenID=1"),
                  QVariant(fall.nachher));
        // Reads the cleared bit back with the same two powers: for 129 and bit 2 this is (129 % 8)
        // / 4 = 1 / 4 = 0.
        EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT (Benennungen % %1) / %2 FROM "
                                                       "Taubenflugdaten WHERE Flugnummer=1 AND "
                                                       "TaubenID=1")
                                            .arg(oben)
                                            .arg(unten)),
                  QVariant(0));
    }

    // The order matters, as the first statement overwrites all rows. Afterwards race 1 holds 133
    // for pigeon 1, 5 for pigeons 2 and 4, and 128 for pigeon 3.
    Datenbank->Ausführen("UPDATE Taubenflugdaten SET Benennungen=5");
    Datenbank->Ausführen("UPDATE Taubenflugdaten SET Benennungen=133 WHERE TaubenID=1");
    Datenbank->Ausführen("UPDATE Taubenflugdaten SET Benennungen=128 WHERE TaubenID=3");
    // Takes several bits out of one value at once. In 133 the bits 0, 2 and 7 are set and bit 1 is
    // not, hence 1, 0, 1 and 1.
    auto bits = Datenbank->Abfrage("SELECT (Benennungen % 2) / 1 AS V, (Benennungen % 4) / 2 AS W, "
                                   "(Benennungen % 8) / 4 AS P, (Benennungen % 256) / 128 AS M "
                                   "FROM Taubenflugdaten WHERE Flugnummer=1 AND TaubenID=1");
    EXPECT_EQ(bits.Wert("V"), QVariant(1));
    EXPECT_EQ(bits.Wert("W"), QVariant(0));
    EXPECT_EQ(bits.Wert("P"), QVariant(1));
    EXPECT_EQ(bits.Wert("M"), QVariant(1));
    // Counts the rows with bit 7 set, which are pigeons 1 and 3. The condition on the race is
    // needed because pigeon 1 also has its 133 in race 2 and would be counted twice.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT SUM((Benennungen % 256) / 128) AS SumM FROM "
                                    "Taubenflugdaten WHERE Flugnummer=1"),
              QVariant(2));
}

// Needs no shared Datenbank, since each test installs into a folder of its own and opens the file
// found there.
class Installationen : public Testumgebung
{
};

TEST_F(Installationen, a_new_program_folder_gets_the_base_database_only)
{
    // Two levels deep, and the test creates neither itself.
    const QString ordner = Datei("Neu/Programm");

    EXPECT_TRUE(Installation::ProgrammordnerAnlegen(ordner));

    // The exact list also shows that no journal or passing file is left beside the finished
    // database.
    EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Stamm.mdb"}));
    Datenbankverbindung datenbank(ordner + "/Stamm.mdb");
    // The 17 base tables that Basisschema lists by name.
    EXPECT_EQ(datenbank.Tabellen().size(), 17);
}

// Each installed database carries a mark of its own in its header, as SQLite reads it: a
// `user_version` that is not 0 and differs from another installation's, no `application_id`
// (no mark before it). A journal of its first change thus holds an image of page 1 with that
// mark and belongs to no other installation's file.
TEST_F(Installationen, each_installed_database_carries_a_mark_of_its_own)
{
    // Gathers the marks of both installations, as they can be compared only after the loop.
    QList<qint64> marken;
    for (const char* name : {"Erste", "Zweite"}) {
        SCOPED_TRACE(name);
        const QString ordner = Datei(QString::fromUtf8(name));

        // Leaves the test on failure, so that the file is not opened without an installation and
        // both marks exist at the comparison after the loop.
        ASSERT_TRUE(Installation::ProgrammordnerAnlegen(ordner));

        Datenbankverbindung datenbank(ordner + "/Stamm.mdb");
        marken.append(datenbank.Einzelwert("PRAGMA user_version").toLongLong());
        EXPECT_NE(marken.last(), 0);
        EXPECT_EQ(datenbank.Einzelwert("PRAGMA application_id"), QVariant(0));
        // The mark is part of the file's header, so the database is also checked for being whole
        // with it.
        EXPECT_EQ(datenbank.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    }
    EXPECT_NE(marken[0], marken[1]);
}

TEST_F(Installationen, an_existing_folder_with_files_is_left_untouched)
{
    // Without "Stamm.mdb" the start-up then reports the missing database.
    for (const char* datei : {"Voll/Stamm.mdb", "Andere/Brevolux.ini", "Versteckt/.ordner"}) {
        SCOPED_TRACE(datei);
        const QString pfad = Datei(QString::fromUtf8(datei));
        // The folder has to exist before the file can be written into it.
        QDir().mkpath(QFileInfo(pfad).path());
        DateiSchreiben(pfad, "alt");

        // False means that nothing was installed. An existing database, some other file and a file
        // whose name begins with a dot must each be enough to stop it.
        EXPECT_FALSE(Installation::ProgrammordnerAnlegen(QFileInfo(pfad).path()));

        // Hidden entries are listed too, because on Unix ".ordner" would otherwise be left out.
        // The one name expected proves that no "Stamm.mdb" was added.
        EXPECT_EQ(QDir(QFileInfo(pfad).path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(pfad).fileName()});
        // In the first case the old file has the very name of the database, so its contents must
        // be compared to see that it was not replaced.
        EXPECT_EQ(Dateiinhalt(pfad), "alt");
    }
}

// The start's own lock file, and what an installation killed there left under the passing
// name (the file, its journal), leave a folder empty for the installation, which starts over.
TEST_F(Installationen, a_folder_with_only_the_starts_lock_and_a_killed_installation_is_new)
{
    const QString ordner = Datei("Abgebrochen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    DateiSchreiben(ordner + "/Brevolux.lock", "4242\n");
    // Just the beginning of an SQLite header, thus no usable database: the installation cannot
    // carry on with this file and has to make a new one.
    DateiSchreiben(ordner + "/Stamm.mdb.neu", "SQLite format 3");
    // SQLite looks for a journal under the name of the database plus "-journal". This one is
    // filled with bytes that are no journal, and it must not affect the new file.
    DateiSchreiben(ordner + "/Stamm.mdb.neu-journal", QByteArray(512, 'j'));

    // The second argument names files that do not count as contents. Without it the lock file
    // would make the folder an occupied one, as "Brevolux.ini" does in the test above.
    EXPECT_TRUE(Installation::ProgrammordnerAnlegen(ordner, {"Brevolux.lock"}));

    // The lock file has to stay, as it belongs to the running start, while both files under the
    // passing name are gone.
    EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Brevolux.lock", "Stamm.mdb"}));
    Datenbankverbindung datenbank(ordner + "/Stamm.mdb");
    // Compared with the schema's own list, so this check follows when a base table is added.
    EXPECT_EQ(datenbank.Tabellen().size(), Schema::Basistabellen().size());
    EXPECT_EQ(datenbank.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
}

TEST_F(Installationen, an_existing_empty_folder_is_a_new_installation)
{
    const QString ordner = Datei("Leer");
    // The folder is made beforehand, unlike in the first installation test: being empty is what
    // counts, not being absent.
    ASSERT_TRUE(QDir().mkpath(ordner));

    EXPECT_TRUE(Installation::ProgrammordnerAnlegen(ordner));

    // The result has to be the same as for a folder that did not exist: the database and nothing
    // else.
    EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Stamm.mdb"}));
    Datenbankverbindung datenbank(ordner + "/Stamm.mdb");
    EXPECT_EQ(datenbank.Tabellen().size(), Schema::Basistabellen().size());
}

} // namespace
