#include "Datenbankdatei.h"
#include "Reparaturzeugen.h"
#include "Seitenbild.h"
#include "Testumgebung.h"
#include "Zellschaden.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

using Verlust = Datenbankdatei::Verlust;

// The rows of a table by key, each value with its type, so that 3 and 3.0 and '3' differ.
using Zeilen = QMap<qint64, QStringList>;

Zeilen ZeilenLesen(Datenbankverbindung& db, const QString& tabelle)
{
    Zeilen zeilen;
    Vorbereitet lesen =
        Vorbereiten(db.Handle(), QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(tabelle));
    while (sqlite3_step(lesen.get()) == SQLITE_ROW) {
        QStringList werte;
        for (int i = 1; i < sqlite3_column_count(lesen.get()); ++i)
            werte.append(QString::number(sqlite3_column_type(lesen.get(), i)) + ':' +
                         QString::fromUtf8(QByteArray(
                             static_cast<const char*>(sqlite3_column_blob(lesen.get(), i)),
                             sqlite3_column_bytes(lesen.get(), i))));
        zeilen.insert(sqlite3_column_int64(lesen.get(), 0), werte);
    }
    return zeilen;
}

const QStringList tabellen{"Ballast", "Orte", "Ringe", "Tauben", "Notizen", "Flüge"};

// A file of tables with no index (Ballast), one index (Orte), one unique index (Ringe), several
// indexes of one to three columns (Tauben), long values in overflow chains (Notizen), and rows
// without an INTEGER PRIMARY KEY, some of them deleted, under two indexes (Flüge).
void Anlegen(const QString& pfad)
{
    const auto datei = Datenbankverbindung::Anlegen(pfad);
    Datenbankverbindung& db = *datei;
    BallastAnlegen(db);
    Transaktion transaktion(db);
    for (const char* sql :
         {"CREATE TABLE Orte (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Breite INTEGER, "
          "Länge INTEGER)",
          "CREATE INDEX Orte_Koordinaten ON Orte (Länge, Breite)",
          "CREATE TABLE Ringe (ID INTEGER PRIMARY KEY, Ring TEXT COLLATE NOCASE, Info TEXT)",
          "CREATE UNIQUE INDEX Ringe_Ring ON Ringe (Ring)",
          "CREATE TABLE Tauben (ID INTEGER PRIMARY KEY AUTOINCREMENT, Züchter INTEGER, Ring TEXT "
          "COLLATE NOCASE, Gewicht REAL, Info TEXT)",
          "CREATE INDEX Tauben_Züchter ON Tauben (Züchter)",
          "CREATE UNIQUE INDEX Tauben_Ring ON Tauben (Ring)",
          "CREATE INDEX Tauben_Alles ON Tauben (Züchter, Ring, Gewicht)",
          "CREATE TABLE Notizen (ID INTEGER PRIMARY KEY, Titel TEXT, Text TEXT)",
          "CREATE INDEX Notizen_Titel ON Notizen (Titel)",
          "CREATE TABLE Flüge (Flug INTEGER NOT NULL, Taube INTEGER, Ankunft TEXT)",
          "CREATE INDEX Flüge_Taube ON Flüge (Taube)",
          "CREATE INDEX Flüge_Flug ON Flüge (Flug, Taube)",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 600) INSERT INTO "
          "Orte SELECT i, printf('Ort %04d', i) || substr(hex(zeroblob(30)), 1, 50), 50000 + i, "
          "7000 + i % 37 FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 600) INSERT INTO "
          "Ringe SELECT i, printf('DV-%05d', i), printf('Ring %d', i) || hex(zeroblob(40)) FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 800) INSERT INTO "
          "Tauben (Züchter, Ring, Gewicht, Info) SELECT i % 75, printf('R%06d', i), 400 + i / 4.0, "
          "printf('Taube %d ', i) || hex(zeroblob(50)) FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 40) INSERT INTO "
          "Notizen SELECT i, printf('Notiz %d', i), printf('%d:', i) || hex(zeroblob(3000 + i)) "
          "FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 1500) "
          "INSERT INTO Flüge SELECT i % 5, 200 + i, printf('A%05d', i) FROM n",
          "DELETE FROM Flüge WHERE rowid < 4 OR rowid % 7 = 0"})
        db.Ausführen(QString::fromUtf8(sql));
    transaktion.Bestätigen();
}

