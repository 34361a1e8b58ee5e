#include "Datensicherung.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "Installation.h"
#include "Programmordner.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Testlaufwerk.h"
#include "Testumgebung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace Datensicherung;

constexpr qint64 voll = 1'440'000;

// What the window would show.
struct Anzeige : Sicherungsanzeige
{
    void Fortschritt(int prozent) override { fortschritte.append(prozent); }
    void Status(const QString& text) override { status.append(text); }
    void Volumenzahl(int anzahl) override { volumen.append(anzahl); }
    QList<int> fortschritte;
    QStringList status;
    QList<int> volumen;
};

QByteArray zufallsbytes(qint64 länge, quint32 saat)
{
    QRandomGenerator zufall(saat);
    QByteArray bytes(länge, Qt::Uninitialized);
    for (auto& b : bytes)
        b = static_cast<char>(zufall.generate() & 0xff);
    return bytes;
}

void zeitSetzen(const QString& pfad, const QDateTime& zeit)
{
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datei.setFileTime(zeit, QFileDevice::FileModificationTime));
}

void kürzen(const QString& datei, qint64 länge)
{
    QFile f(datei);
    ASSERT_TRUE(f.resize(länge));
}

qint64 anzahl(const QString& datei, const QString& tabelle)
{
    Datenbankverbindung verbindung(datei);
    return Anzahl(verbindung, tabelle);
}

// Everything the database file holds (its tables, indexes and rows): the restore writes the
// saved file into "Stamm.mdb" in place, which counts the file's changes up in its header.
QStringList inhalt(const QString& datei)
{
    Datenbankverbindung verbindung(datei);
    return SchemaAbbild(verbindung) + ZeilenAbbild(verbindung);
}

// The same of a file's bytes.
QStringList inhalt(const QByteArray& bytes)
{
    QTemporaryDir ordner;
    DateiSchreiben(ordner.filePath("Abbild.mdb"), bytes);
    return inhalt(ordner.filePath("Abbild.mdb"));
}

// A program folder with a database of master data and filled result tables, the database
// closed; a removable drive with no medium in it; the backup folder "Sicher".
class Datensicherungstest : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        Installation::DatenbankAnlegen(stamm());
        Datenbankverbindung db(stamm());
        db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Eins')");
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, 1, 'A'), (1, 2, 'B')");
        db.Ausführen("INSERT INTO Auswertung (ZüchterID, Rang) VALUES (1, 1), (2, 2)");
        db.Ausführen("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES ('Kopf', 'Seite')");
        for (int seite = 0; seite < 20; ++seite)
            db.Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)", {QString(2000, 'p')});
        laufwerk.Einsetzen(dialoge);
    }

    QString stamm() const { return Datei("Stamm.mdb"); }
    // The file that a backup saves: the compacted copy the preparation made through SQLite.
    QString kopie() const { return Datei("Copy2.mdb"); }
    QString sicher() const { return Datei("Sicher"); }
    QString imOrdner(const QString& name) const { return sicher() + "/" + name; }

    // Rows of random bytes that no compaction shrinks, so that the database gives more volumes.
    void ballast(int zeilen, qint64 bytes)
    {
        Datenbankverbindung db(stamm());
        db.Ausführen("CREATE TABLE Ballast (Daten BLOB)");
        for (int i = 0; i < zeilen; ++i)
            db.Ausführen("INSERT INTO Ballast (Daten) VALUES (?)",
                         {zufallsbytes(bytes, static_cast<quint32>(i + 1))});
    }

    Sicherungsausgang sichern(bool aufDisketten, bool inOrdner)
    {
        wahl = {aufDisketten, inOrdner, sicher()};
        return DatenSichern(wahl, laufwerk, anzeige);
    }

    bool zurückholen(bool ausOrdner)
    {
        return DatenZurueckholen({ausOrdner, sicher()}, laufwerk, anzeige);
    }

    // The next restore answered Yes twice and stopped at step `stopp` (from 0) of its exchange
    // as by a failing disk.
    void ersetzenBeimSchrittStoppen(int stopp)
    {
        Testeingriffe::Setzen([stopp, schritt = 0](const QString& stelle, const QString&) mutable {
            if (stelle == "Datensicherung ersetzt" && schritt++ == stopp)
                throw Fehler(Fehlernummer::PfadDateizugriffsfehler);
        });
        dialoge->meldungen.clear();
        dialoge->Antworten({vbYes, vbYes});
    }

    // The bytes as volumes of a set, written by the test itself; names "D<v>v<N>.vtd".
    void volumenAnlegen(const QString& ordner, const QByteArray& bytes)
    {
        QDir().mkpath(ordner);
        const int n = static_cast<int>((bytes.size() + voll - 1) / voll);
        for (int v = 1; v <= n; ++v)
            DateiSchreiben(ordner + QString::asprintf("/D%03dv%03d.vtd", v, n),
                           bytes.mid((v - 1) * voll, voll));
    }

    QStringList ordnerinhalt(const QString& ordner) const
    {
        return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    Testlaufwerk laufwerk;
    Anzeige anzeige;
    Sicherungswahl wahl;
};

// --- volume arithmetic ---

TEST(Volumen, the_count_rounds_up_and_keeps_the_length_of_a_short_last_volume)
{
    const struct
    {
        qint64 länge;
        int anzahl;
        qint64 rest;
    } fälle[] = {{0, 0, 0},
                 {1, 1, 1},
                 {1'439'999, 1, 1'439'999},
                 {1'440'000, 1, 0},
                 {1'440'001, 2, 1},
                 {2'879'999, 2, 1'439'999},
                 {2'880'000, 2, 0},
                 {4'000'000, 3, 1'120'000}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.länge);
        const Volumenzahl zahl = DiskettenAnzahl(fall.länge);
        EXPECT_EQ(zahl.anzahl, fall.anzahl);
        EXPECT_EQ(zahl.rest, fall.rest);
    }
}

TEST(Volumen, names_carry_number_and_count_with_three_digits)
{
    EXPECT_EQ(Volumenname(1, 3), "D001v003.vtd");
    EXPECT_EQ(Volumenname(3, 3), "D003v003.vtd");
    EXPECT_EQ(Volumenname(12, 120), "D012v120.vtd");
}

