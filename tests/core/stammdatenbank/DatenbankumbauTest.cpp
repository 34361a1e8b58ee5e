/*
 * Runs DatenbankKonvertieren against a small database in the old layout and compares the result
 * with expected tables, fields, defaults and converted values. Altdatenbank prepares that database
 * for each test, and the parameterised fixtures derived from it add their own starting states:
 * altered columns, a forced failure, a dropped table, or a federation file. The tests share the
 * connection Datenbank, which Unterbrechungen closes and reopens in order to swap the file beneath
 * it. Repeat runs are judged by comparing snapshots of schema and rows, so a conversion must both
 * reach the right end state and leave it alone afterwards.
 */
#include "Datenbankumbau.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankabbild.h"
#include "Datenbankfehler.h"
#include "Datenbankhilfen.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace {

// A database as an older program left it: the base tables with `Aktiv` True/False,
// `Seriennummer` and `UD` whole numbers, none of the fields and tables the upgrade adds, and
// a few rows in each table.
class Altdatenbank : public DatenbankTestumgebung
{
protected:
    // The base fixture's SetUp has to run first, because the inserts go through the connection
    // Datenbank. The expected strings in the tests below depend on these rows and their order, so
    // a changed value or an added row has to be carried over there.
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        // The fields to be converted get a normal value, a zero or negative one and Null: Aktiv 1,
        // 0, NULL; Seriennummer 12345, 0, NULL; UD 3, NULL, -2. Each conversion treats these
        // differently, so the three rows are the least that shows its rules.
        for (const char* sql : {
                 "INSERT INTO Vereine (VNr, Name) VALUES (1, 'Eins')",
                 "INSERT INTO Züchter (VNr, ZNr, Name, Aktiv, Seriennummer) VALUES "
                 "(1, 1, 'A', 1, 12345), (1, 2, 'B', 0, 0), (1, 3, 'C', NULL, NULL)",
                 "INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) VALUES "
                 "(1, 'D', 24, 6013, 1)",
                 "INSERT INTO Orte (Name, Länge, Breite) VALUES ('Ort', 5012345, 51123400)",
                 "INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite) VALUES "
                 "('V', 'Platz', 1, 2)",
                 "INSERT INTO Flüge (Nummer, OrtID) VALUES (1, 1)",
                 "INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES (1, 1, 1)",
                 "INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID) VALUES (1, 1, 1)",
                 "INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer) VALUES (1, 1, 1)",
                 "INSERT INTO Auswertung (ZüchterID, Name, UD) VALUES "
                 "(1, 'A', 3), (2, 'B', NULL), (3, 'C', -2)",
                 "INSERT INTO Preisliste (Eintrag) VALUES ('Seite 1')",
                 "INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES ('Züchterliste', 'Zettel')",
                 "INSERT INTO PlovaDaten (ZüchterID, Ring) VALUES (1, '12AB34CDFF')",
                 "INSERT INTO TaurisDaten (ZüchterID, UhrNr) VALUES (1, 1)",
             })
            Datenbank->Ausführen(sql);
    }

    static QStringList feldnamen(const QString& tabelle)
    {
        QStringList namen;
        for (const Feldinfo& feld : Datenbank->Felder(tabelle))
            namen.append(feld.name);
        return namen;
    }

    // Finds a field without regard to case, since a case below adds the column as SERIENNUMMER and
    // looks it up as Seriennummer. An absent field gives nullopt, which callers use as an ordinary
    // answer and not as an error.
    static std::optional<Feldinfo> feld(const QString& tabelle, const QString& name)
    {
        for (const Feldinfo& f : Datenbank->Felder(tabelle))
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return std::nullopt;
    }

    static bool tabelleVorhanden(const QString& name)
    {
        return Datenbank->Tabellen().contains(name, Qt::CaseInsensitive);
    }

    // Schema first, then rows, in one list, so that a single comparison notices a changed
    // definition as well as a changed value.
    static QStringList abbild() { return SchemaAbbild(*Datenbank) + ZeilenAbbild(*Datenbank); }

    // The names in `Verbandsorte` with their federation numbers, in the order of their keys.
    static QStringList verbandsorte()
    {
        // Joining text with Null gives Null in SQL, so without ifnull a row lacking a federation
        // number would lose its name here too. With it, such a row reads as the name followed by a
        // blank.
        return Zeilen(*Datenbank, QStringLiteral("SELECT Name || ' ' || ifnull(VerbandsID, '') "
                                                 "FROM Verbandsorte ORDER BY ID"));
    }
};

// What the small federation file gives, and the row of the older database (the upgrade adds
// VerbandsID as Null to the rows that exist).
const QStringList importierteOrte = {"Nordheim Bahnhof Wes 0", "Reims 4711",
                                     "Würzburg 1203",          "Brügge 2210",
                                     "Bordeaux 3001",          "Ölmühle 990"};
// The blank after V is what remains when VerbandsID is Null. V does not appear in importierteOrte,
// so a successful import is expected to replace the existing rows and not to add to them.
const QStringList alteOrte = {"V "};

