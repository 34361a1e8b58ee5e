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

// As another program writes through its log (SQLite's own, without the program's marks), killed
// with a reader: the statements of `geschrieben`, each committed, then a checkpoint that writes
// them into the file while the reader keeps the log from being begun again, then those of
// `offen`. The log holds all of them, its index counts the first ones as written into the file;
// what the kill leaves stays beside the file. A failure fails the test.
void TeilweiseEingeschrieben(const QString& datei, const QStringList& geschrieben,
                             const QStringList& offen);
