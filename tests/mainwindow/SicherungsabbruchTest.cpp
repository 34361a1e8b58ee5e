#include "Abbruchlauf.h"
#include "Datenbankabbild.h"
#include "Datenbankverbindung.h"
#include "MDBExport.h"
#include "Programmordner.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Startlauf.h"
#include "Zellschaden.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qint64 voll = 1'440'000;

// What lies in the folder besides the volumes and the clerk's note: what a run left there.
QStringList Satzreste(const QString& ordner)
{
    QStringList reste =
        QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    reste.removeIf([](const QString& name) {
        return name == "notiz.txt" ||
               QRegularExpression("^D\\d{3}v\\d{3}\\.vtd$").match(name).hasMatch();
    });
    return reste;
}

struct Sicherungsabbruchfall
{
    const char* name;
    Verweis verweis;
    int früher; // the volume count of the earlier set in "Sicher" (2 or 3); the new one has 2
};

// Where a case kills the backup.
enum class Sicherungsstellen { Volumen, Festschreiben, Umbenennen };

const char* Stellenname(Sicherungsstellen stellen)
{
    switch (stellen) {
    case Sicherungsstellen::Volumen:
        return "volumes";
    case Sicherungsstellen::Festschreiben:
        return "syncs";
    default:
        return "renames_and_unlinks";
    }
}

// "Stamm.mdb" of 60 fanciers and rows that no compaction shrinks, two volumes' worth, and in
// "Sicher" an earlier backup of another database (250 fanciers) and a note of the clerk's.
class Sicherungsabbruch
    : public Abbruchlauf,
      public ::testing::WithParamInterface<std::tuple<Sicherungsabbruchfall, Sicherungsstellen>>
{
protected:
    void SetUp() override
    {
        Abbruchlauf::SetUp();
        {
            Datenbankverbindung db(Datenbankdatei());
            BallastAnlegen(db, 5500);
        }
        Markieren(Datenbankdatei());
        const QString früher = Datei("Anderer/Früher.mdb");
        ASSERT_TRUE(QFile::copy(anderer(), früher));
        {
            Datenbankverbindung db(früher);
            BallastAnlegen(db, std::get<0>(GetParam()).früher == 3 ? 11000 : 5500);
            m_früherZeilen = ZeilenAbbild(db);
        }
        m_früher = Dateiinhalt(früher);
        ASSERT_EQ((m_früher.size() + voll - 1) / voll, std::get<0>(GetParam()).früher);
        ini.StringValue("Brevolux", "Started", "True");
        Verweisen(std::get<0>(GetParam()).verweis);
        m_stand = Ordnerstand();
    }

    QString sicher() const { return Datei("Sicher"); }

    // The program folder (and the folder a link leads to) as the test began, and "Sicher" with
    // the earlier set of a day long past.
    void Hinlegen()
    {
        const QString dort = QFileInfo(Sqlitedatei()).absolutePath();
        for (const QString& ordner : {Programmordner::Pfad(), dort})
            for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::System))
                if (!name.endsWith(".lock") && !m_stand.contains(name) &&
                    !m_stand.contains(QDir(ordner).filePath(name))) {
                    ASSERT_TRUE(QFile::remove(QDir(ordner).filePath(name))) << name.toStdString();
                }
        for (auto datei = m_stand.cbegin(); datei != m_stand.cend(); ++datei)
            DateiSchreiben(QDir::isAbsolutePath(datei.key()) ? datei.key() : Datei(datei.key()),
                           datei.value());
        ASSERT_TRUE(QDir(sicher()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(sicher()));
        const int anzahl = std::get<0>(GetParam()).früher;
        for (int v = 1; v <= anzahl; ++v) {
            const QString name = sicher() + QString::asprintf("/D%03dv%03d.vtd", v, anzahl);
            DateiSchreiben(name, m_früher.mid((v - 1) * voll, voll));
            QFile datei(name);
            ASSERT_TRUE(datei.open(QIODevice::ReadWrite) &&
                        datei.setFileTime(QDateTime(QDate(2020, 3, 1), QTime(9, 0)),
                                          QFileDevice::FileModificationTime));
        }
        DateiSchreiben(sicher() + "/notiz.txt", "bleibt");
    }

    // The sets a plain listing of "Sicher" shows, by their first volume: each first volume with
    // every volume of its count after it, joined; one that lacks any fails the test.
    QMap<QString, QByteArray> GezeigteSätze() const
    {
        QMap<QString, QByteArray> sätze;
        for (const QString& erstes : QDir(sicher()).entryList({"D001v???.vtd"}, QDir::Files)) {
            const int anzahl = erstes.mid(5, 3).toInt();
            for (int v = 1; v <= anzahl; ++v) {
                const QString name = sicher() + QString::asprintf("/D%03dv%03d.vtd", v, anzahl);
                EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
                sätze[erstes] += Dateiinhalt(name);
            }
        }
        return sätze;
    }

    // The rows of a set's joined bytes, which must be a sound database.
    QStringList Zeilen(const QByteArray& bytes)
    {
        const QString datei = Datei("Anderer/Gezeigt.mdb");
        for (const QString& name : Stammdateien::Begleitdateien(datei) + QStringList{datei})
            QFile::remove(name);
        DateiSchreiben(datei, bytes);
        Datenbankverbindung db(datei);
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check").toString(), "ok");
        return ZeilenAbbild(db);
    }

    QByteArray m_früher;
    QStringList m_früherZeilen;
    QMap<QString, QByteArray> m_stand;
};

