#pragma once

#include <QString>
#include <QStringList>

// How the killed run wrote (see Abbruchzeugenprogramm.cpp).
enum class Abbruchweise {
    Programm,        // through the write-ahead log, each statement committed
    Journal,         // one unfinished transaction, its rollback journal written out
    FremdesProgramm, // as Programm, but as another program writes: without the program's marks
};

// Runs the statements on the database file in a process of its own that is killed before it
// closes the file, and leaves what the kill leaves beside it; a failure fails the test.
void AbgebrochenSchreiben(const QString& datei, Abbruchweise weise, const QStringList& sql);