// The list comparison is sensitive to order and to extra entries: the six tables from
// LaufzeitBerechnungen onwards must follow the base tables, and a helper table left behind by a
// step would fail the test.
TEST_F(Altdatenbank, an_upgraded_database_holds_the_base_tables_then_the_tables_it_adds)
{
    DatenbankKonvertieren(*Datenbank);

    EXPECT_EQ(Datenbank->Tabellen(), QStringList({"RV",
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
                                                  "TaurisDaten",
                                                  "LaufzeitBerechnungen",
                                                  "Flugleiter",
                                                  "BGSN",
                                                  "TmpUhr",
                                                  "tmpASAuswertung",
                                                  "BGTransponder"}));
}

// Every field of the upgraded database, table by table, with its declared type and default
// (Felderabbild), written out independently of the schema's definitions, so that a field
// dropped from them or given another type shows here. A converted field stands at the end,
// its old field under the old name in its place.
struct Tabellenfelder
{
    // Passed to Felderabbild and used nowhere else; the generated test name takes the index
    // instead.
    const char* tabelle;
    // The fields in column order, separated by a comma and a blank, each as name, declared type
    // and, where there is one, the default after an equals sign. "Email TEXT(254)=''" thus has an
    // empty text as default, while "Name TEXT(20)" has none. The word key marks the key field.
    const char* felder;
};

class Programmfelder : public Altdatenbank, public ::testing::WithParamInterface<Tabellenfelder>
{
};

// Each table is a test of its own with a fresh old database and a full upgrade, so a wrong field
// in one table does not hide errors in the others.
TEST_P(Programmfelder, the_upgraded_database_holds_every_field_the_program_uses)
{
    DatenbankKonvertieren(*Datenbank);

    // Converted to std::string so that the comparison with the C string goes by content and a
    // failure prints both field lists as readable text.
    EXPECT_EQ(Felderabbild(*Datenbank, GetParam().tabelle).toStdString(), GetParam().felder);
}

// Column order also records the order of the upgrade's steps, because SQLite appends an added
// column at the end. In Züchter, Aktiv BYTE stands before ZuordPrint and Seriennummer TEXT(10)
// after MGNummer, so swapping those steps changes the expected text. The tests are named by index
// since GoogleTest allows only ASCII letters, digits and underscores in such names and several
// tables have umlauts; a table inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Datenbankumbau, Programmfelder,
    ::testing::Values(
        Tabellenfelder{"RV",
                       "KVNr INTEGER=0, RVNr BYTE=0, Name TEXT(30), NZeitvon DATETIME,"
                       " NZeitbis DATETIME, ProzentPreise FLOAT=0, Uhrenkontrolle DOUBLE=0,"
                       " Uhrendifferung FLOAT=0, Listenteilung FLOAT=0, PunkteproTeil FLOAT=0,"
                       " Zusatzpunkte FLOAT=0, Abstufung FLOAT=0, Zeitverrechnung FLOAT=0,"
                       " Überschrift TEXT(255)"},
        Tabellenfelder{"Vereine", "VNr BYTE, Name TEXT(30), Verband LONG=0"},
        Tabellenfelder{
            "Züchter",
            "ID INTEGER key, KV INTEGER=0, RV BYTE=0, VNr BYTE, FremdVerein BYTE=0,"
            " ZNr INTEGER=0, Name TEXT(20), Länge LONG=0, Breite LONG=0, AktivAlt BIT=0,"
            " SeriennummerAlt LONG=0, Aktiv BYTE=0, ZuordPrint BIT=0, Email TEXT(254)='',"
            " MGNummer DOUBLE=0, Seriennummer TEXT(10)='', Fernabschlag BIT=0,"
            " TaurisV9 BIT=0"},
        Tabellenfelder{"Tauben",
                       "ID INTEGER key, ZüchterID LONG, Land TEXT(255), Jahrgang BYTE=0,"
                       " Verband INTEGER=0, LfdNr LONG=0, Geschlecht TEXT(1), ERing TEXT(10),"
                       " RingInfo TEXT(255)"},
        Tabellenfelder{"Orte",
                       "ID INTEGER key, Name TEXT(20), Platz TEXT(20), Länge LONG=0, Breite LONG=0,"
                       " RVEntfernung INTEGER=0, VID INTEGER=0"},
        Tabellenfelder{
            "Verbandsorte",
            "ID INTEGER key, Name TEXT(20), PlatzLang TEXT(30), Länge LONG=0, Breite LONG=0,"
            " Zertifiziert BIT=0, VerbandsID INTEGER=0"},
        Tabellenfelder{"ZüchterEntfernungen", "ZüchterID LONG, OrtID LONG, Entfernung LONG=0"},
        Tabellenfelder{"Flüge",
                       "Nummer BYTE, OrtID LONG, Auflaß DATETIME, Tage BYTE=0, Art INTEGER=0,"
                       " KV INTEGER=0, RV BYTE=0, Medaille BYTE=0, Wetter TEXT(100)='0'"},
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
            " SerieB2 INTEGER=0, SerieB3 INTEGER=0, SerieB4 INTEGER=0, SerieB5 INTEGER=0,"
            " Aspunkte FLOAT=0, Punkte FLOAT=0"},
        Tabellenfelder{"Uhren",
                       "Flugnummer BYTE, ZüchterID LONG, Uhrnummer BYTE, Gestellt DATETIME,"
                       " Kontrolle DATETIME, Kontrollschlag DATETIME, Faktor DOUBLE=0,"
                       " transponder TEXT(10)=''"},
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
            " Name TEXT(20), FremdVerein BYTE, Entfernung LONG, UDAlt LONG=0,"
            " Flugsekunden DOUBLE=0, Geschwindigkeit DOUBLE=0, Zeitverrechnung DATETIME,"
            " Rang INTEGER=10000, Punkte FLOAT=0, Aspunkte FLOAT=0,"
            " Listenteilung INTEGER=0, UD FLOAT=0, UhrNummer BYTE=1"},
        Tabellenfelder{"Preisliste", "Eintrag LONGTEXT"},
        Tabellenfelder{"Züchterzettel",
                       "Kopf1 TEXT(255), Kopf2 TEXT(255), Kopf3 TEXT(255), Kopf4 TEXT(255),"
                       " Zettel LONGTEXT"},
        Tabellenfelder{
            "PlovaDaten",
            "ZüchterID LONG, Ring TEXT(10), Uhrzeit TEXT(6), Tag TEXT(2), OrtsID TEXT(4),"
            " Wettdaten TEXT(34), Status TEXT(1), transponder TEXT(10)=''"},
        Tabellenfelder{"TaurisDaten",
                       "ZüchterID LONG, UhrNr BYTE=0, Gestellt TEXT(20), Kontrolle TEXT(20),"
                       " Kontrollschlag TEXT(20), Taubenflugdaten LONGTEXT, FlugIDs TEXT(255),"
                       " Gesetzt INTEGER=0, Konstatiert INTEGER=0, Version TEXT(5)=''"},
        Tabellenfelder{"LaufzeitBerechnungen",
                       "Bogen DOUBLE=0, RegisterA TEXT(30), RegisterB TEXT(30), Satz LONG=0,"
                       " Potenz LONG=0, UeberlaufA INTEGER=0, UeberlaufB INTEGER=0"},
        Tabellenfelder{"Flugleiter", "ID INTEGER key, Nummer TEXT(255), FLName TEXT(255)"},
        Tabellenfelder{"BGSN", "ZID LONG, Nummer TEXT(10)"},
        Tabellenfelder{"TmpUhr",
                       "ID INTEGER key, ZID LONG, UhrGestellt TEXT(255), UhrKontrolle TEXT(255),"
                       " UhrKontrollschlag TEXT(255), transponder TEXT(10)=''"},
        Tabellenfelder{"tmpASAuswertung",
                       "FlugID BYTE, TaubenID LONG, ZüchterID LONG, Ankunft DATETIME, Punkte FLOAT,"
                       " Aspunkte FLOAT"},
        Tabellenfelder{"BGTransponder", "ZID LONG, Transponder TEXT(255), Version TEXT(255)"}),
    [](const auto& info) { return std::to_string(info.index); });