// The backup into a folder that holds an earlier set, killed before each volume it begins, at
// pieces it reads to write them, and before each rename, unlink and sync in the folder: a plain
// listing shows no set that is not whole, and every set it shows joins into the earlier
// database or the new one. The restore then (which finishes what the kill left) brings back one
// of the two, the new one from the kill on where the first did; the next backup puts its own set
// in place. Nothing of the killed run is left in the folder after either, and the clerk's note,
// and an earlier set of another count, stay as they were. Each folder in three cases (the kills at
// volumes and reads; at syncs; before renames and unlinks), each but the first restoring both sets.
TEST_P(Sicherungsabbruch, the_folder_keeps_a_whole_set_and_the_restore_brings_it_back)
{
    const int früher = std::get<0>(GetParam()).früher;
    const QString früheresErstes = QString::asprintf("D001v%03d.vtd", früher);
    Hinlegen();
    ASSERT_EQ(BefehlslaufAusführen(Programmordner::Pfad(), "Sichern", 0).weiter, true);
    QMap<QString, QByteArray> nachher = GezeigteSätze();
    ASSERT_TRUE(nachher.contains("D001v002.vtd"));
    const QStringList neu = Zeilen(nachher["D001v002.vtd"]);
    ASSERT_NE(neu, m_früherZeilen);
    EXPECT_EQ(Satzreste(sicher()), QStringList());
    // An earlier set of the same count is replaced, one of another count stays.
    EXPECT_EQ(nachher.value(früheresErstes) == m_früher, früher != 2);

    struct Stelle
    {
        const char* name;
        Abbruchstelle stelle;
        int mindestens; // kills
    };
    QList<Stelle> stellen;
    switch (std::get<1>(GetParam())) {
    case Sicherungsstellen::Volumen:
        stellen = {{"volume", Abbruchstelle::Volumen, 8}};
        break;
    case Sicherungsstellen::Festschreiben:
        stellen = {{"sync", Abbruchstelle::Festschreiben, 6}};
        break;
    case Sicherungsstellen::Umbenennen:
        stellen = {{"rename", Abbruchstelle::Umbenennen, 3},
                   {"unlink", Abbruchstelle::Entfernen, 2}};
        break;
    }
    int früheresGeholt = 0;
    int neuesGeholt = 0;
    for (const auto& [name, stelle, mindestens] : stellen) {
        const bool volumen = stelle == Abbruchstelle::Volumen;
        bool schonNeu = false;
        int getötet = 0;
        for (int schritt = 1;; schritt += volumen && schritt >= 4 ? schritt / 2 : 1) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(schritt));
            Hinlegen();
            if (!BefehlslaufAusführen(Programmordner::Pfad(), "Sichern", schritt, stelle,
                                      volumen ? QString() : QStringLiteral("Sicher"))
                     .getötet)
                break;
            ++getötet;

            const QMap<QString, QByteArray> gezeigt = GezeigteSätze();
            for (auto satz = gezeigt.cbegin(); satz != gezeigt.cend(); ++satz) {
                SCOPED_TRACE(satz.key().toStdString());
                const QStringList zeilen = Zeilen(satz.value());
                EXPECT_TRUE(zeilen == m_früherZeilen || zeilen == neu);
            }
            if (früher != 2) {
                EXPECT_EQ(gezeigt.value(früheresErstes), m_früher);
            }
            EXPECT_EQ(Dateiinhalt(sicher() + "/notiz.txt"), "bleibt");

            // One kill in two is followed by the restore, the others by the next backup.
            bool istNeu = true;
            if (getötet % 2 == 1) {
                const Startlauf rück =
                    BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", 0);
                ASSERT_EQ(rück.weiter, true);
                ASSERT_FALSE(rück.meldungen.isEmpty());
                EXPECT_TRUE(rück.meldungen.last().contains("wurde erfolgreich zurückgeholt."))
                    << rück.meldungen.join('|').toStdString();
                QStringList zurück;
                {
                    Datenbankverbindung db(Datenbankdatei());
                    zurück = ZeilenAbbild(db);
                }
                istNeu = zurück == neu;
                EXPECT_TRUE(istNeu || zurück == m_früherZeilen);
                EXPECT_TRUE(istNeu || !schonNeu);
                schonNeu = istNeu;
                (istNeu ? neuesGeholt : früheresGeholt) += 1;
            } else {
                EXPECT_EQ(BefehlslaufAusführen(Programmordner::Pfad(), "Sichern", 0).weiter, true);
            }

            // The folder as after the backup run to its end, or as before it.
            EXPECT_EQ(Satzreste(sicher()), QStringList());
            const QMap<QString, QByteArray> danach = GezeigteSätze();
            EXPECT_EQ(danach.contains("D001v002.vtd") && Zeilen(danach["D001v002.vtd"]) == neu,
                      istNeu);
            EXPECT_EQ(danach.value(früheresErstes) == m_früher, !istNeu || früher != 2);
            EXPECT_EQ(Dateiinhalt(sicher() + "/notiz.txt"), "bleibt");
        }
        EXPECT_GE(getötet, mindestens);
    }
    // A kill among the volumes comes before the new set is put in place.
    if (std::get<1>(GetParam()) == Sicherungsstellen::Volumen) {
        EXPECT_EQ(neuesGeholt, 0);
    } else {
        EXPECT_GE(neuesGeholt, 1);
    }
    EXPECT_GE(früheresGeholt, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Datensicherung, Sicherungsabbruch,
    ::testing::Combine(
        ::testing::Values(Sicherungsabbruchfall{"an_earlier_set_of_the_same_count", Verweis::Keiner,
                                                2},
                          Sicherungsabbruchfall{"a_linked_database_and_an_earlier_set_of_three",
                                                Verweis::Absolut, 3},
                          Sicherungsabbruchfall{
                              "a_relatively_linked_database_and_an_earlier_set_of_the_same_count",
                              Verweis::Relativ, 2}),
        ::testing::Values(Sicherungsstellen::Volumen, Sicherungsstellen::Festschreiben,
                          Sicherungsstellen::Umbenennen)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_at_" +
               Stellenname(std::get<1>(info.param));
    });

