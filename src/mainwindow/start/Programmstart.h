#pragma once

class FRMMAIN;

// The start-up of the main window, in its fixed order: lock the program folder against a second
// instance (making and installing a new one under the lock, Ordnerstart), show the window, bind the
// settings, find, check, repair and open "Stamm.mdb" (offering a restore when it is missing or
// damaged), the intro, the schema upgrade, the association record on the first start, club 100, the
// young-birds option, the two online checks and the race schedule.
namespace Programmstart {

// Runs the start-up on the constructed main window. False when the program ends at once
// (second instance, no database, a refused restore, any other error after its message): no
// shutdown step may run then, so that [Brevolux] Started keeps "False" where it was written.
// Also false, without a message, once the main window was closed: the start-up stops after
// the step that was running, and the window's shutdown follows.
bool Ausführen(FRMMAIN& hauptfenster);

} // namespace Programmstart