TEST(Volumen, a_volume_moves_in_100_10_or_1_chunks_that_add_up_to_its_length)
{
    const auto gleich = [](int n, qint64 länge) { return QList<qint64>(n, länge); };
    EXPECT_EQ(Stücke(1'440'000), gleich(100, 14'400));
    EXPECT_EQ(Stücke(100), gleich(100, 1));
    EXPECT_EQ(Stücke(250), gleich(99, 2) + QList<qint64>{52});
    EXPECT_EQ(Stücke(99), gleich(9, 9) + QList<qint64>{18});
    EXPECT_EQ(Stücke(10), gleich(10, 1));
    EXPECT_EQ(Stücke(9), QList<qint64>{9});
    EXPECT_EQ(Stücke(1), QList<qint64>{1});
}

// --- backup and restore in a folder ---

TEST_F(Datensicherungstest, three_volumes_in_a_folder_are_exact_and_restore_what_was_saved)
{
    ballast(3, 1'000'000);
    const qint64 vorher = QFileInfo(stamm()).size();
    QDir().mkpath(sicher());
    DateiSchreiben(imOrdner("notiz.txt"), "bleibt");

    ASSERT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    EXPECT_EQ(dialoge->texte(),
              QStringList{"Die Datensicherung in den Ordner wurde erfolgreich durchgeführt."});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    // Saved is the prepared copy: result tables empty, compacted, as "Stamm.mdb" now is.
    const QByteArray gesichert = Dateiinhalt(kopie());
    const qint64 länge = gesichert.size();
    ASSERT_GT(länge, 2 * voll);
    ASSERT_LT(länge, 3 * voll);
    EXPECT_LT(länge, vorher);
    EXPECT_EQ(QFileInfo(stamm()).size(), länge);
    for (const char* tabelle : {"Auswertung", "Preisliste", "Züchterzettel"})
        EXPECT_EQ(anzahl(stamm(), tabelle), 0) << tabelle;
    EXPECT_EQ(anzahl(stamm(), "Züchter"), 2);
    EXPECT_EQ(anzeige.volumen, QList<int>{3});
    EXPECT_EQ(ordnerinhalt(sicher()),
              QStringList({"D001v003.vtd", "D002v003.vtd", "D003v003.vtd", "notiz.txt"}));
    EXPECT_EQ(QFileInfo(imOrdner("D001v003.vtd")).size(), voll);
    EXPECT_EQ(QFileInfo(imOrdner("D002v003.vtd")).size(), voll);
    EXPECT_EQ(QFileInfo(imOrdner("D003v003.vtd")).size(), länge - 2 * voll);
    EXPECT_EQ(Dateiinhalt(imOrdner("D001v003.vtd")) + Dateiinhalt(imOrdner("D002v003.vtd")) +
                  Dateiinhalt(imOrdner("D003v003.vtd")),
              gesichert);

    // The database changes after the backup; the restore brings the saved state back.
    Datenbankverbindung(stamm()).Ausführen("INSERT INTO Vereine (VNr) VALUES (7)");
    const QByteArray geändert = Dateiinhalt(stamm());
    // Shared by the clerks of a group.
    ASSERT_TRUE(QFile::setPermissions(stamm(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadGroup | QFile::WriteGroup |
                                                   QFile::ReadOther));
    const QFile::Permissions rechte = QFile::permissions(stamm());
    zeitSetzen(imOrdner("D001v003.vtd"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
    dialoge->meldungen.clear();
    dialoge->Antworten({vbYes, vbYes});

    EXPECT_TRUE(zurückholen(true));

    EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
    EXPECT_EQ(QFileInfo(stamm()).size(), länge);
    EXPECT_EQ(QFile::permissions(stamm()), rechte);
    EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), geändert);
    EXPECT_FALSE(QFile::exists(Datei("NeuStamm.mdb")));
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Datensicherung vom '05.03.2024 14:07' wurde erfolgreich "
                           "zurückgeholt.\nWollen Sie die aktuellen Daten durch diese Daten "
                           "ersetzen?",
                           "Wollen Sie die aktuellen Daten wirklich durch diese Daten ersetzen?",
                           "Die Datensicherung vom '05.03.2024 14:07' wurde erfolgreich "
                           "zurückgeholt."}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbQuestion);
    EXPECT_EQ(dialoge->meldungen[1].stil, vbYesNo | vbExclamation);
    EXPECT_EQ(dialoge->meldungen[2].stil, vbInformation);
}

// A file that is no database is not compacted and is saved as it is; the restore then refuses
// what it joined.
TEST_F(Datensicherungstest, an_exact_multiple_of_the_volume_size_gives_only_full_volumes)
{
    const QByteArray bytes = zufallsbytes(2 * voll, 42);
    DateiSchreiben(stamm(), bytes);

    ASSERT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    EXPECT_EQ(Dateiinhalt(stamm()), bytes);
    EXPECT_EQ(ordnerinhalt(sicher()), QStringList({"D001v002.vtd", "D002v002.vtd"}));
    EXPECT_EQ(Dateiinhalt(imOrdner("D001v002.vtd")), bytes.left(voll));
    EXPECT_EQ(Dateiinhalt(imOrdner("D002v002.vtd")), bytes.mid(voll));

    dialoge->meldungen.clear();
    EXPECT_FALSE(zurückholen(true));
    EXPECT_EQ(dialoge->texte(), QStringList{"Die zurückgeholten Daten sind keine fehlerfreie "
                                            "Datenbank. Vorgang wird abgebrochen."});
    EXPECT_EQ(Dateiinhalt(stamm()), bytes);
    EXPECT_EQ(ordnerinhalt(ordner.path()), QStringList({"Copy2.mdb", "Stamm.mdb"}));
}

// The copy is compacted through SQLite before "Stamm.mdb" is: saved is the compacted copy,
// and "Stamm.mdb" stays as it was.
TEST_F(Datensicherungstest, a_failed_compaction_saves_the_copy_and_leaves_the_database_in_place)
{
    Testeingriffe::Setzen([](const QString& stelle, const QString&) {
        if (stelle == "Datensicherung komprimiert")
            throw Fehler(Fehlernummer::DatenträgerVoll);
    });
    const qint64 vorher = QFileInfo(stamm()).size();

    ASSERT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    // Not compacted: the pages of the emptied results are still in the file.
    EXPECT_EQ(QFileInfo(stamm()).size(), vorher);
    EXPECT_EQ(anzahl(stamm(), "Preisliste"), 0);
    EXPECT_EQ(anzahl(stamm(), "Züchter"), 2);
    EXPECT_EQ(Dateiinhalt(imOrdner("D001v001.vtd")), Dateiinhalt(kopie()));
    EXPECT_LT(QFileInfo(kopie()).size(), vorher);
    EXPECT_EQ(anzahl(kopie(), "Züchter"), 2);
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Die Datensicherung in den Ordner wurde erfolgreich durchgeführt."});
}

// At each point between the statements the test keeps what a kill would leave on the disk:
// the file and its journal, which the next opening rolls back.
TEST_F(Datensicherungstest, the_preparation_empties_the_result_tables_all_at_once)
{
    QStringList abbilder;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& tabelle) {
        if (stelle != "Ergebnistabelle geleert")
            return;
        const QString abbild = Datei("Abbild " + tabelle);
        QDir().mkpath(abbild);
        for (const QString name : {"Stamm.mdb", "Stamm.mdb-journal"})
            if (QFile::exists(Datei(name)))
                DurchSqliteKopieren(Datei(name), abbild + "/" + name);
        abbilder.append(abbild);
    });

    DatenbankKomprimieren();

    ASSERT_EQ(abbilder.size(), 3);
    for (const QString& abbild : abbilder) {
        SCOPED_TRACE(abbild.toStdString());
        EXPECT_EQ(anzahl(abbild + "/Stamm.mdb", "Auswertung"), 2);
        EXPECT_EQ(anzahl(abbild + "/Stamm.mdb", "Preisliste"), 20);
        EXPECT_EQ(anzahl(abbild + "/Stamm.mdb", "Züchterzettel"), 1);
    }
    for (const char* tabelle : {"Auswertung", "Preisliste", "Züchterzettel"})
        EXPECT_EQ(anzahl(stamm(), tabelle), 0) << tabelle;
}

TEST_F(Datensicherungstest, the_restore_into_a_missing_database_asks_nothing)
{
    const QByteArray gesichert = Dateiinhalt(stamm());
    volumenAnlegen(sicher(), gesichert);
    zeitSetzen(imOrdner("D001v001.vtd"), QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    QFile::remove(stamm());
    DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");

    EXPECT_TRUE(zurückholen(true));

    EXPECT_EQ(Dateiinhalt(stamm()), gesichert);
    EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten");
    EXPECT_EQ(dialoge->texte(), QStringList{"Die Datensicherung vom '31.12.2023 23:59' wurde "
                                            "erfolgreich zurückgeholt."});
}

struct Mangelfall
{
    const char* name;
    std::function<void(const QString& ordner)> verderben;
    QString meldung; // %1: the backup folder
};

void PrintTo(const Mangelfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Mangelhafte : public Datensicherungstest, public ::testing::WithParamInterface<Mangelfall>
{
};

TEST_P(Mangelhafte, volumes_stop_the_restore_with_their_message_and_replace_nothing)
{
    const Mangelfall& fall = GetParam();
    // Three volumes; their content is never looked at, the set is refused before.
    volumenAnlegen(sicher(), zufallsbytes(2 * voll + 500, 7));
    fall.verderben(sicher());
    const QByteArray vorher = Dateiinhalt(stamm());

    EXPECT_FALSE(zurückholen(true));

    EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung.arg(sicher())});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_FALSE(QFile::exists(Datei("AltStamm.mdb")));
}

INSTANTIATE_TEST_SUITE_P(
    Datensicherung, Mangelhafte,
    ::testing::Values(
        Mangelfall{"none", [](const QString& o) { QDir(o).removeRecursively(); },
                   "Keine Datensicherungsdateien gefunden!\nVorgang wird abgebrochen."},
        Mangelfall{"second_missing", [](const QString& o) { QFile::remove(o + "/D002v003.vtd"); },
                   "Die Datei '%1/D002v003.vtd' ist nicht vorhanden. Vorgang wird abgebrochen."},
        Mangelfall{"second_short", [](const QString& o) { kürzen(o + "/D002v003.vtd", voll - 1); },
                   "Die Datei '%1/D002v003.vtd' ist 1439999 Bytes lang und damit keine "
                   "vollständige Datensicherungsdatei. Vorgang wird abgebrochen."},
        Mangelfall{"first_long", [](const QString& o) { kürzen(o + "/D001v003.vtd", voll + 1); },
                   "Die Datei '%1/D001v003.vtd' ist 1440001 Bytes lang und damit keine "
                   "vollständige Datensicherungsdatei. Vorgang wird abgebrochen."},
        Mangelfall{"last_empty", [](const QString& o) { kürzen(o + "/D003v003.vtd", 0); },
                   "Die Datei '%1/D003v003.vtd' ist 0 Bytes lang und damit keine "
                   "vollständige Datensicherungsdatei. Vorgang wird abgebrochen."},
        Mangelfall{"last_too_long", [](const QString& o) { kürzen(o + "/D003v003.vtd", voll + 1); },
                   "Die Datei '%1/D003v003.vtd' ist 1440001 Bytes lang und damit keine "
                   "vollständige Datensicherungsdatei. Vorgang wird abgebrochen."}),
    [](const auto& info) { return std::string(info.param.name); });

// Lengths that fit each place, but the last volume is one of a longer file: the joined file is
// longer than its own header says (SQLite itself reads such a file without a complaint).
TEST_F(Datensicherungstest, a_set_with_a_last_volume_of_another_backup_is_refused)
{
    ballast(1, 1'600'000);
    const QByteArray datenbank = Dateiinhalt(stamm());
    ASSERT_LT(datenbank.size(), 2 * voll - 4096);
    volumenAnlegen(sicher(), datenbank);
    kürzen(imOrdner("D002v002.vtd"), datenbank.size() - voll + 4096);
    Datenbankverbindung(stamm()).Ausführen("DELETE FROM Züchter");
    const QByteArray vorher = Dateiinhalt(stamm());

    EXPECT_FALSE(zurückholen(true));

    EXPECT_EQ(dialoge->texte(), QStringList{"Die zurückgeholten Daten sind keine fehlerfreie "
                                            "Datenbank. Vorgang wird abgebrochen."});
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_FALSE(QFile::exists(Datei("NeuStamm.mdb")));
}