// The backup killed before each sync in the program folder (the compaction's, SQLite's of the
// copy "Copy2.mdb" it saves), some of which leave a journal beside the copy; then the clerk
// opens the backup window and closes it: nothing of the copy is left.
TEST_F(Abbruchlauf, what_a_killed_backup_leaves_beside_its_copy_goes_when_the_window_closes)
{
    Markieren(Datenbankdatei());
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    int kopiebegleiter = 0; // kills that left something beside the copy
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        if (!BefehlslaufAusführen(Programmordner::Pfad(), "Sichern", schritt,
                                  Abbruchstelle::Festschreiben)
                 .getötet)
            break;
        for (const QString& datei : Stammdateien::Begleitdateien(Datei("Copy2.mdb")))
            kopiebegleiter += QFile::exists(datei);

        führer.Erwarten("MDBExport", [](QWidget* fenster) {
            Steuerelement<QPushButton>(fenster, "cmdabbrechen")->click();
        });
        MDBExport fenster;
        fenster.SicherungsArt = 1;
        fenster.exec();

        EXPECT_EQ(führer.gesehen, QStringList{"MDBExport"});
        führer.gesehen.clear();
        for (const QString& datei : ordnerinhalt())
            EXPECT_FALSE(datei.startsWith("Copy2.mdb")) << datei.toStdString();
    }
    EXPECT_GE(kopiebegleiter, 2);
}

