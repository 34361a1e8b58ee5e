#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class Datenbankverbindung;

// What the write into a TauRIS terminal reads of a fancier (`Züchter`).
struct Terminalzüchter
{
    qint64 kv = 0;
    qint64 rv = 0;
    qint64 vNr = 0;
    qint64 zNr = 0;
    QString name;
};

// The fancier of that key; throws Fehler 3021 when there is none, 94 for a missing number, 13 for
// one that is none.
Terminalzüchter TerminalzüchterLesen(Datenbankverbindung& db, qint32 id);

// Why a fancier cannot go into a terminal.
enum class Eintragsfehler {
    Keiner,
    Nummern, // `KV` above 999, `RV`, `VNr` or `ZNr` above 99, or any of them negative
    Name,    // a character whose OEM code is below 32 or above 126
};
Eintragsfehler EintragPrüfen(const Terminalzüchter& züchter);

// The frame that writes one fancier with his pigeons' codes: ">1", the length 27 + 15 p, the
// numbers, the name's first 20 characters in the OEM code page padded with blanks, p, the
// codes, ">" and the day, month, two-digit year, weekday (Monday 1), hour, minute and second of
// `jetzt`: 39 + 15 p bytes, numbers high byte first.
QByteArray Schreibrahmen(const Terminalzüchter& züchter, const QList<QByteArray>& sätze,
                         const QDateTime& jetzt);

// What a write into a terminal gives back to its caller.
struct Terminalschreiben
{
    // A terminal answered the first identification with at least 8 bytes, whatever happened
    // afterwards; false when none is configured, the line did not open or none answered, so
    // that the caller can try a control unit instead.
    bool terminal = false;
    // The entries refused by the checks (numbers or name), in the order given: the caller
    // deselects them in its list.
    QList<qint32> abgewählt;
};

// Writes the fanciers `einträge` (keys of `Züchter`, in list order, fancier rows only), each
// with his pigeons (only this year's young birds with `nurJungtauben`), into the connected TauRIS
// terminal: the identification, the checks of every entry, one more identification for every
// further fancier, the overwrite question, then per fancier his frame byte by byte with progress
// through Lauf. The main window is disabled and shows the step's status text while the
// terminal is asked and written; it comes back, and the line is closed, however the run ends.
// Unexpected failures (database, port) show "Fehler <n> ist aufgetreten!".
Terminalschreiben TaurisSchreiben(Datenbankverbindung& db, const QList<qint32>& einträge,
                                  bool nurJungtauben);