TEST_F(Datensicherungstest, of_several_sets_the_one_with_the_newest_first_volume_is_taken)
{
    const QByteArray datenbank = Dateiinhalt(stamm());
    const QByteArray keine = zufallsbytes(voll + 10, 3);
    const QDateTime alt(QDate(2023, 1, 1), QTime(8, 0));
    const QDateTime neu(QDate(2024, 6, 1), QTime(8, 0));
    for (const bool datenbankNeuer : {true, false}) {
        SCOPED_TRACE(datenbankNeuer);
        QDir(sicher()).removeRecursively();
        volumenAnlegen(sicher(), datenbank); // D001v001
        volumenAnlegen(sicher(), keine);     // D001v002, D002v002
        zeitSetzen(imOrdner("D001v001.vtd"), datenbankNeuer ? neu : alt);
        zeitSetzen(imOrdner("D001v002.vtd"), datenbankNeuer ? alt : neu);
        QFile::remove(stamm());
        dialoge->meldungen.clear();

        EXPECT_EQ(zurückholen(true), datenbankNeuer);

        EXPECT_EQ(dialoge->letzterText(),
                  datenbankNeuer ? "Die Datensicherung vom '01.06.2024 08:00' wurde erfolgreich "
                                   "zurückgeholt."
                                 : "Die zurückgeholten Daten sind keine fehlerfreie Datenbank. "
                                   "Vorgang wird abgebrochen.");
        EXPECT_EQ(QFile::exists(stamm()), datenbankNeuer);
    }
}

TEST_F(Datensicherungstest, a_no_to_either_question_replaces_nothing)
{
    volumenAnlegen(sicher(), Dateiinhalt(stamm()));
    Datenbankverbindung(stamm()).Ausführen("DELETE FROM Züchter");
    const QByteArray aktuell = Dateiinhalt(stamm());
    DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");
    for (const auto& antworten : {std::vector<int>{vbNo}, std::vector<int>{vbYes, vbNo}}) {
        for (const int antwort : antworten)
            dialoge->antworten.enqueue(antwort);
        dialoge->meldungen.clear();

        EXPECT_FALSE(zurückholen(true));

        EXPECT_EQ(dialoge->meldungen.size(), antworten.size());
        EXPECT_EQ(Dateiinhalt(stamm()), aktuell);
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten");
        EXPECT_FALSE(QFile::exists(Datei("NeuStamm.mdb")));
    }
}

// The exchange watched at each of its steps, then stopped at each as by a failing disk:
// "Stamm.mdb" is the previous database up to its write in place, and a stop before leaves it
// so; "AltStamm.mdb" takes the copy of the previous one only after that write.
TEST_F(Datensicherungstest, stamm_mdb_is_the_previous_or_the_restored_database_at_every_step)
{
    const QByteArray gesichert = Dateiinhalt(stamm());
    volumenAnlegen(sicher(), gesichert);
    Datenbankverbindung(stamm()).Ausführen("DELETE FROM Züchter");
    const QByteArray aktuell = Dateiinhalt(stamm());
    DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");
    QStringList schritte;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
        if (stelle != "Datensicherung ersetzt")
            return;
        schritte.append(QFileInfo(datei).fileName());
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten") << datei.toStdString();
        // The program holds its locks on the file until it has written it.
        if (schritte.size() < 3)
            EXPECT_EQ(DurchSqliteLesen(stamm()), aktuell) << datei.toStdString();
        else
            EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
    });
    dialoge->Antworten({vbYes, vbYes});

    EXPECT_TRUE(zurückholen(true));

    EXPECT_EQ(schritte, QStringList({"AltStamm.mdb.neu", "Stamm.mdb", "AltStamm.mdb"}));
    EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
    EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), aktuell);
    EXPECT_EQ(ordnerinhalt(ordner.path()), QStringList({"AltStamm.mdb", "Stamm.mdb"}));

    for (int stopp = 0; stopp < schritte.size(); ++stopp) {
        SCOPED_TRACE(schritte[stopp].toStdString());
        DateiSchreiben(stamm(), aktuell);
        DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");
        ersetzenBeimSchrittStoppen(stopp);
        const bool geschrieben = stopp == 2;

        EXPECT_EQ(zurückholen(true), geschrieben);

        // Where the copy did not get its name, the clerk learns where it lies.
        EXPECT_TRUE(dialoge->texte().contains(
            geschrieben ? QStringLiteral("Es ist ein Fehler(Error #75) aufgetreten.\nDie Daten von "
                                         "vor dem Zurückholen liegen in \"%1\"; sie konnten nicht "
                                         "unter dem Namen \"%2\" abgelegt werden. Das Programm "
                                         "versucht es beim nächsten Start noch einmal.")
                              .arg(Datei("AltStamm.mdb.neu"), Datei("AltStamm.mdb"))
                        : QStringLiteral("Es ist ein Fehler(Error #75) aufgetreten.")));
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten");
        if (!geschrieben) {
            EXPECT_EQ(Dateiinhalt(stamm()), aktuell);
            EXPECT_EQ(ordnerinhalt(ordner.path()), QStringList({"AltStamm.mdb", "Stamm.mdb"}));
            continue;
        }
        // Restored, and the previous file kept where the clerk was told of the failure.
        EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb.neu")), aktuell);
        QFile::remove(Datei("AltStamm.mdb.neu"));
    }
}

// A previous file with the journal of a change that a kill broke off beside it is exchanged as a
// file. Watched at each step: as long as "Stamm.mdb" is the previous file, its journal lies
// beside it. Stopped at each step as by a failing disk: "Stamm.mdb" is the previous file with its
// journal and "AltStamm.mdb" the one before, or the restored file with nothing beside it and the
// previous data with their journal in "AltStamm.mdb" or where the clerk is told.
TEST_F(Datensicherungstest,
       the_previous_files_journal_stays_beside_it_until_the_restored_file_is_in)
{
    const QByteArray gesichert = Dateiinhalt(stamm());
    volumenAnlegen(sicher(), gesichert);
    // The file as the journal's change found it, and the journal.
    const QByteArray vorher = Dateiinhalt(stamm());
    QByteArray journal;
    {
        Datenbankverbindung db(stamm());
        db.Ausführen("PRAGMA cache_size=2");
        db.Ausführen("BEGIN");
        db.Ausführen("UPDATE Preisliste SET Eintrag=upper(Eintrag)");
        journal = Dateiinhalt(stamm() + "-journal");
        db.Ausführen("ROLLBACK");
    }
    ASSERT_FALSE(journal.isEmpty());
    const auto hinlegen = [&] {
        DateiSchreiben(stamm(), vorher);
        DateiSchreiben(stamm() + "-journal", journal);
        DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");
        QFile::remove(Datei("AltStamm.mdb-journal"));
    };
    hinlegen();
    QStringList schritte;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
        if (stelle != "Datensicherung ersetzt")
            return;
        schritte.append(QFileInfo(datei).fileName());
        if (Dateiinhalt(stamm()) == vorher) {
            EXPECT_EQ(Dateiinhalt(stamm() + "-journal"), journal) << datei.toStdString();
        }
    });
    dialoge->Antworten({vbYes, vbYes});

    EXPECT_TRUE(zurückholen(true));

    EXPECT_EQ(schritte, QStringList({"AltStamm.mdb.neu", "AltStamm.mdb.neu-journal", "Stamm.mdb",
                                     "Stamm.mdb-journal", "AltStamm.mdb", "AltStamm.mdb-journal"}));
    const QStringList ende{"AltStamm.mdb", "AltStamm.mdb-journal", "Stamm.mdb"};
    EXPECT_EQ(ordnerinhalt(ordner.path()), ende);

    for (int stopp = 0; stopp < schritte.size(); ++stopp) {
        SCOPED_TRACE(schritte[stopp].toStdString());
        hinlegen();
        ersetzenBeimSchrittStoppen(stopp);
        // Up to the removal of the journal beside the restored file, the exchange is undone.
        const bool ersetzt = stopp >= 4;

        EXPECT_EQ(zurückholen(true), ersetzt);

        if (!ersetzt) {
            EXPECT_TRUE(dialoge->texte().contains("Es ist ein Fehler(Error #75) aufgetreten."));
            EXPECT_EQ(Dateiinhalt(stamm()), vorher);
            EXPECT_EQ(Dateiinhalt(stamm() + "-journal"), journal);
            EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten");
            EXPECT_EQ(ordnerinhalt(ordner.path()),
                      QStringList({"AltStamm.mdb", "Stamm.mdb", "Stamm.mdb-journal"}));
            continue;
        }
        EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
        EXPECT_FALSE(QFile::exists(stamm() + "-journal"));
        // Where the previous data lie: the copy, or "AltStamm.mdb" with the copy's journal.
        const QString kopie = stopp == 4 ? Datei("AltStamm.mdb.neu") : Datei("AltStamm.mdb");
        EXPECT_TRUE(dialoge->texte().contains(
            QStringLiteral("Es ist ein Fehler(Error #75) aufgetreten.\nDie Daten von vor dem "
                           "Zurückholen liegen in \"%1\" und \"%2\"; sie konnten nicht unter "
                           "dem Namen \"%3\" abgelegt werden. Das Programm versucht es beim "
                           "nächsten Start noch einmal.")
                .arg(kopie, Datei("AltStamm.mdb.neu-journal"), Datei("AltStamm.mdb"))));
        EXPECT_EQ(Dateiinhalt(kopie), vorher);
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb.neu-journal")), journal);
        // The next restore first finishes what this one left, whatever its answers.
        Testeingriffe::Setzen({});
        dialoge->meldungen.clear();
        dialoge->Antworten({vbNo});

        EXPECT_FALSE(zurückholen(true));

        EXPECT_EQ(ordnerinhalt(ordner.path()), ende);
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), vorher);
        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb-journal")), journal);
    }
}

