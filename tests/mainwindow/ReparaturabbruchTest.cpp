#include "Abbruchlauf.h"
#include "Abbruchreihe.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Programmordner.h"
#include "Startlauf.h"
#include "Zellschaden.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// The page's bytes all zero, as a disk that lost the page leaves them.
void SeiteNullen(const QString& datei, qint64 seite)
{
    qint64 größe = 0;
    {
        Datenbankverbindung db(datei);
        größe = db.Einzelwert("PRAGMA page_size").toLongLong();
    }
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((seite - 1) * größe));
    ASSERT_EQ(f.write(QByteArray(größe, '\0')), größe);
}

// The damage the repair finds: a leaf page of "Ballast" whose cell pointers all point outside
// it, or a leaf page of "Tauben" overwritten with zeros.
enum class Schadensart { Zellzeiger, Taubenblatt };

// The folder of a start after one that broke off, with a damaged table that the repair cannot
// read whole: "Ballast", 600 rows written by the test, one leaf page of 13 of them with its cell
// pointers spoiled; the program's own tables (60 fanciers, 600 pigeons) sound. Or, as `art`
// says, "Ballast" sound and the pigeons' third leaf page zeroed: its rows are gone, the
// pigeons' indexes hold all 600.
class Reparaturabbruch : public Abbruchlauf
{
protected:
    void SetUp() override
    {
        Abbruchlauf::SetUp();
        {
            Datenbankverbindung db(Datenbankdatei());
            geschrieben = BallastAnlegen(db);
            tauben = ZeilenAbbild(db, "Tauben");
        }
        Markieren(Datenbankdatei());
        if (art == Schadensart::Zellzeiger) {
            blatt = Blätter(Datenbankdatei(), "Ballast").at(20);
            ASSERT_EQ(blatt.zeilen, 13);
            ZellzeigerVerdrehen(Datenbankdatei(), blatt.seite);
        } else {
            blatt = Blätter(Datenbankdatei(), "Tauben").at(2);
            ASSERT_GT(blatt.zeilen, 1);
            SeiteNullen(Datenbankdatei(), blatt.seite);
        }
        ini.StringValue("Brevolux", "Started", "False");
        beschädigt = Dateiinhalt(Datenbankdatei());
        anfang = Ordnerstand();
    }

    // The loss as the repair tells it: the pigeons of the zeroed page, of all their indexes
    // hold; "Ballast", which has no index that could say how many rows it held, without a count.
    QString Verlustmeldung() const
    {
        if (art == Schadensart::Taubenblatt)
            return Meldungstext(
                QStringLiteral("Tauben (%1 von %2 fehlen)").arg(blatt.zeilen).arg(tauben.size()));
        return Meldungstext("Ballast");
    }

    static QString Meldungstext(const QString& tabellen)
    {
        return QStringLiteral("Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht "
                              "alle Datensätze der Tabellen %1 konnten gelesen werden; der Stand "
                              "vor der Reparatur liegt in \"Copy.mdb\".")
            .arg(tabellen);
    }

    // "Copy.mdb" is the damaged file, from byte 100 on (its header SQLite may write anew).
    void KopieIstDasOriginal()
    {
        EXPECT_TRUE(Dateiinhalt(Datei("Copy.mdb")).mid(100) == beschädigt.mid(100))
            << "\"Copy.mdb\" is no longer the damaged file";
    }

    // The database sound, with every row of "Ballast" that was written but those of the spoiled
    // page, and no other; or with every row of "Ballast" and the pigeons but those of the
    // zeroed page, as they were.
    void RichtigRepariert()
    {
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        const QMap<qint64, QByteArray> gehalten = BallastLesen(db);
        EXPECT_EQ(gehalten.size(),
                  geschrieben.size() - (art == Schadensart::Zellzeiger ? blatt.zeilen : 0));
        for (const auto& [id, daten] : gehalten.asKeyValueRange())
            EXPECT_EQ(daten, geschrieben.value(id)) << id;
        if (art == Schadensart::Taubenblatt) {
            const QStringList übrig = ZeilenAbbild(db, "Tauben");
            EXPECT_EQ(übrig.size(), tauben.size() - blatt.zeilen);
            for (const QString& zeile : übrig)
                EXPECT_TRUE(tauben.contains(zeile)) << zeile.toStdString();
        }
    }

    Schadensart art = Schadensart::Zellzeiger;
    QMap<qint64, QByteArray> geschrieben;
    QStringList tauben;
    Blatt blatt;
    QByteArray beschädigt;
    QMap<QString, QByteArray> anfang;
};

