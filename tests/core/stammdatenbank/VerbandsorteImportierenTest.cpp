/*
 * Tests the import of a federation file, VORTE.MDB, into the table `Verbandsorte`: what its rows
 * become, where the file ends up and which progress the main window gets. The fixture starts each
 * test with one old row and no folder "Orte". A test then lays a file, either a copy of the test
 * data, an SQLite file built from SQL values or a Jet file with changed bytes, and runs the
 * import. Table, file and folder are compared afterwards: a refused file must leave them as they
 * were, while a good one replaces the rows and goes to "Orte" unless its table is empty.
 */
#include "VerbandsorteImportieren.h"

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Testeingriffe.h"
#include "Testhauptfenster.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

class Verbandsortimport : public StammdatenTestumgebung
{
protected:
    // The base class goes first, since the rows are written through its `Datenbank` and the folder
    // is looked up through its `Datei`.
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        nurAlterOrt();
    }

    // `Verbandsorte` with its one old row, and no folder "Orte".
    void nurAlterOrt()
    {
        // Also called inside the loops below to get back to the start between cases, so it clears
        // whatever an import left before it inserts the row that `alteOrte` describes.
        Datenbank->Ausführen("DELETE FROM Verbandsorte");
        Datenbank->Ausführen("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite, "
                             "Zertifiziert, VerbandsID) VALUES ('Alt', 'alter Platz', 1, 2, 1, 5)");
        QDir(Datei("Orte")).removeRecursively();
    }

    // Every row, in the order of the keys.
    static QStringList verbandsorte()
    {
        // One text per row lets a whole table be compared with a list, so both the order and the
        // number of rows count. An empty PlatzLang would show as "||" and the single blank the
        // import stores as "| |", which keeps the two apart.
        QStringList orte;
        auto zeilen = Datenbank->Abfrage("SELECT * FROM Verbandsorte ORDER BY ID");
        for (; !zeilen.Ende(); zeilen.ZumNächsten())
            orte.append(
                QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(zeilen.Wert("Name").toString(), zeilen.Wert("PlatzLang").toString())
                    .arg(zeilen.Wert("Länge").toInt())
                    .arg(zeilen.Wert("Breite").toInt())
                    .arg(zeilen.Wert("Zertifiziert").toBool() ? "true" : "false")
                    .arg(zeilen.Wert("VerbandsID").toInt()));
        return orte;
    }

    QString vorte() const { return Datei("VORTE.MDB"); }

    // An SQLite federation file with the rows given as SQL values.
    void sqliteDatei(const QString& pfad, const QString& werte)
    {
        auto db = Datenbankverbindung::Anlegen(pfad);
        db->Ausführen(
            "CREATE TABLE Verbandsorte (ID INTEGER PRIMARY KEY, Name TEXT(50), "
            "PlatzLang TEXT(100), Länge LONG, Breite LONG, Zertifiziert BIT, VID INTEGER)");
        // Without values the table is created but stays empty, because an INSERT with nothing
        // after VALUES is no valid SQL.
        if (!werte.isEmpty())
            db->Ausführen("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite, "
                          "Zertifiziert, VID) VALUES " +
                          werte);
    }

    // Collects the progress values in `läufe`. The list grows over all imports of one test, so it
    // is compared only in tests that import once.
    Testhauptfenster hauptfenster;
};

// What `verbandsorte()` returns for the row of `nurAlterOrt()`; the two have to be changed
// together.
const QStringList alteOrte = {"Alt|alter Platz|1|2|true|5"};

// The small federation file: names trimmed and cut to 20, PlatzLang cut to 30 or one blank,
// the certified second "Reims" hands its number to the first and keeps its name.
const QStringList kleineOrte = {
    "Nordheim Bahnhof Wes| |4284560|51012340|false|0",
    "Reims|Champagne-Ardenne Ville Centre|4021230|49151230|true|4711",
    "Würzburg|Unterfranken, Parkplatz Süd|9560000|49474000|true|1203",
    "Brügge|West-Vlaanderen|3132900|51124500|true|2210",
    "Bordeaux|Gironde|-573400|44502100|false|3001",
    "Ölmühle|Grüne Aue – Straße 5|8123450|50234560|true|990",
};