// "AltStamm.mdb" is the file that the last restore replaced. A restore cancelled while another
// program reads the file (its read outlasts the wait of the write, and the clerk is asked)
// leaves it as it was; after "Wiederholen" it holds the file replaced, with that file's
// permissions, not those of the older "AltStamm.mdb" that others could read.
TEST_F(Datensicherungstest, AltStamm_changes_only_with_a_restore_that_goes_ahead)
{
    const QString meldung = Offenmeldung(
        stamm(), NichtsGeändert("ersetzt dieses Programm sie nicht durch die Datensicherung"),
        "bricht das Zurückholen ab");
    const QString alt = Datei("AltStamm.mdb");
    volumenAnlegen(sicher(), Dateiinhalt(stamm()));
    Datenbankverbindung(stamm()).Ausführen("DELETE FROM Züchter");
    const QByteArray aktuell = Dateiinhalt(stamm());
    ASSERT_TRUE(QFile::setPermissions(stamm(), QFile::ReadOwner | QFile::WriteOwner));
    DateiSchreiben(alt, "frühere Daten");
    ASSERT_TRUE(QFile::setPermissions(alt, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
    for (const int antwort : {vbCancel, vbRetry}) {
        SCOPED_TRACE(antwort);
        // Reads from the moment the restore has copied the file and is about to write it.
        Fremdprogramm leser(stamm());
        bool liest = false;
        Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
            if (stelle != "Datensicherung ersetzt" || datei != stamm() || liest)
                return;
            // The saved data, about to be written into the file, are no more readable either.
            EXPECT_EQ(QFile::permissions(Datei("NeuStamm.mdb")) & QFile::Permissions(0x7077),
                      QFile::ReadOwner | QFile::WriteOwner);
            EXPECT_EQ(leser.Ausführen("BEGIN"), "ok");
            EXPECT_TRUE(leser.Ausführen("SELECT count(*) FROM Vereine").endsWith("ok"));
            liest = true;
        });
        dialoge->vorAntwort = [&](const QString& text) {
            if (text == meldung) {
                EXPECT_EQ(Dateiinhalt(alt), "frühere Daten");
                EXPECT_EQ(leser.Ausführen("COMMIT"), "ok");
            }
        };
        dialoge->meldungen.clear();
        dialoge->Antworten({vbYes, vbYes, antwort});

        EXPECT_EQ(zurückholen(true), antwort == vbRetry);

        EXPECT_TRUE(liest);
        EXPECT_TRUE(dialoge->texte().contains(meldung));
        EXPECT_FALSE(QFile::exists(Datei("AltStamm.mdb.neu")));
        EXPECT_EQ(Dateiinhalt(alt), antwort == vbRetry ? aktuell : QByteArray("frühere Daten"));
        EXPECT_EQ(QFile::permissions(alt) & QFile::Permissions(0x7077),
                  antwort == vbRetry
                      ? QFile::ReadOwner | QFile::WriteOwner
                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        Testeingriffe::Setzen({});
    }
}

// "Copy2.mdb", the compacted copy that the backup saves and keeps until the window closes, and
// the volumes in the folder, of a file that only its owner may read: nobody else may read them
// either, also where an older copy or volume that others could read lay. A file that a group
// of its own may read gives that group's rights to no other group.
TEST_F(Datensicherungstest, the_copies_the_backup_writes_have_the_permissions_of_the_file)
{
    const struct
    {
        const char* name;
        mode_t modus;
        gid_t gruppe; // 0: the process's own
        mode_t kopie, volumen;
    } fälle[] = {
        {"owner_only", 0600, 0, 0600, 0600},
        {"a_group_of_its_own", 0640, 4712, 0640, 0600},
    };
    const QByteArray datei = QFile::encodeName(stamm());
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Only root may give the file to a group it is no member of.
        if (fall.gruppe != 0 && ::geteuid() != 0)
            continue;
        ASSERT_EQ(::chown(datei.constData(), static_cast<uid_t>(-1),
                          fall.gruppe != 0 ? fall.gruppe : ::getegid()),
                  0);
        ASSERT_EQ(::chmod(datei.constData(), fall.modus), 0);
        QDir(sicher()).removeRecursively();
        QDir().mkpath(sicher());
        for (const QString& älter : {kopie(), imOrdner("D001v001.vtd")}) {
            DateiSchreiben(älter, "eine ältere Kopie");
            ASSERT_EQ(::chmod(QFile::encodeName(älter).constData(), 0644), 0);
        }

        EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

        EXPECT_EQ(inhalt(kopie()), inhalt(stamm()));
        EXPECT_EQ(ordnerinhalt(sicher()), QStringList{"D001v001.vtd"});
        for (const auto& [pfad, modus] :
             {std::pair{kopie(), fall.kopie}, std::pair{imOrdner("D001v001.vtd"), fall.volumen}}) {
            struct stat angaben = {};
            ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &angaben), 0);
            EXPECT_EQ(angaben.st_mode & 0777, modus) << pfad.toStdString();
        }
    }
}

// A run killed in the middle of a change leaves its journal beside "Stamm.mdb", and one killed
// while the program had the database open its write-ahead log; the next opening would write
// the pages they hold into whatever file then has that name.
// Where "Stamm.mdb" is a link, they lie where SQLite keeps them, beside the file it leads to:
// the copy takes them from there.
TEST_F(Datensicherungstest, what_sqlite_left_beside_the_previous_file_goes_with_its_copy)
{
    const QByteArray gesichert = Dateiinhalt(stamm());
    volumenAnlegen(sicher(), gesichert);
    QTemporaryDir verwiesen;
    // The previous file as SQLite names it, beside which it keeps its journal and log.
    QString datei;
    struct Abbruch
    {
        QByteArray datei;                    // "Stamm.mdb" as the kill left it
        QMap<QString, QByteArray> begleiter; // by ending
        qint64 preislisteDanach = 0;         // rows the copy shows with its companions
    };
    const auto mitJournal = [&] {
        Abbruch abbruch;
        Datenbankverbindung db(stamm());
        db.Ausführen("UPDATE Preisliste SET Eintrag=lower(Eintrag) || 'x'");
        // A small cache writes the journal out before the end of the change.
        db.Ausführen("PRAGMA cache_size=2");
        db.Ausführen("BEGIN");
        db.Ausführen("UPDATE Preisliste SET Eintrag=upper(Eintrag)");
        abbruch.begleiter["-journal"] = Dateiinhalt(datei + "-journal");
        db.Ausführen("ROLLBACK");
        abbruch.datei = Dateiinhalt(stamm());
        abbruch.preislisteDanach = 20;
        return abbruch;
    };
    const auto mitLog = [&] {
        Abbruch abbruch;
        Datenbankverbindung db(stamm());
        db.VorausprotokollFühren();
        db.Ausführen("DELETE FROM Preisliste WHERE rowid<=5");
        abbruch.datei = Dateiinhalt(stamm());
        for (const QString endung : {"-wal", "-shm"})
            abbruch.begleiter[endung] = Dateiinhalt(datei + endung);
        abbruch.preislisteDanach = 15;
        return abbruch;
    };
    for (const Verweis verweis : {Verweis::Keiner, Verweis::Absolut, Verweis::Relativ})
        for (const auto& machen :
             {std::function<Abbruch()>(mitJournal), std::function<Abbruch()>(mitLog)})
            for (const bool vorhanden : {true, false}) {
                // "Stamm.mdb" as saved, the file itself or a link to it; nothing of an earlier
                // round where the link leads.
                QFile::remove(stamm());
                for (const QString& alt : QDir(verwiesen.path()).entryList(QDir::Files))
                    ASSERT_TRUE(QFile::remove(verwiesen.filePath(alt)));
                DateiSchreiben(stamm(), gesichert);
                const Sqlitenamen sqlite = Verlinken(stamm(), verwiesen.path(), verweis);
                datei = verweis == Verweis::Keiner ? stamm() : sqlite.datei;
                const Abbruch abbruch = machen();
                for (const QByteArray& inhalt : abbruch.begleiter)
                    ASSERT_FALSE(inhalt.isEmpty());
                SCOPED_TRACE(abbruch.begleiter.firstKey().toStdString() +
                             (vorhanden ? " vorhanden " : " ") + ::testing::PrintToString(verweis));
                for (const QString& endung : abbruch.begleiter.keys()) {
                    DateiSchreiben(datei + endung, abbruch.begleiter[endung]);
                    DateiSchreiben(Datei("AltStamm.mdb" + endung), "zu einer früheren Kopie");
                }
                if (vorhanden)
                    DateiSchreiben(datei, abbruch.datei);
                else
                    QFile::remove(datei);
                dialoge->Antworten({vbYes, vbYes});

                EXPECT_TRUE(zurückholen(true));

                // Read as the next start reads it: unchanged; where it replaced a file, only
                // with new marks in its header, which are not the previous file's.
                EXPECT_EQ(anzahl(stamm(), "Preisliste"), 20);
                const QByteArray zurückgeholt = Dateiinhalt(stamm());
                EXPECT_EQ(zurückgeholt.mid(100), gesichert.mid(100));
                if (vorhanden) {
                    EXPECT_NE(zurückgeholt.mid(60, 4), abbruch.datei.mid(60, 4));
                } else {
                    EXPECT_EQ(zurückgeholt, gesichert);
                }
                for (const QString& endung : abbruch.begleiter.keys())
                    EXPECT_FALSE(QFile::exists(stamm() + endung)) << endung.toStdString();
                if (vorhanden) {
                    for (const QString& endung : abbruch.begleiter.keys())
                        EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb" + endung)),
                                  abbruch.begleiter[endung]);
                    // The copy with what was beside it opens as the previous file stood.
                    EXPECT_EQ(anzahl(Datei("AltStamm.mdb"), "Preisliste"),
                              abbruch.preislisteDanach);
                    for (const QString& endung : abbruch.begleiter.keys())
                        EXPECT_FALSE(QFile::exists(Datei("AltStamm.mdb" + endung)));
                } else {
                    // Beside a file that is not there they belonged to none.
                    for (const QString& endung : abbruch.begleiter.keys())
                        EXPECT_FALSE(QFile::exists(datei + endung)) << endung.toStdString();
                }
            }
}

