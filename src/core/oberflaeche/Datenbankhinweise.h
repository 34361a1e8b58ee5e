#pragma once

// What the database layer has to tell the clerk (its lock watch cannot see the program's locks,
// once a run) reaches him from here, as a message outside any transaction: the layer itself
// shows nothing on his screen.

// Shows the notice that waits, if any. Call where no transaction is open.
void DatenbankhinweiseZeigen();

// While on, a notice that arises later is shown at the next pass of the event loop, which the
// program never enters inside a transaction. The application turns it on for its lifetime.
void DatenbankhinweiseAnmelden(bool an);
