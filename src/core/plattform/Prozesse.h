#pragma once

#include <QList>
#include <QString>
#include <optional>

// The running processes as /proc shows them, and the ending of one by its id.
namespace Prozesse {

struct Prozess
{
    quint32 id = 0;
    // The file-name parts (after the last "/" or "\") of the program file (/proc/<id>/exe)
    // and of the first argument (a Windows path under an emulation layer); "" where the
    // system does not tell (another user's process, a process that has ended).
    QString programmdatei;
    QString erstesArgument;
    // For an interpreter (a shell, python, perl, env, a compatibility layer's loader such as
    // wine): the file-name part of the script it runs, its first argument after the first that
    // is neither an option ("-…") nor the name of an interpreter; "" for any other process.
    QString skript;
};

// The processes in ascending id; nothing when /proc cannot be read. While a folder is set
// (EingrenzenAuf), only processes whose program file, or the script an interpreter runs, lies
// in it or below.
std::optional<QList<Prozess>> Liste();

// Sends the process SIGTERM (an exit code cannot be chosen here); nothing is reported.
void Beenden(quint32 id);

// Tests: only the processes started from `ordner` are listed, so that a test never sees the
// programs of another test running beside it; "" lists all again.
void EingrenzenAuf(const QString& ordner);

} // namespace Prozesse