// The same folder repaired five times, each by a start in a process of its own: each keeps the
// same rows, none that the file never held, and tells the same loss.
TEST_F(Reparaturabbruch, five_repairs_of_the_same_folder_keep_the_same_rows_and_none_it_never_had)
{
    std::optional<QStringList> erste;
    for (int lauf = 1; lauf <= 5; ++lauf) {
        SCOPED_TRACE(lauf);
        Hinlegen(anfang);

        const Startlauf start = StartlaufAusführen(Programmordner::Pfad());

        ASSERT_EQ(start.weiter, true);
        EXPECT_EQ(start.meldungen, QStringList{Verlustmeldung()});
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
        RichtigRepariert();
        Datenbankverbindung db(Datenbankdatei());
        const QStringList zeilen = ZeilenAbbild(db);
        if (!erste)
            erste = zeilen;
        EXPECT_EQ(zeilen, *erste);
    }
}

struct Abbruchart
{
    const char* name;
    const char* befehl; // "": the start after one that broke off
    Abbruchstelle stelle;
    int mindestens; // at least this many kills
    int teile;      // the cases the sweep is cut into
    Schadensart schaden = Schadensart::Zellzeiger;
};

class RepariertAbgebrochen : public Reparaturabbruch,
                             public ::testing::WithParamInterface<Reihenteil<Abbruchart>>
{
protected:
    void SetUp() override
    {
        art = GetParam().fall.schaden;
        Reparaturabbruch::SetUp();
    }
};

// The start that repairs the folder, or the clerk's repair from the menu of a running program,
// killed after the rebuilt file is committed into "Stamm.mdb" (at each write into it from then
// on: the note that the loss was told, the opening, the intro and after), or
// before any rename, unlink or truncation of a file in the folder (the settings' saving, the
// removal of the work files, the journals). The next start and the one after it go on:
// "Copy.mdb" is still the damaged file, the loss is told by the killed run or the next start
// (twice at most, where the kill came between the message and its note) and never again
// afterwards, the database is sound and holds the rows a run not killed leaves. Each case
// takes its part of the kills.
TEST_P(RepariertAbgebrochen, the_damaged_file_stays_in_copy_mdb_and_the_loss_is_told)
{
    const Abbruchart& art = GetParam().fall;
    const QString befehl = QString::fromUtf8(art.befehl);
    Hinlegen(anfang);
    if (!befehl.isEmpty())
        ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> vorher = Ordnerstand();
    const auto laufen = [&](int schritt, Abbruchstelle stelle) {
        return befehl.isEmpty()
                   ? StartlaufAusführen(Programmordner::Pfad(), schritt, false, stelle)
                   : BefehlslaufAusführen(Programmordner::Pfad(), befehl, schritt, stelle);
    };
    const Startlauf ganz = laufen(0, art.stelle);
    ASSERT_EQ(ganz.weiter, true);
    ASSERT_EQ(ganz.meldungen, QStringList{Verlustmeldung()});
    // The repair's rewrite alone: the rebuilt file is compact, no compaction follows it.
    ASSERT_EQ(ganz.umgeschrieben.size(), 1);
    const Ende erwartet = Durchstarten(true);
    ASSERT_EQ(erwartet.meldungen, QStringList());

    int getötet = 0;
    // The start from its beginning, the writes into the file after the rebuild's commit; the
    // clerk's repair after that commit (killed before, it leaves the damaged file it began with
    // and no repair to follow).
    const int erster =
        art.stelle == Abbruchstelle::Schreiben || !befehl.isEmpty() ? ganz.umgeschrieben[0] + 1 : 1;
    const Reihenabschnitt abschnitt =
        GetParam().Abschnitt(erster, ganz.schritte, [](int schritt) { return schritt + 1; });
    for (int schritt = abschnitt.von; schritt < abschnitt.bis; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(vorher);
        const Startlauf lauf = laufen(schritt, art.stelle);
        if (!lauf.getötet)
            break;
        ++getötet;

        QStringList gesagt = lauf.meldungen;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const Ende nachher = Durchstarten(true);

            EXPECT_TRUE(nachher.weiter);
            KopieIstDasOriginal();
            RichtigRepariert();
            EXPECT_EQ(nachher.datenbank, erwartet.datenbank);
            if (start == 1) {
                gesagt += nachher.meldungen;
            } else {
                EXPECT_EQ(nachher.meldungen, QStringList());
            }
        }
        EXPECT_GE(gesagt.count(Verlustmeldung()), 1);
        EXPECT_LE(gesagt.count(Verlustmeldung()), 2);
        EXPECT_EQ(gesagt.count(Verlustmeldung()), gesagt.size()) << gesagt.join('|').toStdString();
    }
    abschnitt.KillsPrüfen(getötet, art.mindestens);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, RepariertAbgebrochen,
    ::testing::ValuesIn(Reihenteile<Abbruchart>(
        {{"the_start_at_each_write_after_the_rebuilds_commit", "", Abbruchstelle::Schreiben, 15, 2},
         {"the_start_before_each_rename", "", Abbruchstelle::Umbenennen, 3, 1},
         {"the_start_before_each_unlink", "", Abbruchstelle::Entfernen, 20, 3},
         {"the_start_before_each_truncation", "", Abbruchstelle::Kürzen, 3, 1},
         {"the_menus_repair_at_each_write_after_the_rebuilds_commit", "mnuReparieren",
          Abbruchstelle::Schreiben, 8, 1},
         {"the_menus_repair_before_each_rename", "mnuReparieren", Abbruchstelle::Umbenennen, 1, 1},
         {"a_lost_pigeon_leaf_the_start_at_each_write_after_the_rebuilds_commit", "",
          Abbruchstelle::Schreiben, 15, 2, Schadensart::Taubenblatt}})),
    Reihenteilname<Abbruchart>);

