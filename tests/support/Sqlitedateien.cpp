/*
 * Looks at database files that may be open in this process without giving up its locks, and finds
 * out which side files SQLite uses for a name. Reading goes through SQLite's file layer, and lock
 * checks go through stat and /proc, so neither opens a descriptor of its own on the file. The
 * names come from a short-lived connection that is switched into the log mode and back, which
 * Verlinken also uses to check a link it has just made. Failures are reported to the test and an
 * empty or partial result is returned, so callers keep running.
 */
#include "Sqlitedateien.h"

#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray DurchSqliteLesen(const QString& datei)
{
    QByteArray bytes;
    try {
        Datenbankdatei::DurchSqliteLesen(datei,
                                         [&bytes](const QByteArray& stück) { bytes += stück; });
    } catch (const Fehler& fehler) {
        ADD_FAILURE() << "cannot read " << datei.toStdString() << ": "
                      << fehler.Beschreibung().toStdString();
        // Pieces may have arrived before the error; they are dropped so that no caller takes a
        // torso for the file.
        return {};
    }
    return bytes;
}

void DurchSqliteKopieren(const QString& datei, const QString& ziel)
{
    // After a failed read this passes on an empty array, with the test already marked as failed.
    DateiSchreiben(ziel, DurchSqliteLesen(datei));
}

Laufmarken OffeneKopfmarken(const QString& datei)
{
    const std::optional<Datenbankdatei::Kopfstand> kopf =
        Datenbankdatei::Kopfdaten(DurchSqliteLesen(datei));
    if (!kopf) {
        ADD_FAILURE() << "no database header in " << datei.toStdString();
        return {};
    }
    return kopf->marken;
}

bool EigeneSperre(const QString& datei)
{
    // stat follows symbolic links, so a link's name matches descriptors of the file it leads to.
    struct stat angaben = {};
    if (::stat(QFile::encodeName(datei).constData(), &angaben) != 0)
        return false;
    // The lock lines of the process's own descriptors of the file ("lock:\t1: POSIX  ADVISORY
    // READ 4711 fd:01:123456 128 128"); a lock waited for has "->" after its number.
    for (const QString& nummer :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Device and inode together identify the file whatever name it was opened by. The listing
        // can hold a number that is closed by now, such as the one used to read the folder; fstat
        // fails on it and it is skipped.
        struct stat offen = {};
        if (::fstat(nummer.toInt(), &offen) != 0 || offen.st_dev != angaben.st_dev ||
            offen.st_ino != angaben.st_ino)
            continue;
        for (const QByteArray& zeile :
             Dateiinhalt(QStringLiteral("/proc/self/fdinfo/") + nummer).split('\n'))
            if (zeile.startsWith("lock:") && !zeile.contains("->"))
                return true;
    }
    return false;
}

namespace {

// Every name in `ordner`, as paths from it.
QStringList AlleNamen(const QString& ordner)
{
    QStringList namen;
    for (const QString& name : QDir(ordner).entryList(QDir::AllEntries | QDir::System |
                                                      QDir::Hidden | QDir::NoDotAndDotDot))
        namen << QDir(ordner).filePath(name);
    return namen;
}

} // namespace

Sqlitenamen SqliteNamen(const QString& datei)
{
    sqlite3* db = nullptr;
    // Set up before opening because SQLite usually hands out a handle even when opening fails, and
    // that one must be closed too; closing null does nothing.
    const auto schließen = qScopeGuard([&db] { sqlite3_close_v2(db); });
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "SQLite cannot open " << datei.toStdString();
        return {};
    }
    const char* name = sqlite3_db_filename(db, "main");
    // The name pointers belong to the connection, so they are turned into strings of their own
    // before the guard closes it.
    Sqlitenamen namen{QFile::decodeName(name),
                      QFile::decodeName(sqlite3_filename_journal(name)),
                      QFile::decodeName(sqlite3_filename_wal(name)),
                      {}};
    // The one file besides the log that comes up in the file's folder (where no index comes
    // up, the test fails).
    const QString umkreis = QFileInfo(namen.datei).absolutePath();
    // Must be listed before the log mode starts: with x.mdb there before and x.mdb, x.mdb-wal and
    // x.mdb-shm after, leaving out the old names and the log yields x.mdb-shm.
    const QStringList vorher = AlleNamen(umkreis);
    // The SELECT makes SQLite read in the new mode, which brings up the log and its index. A mode
    // that cannot be changed need not be an error here; the check of the new names below catches
    // it.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; SELECT count(*) FROM sqlite_master", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "no log mode on " << datei.toStdString() << ": " << sqlite3_errmsg(db);
        return namen;
    }
    QStringList neu;
    for (const QString& eintrag : AlleNamen(umkreis))
        if (!vorher.contains(eintrag) && eintrag != namen.log)
            neu << eintrag;
    if (neu.size() != 1 || !AlleNamen(umkreis).contains(namen.log))
        ADD_FAILURE() << "in the log mode came up beside the log: " << neu.join(' ').toStdString();
    else
        namen.index = neu.first();
    // Done while this is the only connection, as leaving the log mode needs the file to itself.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return namen;
}

void PrintTo(Verweis verweis, std::ostream* aus)
{
    *aus << (verweis == Verweis::Keiner    ? "unlinked"
             : verweis == Verweis::Absolut ? "absolute_link"
                                           : "relative_link");
}

Sqlitenamen Verlinken(const QString& datei, const QString& ordner, Verweis verweis)
{
    if (verweis == Verweis::Keiner)
        return {};
    // `ordner` must exist, or its canonical path is empty. The canonical form is needed for the
    // comparison with SQLite's own name at the end, which has links resolved.
    const QString ziel = QFileInfo(ordner).canonicalFilePath() + QStringLiteral("/real.mdb");
    // QFile::rename does not overwrite, so an old target has to go first; a journal or log left
    // beside it could be taken for the new file's.
    for (const char* endung : {"", "-journal", "-wal", "-shm"})
        QFile::remove(ziel + QLatin1String(endung));
    if (!QFile::rename(datei, ziel)) {
        ADD_FAILURE() << "cannot move " << datei.toStdString() << " to " << ziel.toStdString();
        return {};
    }
    // The system resolves a relative link from the real folder, so links in the folder's path are
    // resolved first: from /tmp/a to /tmp/b/real.mdb the text is ../b/real.mdb.
    const QString hier = QFileInfo(QFileInfo(datei).absolutePath()).canonicalFilePath();
    const QString text = verweis == Verweis::Relativ ? QDir(hier).relativeFilePath(ziel) : ziel;
    if (text.startsWith('/') != (verweis == Verweis::Absolut) ||
        ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(datei).constData()) != 0) {
        ADD_FAILURE() << "no link " << datei.toStdString() << " to " << text.toStdString();
        return {};
    }
    // Only after the link stands: SqliteNamen creates a missing file and would put a new database
    // at `datei`.
    const Sqlitenamen namen = SqliteNamen(datei);
    EXPECT_EQ(namen.datei, ziel);
    return namen;
}
