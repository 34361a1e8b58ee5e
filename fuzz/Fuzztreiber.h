#pragma once

#include <QByteArray>
#include <QList>

// The driver of a fuzz target built without libFuzzer: `eingaben` inputs (argument 1, default
// 200,000) from a fixed seed (argument 2, default 1), each handed to the target's
// LLVMFuzzerTestOneInput: first every prefix of each template, then random mutations of the
// templates (bytes changed, inserted, removed, the rest cut off) and random bytes. Prints the
// count taken; returns the exit code. With "--vorlagen DIR" it only writes each template into
// a file in DIR, the seed corpus of a libFuzzer run of the same target.
int Fuzzlauf(int argc, char** argv, const QList<QByteArray>& vorlagen);
