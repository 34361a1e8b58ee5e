#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Datenbankumbau.h"
#include "Kleindatentraeger.h"
#include "Programmordner.h"
#include "Seitenschaden.h"
#include "Sqlitedateien.h"
#include "Starttestumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <functional>

namespace {

struct FremdFall
{
    const char* name;
    // Leaves a killed run's journal or log beside the other database (or another program's
    // file) and says which file it lies beside.
    std::function<QString(const QString& anderer)> abbrechen;
    QStringList endungen;
    const char* was;
    bool markiert; // the program ran on "Stamm.mdb" before
    // Why it does not belong; only Fehlerhaft leaves the file damaged with it.
    const QString* grund;
    // "Stamm.mdb" a link to the file beside which they lie.
    Verweis verweis = Verweis::Keiner;
};

class FremdeBegleitdateien : public Begleitdateien, public ::testing::WithParamInterface<FremdFall>
{
};

// A copy of "Stamm.mdb" brought into a folder where a crashed run of another database left its
// journal or log: they go aside, the file is used as it was, and the clerk is told why. A log
// that holds a whole sound database leaves the file sound with it: only the marks, or the tables
// the file lacks with it, tell that it is not this file's. Where "Stamm.mdb" is a link, they lie
// where SQLite keeps them, beside the file it leads to and named after it, and go aside there.
TEST_P(FremdeBegleitdateien, are_put_aside_and_the_database_stays_as_it_was)
{
    const FremdFall& fall = GetParam();
    Verweisen(fall.verweis);
    if (fall.markiert)
        Markieren(Datenbankdatei());
    const QMap<QString, QByteArray> begleiter =
        danebenlegen(fall.endungen, fall.abbrechen(anderer()));
    ASSERT_EQ(mitBegleiternBeschädigt(), fall.grund == &Fehlerhaft);
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());
    IntroErwarten();

    ASSERT_TRUE(Starten());

    const QString name = QFileInfo(Sqlitedatei()).fileName();
    QStringList fremd;
    for (const QString& endung : fall.endungen)
        fremd.append(name + endung + ".fremd");
    EXPECT_EQ(dialoge->texte(),
              QStringList{Fremdmeldung(QString::fromUtf8(fall.was).replace("Stamm.mdb", name),
                                       *fall.grund, fremd)});
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    // The file the clerk goes on with, byte for byte as it was.
    EXPECT_EQ(merk->beiMeldung, QList<QByteArray>{vorher});
    for (const QString& endung : fall.endungen)
        EXPECT_EQ(Dateiinhalt(Sqlitedatei() + endung + ".fremd"), begleiter[endung]);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 60);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
    Datenbank.reset();
    QStringList erwartet{"Brevolux.ini", "Stamm.mdb", "Versionen.ini"};
    if (fall.verweis == Verweis::Keiner) {
        erwartet += fremd;
    } else {
        QStringList dort = QStringList{name} + fremd;
        dort.sort();
        EXPECT_EQ(sqliteordnerinhalt(), dort);
    }
    erwartet.sort();
    EXPECT_EQ(ordnerinhalt(), erwartet);
}

// The other database's run killed in the middle of changes to many of its rows.
std::function<QString(const QString&)> Geändert(Abbruchweise weise)
{
    return [weise](const QString& anderer) {
        VieleZeilenAbgebrochen(anderer, weise);
        return anderer;
    };
}

// Another installation of the program whose run was killed while it compacted its database:
// its log holds that whole database.
QString Verdichtet(const QString& anderer)
{
    Markieren(anderer);
    AbgebrochenSchreiben(anderer, Abbruchweise::Programm,
                         {"DELETE FROM Tauben WHERE LfdNr % 2 = 0", "VACUUM"});
    return anderer;
}

// Another program's file of one table of 2,999 rows, killed in the middle of `sql`.
std::function<QString(const QString&)> AndereTabelle(QStringList sql)
{
    return [sql](const QString& anderer) {
        const QString datei = QFileInfo(anderer).absolutePath() + "/Messwerte.db";
        FremdeDatenbankAnlegen(datei, 2999);
        AbgebrochenSchreiben(datei, Abbruchweise::FremdesProgramm, sql);
        return datei;
    };
}

