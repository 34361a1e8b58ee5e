#pragma once

#include "Abwarten.h"
#include "Zeitdienst.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A device on the master side of a pseudo-terminal, run by a thread of its own: every chunk
// of bytes that arrives is recorded and handed to antworten, whose reply goes back to the
// program. Tests can make the device slow, garble its replies or keep it silent, cut its line
// after some bytes, hang up, and pace the line at a baud rate.
//
// Starten begins the thread; Anhalten ends it and returns promptly, even in the middle of a
// delay or of a reply the program does not read. A subclass calls Anhalten in its own
// destructor, so that the thread never calls antworten on a half-destroyed object.
//
// While it runs it is a peer of the program's wait clock (Zeitdienst::Gegenstelle): bytes the
// program sent that it has not taken up, a reply it is working on and a delayed reply or a
// timer call whose time has come are owed, and no time-out of the program runs on meanwhile.
// So a reply given at once is in time however late the thread is scheduled; only its own delays
// count against the program's limits.
class Gerätesimulator
{
public:
    enum class Verhalten {
        Antworten,   // replies as antworten gives them
        Schweigen,   // records but never replies
        Verstümmeln, // replies passed through verstümmeln
    };

    // master: the pseudo-terminal's master descriptor, non-blocking, not owned.
    explicit Gerätesimulator(int master);
    virtual ~Gerätesimulator();
    Gerätesimulator(const Gerätesimulator&) = delete;
    Gerätesimulator& operator=(const Gerätesimulator&) = delete;

    void Starten();
    void Anhalten();

    void VerhaltenSetzen(Verhalten verhalten) { m_verhalten = verhalten; }
    // Milliseconds the device waits before each reply.
    void VerzögerungSetzen(int millisekunden) { m_verzögerung = millisekunden; }

    // After `bytes` more bytes sent the line carries nothing more from the device (a reply that
    // stops in the middle, a cut cable); what the program sends is still received. -1: never.
    void AbschneidenNach(int bytes) { m_abschneiden = bytes; }

    // Paces the line both ways: every byte sent or taken in occupies `bitsJeByte` / `baud`
    // seconds of the wire, as on a real line (a pseudo-terminal applies no baud). 0: no pace.
    void TaktSetzen(int baud, int bitsJeByte);

    // The device end goes away: the program's reads and writes fail from now on; the
    // simulator hears and says nothing more (called from another thread, its thread ends).
    void Auflegen();

    // Sends bytes the program did not ask for (from the test's thread).
    void Senden(const QByteArray& daten);

    // Dies with the device: the context of a delayed call on it (QTimer::singleShot), so that
    // a call still pending when the device goes is dropped, not made on a deleted device.
    QObject* Kontext() { return &m_kontext; }

    // Everything received so far, in order.
    QByteArray Empfangen() const;
    // Everything sent so far, in order (as it went on the wire, cut and garbled).
    QByteArray Gesendet() const;
    // Waits until at least `anzahl` bytes have been received; false when that takes longer
    // than the bound (a safeguard against a hanging test, not a measurement).
    bool AufEmpfangWarten(int anzahl, int höchstensMillisekunden = Hängegrenze) const;

protected:
    // Bytes to send after a delay of their own (milliseconds, besides VerzögerungSetzen).
    struct Sendung
    {
        int verzögerung = 0;
        QByteArray daten;
    };

    // The device's reply to bytes just received (a chunk as the line delivered it: a
    // subclass that reads frames keeps its own buffer). Runs on the simulator's thread.
    virtual QByteArray antworten(const QByteArray& empfangen) = 0;
    // The replies to bytes just received, each after its delay; the default is antworten's
    // reply at once. Runs on the simulator's thread.
    virtual QList<Sendung> reagieren(const QByteArray& empfangen);
    // Runs every ZeitgeberSetzen interval on the simulator's thread; its sendings go out then.
    virtual QList<Sendung> zeitgeber() { return {}; }
    // Calls zeitgeber every `millisekunden` from now on; 0 stops it. From any thread.
    void ZeitgeberSetzen(int millisekunden);
    // A garbled reply; the default inverts every bit.
    virtual QByteArray verstümmeln(const QByteArray& antwort);

private:
    using Zeitpunkt = std::chrono::steady_clock::time_point;
    // What it owes the program now and how much has passed between them (see above).
    Zeitdienst::Gegenstelle::Stand Stand() const;
    void Lauf();
    bool Warten(int millisekunden) const;
    bool WartenBis(std::chrono::steady_clock::time_point zeitpunkt) const;
    bool Ausführen(const QList<Sendung>& sendungen);
    void Schreiben(const QByteArray& daten);
    void Hinausschreiben(const char* daten, qsizetype länge);

    QObject m_kontext;
    int m_master;
    int m_wecker[2] = {-1, -1}; // self-pipe: readable once Anhalten was called
    int m_anstoß[2] = {-1, -1}; // self-pipe: readable when the timer's interval changed
    std::thread m_thread;
    std::atomic<Verhalten> m_verhalten{Verhalten::Antworten};
    std::atomic<int> m_verzögerung{0};
    std::atomic<int> m_abschneiden{-1};
    std::atomic<int> m_zeitgeber{0};
    std::atomic<qint64> m_byteNs{0}; // wire time of one byte; 0: no pace
    std::atomic<bool> m_läuft{false};
    // Taking up bytes and replying to them, outside its own delays.
    std::atomic<bool> m_beschäftigt{false};
    // When a delayed reply or the next timer call is due; owed from then until it went out.
    std::atomic<Zeitpunkt> m_fällig{Zeitpunkt::max()};
    std::atomic<Zeitpunkt> m_taktFällig{Zeitpunkt::max()};
    std::atomic<qint64> m_empfangenZahl{0};
    std::chrono::steady_clock::time_point m_eingangFrei{};
    std::chrono::steady_clock::time_point m_ausgangFrei{};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_neuEmpfangen;
    QByteArray m_empfangen;
    QByteArray m_gesendet;
    std::mutex m_schreibMutex;
    Zeitdienst::Gegenstelle m_gegenstelle{[this] { return Stand(); }};
};
