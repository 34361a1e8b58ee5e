// The program's commits beside a busy machine: sperrwachenlauf <file> <commits> <folder>
// opens the database file as the program does (its log, its watch over its own locks) and makes
// <commits> single-row changes, every other one in a transaction of its own, while a process of
// its own takes and gives back locks on 300 files of its own in <folder> as fast as it can.
// Prints "gespeichert <n>" and "abgewiesen <m>", then the first refusal's text, if any.

#include "Datenbankverbindung.h"
#include "Fehler.h"

#include <QString>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int fremdeDateien = 300;

// Never returns: locks and unlocks byte 0 of each file in turn.
[[noreturn]] void Sperren(const std::string& ordner)
{
    int dateien[fremdeDateien];
    for (int i = 0; i < fremdeDateien; ++i) {
        const std::string pfad = ordner + "/fremd" + std::to_string(i);
        dateien[i] = ::open(pfad.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (dateien[i] < 0)
            ::_exit(3);
    }
    for (;;) {
        for (const short art : {F_WRLCK, F_UNLCK})
            for (const int datei : dateien) {
                struct flock sperre = {};
                sperre.l_type = art;
                sperre.l_whence = SEEK_SET;
                sperre.l_len = 1;
                ::fcntl(datei, F_SETLK, &sperre);
            }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    // Before anything starts a thread.
    const pid_t fremder = ::fork();
    if (fremder == 0)
        Sperren(argv[3]);
    if (fremder < 0)
        return 2;
    int gespeichert = 0;
    int abgewiesen = 0;
    QString erste;
    try {
        Datenbankverbindung datenbank(QString::fromUtf8(argv[1]));
        datenbank.VorausprotokollFühren();
        datenbank.Ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS Zeilen (Nummer INTEGER)"));
        const int anzahl = std::stoi(argv[2]);
        for (int i = 0; i < anzahl; ++i) {
            try {
                if (i % 2) {
                    Transaktion transaktion(datenbank);
                    datenbank.Ausführen(QStringLiteral("INSERT INTO Zeilen VALUES (?)"), {i});
                    transaktion.Bestätigen();
                } else {
                    datenbank.Ausführen(QStringLiteral("INSERT INTO Zeilen VALUES (?)"), {i});
                }
                ++gespeichert;
            } catch (const Fehler& fehler) {
                if (erste.isEmpty())
                    erste = fehler.Beschreibung();
                ++abgewiesen;
            }
        }
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "%s\n", fehler.what());
        ::kill(fremder, SIGKILL);
        return 1;
    }
    ::kill(fremder, SIGKILL);
    ::waitpid(fremder, nullptr, 0);
    std::printf("gespeichert %d\nabgewiesen %d\n%s", gespeichert, abgewiesen,
                erste.toUtf8().constData());
    return 0;
}
