#pragma once

#include "Bediengeraetlesen.h"
#include "Leseanzeige.h"

#include <QString>
#include <functional>
#include <optional>

class Fehler;
struct Uhrreferenz;

// The mode of a reading window with club striking: the devices come through the club-striking
// program ("Club" on the mode button) or over the window's own link ("Esa").
enum class Lesemodus { Klubabschlag, EigeneLeitung };

// The device session of the two reading windows: the passes that look for a device on the
// window's own link (a control unit in direct mode or by polling, then a terminal), the
// club-striking program's steps (its start, a unit it hands over, its files, the switch of the
// port between it and the own link), the waits, and the guard over the whole session. The
// window gives it a Lesesitzung::Fenster and keeps its own steps around it (the real-time
// window's race and live update, the collecting window's flights phase).
//
// Every step runs under continue-on-error: a run-time error abandons the step, is logged and
// the session goes on. A port that does not open at the session's start ends the session by
// unloading the window. What a step takes it gives back by a guard, however it ends: the
// terminal's port, the club port of a hand-over with club mode, the unit's connection and the
// marker (Klubabschlaglesen), the running switch; the passes close the line when they end.
//
// The own line going away at any moment (a pseudo-terminal closed, a USB adapter pulled: error
// 57 on it, or its port, open before in this session, no longer opening) is told once, "Fehler
// 57 ist aufgetreten!" with the description naming the port (unless the reader that met it
// told it already), and its port closed: a gone line fails every read at once, and polling it
// would spin. The passes then wait for the clerk to plug it in again, looking once a second (a
// polled pass: once in each pass, the terminal still probed) with the status Getrennttext, and
// read on it once it opens again. The terminal's line going away is told once the same way, and
// each pass probes its port again. The club-striking program, found gone while the passes wait
// for it, is started again as at the start; after a start that did not bring it up (the clerk
// was told) only the clerk's switch to it starts it again.
class Lesesitzung
{
public:
    // What a reading window gives its session.
    class Fenster
    {
    public:
        virtual ~Fenster() = default;
        // The window's display; the readers' messages go there too.
        virtual Leseanzeige& Anzeige() = 0;
        // The clerk asked the session to stop (the collecting window: close or take over; the
        // real-time window: close).
        virtual bool Angehalten() const = 0;
        // The mode the mode button shows, whether it is enabled, and its picture: the own link
        // (true) or the club-striking program.
        virtual Lesemodus Modus() const = 0;
        virtual bool ModusknopfFrei() const = 0;
        virtual void ModusbildSetzen(bool eigeneLeitung) = 0;
        // A switch asked for by a click and not yet done (`ModusGewechselt`, which the click
        // sets).
        virtual bool ModusGewechselt() const = 0;
        // The session's side of the window's switch flags: the switch done, so that none is
        // pending, and a switch running (`UmschaltungLaeuft`: the mode button refuses clicks
        // meanwhile).
        virtual void UmschaltungErledigt() = 0;
        virtual void UmschaltungLaeuftSetzen(bool läuft) = 0;
        // The terminal reader takes the reply of a terminal older than 8.10.
        virtual bool ÄltereTerminalversion() const = 0;
        // What follows a control unit or a terminal read on the window, `züchter` the fancier
        // the reader identified (none when it identified none).
        virtual void NachBediengerät(std::optional<qint32> züchter) = 0;
        virtual void NachTerminal(std::optional<qint32> züchter) = 0;
        // The import of the files the club-striking program left, and what follows it when
        // there were some.
        virtual void KlubabschlagdateienEinlesen() = 0;
        // The window goes.
        virtual void Entladen() = 0;
    };

    // How a window's session runs.
    struct Regeln
    {
        // The control unit is on the direct link for the whole session (else polled).
        bool direkt = false;
        bool klubabschlag = false;
        // The readers' options; `echtzeit` also for the direct-mode set-up and the terminal.
        Bediengeraetlesen::Optionen leseoptionen;
        // A marker "altes.bg" left from before the session is dropped at its start; else the
        // unit it stands for is read in the first pass.
        bool übergabeVorStartVerwerfen = false;
        // The switch back to the own link waits until a handed-over unit is done (no marker
        // "altes.bg"); else it goes at once.
        bool eigeneLeitungErstNachÜbergabe = false;
        // The switch to the club-striking program shows "Starte Clubabschlag..." (the real-time
        // window); else the status stays as it was.
        bool starttextBeimUmschalten = false;
    };

