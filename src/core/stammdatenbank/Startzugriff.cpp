// The start's check that SQLite can use the database's files: the file, what SQLite keeps beside
// it, and the folder it makes them in (Startprüfung::SchreibbarPrüfen).

#include "Startpruefung.h"

#include "Dateioperationen.h"
#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Programmordner.h"
#include "Stammdateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Genannt(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// Opened for writing or reading and closed again, which changes nothing: the system answers as
// it will when the program uses the file, for root as for anyone. The failure's errno, 0 when
// the file opens or is not there.
int Unzugänglich(const QString& datei, int art)
{
    const int offen = ::open(QFile::encodeName(datei).constData(), art | O_CLOEXEC);
    if (offen >= 0) {
        ::close(offen);
        return 0;
    }
    return errno == ENOENT ? 0 : errno;
}

bool Verweigert(int grund)
{
    return grund == EACCES || grund == EPERM || grund == EROFS;
}

// Why a file cannot be written, `sonst` when it is not the medium.
QString Warum(int grund, const QString& sonst)
{
    return grund == EROFS ? QStringLiteral("Sie liegt auf einem schreibgeschützten Datenträger.")
                          : sonst;
}

const QString Neustart = QStringLiteral(", und starten Sie das Programm dann neu.");

void DateiPrüfen(const QString& stamm)
{
    const int schreiben = Unzugänglich(stamm, O_WRONLY);
    const int grund = schreiben ? schreiben : Unzugänglich(stamm, O_RDONLY);
    if (grund && !Verweigert(grund))
        DateifehlerWerfen(std::error_code(grund, std::generic_category()), stamm);
    if (schreiben)
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Die Datenbank \"%1\" kann nicht beschrieben werden: %2 Das "
                                    "Programm hat nichts an ihr geändert.\nHeben Sie den "
                                    "Schreibschutz auf%3")
                         .arg(Genannt(stamm),
                              Warum(grund, QStringLiteral("Die Datei ist schreibgeschützt, oder "
                                                          "Sie haben nicht das Recht, sie zu "
                                                          "ändern.")),
                              Neustart));
    if (grund)
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Die Datenbank \"%1\" kann nicht gelesen werden: Sie haben "
                                    "nicht das Recht dazu. Das Programm hat nichts an ihr "
                                    "geändert.")
                         .arg(Genannt(stamm)));
}

// A name beside the file that is a symbolic link: SQLite opens the files it keeps there only
// by their own names, and fails on the first change with a message that names none. Whether it
// opens it is asked of SQLite's own file layer.
void VerweisPrüfen(const QString& sqlitedatei, const QString& datei)
{
    if (Datenbankdatei::BegleiterÖffnet(datei))
        return;
    const QString ziel = QFileInfo(datei).symLinkTarget();
    const bool insLeere = !QFileInfo::exists(datei);
    const QString was =
        insLeere
            ? QStringLiteral("ein Verweis, der ins Leere führt (auf \"%1\")").arg(Genannt(ziel))
            : QStringLiteral("ein Verweis auf die Datei \"%1\"").arg(Genannt(ziel));
    const QString bleibt = insLeere
                               ? QStringLiteral("die Datenbank bleibt dabei erhalten")
                               : QStringLiteral("die Datenbank und die Datei, zu der er führt, "
                                                "bleiben dabei erhalten");
    throw Fehler(
        Fehlernummer::Zugriffverweigert,
        QStringLiteral("Neben der Datenbank \"%1\" liegt unter dem Namen \"%2\" %3. "
                       "SQLite legt diese Datei dort selbst an und öffnet sie nicht über "
                       "einen Verweis, so dass das Programm die Datenbank nicht öffnen "
                       "kann. Das Programm hat nichts geändert.\nEntfernen Sie den "
                       "Verweis (%4)%5")
            .arg(Genannt(sqlitedatei), QFileInfo(datei).fileName(), was, bleibt, Neustart));
}

// SQLite reads and writes them with the file: one it may not would fail the first change with a
// message that names neither.
void BegleiterPrüfen(const QString& sqlitedatei)
{
    for (const QString& datei : Stammdateien::Begleitdateien(sqlitedatei)) {
        struct stat eintrag = {};
        if (::lstat(QFile::encodeName(datei).constData(), &eintrag) == 0 &&
            S_ISLNK(eintrag.st_mode))
            VerweisPrüfen(sqlitedatei, datei);
        const int grund = Unzugänglich(datei, O_RDWR);
        if (!grund)
            continue;
        if (!Verweigert(grund))
            DateifehlerWerfen(std::error_code(grund, std::generic_category()), datei);
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Neben der Datenbank \"%1\" liegt die Datei \"%2\", die das "
                                    "Programm mit ihr lesen und beschreiben muss, aber nicht "
                                    "darf: %3 Das Programm hat an beiden nichts geändert.\nLassen "
                                    "Sie die Rechte an der Datei so setzen, dass Sie sie lesen "
                                    "und beschreiben dürfen%4")
                         .arg(Genannt(sqlitedatei), QFileInfo(datei).fileName(),
                              Warum(grund, QStringLiteral("Sie gehört einem anderen Benutzer, "
                                                          "oder sie ist schreibgeschützt.")),
                              Neustart));
    }
}

// SQLite makes its log and the log's index in the file's folder at every opening, its journal
// at the first change in the rollback mode, and removes them again: a folder that takes no new
// file (one where a link "Stamm.mdb" leads, that only the file itself is open to) fails the
// opening with a message that names nothing. The kernel judges it for this user (access).
void OrdnerPrüfen(const QString& sqlitedatei)
{
    const QString ordner = QFileInfo(sqlitedatei).absolutePath();
    const int grund = ::access(QFile::encodeName(ordner).constData(), W_OK | X_OK) == 0 ? 0 : errno;
    if (!Verweigert(grund))
        return;
    const QString warum = grund == EROFS
                              ? QStringLiteral("Er liegt auf einem schreibgeschützten Datenträger.")
                              : QStringLiteral("Sie haben nicht das Recht dazu.");
    QStringList namen;
    for (const QString& datei : Stammdateien::Begleitdateien(sqlitedatei))
        namen.append(QFileInfo(datei).fileName());
    throw Fehler(Fehlernummer::Zugriffverweigert,
                 QStringLiteral("Im Ordner \"%1\" der Datenbank \"%2\" kann das Programm keine "
                                "Dateien anlegen: %3 Dort legt SQLite neben der Datenbank ihr "
                                "Journal, ihr Protokoll und dessen Index an (\"%4\"). Das Programm "
                                "hat nichts geändert.\nLassen Sie die Rechte an dem Ordner so "
                                "setzen, dass Sie darin Dateien anlegen und löschen dürfen, oder "
                                "legen Sie die Datenbank in einen Ordner, in dem Sie das dürfen%5")
                     .arg(Genannt(ordner), Genannt(sqlitedatei), warum,
                          namen.join(QStringLiteral("\", \"")), Neustart));
}

} // namespace

namespace Startprüfung {

void SchreibbarPrüfen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    DateiPrüfen(stamm);
    // Where SQLite keeps them: beside the file a link "Stamm.mdb" leads to.
    const QString sqlitedatei = Stammdateien::Sqlitedatei(stamm);
    BegleiterPrüfen(sqlitedatei);
    OrdnerPrüfen(sqlitedatei);
}

} // namespace Startprüfung