// Bytes changed inside a volume: the joined file opens and has its full length, but the
// structure of a table is broken.
TEST_F(Datensicherungstest, a_volume_with_changed_bytes_is_refused)
{
    QByteArray datenbank = Dateiinhalt(stamm());
    {
        Datenbankverbindung db(stamm());
        const qint64 seite =
            db.Einzelwert("SELECT rootpage FROM sqlite_master WHERE name='Züchter'").toLongLong();
        const qint64 größe = db.Einzelwert("PRAGMA page_size").toLongLong();
        datenbank.replace((seite - 1) * größe, 8, QByteArray(8, '\x55'));
        db.Ausführen("DELETE FROM Züchter");
    }
    volumenAnlegen(sicher(), datenbank);
    const QByteArray vorher = Dateiinhalt(stamm());

    EXPECT_FALSE(zurückholen(true));

    EXPECT_EQ(dialoge->texte(), QStringList{"Die zurückgeholten Daten sind keine fehlerfreie "
                                            "Datenbank. Vorgang wird abgebrochen."});
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_EQ(ordnerinhalt(ordner.path()), QStringList{"Stamm.mdb"});
}

TEST_F(Datensicherungstest, a_read_error_has_its_own_message_and_replaces_nothing)
{
    volumenAnlegen(sicher(), zufallsbytes(voll + 10, 5));
    const QByteArray vorher = Dateiinhalt(stamm());
    const struct
    {
        long fehler;
        QString text;
        int stil;
    } fälle[] = {{57,
                  "Es ist ein Fehler beim einlesen der Daten aufgetreten.\n Überprüfen Sie die "
                  "Laufwerksverbindung oder den Datenträger.",
                  vbCritical},
                 {61, "Es ist ein Fehler(Error #61) aufgetreten.", vbExclamation}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.fehler);
        Testeingriffe::Setzen([&](const QString& stelle, const QString& datei) {
            if (stelle == "Datensicherung lesen" && datei.endsWith("D002v002.vtd"))
                throw Fehler(fall.fehler);
        });
        dialoge->meldungen.clear();

        EXPECT_FALSE(zurückholen(true));

        EXPECT_EQ(dialoge->texte(), QStringList{fall.text});
        EXPECT_EQ(dialoge->meldungen[0].stil, fall.stil);
        EXPECT_EQ(Dateiinhalt(stamm()), vorher);
        EXPECT_EQ(ordnerinhalt(ordner.path()), QStringList{"Stamm.mdb"});
    }
}

// --- the folder part dropped after it began ---

struct Abbruchfall
{
    const char* name;
    long fehler; // raised when volume 2 is created
    std::vector<int> antworten;
    bool vollständig; // the new set reached the folder
    QStringList texte;
    QStringList dateien;
};

void PrintTo(const Abbruchfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Ordnerabbruch : public Datensicherungstest, public ::testing::WithParamInterface<Abbruchfall>
{
};

TEST_P(Ordnerabbruch, removes_only_the_volumes_of_this_run)
{
    const Abbruchfall& fall = GetParam();
    ballast(3, 1'000'000);
    // An earlier backup with the same names, and other files.
    QDir().mkpath(sicher());
    DateiSchreiben(imOrdner("D001v003.vtd"), "alt 1");
    DateiSchreiben(imOrdner("D002v003.vtd"), "alt 2");
    DateiSchreiben(imOrdner("D001v001.vtd"), "ältere Sicherung");
    DateiSchreiben(imOrdner("notiz.txt"), "bleibt");
    bool einmal = true;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& detail) {
        if (stelle == "Datensicherung Volumen" && detail.endsWith("D002v003.vtd") && einmal) {
            einmal = false;
            throw Fehler(fall.fehler);
        }
    });
    for (const int antwort : fall.antworten)
        dialoge->antworten.enqueue(antwort);

    EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    EXPECT_EQ(dialoge->texte(), fall.texte);
    EXPECT_EQ(ordnerinhalt(sicher()), fall.dateien);
    EXPECT_EQ(Dateiinhalt(imOrdner("D001v001.vtd")), "ältere Sicherung");
    EXPECT_EQ(Dateiinhalt(imOrdner("notiz.txt")), "bleibt");
    if (fall.vollständig) {
        EXPECT_EQ(Dateiinhalt(imOrdner("D001v003.vtd")) + Dateiinhalt(imOrdner("D002v003.vtd")) +
                      Dateiinhalt(imOrdner("D003v003.vtd")),
                  Dateiinhalt(kopie()));
    } else {
        EXPECT_EQ(Dateiinhalt(imOrdner("D002v003.vtd")), "alt 2");
    }
}

const QString Schreibgeschützt =
    "Der Datenträger ist Schreibgeschützt. Wollen Sie es erneut versuchen?";
const QString Abgebrochen = "Die Datensicherung wurde abgebrochen.";
const QString ArtWählen = "Sie müssen die Art der Datensicherung wählen.";

const QStringList Vorher = {"D001v001.vtd", "D001v003.vtd", "D002v003.vtd", "notiz.txt"};

INSTANTIATE_TEST_SUITE_P(
    Datensicherung, Ordnerabbruch,
    ::testing::Values(
        Abbruchfall{
            "write_protected_no", 70, {vbNo}, false, {Schreibgeschützt, Abgebrochen}, Vorher},
        Abbruchfall{
            "write_protected_yes",
            70,
            {vbYes},
            true,
            {Schreibgeschützt, "Die Datensicherung in den Ordner wurde erfolgreich durchgeführt."},
            {"D001v001.vtd", "D001v003.vtd", "D002v003.vtd", "D003v003.vtd", "notiz.txt"}},
        Abbruchfall{"disk_full",
                    61,
                    {},
                    false,
                    {"Es ist ein Fehler(Error #61) aufgetreten.", Abgebrochen},
                    Vorher}),
    [](const auto& info) { return std::string(info.param.name); });

// --- removable media ---

QString einlegen(int nummer)
{
    return QStringLiteral("Bitte legen Sie die Diskette Nr. '%1' in Laufwerk 'A:' ein.")
        .arg(nummer);
}

const QString NichtLeer = "Die Diskette in Laufwerk 'A:' ist nicht leer.\nBitte legen Sie eine "
                          "leere Diskette in das Laufwerk ein.";
const QString WirklichAbbrechen =
    "Wollen Sie die Datensicherung wirklich abbrechen?\n <Ja> = Datensicherung abbrechen     \n "
    "<Nein> = Datensicherung nicht abbrechen     ";
const QString AufDiskette = "Die Datensicherung auf Diskette wurde erfolgreich durchgeführt.";

TEST_F(Datensicherungstest, three_volumes_go_to_three_disks_and_come_back_from_them)
{
    ballast(3, 1'000'000);
    for (int disk = 0; disk < 3; ++disk) {
        laufwerk.MediumAnlegen();
        laufwerk.BeiMeldung(einlegen(disk + 1), disk);
    }

    ASSERT_EQ(sichern(true, false), Sicherungsausgang::Beendet);

    EXPECT_EQ(dialoge->texte(), QStringList({einlegen(1), einlegen(2), einlegen(3), AufDiskette}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);
    EXPECT_EQ(anzeige.status,
              QStringList({"Diskette 1 von 3 wird beschrieben", "Diskette 2 von 3 wird beschrieben",
                           "Diskette 3 von 3 wird beschrieben"}));
    const QByteArray gesichert = Dateiinhalt(kopie());
    EXPECT_EQ(laufwerk.Dateien(0), QStringList{"D001v003.vtd"});
    EXPECT_EQ(laufwerk.Dateien(1), QStringList{"D002v003.vtd"});
    EXPECT_EQ(laufwerk.Dateien(2), QStringList{"D003v003.vtd"});
    EXPECT_EQ(Dateiinhalt(laufwerk.Medienordner(0) + "/D001v003.vtd") +
                  Dateiinhalt(laufwerk.Medienordner(1) + "/D002v003.vtd") +
                  Dateiinhalt(laufwerk.Medienordner(2) + "/D003v003.vtd"),
              gesichert);
    // Every disk runs from 0 up to 100 (the run itself starts at 0 too).
    QList<int> höchste;
    for (const int prozent : anzeige.fortschritte) {
        if (prozent == 0)
            höchste.append(0);
        else
            höchste.back() = qMax(höchste.back(), prozent);
    }
    EXPECT_EQ(höchste, QList<int>({0, 100, 100, 100}));

    // Back from the disks; disk 3 is put in first when disk 2 is asked for.
    QFile::remove(stamm());
    laufwerk.Einlegen(Testlaufwerk::Leer);
    laufwerk.BeiMeldung(einlegen(1), 0);
    laufwerk.BeiMeldung(einlegen(2), 2);
    laufwerk.BeiMeldung(einlegen(2), 1);
    laufwerk.BeiMeldung(einlegen(3), 2);
    dialoge->meldungen.clear();
    anzeige.status.clear();
    dialoge->Antworten({vbOK, vbOK, vbOK, vbOK});

    EXPECT_TRUE(zurückholen(false));

    EXPECT_EQ(Dateiinhalt(stamm()), gesichert);
    ASSERT_EQ(dialoge->meldungen.size(), 5);
    EXPECT_EQ(dialoge->texte().mid(0, 4),
              QStringList({einlegen(1), einlegen(2), einlegen(2), einlegen(3)}));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbOKCancel | vbInformation);
    // Asked again because the wrong disk was in: Enter would cancel.
    EXPECT_EQ(dialoge->meldungen[2].stil, vbOKCancel | vbInformation | vbDefaultButton2);
    EXPECT_EQ(anzeige.status,
              QStringList({"Diskette 1 von 3 wird gelesen", "Diskette 2 von 3 wird gelesen",
                           "Diskette 3 von 3 wird gelesen"}));
}

