#include "Installation.h"

#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"
#include "Programmordner.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Installation {

void DatenbankAnlegen(const QString& datei)
{
    try {
        auto datenbank = Datenbankverbindung::Anlegen(datei);
        Schema::BasistabellenAnlegen(*datenbank);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::DatenbankExistiert)
            QFile::remove(datei);
        throw;
    }
}

bool ProgrammordnerAnlegen(const QString& ordner)
{
    const QFileInfo info(ordner);
    const bool neuerOrdner = !info.exists();
    // A folder made empty for the program is a new installation too; anything in it (hidden
    // files included) means it is someone's folder.
    if (!neuerOrdner &&
        (!info.isDir() || !QDir(ordner).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot)))
        return false;
    if (neuerOrdner && !QDir().mkpath(ordner))
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    try {
        DatenbankAnlegen(QDir(ordner).filePath(Programmordner::Datenbankname));
    } catch (...) {
        // DatenbankAnlegen removes its file: an existing folder is empty again.
        if (neuerOrdner)
            QDir(ordner).removeRecursively();
        throw;
    }
    return true;
}

} // namespace Installation
