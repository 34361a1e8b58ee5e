// Runs the program's start in a process of its own, as a test needs it when the start is to be
// killed or to run as another user: startlauf <ordner> [<schritt> [schreiben [<befehl>]]]. The
// start runs on the program folder <ordner> offscreen, the intro's wait cut to nothing. Every
// message box is answered (a question with No) and its text written to standard output, a zero
// byte after each, and at the end "weiter" or "beendet". With <schritt>, the process kills
// itself at that step of the start check (the test point "Startprüfung"), a message box
// counting as a step that the kill comes in the middle of; with "schreiben", at that write of
// SQLite into the folder's "Stamm.mdb" instead, before the write is made. With <befehl>
// ("mnuReparieren", "mnuReorg"), that menu command runs instead of the start, on the database
// of a running program that the command has closed, and the writes are those of the command.

#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Testeingriffe.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int schritte = 0;
int abbruchschritt = 0;

void Schritt()
{
    if (++schritte == abbruchschritt)
        ::kill(::getpid(), SIGKILL);
}

// The writes of SQLite into "Stamm.mdb" (its inode: the file is written in place), counted
// through SQLite's own table of system calls.
struct stat stamm = {};
sqlite3_syscall_ptr echtesWrite = nullptr;
sqlite3_syscall_ptr echtesPwrite = nullptr;
sqlite3_syscall_ptr echtesPwrite64 = nullptr;

void StammSchreiben(int datei)
{
    struct stat angaben = {};
    if (::fstat(datei, &angaben) == 0 && angaben.st_dev == stamm.st_dev &&
        angaben.st_ino == stamm.st_ino)
        Schritt();
}

ssize_t Write(int datei, const void* bytes, size_t länge)
{
    StammSchreiben(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(echtesWrite)(datei, bytes,
                                                                                länge);
}

ssize_t Pwrite(int datei, const void* bytes, size_t länge, off_t stelle)
{
    StammSchreiben(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(echtesPwrite)(
        datei, bytes, länge, stelle);
}

ssize_t Pwrite64(int datei, const void* bytes, size_t länge, off64_t stelle)
{
    StammSchreiben(datei);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(echtesPwrite64)(
        datei, bytes, länge, stelle);
}

void SchreibenZählen(const QString& datei)
{
    ::stat(QFile::encodeName(datei).constData(), &stamm);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const auto ersetzen = [vfs](const char* name, sqlite3_syscall_ptr& echt, auto* eigen) {
        echt = vfs->xGetSystemCall(vfs, name);
        if (echt)
            vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(eigen));
    };
    ersetzen("write", echtesWrite, &Write);
    ersetzen("pwrite", echtesPwrite, &Pwrite);
    ersetzen("pwrite64", echtesPwrite64, &Pwrite64);
}

class Antwortende : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int stil, const QString&) override
    {
        Schritt();
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()) + 1, stdout);
        std::fflush(stdout);
        return (stil & 7) == vbOKOnly ? vbOK : vbNo;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Programmordner::Setzen(QString::fromLocal8Bit(argv[1]));
    abbruchschritt = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool schreiben = argc > 3 && std::strcmp(argv[3], "schreiben") == 0;
    DialogdienstSetzen(std::make_shared<Antwortende>());
    Zeitdienst::WartefaktorSetzen(0.0);
    if (argc > 4) {
        ProgrammIni.File(Programmordner::VorhandeneDatei(QStringLiteral("Brevolux.ini")));
        // Opened and closed as the command closes it first: the writes counted are the
        // command's own.
        StammdatenbankÖffnen();
        Datenbank.reset();
        SchreibenZählen(Programmordner::Datenbankdatei());
        if (std::strcmp(argv[4], "mnuReparieren") == 0)
            mnuReparieren_Click();
        else
            mnuReorg_Click();
        Datenbank.reset();
        std::fputs("weiter", stdout);
        return 0;
    }
    if (schreiben)
        SchreibenZählen(Programmordner::Datenbankdatei());
    else
        Testeingriffe::Setzen([](const QString& stelle, const QString&) {
            if (stelle == QStringLiteral("Startprüfung"))
                Schritt();
        });
    bool weiter = false;
    {
        FRMMAIN hauptfenster;
        weiter = hauptfenster.Form_Load();
        // The shutdown puts the database to rest, as the program's end does.
        if (weiter)
            hauptfenster.close();
    }
    std::fputs(weiter ? "weiter" : "beendet", stdout);
    return 0;
}