// A disk that holds an unfinished volume, as a backup killed while it wrote it leaves it under
// its passing name, and a file of the clerk's: the unfinished volume takes no room from the next
// backup, which removes it, and the clerk's file stays.
TEST_F(Datensicherungstest, an_unfinished_volume_on_a_disk_is_removed_by_the_next_backup)
{
    const int disk = laufwerk.MediumAnlegen();
    laufwerk.BeiMeldung(einlegen(1), disk);
    DateiSchreiben(laufwerk.Medienordner(disk) + "/D002v002.vtd.neu", QByteArray(1'400'000, 'x'));
    DateiSchreiben(laufwerk.Medienordner(disk) + "/notiz.txt", "bleibt");
    dialoge->Antworten({vbCancel, vbYes});

    ASSERT_EQ(sichern(true, false), Sicherungsausgang::Beendet);

    // Beside the unfinished volume the disk would have had no room for the new one.
    ASSERT_GT(QFileInfo(kopie()).size(), Testlaufwerk::Diskette - 1'400'000);
    EXPECT_EQ(dialoge->texte(), QStringList({einlegen(1), AufDiskette}));
    EXPECT_EQ(laufwerk.Dateien(disk), QStringList({"D001v001.vtd", "notiz.txt"}));
    EXPECT_EQ(Dateiinhalt(laufwerk.Medienordner(disk) + "/D001v001.vtd"), Dateiinhalt(kopie()));
}

struct Diskettenfall
{
    const char* name;
    std::vector<std::pair<bool, qint64>> medien; // write-protected, capacity
    std::vector<std::pair<QString, int>> wechsel;
    std::vector<int> antworten;
    bool inOrdner;
    QStringList texte;
    int mitVolumen; // the medium that holds the volume, -1 none
};