// What a killed restore may leave in the program folder: the file it joins the volumes into and
// what SQLite keeps beside it, the copy of the previous file, what lies beside "Stamm.mdb".
bool Rückholrest(const QString& name)
{
    return name.startsWith("NeuStamm.mdb") || name.startsWith("AltStamm.mdb.neu") ||
           (name.startsWith("Stamm.mdb") && name != "Stamm.mdb");
}

// The restore killed before each rename, unlink, truncation and sync in the program folder and
// before each step of its exchange; then, after one kill in two, the next restore, and the next
// start. What the kill left is gone, with nothing said about it, and the database is sound: the
// previous one or the restored one, the restored one after a restore.
TEST_F(Abbruchlauf, what_a_killed_restore_leaves_is_cleared_by_the_next_start_or_restore)
{
    Markieren(Datenbankdatei());
    SicherungAnlegen();
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    const QStringList vorher = Durchstarten(true).datenbank;
    Hinlegen(anfang);
    ASSERT_EQ(BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", 0).weiter, true);
    const QStringList zurückgeholt = Durchstarten(true).datenbank;
    ASSERT_NE(zurückgeholt, vorher);

    const struct
    {
        const char* name;
        Abbruchstelle stelle;
        int mindestens; // kills
    } stellen[] = {{"rename", Abbruchstelle::Umbenennen, 1},
                   {"unlink", Abbruchstelle::Entfernen, 8},
                   {"truncation", Abbruchstelle::Kürzen, 1},
                   {"sync", Abbruchstelle::Festschreiben, 8},
                   {"exchange", Abbruchstelle::Austausch, 3}};
    int neuStammLiegt = 0; // kills that left the joined file
    for (const auto& [name, stelle, mindestens] : stellen) {
        int getötet = 0;
        for (int schritt = 1;; ++schritt) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(schritt));
            Hinlegen(anfang);
            if (!BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", schritt, stelle)
                     .getötet)
                break;
            const bool zurückholen = ++getötet % 2 == 0;
            neuStammLiegt += QFile::exists(Datei("NeuStamm.mdb"));
            if (zurückholen) {
                const Startlauf lauf =
                    BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", 0);
                EXPECT_EQ(lauf.weiter, true);
                ASSERT_FALSE(lauf.meldungen.isEmpty());
                EXPECT_TRUE(lauf.meldungen.last().contains("wurde erfolgreich zurückgeholt."))
                    << lauf.meldungen.join('|').toStdString();
                for (const QString& datei : ordnerinhalt())
                    EXPECT_FALSE(Rückholrest(datei)) << datei.toStdString();
            }

            const Ende ende = Durchstarten(true);

            EXPECT_TRUE(ende.weiter);
            EXPECT_EQ(ende.meldungen, QStringList());
            for (const QString& datei : ende.dateien)
                EXPECT_FALSE(Rückholrest(datei)) << datei.toStdString();
            EXPECT_TRUE(ende.datenbank == zurückgeholt ||
                        (!zurückholen && ende.datenbank == vorher));
            Datenbankverbindung db(Datenbankdatei());
            EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check").toString(), "ok");
        }
        EXPECT_GE(getötet, mindestens);
    }
    EXPECT_GE(neuStammLiegt, 8);
}

} // namespace