TEST_F(Verbandsortimport, the_federation_file_replaces_the_sites_and_moves_to_orte)
{
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", vorte());

    EXPECT_TRUE(VerbandsorteImportieren(*Datenbank, vorte()));

    // Seven rows in the file give six sites, because the two at the coordinates of "Reims" become
    // one.
    EXPECT_EQ(verbandsorte(), kleineOrte);
    EXPECT_FALSE(QFile::exists(vorte()));
    // Compared with the untouched test data, as the source itself is gone by now; the file has to
    // arrive byte for byte.
    EXPECT_EQ(Dateiinhalt(Datei("Orte/VORTE.MDB")),
              Dateiinhalt(Testdaten("verbandsorte/vorte-klein.mdb")));
    // One step per row (1 + (row + 1) x 98 / 7), the end of the run, and 0 once it is moved.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({15, 29, 43, 57, 71, 85, 99, 100, 0}));
}

TEST_F(Verbandsortimport, the_progress_shows_each_percent_once_up_to_99)
{
    TestdatenKopieren("verbandsorte/vorte-2000.mdb", vorte());

    VerbandsorteImportieren(*Datenbank, vorte());

    QList<int> erwartet;
    // With 2000 rows a row is worth 98 / 2000, less than one percent, so no value from 1 to 99 is
    // skipped, but about twenty rows in a row share one: rows 0 to 19 all give 1, and row 20 gives
    // 1 + 21 x 98 / 2000 = 2. The list holds only if repeated values are not reported again.
    for (int prozent = 1; prozent <= 100; ++prozent)
        erwartet.append(prozent);
    erwartet.append(0);
    EXPECT_EQ(hauptfenster.läufe, erwartet);
    EXPECT_EQ(Anzahl(*Datenbank, "Verbandsorte"), 2000);
}

TEST_F(Verbandsortimport, a_file_that_cannot_be_deleted_afterwards_stays_and_the_import_stands)
{
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", vorte());
    QStringList stellen;
    // The hook throws at whichever step reports to it. The exact list below therefore also shows
    // that deleting the source is the one step that asked, and that it was asked once.
    Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
        stellen << QStringLiteral("%1 %2").arg(stelle, datei);
        throw Fehler(Fehlernummer::Zugriffverweigert);
    });

    EXPECT_FALSE(VerbandsorteImportieren(*Datenbank, vorte()));

    EXPECT_EQ(stellen, QStringList({"Verbandsorte löschen " + vorte()}));
    // The rows and the copy in "Orte" are already in place when the deletion fails, so the import
    // returns false instead of throwing, and the file then exists in both places.
    EXPECT_EQ(verbandsorte(), kleineOrte);
    EXPECT_TRUE(QFile::exists(vorte()));
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
    EXPECT_EQ(hauptfenster.läufe.mid(hauptfenster.läufe.size() - 2), QList<int>({100, 0}));
}

