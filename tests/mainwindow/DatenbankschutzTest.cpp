#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Testverein.h"
#include "Uebernahmeprotokoll.h"

#include <QAction>
#include <QFile>
#include <sys/stat.h>

// The files of the open database, chosen in the program's file dialogs as the file of a command.

namespace {

// With the association record the exports name their files by.
class Datenbankschutz : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Testverband(*Datenbank).Einfügen("RV", {{"KVNr", 12}, {"RVNr", 3}, {"Name", "RV"}});
    }
};

// What the test can see of the files without opening them itself: the database and its log
// through SQLite's own file layer, the log's index by its size and time of change.
struct Stand
{
    QByteArray datei;
    QByteArray log;
    qint64 indexgröße = 0;
    qint64 indexzeit = 0;
    bool operator==(const Stand&) const = default;
};

Stand Lesen(const QString& stamm)
{
    struct stat index = {};
    EXPECT_EQ(::stat(QFile::encodeName(stamm + "-shm").constData(), &index), 0);
    return {DurchSqliteLesen(stamm), DurchSqliteLesen(stamm + "-wal"), index.st_size,
            index.st_mtim.tv_sec * 1'000'000'000LL + index.st_mtim.tv_nsec};
}

// Named as the release-site export, the import or the take-over protocol, "Stamm.mdb" was cut
// short, its log overwritten with text and the program died in SQLite's read of its index:
// each is refused with a message, the dialog comes again (and is cancelled here), and the files
// are as they were.
TEST_F(Datenbankschutz, the_database_and_its_files_are_refused_as_export_import_and_protocol)
{
    Datenbank->VorausprotokollFühren();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
    const QString stamm = Datenbankdatei();
    const Stand vorher = Lesen(stamm);
    ASSERT_FALSE(vorher.log.isEmpty());

    for (const QString endung : {"", "-wal", "-shm"}) {
        const QString datei = stamm + endung;
        SCOPED_TRACE(datei.toStdString());
        dialoge->meldungen.clear();
        for (int befehl = 0; befehl < 3; ++befehl)
            dialoge->dateien.append({datei, QString()});

        fenster->mnuExportA->trigger();
        fenster->mnuImportA->trigger();
        EXPECT_EQ(Uebernahmeprotokoll::DateiWählen(QStringLiteral("Protokoll speichern")),
                  QString());

        EXPECT_EQ(dialoge->texte(), QStringList(3, Stammdateien::Abweisung(datei)));
        EXPECT_EQ(dialoge->dateiwahlen.size(), 6);
        dialoge->dateiwahlen.clear();
    }

    EXPECT_EQ(Lesen(stamm), vorher);
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (10, 'Zehn')");
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Vereine WHERE VNr IN (9, 10)"),
              QVariant(2));
}

} // namespace