// After the repair, "Copy.mdb" keeps the damaged file: a start after one that broke off repairs
// again without a word and keeps it. The clerk's own reorganisation or repair replaces it with
// the database as it then is, and takes the mark away, so that the next start's repair copies
// afresh; the compacted file holds no page the mark took.
TEST_F(Reparaturabbruch, the_damaged_file_stays_in_copy_mdb_until_the_clerk_compacts_or_repairs)
{
    for (const QString befehl : {"mnuReorg", "mnuReparieren"}) {
        SCOPED_TRACE(befehl.toStdString());
        Hinlegen(anfang);
        ASSERT_EQ(Durchstarten(true).meldungen, QStringList{Verlustmeldung()});
        ini.StringValue("Brevolux", "Started", "False");
        const Ende wieder = Durchstarten(true);
        EXPECT_EQ(wieder.meldungen, QStringList());
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);

        ini.StringValue("Brevolux", "Started", "True");
        const QByteArray vorher = Dateiinhalt(Datenbankdatei());
        ASSERT_EQ(BefehlslaufAusführen(Programmordner::Pfad(), befehl, 0).weiter, true);

        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")).mid(100), vorher.mid(100));
        RichtigRepariert();
        {
            Datenbankverbindung db(Datenbankdatei());
            EXPECT_FALSE(db.Tabellen().contains("Reparaturvermerk"));
            EXPECT_EQ(db.Einzelwert("PRAGMA freelist_count"), QVariant(0));
        }
        ini.StringValue("Brevolux", "Started", "False");
        const QByteArray danach = Dateiinhalt(Datenbankdatei());
        EXPECT_EQ(Durchstarten(true).meldungen, QStringList());
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")).mid(100), danach.mid(100));
    }
}

// A file damaged anew after the repair is no rebuild of that repair: the start's repair copies it
// into "Copy.mdb" and tells its own loss.
TEST_F(Reparaturabbruch, a_file_damaged_again_is_repaired_anew)
{
    Hinlegen(anfang);
    ASSERT_EQ(Durchstarten(true).meldungen, QStringList{Verlustmeldung()});
    const Blatt zweites = Blätter(Datenbankdatei(), "Ballast").at(5);
    ZellzeigerVerdrehen(Datenbankdatei(), zweites.seite);
    const QByteArray wiederBeschädigt = Dateiinhalt(Datenbankdatei());
    ini.StringValue("Brevolux", "Started", "False");

    const Ende ende = Durchstarten(true);

    const qint64 übrig = geschrieben.size() - blatt.zeilen;
    EXPECT_EQ(ende.meldungen, QStringList{Verlustmeldung()});
    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), wiederBeschädigt);
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    const QMap<qint64, QByteArray> gehalten = BallastLesen(db);
    EXPECT_EQ(gehalten.size(), übrig - zweites.zeilen);
    for (const auto& [id, daten] : gehalten.asKeyValueRange())
        EXPECT_EQ(daten, geschrieben.value(id)) << id;
}

// The rows of "Ballast" that SQLite itself reads of a file cut short, in the order of their keys,
// as far as it gets (told to read such a file at all).
QMap<qint64, QByteArray> SqliteLiest(const QString& datei)
{
    QMap<qint64, QByteArray> zeilen;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* lesen = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ID, Daten FROM Ballast ORDER BY ID", -1, &lesen, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(lesen) == SQLITE_ROW)
            zeilen[sqlite3_column_int64(lesen, 0)] =
                QByteArray(static_cast<const char*>(sqlite3_column_blob(lesen, 1)),
                           sqlite3_column_bytes(lesen, 1));
    sqlite3_finalize(lesen);
    sqlite3_close(db);
    return zeilen;
}