void PrintTo(const Diskettenfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Diskettenteil : public Datensicherungstest,
                      public ::testing::WithParamInterface<Diskettenfall>
{
};

TEST_P(Diskettenteil, prompts_retries_and_cancels_as_the_user_answers)
{
    const Diskettenfall& fall = GetParam();
    for (const auto& [geschützt, kapazität] : fall.medien)
        laufwerk.MediumAnlegen(geschützt, kapazität);
    for (const auto& [text, nummer] : fall.wechsel)
        laufwerk.BeiMeldung(text, nummer);
    for (const int antwort : fall.antworten)
        dialoge->antworten.enqueue(antwort);

    EXPECT_EQ(sichern(true, fall.inOrdner), Sicherungsausgang::Beendet);

    EXPECT_EQ(dialoge->texte(), fall.texte);
    EXPECT_EQ(laufwerk.offeneWechsel(), 0);
    for (int medium = 0; medium < static_cast<int>(fall.medien.size()); ++medium) {
        EXPECT_EQ(laufwerk.Dateien(medium),
                  medium == fall.mitVolumen ? QStringList{"D001v001.vtd"} : QStringList())
            << medium;
    }
    if (fall.mitVolumen >= 0) {
        EXPECT_EQ(Dateiinhalt(laufwerk.Medienordner(fall.mitVolumen) + "/D001v001.vtd"),
                  Dateiinhalt(kopie()));
    }
    EXPECT_EQ(ordnerinhalt(sicher()), fall.inOrdner ? QStringList{"D001v001.vtd"} : QStringList());
    // Prepared in every case.
    EXPECT_EQ(anzahl(stamm(), "Preisliste"), 0);
}

const qint64 leer = Testlaufwerk::Diskette;
// Too little room for any volume.
const qint64 voll_belegt = 1'000;

INSTANTIATE_TEST_SUITE_P(
    Datensicherung, Diskettenteil,
    ::testing::Values(
        Diskettenfall{"no_disk_then_one",
                      {{false, leer}},
                      {{einlegen(1), Testlaufwerk::Leer}, {einlegen(1), 0}},
                      {vbOK},
                      false,
                      {einlegen(1), einlegen(1), AufDiskette},
                      0},
        Diskettenfall{"no_disk_cancelled",
                      {{false, leer}},
                      {{einlegen(1), Testlaufwerk::Leer}},
                      {vbCancel, vbYes},
                      false,
                      {einlegen(1), einlegen(1), WirklichAbbrechen},
                      -1},
        Diskettenfall{"no_disk_not_cancelled_then_one",
                      {{false, leer}},
                      {{einlegen(1), Testlaufwerk::Leer}, {WirklichAbbrechen, 0}},
                      {vbCancel, vbNo},
                      false,
                      {einlegen(1), einlegen(1), WirklichAbbrechen, AufDiskette},
                      0},
        Diskettenfall{"write_protected_then_another",
                      {{true, leer}, {false, leer}},
                      {{einlegen(1), 0}, {Schreibgeschützt, 1}},
                      {vbYes},
                      false,
                      {einlegen(1), Schreibgeschützt, AufDiskette},
                      1},
        Diskettenfall{"write_protected_given_up",
                      {{true, leer}},
                      {{einlegen(1), 0}},
                      {vbNo},
                      false,
                      {einlegen(1), Schreibgeschützt, Abgebrochen},
                      -1},
        Diskettenfall{"not_empty_then_blank",
                      {{false, voll_belegt}, {false, leer}},
                      {{einlegen(1), 0}, {NichtLeer, 1}},
                      {vbOK},
                      false,
                      {einlegen(1), NichtLeer, AufDiskette},
                      1},
        Diskettenfall{"not_empty_cancelled",
                      {{false, voll_belegt}},
                      {{einlegen(1), 0}},
                      {vbCancel, vbYes},
                      false,
                      {einlegen(1), NichtLeer, WirklichAbbrechen},
                      -1},
        Diskettenfall{"not_empty_not_cancelled_then_blank",
                      {{false, voll_belegt}, {false, leer}},
                      {{einlegen(1), 0}, {WirklichAbbrechen, 1}},
                      {vbCancel, vbNo},
                      false,
                      {einlegen(1), NichtLeer, WirklichAbbrechen, AufDiskette},
                      1},
        Diskettenfall{"cancelled_disks_leave_the_folder_part",
                      {{false, voll_belegt}},
                      {{einlegen(1), 0}},
                      {vbCancel, vbYes},
                      true,
                      {einlegen(1), NichtLeer, WirklichAbbrechen,
                       "Die Datensicherung in den Ordner wurde erfolgreich durchgeführt."},
                      -1},
        Diskettenfall{"both_parts",
                      {{false, leer}},
                      {{einlegen(1), 0}},
                      {},
                      true,
                      {einlegen(1), "Die Datensicherung wurde erfolgreich durchgeführt."},
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Datensicherungstest, the_prompts_carry_their_buttons_and_icons)
{
    laufwerk.MediumAnlegen(false, voll_belegt);
    laufwerk.BeiMeldung(einlegen(1), Testlaufwerk::Leer);
    laufwerk.BeiMeldung(einlegen(1), 0);
    dialoge->Antworten({vbOK, vbCancel, vbYes});

    sichern(true, false);

    ASSERT_EQ(dialoge->texte(),
              QStringList({einlegen(1), einlegen(1), NichtLeer, WirklichAbbrechen}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);
    EXPECT_EQ(dialoge->meldungen[1].stil, vbOKCancel | vbExclamation);
    EXPECT_EQ(dialoge->meldungen[2].stil, vbOKCancel | vbExclamation | vbDefaultButton2);
    EXPECT_EQ(dialoge->meldungen[3].stil, vbYesNo | vbExclamation | vbDefaultButton2);
}

TEST_F(Datensicherungstest, refusals_before_the_preparation_change_nothing)
{
    const QByteArray vorher = Dateiinhalt(stamm());
    EXPECT_EQ(sichern(false, false), Sicherungsausgang::Abgewiesen);
    EXPECT_EQ(dialoge->texte(), QStringList{ArtWählen});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_FALSE(QFile::exists(Datei("Copy2.mdb")));

    // An empty file gives no volume.
    DateiSchreiben(stamm(), {});
    dialoge->meldungen.clear();
    EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);
    EXPECT_EQ(dialoge->texte(), QStringList{Abgebrochen});
    EXPECT_TRUE(ordnerinhalt(sicher()).isEmpty());
}

// A target in the database's place, chosen as the folder or set as the removable drive, is
// refused before the preparation: the result tables keep their rows, no copy is made, and no
// folder takes a name of the database's (that of its log ended every later start).
TEST_F(Datensicherungstest, a_target_in_the_databases_place_is_refused_before_anything_is_prepared)
{
    ProgrammIni.File(Datei("Brevolux.ini"));
    const QString vorher = Dateiinhalt(stamm());
    const struct
    {
        const char* name;
        bool aufDisketten;
        QString ziel;
    } fälle[] = {
        {"the database", false, stamm()},
        {"its log", false, stamm() + "-wal"},
        {"its index", false, stamm() + "-shm"},
        {"a folder below its log", false, stamm() + "-wal/Sicher"},
        {"the restore's new file", false, Datei("NeuStamm.mdb")},
        {"the removable drive", true, stamm() + "-wal"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        ProgrammIni.StringValue(Ordnerlaufwerk::Abschnitt, Ordnerlaufwerk::Schlüssel, fall.ziel);
        Ordnerlaufwerk einstellung;
        wahl = {fall.aufDisketten, !fall.aufDisketten, fall.ziel};

        EXPECT_EQ(DatenSichern(wahl, einstellung, anzeige), Sicherungsausgang::Abgewiesen);

        EXPECT_EQ(dialoge->texte(),
                  QStringList{
                      fall.aufDisketten
                          ? Stammdateien::Abweisung(fall.ziel, "Datensicherung", "Wechsellaufwerk")
                          : Stammdateien::Abweisung(fall.ziel)});
        EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    }
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_EQ(anzahl(stamm(), "Preisliste"), 20);
    for (const QString& datei :
         Stammdateien::Begleitdateien(stamm()) + QStringList{kopie(), Datei("NeuStamm.mdb")})
        EXPECT_FALSE(QFileInfo::exists(datei)) << datei.toStdString();
}

// --- free space ---

struct Platzfall
{
    const char* name;
    bool sicherungsordner; // the space of the backup folder, else of the program folder
    qint64 frei;           // beyond the length of "Stamm.mdb" at the time it is asked
    bool aufDisketten;
    bool inOrdner;
    Sicherungsausgang ausgang;
    QStringList texte; // %1: the backup folder
};

void PrintTo(const Platzfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

const QString KeinPlatz = "Es steht nicht genügend Festplattenspeicher zur Verfügung.";
const QString KeineKopie = "Der Festplatttenspeicher reicht nicht aus, um auf der Festplatte "
                           "eine Sicherungskopie zu erstellen.";
const QString InDenOrdner = "Die Datensicherung in den Ordner wurde erfolgreich durchgeführt.";

class Speicherplatz : public Datensicherungstest, public ::testing::WithParamInterface<Platzfall>
{
};

TEST_P(Speicherplatz, too_little_room_refuses_the_backup_or_drops_its_part)
{
    const Platzfall& fall = GetParam();
    const QString gefragt = fall.sicherungsordner ? sicher() : Programmordner::Pfad();
    Testeingriffe::WertSetzen([&](const QString& stelle, const QString& pfad, qint64 wert) {
        return stelle == "Freier Speicher" && pfad == gefragt
                   ? QFileInfo(stamm()).size() + fall.frei
                   : wert;
    });
    laufwerk.MediumAnlegen();
    laufwerk.BeiMeldung(einlegen(1), 0);
    const QByteArray vorher = Dateiinhalt(stamm());

    EXPECT_EQ(sichern(fall.aufDisketten, fall.inOrdner), fall.ausgang);

    QStringList texte;
    for (const QString& text : fall.texte)
        texte.append(text.arg(sicher()));
    EXPECT_EQ(dialoge->texte(), texte);
    const bool vorbereitet = fall.ausgang == Sicherungsausgang::Beendet || fall.aufDisketten;
    EXPECT_EQ(Dateiinhalt(stamm()) == vorher, !vorbereitet);
    EXPECT_EQ(ordnerinhalt(sicher()),
              texte.contains(InDenOrdner) ? QStringList{"D001v001.vtd"} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Datensicherung, Speicherplatz,
    ::testing::Values(Platzfall{"program_drive_full",
                                false,
                                0,
                                false,
                                true,
                                Sicherungsausgang::Abgewiesen,
                                {KeinPlatz}},
                      Platzfall{"program_drive_one_byte_more",
                                false,
                                1,
                                false,
                                true,
                                Sicherungsausgang::Beendet,
                                {InDenOrdner}},
                      Platzfall{"no_room_for_the_disk_part",
                                false,
                                499,
                                true,
                                false,
                                Sicherungsausgang::Abgewiesen,
                                {KeineKopie, ArtWählen}},
                      Platzfall{"the_folder_part_goes_on_alone",
                                false,
                                499,
                                true,
                                true,
                                Sicherungsausgang::Beendet,
                                {KeineKopie, InDenOrdner}},
                      Platzfall{"room_for_the_disk_part",
                                false,
                                500,
                                true,
                                false,
                                Sicherungsausgang::Beendet,
                                {einlegen(1), AufDiskette}},
                      Platzfall{"backup_folder_full",
                                true,
                                499,
                                false,
                                true,
                                Sicherungsausgang::Beendet,
                                {"Es ist nicht genügend Speicherplatz auf Laufwerk '%1' vorhanden.",
                                 Abgebrochen}},
                      Platzfall{"backup_folder_just_enough",
                                true,
                                500,
                                false,
                                true,
                                Sicherungsausgang::Beendet,
                                {InDenOrdner}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Datensicherungstest, the_title_tells_that_the_disk_part_has_no_room)
{
    Testeingriffe::WertSetzen([&](const QString&, const QString& pfad, qint64 wert) {
        return pfad == Programmordner::Pfad() ? QFileInfo(stamm()).size() + 499 : wert;
    });

    sichern(true, false);

    ASSERT_FALSE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(dialoge->meldungen[0].titel, "Nicht genügend freier Festplattenspeicher vorhanden");
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
}

TEST_F(Datensicherungstest, the_restore_needs_twice_the_volumes_free)
{
    volumenAnlegen(sicher(), zufallsbytes(voll + 10, 5));
    const QByteArray vorher = Dateiinhalt(stamm());
    for (const qint64 frei : {4 * voll - 1, 4 * voll}) {
        SCOPED_TRACE(frei);
        Testeingriffe::WertSetzen([&](const QString& stelle, const QString& pfad, qint64 wert) {
            return stelle == "Freier Speicher" && pfad == Programmordner::Pfad() ? frei : wert;
        });
        dialoge->meldungen.clear();

        EXPECT_FALSE(zurückholen(true));

        // With room the random bytes are joined, and refused as no database.
        EXPECT_EQ(dialoge->texte(),
                  QStringList{frei < 4 * voll
                                  ? "Es ist nicht genügend freier Speicher auf der Festplatte "
                                    "vorhanden."
                                  : "Die zurückgeholten Daten sind keine fehlerfreie Datenbank. "
                                    "Vorgang wird abgebrochen."});
        EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
        EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    }
}

TEST_F(Datensicherungstest, the_restore_from_disks_cancels_at_once_or_after_a_question)
{
    volumenAnlegen(laufwerk.Medienordner(laufwerk.MediumAnlegen()), zufallsbytes(voll + 5, 9));
    const QByteArray vorher = Dateiinhalt(stamm());
    const QString Wirklich = "Wollen Sie wirklich abbrechen?";

    // Disk 1: no question.
    dialoge->Antworten({vbCancel});
    EXPECT_FALSE(zurückholen(false));
    EXPECT_EQ(dialoge->texte(), QStringList{einlegen(1)});

    // Disk 2: asked; No brings the prompt back.
    laufwerk.BeiMeldung(einlegen(1), 0);
    dialoge->meldungen.clear();
    dialoge->Antworten({vbOK, vbCancel, vbNo, vbCancel, vbYes});
    EXPECT_FALSE(zurückholen(false));
    EXPECT_EQ(dialoge->texte(),
              QStringList({einlegen(1), einlegen(2), Wirklich, einlegen(2), Wirklich}));
    EXPECT_EQ(dialoge->meldungen[2].stil, vbYesNo | vbExclamation | vbDefaultButton2);
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
}

} // namespace

// --- another program with the database open ---

namespace {

// The other program opens the database and writes; the program commits after it, and closes
// the database for the backup as the menu does, while the other program keeps the log beside
// the file. The backup waits: "Abbrechen" refuses it with nothing changed, and the other program
// writes on; after "Wiederholen", once the other program closed the database, the backup holds
// every change of both, as its restore shows.
TEST_F(Datensicherungstest, a_backup_waits_while_another_program_has_the_database_open)
{
    const QString meldung =
        Offenmeldung(stamm(), NichtsGeändert("komprimiert und sichert dieses Programm sie nicht"),
                     "bricht die Datensicherung ab");
    StammdatenbankÖffnen();
    Fremdprogramm anderes(stamm());
    EXPECT_EQ(anderes.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Anderes')"), "ok");
    {
        Transaktion import(*Datenbank);
        for (int verein = 10; verein < 510; ++verein)
            Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, 'Import')", {verein});
        import.Bestätigen();
    }
    Datenbank.reset();
    ASSERT_TRUE(QFile::exists(stamm() + "-wal"));
    const QByteArray vorher = Dateiinhalt(stamm());
    dialoge->Antworten({vbCancel});

    EXPECT_EQ(sichern(false, true), Sicherungsausgang::Abgewiesen);

    EXPECT_EQ(dialoge->texte(), QStringList{meldung});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbRetryCancel | vbExclamation);
    EXPECT_EQ(Dateiinhalt(stamm()), vorher);
    EXPECT_FALSE(QFile::exists(kopie()));
    EXPECT_TRUE(ordnerinhalt(sicher()).isEmpty());
    EXPECT_EQ(anderes.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (3, 'Danach')"), "ok");

    dialoge->meldungen.clear();
    dialoge->vorAntwort = [&](const QString& text) {
        if (text == meldung) {
            EXPECT_TRUE(anderes.Beenden());
        }
    };
    dialoge->Antworten({vbRetry});

    EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    EXPECT_EQ(dialoge->texte(), QStringList({meldung, InDenOrdner}));
    dialoge->vorAntwort = {};
    Datenbankverbindung(stamm()).Ausführen("DELETE FROM Vereine");
    dialoge->meldungen.clear();
    dialoge->Antworten({vbYes, vbYes});
    ASSERT_TRUE(zurückholen(true));
    Datenbankverbindung zurückgeholt(stamm());
    EXPECT_EQ(Anzahl(zurückgeholt, "Vereine"), 503);
    EXPECT_EQ(Anzahl(zurückgeholt, "Vereine", "VNr IN (1, 2, 3, 10, 509)"), 5);
}

// The volumes come from the copy that the preparation made through SQLite: a program that opens
// the database and writes while they are written changes nothing of them, and they restore to
// a sound database of the state the backup began with.
TEST_F(Datensicherungstest, a_program_writing_while_the_volumes_are_written_changes_none_of_them)
{
    ballast(2, 1'000'000);
    std::unique_ptr<Fremdprogramm> anderes;
    Testeingriffe::Setzen([&](const QString& stelle, const QString&) {
        if (stelle != "Datensicherung lesen" || anderes)
            return;
        anderes = std::make_unique<Fremdprogramm>(stamm());
        EXPECT_EQ(anderes->Ausführen("DELETE FROM Ballast"), "ok");
        EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Danach')"), "ok");
    });

    ASSERT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    ASSERT_TRUE(anderes);
    EXPECT_TRUE(anderes->Beenden());
    EXPECT_EQ(dialoge->texte(), QStringList{InDenOrdner});
    QDir().mkpath(Datei("Zurück"));
    DateiSchreiben(Datei("Zurück/Stamm.mdb"),
                   Dateiinhalt(imOrdner("D001v002.vtd")) + Dateiinhalt(imOrdner("D002v002.vtd")));
    Datenbankverbindung gesichert(Datei("Zurück/Stamm.mdb"));
    EXPECT_EQ(gesichert.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(Anzahl(gesichert, "Ballast"), 2);
    EXPECT_EQ(Zeilen(gesichert, "SELECT Name FROM Vereine"), QStringList{"Eins"});
}

// "Erfolgreich" only of a whole copy: one that cannot be made ends the backup with the error,
// and nothing is written.
TEST_F(Datensicherungstest, a_copy_that_cannot_be_made_ends_the_backup_without_a_volume)
{
    // A folder in its place that cannot be removed.
    QDir().mkpath(kopie() + "/darin");

    EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);

    ASSERT_EQ(dialoge->meldungen.size(), 2) << dialoge->texte().join("|").toStdString();
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith("Es ist ein Fehler(Error #"));
    EXPECT_EQ(dialoge->meldungen[1].text, Abgebrochen);
    EXPECT_TRUE(ordnerinhalt(sicher()).isEmpty());
}

// Another program that has the file open and has read it holds no lock between two commits in
// the rollback mode, and nobody is asked. Its commit while the backup or the restore holds
// SQLite's write lock waits and lands after the write, in "Stamm.mdb"; one where the lock
// changes hands makes the command read the file again, and it is in the copy as well: the
// backup's volumes, or "AltStamm.mdb" (which the restored file replaced). Nothing of it is
// lost.
TEST_F(Datensicherungstest, another_programs_commit_during_the_backup_or_the_restore_is_kept)
{
    enum class Befehl { Sichern, Zurückholen };
    const struct
    {
        const char* name;
        Befehl befehl;
        const char* stelle;
        bool wartet; // the commit comes while the lock is held
    } fälle[] = {
        {"backup, under the lock", Befehl::Sichern, "Datensicherung komprimiert", true},
        {"backup, as the lock changes hands", Befehl::Sichern, "Umschreiben übergeben", false},
        {"restore, under the lock", Befehl::Zurückholen, "Datensicherung ersetzt", true},
        {"restore, as the lock changes hands", Befehl::Zurückholen, "Umschreiben übergeben", false},
    };
    const QByteArray anfang = Dateiinhalt(stamm());
    volumenAnlegen(Datei("Gesichert"), anfang);
    int verein = 100;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QDir(sicher()).removeRecursively();
        if (fall.befehl == Befehl::Zurückholen)
            volumenAnlegen(sicher(), anfang);
        DateiSchreiben(stamm(), anfang);
        Zwischenschreiber anderes(stamm(), fall.stelle, fall.wartet, ++verein);
        dialoge->meldungen.clear();

        if (fall.befehl == Befehl::Sichern) {
            EXPECT_EQ(sichern(false, true), Sicherungsausgang::Beendet);
        } else {
            dialoge->Antworten({vbYes, vbYes});
            EXPECT_TRUE(zurückholen(true));
        }

        anderes.Prüfen();
        EXPECT_EQ(dialoge->meldungen.size(), fall.befehl == Befehl::Sichern ? 1 : 3)
            << dialoge->texte().join("\n").toStdString();
        const QString abfrage =
            QStringLiteral("SELECT count(*) FROM Vereine WHERE VNr=%1").arg(verein);
        Datenbankverbindung db(stamm());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        const int imStamm = db.Einzelwert(abfrage).toInt();
        if (fall.befehl == Befehl::Sichern) {
            // In the file either way; where the lock changed hands also in what was saved.
            EXPECT_EQ(imStamm, 1);
            if (!fall.wartet) {
                QDir().mkpath(Datei("Zurück"));
                DateiSchreiben(Datei("Zurück/Stamm.mdb"), Dateiinhalt(imOrdner("D001v001.vtd")));
                Datenbankverbindung gesichert(Datei("Zurück/Stamm.mdb"));
                EXPECT_EQ(gesichert.Einzelwert(abfrage), QVariant(1));
            }
            continue;
        }
        // The restored file, after the write, or the copy of the previous one, before it (a
        // commit that waited may come in the moment the lock changes hands too).
        Datenbankverbindung alt(Datei("AltStamm.mdb"));
        const int imAlten = alt.Einzelwert(abfrage).toInt();
        EXPECT_EQ(imStamm + imAlten, 1);
        if (!fall.wartet) {
            EXPECT_EQ(imAlten, 1);
        }
    }
}

// Another program has the database open in its log mode when the restore would replace it:
// "Abbrechen" replaces nothing and moves none of its files, and its next write goes into
// "Stamm.mdb"; after "Wiederholen", once it closed the database, the restore replaces it.
TEST_F(Datensicherungstest, the_restore_waits_while_another_program_has_the_database_open)
{
    const QString meldung = Offenmeldung(
        stamm(), NichtsGeändert("ersetzt dieses Programm sie nicht durch die Datensicherung"),
        "bricht das Zurückholen ab");
    Datenbankverbindung(stamm()).Ausführen(
        "INSERT INTO Vereine (VNr, Name) VALUES (5, 'Gesichert')");
    const QByteArray gesichert = Dateiinhalt(stamm());
    volumenAnlegen(sicher(), gesichert);
    auto anderes = std::make_unique<Fremdprogramm>(stamm());
    EXPECT_EQ(anderes->Ausführen("PRAGMA journal_mode=WAL"), "wal\nok");
    EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (2, 'Anderes')"), "ok");
    const QStringList dateien = ordnerinhalt(ordner.path());
    ASSERT_TRUE(dateien.contains("Stamm.mdb-wal"));
    const QByteArray log = Dateiinhalt(stamm() + "-wal");
    dialoge->Antworten({vbYes, vbYes, vbCancel});

    EXPECT_FALSE(zurückholen(true));

    ASSERT_EQ(dialoge->meldungen.size(), 3);
    EXPECT_EQ(dialoge->meldungen[2].text, meldung);
    EXPECT_EQ(ordnerinhalt(ordner.path()), dateien);
    EXPECT_EQ(Dateiinhalt(stamm() + "-wal"), log);
    EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (3, 'Danach')"), "ok");
    EXPECT_TRUE(anderes->Beenden());
    EXPECT_EQ(Zeilen(*std::make_unique<Datenbankverbindung>(stamm()),
                     "SELECT VNr FROM Vereine ORDER BY VNr"),
              QStringList({"1", "2", "3", "5"}));

    anderes = std::make_unique<Fremdprogramm>(stamm());
    EXPECT_EQ(anderes->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (4, 'Vier')"), "ok");
    dialoge->meldungen.clear();
    dialoge->vorAntwort = [&](const QString& text) {
        if (text == meldung) {
            EXPECT_TRUE(anderes->Beenden());
        }
    };
    dialoge->Antworten({vbYes, vbYes, vbRetry});

    EXPECT_TRUE(zurückholen(true));

    ASSERT_EQ(dialoge->meldungen.size(), 4);
    EXPECT_EQ(dialoge->meldungen[2].text, meldung);
    EXPECT_EQ(inhalt(stamm()), inhalt(gesichert));
    EXPECT_EQ(anzahl(Datei("AltStamm.mdb"), "Vereine"), 5);
}

} // namespace
