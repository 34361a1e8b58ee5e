#include "Datenbankpflege.h"
#include "Abbruch.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankabbild.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Datenbankumbau.h"
#include "Fehler.h"
#include "Fremdprogramm.h"
#include "Reparaturbefund.h"
#include "Seitenschaden.h"
#include "Sqlitedateien.h"
#include "Testeingriffe.h"
#include "Testhauptfenster.h"
#include "Zellschaden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString komprimiert = "Stammdaten-Datenbank wird komprimiert...";
const QString repariert = "Stammdaten-Datenbank wird repariert...";

// A database with master data and filled result tables, the main window's status line
// showing "12 Züchter".
class Datenbankpflege : public DatenbankTestumgebung
{
protected:
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        fenster.statustext = "12 Züchter";
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Eins')");
        Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, 1, 'A'), "
                             "(1, 2, 'B'), (1, 3, 'C')");
        Datenbank->Ausführen("INSERT INTO Auswertung (ZüchterID, Rang) VALUES (1, 1), (2, 2)");
        Datenbank->Ausführen("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES ('Züchterliste', "
                             "'Seite')");
        for (int seite = 0; seite < 50; ++seite)
            Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                                 {QString(2000, QChar('a' + seite % 26))});
    }

    QStringList ordnerinhalt() const
    {
        return QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The file's bytes without the two counters in its header that every change (also the
    // program's switch of the journal mode at opening and closing) counts up, and without the
    // marks that every opening by the program writes there (Laufmarken).
    QByteArray seiten(const QString& datei) const
    {
        QByteArray inhalt = Dateiinhalt(datei);
        for (const int stelle : {24, 60, 68, 92})
            inhalt.replace(stelle, 4, QByteArray(4, '\0'));
        return inhalt;
    }

    static QStringList abbild(Datenbankverbindung& datenbank)
    {
        return SchemaAbbild(datenbank) + ZeilenAbbild(datenbank);
    }

    // From now on the program's waits for a lock of another program (its connections' busy
    // waits) go to `warten`; `weiter` is the test point handler for every other point.
    void wartenMitschreiben(const std::function<void(const QString& stelle)>& weiter =
                                [](const QString&) {})
    {
        Testeingriffe::Setzen([this, weiter](const QString& stelle, const QString& datei) {
            if (stelle == "Datenbank wartet")
                warten.append(datei);
            else
                weiter(stelle);
        });
    }

    // The clerk's repair with the test point `punkt` failing like a full disk; the names of the
    // files it was reached for go to `erreicht`.
    void reparierenScheiterndBei(const QString& punkt)
    {
        Testeingriffe::Setzen([this, punkt](const QString& stelle, const QString& pfad) {
            if (stelle != punkt)
                return;
            erreicht.append(QFileInfo(pfad).fileName());
            throw Fehler(Fehlernummer::DatenträgerVoll, "Datenträger voll");
        });
        mnuReparieren_Click();
        Testeingriffe::Setzen({});
    }

    QStringList warten;
    QStringList erreicht;

    Testhauptfenster fenster;
};

TEST_F(Datenbankpflege, the_reorganisation_empties_the_results_keeps_a_copy_and_compacts)
{
    mnuReorg_Click();

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Pfad(), Datenbankdatei());
    Datenbankverbindung kopie(Datei("Copy.mdb"));
    for (Datenbankverbindung* datenbank : {Datenbank.get(), &kopie}) {
        SCOPED_TRACE(datenbank->Pfad().toStdString());
        for (const char* tabelle : {"Auswertung", "Preisliste", "Züchterzettel"})
            EXPECT_EQ(Anzahl(*datenbank, tabelle), 0) << tabelle;
        EXPECT_EQ(Anzahl(*datenbank, "Züchter"), 3);
    }
    // The copy still holds the pages of the deleted rows as free pages; the compacted file not.
    EXPECT_GT(kopie.Einzelwert("PRAGMA freelist_count").toInt(), 20);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA freelist_count"), QVariant(0));
    EXPECT_LT(QFileInfo(Datenbankdatei()).size(), QFileInfo(Datei("Copy.mdb")).size());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(fenster.statustexte, QStringList({komprimiert, "12 Züchter"}));
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // Closed, the file has taken its write-ahead log in.
    Datenbank.reset();
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
}

TEST_F(Datenbankpflege, the_repair_from_the_menu_keeps_the_results_and_the_file_before_it)
{
    const QStringList vorher = abbild(*Datenbank);
    const QByteArray datei = DurchSqliteLesen(Datenbankdatei());

    mnuReparieren_Click();

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(abbild(*Datenbank), vorher);
    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), datei);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(fenster.statustexte,
              QStringList({repariert, "12 Züchter", komprimiert, "12 Züchter"}));
    Datenbank.reset();
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
}

TEST_F(Datenbankpflege, the_repair_at_start_up_opens_an_intact_file_without_a_message)
{
    const QStringList vorher = abbild(*Datenbank);
    Datenbank.reset();

    mnuReparieren_Click();

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(abbild(*Datenbank), vorher);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The repair's write syncs "Stamm.mdb" while it waits to be given free; where that sync fails,
// the commit syncs the file itself, and nothing else changes.
TEST_F(Datenbankpflege, a_failed_sync_of_the_file_ahead_of_the_repairs_commit_changes_nothing)
{
    const QStringList vorher = abbild(*Datenbank);
    Datenbank.reset();
    const QByteArray datei = seiten(Datenbankdatei());

    reparierenScheiterndBei("Vorsichern");

    EXPECT_EQ(erreicht, QStringList{"Stamm.mdb"});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(abbild(*Datenbank), vorher);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Datenbank.reset();
    EXPECT_EQ(seiten(Datei("Copy.mdb")), datei);
    EXPECT_EQ(Datenbankverbindung(Datenbankdatei()).Einzelwert("PRAGMA freelist_count"),
              QVariant(0));
}

// The check of every row reads "Copy.mdb" while its bytes go onto the disk; where they cannot,
// the repair ends there with the message, and the file stays as it was, with nothing beside it.
TEST_F(Datenbankpflege, a_copy_that_cannot_be_put_on_the_disk_ends_the_repair_before_it_writes)
{
    const QStringList vorher = abbild(*Datenbank);
    Datenbank.reset();
    const QByteArray datei = seiten(Datenbankdatei());

    reparierenScheiterndBei("Abbild sichern");

    EXPECT_EQ(erreicht, QStringList{"Copy.mdb"});
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().contains("Datenträger voll"))
        << dialoge->letzterText().toStdString();
    Datenbank.reset();
    EXPECT_EQ(seiten(Datenbankdatei()), datei);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Stamm.mdb"}));
    Datenbankverbindung danach(Datenbankdatei());
    EXPECT_EQ(abbild(danach), vorher);
}

