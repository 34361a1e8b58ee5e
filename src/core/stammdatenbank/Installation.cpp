#include "Installation.h"

#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"
#include "Programmordner.h"
#include "Schema.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether the folder holds nothing but the entries named in `eigene`.
bool Unbenutzt(const QString& ordner, const QStringList& eigene)
{
    QStringList einträge = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
    for (const QString& name : eigene)
        einträge.removeAll(name);
    return einträge.isEmpty();
}

} // namespace

namespace Installation {

void DatenbankAnlegen(const QString& datei)
{
    // What SQLite leaves beside a file it could not finish goes with it, but only what this
    // call made.
    QStringList neueBegleiter;
    for (const QString& begleiter : Stammdateien::Begleitdateien(datei))
        if (!QFileInfo(begleiter).exists() && !QFileInfo(begleiter).isSymLink())
            neueBegleiter.append(begleiter);
    try {
        auto datenbank = Datenbankverbindung::Anlegen(datei);
        Eingriff(QStringLiteral("Installation angelegt"), datei);
        Schema::BasistabellenAnlegen(*datenbank);
    } catch (const Fehler& fehler) {
        // The connection is closed by now: nothing but SQLite had the files open.
        if (fehler.Nummer() != Fehlernummer::DatenbankExistiert) {
            QFile::remove(datei);
            for (const QString& begleiter : neueBegleiter)
                QFile::remove(begleiter);
        }
        throw;
    }
}

bool ProgrammordnerAnlegen(const QString& ordner, const QStringList& eigene)
{
    const QFileInfo info(ordner);
    const bool neuerOrdner = !info.exists();
    // A folder made empty for the program is a new installation too; anything in it (hidden
    // files included) but the start's own files means it is someone's folder.
    if (!neuerOrdner && (!info.isDir() || !Unbenutzt(ordner, eigene)))
        return false;
    if (neuerOrdner && !QDir().mkpath(ordner))
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    try {
        DatenbankAnlegen(QDir(ordner).filePath(Programmordner::Datenbankname));
    } catch (...) {
        // DatenbankAnlegen removes its files; a folder made here goes when nothing else lies in
        // it, so that one another program has begun to use stays with what is in it.
        if (neuerOrdner)
            QDir().rmdir(ordner);
        throw;
    }
    return true;
}

} // namespace Installation
