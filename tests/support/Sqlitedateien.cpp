#include "Sqlitedateien.h"

#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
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
        return {};
    }
    return bytes;
}

void DurchSqliteKopieren(const QString& datei, const QString& ziel)
{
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