// A run killed while the program had the database open leaves the last commits in the
// write-ahead log beside the file: the repair at the next start keeps them, in the repaired
// file and in the copy of the file before it, which SQLite made with the log taken in.
TEST_F(Datenbankpflege, the_repair_after_a_killed_run_keeps_the_commits_of_its_log)
{
    Datenbank.reset();
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                         {"DELETE FROM Züchter WHERE ZNr=3"});

    mnuReparieren_Click();

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 2);
    Datenbank.reset();
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
    Datenbankverbindung kopie(Datei("Copy.mdb"));
    EXPECT_EQ(Anzahl(kopie, "Züchter"), 2);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Datenbankpflege, without_stamm_mdb_only_the_repair_reports_and_no_database_is_open)
{
    Datenbank.reset();
    ASSERT_TRUE(QFile::remove(Datenbankdatei()));

    mnuReorg_Click();
    EXPECT_FALSE(Datenbank);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    mnuReparieren_Click();
    EXPECT_FALSE(Datenbank);
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith("Fehler 53 ist aufgetreten!\n"));
    EXPECT_TRUE(dialoge->meldungen[1].text.startsWith("Fehler 3024 ist aufgetreten!\n"));
    for (const auto& meldung : dialoge->meldungen) {
        EXPECT_EQ(meldung.stil, vbExclamation);
        EXPECT_EQ(meldung.titel, "Brevolux");
    }
    EXPECT_EQ(fenster.statustext, "12 Züchter");
}

// A compaction whose new file fails or is damaged: "Stamm.mdb" stays as it was.
class Komprimierungsfehler : public Datenbankpflege,
                             public ::testing::WithParamInterface<const char*>
{
};

TEST_P(Komprimierungsfehler, a_failed_compaction_leaves_stamm_mdb_with_its_data)
{
    const QString art = GetParam();
    Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
        if (stelle != "Datenbankpflege komprimiert")
            return;
        if (art == "abbruch")
            throw Fehler(Fehlernummer::DatenträgerVoll, "Datenträger voll");
        QFile neu(datei);
        ASSERT_TRUE(neu.open(QIODevice::ReadWrite));
        neu.write(QByteArray(100, '\0'));
    });

    mnuReorg_Click();

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 3);
    EXPECT_EQ(Anzahl(*Datenbank, "Preisliste"), 0);
    Datenbank.reset();
    EXPECT_EQ(seiten(Datenbankdatei()), seiten(Datei("Copy.mdb")));
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Datenbankpflege, Komprimierungsfehler,
                         ::testing::Values("abbruch", "beschaedigt"));

// The repair's compaction of a sound file fails (a full disk for a moment), or its write into
// "Stamm.mdb" does (told): nothing of it is written, and the reorganisation that follows the
// repair compacts the file with its own.
TEST_F(Datenbankpflege, a_repair_whose_compaction_failed_is_followed_by_the_reorganisation)
{
    struct Fall
    {
        const char* stelle;
        qsizetype meldungen;
    };
    for (const Fall& fall :
         {Fall{"Datenbankpflege komprimiert", 0}, Fall{"Umschreiben übergeben", 1}}) {
        SCOPED_TRACE(fall.stelle);
        int versuche = 0;
        Testeingriffe::Setzen([&](const QString& stelle, const QString&) {
            if (stelle == QString::fromUtf8(fall.stelle) && ++versuche == 1)
                throw Fehler(Fehlernummer::DatenträgerVoll, "Datenträger voll");
        });
        dialoge->meldungen.clear();

        mnuReparieren_Click();

        EXPECT_EQ(versuche, 2);
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 3);
        EXPECT_EQ(dialoge->meldungen.size(), fall.meldungen);
    }
}

// Damage to the closed file: bytes overwritten in one page of a table, of an index, or in the
// file's header.
struct Schaden
{
    const char* name;
    const char* seite; // a leaf page of this table or index, "" = the file's header
    bool zeilenVerloren;
    int meldungen;
    // "Stamm.mdb" a link to the file, which the repair writes in place.
    Verweis verweis = Verweis::Keiner;
    // A run killed in the middle of a change of the damaged file left its journal where SQLite
    // keeps it.
    bool abgebrochen = false;
};

void PrintTo(const Schaden& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Many pigeons, so that their rows fill many pages.
class Beschädigung : public Datenbankpflege
{
protected:
    static constexpr int tauben = 3000;

    void SetUp() override
    {
        Datenbankpflege::SetUp();
        Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                             "RingInfo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                             "FROM n WHERE i < ?) SELECT 1 + i % 3, 'D', 24, 6013, i, "
                             "printf('Taube %05d', i) || substr(hex(zeroblob(60)), 1, 80) FROM n",
                             {tauben});
    }

    // Overwrites the middle leaf page of the table or index (or the header); returns the
    // number of rows that page held. `verweis`: the file is moved elsewhere and linked first.
    int beschädigen(const QString& name, Verweis verweis = Verweis::Keiner)
    {
        int seite = 1, zeilen = 0;
        if (!name.isEmpty()) {
            auto seiten = Datenbank->Abfrage("SELECT pageno, ncell FROM dbstat WHERE name=? AND "
                                             "pagetype='leaf' ORDER BY pageno",
                                             {name});
            const int mitte = seiten.Anzahl() / 2;
            for (int i = 0; i < mitte; ++i)
                seiten.ZumNächsten();
            seite = seiten.Wert(0).toInt();
            zeilen = seiten.Wert(1).toInt();
        }
        const int größe = Datenbank->Einzelwert("PRAGMA page_size").toInt();
        Datenbank.reset();
        sqlite = Verlinken(Datenbankdatei(), verwiesen.path(), verweis);
        QFile datei(Datenbankdatei());
        EXPECT_TRUE(datei.open(QIODevice::ReadWrite));
        datei.seek(qint64(seite - 1) * größe);
        datei.write(QByteArray(name.isEmpty() ? 100 : größe, '\x55'));
        return zeilen;
    }

    QTemporaryDir verwiesen;
    Sqlitenamen sqlite; // of a linked database
};

class Schäden : public Beschädigung, public ::testing::WithParamInterface<Schaden>
{
};

