#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of the program. It is read before any window exists, so that
// "--help" and "--version" work without a display and without touching the program folder.
struct Befehlszeile
{
    // The folder given with "--ordner DIR" or "--ordner=DIR"; "" when none (the program folder
    // then comes from BREVOLUX_ORDNER or the user's data folder).
    QString ordner;
    // Set when the program ends at once: 0 after "--help" or "--version", 2 for an argument it
    // does not know. Not set: the program starts.
    std::optional<int> ende;
    // What to print then: on stdout when ende is 0, on stderr otherwise.
    QString ausgabe;
};

// Reads the arguments, the program's own path first; they are taken in order, and the first
// "--help", "--version" or faulty argument decides.
Befehlszeile BefehlszeileLesen(const QStringList& argumente);
