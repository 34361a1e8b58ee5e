// A run of the program that is killed while it has a database open: abbruchzeuge <file> <way>
// <sql>... runs the statements on the file and then kills itself before it closes the file.
// <way> "programm": as the program writes, through the write-ahead log, each statement
// committed (the log with the last commits stays beside the file). "fremd": the same as another
// program writes, without the program's marks. "journal": all statements in one transaction
// with a small cache, so that the rollback journal is written out before the end (the journal of
// the unfinished transaction stays beside the file).

#include "Datenbankverbindung.h"

#include <QString>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QString weise = QString::fromUtf8(argv[2]);
    try {
        Datenbankverbindung datenbank(QString::fromUtf8(argv[1]));
        if (weise == QLatin1String("programm")) {
            datenbank.VorausprotokollFühren();
        } else if (weise == QLatin1String("fremd")) {
            datenbank.Ausführen(QStringLiteral("PRAGMA journal_mode=WAL"));
        } else if (weise == QLatin1String("journal")) {
            datenbank.Ausführen(QStringLiteral("PRAGMA cache_size=2"));
            datenbank.Ausführen(QStringLiteral("BEGIN"));
        } else {
            return 2;
        }
        for (int i = 3; i < argc; ++i)
            datenbank.Ausführen(QString::fromUtf8(argv[i]));
        ::kill(::getpid(), SIGKILL);
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "%s\n", fehler.what());
    }
    return 1;
}
