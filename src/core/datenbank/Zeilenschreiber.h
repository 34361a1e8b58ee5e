#pragma once

#include "Seitenbild.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace Datenbankdatei {

// A value as SQLite gives it, copied.
Zellwert ZellwertVon(sqlite3_value* wert);

// Binds `werte` to the parameters of the insert `schreiben` in order and runs it; false where the
// row breaks a rule of the table (damaged values), which loses it as an unreadable one.
bool ZeileSchreiben(sqlite3_stmt* schreiben, const Zellwert* werte, int anzahl);

// Writes the rows a scan hands it into a new file, in a thread of its own while the scan reads
// on: inserting a row takes about as long as reading and judging it. Each row's values are
// copied as SQLite gives them (the scan's own change with its next step) and bound to
// `schreiben` in the order of its parameters, the key first. The statement's connection belongs
// to the writing thread until Ende.
class Zeilenschreiber
{
public:
    Zeilenschreiber(sqlite3_stmt* schreiben, int spalten);
    // Waits for the thread; rows not yet written are dropped.
    ~Zeilenschreiber();
    Zeilenschreiber(const Zeilenschreiber&) = delete;
    Zeilenschreiber& operator=(const Zeilenschreiber&) = delete;

    // The row the scan `lesen` stands on.
    void Aufnehmen(sqlite3_stmt* lesen);

    // Once every row is written: the keys of those that went in, in the order they came, and
    // whether each went in (a row that breaks a rule of the table does not). Throws what the
    // writing threw.
    std::vector<qint64> Ende(bool& alle);

private:
    using Stapel = std::vector<Zellwert>;

    void Schreiben();
    void StapelSchreiben(const Stapel& stapel);
    void Abgeben();

    sqlite3_stmt* m_schreiben;
    const int m_spalten;
    Stapel m_füllung;
    std::mutex m_sperre;
    std::condition_variable m_bereit;
    std::condition_variable m_frei;
    std::deque<Stapel> m_warteschlange;
    bool m_schluss = false;
    std::exception_ptr m_fehler;
    std::vector<qint64> m_geschrieben;
    bool m_alle = true;
    std::thread m_faden;
};

} // namespace Datenbankdatei
