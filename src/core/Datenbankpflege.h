#pragma once

// Repairs "Stamm.mdb" and then reorganises it; copes with no database being open and leaves
// Datenbank open again. Shows its own messages and returns normally.
void mnuReparieren_Click();

// Empties the evaluation's result tables, compacts "Stamm.mdb" and reopens it as Datenbank.
void mnuReorg_Click();