// "Stamm.mdb" cut short in the middle of a page, as a copy broken off leaves it, at two places
// among the pages of "Ballast". The start finds it damaged and offers the restore; declined, the
// program ends, and the next start repairs it as any damaged file: it comes up sound with every
// row SQLite reads of the cut file (and none that was never written), tells the loss, and keeps
// the cut file in "Copy.mdb". A third start says nothing.
TEST_F(Abbruchlauf, a_file_cut_short_is_repaired_with_every_row_sqlite_reads_of_it)
{
    QMap<qint64, QByteArray> geschrieben;
    {
        Datenbankverbindung db(Datenbankdatei());
        geschrieben = BallastAnlegen(db);
    }
    Markieren(Datenbankdatei());
    const QByteArray heil = Dateiinhalt(Datenbankdatei());
    QMap<QString, QByteArray> stand = Ordnerstand();
    const QList<Blatt> blätter = Blätter(Datenbankdatei(), "Ballast");
    const qint64 größe = 4096;
    ASSERT_EQ(heil.size() % größe, 0);
    for (const int blatt : {10, 40}) {
        SCOPED_TRACE(blatt);
        const QByteArray abgeschnitten = heil.left((blätter.at(blatt).seite - 1) * größe + 1000);
        stand["Stamm.mdb"] = abgeschnitten;
        Hinlegen(stand);
        ini.StringValue("Brevolux", "Started", "True");
        const QMap<qint64, QByteArray> gelesen = SqliteLiest(Datenbankdatei());
        ASSERT_GE(gelesen.size(), blätter.at(blatt).zeilen);

        const Ende erste = Durchstarten(false);
        ASSERT_EQ(erste.meldungen.size(), 1);
        EXPECT_TRUE(erste.meldungen[0].startsWith("Die Datenbank ist wahrscheinlich beschädigt."))
            << erste.meldungen[0].toStdString();
        EXPECT_EQ(Dateiinhalt(Datenbankdatei()), abgeschnitten);
        EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "False");

        const Ende zweite = Durchstarten(true);
        ASSERT_TRUE(zweite.weiter) << zweite.meldungen.join(" | ").toStdString();
        ASSERT_EQ(zweite.meldungen.size(), 1);
        EXPECT_TRUE(zweite.meldungen[0].startsWith(
            "Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht alle Datensätze "
            "der Tabellen "))
            << zweite.meldungen[0].toStdString();
        EXPECT_TRUE(zweite.meldungen[0].contains("Ballast")) << zweite.meldungen[0].toStdString();
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), abgeschnitten);
        {
            Datenbankverbindung db(Datenbankdatei());
            EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
            const QMap<qint64, QByteArray> gehalten = BallastLesen(db);
            // SQLite also reads a row whose bytes the cut took in part, as 0: none of those.
            for (const auto& [id, daten] : gelesen.asKeyValueRange())
                if (daten == geschrieben.value(id)) {
                    EXPECT_EQ(gehalten.value(id), daten) << id;
                }
            for (const auto& [id, daten] : gehalten.asKeyValueRange())
                EXPECT_EQ(geschrieben.value(id), daten) << id;
            EXPECT_LT(gehalten.size(), geschrieben.size());
        }
        EXPECT_EQ(Durchstarten(true).meldungen, QStringList());
    }
}

class Verschobene : public Abbruchlauf, public ::testing::WithParamInterface<Blattschaden>
{
};

