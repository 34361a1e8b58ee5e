#pragma once

#include <optional>

class Drucker;

// What every printed list does with the printer before its first line, and the main window's
// printer set-up command.
namespace Druckerdienst {

// The printer check: false, after the message "Im System ist kein Drucker installiert!",
// when no printer is installed, and after the refusal when it would print into a file of the
// database (DruckzielZulassen).
bool DruckerPrüfen(Drucker& drucker);

// The paper check: the lines per page, 50 on A4 and 55 on German standard fanfold; on other
// paper the user is asked whether to go on: 55 on Yes, nothing on No.
std::optional<int> ZeilenProSeite(Drucker& drucker);

// The number of pages for that many records at that many lines per page (a page begun counts).
int Seitenzahl(int datensätze, int zeilenProSeite);

// The font set-up: "Courier New" at `punkte` points (the lists 10, the preview's pages 8.9),
// not bold, when the printer has it; otherwise the printer keeps its font, without a message.
void SchriftEinrichten(Drucker& drucker, double punkte = 10);

} // namespace Druckerdienst

// "&Drucker einrichten / festlegen...": the print dialog in its set-up form, where the user
// chooses the printer and paper of all later printing; without a printer the message "In Ihrem
// System ist noch kein Drucker installiert!". Failures pass without a message.
void mnuDrucker_Click();
