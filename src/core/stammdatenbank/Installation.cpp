#include "Installation.h"

#include "Dateioperationen.h"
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

// Where the installation builds "Stamm.mdb" before it gives it its name: a start killed
// meanwhile leaves no "Stamm.mdb" that is not whole, and the next one starts over.
QString Arbeitsdatei(const QString& ordner)
{
    return QDir(ordner).filePath(Programmordner::Datenbankname + QStringLiteral(".neu"));
}

// The file under the passing name and what SQLite keeps beside it.
QStringList Arbeitsdateien(const QString& ordner)
{
    const QString arbeit = Arbeitsdatei(ordner);
    return QStringList{arbeit} + Stammdateien::Begleitdateien(arbeit);
}

// Whether the folder holds nothing but the entries named in `eigene` and what an installation
// killed there left.
bool Unbenutzt(const QString& ordner, const QStringList& eigene)
{
    QStringList einträge = QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
    for (const QString& name : eigene)
        einträge.removeAll(name);
    for (const QString& datei : Arbeitsdateien(ordner))
        einträge.removeAll(QFileInfo(datei).fileName());
    return einträge.isEmpty();
}

} // namespace

namespace Installation {

void DatenbankAnlegen(const QString& datei)
{
    // What SQLite leaves beside a file it could not finish goes with it, but only what this
    // call made; beside the file a link leads to, where SQLite keeps it.
    QStringList neueBegleiter;
    for (const QString& begleiter : Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(datei)))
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
    const QString arbeit = Arbeitsdatei(ordner);
    bool eingesetzt = false;
    try {
        // What a killed installation left under the passing name is its own work: it starts
        // over.
        for (const QString& datei : Arbeitsdateien(ordner))
            DateiEntfernen(datei);
        DatenbankAnlegen(arbeit);
        // A mark of its own from the installation on, no other file's: the journal of the first
        // run's first change (its switch into the log) then holds an image of page 1 with it,
        // which ties that journal to this file for certain (Startprüfung).
        Datenbankverbindung(arbeit).MarkeFortsetzen({});
        eingesetzt = DateiUmbenennenOhneErsetzen(
            arbeit, QDir(ordner).filePath(Programmordner::Datenbankname));
    } catch (...) {
        // Only what this call made: its files, and a folder created here when nothing else
        // lies in it, so that one another program has begun to use stays with what is in it.
        for (const QString& datei : Arbeitsdateien(ordner))
            QFile::remove(datei);
        if (neuerOrdner)
            QDir().rmdir(ordner);
        throw;
    }
    // A "Stamm.mdb" that came from elsewhere meanwhile is left as it is.
    if (!eingesetzt)
        QFile::remove(arbeit);
    return eingesetzt;
}

} // namespace Installation
