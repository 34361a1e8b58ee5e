#include "Sqlitedateien.h"

#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

QByteArray DurchSqliteLesen(const QString& datei)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::vector<char> speicher(static_cast<size_t>(vfs->szOsFile));
    auto* offen = reinterpret_cast<sqlite3_file*>(speicher.data());
    // SQLite keeps the name for as long as the file is open, and reads past its end for
    // parameters.
    const QByteArray name = QFile::encodeName(datei) + QByteArray(4, '\0');
    int art = 0;
    if (vfs->xOpen(vfs, name.constData(), offen, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                   &art) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << datei.toStdString();
        return {};
    }
    sqlite3_int64 länge = 0;
    QByteArray bytes;
    if (offen->pMethods->xFileSize(offen, &länge) == SQLITE_OK) {
        bytes.resize(länge);
        if (länge > 0 &&
            offen->pMethods->xRead(offen, bytes.data(), static_cast<int>(länge), 0) != SQLITE_OK) {
            ADD_FAILURE() << "cannot read " << datei.toStdString();
            bytes.clear();
        }
    }
    offen->pMethods->xClose(offen);
    return bytes;
}

void DurchSqliteKopieren(const QString& datei, const QString& ziel)
{
    DateiSchreiben(ziel, DurchSqliteLesen(datei));
}

Laufmarken OffeneKopfmarken(const QString& datei)
{
    const QByteArray kopf = DurchSqliteLesen(datei);
    if (kopf.size() < 100) {
        ADD_FAILURE() << "no database header in " << datei.toStdString();
        return {};
    }
    return {qFromBigEndian<qint32>(kopf.constData() + 60),
            qFromBigEndian<qint32>(kopf.constData() + 68)};
}

bool EigeneSperre(const QString& datei)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(datei).constData(), &angaben) != 0)
        return false;
    // The lock lines of the process's own descriptors of the file ("lock:\t1: POSIX  ADVISORY
    // READ 4711 fd:01:123456 128 128"); a lock waited for has "->" after its number.
    for (const QString& nummer :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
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
