#pragma once

#include "Leseanzeige.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The watch over one line of the two-line reader: which state the line is in, and what the
// window does on the line's receive event, its timer tick and the end of the second's pause
// after the key. A pure function of the line, the event and `LesenLaeuft`; the window carries
// out the actions and only feeds it.
namespace Leitungswache {

enum class Zustand {
    Wartend,     // waiting for a device
    Geweckt,     // woken; waiting for 0x80 and the key ("BG Schlüssel abwarten")
    Bestaetigen, // the key came; the second's pause runs, then the confirmation
    Aktiv,       // connected; read at a tick when no other read runs
};

enum class Ereignis {
    Empfang,     // the receive event, with every character waiting on the line
    Takt,        // the line's timer
    PauseVorbei, // the second after the key, with the characters that came meanwhile
};

struct Leitung
{
    Zustand zustand = Zustand::Wartend;
    // What came since the wake-up frame: each line its own.
    QByteArray puffer;
};

// What the window does, in this order.
struct Aktionen
{
    // The wake-up frame sent as it stands; lamp on and the device picture shown; both buttons
    // off; the window redrawn.
    bool wecken = false;
    // The line's new link byte.
    std::optional<quint8> xorByte;
    // The second's pause begins, events served.
    bool pauseStarten = false;
    // The confirmation frame sent, scrambled with the line's link byte.
    bool bestätigen = false;
    std::optional<QString> status;
    // The timer's interval in milliseconds, and the timer on.
    std::optional<int> intervall;
    // The device read (`LesenLaeuft` set around it).
    bool auslesen = false;
    // Timer off, lamp off, the device picture hidden, "Warte auf Verbindung...", redrawn.
    bool trennen = false;

    bool operator==(const Aktionen&) const = default;
};

struct Wechsel
{
    Leitung leitung;
    Aktionen aktionen;
};

// The reading windows' waiting status.
inline const QString& Wartetext = Leseanzeige::Wartetext;
inline const QString Aktivtext = QStringLiteral("Verbindung ist aktiv");

// True when the receive event takes the waiting characters off the line; while the line is
// "Aktiv" they stay for the read.
bool EmpfangLesen(Zustand zustand);

// One event of the line. `empfangen`: the characters read for it (see EmpfangLesen); `status`:
// the line's status text now; `maske`: the device protocol's mask of the key byte.
Wechsel Schritt(const Leitung& leitung, Ereignis ereignis, const QByteArray& empfangen,
                bool lesenLaeuft, const QString& status, quint8 maske);

} // namespace Leitungswache