TEST_F(Verbandsortimport, a_copy_in_orte_is_kept_and_the_folder_is_found_in_any_case)
{
    // The spelling of folder and file varies because a file system that tells case apart would
    // otherwise get a second folder or a second copy beside the first.
    const struct
    {
        const char* name;
        const char* ablage; // a file already in the folder, "" = the folder alone
        const char* ordner;
        bool behalten;
    } fälle[] = {
        {"copy there", "VORTE.MDB", "Orte", true},
        {"copy in another case", "vorte.mdb", "orte", true},
        {"empty folder", "", "ORTE", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QDir(Datei("")).mkpath(fall.ordner);
        const QString ablage = Datei(QStringLiteral("%1/%2").arg(fall.ordner, fall.ablage));
        if (*fall.ablage)
            TestdatenKopieren("verbandsorte/vorte-leer.mdb", ablage);
        TestdatenKopieren("verbandsorte/vorte-klein.mdb", vorte());

        VerbandsorteImportieren(*Datenbank, vorte());

        // The table is not reset between the cases: each import replaces the rows of the one
        // before, so the count stays at six.
        EXPECT_EQ(verbandsorte().size(), kleineOrte.size());
        EXPECT_FALSE(QFile::exists(vorte()));
        // No second folder beside the one there.
        EXPECT_EQ(QDir(Datei("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({fall.ordner}));
        // Listed rather than opened by a fixed name, since the kept copy may be called "vorte.mdb"
        // and the moved one "VORTE.MDB".
        const QStringList inOrte = QDir(Datei(fall.ordner)).entryList(QDir::Files);
        ASSERT_EQ(inOrte.size(), 1);
        // The size tells which of the two files lies there, so the empty and the small test file
        // must differ in length.
        EXPECT_EQ(QFile(Datei(fall.ordner) + "/" + inOrte[0]).size(),
                  QFile(Testdaten(fall.behalten ? "verbandsorte/vorte-leer.mdb"
                                                : "verbandsorte/vorte-klein.mdb"))
                      .size());
        // The next case brings its own spelling of the folder, and the check for a single folder
        // would count this one too.
        QDir(Datei(fall.ordner)).removeRecursively();
    }
}

TEST_F(Verbandsortimport, an_empty_federation_table_empties_the_sites_and_the_file_stays)
{
    TestdatenKopieren("verbandsorte/vorte-leer.mdb", vorte());

    VerbandsorteImportieren(*Datenbank, vorte());

    // The old row was there before, so an empty list shows that it was deleted although nothing
    // took its place.
    EXPECT_EQ(verbandsorte(), QStringList());
    EXPECT_TRUE(QFile::exists(vorte()));
    EXPECT_FALSE(QFile::exists(Datei("Orte")));
    EXPECT_EQ(hauptfenster.läufe, QList<int>());
}

TEST_F(Verbandsortimport, an_sqlite_federation_file_is_imported_alike)
{
    // Three rows share the coordinates of "Reims". The first is kept with its trimmed name and a
    // blank for the NULL; the certified second gives it the number 4711 and the mark; the
    // uncertified third, with 99, changes nothing.
    sqliteDatei(vorte(), "('  Reims  ', NULL, 4021230, 49151230, 0, NULL), "
                         "('Reims Neu', 'X', 4021230, 49151230, 1, 4711), "
                         "('Reims Alt', 'Y', 4021230, 49151230, 0, 99), "
                         "('Bordeaux', 'Gironde', -573400, 44502100, 1, 3001)");

    VerbandsorteImportieren(*Datenbank, vorte());

    EXPECT_EQ(verbandsorte(), QStringList({"Reims| |4021230|49151230|true|4711",
                                           "Bordeaux|Gironde|-573400|44502100|true|3001"}));
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
}

TEST_F(Verbandsortimport, a_file_that_cannot_be_imported_keeps_the_old_sites_and_stays)
{
    const struct
    {
        const char* name;
        std::function<void(const QString&)> anlegen;
        long fehler;
    } fälle[] = {
        {"missing", [](const QString&) {}, Fehlernummer::DateiNichtGefunden},
        {"text", [](const QString& pfad) { DateiSchreiben(pfad, QByteArray(2048, 'x')); },
         Fehlernummer::KeineDatenbank},
        {"cut jet file",
         [](const QString& pfad) {
             // 150000 bytes are 36 whole pages of 4096 and 2544 bytes of the next, so the file
             // starts as a proper Jet file and breaks off inside a page.
             DateiSchreiben(pfad,
                            Dateiinhalt(Testdaten("verbandsorte/vorte-2000.mdb")).left(150000));
         },
         Fehlernummer::KeineDatenbank},
        {"no table",
         [](const QString& pfad) {
             Datenbankverbindung::Anlegen(pfad)->Ausführen("CREATE TABLE Orte (Name TEXT)");
         },
         Fehlernummer::TabelleNichtGefunden},
        // The bad row comes after good ones: those are undone as well.
        {"coordinates missing",
         [this](const QString& pfad) {
             sqliteDatei(pfad, "('A', 'a', 1, 1, 0, 1), ('B', 'b', 2, NULL, 0, 2)");
         },
         Fehlernummer::NullUnzulässig},
        {"coordinate no number",
         [this](const QString& pfad) {
             sqliteDatei(pfad, "('A', 'a', 1, 1, 0, 1), ('B', 'b', 'Nord', 2, 0, 2)");
         },
         Fehlernummer::TypenUnverträglich},
        {"VID too large",
         [this](const QString& pfad) {
             // 40000 fits 32 bits but not a signed 16-bit number, which ends at 32767. The
             // coordinate in the next case is beyond 2147483647, the end of the signed 32-bit
             // range.
             sqliteDatei(pfad, "('A', 'a', 1, 1, 0, 1), ('B', 'b', 2, 2, 0, 40000)");
         },
         Fehlernummer::Überlauf},
        {"coordinate too large",
         [this](const QString& pfad) {
             sqliteDatei(pfad, "('A', 'a', 1, 1, 0, 1), ('B', 'b', 2, 3000000000, 0, 2)");
         },
         Fehlernummer::Überlauf},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A refused file stays where it is, so the previous case's file has to go before this one
        // creates its own under the same name.
        QFile::remove(vorte());
        fall.anlegen(vorte());
        // In the case "missing" there is no file beforehand either, so the check compares with the
        // state before the import instead of expecting a file.
        const bool lag = QFile::exists(vorte());

        EXPECT_EQ(FehlerBei([&] { VerbandsorteImportieren(*Datenbank, vorte()); }), fall.fehler);

        EXPECT_EQ(verbandsorte(), alteOrte);
        EXPECT_EQ(QFile::exists(vorte()), lag);
        EXPECT_FALSE(QFile::exists(Datei("Orte")));
    }
}

// The small federation file's pages: 14 holds the catalog's rows, 24 the table's definition,
// 26 the table's 7 rows (the row count at 12, then the rows' offsets, the first row last in
// the page).
constexpr int Seite = 4096;
constexpr int Katalogzeilen = 14 * Seite;
constexpr int Definition = 24 * Seite;
// Byte 26 x 4096 = 106496 of the file; the row count is then at 106508 and the first row's offset
// at 106510.
constexpr int Zeilen = 26 * Seite;

// A word (quint16) or a double word (quint32) of the file, as the format stores it.
template <typename Zahl> void setzen(QByteArray& datei, int stelle, Zahl wert)
{
    // The callers name the type, because a plain literal would be taken as int and overwrite four
    // bytes instead of two. The place plus the size of the number must lie within the array.
    qToLittleEndian(wert, datei.data() + stelle);
}

int ersteZeile(const QByteArray& datei)
{
    // The low 13 bits of the entry are the offset within the page; the upper three are masked off
    // because they do not belong to it.
    return Zeilen + (qFromLittleEndian<quint16>(datei.constData() + Zeilen + 14) & 0x1fff);
}

TEST_F(Verbandsortimport, a_damaged_jet_file_is_refused_and_changes_nothing)
{
    const QByteArray klein = Dateiinhalt(Testdaten("verbandsorte/vorte-klein.mdb"));
    // Each case changes one thing in an otherwise good file. The values sit just past a limit
    // where they can: seven offsets of two bytes fill 14 to 27 of the page, so 16 points into
    // them, and 0x1fff = 8191 is still beyond the 4096 bytes after masking.
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> beschädigen;
    } fälle[] = {
        {"row count FF FF on the table's page",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + 12, 0xffff); }},
        {"row count FF FF in the larger file",
         [](QByteArray& d) { d = BeschädigteVerbandsdatei(); }},
        {"row count FF FF on the catalog's page",
         [](QByteArray& d) { setzen<quint16>(d, Katalogzeilen + 12, 0xffff); }},
        {"one row more than the page holds",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + 12, 8); }},
        {"a row offset past the page",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + 14, 0x1fff); }},
        {"a row offset inside the offset table",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + 14, 16); }},
        {"a row's column count FF FF",
         [](QByteArray& d) { setzen<quint16>(d, ersteZeile(d), 0xffff); }},
        {"a row's column count 0", [](QByteArray& d) { setzen<quint16>(d, ersteZeile(d), 0); }},
        // The first row ends the page: its null mask is the last byte, the count of its
        // variable-length columns before it, their offsets before that.
        {"a row's variable-length count FF FF",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + Seite - 3, 0xffff); }},
        {"a variable-length value past its row",
         [](QByteArray& d) { setzen<quint16>(d, Zeilen + Seite - 5, 0x7fff); }},
        {"the table's column count FF FF",
         [](QByteArray& d) { setzen<quint16>(d, Definition + 45, 0xffff); }},
        {"the table's column count 200",
         [](QByteArray& d) { setzen<quint16>(d, Definition + 45, 200); }},
        {"the table's row count one more",
         [](QByteArray& d) { setzen<quint32>(d, Definition + 16, 8); }},
        {"the table's definition continued on itself",
         [](QByteArray& d) { setzen<quint32>(d, Definition + 4, 24); }},
        {"the usage map on a page past the end",
         [](QByteArray& d) { setzen<quint32>(d, Definition + 55, 0xffffff00); }},
        {"a jet 3 file", [](QByteArray& d) { d[0x14] = 0; }},
        {"cut inside the table's page", [](QByteArray& d) { d.truncate(Zeilen + 2000); }},
        {"cut before the table's page", [](QByteArray& d) { d.truncate(Zeilen); }},
        {"cut after the catalog's definition", [](QByteArray& d) { d.truncate(3 * Seite); }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        nurAlterOrt();
        // The copy separates from `klein` at the first write, so every case starts from the
        // undamaged bytes.
        QByteArray datei = klein;
        fall.beschädigen(datei);
        DateiSchreiben(vorte(), datei);

        EXPECT_EQ(FehlerBei([&] { VerbandsorteImportieren(*Datenbank, vorte()); }),
                  Fehlernummer::KeineDatenbank);

        EXPECT_EQ(verbandsorte(), alteOrte);
        EXPECT_EQ(Dateiinhalt(vorte()), datei);
        EXPECT_FALSE(QFile::exists(Datei("Orte")));
    }
}