// Where "Stamm.mdb" is a link, the repair works on the file it leads to and keeps the link; a
// journal that a change killed there left is in the copy "Copy.mdb" as SQLite plays it back: the
// damaged file as it was before that change.
TEST_P(Schäden, a_damaged_file_is_rebuilt_from_its_readable_rows_or_reported)
{
    const Schaden& fall = GetParam();
    const int verloren = beschädigen(fall.seite, fall.verweis);
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    if (fall.abgebrochen) {
        AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Journal,
                             {"UPDATE Preisliste SET Eintrag = upper(Eintrag)"});
        const QString journal =
            (fall.verweis == Verweis::Keiner ? Datenbankdatei() : sqlite.datei) + "-journal";
        ASSERT_FALSE(Dateiinhalt(journal).isEmpty());
        ASSERT_NE(Dateiinhalt(Datenbankdatei()), beschädigt);
    }

    mnuReparieren_Click();

    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
    // Written in place: the link stays, and nothing but the file is left where it leads once
    // the program has closed it.
    const auto unverlinkt = qScopeGuard([&] {
        Datenbank.reset();
        EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
        if (fall.verweis != Verweis::Keiner) {
            EXPECT_TRUE(QFileInfo(Datenbankdatei()).isSymLink());
            EXPECT_EQ(QDir(verwiesen.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"real.mdb"});
        }
    });
    ASSERT_EQ(dialoge->meldungen.size(), fall.meldungen)
        << dialoge->texte().join("\n").toStdString();
    if (!*fall.seite) {
        EXPECT_FALSE(Datenbank);
        EXPECT_EQ(Dateiinhalt(Datenbankdatei()), beschädigt);
        for (const auto& meldung : dialoge->meldungen)
            EXPECT_TRUE(meldung.text.startsWith("Fehler 3049 ist aufgetreten!\n"));
        return;
    }
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 3);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), tauben - (fall.zeilenVerloren ? verloren : 0));
    // Every row kept is the row as it was, the rows after the damaged page included.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Tauben WHERE LfdNr<>ID OR "
                                    "ZüchterID<>1+ID%3 OR RingInfo NOT LIKE printf('Taube "
                                    "%05d%%', ID)"),
              QVariant(0));
    EXPECT_EQ(Datenbank->Einzelwert("SELECT max(ID) FROM Tauben"), QVariant(tauben));
    if (fall.zeilenVerloren) {
        EXPECT_GT(verloren, 0);
        // The pigeons' indexes still count every row.
        EXPECT_EQ(dialoge->letzterText(),
                  QStringLiteral("Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. "
                                 "Nicht alle Datensätze der Tabellen Tauben (%1 von %2 fehlen) "
                                 "konnten gelesen werden; der Stand vor der Reparatur liegt in "
                                 "\"Copy.mdb\".")
                      .arg(verloren)
                      .arg(tauben));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Datenbankpflege, Schäden,
    ::testing::Values(Schaden{"tabellenseite", "Tauben", true, 1},
                      Schaden{"indexseite", "Tauben_PrimaryKey", false, 0},
                      Schaden{"dateikopf", "", false, 2},
                      Schaden{"tabellenseite_through_an_absolute_link", "Tauben", true, 1,
                              Verweis::Absolut},
                      Schaden{"dateikopf_through_a_relative_link", "", false, 2, Verweis::Relativ},
                      Schaden{"tabellenseite_through_a_relative_link_after_a_killed_change",
                              "Tauben", true, 1, Verweis::Relativ, true},
                      Schaden{"indexseite_through_an_absolute_link_after_a_killed_change",
                              "Tauben_PrimaryKey", false, 0, Verweis::Absolut, true},
                      Schaden{"indexseite_after_a_killed_change", "Tauben_PrimaryKey", false, 0,
                              Verweis::Keiner, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Beschädigung, a_rebuild_that_fails_is_reported_and_leaves_the_file_as_it_was)
{
    beschädigen("Tauben");
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    Testeingriffe::Setzen([](const QString& stelle, const QString&) {
        if (stelle == "Datenbankpflege aufgebaut")
            throw Fehler(Fehlernummer::DatenträgerVoll, "Datenträger voll");
    });

    mnuReparieren_Click();

    EXPECT_EQ(dialoge->texte(), QStringList({"Fehler 61 ist aufgetreten!\nDatenträger voll"}));
    Datenbank.reset();
    EXPECT_EQ(seiten(Datenbankdatei()), seiten(Datei("Copy.mdb")));
    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
}

// The rows of a table in doubt are copied by SQLite itself, in one statement for each piece of
// the scan that judged them. Where such a copy fails (as a read of a damaged page in it would,
// after which SQLite writes nothing more in the rebuild's transaction), the rebuild begins
// afresh with each row handed over on its own, and keeps the same rows and tells the same loss.
TEST_F(Beschädigung, a_copy_of_a_tables_rows_that_fails_is_made_again_row_by_row)
{
    const int verloren = beschädigen("Tauben");
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    const QString meldung =
        QStringLiteral("Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht alle "
                       "Datensätze der Tabellen Tauben (%1 von %2 fehlen) konnten gelesen werden; "
                       "der Stand vor der Reparatur liegt in \"Copy.mdb\".")
            .arg(verloren)
            .arg(tauben);
    for (const bool scheitern : {false, true}) {
        SCOPED_TRACE(scheitern ? "the copy fails" : "the copy succeeds");
        Datenbank.reset();
        DateiSchreiben(Datenbankdatei(), beschädigt);
        QFile::remove(Datei("Copy.mdb"));
        dialoge->meldungen.clear();
        int kopien = 0;
        Testeingriffe::WertSetzen([&](const QString& stelle, const QString& tabelle, qint64 wert) {
            if (stelle != "Sammelkopie" || tabelle != "Tauben")
                return wert;
            ++kopien;
            return scheitern ? qint64(SQLITE_CORRUPT) : wert;
        });

        mnuReparieren_Click();

        Testeingriffe::WertSetzen({});
        // Pieces of the scan's runs before the damaged page and after it, each seeking where the
        // one before ended; the rebuild made afresh copies none so.
        if (scheitern)
            EXPECT_EQ(kopien, 1);
        else
            EXPECT_GE(kopien, 3);
        EXPECT_EQ(dialoge->texte(), QStringList{meldung});
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), tauben - verloren);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Tauben WHERE LfdNr<>ID OR "
                                        "ZüchterID<>1+ID%3 OR RingInfo NOT LIKE printf('Taube "
                                        "%05d%%', ID)"),
                  QVariant(0));
        EXPECT_EQ(Datenbank->Einzelwert("SELECT max(ID) FROM Tauben"), QVariant(tauben));
        Datenbank.reset();
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
        EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
    }
}

