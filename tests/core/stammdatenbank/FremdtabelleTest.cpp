/*
 * Checks how a named table is read out of a database file that another program may have made, be
 * it Jet or SQLite, and which files are refused. The tests build a Fremdtabelle from a path and a
 * table name, then compare its rows through zeile or the error number that FehlerBei returns for
 * the failed construction. The Jet files come from the test data, while SQLite files are written
 * on the spot through Datenbankverbindung. Damaged files are made by the fixture, which copies the
 * first bytes of a good file into the program folder.
 */
#include "Fremdtabelle.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QFile>

namespace {

class Fremdtabellen : public Testumgebung
{
protected:
    // The first `bytes` of a file (a test data file by its name) as a file of the program
    // folder.
    QString abgeschnitten(const QString& name, qint64 bytes)
    {
        // An existing path is taken as it is, so a test can also cut a database it has just built.
        // The source must not be empty: an empty copy is refused with KeineDatenbank too, and a
        // cut case would then pass without having tested the cut.
        const QByteArray quelle = Dateiinhalt(QFile::exists(name) ? name : Testdaten(name));
        EXPECT_FALSE(quelle.isEmpty());
        // The name is the same for each call, so a result has to be used before the next file is
        // cut.
        const QString pfad = Datei(QStringLiteral("abgeschnitten.mdb"));
        DateiSchreiben(pfad, quelle.left(bytes));
        return pfad;
    }