// Pages of a tree of the closed file by dbstat, in the order of their paths.
QList<qint64> Seiten(const QString& pfad, const QString& baum, const QString& art)
{
    QList<qint64> seiten;
    Datenbankverbindung db(pfad);
    auto liste = db.Abfrage("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY path",
                            {baum, art});
    for (; !liste.Ende(); liste.ZumNächsten())
        seiten.append(liste.Wert(0).toLongLong());
    return seiten;
}

// Changes the bytes of page `seite` of the closed file (4096 bytes each).
void SeiteÄndern(const QString& pfad, qint64 seite, const std::function<void(char*)>& ändern)
{
    QByteArray inhalt = Dateiinhalt(pfad);
    ändern(inhalt.data() + (seite - 1) * 4096);
    DateiSchreiben(pfad, inhalt);
}

void ZellzahlÄndern(const QString& pfad, qint64 seite, const std::function<int(int)>& ändern)
{
    SeiteÄndern(pfad, seite, [&](char* kopf) {
        qToBigEndian<quint16>(static_cast<quint16>(ändern(qFromBigEndian<quint16>(kopf + 3))),
                              kopf + 3);
    });
}

// How the loss of a table must be told.
enum class Erwartet {
    Nichts,   // no row lost, no loss told
    Genau,    // "k von n", k the rows lost, n the rows the table held; nothing where the rows
              // its whole index holds were all found again
    OhneZahl, // the table named without a count
};

struct Fall
{
    const char* name;
    std::function<void(const QString&)> beschädigen;
    QMap<QString, Erwartet> erwartet; // the tables not named lose nothing
};

void PrintTo(const Fall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Neuaufbau : public ::testing::TestWithParam<Fall>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        Anlegen(heil);
        Datenbankverbindung db(heil);
        for (const QString& tabelle : tabellen)
            vorher[tabelle] = ZeilenLesen(db, tabelle);
    }

    // The rebuild of the damaged file as the repair opens it: as far as SQLite reads it where
    // it refuses a definition; with what a Vorlauf read first of the file `vorab` (the damaged
    // one, or another, which the rebuild must not take).
    std::pair<QList<Verlust>, QMap<QString, Zeilen>> aufbauen(const QString& ziel,
                                                              const QString& vorab = {})
    {
        std::unique_ptr<Datenbankverbindung> alt;
        try {
            alt = std::make_unique<Datenbankverbindung>(beschädigt);
        } catch (const Fehler&) {
            alt = std::make_unique<Datenbankverbindung>(beschädigt, Lesemerkmal::Nachsichtig);
        }
        Datenbankdatei::Vorlauf vorlauf;
        if (!vorab.isEmpty()) {
            vorlauf.Lesen(vorab, alt->Leseweise());
            EXPECT_NE(vorlauf.Gelesen(), nullptr);
        }
        const QList<Verlust> verluste =
            Datenbankdatei::NeuAufbauen(*alt, ziel, {}, {}, vorab.isEmpty() ? nullptr : &vorlauf);
        alt.reset();
        Datenbankverbindung neu(ziel);
        EXPECT_EQ(neu.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        QMap<QString, Zeilen> nachher;
        for (const QString& tabelle : tabellen)
            nachher[tabelle] = ZeilenLesen(neu, tabelle);
        return {verluste, nachher};
    }

    QTemporaryDir ordner;
    const QString heil = ordner.filePath("Heil.mdb");
    const QString beschädigt = ordner.filePath("Alt.mdb");
    QMap<QString, Zeilen> vorher;
};