// The file to be written is still being checked beside its write (the compacted file of a sound
// file, the rebuilt one of a damaged file) when the write fails. The check reads that file to its
// end: the file goes only after it, before the reorganisation builds its own under the same name.
TEST_F(Beschädigung, a_write_that_fails_lets_the_check_of_its_file_end_before_the_file_goes)
{
    struct Fall
    {
        const char* name;
        const char* prüfung; // the test point where the check of the new file begins
        // The repair's and the reorganisation's, which cannot compact a damaged file.
        int schreibversuche;
    };
    for (const Fall& fall : {Fall{"", "Datenbankpflege komprimiert", 2},
                             Fall{"Tauben", "Datenbankpflege aufgebaut", 1}}) {
        SCOPED_TRACE(fall.prüfung);
        if (*fall.name)
            beschädigen(fall.name);
        const std::thread::id haupt = std::this_thread::get_id();
        std::mutex sperre;
        std::condition_variable signal;
        bool gescheitert = false;
        std::optional<bool> daBeimPrüfen;
        int versuche = 0;
        Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
            if (stelle == "Umschreiben übergeben" && ++versuche == 1) {
                {
                    const std::lock_guard gesperrt(sperre);
                    gescheitert = true;
                }
                signal.notify_all();
                throw Fehler(Fehlernummer::DatenträgerVoll, "Datenträger voll");
            }
            if (stelle != QString::fromUtf8(fall.prüfung) || std::this_thread::get_id() == haupt ||
                daBeimPrüfen)
                return;
            // The check in its own thread begins once the write has failed. The bound only
            // keeps a fault from hanging the test.
            std::unique_lock gesperrt(sperre);
            signal.wait_for(gesperrt, std::chrono::minutes(1), [&] { return gescheitert; });
            // The failed write's way out is given some turns of the cores: a file removed
            // without waiting for its check would go in them.
            for (int runde = 0; runde < 2000 && QFileInfo::exists(datei); ++runde)
                std::this_thread::yield();
            daBeimPrüfen = gescheitert && QFileInfo::exists(datei);
        });
        dialoge->meldungen.clear();

        mnuReparieren_Click();

        Testeingriffe::Setzen({});
        EXPECT_EQ(daBeimPrüfen, std::optional<bool>(true));
        EXPECT_EQ(dialoge->texte(), QStringList({"Fehler 61 ist aufgetreten!\nDatenträger voll"}));
        EXPECT_EQ(versuche, fall.schreibversuche);
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 3);
    }
}

// Damage that only SQLite's check of the rows against their indexes sees (one pigeon's country
// changed in its row, not in its index; the pages sound): the compacted file, on its way into
// "Stamm.mdb" while that check still runs, is given up once it ends, and the file is rebuilt
// from its rows as the repair rebuilds a damaged file, without a word where it lost none.
TEST_F(Beschädigung, damage_only_the_check_of_rows_sees_gives_the_compacted_file_up_for_a_rebuild)
{
    Datenbank.reset();
    QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    ASSERT_NO_FATAL_FAILURE(LandImSatzÄndern(beschädigt, "Taube 01500"));
    DateiSchreiben(Datenbankdatei(), beschädigt);
    {
        Datenbankverbindung db(Datenbankdatei());
        ASSERT_EQ(db.Einzelwert("PRAGMA quick_check"), QVariant("ok"));
        ASSERT_NE(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    }
    int übergeben = 0;
    Testeingriffe::Setzen([&](const QString& stelle, const QString&) {
        if (stelle == "Umschreiben übergeben")
            ++übergeben;
    });

    mnuReparieren_Click();

    // The compacted file's write, given up, and the rebuilt file's.
    EXPECT_EQ(übergeben, 2);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), tauben);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Land FROM Tauben WHERE ID=1500"), QVariant("E"));
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Tauben WHERE Land='D'"),
              QVariant(tauben - 1));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join("\n").toStdString();
    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
    Datenbank.reset();
    EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
}

// The rewrite tells another program's commit as the lock changes hands by SQLite's data version
// of the file, read before the lock is given up and after it is taken again. Where SQLite
// cannot tell it, nothing is written and the clerk reads why.
TEST_F(Beschädigung, a_data_version_that_cannot_be_read_ends_the_rewrite_and_writes_nothing)
{
    beschädigen("Tauben");
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());
    const QString meldung =
        QStringLiteral("Fehler 3000 ist aufgetreten!\nOb ein anderes Programm die Datenbank "
                       "\"%1\" eben geändert hat, lässt sich nicht feststellen; sie bleibt "
                       "unverändert.")
            .arg(QDir::toNativeSeparators(Datenbankdatei()));
    for (const int fehlschlag : {1, 2}) {
        SCOPED_TRACE(fehlschlag == 1 ? "before the lock is given up" : "after it is taken again");
        Datenbank.reset();
        DateiSchreiben(Datenbankdatei(), beschädigt);
        QFile::remove(Datei("Copy.mdb"));
        dialoge->meldungen.clear();
        int abfragen = 0;
        Testeingriffe::WertSetzen([&](const QString& stelle, const QString&, qint64 wert) {
            return stelle == "Umschreiben Datenversion" && ++abfragen == fehlschlag ? 1 : wert;
        });

        mnuReparieren_Click();

        Testeingriffe::WertSetzen({});
        EXPECT_EQ(abfragen, fehlschlag);
        EXPECT_EQ(dialoge->texte(), QStringList{meldung});
        Datenbank.reset();
        EXPECT_EQ(seiten(Datenbankdatei()), seiten(Datei("Copy.mdb")));
        EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
        EXPECT_EQ(ordnerinhalt(), QStringList({"Copy.mdb", "Stamm.mdb"}));
    }
}

// Another program that has the file open and has read it holds no lock between two commits in
// the rollback mode. A commit of it while a command holds SQLite's write lock waits and lands
// after the command's write, in the file; one where the lock changes hands makes the command
// read the file again. Either way nothing of it is lost, and nobody is asked.
TEST_F(Beschädigung, another_programs_commit_while_the_file_is_rewritten_is_kept)
{
    const struct
    {
        const char* name;
        void (*befehl)();
        bool beschädigt;
        const char* stelle;
        bool wartet; // the commit comes while the lock is held
    } fälle[] = {
        {"compaction, under the lock", mnuReorg_Click, false, "Datenbankpflege komprimiert", true},
        {"compaction, as the lock changes hands", mnuReorg_Click, false, "Umschreiben übergeben",
         false},
        {"rebuild, under the lock", mnuReparieren_Click, true, "Datenbankpflege aufgebaut", true},
        {"rebuild, as the lock changes hands", mnuReparieren_Click, true, "Umschreiben übergeben",
         false},
    };
    const QByteArray gesund = [this] {
        Datenbank.reset();
        return Dateiinhalt(Datenbankdatei());
    }();
    int verein = 100;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank.reset();
        DateiSchreiben(Datenbankdatei(), gesund);
        Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
        if (fall.beschädigt)
            beschädigen("Tauben");
        Datenbank.reset();
        Zwischenschreiber anderes(Datenbankdatei(), fall.stelle, fall.wartet, ++verein);
        dialoge->meldungen.clear();

        fall.befehl();

        anderes.Prüfen();
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=?", {verein}),
                  QVariant("Anderes"));
        EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        EXPECT_EQ(Datenbank->Einzelwert("PRAGMA freelist_count"), QVariant(0));
        EXPECT_EQ(dialoge->meldungen.size(), fall.beschädigt ? 1 : 0)
            << dialoge->texte().join("\n").toStdString();
    }
}