const char* const Journal = "ein Journal (Stamm.mdb-journal)";
const char* const Protokoll = "ein Protokoll (Stamm.mdb-wal und Stamm.mdb-shm)";
const char* const ProtokollAllein = "ein Protokoll (Stamm.mdb-wal)";

INSTANTIATE_TEST_SUITE_P(
    Programmstart, FremdeBegleitdateien,
    ::testing::Values(
        FremdFall{
            "journal", Geändert(Abbruchweise::Journal), {"-journal"}, Journal, false, &Fehlerhaft},
        FremdFall{"log",
                  Geändert(Abbruchweise::Programm),
                  {"-wal", "-shm"},
                  Protokoll,
                  false,
                  &Fehlerhaft},
        FremdFall{"log_without_its_index",
                  Geändert(Abbruchweise::Programm),
                  {"-wal"},
                  ProtokollAllein,
                  false,
                  &Fehlerhaft},
        FremdFall{"another_installations_log_after_a_compaction",
                  Verdichtet,
                  {"-wal", "-shm"},
                  Protokoll,
                  true,
                  &AndererKennzeichen},
        FremdFall{"another_installations_log_without_its_index",
                  Verdichtet,
                  {"-wal"},
                  ProtokollAllein,
                  true,
                  &AndererKennzeichen},
        FremdFall{"a_log_of_another_schema_after_an_update",
                  AndereTabelle({"UPDATE Messwerte SET Wert = Wert || ' geändert'"}),
                  {"-wal", "-shm"},
                  Protokoll,
                  false,
                  &NichtDesProgramms},
        FremdFall{"a_log_of_another_schema_after_a_vacuum",
                  AndereTabelle({"DELETE FROM Messwerte WHERE ID % 2 = 0", "VACUUM"}),
                  {"-wal", "-shm"},
                  Protokoll,
                  false,
                  &NichtDesProgramms},
        FremdFall{"a_log_of_another_schema_beside_a_file_the_program_ran",
                  AndereTabelle({"DELETE FROM Messwerte WHERE ID % 2 = 0", "VACUUM"}),
                  {"-wal", "-shm"},
                  Protokoll,
                  true,
                  &AndererKennzeichen},
        FremdFall{"journal_beside_the_file_an_absolute_link_leads_to",
                  Geändert(Abbruchweise::Journal),
                  {"-journal"},
                  Journal,
                  false,
                  &Fehlerhaft,
                  Verweis::Absolut},
        FremdFall{"another_installations_log_beside_the_file_an_absolute_link_leads_to",
                  Verdichtet,
                  {"-wal", "-shm"},
                  Protokoll,
                  true,
                  &AndererKennzeichen,
                  Verweis::Absolut},
        FremdFall{"journal_beside_the_file_a_relative_link_leads_to",
                  Geändert(Abbruchweise::Journal),
                  {"-journal"},
                  Journal,
                  false,
                  &Fehlerhaft,
                  Verweis::Relativ},
        FremdFall{"log_beside_the_file_a_relative_link_leads_to",
                  Geändert(Abbruchweise::Programm),
                  {"-wal", "-shm"},
                  Protokoll,
                  false,
                  &Fehlerhaft,
                  Verweis::Relativ}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own run killed on "Stamm.mdb" as it lies: the file itself, or a link to a file
// elsewhere, beside which SQLite then keeps the run's log or journal.
class EigenerAbbruch : public Begleitdateien, public ::testing::WithParamInterface<Verweis>
{
protected:
    void SetUp() override
    {
        Begleitdateien::SetUp();
        Verweisen(GetParam());
    }

    // Nothing but the file is left where SQLite keeps its files, and the program folder holds
    // its own files.
    void NurDieDatei()
    {
        EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
        if (GetParam() != Verweis::Keiner) {
            EXPECT_EQ(sqliteordnerinhalt(), QStringList{QFileInfo(Sqlitedatei()).fileName()});
        }
    }
};

// A run of the program killed while it had the database open leaves its last commits in the
// log beside it: the next start takes them in without a word, as every start always did.
TEST_P(EigenerAbbruch, the_programs_own_log_after_a_kill_is_taken_in_without_a_word)
{
    AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                         {"INSERT INTO Züchter (KV,RV,VNr,ZNr,Name) VALUES (1,2,1,61,'Neu')",
                          "DELETE FROM Tauben WHERE LfdNr % 2 = 0"});
    ASSERT_TRUE(QFile::exists(Sqlitedatei() + "-wal"));
    // What its log makes of the file: a copy of both opened and closed elsewhere.
    const QString probe = Datei("Anderer/Probe.mdb");
    for (const char* endung : {"", "-wal"})
        DateiSchreiben(probe + endung, Dateiinhalt(Sqlitedatei() + endung));
    {
        Datenbankverbindung(probe).Einzelwert("SELECT count(*) FROM Züchter");
    }
    const QByteArray erwartet = Dateiinhalt(probe);
    QByteArray beimIntro;
    führer.Erwarten("frmintro", [&](QWidget*) { beimIntro = DurchSqliteLesen(Datenbankdatei()); });

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(beimIntro, erwartet);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 61);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 300);
    Datenbank.reset();
    NurDieDatei();
}