    QString textdatei(const QByteArray& inhalt)
    {
        // The name ends like that of a Jet file, so a refusal has to come from the contents.
        const QString pfad = Datei(QStringLiteral("text.mdb"));
        DateiSchreiben(pfad, inhalt);
        return pfad;
    }
};

// A row's values in field order, Null as "<Null>", each with its type.
QStringList zeile(const Fremdtabelle& tabelle, int i)
{
    QStringList werte;
    for (const QString& feld : tabelle.Feldnamen()) {
        const QVariant wert = tabelle.Zeile(i).Wert(feld);
        // Null is asked for first, so that an empty text, which becomes "QString:", stays distinct
        // from "<Null>". The type name in front tells a bool true from an int 1.
        werte.append(wert.isNull() ? QStringLiteral("<Null>")
                                   : QStringLiteral("%1:%2").arg(wert.typeName(), wert.toString()));
    }
    return werte;
}

TEST_F(Fremdtabellen, a_jet_file_yields_its_rows_with_nulls_signs_and_umlauts)
{
    // The table name is written in odd case on purpose: it has to be found without regard to case.
    const Fremdtabelle tabelle(Testdaten("verbandsorte/vorte-klein.mdb"), "verbandsORTE");

    EXPECT_EQ(tabelle.Feldnamen(),
              QStringList({"ID", "Name", "PlatzLang", "Länge", "Breite", "Zertifiziert", "VID"}));
    ASSERT_EQ(tabelle.Anzahl(), 7);
    // The blanks before and after the name belong to the value and must survive the reading.
    EXPECT_EQ(zeile(tabelle, 0),
              QStringList({"int:1", "QString:  Nordheim Bahnhof Westseite  ", "<Null>",
                           "int:4284560", "int:51012340", "bool:false", "<Null>"}));
    EXPECT_EQ(zeile(tabelle, 2),
              QStringList({"int:3", "QString:Reims Neu", "QString:X", "int:4021230", "int:49151230",
                           "bool:true", "int:4711"}));
    // The negative length checks that a LONG is read with its sign.
    EXPECT_EQ(zeile(tabelle, 5),
              QStringList({"int:6", "QString:Bordeaux", "QString:Gironde", "int:-573400",
                           "int:44502100", "bool:false", "int:3001"}));
    EXPECT_EQ(zeile(tabelle, 6),
              QStringList({"int:7", "QString:Ölmühle", "QString:Grüne Aue – Straße 5",
                           "int:8123450", "int:50234560", "bool:true", "int:990"}));
    // Field names without regard to case, umlauts included.
    EXPECT_EQ(tabelle.Zeile(3).Wert("LÄNGE").toInt(), 9560000);
    EXPECT_EQ(tabelle.Zeile(3).Wert("platzlang").toString(), "Unterfranken, Parkplatz Süd");
    // The row exists and the field does not, so the answer must be an error and not a Null value.
    EXPECT_EQ(FehlerBei([&] { tabelle.Zeile(0).Wert("Ort"); }), Fehlernummer::FeldNichtGefunden);
}

TEST_F(Fremdtabellen, an_empty_jet_table_has_its_fields_and_no_rows)
{
    const Fremdtabelle tabelle(Testdaten("verbandsorte/vorte-leer.mdb"), "Verbandsorte");

    // With no row to look at, the fields have to come from the table's definition.
    EXPECT_EQ(tabelle.Feldnamen().size(), 7);
    EXPECT_EQ(tabelle.Anzahl(), 0);
}

TEST_F(Fremdtabellen, an_sqlite_file_yields_its_rows_as_the_database_layer_reads_them)
{
    const QString pfad = Datei("orte.db");
    {
        // The handle ends with this block, before Fremdtabelle opens the same file.
        auto db = Datenbankverbindung::Anlegen(pfad);
        // The declared types decide what comes back: the 1 stored in the BIT field has to appear
        // as bool:true, the LONG values as int.
        db->Ausführen("CREATE TABLE VERBANDSORTE (Name TEXT(50), PlatzLang TEXT(100), Länge LONG, "
                      "Breite LONG, Zertifiziert BIT, VID INTEGER)");
        db->Ausführen("INSERT INTO VERBANDSORTE VALUES ('Reims', NULL, 4021230, 49151230, 1, 17), "
                      "('Brügge', '', -3132900, 51124500, 0, NULL)");
    }

    const Fremdtabelle tabelle(pfad, "Verbandsorte");

    ASSERT_EQ(tabelle.Anzahl(), 2);
    EXPECT_EQ(zeile(tabelle, 0), QStringList({"QString:Reims", "<Null>", "int:4021230",
                                              "int:49151230", "bool:true", "int:17"}));
    // The empty text and the Null of this table must not be merged: '' gives "QString:", NULL
    // gives "<Null>".
    EXPECT_EQ(zeile(tabelle, 1), QStringList({"QString:Brügge", "QString:", "int:-3132900",
                                              "int:51124500", "bool:false", "<Null>"}));
}

TEST_F(Fremdtabellen, the_format_is_told_by_the_first_bytes)
{
    const struct
    {
        const char* name;
        // The length is given wherever the bytes contain zeros, because a QByteArray made from the
        // bare literal would end at the first one. The Jet headers count 4 + 15 + 2 = 21 bytes.
        QByteArray anfang;
        Datenbankformat format;
    } fälle[] = {
        {"jet 4", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01", 21), Datenbankformat::Jet},
        {"jet 3", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x00", 21), Datenbankformat::Jet},
        {"ace", QByteArray("\x00\x01\x00\x00Standard ACE DB\x00\x02", 21), Datenbankformat::Jet},
        {"sqlite", QByteArray("SQLite format 3\x00\x10\x00", 18), Datenbankformat::Sqlite},
        {"jet name without header", QByteArray("Standard Jet DB\x00", 16),
         Datenbankformat::Unbekannt},
        {"sqlite cut short", QByteArray("SQLite format"), Datenbankformat::Unbekannt},
        {"text", QByteArray("Name;Länge;Breite\r\n"), Datenbankformat::Unbekannt},
        {"html", QByteArray("<html><body>404</body></html>"), Datenbankformat::Unbekannt},
        {"empty", QByteArray(), Datenbankformat::Unbekannt},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(DatenbankformatErkennen(fall.anfang), fall.format);
    }
}

TEST_F(Fremdtabellen, files_that_are_no_whole_database_with_the_table_are_refused)
{
    const QString sqliteOhneTabelle = Datei("ohne.db");
    Datenbankverbindung::Anlegen(sqliteOhneTabelle)->Ausführen("CREATE TABLE Orte (Name TEXT)");
    const QString sqliteMitVielenZeilen = Datei("viele.db");
    {
        auto db = Datenbankverbindung::Anlegen(sqliteMitVielenZeilen);
        db->Ausführen("CREATE TABLE Verbandsorte (Name TEXT, Länge LONG, Breite LONG)");
        // One transaction spares a commit for each row. The rows are there to make the file longer
        // than the 12 * 4096 + 100 = 49252 bytes kept of it below, as left() would copy a shorter
        // file whole.
        Transaktion transaktion(*db);
        for (int i = 0; i < 2000; ++i)
            db->Ausführen("INSERT INTO Verbandsorte VALUES (?, ?, ?)",
                          {QStringLiteral("Ort %1").arg(i), 4000000 + i, 50000000 + i});
        transaktion.Bestätigen();
    }
    const struct
    {
        const char* name;
        // The file is made only when its case runs. The helpers reuse their names, so paths made
        // in advance would all lead to the contents written last.
        std::function<QString()> datei;
        long fehler;
    } fälle[] = {
        {"missing", [&] { return Datei("fehlt.mdb"); }, Fehlernummer::DateiNichtGefunden},
        {"folder", [&] { return Datei(""); }, Fehlernummer::DateiNichtGefunden},
        {"empty file", [&] { return textdatei(""); }, Fehlernummer::KeineDatenbank},
        {"text", [&] { return textdatei("Reims;4021230;49151230\r\n"); },
         Fehlernummer::KeineDatenbank},
        {"jet cut inside a page",
         [&] { return abgeschnitten("verbandsorte/vorte-klein.mdb", 60000); },
         Fehlernummer::KeineDatenbank},
        // Every row is still there, but a download that lost its end is no whole file.
        {"jet missing its last bytes",
         [&] { return abgeschnitten("verbandsorte/vorte-klein.mdb", 114600); },
         Fehlernummer::KeineDatenbank},
        // Cut at a page border inside the table's rows: the usage map marks pages past the end.
        {"jet cut at a page border",
         [&] { return abgeschnitten("verbandsorte/vorte-2000.mdb", 57 * 4096); },
         Fehlernummer::KeineDatenbank},
        {"jet cut before its catalog",
         [&] { return abgeschnitten("verbandsorte/vorte-klein.mdb", 4096); },
         Fehlernummer::KeineDatenbank},
        {"sqlite without the table", [&] { return sqliteOhneTabelle; },
         Fehlernummer::TabelleNichtGefunden},
        {"sqlite cut", [&] { return abgeschnitten(sqliteMitVielenZeilen, 12 * 4096 + 100); },
         Fehlernummer::KeineDatenbank},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The file is made outside FehlerBei, so that an error while preparing it is not taken for
        // the refusal.
        const QString pfad = fall.datei();
        EXPECT_EQ(FehlerBei([&] { Fremdtabelle(pfad, "Verbandsorte"); }), fall.fehler);
    }
    // The counterpart to the cut files: this one is whole, so the missing table is named as the
    // reason.
    EXPECT_EQ(
        FehlerBei([&] { Fremdtabelle(Testdaten("verbandsorte/vorte-klein.mdb"), "Auflassorte"); }),
        Fehlernummer::TabelleNichtGefunden);
}

TEST_F(Fremdtabellen, a_jet_file_cut_at_any_page_border_is_refused)
{
    const qint64 seiten = QFile(Testdaten("verbandsorte/vorte-klein.mdb")).size() / 4096;
    // The full number of pages is left out, since that would be the whole file: 28 pages would be
    // cut after 1 to 27.
    for (qint64 seite = 1; seite < seiten; ++seite) {
        SCOPED_TRACE(seite);
        const QString pfad = abgeschnitten("verbandsorte/vorte-klein.mdb", seite * 4096);
        const long fehler = FehlerBei([&] { Fremdtabelle(pfad, "Verbandsorte"); });
        // Cut before the catalog names the table, the table is missing.
        EXPECT_TRUE(fehler == Fehlernummer::KeineDatenbank ||
                    fehler == Fehlernummer::TabelleNichtGefunden)
            << fehler;
    }
}

} // namespace
