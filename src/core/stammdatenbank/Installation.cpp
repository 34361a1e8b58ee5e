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
    if (QFileInfo::exists(ordner))
        return false;
    if (!QDir().mkpath(ordner))
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    try {
        DatenbankAnlegen(QDir(ordner).filePath(Programmordner::Datenbankname));
    } catch (...) {
        QDir(ordner).removeRecursively();
        throw;
    }
    return true;
}

} // namespace Installation