// A run of the program killed in the middle of a change written through the rollback journal
// (the switch into or out of the log, or a file system without shared memory): the journal
// carries the file's own marks and is played back without a word.
TEST_P(EigenerAbbruch, the_programs_own_journal_after_a_kill_is_played_back_without_a_word)
{
    Markieren(Datenbankdatei());
    const QString namen = "SELECT Name FROM Züchter ORDER BY ID";
    const QStringList vorher = [&] {
        Datenbankverbindung db(Datenbankdatei());
        return Zeilen(db, namen);
    }();
    AbgebrochenSchreiben(
        Datenbankdatei(), Abbruchweise::Journal,
        {"UPDATE Züchter SET Name=Name || ' geändert'", "DELETE FROM Tauben WHERE LfdNr % 3 = 0"});
    ASSERT_TRUE(QFile::exists(Sqlitedatei() + "-journal"));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
    EXPECT_EQ(Zeilen(*Datenbank, namen), vorher);
    Datenbank.reset();
    NurDieDatei();
}

INSTANTIATE_TEST_SUITE_P(Verweise, EigenerAbbruch,
                         ::testing::Values(Verweis::Keiner, Verweis::Absolut, Verweis::Relativ),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// --- a damaged file ---

struct SchadenFall
{
    const char* name;
    // Damages the file; returns the damage as the clerk reads it, a pattern.
    std::function<QString(const QString& datei)> beschädigen;
};

class BeschädigteStammdatenbank : public Begleitdateien,
                                  public ::testing::WithParamInterface<SchadenFall>
{
};

// Opening reads only the table definitions, so a damaged page used to show only when a query
// tripped over it: the check at start finds it first, names it, and offers the restore.
TEST_P(BeschädigteStammdatenbank, is_found_at_start_and_offered_the_restore)
{
    const QString schaden = GetParam().beschädigen(Datenbankdatei());
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());
    dialoge->Antworten({vbNo});

    EXPECT_FALSE(Starten());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(Beschädigt(schaden).match(dialoge->meldungen[0].text).hasMatch())
        << dialoge->meldungen[0].text.toStdString();
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
    EXPECT_EQ(Dateiinhalt(Datenbankdatei()), vorher);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
    EXPECT_FALSE(Datenbank);
    // Ended before the intro: the next start repairs the file first.
    EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "False");
}

