#pragma once

#include "Bedienzeichen.h"
#include "MsgBox.h"

#include <QString>

// What a reader shows while it reads a device, and where its messages go: the reading window
// implements it (the collecting window with message boxes; the real-time window with its
// information frame), tests with a recording double. The readers never touch a widget.
class Leseanzeige
{
public:
    // The link pictures and buttons as a session stands.
    enum class Verbindung {
        BGVerbunden,   // a unit connected over the own link: link on, unit; both buttons off
        BGUebergeben,  // a unit handed over by the club-striking program: link on, unit
        NachBG,        // after a unit: link off, unit hidden; close on, take-over on while
                       // fanciers are counted
        TerminalLiest, // a terminal answering: link on, terminal
        NachTerminal,  // after a terminal: link off, terminal hidden
        WartenAufKlubabschlag, // waiting for the club-striking program: link off; close on
        DumpsLesen,            // the club-striking program's dumps being imported: unit
        DumpsGelesen,          // after the dumps: unit hidden
    };

    // The status while a window waits for the next device.
    static inline const QString Wartetext = QStringLiteral("Warte auf Verbindung...");

    virtual ~Leseanzeige() = default;

    // The status text (`StatusBar`).
    virtual void StatusSetzen(const QString& text) = 0;
    // The caption of the progress panel (`Anzeige`).
    virtual void AnzeigeSetzen(const QString& text) = 0;
    // The bar of the progress panel, shown or hidden, and its percentage.
    virtual void BalkenZeigen(bool zeigen) = 0;
    virtual void BalkenSetzen(int prozent) = 0;
    // The window takes input, or not while a device command runs.
    virtual void FreigebenSetzen(bool frei) = 0;
    virtual void VerbindungZeigen(Verbindung verbindung) = 0;
    // The close button usable again after a failed connection.
    virtual void SchließenFreigeben() = 0;
    // Recounts the staged data (`Zaehler_anzeigen`) after a device of `züchter`, whose line
    // becomes the current one: the reader hands him to its caller, who makes him the current
    // fancier once the read is over.
    virtual void ZaehlerAnzeigen(qint32 züchter) = 0;
    // Paints the window now, for a wait that serves no events.
    virtual void Neuzeichnen() = 0;
    // A message that needs the user's answer; returns it as MsgBox does.
    virtual int Meldung(const QString& text, int stil) { return MsgBox(text, stil); }

    // The window waits for the next device: `verbindung` shown, the status Wartetext, the window
    // painted.
    void WartenZeigen(Verbindung verbindung);
};

// A reader without a window: shows nothing; its messages still go to the message boxes.
class KeineLeseanzeige : public Leseanzeige
{
public:
    void StatusSetzen(const QString&) override {}
    void AnzeigeSetzen(const QString&) override {}
    void BalkenZeigen(bool) override {}
    void BalkenSetzen(int) override {}
    void FreigebenSetzen(bool) override {}
    void VerbindungZeigen(Verbindung) override {}
    void SchließenFreigeben() override {}
    void ZaehlerAnzeigen(qint32) override {}
    void Neuzeichnen() override {}
};

// The link's receive progress in a reading window's progress caption while the window is shown:
// Anmelden on show, Abmelden on hide. A window destroyed while shown gets no hide event: the
// link drops the caption when this goes with the window.
class Empfangsanmeldung
{
public:
    explicit Empfangsanmeldung(Leseanzeige& anzeige) : m_anzeige(anzeige) {}
    ~Empfangsanmeldung();
    Empfangsanmeldung(const Empfangsanmeldung&) = delete;
    Empfangsanmeldung& operator=(const Empfangsanmeldung&) = delete;

    void Anmelden();
    void Abmelden();

private:
    Leseanzeige& m_anzeige;
    bool m_angemeldet = false;
};

// One device command as the readers frame it: the busy pointer, the step's text in the status,
// the window disabled; when it ends, however it ends, the window enabled, status and progress
// caption emptied and the pointer normal, so that no failure leaves the window disabled.
class Leserahmen
{
public:
    Leserahmen(Leseanzeige& anzeige, const QString& status);
    ~Leserahmen();
    Leserahmen(const Leserahmen&) = delete;
    Leserahmen& operator=(const Leserahmen&) = delete;

private:
    // First made, last gone: the pointer is busy for the whole frame.
    Sanduhr m_sanduhr;
    Leseanzeige& m_anzeige;
};
