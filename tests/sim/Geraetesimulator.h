#pragma once

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A device on the master side of a pseudo-terminal, run by a thread of its own: every chunk
// of bytes that arrives is recorded and handed to antworten, whose reply goes back to the
// program. Tests can make the device slow, garble its replies or keep it silent.
//
// Starten begins the thread; Anhalten ends it and returns promptly, even in the middle of a
// delay or of a reply the program does not read. A subclass calls Anhalten in its own
// destructor, so that the thread never calls antworten on a half-destroyed object.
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

    // Sends bytes the program did not ask for (from the test's thread).
    void Senden(const QByteArray& daten);

    // Everything received so far, in order.
    QByteArray Empfangen() const;
    // Waits until at least `anzahl` bytes have been received; false when that takes longer
    // than the bound (a safeguard against a hanging test, not a measurement).
    bool AufEmpfangWarten(int anzahl, int höchstensMillisekunden = 10000) const;

protected:
    // The device's reply to bytes just received (a chunk as the line delivered it: a
    // subclass that reads frames keeps its own buffer). Runs on the simulator's thread.
    virtual QByteArray antworten(const QByteArray& empfangen) = 0;
    // A garbled reply; the default inverts every bit.
    virtual QByteArray verstümmeln(const QByteArray& antwort);
    // Waits without blocking Anhalten; false when the simulator is to stop (a subclass that
    // sends a reply in pieces waits between them through it).
    bool Warten(int millisekunden) const;

private:
    void Lauf();
    void Schreiben(const QByteArray& daten);

    int m_master;
    int m_wecker[2] = {-1, -1}; // self-pipe: readable once Anhalten was called
    std::thread m_thread;
    std::atomic<Verhalten> m_verhalten{Verhalten::Antworten};
    std::atomic<int> m_verzögerung{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_neuEmpfangen;
    QByteArray m_empfangen;
    std::mutex m_schreibMutex;
};