QString IndexMuster(const QString& datei)
{
    return QRegularExpression::escape(QStringLiteral("In der Datenbank \"%1\" passen die Zeilen "
                                                     "der Tabelle Tauben nicht zu ihren Indizes.")
                                          .arg(QDir::toNativeSeparators(datei)));
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, BeschädigteStammdatenbank,
    ::testing::Values(
        SchadenFall{"flipped_bytes_in_a_data_page",
                    [](const QString& datei) {
                        return Seitenmuster(datei, TabellenseiteVerdrehen(datei, "Züchter"));
                    }},
        SchadenFall{"a_zeroed_page_in_the_middle",
                    [](const QString& datei) {
                        QByteArray inhalt = Dateiinhalt(datei);
                        const qint64 seite = inhalt.size() / 4096 / 2;
                        inhalt.replace((seite - 1) * 4096, 4096, QByteArray(4096, '\0'));
                        DateiSchreiben(datei, inhalt);
                        return Seitenmuster(datei, seite);
                    }},
        SchadenFall{"cut_to_an_odd_length",
                    [](const QString& datei) {
                        const QByteArray inhalt = Dateiinhalt(datei);
                        const qint64 länge = inhalt.size() - 3 * 4096 + 1001;
                        DateiSchreiben(datei, inhalt.left(länge));
                        return QRegularExpression::escape(
                            QStringLiteral("Die Datei \"%1\" ist nur %2 Bytes lang, die "
                                           "Datenbank darin braucht aber %3 Bytes: Die Datei "
                                           "wurde abgeschnitten.")
                                .arg(QDir::toNativeSeparators(datei))
                                .arg(länge)
                                .arg(inhalt.size()));
                    }},
        // A quick check compares no index with its table: a ring look-up would miss the pigeon.
        SchadenFall{"a_ring_number_changed_in_the_index_only",
                    [](const QString& datei) {
                        RingzeichenÄndern(datei, "Tauben_PrimaryKey");
                        return IndexMuster(datei);
                    }},
        SchadenFall{"a_ring_number_changed_in_the_table_only",
                    [](const QString& datei) {
                        RingzeichenÄndern(datei, "Tauben");
                        return IndexMuster(datei);
                    }},
        // The definitions below half of page 1's children hidden: the file lacks tables of the
        // program because it is damaged, and is told as damaged, not as another program's.
        SchadenFall{"the_table_definitions_of_half_the_schemas_leaves_hidden",
                    [](const QString& datei) {
                        {
                            Datenbankverbindung db(datei);
                            DatenbankKonvertieren(db);
                        }
                        const Seitenplan plan(datei);
                        const auto beschädigt =
                            ::Beschädigt(Dateiinhalt(datei), plan, plan.Nummer(1),
                                         Seitenschaden::ZellzahlHalb, 1);
                        if (!beschädigt)
                            ADD_FAILURE() << "page 1 has no children";
                        else
                            DateiSchreiben(datei, *beschädigt);
                        return QRegularExpression::escape(
                                   QStringLiteral("In der Datenbank \"%1\" sind ")
                                       .arg(QDir::toNativeSeparators(datei))) +
                               QStringLiteral("\\d+ von \\d+ Seiten zerstört \\(Seite 1, .*\\)\\.");
                    }},
        SchadenFall{"an_impossible_page_size",
                    [](const QString& datei) {
                        QByteArray inhalt = Dateiinhalt(datei);
                        inhalt[16] = '\x03';
                        inhalt[17] = '\0';
                        DateiSchreiben(datei, inhalt);
                        return QRegularExpression::escape(
                            QStringLiteral("Die Datei \"%1\" gibt in ihrem Kopf eine Seitengröße "
                                           "von 768 Bytes an, die es nicht gibt: Ihr Kopf ist "
                                           "zerstört.")
                                .arg(QDir::toNativeSeparators(datei)));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program's database in the place of "Stamm.mdb" is no database of the program: the
// restore question, and the file stays byte for byte, also after a start that broke off, whose
// repair would have compacted it first.
TEST_F(Begleitdateien, another_programs_database_is_offered_the_restore_and_stays_as_it_was)
{
    for (const char* started : {"True", "False"}) {
        SCOPED_TRACE(started);
        QFile::remove(Datenbankdatei());
        FremdeDatenbankAnlegen(Datenbankdatei(), 2999);
        const QByteArray vorher = Dateiinhalt(Datenbankdatei());
        ini.StringValue("Brevolux", "Started", started);
        dialoge->meldungen.clear();
        protokoll().clear();
        dialoge->Antworten({vbNo});

        EXPECT_FALSE(Starten());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(Beschädigt(QRegularExpression::escape(
                                   QStringLiteral("Die Datei \"%1\" ist eine Datenbank, aber "
                                                  "nicht die dieses Programms: Ihr fehlen alle "
                                                  "seine Tabellen.")
                                       .arg(QDir::toNativeSeparators(Datenbankdatei()))))
                        .match(dialoge->meldungen[0].text)
                        .hasMatch())
            << dialoge->meldungen[0].text.toStdString();
        EXPECT_EQ(protokoll(), QStringList());
        EXPECT_EQ(Dateiinhalt(Datenbankdatei()), vorher);
        EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb"}));
        Neustart();
    }
    // Yes restores a backup and the start goes on with it.
    ini.StringValue("Brevolux", "Started", "True");
    MitSicherungWeiterstarten();
}

// A sound file that lacks a table of the program is no database of the program either, also
// after a start that broke off: the repair, which would make the table, does not run.
TEST_F(Begleitdateien, a_sound_file_lacking_a_table_of_the_program_is_offered_the_restore)
{
    {
        Datenbankverbindung db(Datenbankdatei());
        db.Ausführen("DROP TABLE Uhren");
    }
    const QByteArray vorher = Dateiinhalt(Datenbankdatei());
    for (const char* started : {"True", "False"}) {
        SCOPED_TRACE(started);
        ini.StringValue("Brevolux", "Started", started);
        dialoge->meldungen.clear();
        dialoge->Antworten({vbNo});

        EXPECT_FALSE(Starten());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(Beschädigt(QRegularExpression::escape(
                                   QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen dieses "
                                                  "Programms: Uhren.")
                                       .arg(QDir::toNativeSeparators(Datenbankdatei()))))
                        .match(dialoge->meldungen[0].text)
                        .hasMatch())
            << dialoge->meldungen[0].text.toStdString();
        EXPECT_EQ(Dateiinhalt(Datenbankdatei()), vorher);
        EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb"}));
        Neustart();
    }
}

// A journal or log put aside never replaces one put aside before: the second gets a name of
// its own, and both keep their bytes.
TEST_F(Begleitdateien, a_second_foreign_log_put_aside_gets_a_name_of_its_own)
{
    Markieren(Datenbankdatei());
    const QStringList sql[] = {{"UPDATE Züchter SET Name=Name || ' geändert'"},
                               {"DELETE FROM Tauben WHERE LfdNr % 2 = 0"}};
    const QStringList namen[] = {{"Stamm.mdb-wal.fremd", "Stamm.mdb-shm.fremd"},
                                 {"Stamm.mdb-wal.fremd2", "Stamm.mdb-shm.fremd2"}};
    QList<QByteArray> protokolle;
    for (int mal = 0; mal < 2; ++mal) {
        SCOPED_TRACE(mal);
        AbgebrochenSchreiben(anderer(), Abbruchweise::Programm, sql[mal]);
        protokolle.append(danebenlegen({"-wal", "-shm"})["-wal"]);
        dialoge->meldungen.clear();
        IntroErwarten();

        ASSERT_TRUE(Starten());

        EXPECT_EQ(dialoge->texte(),
                  QStringList{Fremdmeldung("ein Protokoll (Stamm.mdb-wal und Stamm.mdb-shm)",
                                           AndererKennzeichen, namen[mal])});
        Datenbank.reset();
        Neustart();
    }
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Stamm.mdb-shm.fremd",
                                           "Stamm.mdb-shm.fremd2", "Stamm.mdb-wal.fremd",
                                           "Stamm.mdb-wal.fremd2", "Versionen.ini"}));
    EXPECT_EQ(Dateiinhalt(Datenbankdatei() + "-wal.fremd"), protokolle[0]);
    EXPECT_EQ(Dateiinhalt(Datenbankdatei() + "-wal.fremd2"), protokolle[1]);
}