// Each damage of a table or its index, rebuilt twice, once more with what a Vorlauf read of it
// beforehand, and once with a Vorlauf of the sound file, which it passes over: the same rows
// each time, every row kept a row of the sound file with its values,
// and the loss of each table told as its whole indexes witness it: exactly where one holds every
// row, without a count where none does, and nothing where no row was lost.
TEST_P(Neuaufbau, keeps_only_the_tables_own_rows_and_tells_each_loss_as_its_witnesses_know_it)
{
    const Fall& fall = GetParam();
    DateiSchreiben(beschädigt, Dateiinhalt(heil));
    fall.beschädigen(beschädigt);
    const QByteArray bytes = Dateiinhalt(beschädigt);

    const auto [verluste, nachher] = aufbauen(ordner.filePath("Neu1.mdb"));
    const auto [nochmal, wieder] = aufbauen(ordner.filePath("Neu2.mdb"));
    const auto [vorab, vorabGelesen] = aufbauen(ordner.filePath("Neu3.mdb"), beschädigt);
    const auto [fremd, fremdGelesen] = aufbauen(ordner.filePath("Neu4.mdb"), heil);

    EXPECT_EQ(Dateiinhalt(beschädigt), bytes);
    EXPECT_EQ(nochmal, verluste);
    EXPECT_EQ(wieder, nachher);
    EXPECT_EQ(vorab, verluste);
    EXPECT_EQ(vorabGelesen, nachher);
    EXPECT_EQ(fremd, verluste);
    EXPECT_EQ(fremdGelesen, nachher);
    QList<Verlust> erwartet;
    for (const QString& tabelle : tabellen) {
        SCOPED_TRACE(tabelle.toStdString());
        for (const auto& [schlüssel, werte] : nachher[tabelle].asKeyValueRange())
            ASSERT_EQ(werte, vorher[tabelle].value(schlüssel))
                << "not a row of the table: " << schlüssel;
        const qint64 fehlend = vorher[tabelle].size() - nachher[tabelle].size();
        switch (fall.erwartet.value(tabelle, Erwartet::Nichts)) {
        case Erwartet::Nichts:
            EXPECT_EQ(fehlend, 0);
            break;
        case Erwartet::Genau:
            if (fehlend > 0)
                erwartet.append({tabelle, fehlend, vorher[tabelle].size()});
            break;
        case Erwartet::OhneZahl:
            erwartet.append({tabelle, std::nullopt, std::nullopt});
            break;
        }
    }
    std::sort(erwartet.begin(), erwartet.end(),
              [](const Verlust& a, const Verlust& b) { return a.tabelle < b.tabelle; });
    QList<Verlust> gesagt = verluste;
    std::sort(gesagt.begin(), gesagt.end(),
              [](const Verlust& a, const Verlust& b) { return a.tabelle < b.tabelle; });
    EXPECT_EQ(gesagt, erwartet);
}

auto blatt(const char* baum, int welches)
{
    return [=](const QString& pfad) { return Seiten(pfad, baum, "leaf").at(welches); };
}

auto innen(const char* baum)
{
    return [=](const QString& pfad) { return Seiten(pfad, baum, "internal").at(0); };
}

// The record of flight `i` of "Flüge" in the closed file, its header changed by `ändern` (the
// header's bytes: its length, then the types of Flug, Taube and Ankunft): damage that SQLite's
// check of the pages does not see.
auto flugkopf(int i, const std::function<void(char*)>& ändern)
{
    return [=](const QString& pfad) {
        const int flug = i % 5;
        const int taube = 200 + i;
        QByteArray satz;
        satz.append(char(4)).append(char(flug == 0 ? 8 : flug == 1 ? 9 : 1)).append(char(2));
        satz.append(char(13 + 2 * 6));
        if (flug > 1)
            satz.append(char(flug));
        satz.append(char(taube >> 8)).append(char(taube & 0xff));
        satz.append(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1());
        QByteArray inhalt = Dateiinhalt(pfad);
        const qsizetype stelle = inhalt.indexOf(satz);
        ASSERT_GE(stelle, 0);
        ASSERT_EQ(inhalt.indexOf(satz, stelle + 1), -1);
        ändern(inhalt.data() + stelle);
        DateiSchreiben(pfad, inhalt);
    };
}

