#pragma once

// SQLite's writes seen where its own file layer makes them: its table of system calls ("write",
// "pwrite", "pwrite64") is set so that each write hands its descriptor to `vorher` before it is
// made. For a process of its own (a test's child, a stand-in program): every connection of the
// process writes so from then on.
void SqliteSchreibenBeobachten(void (*vorher)(int datei));