// A file longer than its header's count of pages: SQLite leaves such files itself (a kill
// between the end of a change that shrank the file and the file's cut) and reads them as sound.
// The start judges the file as SQLite reads it: it goes on without a word, every row there.
TEST_F(Begleitdateien, a_file_with_bytes_after_its_last_page_that_reads_as_sound_starts_silently)
{
    Markieren(Datenbankdatei());
    {
        QFile datei(Datenbankdatei());
        ASSERT_TRUE(datei.open(QIODevice::Append));
        datei.write(QByteArray(3 * 4096 + 100, '\x5a'));
    }
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 60);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
}

// A journal of pages 2 to 4 of `seiten` (4096 bytes each) and no image of page 1: nothing ties
// it to any file.
QByteArray JournalOhneSeite1(const QByteArray& seiten)
{
    constexpr qint64 seite = 4096, sektor = 512;
    constexpr quint32 startwert = 0x2468ace1;
    QByteArray journal = QByteArray::fromHex("d9d505f920a163d7");
    const auto zahl = [&journal](quint32 wert) {
        char bytes[4];
        qToBigEndian(wert, bytes);
        journal.append(bytes, 4);
    };
    for (const quint32 wert : {3u, startwert, static_cast<quint32>(seiten.size() / seite),
                               static_cast<quint32>(sektor), static_cast<quint32>(seite)})
        zahl(wert);
    journal.append(QByteArray(sektor - journal.size(), '\0'));
    for (const quint32 nummer : {2u, 3u, 4u}) {
        const QByteArray inhalt = seiten.mid((nummer - 1) * seite, seite);
        quint32 summe = startwert;
        for (qint64 i = seite - 200; i > 0; i -= 200)
            summe += static_cast<quint8>(inhalt[i]);
        zahl(nummer);
        journal.append(inhalt);
        zahl(summe);
    }
    return journal;
}

