/*
 * Copies rows out of one SQLite statement and inserts them through another on a second thread.
 * Aufnehmen gathers values in m_füllung, whole rows back to back in one flat vector; Abgeben moves
 * that into m_warteschlange, where Schreiben picks it up for StapelSchreiben. m_sperre guards the
 * queue and m_schluss, while m_geschrieben, m_alle and m_fehler belong to the writing thread until
 * Ende has joined it. Ende comes once, after the last Aufnehmen.
 */
#include "Zeilenschreiber.h"

#include "Datenbankfehler.h"

#include <sqlite3.h>

namespace Datenbankdatei {

namespace {

// Rows handed over at once, and stacks of them waiting at most: the scan runs ahead of the
// writing by that much and no further.
constexpr int stapelzeilen = 512;
constexpr size_t höchstensWartend = 8;

} // namespace

Zellwert ZellwertVon(sqlite3_value* wert)
{
    Zellwert feld;
    // The type is read before the value, since reading a value in another form may convert it and
    // leave its type undefined.
    feld.art = sqlite3_value_type(wert);
    if (feld.art == SQLITE_INTEGER)
        feld.ganz = sqlite3_value_int64(wert);
    else if (feld.art == SQLITE_FLOAT)
        feld.zahl = sqlite3_value_double(wert);
    else if (feld.art != SQLITE_NULL)
        feld.bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(wert)),
                                sqlite3_value_bytes(wert));
    return feld;
}

bool ZeileSchreiben(sqlite3_stmt* schreiben, const Zellwert* werte, int anzahl)
{
    // The values outlive the step: SQLite need not copy them.
    for (int i = 0; i < anzahl; ++i) {
        const Zellwert& wert = werte[i];
        switch (wert.art) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(schreiben, i + 1, wert.ganz);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(schreiben, i + 1, wert.zahl);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(schreiben, i + 1, wert.bytes.constData(),
                              static_cast<int>(wert.bytes.size()), SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(schreiben, i + 1, wert.bytes.constData(),
                              static_cast<int>(wert.bytes.size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(schreiben, i + 1);
        }
    }
    const int geschrieben = sqlite3_step(schreiben);
    sqlite3_reset(schreiben);
    // The low byte holds the primary code, so extended codes match too: 2067 for a unique key
    // clash & 0xff is 19, SQLITE_CONSTRAINT.
    if ((geschrieben & 0xff) == SQLITE_CONSTRAINT)
        return false;
    if (geschrieben != SQLITE_DONE)
        DatenbankfehlerWerfen(sqlite3_db_handle(schreiben), geschrieben);
    return true;
}

Zeilenschreiber::Zeilenschreiber(sqlite3_stmt* schreiben, int spalten)
    : m_schreiben(schreiben), m_spalten(spalten)
{
    m_füllung.reserve(static_cast<size_t>(stapelzeilen * spalten));
    // Started last, because Schreiben uses the other fields at once.
    m_faden = std::thread([this] { Schreiben(); });
}

Zeilenschreiber::~Zeilenschreiber()
{
    {
        const std::lock_guard sperre(m_sperre);
        m_schluss = true;
        // With the queue emptied, the thread finishes at most the stack it already holds.
        m_warteschlange.clear();
    }
    m_bereit.notify_all();
    m_frei.notify_all();
    // After Ende the thread is already joined, and a second join would throw.
    if (m_faden.joinable())
        m_faden.join();
}

void Zeilenschreiber::Aufnehmen(sqlite3_stmt* lesen)
{
    for (int i = 0; i < m_spalten; ++i)
        m_füllung.push_back(ZellwertVon(sqlite3_column_value(lesen, i)));
    // Counted in values, not rows: with 3 columns a stack is full at 1536.
    if (m_füllung.size() >= static_cast<size_t>(stapelzeilen * m_spalten))
        Abgeben();
}

void Zeilenschreiber::Abgeben()
{
    if (m_füllung.empty())
        return;
    std::unique_lock sperre(m_sperre);
    m_frei.wait(sperre, [this] { return m_warteschlange.size() < höchstensWartend || m_schluss; });
    m_warteschlange.push_back(std::move(m_füllung));
    m_füllung = Stapel();
    m_füllung.reserve(static_cast<size_t>(stapelzeilen * m_spalten));
    sperre.unlock();
    m_bereit.notify_one();
}

std::vector<qint64> Zeilenschreiber::Ende(bool& alle)
{
    // The partly filled last stack must be queued before m_schluss is set, or the thread could end
    // without seeing it.
    Abgeben();
    {
        const std::lock_guard sperre(m_sperre);
        m_schluss = true;
    }
    m_bereit.notify_all();
    m_faden.join();
    if (m_fehler)
        std::rethrow_exception(m_fehler);
    alle = m_alle;
    return std::move(m_geschrieben);
}

void Zeilenschreiber::Schreiben()
{
    for (;;) {
        Stapel stapel;
        {
            std::unique_lock sperre(m_sperre);
            m_bereit.wait(sperre, [this] { return !m_warteschlange.empty() || m_schluss; });
            // Reached with an empty queue only once m_schluss is set, so stacks still waiting at
            // Ende are written first.
            if (m_warteschlange.empty())
                return;
            // Taken out under the lock but written outside it, so that the scan can queue more
            // meanwhile.
            stapel = std::move(m_warteschlange.front());
            m_warteschlange.pop_front();
        }
        m_frei.notify_one();
        // After a failure the rest is only taken off the queue, for the scan not to wait.
        if (m_fehler)
            continue;
        try {
            StapelSchreiben(stapel);
        } catch (...) {
            m_fehler = std::current_exception();
        }
    }
}

void Zeilenschreiber::StapelSchreiben(const Stapel& stapel)
{
    for (size_t anfang = 0; anfang + static_cast<size_t>(m_spalten) <= stapel.size();
         anfang += static_cast<size_t>(m_spalten)) {
        if (ZeileSchreiben(m_schreiben, &stapel[anfang], m_spalten))
            m_geschrieben.push_back(stapel[anfang].ganz);
        else
            m_alle = false;
    }
}

} // namespace Datenbankdatei
