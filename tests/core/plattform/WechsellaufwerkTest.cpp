#include "Wechsellaufwerk.h"
#include "Dateioperationen.h"
#include "Globale.h"
#include "Testumgebung.h"

#include <QDir>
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

TEST(FreierSpeicher, a_path_not_made_yet_counts_by_the_folder_above_it)
{
    const QString tmp = QDir::tempPath();
    EXPECT_GT(FreierSpeicher(tmp + "/gibt/es/nicht"), 0);
}

} // namespace