TEST_F(Verbandsortimport, random_bytes_in_the_pages_of_rows_never_half_import_a_file)
{
    const QByteArray klein = Dateiinhalt(Testdaten("verbandsorte/vorte-klein.mdb"));
    // The fixed seed gives the same hundred files on every run, so a failing case can be repeated
    // by its number.
    QRandomGenerator zufall(33);
    for (int fall = 0; fall < 100; ++fall) {
        SCOPED_TRACE(fall);
        QByteArray datei = klein;
        const int seite = zufall.bounded(2) == 0 ? Katalogzeilen : Zeilen;
        for (int i = 0; i < 8; ++i)
            datei[seite + zufall.bounded(Seite)] = char(zufall.bounded(256));
        DateiSchreiben(vorte(), datei);

        const long fehler = FehlerBei([&] { VerbandsorteImportieren(*Datenbank, vorte()); });

        // Bytes inside a value may still make a readable file; anything else keeps the sites.
        if (fehler == 0) {
            // The damage may cost rows or keep two from being merged, but the file has no more
            // than seven.
            EXPECT_LE(verbandsorte().size(), 7);
            // Only a successful import changes the table and the folder, so only this branch has
            // to restore them for the next case.
            nurAlterOrt();
        } else {
            EXPECT_EQ(verbandsorte(), alteOrte);
            EXPECT_EQ(Dateiinhalt(vorte()), datei);
        }
    }
}

TEST_F(Verbandsortimport, a_bad_row_is_named_in_the_description)
{
    sqliteDatei(vorte(), "('A', 'a', 1, 1, 0, 1), ('B', 'b', 2, NULL, 0, 2)");

    try {
        VerbandsorteImportieren(*Datenbank, vorte());
        // Without this the test would pass when nothing is thrown, as the only comparison is in
        // the handler.
        FAIL() << "no error";
    } catch (const Fehler& fehler) {
        // The row is counted from 1: 'B' is the second, and its NULL stands under Breite.
        EXPECT_EQ(fehler.Beschreibung(),
                  "Unzulässige Verwendung von Null (Verbandsorte, Zeile 2, Feld Breite)");
    }
}

} // namespace
