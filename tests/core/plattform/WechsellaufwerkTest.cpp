#include "Wechsellaufwerk.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Fehler.h"
#include "Globale.h"
#include "Stammdateien.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

TEST(Dateifehler, system_errors_take_the_old_platform_numbers)
{
    const struct
    {
        int fehler;
        long nummer;
    } fälle[] = {{ENOENT, 53}, {ENOSPC, 61},    {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
                 {EIO, 57},    {ENOMEDIUM, 71}, {ENODEV, 71}, {ENXIO, 71}, {EINVAL, 75}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.fehler);
        EXPECT_EQ(FehlerBei([&] {
                      DateifehlerWerfen(std::error_code(fall.fehler, std::generic_category()),
                                        "/x");
                  }),
                  fall.nummer);
    }
}

class Ordnerlaufwerke : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        ProgrammIni.File(Datei("Brevolux.ini"));
    }
    void einstellen(const QString& ordner)
    {
        ProgrammIni.StringValue("Datensicherung", "Wechsellaufwerk", ordner);
    }
    Ordnerlaufwerk laufwerk;
};

TEST_F(Ordnerlaufwerke, no_setting_a_missing_folder_or_a_file_is_no_medium)
{
    DateiSchreiben(Datei("datei"), {});
    for (const QString& ordner : {QString(), Datei("fehlt"), Datei("datei")}) {
        SCOPED_TRACE(ordner.toStdString());
        einstellen(ordner);
        EXPECT_EQ(FehlerBei([&] { laufwerk.Prüfen(false); }), 71);
        EXPECT_EQ(FehlerBei([&] { laufwerk.FreierSpeicher(); }), 71);
    }
}

// The root folder is a mount point of its own.
TEST_F(Ordnerlaufwerke, a_mount_point_is_a_medium_in_the_drive)
{
    einstellen("/");
    EXPECT_EQ(laufwerk.Pfad(), "/");
    EXPECT_EQ(FehlerBei([&] { laufwerk.Prüfen(false); }), 0);
    EXPECT_GT(laufwerk.FreierSpeicher(), 0);
}

TEST_F(Ordnerlaufwerke, the_backup_uses_the_drive_of_the_setting)
{
    einstellen(Datei("stick"));
    EXPECT_EQ(WechsellaufwerkHolen().Pfad(), Datei("stick"));
}

// A folder named through a link and "..": the volumes go where the system finds that folder
// (the link's target's parent), not where the text would lead once ".." is cut off.
TEST_F(Ordnerlaufwerke, a_setting_through_a_link_and_dot_dot_is_the_folder_the_system_finds)
{
    ASSERT_TRUE(QDir(ordner.path()).mkpath("stick/tief"));
    ASSERT_TRUE(QFile::link(Datei("stick/tief"), Datei("verweis")));
    einstellen(Datei("verweis") + "/..");

    DateiSchreiben(PfadVerbinden(WechsellaufwerkHolen().Pfad(), "Band1.mdb"), "Band");

    EXPECT_EQ(Dateiinhalt(Datei("stick/Band1.mdb")), "Band");
    EXPECT_FALSE(QFile::exists(Datei("Band1.mdb")));
}

// A setting that names a file of the database (here a folder in the log's name, which on a file
// system other than "/" would count as a medium) is refused: nothing is read or written there.
TEST_F(Ordnerlaufwerke, a_setting_in_the_databases_place_is_refused)
{
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Stamm.mdb-wal"));
    einstellen(Datei("Stamm.mdb-wal"));
    try {
        laufwerk.Prüfen(true);
        ADD_FAILURE() << "no refusal";
    } catch (const Fehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), Fehlernummer::PfadDateizugriffsfehler);
        EXPECT_EQ(
            fehler.Beschreibung(),
            Stammdateien::Abweisung(Datei("Stamm.mdb-wal"), "Datensicherung", "Wechsellaufwerk"));
    }
}

TEST(FreierSpeicher, a_path_not_made_yet_counts_by_the_folder_above_it)
{
    const QString tmp = QDir::tempPath();
    EXPECT_GT(FreierSpeicher(tmp + "/gibt/es/nicht"), 0);
}

class Ersatzdateien : public Testumgebung
{
};

// The target is always the old file or the whole new one: a write refused for a full disk, or
// a flush that fails only when the file is closed, leaves the old file and nothing else.
TEST_F(Ersatzdateien, a_file_takes_its_place_only_when_it_is_written_whole)
{
    struct Fall
    {
        const char* name;
        const char* gerät; // the passing file's device; none: a plain file
        long beimSchreiben, beimEinsetzen;
    };
    const QList<Fall> fälle{
        {"written", nullptr, 0, 0},
        {"full_disk", "/dev/full", 61, 0},
        {"flush_fails_at_the_close", "/dev/null", 0, 75},
    };
    const QString ziel = Datei("Liste.txt");
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(ziel, "alt");
        if (fall.gerät)
            Durchgangsdatei(ziel, fall.gerät);
        {
            Ersatzdatei datei(ziel);
            datei.Öffnen();
            EXPECT_EQ(FehlerBei([&] { datei.Schreiben("neu"); }), fall.beimSchreiben);
            if (fall.beimSchreiben == 0) {
                EXPECT_EQ(FehlerBei([&] { datei.Einsetzen(); }), fall.beimEinsetzen);
            }
        }
        const bool ersetzt = fall.beimSchreiben == 0 && fall.beimEinsetzen == 0;
        EXPECT_EQ(Dateiinhalt(ziel), ersetzt ? QByteArray("neu") : QByteArray("alt"));
        EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::System),
                  QStringList({"Liste.txt"}));
    }
}

// Written but never put in place (the run failed later): the old file stays. A folder in the
// target's place fails before anything is written.
TEST_F(Ersatzdateien, what_is_not_put_in_place_goes)
{
    const QString ziel = Datei("Liste.txt");
    DateiSchreiben(ziel, "alt");
    {
        Ersatzdatei datei(ziel);
        datei.Öffnen();
        datei.Schreiben("neu");
        datei.Schließen();
    }
    EXPECT_EQ(Dateiinhalt(ziel), QByteArray("alt"));
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList({"Liste.txt"}));

    ASSERT_TRUE(QDir(ordner.path()).mkdir("Ordner"));
    Ersatzdatei ordnerziel(Datei("Ordner"));
    EXPECT_EQ(FehlerBei([&] { ordnerziel.Öffnen(); }), 75);
    EXPECT_FALSE(QFile::exists(Datei("Ordner.neu")));
}

TEST_F(Ersatzdateien, a_file_opened_for_appending_keeps_what_it_held_and_must_exist)
{
    const QString datei = Datei("W01203.D00");
    DateiSchreiben(datei, "alt\r\n");
    {
        Schreibdatei anhang(datei, Schreibart::Anhängen);
        anhang.Schreiben("neu");
        anhang.Schließen();
    }
    EXPECT_EQ(Dateiinhalt(datei), QByteArray("alt\r\nneu"));
    EXPECT_EQ(FehlerBei([&] { Schreibdatei(Datei("fehlt.D00"), Schreibart::Anhängen); }), 53);
    EXPECT_FALSE(QFile::exists(Datei("fehlt.D00")));
}

} // namespace
