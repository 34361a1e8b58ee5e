#pragma once

#include <QString>
#include <functional>

// Every place where the program waits for the user, or serves the window's events while it
// waits (message, input and file boxes, the real-time window's info frame, the connection wait
// dialog, a pause with events), calls WartenPrüfen first; under the tests every event loop the
// main thread enters (processEvents, a dialog's or a QEventLoop's exec) counts as such a wait
// too, whoever enters it. Such a wait inside an open write transaction would keep every other
// program from writing to the database for as long as the user takes, run the window's own
// events (its close box, its timers) inside the transaction, and lose what the transaction
// staged if the program died meanwhile; one that only reads keeps other programs from
// committing while the file is in its rollback journal. The database layer
// tells whether one is open. The check serves the tests (every suite fails at such a wait); the
// program installs no handler and lets the wait pass, since a release build keeps no
// assertions and a user could do nothing with one.
namespace Wartewaechter {

// The database layer: true while a connection of this process holds a transaction.
void TransaktionsabfrageSetzen(std::function<bool()> abfrage);

// Whether a connection of this process holds a transaction now (false before the database layer
// has told how to ask).
bool TransaktionOffen();

// Tests: what a wait inside a write transaction does; `wo` names the wait. Returns the handler
// it replaces.
using Verstoß = std::function<void(const QString& wo)>;
Verstoß Setzen(Verstoß verstoß);

// Tests: every pass of an event loop of the main thread's event dispatcher (it announces each
// one, in processEvents and in every exec) is a wait named "Ereignisschleife". Call once the
// application object exists.
void EreignisschleifenBewachen();

} // namespace Wartewaechter

// The wait `wo` begins.
void WartenPrüfen(const QString& wo);