// A page overwritten with random bytes of the seed.
auto zufallsbytes(quint32 saat)
{
    return [=](char* seite) {
        QRandomGenerator zufall(saat);
        for (int i = 0; i < 4096; ++i)
            seite[i] = static_cast<char>(zufall.bounded(256));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Datenbankdatei, Neuaufbau,
    ::testing::Values(
        Fall{"leaf_count_lowered_under_one_index",
             [](const QString& p) {
                 ZellzahlÄndern(p, blatt("Orte", 5)(p), [](int n) { return n - 1; });
             },
             {{"Orte", Erwartet::Genau}}},
        Fall{"interior_count_halved_under_one_index",
             [](const QString& p) {
                 ZellzahlÄndern(p, innen("Orte")(p), [](int n) { return n / 2; });
             },
             {{"Orte", Erwartet::Genau}}},
        Fall{"root_at_another_tables_leaf_under_one_index",
             [](const QString& p) { WurzelSetzen(p, "Orte", blatt("Tauben", 3)(p)); },
             {{"Orte", Erwartet::Genau}}},
        Fall{"root_at_its_own_leaf_under_one_index",
             [](const QString& p) { WurzelSetzen(p, "Orte", blatt("Orte", 4)(p)); },
             {{"Orte", Erwartet::Genau}}},
        Fall{"root_past_the_end_under_one_index",
             [](const QString& p) { WurzelSetzen(p, "Orte", 99999); },
             {{"Orte", Erwartet::Genau}}},
        Fall{"root_at_an_index_page",
             [](const QString& p) { WurzelSetzen(p, "Orte", blatt("Tauben_Alles", 2)(p)); },
             {{"Orte", Erwartet::Genau}}},
        Fall{"one_entry_lost_from_the_only_index",
             [](const QString& p) {
                 ZellzahlÄndern(p, blatt("Orte_Koordinaten", 1)(p), [](int n) { return n - 1; });
             },
             {}},
        Fall{"unique_index_table_rooted_at_another_tables_leaf",
             [](const QString& p) { WurzelSetzen(p, "Ringe", blatt("Tauben", 2)(p)); },
             {{"Ringe", Erwartet::Genau}}},
        Fall{"leaf_count_lowered_without_index",
             [](const QString& p) {
                 ZellzahlÄndern(p, blatt("Ballast", 7)(p), [](int n) { return n - 1; });
             },
             {{"Ballast", Erwartet::OhneZahl}}},
        Fall{"interior_count_halved_without_index",
             [](const QString& p) {
                 ZellzahlÄndern(p, innen("Ballast")(p), [](int n) { return n / 2; });
             },
             {{"Ballast", Erwartet::OhneZahl}}},
        Fall{"root_at_its_own_leaf_without_index",
             [](const QString& p) { WurzelSetzen(p, "Ballast", blatt("Ballast", 9)(p)); },
             {{"Ballast", Erwartet::OhneZahl}}},
        Fall{"leaf_count_raised_under_several_indexes",
             [](const QString& p) {
                 ZellzahlÄndern(p, blatt("Tauben", 6)(p), [](int n) { return n + 7; });
             },
             {}},
        Fall{"cell_pointers_three_on_under_several_indexes",
             [](const QString& p) {
                 BlattVerderben(p, blatt("Tauben", 6)(p), Blattschaden::UmDrei);
             },
             {{"Tauben", Erwartet::Genau}}},
        Fall{"overflow_chain_led_into_another_tables_page",
             [](const QString& p) {
                 const qint64 fremd = blatt("Ringe", 1)(p);
                 SeiteÄndern(p, Seiten(p, "Notizen", "overflow").at(3),
                             [&](char* seite) { qToBigEndian<quint32>(fremd, seite); });
             },
             {{"Notizen", Erwartet::Genau}}},
        // Every leaf below such a page is reached by no tree; its rows, which the whole indexes
        // hold, are read from the leaves' own bytes.
        Fall{"table_interior_page_overwritten_under_one_index",
             [](const QString& p) { SeiteÄndern(p, innen("Orte")(p), zufallsbytes(11)); },
             {}},
        Fall{"table_interior_page_overwritten_under_several_indexes",
             [](const QString& p) { SeiteÄndern(p, innen("Tauben")(p), zufallsbytes(13)); },
             {}},
        Fall{"index_interior_page_overwritten",
             [](const QString& p) { SeiteÄndern(p, innen("Tauben_Alles")(p), zufallsbytes(7)); },
             {}},
        // Flight 123's record says its first value takes two bytes where it takes one.
        Fall{"record_header_unreadable_on_a_sound_page",
             flugkopf(123, [](char* kopf) { kopf[1] = 2; }),
             {{"Flüge", Erwartet::Genau}}},
        // Flight 127's record claims a header longer than the record.
        Fall{"record_header_past_its_record_on_a_sound_page",
             flugkopf(127, [](char* kopf) { kopf[0] = 0x7f; }),
             {{"Flüge", Erwartet::Genau}}},
        // The same, with a leaf of each index in doubt: no index can be moved beside the
        // records, so the table is copied row by row, and no whole index counts its loss.
        Fall{"record_header_unreadable_with_every_index_in_doubt",
             [](const QString& p) {
                 flugkopf(123, [](char* kopf) { kopf[1] = 2; })(p);
                 SeiteÄndern(p, blatt("Flüge_Taube", 0)(p), zufallsbytes(3));
                 SeiteÄndern(p, blatt("Flüge_Flug", 0)(p), zufallsbytes(5));
             },
             {{"Flüge", Erwartet::OhneZahl}}},
        // Flight 125's zero, a value of no bytes, becomes a NULL in its NOT NULL column.
        Fall{"not_null_broken_on_a_sound_page",
             flugkopf(125, [](char* kopf) { kopf[1] = 0; }),
             {{"Flüge", Erwartet::Genau}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The witnesses read ahead are those a reading when asked gives, and the rebuild takes them
// instead of reading them again; those dropped are read again when asked.
TEST(Zeugenvorrat, gives_the_witnesses_a_reading_gives_and_spares_it)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("Zeugen.mdb");
    Anlegen(pfad);
    Datenbankverbindung db(pfad, Lesemerkmal::Zellprüfung | Lesemerkmal::NurLesen);
    // Each of the pigeons' indexes spans several pages: each is read ahead.
    for (const char* index : {"Tauben_Züchter", "Tauben_Ring", "Tauben_Alles"})
        ASSERT_EQ(db.Einzelwert("SELECT pagetype FROM dbstat WHERE name=? AND path='/'", {index}),
                  QVariant("internal"))
            << index;
    const Seitenleser seiten(pfad);
    const QList<Reparaturzeugen::Baum> bäume = Reparaturzeugen::Bäume(db.Handle());
    const QStringList spalten = Reparaturzeugen::Scanspalten(db.Handle(), "Tauben");
    const Reparaturzeugen::Zweifel zweifel;
    const auto verbindung = [&pfad] {
        return std::make_unique<Datenbankverbindung>(pfad, Lesemerkmal::Zellprüfung |
                                                               Lesemerkmal::NurLesen);
    };
    // Only the readings when asked are counted: those ahead run in threads of their own.
    std::atomic<int> geöffnet = 0;
    const auto öffnen = [&] {
        ++geöffnet;
        return verbindung();
    };
    const auto lesen = [&](Reparaturzeugen::Zeugenvorrat& vorrat) {
        geöffnet = 0;
        std::vector<Reparaturzeugen::Indexzeuge> zeugen =
            Reparaturzeugen::Indexzeugen(db.Handle(), öffnen, "Tauben", spalten, zweifel, vorrat);
        QMap<QString, std::pair<bool, std::vector<std::pair<qint64, quint64>>>> gelesen;
        for (const Reparaturzeugen::Indexzeuge& zeuge : zeugen)
            gelesen[zeuge.name] = {zeuge.ganz, zeuge.einträge};
        return std::pair(gelesen, geöffnet.load());
    };
    Reparaturzeugen::Zeugenvorrat keiner;
    const auto [gefragt, gefragtGeöffnet] = lesen(keiner);
    EXPECT_EQ(gefragtGeöffnet, 3);
    ASSERT_EQ(gefragt.size(), 3);
    for (const auto& [ganz, einträge] : gefragt)
        EXPECT_TRUE(ganz && einträge.size() == 800);

    {
        Reparaturzeugen::Zeugenvorrat vorrat(db.Handle(), verbindung, bäume, seiten);
        const auto [vorausgelesen, dannGeöffnet] = lesen(vorrat);
        EXPECT_EQ(vorausgelesen, gefragt);
        EXPECT_EQ(dannGeöffnet, 0);
    }
    {
        Reparaturzeugen::Zeugenvorrat vorrat(db.Handle(), verbindung, bäume, seiten);
        vorrat.Beschränken([](const QString& tabelle) { return tabelle != "Tauben"; });
        const auto [wieder, wiederGeöffnet] = lesen(vorrat);
        EXPECT_EQ(wieder, gefragt);
        EXPECT_EQ(wiederGeöffnet, 3);
    }
}

// The scan that only the witnesses judge reads of each row what they judge it by: each index of
// each table holds every row of the sound file as that scan gives it, as it holds the row of
// the scan of every column.
TEST(Zeugenscan, gives_the_witnesses_each_row_as_the_scan_of_every_column_does)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("Zeugen.mdb");
    Anlegen(pfad);
    Datenbankverbindung db(pfad, Lesemerkmal::Zellprüfung | Lesemerkmal::NurLesen);
    const auto öffnen = [&pfad] {
        return std::make_unique<Datenbankverbindung>(pfad, Lesemerkmal::Zellprüfung |
                                                               Lesemerkmal::NurLesen);
    };
    const Reparaturzeugen::Zweifel zweifel;
    int gehalten = 0;
    for (const QString& tabelle : tabellen) {
        SCOPED_TRACE(tabelle.toStdString());
        const QStringList spalten = Reparaturzeugen::Scanspalten(db.Handle(), tabelle);
        Reparaturzeugen::Zeugenvorrat keiner;
        const std::vector<Reparaturzeugen::Indexzeuge> zeugen =
            Reparaturzeugen::Indexzeugen(db.Handle(), öffnen, tabelle, spalten, zweifel, keiner);
        Vorbereitet alle = Vorbereiten(db.Handle(), Reparaturzeugen::Zeilenanweisung(tabelle));
        Vorbereitet zeugenscan =
            Vorbereiten(db.Handle(), Reparaturzeugen::Zeugenscan(tabelle, spalten, zeugen));
        for (sqlite3_stmt* scan : {alle.get(), zeugenscan.get()})
            sqlite3_bind_int64(scan, 1, std::numeric_limits<qint64>::min());
        while (sqlite3_step(alle.get()) == SQLITE_ROW) {
            ASSERT_EQ(sqlite3_step(zeugenscan.get()), SQLITE_ROW);
            ASSERT_EQ(sqlite3_column_int64(zeugenscan.get(), 0),
                      sqlite3_column_int64(alle.get(), 0));
            for (const Reparaturzeugen::Indexzeuge& zeuge : zeugen) {
                ASSERT_TRUE(zeuge.ganz) << zeuge.name.toStdString();
                ASSERT_TRUE(zeuge.Hält(alle.get())) << zeuge.name.toStdString();
                ASSERT_TRUE(zeuge.Hält(zeugenscan.get())) << zeuge.name.toStdString();
                ++gehalten;
            }
        }
        EXPECT_EQ(sqlite3_step(zeugenscan.get()), SQLITE_DONE);
        // The flights' arrival, which no index holds, is not read.
        if (tabelle == "Flüge") {
            EXPECT_EQ(sqlite3_column_count(zeugenscan.get()), sqlite3_column_count(alle.get()) - 1);
        }
    }
    EXPECT_GT(gehalten, 0);
}

// Each witness statement reads the tree it names and no other: SQLite answers a bare count from
// whichever index is narrowest, whatever INDEXED BY names, so that such a count would be no
// witness of the index it names.
TEST(Zeugenanweisungen, each_opens_only_the_root_page_of_the_tree_it_names)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("Zeugen.mdb");
    Anlegen(pfad);
    Datenbankverbindung db(pfad);
    const auto geöffnet = [&db](const QString& sql) {
        QSet<qint64> wurzeln;
        Vorbereitet erklären = Vorbereiten(db.Handle(), "EXPLAIN " + sql);
        while (sqlite3_step(erklären.get()) == SQLITE_ROW)
            if (Spaltentext(erklären.get(), 1) == "OpenRead")
                wurzeln.insert(sqlite3_column_int64(erklären.get(), 3));
        return wurzeln;
    };
    const auto wurzel = [&db](const QString& baum) {
        return db.Einzelwert("SELECT rootpage FROM sqlite_master WHERE name=?", {baum})
            .toLongLong();
    };
    int indexe = 0;
    for (const QString& tabelle : tabellen) {
        for (const auto& [baum, sql] : Reparaturzeugen::Zeugenanweisungen(db.Handle(), tabelle)) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_EQ(geöffnet(sql), QSet<qint64>{wurzel(baum)});
            indexe += baum != tabelle;
        }
    }
    EXPECT_EQ(indexe, 8);
    // The check observes what it claims: the count SQLite answers from another tree.
    EXPECT_EQ(geöffnet("SELECT count(*) FROM Tauben INDEXED BY Tauben_Alles"),
              QSet<qint64>{wurzel("Tauben_Züchter")});
}

} // namespace
