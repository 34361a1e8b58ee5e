#pragma once

#include "Leitungsoeffnung.h"
#include "Zeitdienst.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class SerielleSchnittstelle;

// The link to a Plova control unit ("Bediengerät") on one serial control: opening the port,
// scrambling with the link byte, connect (0xF7), unlock (0xE9 and the handshake answer), the
// one-byte commands and the data frames. Every wait polls the port through a short bounded
// wait and serves the event loop; its limit is measured on a monotonic clock against the
// length that the time service gives (Zeitdienst::Dauer), so a wait across midnight still ends
// after its length and tests shorten it.
//
// Calling order: open the port (PlovaPortOeffnen, or the direct-mode connection, which leaves
// it open), call PlovaBefehl and PlovaBefehlDaten as often as needed (each connects and unlocks
// anew), close the port (PortSchließen). No routine closes the port on failure. Serial
// errors (8018 on a closed port, 57 when the line fails) are thrown as Fehler to the caller's
// error trap; PlovaPortOeffnen alone shows its own message.
//
// Replies are bytes as received: a status character first, the data, EOT last (callers drop
// both), or one of the special results: "Fehler" (the unit sent NAK), "TimeOut" (no further
// character within the limit) or empty (connecting or unlocking failed and was reported).
class Plovaverbindung
{
public:
    // The special results of PlovaBefehl and PlovaBefehlDaten.
    static inline const QByteArray Fehlerantwort = QByteArrayLiteral("Fehler");
    static inline const QByteArray Zeitüberschreitung = QByteArrayLiteral("TimeOut");
    // Follows every time-out message of the control unit.
    static inline const QString PrüfenBG =
        QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");
    // The line of PlovaPortOeffnen without `ESAComSet`, and its answer time-out for a
    // `PlovaTimeout` of 0 (the reading windows and the direct-mode connection wait less).
    static inline const QString Standardsettings = QStringLiteral("9600,O,8,1");
    static constexpr quint8 StandardTimeout = 30;

    // `comm`: the serial control the link works on (the two-line reader's own lines); null:
    // the program's one (CommHolen), taken at each opening.
    explicit Plovaverbindung(SerielleSchnittstelle* comm = nullptr);
    Plovaverbindung(const Plovaverbindung&) = delete;
    Plovaverbindung& operator=(const Plovaverbindung&) = delete;

    // ---- link state ----
    // The serial control of the last opening; null before the first.
    SerielleSchnittstelle* PortComm = nullptr;
    // Seconds the first data character after a command byte may take to be acknowledged
    // (and the answer wait of direct mode), from `PlovaTimeout` at the opening.
    quint8 AntwortTimeout = 0;
    // The link byte: every byte the command routines send is combined with it by exclusive or.
    quint8 XorByte = 0;
    // The unit is connected in direct mode (set by the direct-mode connection).
    bool BGVerbunden = false;
    // When the current wait for the unit began, on the time service's wait clock.
    Zeitdienst::Stoppuhr Wartebeginn;
    // The two-line reader's line number: its messages begin with "Leitung n:" and a line
    // break, and a failed connect says "Fehler beim Herstellen der Verbindung ...". None: the
    // program's link.
    std::optional<int> Leitung;

    // Opens the unit's port with section "Kommunikation": `PlovaCOM` (0 keeps the control's
    // port number), `PlovaTimeout` into AntwortTimeout (0 gives 30 s; outside 0 to 255 the
    // overflow 6), `ESAComSet` or "9600,O,8,1", input length 0; discards what waited and sets
    // the link byte to 0. On any failure shows "Beim Öffnen der PLOVA-Schnittstelle ist Fehler
    // <n> aufgetreten!" with the description (through `melden` where given) and returns false;
    // the port stays as the failure left it.
    bool PlovaPortOeffnen(const Öffnungsmeldung& melden = {});