// Every leaf page of a table of 600 rows with all its cell pointers a byte or three off, one at a
// time, after a start that broke off: each start repairs and comes up, the database sound, with
// no row that was never written, the loss told where rows went missing.
TEST_P(Verschobene, each_start_after_a_leaf_with_shifted_pointers_comes_up_with_no_row_invented)
{
    QMap<qint64, QByteArray> geschrieben;
    {
        Datenbankverbindung db(Datenbankdatei());
        geschrieben = BallastAnlegen(db);
    }
    Markieren(Datenbankdatei());
    ini.StringValue("Brevolux", "Started", "False");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    const QList<Blatt> blätter = Blätter(Datenbankdatei(), "Ballast");
    ASSERT_GT(blätter.size(), 40);
    for (const Blatt& blatt : blätter) {
        SCOPED_TRACE(blatt.seite);
        Hinlegen(anfang);
        BlattVerderben(Datenbankdatei(), blatt.seite, GetParam());

        const Ende ende = Durchstarten(true);

        ASSERT_TRUE(ende.weiter);
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        const QMap<qint64, QByteArray> gehalten = BallastLesen(db);
        for (const auto& [id, daten] : gehalten.asKeyValueRange())
            ASSERT_EQ(daten, geschrieben.value(id)) << "a row never written: " << id;
        EXPECT_GE(gehalten.size(), geschrieben.size() - blatt.zeilen);
        if (gehalten.size() < geschrieben.size()) {
            ASSERT_EQ(ende.meldungen.size(), 1);
            EXPECT_TRUE(ende.meldungen[0].contains("Tabellen Ballast"))
                << ende.meldungen[0].toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programmstart, Verschobene,
                         ::testing::Values(Blattschaden::UmEins, Blattschaden::UmDrei),
                         [](const auto& info) {
                             return std::string(info.param == Blattschaden::UmEins ? "one_byte"
                                                                                   : "three_bytes");
                         });

// A pigeon's country changed in its row, not in its index, in a file larger than the pages a
// write holds back: SQLite's check of the pages finds nothing, so the compacted file goes into
// "Stamm.mdb" (its pages into the file ahead of the commit) while the check of the rows against
// the indexes still runs, is given up when that check finds the damage, and the rebuilt file is
// written. The clerk's repair killed at writes into the file or its journal spread over the
// whole run: the next start comes up with every row as the run not killed leaves it, and the
// start after it says nothing.
TEST_F(Abbruchlauf, a_repair_killed_while_it_writes_a_compaction_it_gives_up_loses_nothing)
{
    {
        Datenbankverbindung db(Datenbankdatei());
        db.Ausführen("CREATE TABLE Ballast (ID INTEGER PRIMARY KEY, Daten BLOB)");
        db.Ausführen("INSERT INTO Ballast (Daten) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i+1 FROM n WHERE i < 3000) SELECT randomblob(1000) FROM n");
        db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, RingInfo) "
                     "VALUES (1, 'D', 24, 6013, 4711, 'Kennung 4711')");
    }
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> heil = Ordnerstand();
    // The writes of the repair of the sound file: its compacted file's alone.
    const Startlauf einmal =
        BefehlslaufAusführen(Programmordner::Pfad(), "mnuReparieren", 0, Abbruchstelle::Schreiben);
    ASSERT_EQ(einmal.umgeschrieben.size(), 1);
    Hinlegen(heil);
    QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    ASSERT_NO_FATAL_FAILURE(LandImSatzÄndern(beschädigt, "Kennung 4711"));
    DateiSchreiben(Datenbankdatei(), beschädigt);
    const QMap<QString, QByteArray> vorher = Ordnerstand();

    const Startlauf ganz =
        BefehlslaufAusführen(Programmordner::Pfad(), "mnuReparieren", 0, Abbruchstelle::Schreiben);
    ASSERT_EQ(ganz.weiter, true);
    ASSERT_EQ(ganz.meldungen, QStringList());
    // Only the rebuilt file's write ends; before it, the compacted file's pages went into the
    // file and their journal (as many as for the sound file) and were given up: the first half
    // of the kills comes among them.
    ASSERT_EQ(ganz.umgeschrieben.size(), 1);
    ASSERT_GT(ganz.umgeschrieben[0], einmal.umgeschrieben[0] * 3 / 2);
    const Ende erwartet = Durchstarten(true);
    ASSERT_EQ(erwartet.meldungen, QStringList());
    {
        Datenbankverbindung db(Datenbankdatei());
        ASSERT_EQ(db.Einzelwert("SELECT Land FROM Tauben WHERE LfdNr=4711"), QVariant("E"));
    }

    int getötet = 0;
    const int schritte = 24;
    for (int i = 1; i <= schritte; ++i) {
        const int schritt = std::max(1, ganz.schritte * i / (schritte + 1));
        SCOPED_TRACE(schritt);
        Hinlegen(vorher);
        const Startlauf lauf = BefehlslaufAusführen(Programmordner::Pfad(), "mnuReparieren",
                                                    schritt, Abbruchstelle::Schreiben);
        if (!lauf.getötet)
            continue;
        ++getötet;
        const Ende nachher = Durchstarten(true);
        EXPECT_TRUE(nachher.weiter);
        EXPECT_EQ(nachher.meldungen, QStringList());
        EXPECT_EQ(nachher.datenbank, erwartet.datenbank);
        {
            Datenbankverbindung db(Datenbankdatei());
            EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        }
        EXPECT_EQ(Durchstarten(true).meldungen, QStringList());
    }
    EXPECT_EQ(getötet, schritte);
}

} // namespace