// The compaction and the rebuild write into the file itself: it keeps its inode, its
// permissions and its owner, as a file that clerks of two accounts share needs.
TEST_F(Beschädigung, the_compaction_and_the_rebuild_keep_the_files_inode_permissions_and_owner)
{
    const QByteArray pfad = QFile::encodeName(Datenbankdatei());
    ASSERT_EQ(::chmod(pfad.constData(), 0664), 0);
    // Only root may give the file to another account.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(pfad.constData(), 4711, 4712), 0);
    }
    struct stat vorher = {};
    ASSERT_EQ(::stat(pfad.constData(), &vorher), 0);

    for (const bool beschädigt : {false, true}) {
        SCOPED_TRACE(beschädigt);
        if (beschädigt) {
            beschädigen("Tauben");
            mnuReparieren_Click();
        } else {
            mnuReorg_Click();
        }

        ASSERT_TRUE(Datenbank);
        struct stat nachher = {};
        ASSERT_EQ(::stat(pfad.constData(), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(nachher.st_mode, vorher.st_mode);
        EXPECT_EQ(nachher.st_uid, vorher.st_uid);
        EXPECT_EQ(nachher.st_gid, vorher.st_gid);
        EXPECT_EQ(Datenbank->Einzelwert("PRAGMA freelist_count"), QVariant(0));
    }
    // The rebuild left out the rows of the damaged page.
    EXPECT_LT(Anzahl(*Datenbank, "Tauben"), tauben);
}

// "Copy.mdb" keeps the file as it was before the repair: of a file that only its owner may read,
// a copy nobody else may read either, also where an older copy that others could read lay, and
// also where SQLite cannot open the file and it is copied as it lies.
TEST_F(Datenbankpflege, the_copy_the_repair_keeps_has_the_permissions_of_the_file)
{
    const QString kopie = ordner.filePath("Copy.mdb");
    for (const bool lesbar : {true, false}) {
        SCOPED_TRACE(lesbar);
        Datenbank.reset();
        if (!lesbar)
            DateiSchreiben(Datenbankdatei(), QByteArray(8192, 'x'));
        ASSERT_TRUE(QFile::setPermissions(Datenbankdatei(), QFile::ReadOwner | QFile::WriteOwner));
        DateiSchreiben(kopie, "eine ältere Kopie");
        ASSERT_TRUE(QFile::setPermissions(kopie, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));

        mnuReparieren_Click();

        struct stat angaben = {};
        ASSERT_EQ(::stat(QFile::encodeName(kopie).constData(), &angaben), 0);
        EXPECT_EQ(angaben.st_mode & 0777, 0600u);
        EXPECT_NE(Dateiinhalt(kopie), "eine ältere Kopie");
    }
}

TEST_F(Datenbankpflege, a_rebuild_of_an_intact_file_keeps_every_row_key_and_counter)
{
    Datenbank->Ausführen("DELETE FROM Züchter WHERE ID=3");
    Datenbank->Ausführen("DELETE FROM Preisliste WHERE rowid % 2 = 0");
    const QStringList vorher = abbild(*Datenbank);
    Datenbank.reset();
    Datenbankverbindung alt(Datenbankdatei());

    EXPECT_EQ(Datenbankdatei::NeuAufbauen(alt, Datei("Neu.mdb")), QList<Datenbankdatei::Verlust>());

    Datenbankverbindung neu(Datei("Neu.mdb"));
    EXPECT_EQ(abbild(neu), vorher);
    neu.Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, 9)");
    EXPECT_EQ(neu.LetzteEingefügteID(), 4);
}

// The rows of "Ballast" as SQLite reads them with its check of cell sizes alone, as far as it
// gets.
QMap<qint64, QByteArray> NurGeprüftGelesen(const QString& datei)
{
    Datenbankverbindung db(datei);
    db.Ausführen("PRAGMA cell_size_check=ON");
    QMap<qint64, QByteArray> zeilen;
    try {
        auto liste = db.Abfrage("SELECT ID, Daten FROM Ballast ORDER BY ID");
        for (; !liste.Ende(); liste.ZumNächsten())
            zeilen[liste.Wert(0).toLongLong()] = liste.Wert(1).toByteArray();
    } catch (const Fehler&) {
    }
    return zeilen;
}