// In SQLite a column added with a default shows that default in the rows already there. The Null
// expected here therefore takes more than a plain ADD COLUMN, and this test fails if a step is
// reduced to that. It keeps rows from before the upgrade distinguishable from rows written later.
TEST_F(Altdatenbank, fields_added_to_rows_that_exist_stay_null_and_new_rows_take_the_defaults)
{
    DatenbankKonvertieren(*Datenbank);

    for (const char* feld : {"MGNummer", "Email", "ZuordPrint", "Fernabschlag", "TaurisV9"}) {
        SCOPED_TRACE(feld);
        // One value for each of the three breeders that SetUp inserted.
        EXPECT_EQ(Spaltenwerte(*Datenbank, "Züchter", feld), "NULL,NULL,NULL");
    }
    EXPECT_EQ(Spaltenwerte(*Datenbank, "Auswertung", "UhrNummer"), "NULL,NULL,NULL");

    // The numbers 9 and 2 used in these inserts do not occur in the rows from SetUp, so the
    // filters below find exactly the new row. Each insert names as few fields as possible, leaving
    // the others to their defaults.
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, 9)");
    Datenbank->Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (2, 1)");
    Datenbank->Ausführen("INSERT INTO Auswertung (ZüchterID) VALUES (9)");
    Datenbank->Ausführen("INSERT INTO LaufzeitBerechnungen (Satz) VALUES (1)");
    Datenbank->Ausführen("INSERT INTO TmpUhr (ZID) VALUES (1)");
    // Pairs a query for one new row with a field that the insert left out and the value it must
    // then have. RegisterA is the counterexample: it is declared without a default, so an empty
    // QVariant is expected.
    const struct
    {
        const char* abfrage;
        const char* feld;
        QVariant wert;
    } neu[] = {
        {"SELECT * FROM Züchter WHERE ZNr=9", "Aktiv", 0},
        {"SELECT * FROM Züchter WHERE ZNr=9", "MGNummer", 0.0},
        {"SELECT * FROM Züchter WHERE ZNr=9", "Seriennummer", QString("")},
        {"SELECT * FROM Züchter WHERE ZNr=9", "Email", QString("")},
        {"SELECT * FROM Züchter WHERE ZNr=9", "ZuordPrint", false},
        {"SELECT * FROM Züchter WHERE ZNr=9", "Fernabschlag", false},
        {"SELECT * FROM Flüge WHERE Nummer=2", "Medaille", 0},
        {"SELECT * FROM Flüge WHERE Nummer=2", "Wetter", QString("0")},
        {"SELECT * FROM Auswertung WHERE ZüchterID=9", "UD", 0.0},
        {"SELECT * FROM Auswertung WHERE ZüchterID=9", "UhrNummer", 1},
        {"SELECT * FROM Auswertung WHERE ZüchterID=9", "Rang", 10000},
        {"SELECT * FROM LaufzeitBerechnungen", "Bogen", 0.0},
        {"SELECT * FROM LaufzeitBerechnungen", "RegisterA", QVariant()},
        {"SELECT * FROM TmpUhr", "transponder", QString("")},
    };
    // The trace names the field, as the comparison below is the same line for each case and a
    // failure would not show which one it was.
    for (const auto& fall : neu) {
        SCOPED_TRACE(fall.feld);
        auto zeile = Datenbank->Abfrage(fall.abfrage);
        EXPECT_EQ(zeile.Wert(fall.feld), fall.wert);
    }
}