    // Every byte combined with XorByte.
    QByteArray PlovaXor(const QByteArray& text) const;

    // The unlock handshake answer to the 18 characters of a connect reply, with the
    // handshake's character offset of the program ini (Plovaprotokoll); empty for empty.
    QByteArray PlovaAntwort(const QByteArray& verbindung) const;

    // Sends 0xF7 and waits for the connect reply: its 18 characters after the status
    // character, or empty after a refusal (NAK anywhere), a time-out (a pass without new
    // characters more than 0.5 s after the sending) or a reply of fewer than 19 characters in
    // all; with `meldungen` each of the three shows its message.
    QByteArray PlovaVerbinden(bool meldungen);

    // Connects (with messages), then sends 0xE9 and the handshake answer byte by byte, each
    // waiting for something to be read: a read of exactly NAK refuses, anything else
    // acknowledges. The whole frame has one second. False after a message (or after the
    // connect's own message).
    bool PlovaFreischalten();

    // Unlocks, sends the one-byte command and collects the reply up to EOT: the whole text
    // (characters after EOT included), "Fehler" for NAK anywhere, "TimeOut" for a second
    // without a new character, empty when the unlock failed. While 0xF3 or 0xFD runs, the
    // count of entries (length / 21) or records (length / 70) received goes to the reading
    // window's display when one is registered, else to the main window's progress caption, as
    // "Empfangen: <count>".
    QByteArray PlovaBefehl(quint8 befehl);

    // Unlocks, then sends the command byte and the data byte by byte, each waiting for a read:
    // the first data byte `AntwortTimeout` seconds, every other byte one second, from its
    // sending. Returns the acknowledgements read (one TAB per byte normally), "Fehler" at the
    // first read of exactly NAK, "TimeOut" at the first limit passed (the rest is not sent),
    // empty when the unlock failed. With `anzahl` > 0 the main window's progress panel fills
    // from the left and shows count of TABs x 100 / `anzahl` per cent; the panel's percentage
    // goes back to 0 and its display off however the frame ends.
    QByteArray PlovaBefehlDaten(quint8 befehl, const QByteArray& daten, int anzahl);

    // Closes the port of the last opening when it is open.
    void PortSchließen();

    // Binds PortComm to the link's serial control (its own, else the program's one) for an
    // opening of the port, and returns it. Throws 91 when there is none.
    SerielleSchnittstelle& SteuerungBinden();

    // Where the progress of long replies goes while a reading window is the active window:
    // the window registers its display panel on activation and removes it (an empty function)
    // when it leaves; without one the main window's progress caption takes it.
    using Empfangsanzeige = std::function<void(const QString& text)>;
    void EmpfangsanzeigeSetzen(Empfangsanzeige anzeige);

    // One pass of a polling loop: waits a few milliseconds for input unless some waits, and
    // takes what waits. Throws 91 before the first opening.
    QByteArray Lesen();
    // True when more than the given milliseconds (scaled by the time service) have passed since
    // Wartebeginn.
    bool Abgelaufen(int millisekunden) const;
    // Sends the bytes as they are. Throws 91 before the first opening.
    void Senden(const QByteArray& bytes);

private:
    SerielleSchnittstelle& Steuerung() const;
    void EmpfangZeigen(quint8 befehl, qsizetype länge, QString& gezeigt) const;

    SerielleSchnittstelle* m_eigeneSteuerung;
    Empfangsanzeige m_empfangsanzeige;
};

// The program's one link, on the program's serial control (the main window's `Comm`).
Plovaverbindung& PlovaHolen();

// The handshake answer to the characters of a connect reply: for each of the first 18
// characters (position i from 0) its code less `zeichenversatz`; bit k of that number becomes
// bit i of word k (k 0 to 3); the four words as five upper-case hexadecimal digits each, word 0
// first. Empty for empty.
QByteArray Handshakeantwort(const QByteArray& verbindung, quint8 zeichenversatz);
