#pragma once

#include <QString>

// Where the update server keeps the federation's release-site file.
inline const QString VerbandsdateiPfad = QStringLiteral("verbandsorte/Verbandsorte.mdb");

// "Verbandsorte" of the import menu, also run by the start-up when the update server holds a
// newer list: downloads the federation's release-site file from the update server, or, when
// that gives no database (no server, no answer, 501 bytes or fewer, neither database format),
// lets the user choose one; places it as "VOrte.mdb" in the program folder, imports it into
// the open Datenbank (VerbandsorteImportieren) and reports "Verbandsorte Import durchgeführt";
// when the file could not be deleted afterwards, a notice that names it follows. An update
// server whose address names a file of the program (Versionsprüfung::ServerZulassen) is refused
// with a message, and nothing else happens.
// A failure shows "Fehler <n> ist in der Prozedur 'ImportA' aufgetreten!"; the old rows stay.
// True when the list was imported; false after a failure, a cancelled dialog or a chosen file
// that is empty.
bool mnuVorte_Click();