TEST_F(Altdatenbank, an_earlier_clock_staging_table_gets_its_key_in_stored_order)
{
    // As an earlier upgrade made it, without a key; rowids out of insertion order, as a
    // compaction may leave them.
    Datenbank->Ausführen(
        "CREATE TABLE TmpUhr (ZID LONG, UhrGestellt TEXT(255), UhrKontrolle "
        "TEXT(255), UhrKontrollschlag TEXT(255), transponder TEXT(10) DEFAULT '')");
    // Read by rowid the order is 2, 5, 9, that is erste, zweite, dritte, although zweite was
    // inserted first. Two rows share ZID 7, so neither the insertion order nor ZID could produce
    // the expected numbering.
    Datenbank->Ausführen("INSERT INTO TmpUhr (rowid, ZID, UhrGestellt, transponder) VALUES "
                         "(5, 7, 'zweite', 'T2'), (2, 7, 'erste', 'T1'), (9, 8, 'dritte', NULL)");

    DatenbankKonvertieren(*Datenbank);

    // Rowids 2, 5 and 9 become the keys 1, 2 and 3 without gaps. The Null in transponder has to
    // survive although the field's default is an empty text, so the rows must be copied with their
    // values and not refilled from defaults.
    EXPECT_EQ(
        Zeilen(*Datenbank, "SELECT ID, ZID, UhrGestellt, transponder FROM TmpUhr ORDER BY ID"),
        QStringList({"1|7|erste|T1", "2|7|zweite|T2", "3|8|dritte|Null"}));
    EXPECT_TRUE(feld("TmpUhr", "ID"));
    // No second table may remain beside TmpUhr once it has its key.
    EXPECT_FALSE(tabelleVorhanden("TmpUhr_neu"));
    Datenbank->Ausführen("INSERT INTO TmpUhr (ZID) VALUES (9)");
    // The insert gives no ID. Receiving 4 after 1 to 3 shows that ID is a real key that SQLite
    // continues by itself, and not just a column filled once during the upgrade.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT ID FROM TmpUhr WHERE ZID=9").toInt(), 4);
}

TEST_F(Altdatenbank, a_second_run_changes_nothing)
{
    DatenbankKonvertieren(*Datenbank);
    // The reference is taken after the first run, not before it: the first run is meant to change
    // the database, and only the step from the first to the second must be empty.
    const QStringList nachErstemLauf = abbild();

    DatenbankKonvertieren(*Datenbank);

    EXPECT_EQ(abbild(), nachErstemLauf);
}

// One conversion from one starting state: the SQL that sets it up, then the stored values of
// the field and of its old field after the upgrade ("-" = the field does not exist).
struct Umwandlungsfall
{
    // Becomes the test's name, so it may hold only ASCII letters, digits and underscores, and must
    // be unique within the list.
    const char* name;
    // Runs after SetUp has inserted its rows. A column dropped and added again therefore starts as
    // Null in the existing rows, or as its default if it has one, until an UPDATE in the same list
    // fills it. Left empty, the fixture's own state is the starting point.
    QStringList vorbereitung;
    const char* tabelle;
    const char* feld;
    // Comma-separated in row order and written like SQL literals, so the notation shows the stored
    // type too: '12345' is text and 12345 a number, and a UD of 3 reads 3.0 once it is converted.
    const char* werte;
    // The old values must stay exactly as they were, including a 0 or Null that the conversion
    // turns into something else. A "-" here means that no conversion took place, since one would
    // have left the old field behind.
    const char* altwerte;
    // Compared only if the field exists after the upgrade; in the case aktiv_fehlt it has no
    // effect.
    Feldtyp typ;
};

class Umwandlungen : public Altdatenbank, public ::testing::WithParamInterface<Umwandlungsfall>
{
};

// The preparation builds the starting state, one run converts it, and a second run must leave
// schema and values untouched. The second run matters most for the half converted states, where
// the old field already exists under its new name before the first run.
TEST_P(Umwandlungen, a_field_of_an_older_type_is_converted_once_and_its_values_kept)
{
    const Umwandlungsfall& fall = GetParam();
    for (const QString& sql : fall.vorbereitung)
        Datenbank->Ausführen(sql);
    // The upgrade keeps the old field under its name with Alt appended, as in Aktiv and AktivAlt.
    const QString altname = QString(fall.feld) + "Alt";
    // Asks for the field first, so that a missing one yields the "-" of the case table and no
    // query is made for a column that does not exist.
    auto werte = [&](const QString& name) {
        return feld(fall.tabelle, name) ? Spaltenwerte(*Datenbank, fall.tabelle, name) : "-";
    };

    DatenbankKonvertieren(*Datenbank);

    EXPECT_EQ(werte(fall.feld), fall.werte);
    EXPECT_EQ(werte(altname), fall.altwerte);
    // A missing field is a valid outcome here and has already been compared as "-" above, so its
    // type is simply not looked at.
    if (const auto neu = feld(fall.tabelle, fall.feld)) {
        EXPECT_EQ(neu->typ, fall.typ);
    }
    const QStringList nachErstemLauf = abbild();
    DatenbankKonvertieren(*Datenbank);
    EXPECT_EQ(abbild(), nachErstemLauf);
}