// A journal that holds no image of page 1 proves nothing (a change in the rollback mode writes
// page 1): it is never played back blind. Where the file with it would be damaged, it goes aside
// and the file stays as it was with every row; where the file with it reads as sound, the file
// as it was is kept byte for byte first. The clerk is told either way.
TEST_F(Begleitdateien, a_journal_without_an_image_of_page_1_is_not_played_back_blind)
{
    Markieren(Datenbankdatei());
    const QByteArray datei = Dateiinhalt(Datenbankdatei());
    QByteArray zufall(5 * 4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < zufall.size(); ++i)
        zufall[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct
    {
        const char* name;
        QByteArray seiten;
        const char* meldung;
        const char* beiseite; // the file the journal or the database is kept as
        bool alleZeilen;      // the database as it was
        // "Stamm.mdb" a link to the file beside which the journal lies, and the copy is kept.
        Verweis verweis = Verweis::Keiner;
    } fälle[] = {
        {"bytes of no database", zufall, "das nicht zu ihr gehört", "Stamm.mdb-journal.fremd",
         true},
        {"pages of another database of the program", Dateiinhalt(anderer()),
         "das sich ihr nicht sicher zuordnen lässt", "Stamm.mdb.vor-Journal", false},
        {"pages of another database of the program beside the file an absolute link leads to",
         Dateiinhalt(anderer()), "das sich ihr nicht sicher zuordnen lässt",
         "Stamm.mdb.vor-Journal", false, Verweis::Absolut},
        {"bytes of no database beside the file a relative link leads to", zufall,
         "das nicht zu ihr gehört", "Stamm.mdb-journal.fremd", true, Verweis::Relativ},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Neustart();
        NurDieDatenbank(datei);
        Verweisen(fall.verweis);
        const QString name = QFileInfo(Sqlitedatei()).fileName();
        const QByteArray vorher = Dateiinhalt(Datenbankdatei());
        const QByteArray journal = JournalOhneSeite1(fall.seiten);
        DateiSchreiben(Sqlitedatei() + "-journal", journal);
        dialoge->meldungen.clear();
        IntroErwarten();

        ASSERT_TRUE(Starten());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
            "Neben der Datenbank \"" + QDir::toNativeSeparators(Sqlitedatei()) +
            "\" lag ein Journal (" + name + "-journal), " + fall.meldung))
            << dialoge->meldungen[0].text.toStdString();
        ASSERT_TRUE(Datenbank);
        EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        if (fall.alleZeilen) {
            EXPECT_EQ(Anzahl(*Datenbank, "Züchter"), 60);
            EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
        }
        Datenbank.reset();
        const QString beiseite = QFileInfo(Sqlitedatei()).absolutePath() + '/' +
                                 QString::fromUtf8(fall.beiseite).replace("Stamm.mdb", name);
        EXPECT_EQ(Dateiinhalt(beiseite), fall.alleZeilen ? journal : vorher);
        EXPECT_FALSE(QFile::exists(Sqlitedatei() + "-journal"));
    }
}