    Lesesitzung(Fenster& fenster, Uhrreferenz& referenz, Regeln regeln);

    // The status while the own line on port `port` is gone.
    static QString Getrennttext(int port);

    // The link the session works with: with club striking in mode "Club" the club-striking
    // program started; without club striking in direct mode the own port opened. False when
    // that port did not open: the window was unloaded.
    bool Verbinden();
    // The passes until the clerk stops them. True when he did; false when a pass unloaded the
    // window (a port that does not open). However they end, the line is closed and no unit
    // connected.
    bool Durchlaeufe();

    // The session `sitzung` under its guard: an error that escapes it (its steps pass every
    // run-time error over, so only an unexpected one) is logged and the window unloaded.
    static void Bewacht(Fenster& fenster, const std::function<void()>& sitzung);

private:
    // A pause of more than `millisekunden`, a time-out of the time service (monotonic: a session
    // runs across midnight), serving events; it ends early once the clerk stopped the session.
    void Pause(int millisekunden);
    // The device step on the own link: false when it unloaded the window.
    bool EigeneLeitungLesen();
    bool EigeneLeitungFrei() const;
    // A look at the own line: an error 57 out of it is the line gone (LeitungVerloren with the
    // message); false then.
    bool AufLeitung(const std::function<bool()>& blick);
    // The connected control unit read on the own line, the waiting link shown, then the
    // window's step; a line that went away meanwhile was told by the reader.
    void BediengerätAufLeitungLesen();
    // The own line gone: its port closed, one line in the log, the clerk told `fehler` where
    // given, the status Getrennttext.
    void LeitungVerloren(const Fehler* fehler);
    // A line gone on `port`: one line in the log, the clerk told `fehler` where given.
    void GetrenntMelden(int port, const Fehler* fehler);
    // The own port opened as the mode opens it, a failure told as the mode tells it or, `still`,
    // nowhere; true when it is open (the line there again).
    bool PortÖffnen(bool still);
    // The own port opened for a pass while the line is there. A failure before the port first
    // opened in this session is told as the mode tells it (Zu: the session ends); a later one is
    // the line gone (LeitungVerloren with error 57), wherever it went (a pause between two
    // polls included), and the passes wait for it.
    enum class Leitung { Offen, Getrennt, Zu };
    Leitung LeitungÖffnen();
    // The own port opened again, a failure told nowhere; true when it is open, the line back
    // and the waiting status shown.
    bool LeitungWiederÖffnen();
    // The connected control unit read, the waiting link shown, then the window's step.
    void BediengerätLesen();
    // The terminal's port opened for a pass, as the own port (LeitungÖffnen): after it was open
    // in this session a failure is its line gone, told once until it opens again, and the
    // passes probe it again in each pass.
    Leitung TerminalÖffnen();
    // The terminal's line gone: told as error 57 naming its port.
    void TerminalVerloren();
    // The terminal probe of a polled pass on the terminal's open port; its line going away
    // meanwhile is TerminalVerloren.
    void TerminalLesen();
    // The club-striking steps of a pass: false when they unloaded the window.
    bool KlubabschlagprogrammBedienen();
    void ÜbergebenesGerätLesen();
    void KlubabschlagdateienAbwarten();
    bool ModusUmschalten();
    // Klubabschlaglesen::Starten, or with `nurWennWeg` ProgrammSicherstellen; whether the
    // passes may start the program by themselves follows from it.
    void KlubprogrammStarten(bool nurWennWeg);

    Fenster& m_fenster;
    Uhrreferenz& m_referenz;
    Regeln m_regeln;
    // The port of the own line while it is gone; none while it is there.
    std::optional<int> m_getrennt;
    // The own port opened once in this session: it failing to open later is the line gone.
    bool m_leitungGeöffnet = false;
    // The same for the terminal's port, and its number while its line is gone (told).
    bool m_terminalGeöffnet = false;
    std::optional<int> m_terminalGetrennt;
    bool m_klubprogrammStartbar = true;
};