// Aktiv becomes 0 or 1: 1, 0, NULL gives 1, 0, 0, and ZNr-2, that is -1, 0, 1, gives 1, 0, 1. A
// field already of type Byte keeps 5, 6, 7. Seriennummer becomes text with 0 turned into Null:
// 12345, 0, NULL gives '12345', NULL, NULL, and 7.0 gives '7' without decimals. UD keeps Null as
// Null. In the half converted cases only the renamed old field exists, and the run must resume
// from it; a missing Aktiv is neither created nor an error.
INSTANTIATE_TEST_SUITE_P(
    Datenbankumbau, Umwandlungen,
    ::testing::Values(
        Umwandlungsfall{
            "aktiv_ja_nein", {}, "Züchter", "Aktiv", "1,0,0", "1,0,NULL", Feldtyp::Byte},
        Umwandlungsfall{"aktiv_ganzzahl",
                        {"ALTER TABLE Züchter DROP COLUMN Aktiv",
                         "ALTER TABLE Züchter ADD COLUMN Aktiv INTEGER",
                         "UPDATE Züchter SET Aktiv=ZNr-2"},
                        "Züchter",
                        "Aktiv",
                        "1,0,1",
                        "-1,0,1",
                        Feldtyp::Byte},
        Umwandlungsfall{"aktiv_schon_byte",
                        {"ALTER TABLE Züchter DROP COLUMN Aktiv",
                         "ALTER TABLE Züchter ADD COLUMN Aktiv BYTE DEFAULT 0",
                         "UPDATE Züchter SET Aktiv=ZNr+4"},
                        "Züchter",
                        "Aktiv",
                        "5,6,7",
                        "-",
                        Feldtyp::Byte},
        Umwandlungsfall{"aktiv_fehlt",
                        {"ALTER TABLE Züchter DROP COLUMN Aktiv"},
                        "Züchter",
                        "Aktiv",
                        "-",
                        "-",
                        Feldtyp::Byte},
        Umwandlungsfall{"aktiv_halb_umgewandelt",
                        {"ALTER TABLE Züchter RENAME COLUMN Aktiv TO AktivAlt"},
                        "Züchter",
                        "Aktiv",
                        "1,0,0",
                        "1,0,NULL",
                        Feldtyp::Byte},
        Umwandlungsfall{"seriennummer_zahl",
                        {},
                        "Züchter",
                        "Seriennummer",
                        "'12345',NULL,NULL",
                        "12345,0,NULL",
                        Feldtyp::Text},
        Umwandlungsfall{"seriennummer_kommazahl",
                        {"ALTER TABLE Züchter DROP COLUMN Seriennummer",
                         "ALTER TABLE Züchter ADD COLUMN SERIENNUMMER DOUBLE",
                         "UPDATE Züchter SET Seriennummer=7.0 WHERE ZNr=2"},
                        "Züchter",
                        "Seriennummer",
                        "NULL,'7',NULL",
                        "NULL,7.0,NULL",
                        Feldtyp::Text},
        Umwandlungsfall{"seriennummer_schon_text",
                        {"ALTER TABLE Züchter DROP COLUMN Seriennummer",
                         "ALTER TABLE Züchter ADD COLUMN Seriennummer TEXT(10)",
                         "UPDATE Züchter SET Seriennummer='A1'"},
                        "Züchter",
                        "Seriennummer",
                        "'A1','A1','A1'",
                        "-",
                        Feldtyp::Text},
        Umwandlungsfall{"seriennummer_halb_umgewandelt",
                        {"ALTER TABLE Züchter RENAME COLUMN Seriennummer TO SeriennummerAlt"},
                        "Züchter",
                        "Seriennummer",
                        "'12345',NULL,NULL",
                        "12345,0,NULL",
                        Feldtyp::Text},
        Umwandlungsfall{
            "ud_ganzzahl", {}, "Auswertung", "UD", "3.0,NULL,-2.0", "3,NULL,-2", Feldtyp::Single},
        Umwandlungsfall{"ud_kommazahl",
                        {"ALTER TABLE Auswertung DROP COLUMN UD",
                         "ALTER TABLE Auswertung ADD COLUMN UD DOUBLE",
                         "UPDATE Auswertung SET UD=ZüchterID+0.5"},
                        "Auswertung",
                        "UD",
                        "1.5,2.5,3.5",
                        "1.5,2.5,3.5",
                        Feldtyp::Single},
        Umwandlungsfall{"ud_schon_single",
                        {"ALTER TABLE Auswertung DROP COLUMN UD",
                         "ALTER TABLE Auswertung ADD COLUMN UD SINGLE DEFAULT 0",
                         "UPDATE Auswertung SET UD=0.25"},
                        "Auswertung",
                        "UD",
                        "0.25,0.25,0.25",
                        "-",
                        Feldtyp::Single},
        Umwandlungsfall{"ud_halb_umgewandelt",
                        {"ALTER TABLE Auswertung RENAME COLUMN UD TO UDAlt"},
                        "Auswertung",
                        "UD",
                        "3.0,NULL,-2.0",
                        "3,NULL,-2",
                        Feldtyp::Single}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a run is broken: the n-th row update of a table, counted from the start of the run,
// fails at once (the statement fails as on a full disk), or the transaction that made it
// fails to commit. The upgrade's steps that change rows of the table lie at the different n.
struct Bruchfall
{
    const char* name;
    // The table whose row updates are counted; changes to other tables do not advance the count.
    const char* tabelle;
    // False makes the update itself fail, true lets it succeed and fails the commit instead. The
    // two take different paths through the upgrade's error handling.
    bool beimBestätigen;
    // The number that must reach the caller: Datenbankfehler for the aborted update,
    // KeinVerknüpfterDatensatz for the relation violated at the commit.
    long fehler;
    // Conversions done (see stand()) in states where the run must have broken: one state per
    // conversion of the table, in which its own copy step broke. Steps that merely add a field
    // may break in further states.
    QStringList stände;
};

class Unterbrechungen : public Altdatenbank, public ::testing::WithParamInterface<Bruchfall>
{
protected:
    // Temporary objects of the connection: they end with it and never show in the file.
    static void brechen(const QString& tabelle, int n, bool beimBestätigen)
    {
        // The counter is a table because a trigger has no variables of its own. It lives as long
        // as the connection, so it counts on across the steps of one run.
        Datenbank->Ausführen("CREATE TEMP TABLE Bruchzähler (n INTEGER)");
        // The trigger adds one before it compares, so starting from 0 makes n = 1 break at the
        // very first updated row.
        Datenbank->Ausführen("INSERT INTO Bruchzähler VALUES (0)");
        // A relation checked at the commit only: a row that breaks it fails the commit.
        Datenbank->Ausführen("CREATE TEMP TABLE Bruchziel (id INTEGER PRIMARY KEY)");
        // Bruchziel stays empty, so the id 1 inserted here never finds its counterpart. Being
        // deferred, the violation is accepted at the insert and reported only at the commit.
        // SQLite checks this only while foreign key enforcement is switched on for the connection.
        Datenbank->Ausführen("CREATE TEMP TABLE Bruchverweis (id INTEGER REFERENCES "
                             "Bruchziel (id) DEFERRABLE INITIALLY DEFERRED)");
        // Both variants are a SELECT whose condition holds only when the counter equals n, so
        // RAISE or the insert takes effect for that one row and the others pass. ABORT undoes the
        // current statement but leaves an open transaction open, so rolling back the rest of the
        // step is up to the upgrade. The %1 in here is filled with n before the text is put into
        // the trigger.
        const QString bruch = beimBestätigen
                                  ? "INSERT INTO Bruchverweis SELECT 1 WHERE (SELECT n FROM "
                                    "Bruchzähler) = %1"
                                  : "SELECT RAISE(ABORT, 'Bruch') WHERE (SELECT n FROM "
                                    "Bruchzähler) = %1";
        // Without a field name: renaming a field rewrites the triggers that name it.
        Datenbank->Ausführen(QStringLiteral("CREATE TEMP TRIGGER Bruch BEFORE UPDATE ON main.%1 "
                                            "BEGIN UPDATE Bruchzähler SET n = n + 1; %2; END")
                                 .arg(tabelle, bruch.arg(n)));
    }

    // The conversions done, e.g. "Aktiv,Seriennummer", "-" for none. A conversion half done
    // (the old field renamed without the new one, or the new one of the old type) fails.
    static QString stand()
    {
        // The order of this list decides the order of the names in the result, and the expected
        // states in the case table are written to match it.
        const struct
        {
            const char* tabelle;
            const char* feld;
            const char* alterTyp;
            const char* neuerTyp;
        } umwandlungen[] = {{"Züchter", "Aktiv", "BIT", "BYTE"},
                            {"Züchter", "Seriennummer", "LONG", "TEXT(10)"},
                            {"Auswertung", "UD", "LONG", "FLOAT"}};
        QStringList fertig;
        for (const auto& u : umwandlungen) {
            const auto neu = feld(u.tabelle, u.feld);
            const auto alt = feld(u.tabelle, QString(u.feld) + "Alt");
            // New and old type side by side, with "-" for a missing field. For Aktiv, "BIT/-" is
            // untouched and "BYTE/BIT" is done. A value such as "-/BIT" means renamed without a
            // new field, which a step kept whole by its transaction must never leave behind.
            const QString typen = (neu ? neu->typname : "-") + "/" + (alt ? alt->typname : "-");
            if (typen == QString(u.neuerTyp) + "/" + u.alterTyp)
                fertig.append(u.feld);
            else if (typen != QString(u.alterTyp) + "/-")
                ADD_FAILURE() << u.feld << " half done: " << typen.toStdString();
        }
        return fertig.isEmpty() ? "-" : fertig.join(',');
    }
};

// Repeats the upgrade from the same original file, with the break one row update later each time,
// until a run gets through. After each break it checks the error, the state left behind, and that
// a further run finishes the work. As the trigger fires per row, a statement that updates all
// three breeders takes up three successive values of n.
TEST_P(Unterbrechungen, a_run_broken_at_any_row_update_keeps_each_step_whole_and_is_finished_next)
{
    const Bruchfall& fall = GetParam();
    // The connection is closed before the file is copied, so that the copy holds everything
    // written so far and nothing still keeps the file open.
    Datenbank.reset();
    const QString ausgang = Datei("Ausgang.mdb");
    ASSERT_TRUE(QFile::copy(Datenbankdatei(), ausgang));
    Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
    DatenbankKonvertieren(*Datenbank);
    // The end state of an upgrade without a break, against which the repaired databases are
    // measured.
    const QStringList ununterbrochen = abbild();

    QStringList stände;
    bool durchgelaufen = false;
    // The bound of 100 only keeps a break that occurs every time from looping forever; reaching it
    // makes the check of durchgelaufen after the loop fail.
    for (int n = 1; n <= 100 && !durchgelaufen; ++n) {
        SCOPED_TRACE(n);
        // Closed before the file is removed, because an open database file cannot be deleted on
        // Windows and a connection must not outlive the file beneath it.
        Datenbank.reset();
        ASSERT_TRUE(QFile::remove(Datenbankdatei()));
        ASSERT_TRUE(QFile::copy(ausgang, Datenbankdatei()));
        Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
        // Has to follow the reconnect and precede the upgrade: the temporary objects belong to
        // this one connection, and updates made before the trigger exists are not counted.
        brechen(fall.tabelle, n, fall.beimBestätigen);

        const long fehler = FehlerBei([] { DatenbankKonvertieren(*Datenbank); });

        // Past the last update of the table the run goes through.
        durchgelaufen = fehler == 0;
        // Leaves before the checks below, which expect an error and an unfinished database.
        if (durchgelaufen)
            break;
        EXPECT_EQ(fehler, fall.fehler);
        // Read on the same connection right after the failure, so it also shows whether the failed
        // step was really rolled back.
        const QString jetzt = stand();
        // Successive breaks often lie in the same step and leave the same state, so only a change
        // is recorded. The list then reads as the progress of the upgrade.
        if (stände.isEmpty() || stände.back() != jetzt)
            stände.append(jetzt);
        // The next run, on a connection without the break, ends where an uninterrupted one
        // ends, every converted value included.
        Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
        // Must start from what the broken run left in the file; the original is not copied back
        // first.
        DatenbankKonvertieren(*Datenbank);
        EXPECT_EQ(abbild(), ununterbrochen);
    }
    EXPECT_TRUE(durchgelaufen);
    // Checks only that the expected states occur. Further states are allowed, so a new step that
    // adds a field does not require a change to the case table.
    for (const QString& stand : fall.stände)
        EXPECT_TRUE(stände.contains(stand))
            << stand.toStdString() << " not in " << stände.join(" | ").toStdString();
}

// The states follow from the order Aktiv, Seriennummer, UD. The copy for Aktiv breaks with nothing
// done, hence "-", and the one for Seriennummer with Aktiv finished. The only conversion in
// Auswertung is UD, by which time both fields of Züchter are done.
INSTANTIATE_TEST_SUITE_P(Datenbankumbau, Unterbrechungen,
                         ::testing::Values(Bruchfall{"zuechter_sofort",
                                                     "Züchter",
                                                     false,
                                                     Fehlernummer::Datenbankfehler,
                                                     {"-", "Aktiv"}},
                                           Bruchfall{"zuechter_beim_bestaetigen",
                                                     "Züchter",
                                                     true,
                                                     Fehlernummer::KeinVerknüpfterDatensatz,
                                                     {"-", "Aktiv"}},
                                           Bruchfall{"auswertung_sofort",
                                                     "Auswertung",
                                                     false,
                                                     Fehlernummer::Datenbankfehler,
                                                     {"Aktiv,Seriennummer"}},
                                           Bruchfall{"auswertung_beim_bestaetigen",
                                                     "Auswertung",
                                                     true,
                                                     Fehlernummer::KeinVerknüpfterDatensatz,
                                                     {"Aktiv,Seriennummer"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A base table that an older database lacks: the step that needs it fails, the steps before it
// stay done and the rest are not tried.
struct Tabellenfehlfall
{
    const char* tabelle;
    // Chosen from steps that come before the failing one, so they prove that finished steps are
    // not undone by a later failure.
    QStringList getan;   // "table" or "table.field" that exist afterwards
    // Chosen from the failing step or those after it. They would appear if the upgrade skipped the
    // missing table and carried on.
    QStringList ungetan; // ... that do not
};

class FehlendeTabellen : public Altdatenbank, public ::testing::WithParamInterface<Tabellenfehlfall>
{
};

TEST_P(FehlendeTabellen, the_upgrade_ends_at_the_step_that_needs_the_table)
{
    const Tabellenfehlfall& fall = GetParam();
    Datenbank->Ausführen(QStringLiteral("DROP TABLE %1").arg(fall.tabelle));

    EXPECT_EQ(FehlerBei([] { DatenbankKonvertieren(*Datenbank); }),
              Fehlernummer::TabelleNichtGefunden);

    // An entry with a dot is split into table and field, so "Uhren.transponder" looks for the
    // field transponder in Uhren; without a dot the whole entry is taken as a table name.
    auto vorhanden = [&](const QString& was) {
        const QStringList teile = was.split('.');
        return teile.size() == 1 ? tabelleVorhanden(was) : bool(feld(teile[0], teile[1]));
    };
    for (const QString& was : fall.getan)
        EXPECT_TRUE(vorhanden(was)) << was.toStdString();
    for (const QString& was : fall.ungetan)
        EXPECT_FALSE(vorhanden(was)) << was.toStdString();
}

// The file is valid and would be imported by a complete run. That it stays where it is and
// Verbandsorte keeps its old row shows that the import comes only after the schema steps have
// succeeded.
TEST_F(Altdatenbank, an_upgrade_that_fails_does_not_import_the_federation_file)
{
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", Datei("VORTE.MDB"));
    Datenbank->Ausführen("DROP TABLE PlovaDaten");

    EXPECT_EQ(FehlerBei([] { DatenbankKonvertieren(*Datenbank); }),
              Fehlernummer::TabelleNichtGefunden);

    EXPECT_TRUE(QFile::exists(Datei("VORTE.MDB")));
    EXPECT_EQ(verbandsorte(), alteOrte);
}

// Without TaurisDaten the run stops after Seriennummer is converted and before
// LaufzeitBerechnungen is created. Without PlovaDaten it gets further: TmpUhr exists but still
// lacks its transponder field, because that field is added by a later step than the one creating
// the table. Moving a step across these points requires changing the lists. The table name doubles
// as the test name, so only names without umlauts fit here.
INSTANTIATE_TEST_SUITE_P(
    Datenbankumbau, FehlendeTabellen,
    ::testing::Values(Tabellenfehlfall{"TaurisDaten",
                                       {"Züchter.TaurisV9", "Züchter.SeriennummerAlt"},
                                       {"LaufzeitBerechnungen"}},
                      Tabellenfehlfall{"PlovaDaten",
                                       {"BGTransponder", "TmpUhr", "Auswertung.UDAlt"},
                                       {"Uhren.transponder", "TmpUhr.transponder"}}),
    [](const auto& info) { return std::string(info.param.tabelle); });

struct Verbandsdateifall
{
    const char* name;
    const char* datei; // file in the program folder, "" = none
    // Creates a folder of that name in place of a file, to show that the upgrade does not take a
    // folder for a database or fail on it.
    bool alsOrdner;
    // Decides the expected rows and also whether the file must have moved to Orte.
    bool importiert;
};

class Verbandsdateien : public Altdatenbank, public ::testing::WithParamInterface<Verbandsdateifall>
{
};

TEST_P(Verbandsdateien, the_federation_file_in_the_program_folder_is_imported_and_moved)
{
    const Verbandsdateifall& fall = GetParam();
    // An empty name ends at its first character, so nothing is created and the upgrade runs
    // without a federation file.
    if (*fall.datei) {
        if (fall.alsOrdner)
            ASSERT_TRUE(QDir().mkpath(Datei(fall.datei)));
        else
            TestdatenKopieren("verbandsorte/vorte-klein.mdb", Datei(fall.datei));
    }

    DatenbankKonvertieren(*Datenbank);
    // The second run finds the file already moved, or still not usable. Either way it must neither
    // fail nor change the rows, so the checks below hold for both runs together.
    DatenbankKonvertieren(*Datenbank);

    // The import found the fields that the same run added (VerbandsID).
    EXPECT_EQ(verbandsorte(), fall.importiert ? importierteOrte : alteOrte);
    // The target name is the same whatever the spelling of the source: vorte.mdb and Vorte.Mdb are
    // also expected as Orte/VORTE.MDB.
    EXPECT_EQ(QFile::exists(Datei("Orte/VORTE.MDB")), fall.importiert);
    if (fall.importiert) {
        // Together with the check above this tells moving from copying. A file left in place would
        // be imported again at the next start.
        EXPECT_FALSE(QFile::exists(Datei(fall.datei)));
    }
}

// A file that cannot be read as a database must not make the upgrade fail, since neither run here
// expects an error. It stays in place, so that replacing it is enough to get the import at a later
// run.
TEST_F(Altdatenbank, a_federation_file_that_cannot_be_imported_is_tried_at_every_run)
{
    // Plain text under the database's name, so the file is found but cannot be opened as a
    // database.
    DateiSchreiben(Datei("VORTE.MDB"), "Reims;4021230;49151230\r\n");

    DatenbankKonvertieren(*Datenbank);
    DatenbankKonvertieren(*Datenbank);

    EXPECT_EQ(verbandsorte(), alteOrte);
    EXPECT_TRUE(QFile::exists(Datei("VORTE.MDB")));
    // The target folder must not be created before an import has succeeded.
    EXPECT_FALSE(QFile::exists(Datei("Orte")));

    // Puts a readable file in place of the bad one. The database has been fully upgraded by now,
    // so this also shows that the import does not depend on a schema step having had something to
    // do.
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", Datei("VORTE.MDB"));
    DatenbankKonvertieren(*Datenbank);

    EXPECT_EQ(verbandsorte(), importierteOrte);
    EXPECT_FALSE(QFile::exists(Datei("VORTE.MDB")));
}

// The name is matched without regard to case but as a whole: three spellings are imported, while
// VORTE.MDB.alt is ignored although its content is the same valid file.
INSTANTIATE_TEST_SUITE_P(Datenbankumbau, Verbandsdateien,
                         ::testing::Values(Verbandsdateifall{"keine", "", false, false},
                                           Verbandsdateifall{"gross", "VORTE.MDB", false, true},
                                           Verbandsdateifall{"klein", "vorte.mdb", false, true},
                                           Verbandsdateifall{"gemischt", "Vorte.Mdb", false, true},
                                           Verbandsdateifall{"ordner", "VORTE.MDB", true, false},
                                           Verbandsdateifall{"anderer_name", "VORTE.MDB.alt", false,
                                                             false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