// The copies the start keeps of a file that only its owner may read (the file before a journal
// that nothing ties to it, a damaged log) may be read by nobody else either.
TEST_F(Begleitdateien, the_copies_the_start_keeps_have_the_permissions_of_the_file_they_copy)
{
    const auto eigen = QFile::ReadOwner | QFile::WriteOwner;
    const struct
    {
        const char* name;
        std::function<void()> hinlegen;
        const char* kopie;
    } fälle[] = {
        {"the file before a journal of another database",
         [this] {
             DateiSchreiben(Datenbankdatei() + "-journal",
                            JournalOhneSeite1(Dateiinhalt(anderer())));
         },
         "Stamm.mdb.vor-Journal"},
        {"the program's own log with a damaged frame",
         [this] {
             AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                                  {"INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')",
                                   "INSERT INTO Vereine (VNr,Name) VALUES (3,'Drei')"});
             QByteArray log = Dateiinhalt(Datenbankdatei() + "-wal");
             RahmenVerändern(log, 2);
             DateiSchreiben(Datenbankdatei() + "-wal", log);
         },
         "Stamm.mdb-wal.defekt"},
    };
    Markieren(Datenbankdatei());
    const QByteArray datei = Dateiinhalt(Datenbankdatei());
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Neustart();
        NurDieDatenbank(datei);
        ASSERT_TRUE(QFile::setPermissions(Datenbankdatei(), eigen));
        fall.hinlegen();
        for (const QString& name : ordnerinhalt()) {
            if (name.startsWith("Stamm.mdb")) {
                ASSERT_TRUE(QFile::setPermissions(Datei(name), eigen));
            }
        }
        dialoge->meldungen.clear();
        IntroErwarten();

        ASSERT_TRUE(Starten());

        Datenbank.reset();
        ASSERT_TRUE(QFile::exists(Datei(fall.kopie)));
        // The owner's, the group's and the others' rights, not those the test's user has.
        EXPECT_EQ(QFile::permissions(Datei(fall.kopie)) & QFile::Permissions(0x7077), eigen);
    }
}

// A foreign journal beside a file that is damaged in itself: nothing ties it to the file, and
// every start would end the same way if it stayed. It goes aside byte for byte with a message
// that says so, and the file is repaired as after a run that broke off; the next start finds
// nothing beside it and says nothing.
TEST_F(Begleitdateien, a_foreign_journal_beside_a_damaged_file_goes_aside_and_the_file_is_repaired)
{
    andererAbgebrochen(Abbruchweise::Journal);
    TabellenseiteVerdrehen(Datenbankdatei(), "Züchter");
    const QMap<QString, QByteArray> begleiter = danebenlegen({"-journal"});
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Die Datenbank \"%1\" ist beschädigt, und neben ihr lag "
                                          "ein Journal (Stamm.mdb-journal), das sich ihr nicht "
                                          "sicher zuordnen lässt: Auch mit ihm ist die Datenbank "
                                          "fehlerhaft.\nDas Programm hat es nicht übernommen und "
                                          "repariert die Datenbank. Nach dieser Meldung liegt es "
                                          "unverändert als Stamm.mdb-journal.fremd im selben "
                                          "Ordner.")
                               .arg(QDir::toNativeSeparators(Datenbankdatei())),
                           "Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht alle "
                           "Datensätze der Tabellen Züchter (60 von 60 fehlen) konnten gelesen "
                           "werden; der Stand vor der Reparatur liegt in \"Copy.mdb\"."}));
    EXPECT_EQ(protokoll(), QStringList({"mnuReparieren_Click", "DatenbankKonvertieren"}));
    EXPECT_EQ(Dateiinhalt(Datenbankdatei() + "-journal.fremd"), begleiter["-journal"]);
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 600);
    Datenbank.reset();

    ASSERT_TRUE(WiederStarten());

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(protokoll(), QStringList({"DatenbankKonvertieren"}));
}