// A leaf page of 13 rows whose cell pointers a failing disk spoiled: all of them turned, so that
// they point outside the page, or one set to some place among the page's cells. SQLite, unless
// it checks cell sizes, reads bytes beside the page as rows, differently from run to run; with
// the check it fails the page as a whole where a pointer leads outside it, but a pointer into
// the middle of a cell can still make a row of other bytes. Each rebuild keeps the same rows,
// every one a row that was written, and tells how many of the 600 it lost.
TEST_F(Datenbankpflege, a_spoiled_page_is_read_the_same_way_each_time_and_yields_no_row_it_lacks)
{
    const QMap<qint64, QByteArray> geschrieben = BallastAnlegen(*Datenbank);
    Datenbank.reset();
    const QByteArray heil = Dateiinhalt(Datenbankdatei());
    const Blatt blatt = Blätter(Datenbankdatei(), "Ballast").at(10);
    ASSERT_EQ(blatt.zeilen, 13);
    const qint64 größe =
        Datenbankverbindung(Datenbankdatei()).Einzelwert("PRAGMA page_size").toLongLong();
    std::vector<std::optional<quint16>> fälle{std::nullopt}; // nullopt: all pointers turned
    for (qint64 ziel = 8 + 2 * blatt.zeilen; ziel < größe; ziel += 29)
        fälle.push_back(static_cast<quint16>(ziel));
    int fremdeZeilen = 0; // cases in which SQLite's check alone gives a row never written
    for (const auto& ziel : fälle) {
        SCOPED_TRACE(ziel ? std::to_string(*ziel) : "all turned");
        DateiSchreiben(Datenbankdatei(), heil);
        if (ziel)
            ZellzeigerSetzen(Datenbankdatei(), blatt.seite, 5, *ziel);
        else
            ZellzeigerVerdrehen(Datenbankdatei(), blatt.seite);
        for (const auto& [id, daten] : NurGeprüftGelesen(Datenbankdatei()).asKeyValueRange())
            if (geschrieben.value(id) != daten) {
                ++fremdeZeilen;
                break;
            }

        std::optional<QMap<qint64, QByteArray>> erste;
        for (int lauf = 1; lauf <= 2; ++lauf) {
            QList<Datenbankdatei::Verlust> verluste;
            {
                Datenbankverbindung alt(Datenbankdatei());
                verluste = Datenbankdatei::NeuAufbauen(alt, Datei("Neu.mdb"));
            }
            Datenbankverbindung neu(Datei("Neu.mdb"));
            const QMap<qint64, QByteArray> gehalten = BallastLesen(neu);
            for (const auto& [id, daten] : gehalten.asKeyValueRange())
                EXPECT_EQ(geschrieben.value(id), daten) << id;
            const qint64 fehlend = geschrieben.size() - gehalten.size();
            // "Ballast" has no index: no witness but its damaged tree knows how many rows it
            // held, so the loss is told without a count.
            QList<Datenbankdatei::Verlust> erwartet;
            if (fehlend > 0)
                erwartet.append({"Ballast", std::nullopt, std::nullopt});
            EXPECT_EQ(verluste, erwartet);
            // Only rows of the spoiled page go missing.
            EXPECT_LE(fehlend, blatt.zeilen);
            if (erste) {
                EXPECT_EQ(gehalten, *erste);
            }
            erste = gehalten;
            EXPECT_EQ(neu.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        }
        QFile::remove(Datei("Neu.mdb"));
    }
    EXPECT_GT(fremdeZeilen, 0);
}

struct Blattfall
{
    const char* name;
    Blattschaden schaden;
};

class Blattschäden : public Datenbankpflege, public ::testing::WithParamInterface<Blattfall>
{
};

// Every leaf page of a table of 600 rows spoiled, one at a time, in one of the ways a failing disk
// spoils it (its cell pointers a few bytes off, at random, its count of cells raised): each
// rebuild ends (the scan never goes back to a key it has passed), keeps the same rows whether
// the file was read before without SQLite's cell check (as the repair's own check reads it) or
// not, keeps no row that was never written, and tells the rows it lost.
TEST_P(Blattschäden, every_leaf_spoiled_is_rebuilt_the_same_way_each_time_with_no_row_it_lacks)
{
    const QMap<qint64, QByteArray> geschrieben = BallastAnlegen(*Datenbank);
    Datenbank.reset();
    const QByteArray heil = Dateiinhalt(Datenbankdatei());
    const QList<Blatt> blätter = Blätter(Datenbankdatei(), "Ballast");
    ASSERT_GT(blätter.size(), 40);
    int verloren = 0;
    for (int i = 0; i < blätter.size(); ++i) {
        SCOPED_TRACE(i);
        DateiSchreiben(Datenbankdatei(), heil);
        BlattVerderben(Datenbankdatei(), blätter[i].seite, GetParam().schaden, i + 1);
        std::optional<QMap<qint64, QByteArray>> erste;
        for (const bool vorgelesen : {false, true}) {
            QList<Datenbankdatei::Verlust> verluste;
            {
                Datenbankverbindung alt(Datenbankdatei());
                // SQLite's check may stop at the damage, as far as it got.
                if (vorgelesen) {
                    try {
                        alt.Einzelwert("PRAGMA integrity_check");
                    } catch (const Fehler&) {
                    }
                }
                verluste = Datenbankdatei::NeuAufbauen(alt, Datei("Neu.mdb"));
            }
            Datenbankverbindung neu(Datei("Neu.mdb"));
            EXPECT_EQ(neu.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
            const QMap<qint64, QByteArray> gehalten = BallastLesen(neu);
            for (const auto& [id, daten] : gehalten.asKeyValueRange())
                ASSERT_EQ(geschrieben.value(id), daten) << "a row never written: " << id;
            const qint64 fehlend = geschrieben.size() - gehalten.size();
            EXPECT_LE(fehlend, blätter[i].zeilen);
            if (fehlend > 0) {
                ASSERT_EQ(verluste.size(), 1);
                EXPECT_EQ(verluste[0].tabelle, "Ballast");
                if (verluste[0].fehlend) {
                    EXPECT_GE(*verluste[0].fehlend, fehlend);
                }
            }
            if (erste) {
                EXPECT_EQ(gehalten, *erste);
            }
            erste = gehalten;
            verloren += fehlend;
        }
        QFile::remove(Datei("Neu.mdb"));
    }
    // The damage cost rows.
    EXPECT_GT(verloren, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Datenbankpflege, Blattschäden,
    ::testing::Values(Blattfall{"pointers_one_byte_on", Blattschaden::UmEins},
                      Blattfall{"pointers_three_bytes_on", Blattschaden::UmDrei},
                      Blattfall{"pointers_at_random", Blattschaden::Zufällig},
                      Blattfall{"count_of_cells_raised", Blattschaden::Zellzahl}),
    [](const auto& info) { return std::string(info.param.name); });

// A table definition whose root page is wrong: one of the table's own leaf pages, a leaf page of
// another table, or, for a table without an index, a page of another table's tree.
struct Wurzelfall
{
    const char* name;
    const char* tabelle;   // whose root page is wrong
    const char* seitenvon; // the table whose leaf page it names
    int blatt;             // which of its leaf pages, in the order of their keys
    const char* meldung;   // the loss told; none: every row kept
};

class Wurzelschäden : public Datenbankpflege, public ::testing::WithParamInterface<Wurzelfall>
{
protected:
    // 300 fanciers, 800 pigeons with their rings, and "Ballast" without an index.
    void SetUp() override
    {
        Datenbankpflege::SetUp();
        Datenbank->Ausführen("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) WITH RECURSIVE "
                             "n(i) AS (SELECT 4 UNION ALL SELECT i+1 FROM n WHERE i < 300) "
                             "SELECT 11, 2, 1, i, printf('Züchter Nummer %d', i) FROM n");
        Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                             "ERing, RingInfo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                             "i+1 FROM n WHERE i < 800) SELECT 1 + i % 75, 'DV', 24, 6013, i, "
                             "printf('E%06d', i), printf('Taube %05d', i) FROM n");
        BallastAnlegen(*Datenbank);
    }
};

// The tree under a wrong root page yields rows cleanly, and a lookup by key finds them again:
// only the table's indexes, which still hold every row, tell that they are not the table's, or
// not all of them. The repair keeps none of another table's rows as the table's; where the
// table's own pages still hold every row its indexes confirm, it keeps them all and tells
// nothing. A table without an index whose root page lies in another table's tree gets none of
// that table's rows, and its loss is told. Either way "Copy.mdb" holds the damaged file.
TEST_P(Wurzelschäden, rows_under_a_wrong_root_page_are_told_lost_and_no_other_tables_rows_kept)
{
    const Wurzelfall& fall = GetParam();
    const QStringList tabellen{"Züchter", "Tauben", "Ballast"};
    QMap<QString, QStringList> vorher;
    for (const QString& tabelle : tabellen)
        vorher[tabelle] = ZeilenAbbild(*Datenbank, tabelle);
    Datenbank.reset();
    const QList<Blatt> blätter = Blätter(Datenbankdatei(), fall.seitenvon);
    ASSERT_GT(blätter.size(), fall.blatt);
    const Blatt blatt = blätter[fall.blatt];
    WurzelSetzen(Datenbankdatei(), fall.tabelle, blatt.seite);
    const QByteArray beschädigt = Dateiinhalt(Datenbankdatei());

    mnuReparieren_Click();

    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), beschädigt);
    if (fall.meldung)
        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Fehler 3049 ist aufgetreten!\nDie Datenbank war "
                                             "beschädigt. Nicht alle Datensätze der Tabellen %1 "
                                             "konnten gelesen werden; der Stand vor der Reparatur "
                                             "liegt in \"Copy.mdb\".")
                                  .arg(QString::fromUtf8(fall.meldung))});
    else
        EXPECT_EQ(dialoge->texte(), QStringList{});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    for (const QString& tabelle : tabellen) {
        SCOPED_TRACE(tabelle.toStdString());
        const QStringList nachher = ZeilenAbbild(*Datenbank, tabelle);
        if (tabelle != QString::fromUtf8(fall.tabelle) || !fall.meldung) {
            EXPECT_EQ(nachher, vorher[tabelle]);
            continue;
        }
        for (const QString& zeile : nachher)
            EXPECT_TRUE(vorher[tabelle].contains(zeile))
                << "not a row of the table: " << zeile.toStdString();
        EXPECT_EQ(nachher.size(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Datenbankpflege, Wurzelschäden,
    ::testing::Values(Wurzelfall{"its_own_leaf", "Tauben", "Tauben", 2, nullptr},
                      Wurzelfall{"another_tables_leaf", "Tauben", "Züchter", 1, nullptr},
                      Wurzelfall{"another_tables_leaf_under_a_table_without_index", "Ballast",
                                 "Tauben", 1, "Ballast"}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage to a page of the tree of the table definitions: a leaf overwritten (SQLite reads the
// definitions up to it and stops), its count of cells lowered (the last definition on it hidden
// without an error), page 1's count of children halved (the leaves below the rest hidden).
struct Schemafall
{
    const char* name;
    Seitenschaden schaden;
    bool letztesBlatt; // the damage at the tree's last leaf, else at page 1
};

class Schemaschäden : public Datenbankpflege, public ::testing::WithParamInterface<Schemafall>
{
protected:
    // The tables and indexes of a database the upgrade brought to the current schema.
    void SetUp() override
    {
        Datenbankpflege::SetUp();
        DatenbankKonvertieren(*Datenbank);
        Datenbank->Ausführen("INSERT INTO Flugleiter (Nummer, FLName) VALUES ('1', 'Eins')");
        Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
                             "VALUES (1, 'DV', 24, 601, 1), (2, 'DV', 24, 601, 2)");
    }
};

// The tables whose definitions SQLite still reads are rebuilt whole. Those whose definitions
// the damage took are there again, empty, with their indexes, and told lost without a count
// (nothing can tell how many rows they held); an index whose definition was lost is made again
// from its table's rows. The repaired file is sound, and works as the program's database.
TEST_P(Schemaschäden, tables_whose_definitions_were_lost_come_back_empty_and_told_the_rest_whole)
{
    const Schemafall& fall = GetParam();
    QMap<QString, QStringList> zeilen, indizes;
    for (const QString& tabelle : Datenbank->Tabellen()) {
        zeilen[tabelle] = ZeilenAbbild(*Datenbank, tabelle);
        indizes[tabelle] = Zeilen(*Datenbank,
                                  "SELECT name FROM sqlite_master WHERE type='index' "
                                  "AND tbl_name=? ORDER BY name",
                                  {tabelle});
    }
    Datenbank.reset();
    const Seitenplan plan(Datenbankdatei());
    const QList<qint64> blätter = plan.Blätter("sqlite_schema");
    ASSERT_GE(blätter.size(), 2);
    const auto beschädigt =
        Beschädigt(Dateiinhalt(Datenbankdatei()), plan,
                   plan.Nummer(fall.letztesBlatt ? blätter.last() : 1), fall.schaden, 129);
    ASSERT_TRUE(beschädigt);
    DateiSchreiben(Datenbankdatei(), *beschädigt);
    // What SQLite itself still reads of the definitions.
    const QStringList lesbar = LesbareTabellen(Datenbankdatei());
    ASSERT_FALSE(lesbar.isEmpty());
    QSet<QString> verloren;
    for (const QString& tabelle : zeilen.keys())
        if (!lesbar.contains(tabelle))
            verloren.insert(tabelle);

    mnuReparieren_Click();

    EXPECT_EQ(Dateiinhalt(Datei("Copy.mdb")), *beschädigt);
    QSet<QString> genannt;
    if (!verloren.isEmpty()) {
        ASSERT_EQ(dialoge->meldungen.size(), 1) << dialoge->texte().join("\n").toStdString();
        const auto angaben = Verlustmeldung(dialoge->meldungen[0].text);
        ASSERT_TRUE(angaben) << dialoge->meldungen[0].text.toStdString();
        for (const Verlustangabe& angabe : *angaben) {
            EXPECT_FALSE(angabe.fehlend) << angabe.tabelle.toStdString();
            genannt.insert(angabe.tabelle);
        }
    } else {
        EXPECT_EQ(dialoge->texte(), QStringList());
    }
    EXPECT_EQ(genannt, verloren);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    for (const QString& tabelle : zeilen.keys()) {
        SCOPED_TRACE(tabelle.toStdString());
        EXPECT_EQ(ZeilenAbbild(*Datenbank, tabelle),
                  verloren.contains(tabelle) ? QStringList() : zeilen[tabelle]);
        EXPECT_EQ(Zeilen(*Datenbank,
                         "SELECT name FROM sqlite_master WHERE type='index' AND "
                         "tbl_name=? ORDER BY name",
                         {tabelle}),
                  indizes[tabelle]);
    }
    // The next start's upgrade finds nothing to add, and the program writes into what came back.
    const QStringList schema = SchemaAbbild(*Datenbank);
    DatenbankKonvertieren(*Datenbank);
    EXPECT_EQ(SchemaAbbild(*Datenbank), schema);
    for (const QString& tabelle : verloren)
        EXPECT_EQ(Datenbank->Ausführen(
                      QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Bezeichner(tabelle))),
                  1)
            << tabelle.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Datenbankpflege, Schemaschäden,
                         ::testing::Values(Schemafall{"its_last_leaf_overwritten",
                                                      Seitenschaden::Zufallsbytes, true},
                                           Schemafall{"its_last_leafs_count_of_cells_lowered",
                                                      Seitenschaden::ZellzahlTief, true},
                                           Schemafall{"page_1s_count_of_children_halved",
                                                      Seitenschaden::ZellzahlHalb, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct Befehlsfall
{
    const char* name;
    void (*befehl)();
    QString tutNicht;
    const char* abbrechen;
};

class AnderesProgramm : public Datenbankpflege, public ::testing::WithParamInterface<Befehlsfall>
{
};

// Another program (a viewer, the sqlite3 tool) has the database open while the program runs: the
// command, which copies and writes the file itself, waits. "Abbrechen" leaves the file as it is;
// "Wiederholen", after the other program closed it, runs the command. Either way the program's
// connection is open again afterwards and holds its locks on the file and its log's index (the
// lock probe gave up none of them), and every change of both programs is kept: the other program
// writes on without an error.
TEST_P(AnderesProgramm, the_command_waits_while_the_file_is_open_there_and_loses_no_change)
{
    const Befehlsfall& fall = GetParam();
    const QString meldung =
        Offenmeldung(Datenbankdatei(), fall.tutNicht, QString::fromUtf8(fall.abbrechen));
    // In its journal mode, between statements, a connection holds no lock.
    ASSERT_FALSE(EigeneSperre(Datenbankdatei()));
    StammdatenbankÖffnen();
    ASSERT_TRUE(EigeneSperre(Datenbankdatei()));
    auto anderes = std::make_unique<Fremdprogramm>(Datenbankdatei());
    EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Anderes')"), "ok");
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (3, 'Drei')");
    dialoge->Antworten({vbCancel});

    fall.befehl();

    EXPECT_EQ(dialoge->texte(), QStringList{meldung});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbRetryCancel | vbExclamation);
    EXPECT_FALSE(QFile::exists(Datei("Copy.mdb")));
    ASSERT_TRUE(Datenbank);
    EXPECT_TRUE(EigeneSperre(Datenbankdatei()));
    EXPECT_TRUE(EigeneSperre(Datenbankdatei() + "-shm"));
    EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (4, 'Vier')"), "ok");
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (5, 'Fünf')");

    dialoge->meldungen.clear();
    dialoge->vorAntwort = [&](const QString&) { EXPECT_TRUE(anderes->Beenden()); };
    dialoge->Antworten({vbRetry});

    fall.befehl();

    EXPECT_EQ(dialoge->texte(), QStringList{meldung});
    EXPECT_TRUE(QFile::exists(Datei("Copy.mdb")));
    ASSERT_TRUE(Datenbank);
    EXPECT_TRUE(EigeneSperre(Datenbankdatei() + "-shm"));
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"),
              QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA freelist_count"), QVariant(0));
}

// Another program that only reads the file at rest, in a read transaction of its own (a viewer),
// holds a lock the command sees, and keeps the program from switching the file into its log.
// After "Abbrechen" the program opens the file again at once and without an error, though it
// changed nothing; it goes into its log at the first change after the other program let go.
TEST_P(AnderesProgramm, after_cancel_beside_a_program_that_only_reads_the_file_opens_again_at_once)
{
    const Befehlsfall& fall = GetParam();
    Datenbank.reset();
    Fremdprogramm anderes(Datenbankdatei());
    EXPECT_EQ(anderes.Ausführen("BEGIN"), "ok");
    EXPECT_EQ(anderes.Ausführen("SELECT count(*) FROM Vereine"), "1\nok");
    wartenMitschreiben();
    dialoge->Antworten({vbCancel});

    fall.befehl();

    EXPECT_EQ(dialoge->texte(), QStringList{Offenmeldung(Datenbankdatei(), fall.tutNicht,
                                                         QString::fromUtf8(fall.abbrechen))});
    EXPECT_EQ(warten, QStringList());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(anderes.Ausführen("COMMIT"), "ok");
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Zwei')");
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA journal_mode"), QVariant("wal"));
    EXPECT_TRUE(EigeneSperre(Datenbankdatei() + "-shm"));
    EXPECT_EQ(anderes.Ausführen("SELECT count(*) FROM Vereine"), "2\nok");
    EXPECT_TRUE(anderes.Beenden());
    EXPECT_FALSE(QFile::exists(Datei("Copy.mdb")));
}

// Another program that opens the file right after the repair looked for one, and keeps it in
// its log mode: the repair's check takes the log into the file under the repair's write lock
// without waiting (a checkpoint that waits would wait the whole busy time for that very lock).
// The compaction after it asks, and runs with the other program's change once that program has
// closed the file.
TEST_F(Datenbankpflege, the_repair_waits_for_no_program_that_opened_the_file_after_its_look)
{
    Datenbank.reset();
    std::unique_ptr<Fremdprogramm> anderes;
    wartenMitschreiben([&](const QString& stelle) {
        if (stelle != "Anderes Programm abgewartet" || anderes)
            return;
        anderes = std::make_unique<Fremdprogramm>(Datenbankdatei());
        EXPECT_EQ(anderes->Ausführen("PRAGMA journal_mode=WAL"), "wal\nok");
        EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Anderes')"),
                  "ok");
    });
    dialoge->vorAntwort = [&](const QString&) { EXPECT_TRUE(anderes->Beenden()); };
    dialoge->Antworten({vbRetry});

    mnuReparieren_Click();

    EXPECT_EQ(warten, QStringList());
    EXPECT_EQ(dialoge->texte(),
              QStringList{Offenmeldung(Datenbankdatei(),
                                       "komprimiert dieses Programm sie nicht, denn es könnte "
                                       "dabei Änderungen des anderen Programms zerstören.",
                                       "lässt sie unkomprimiert")});
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"), QStringList({"1", "2"}));
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_TRUE(QFile::exists(Datei("Copy.mdb")));
}

// A program that begins to write right after the command looked for other programs holds the
// write lock the command needs: after the command's wait, the clerk is asked the same, and
// "Wiederholen", once that program committed, runs the command with its change.
TEST_F(Datenbankpflege, a_program_that_takes_the_write_lock_after_the_look_is_waited_for)
{
    const QString meldung = Offenmeldung(
        Datenbankdatei(),
        "komprimiert dieses Programm sie nicht, denn es könnte dabei Änderungen des anderen "
        "Programms zerstören.",
        "lässt sie unkomprimiert");
    Datenbank.reset();
    Fremdprogramm anderes(Datenbankdatei());
    EXPECT_EQ(anderes.Ausführen("SELECT count(*) FROM Vereine"), "1\nok");
    bool begonnen = false;
    Testeingriffe::Setzen([&](const QString& stelle, const QString&) {
        if (stelle != "Anderes Programm abgewartet" || begonnen)
            return;
        begonnen = true;
        EXPECT_EQ(anderes.Ausführen("BEGIN IMMEDIATE"), "ok");
        EXPECT_EQ(anderes.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Anderes')"), "ok");
    });
    dialoge->vorAntwort = [&](const QString&) { EXPECT_EQ(anderes.Ausführen("COMMIT"), "ok"); };
    dialoge->Antworten({vbRetry});

    mnuReorg_Click();

    EXPECT_EQ(dialoge->texte(), QStringList{meldung});
    EXPECT_TRUE(anderes.Beenden());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr FROM Vereine ORDER BY VNr"), QStringList({"1", "2"}));
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA freelist_count"), QVariant(0));
}

INSTANTIATE_TEST_SUITE_P(
    Datenbankpflege, AnderesProgramm,
    ::testing::Values(Befehlsfall{"reorganisation", mnuReorg_Click,
                                  "komprimiert dieses Programm sie nicht, denn es könnte dabei "
                                  "Änderungen des anderen Programms zerstören.",
                                  "lässt sie unkomprimiert"},
                      Befehlsfall{"repair", mnuReparieren_Click,
                                  NichtsGeändert("repariert dieses Programm sie nicht"),
                                  "bricht die Reparatur ab"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
