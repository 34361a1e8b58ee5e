#pragma once

#include <QString>

// The outside tools that the main window starts: the remote-support tool behind "PLOVA-Support"
// and the Zarvex clock's download tool. The old program ran Windows programs of the program
// folder; here each tool is a program path of the program ini, section [Brevolux], so that the
// office names the remote-support program it uses (or a small script).
namespace Hilfsprogramme {

inline const QString Abschnitt = QStringLiteral("Brevolux");

struct Werkzeug
{
    // Its key in the section.
    QString schlüssel;
    // Its default: a path in the program folder, joined with "/".
    QString vorgabe;
    // What messages call it, at the start of a sentence.
    QString bezeichnung;
};

inline const Werkzeug Fernwartung{QStringLiteral("SupportProgramm"),
                                  QStringLiteral("TeamViewerQS.exe"),
                                  QStringLiteral("Das Fernwartungsprogramm")};
inline const Werkzeug ZarvexDownload{QStringLiteral("ZarvexDownloadProgramm"),
                                     QStringLiteral("Zarvex/Updrill.exe"),
                                     QStringLiteral("Das Download-Programm des Zarvex")};

// The path the tool is looked for at: its key's value, a relative one taken in the program
// folder, else its default there; each part of a path in the program folder matched without
// regard to case.
QString Pfad(const Werkzeug& werkzeug);

// Starts the tool at its path without arguments and returns at once (Außenprogramm::Starten).
// A missing file, or a start that fails, shows a message naming the path and the key that
// sets it, with an exclamation icon; nothing is started then.
void Starten(const Werkzeug& werkzeug);

} // namespace Hilfsprogramme