// A restore for a file damaged alone: the start goes on with the restored file and does not take
// its own interruption for a start that broke off, which would repair the restored file.
TEST_F(Begleitdateien, after_a_restore_for_a_damaged_file_the_start_goes_on_without_a_repair)
{
    TabellenseiteVerdrehen(Datenbankdatei(), "Züchter");

    MitSicherungWeiterstarten();
}

// No room for the copies the check needs: the start stops with the full-disk message before it
// has changed anything.
TEST_F(Begleitdateien, no_room_for_the_copies_stops_the_start_before_anything_changes)
{
    const QString voll = Datei("Voll");
    Kleindatenträger platte(voll, 2 * 1024 * 1024);
    ASSERT_EQ(platte.Fehler(), QString());
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), voll + "/" + name));
    AbgebrochenSchreiben(voll + "/Stamm.mdb", Abbruchweise::Programm,
                         {"DELETE FROM Tauben WHERE LfdNr % 2 = 0"});
    QMap<QString, QByteArray> vorher;
    for (const QString& name : QDir(voll).entryList({"Stamm.mdb*"}, QDir::Files))
        vorher[name] = Dateiinhalt(voll + "/" + name);
    ASSERT_EQ(vorher.keys(), QStringList({"Stamm.mdb", "Stamm.mdb-shm", "Stamm.mdb-wal"}));
    platte.Füllen(16 * 1024);
    ASSERT_LT(platte.Frei(), vorher["Stamm.mdb"].size());
    const QByteArray ini = Dateiinhalt(voll + "/Brevolux.ini");
    Programmordner::Setzen(voll);

    EXPECT_FALSE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 61 ist beim Programmstart aufgetreten!\n"
                                         "Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr "
                                         "frei. Die Datenbank und die Dateien neben ihr sind "
                                         "unverändert.")
                              .arg(voll)});
    EXPECT_FALSE(Datenbank);
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Füllung", "Stamm.mdb", "Stamm.mdb-shm",
                                           "Stamm.mdb-wal"}));
    for (const QString& name : vorher.keys())
        EXPECT_EQ(Dateiinhalt(voll + "/" + name), vorher[name]) << name.toStdString();
    // Not even "Started": the next start finds everything as this one did.
    EXPECT_EQ(Dateiinhalt(voll + "/Brevolux.ini"), ini);
}

// A disk full to the last byte: the start cannot even make the folder's lock file. It says so
// as the full disk it is, naming the folder, and changes nothing.
TEST_F(Begleitdateien, a_disk_full_to_the_last_byte_is_told_as_full_and_nothing_changes)
{
    const QString voll = Datei("Voll");
    Kleindatenträger platte(voll, 1024 * 1024);
    if (!platte.Fehler().isEmpty())
        GTEST_SKIP() << "no small file system of its own: " << platte.Fehler().toStdString();
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), voll + "/" + name));
    platte.Füllen(0);
    ASSERT_EQ(platte.Frei(), 0);
    const QMap<QString, QByteArray> vorher{{"Brevolux.ini", Dateiinhalt(voll + "/Brevolux.ini")},
                                           {"Stamm.mdb", Dateiinhalt(voll + "/Stamm.mdb")}};
    Programmordner::Setzen(voll);

    EXPECT_FALSE(Starten());

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 61 ist beim Programmstart aufgetreten!\n"
                                         "Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr "
                                         "frei. Das Programm hat nichts geändert.")
                              .arg(voll)});
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Füllung", "Stamm.mdb"}));
    for (const QString& name : vorher.keys())
        EXPECT_EQ(Dateiinhalt(voll + "/" + name), vorher[name]) << name.toStdString();
}

} // namespace
