#pragma once

#include <QString>
#include <functional>

class Datenbankverbindung;
class Leseanzeige;
class Plovaverbindung;

// The club-striking steps of a reading session, over the club-striking program's control
// (modKlubabschlag): the program's start, a control unit handed over on the marker "altes.bg"
// and read on the club unit's port, the import of the program's dumps, the switches between
// the program and the window's own link, and the program's end. The collecting window and the
// real-time window run them with their own readers and pictures.
namespace Klubabschlaglesen {

// The status while the program starts, and while the real-time window hands it the port.
inline const QString Starttext = QStringLiteral("Starte Clubabschlag...");

// Status "Starte Clubabschlag...", the request files left from an earlier run deleted
// ("close.port", "open.port"), no request pending, the program started in mode "ab" with the
// radio-clock setting. The marker "altes.bg" goes too when `übergabeVerwerfen` (the collecting
// window); the real-time window keeps it, so that a unit handed over before the session is
// read in its first pass. True when the program runs then; else the start told the clerk.
bool Starten(Datenbankverbindung& db, Leseanzeige& anzeige, bool übergabeVerwerfen);
// Starts the program as Starten does when the process search does not find it. True when it
// runs.
bool ProgrammSicherstellen(Datenbankverbindung& db, Leseanzeige& anzeige, bool übergabeVerwerfen);

// What the window does around a hand-over: reads the unit connected on the club port, and
// shows the mode button's picture of its own link (true) or of the club-striking program.
struct Übergabeschritte
{
    std::function<void()> lesen;
    std::function<void(bool eigeneLeitung)> modusbild;
};

// A unit left on "altes.bg": the program asked to release its port, the connection dialog on
// the club port (KlubabschlagModus; through Gerätedialoge, so that tests set their own), the unit
// read, the port closed and set back to `PlovaCOM`, the marker deleted and the port handed back.
// Without a unit the message box "Kein Bediengerät erkannt" with Retry (the dialog again) and
// Cancel (the marker deleted, the port handed back). However it ends, a run-time error included
// (which goes on to the caller), a guard gives back what it took: the port closed on its own number
// (the one from before where `PlovaCOM` is not set), club mode and the unit's connection off, the
// marker deleted, the port handed back; a failure is logged with the line that the hand-over
// failed.
void Übergabe(Plovaverbindung& verbindung, Leseanzeige& anzeige, const Übergabeschritte& schritte);

// The import of one dump (the dump import of the club-striking program): true when it took the
// dump, false when it refused it.
using Dumpimport = std::function<bool(const QString& datei, Leseanzeige& anzeige)>;

// `Clubabschlag_einlesen`: the "*.txt" dumps of the folder "Clubabschlag/org", oldest first,
// each imported by `import`, 500 ms later deleted when taken or moved into "Clubabschlag/fehler"
// when refused; without an import they stay where they are. False when there was none. A file
// that "fehler" holds already keeps its name there, the later one gets "<name>-2.<ending>" (-3,
// …); a move that fails is told in the window (Leseanzeige::Meldung) and the file stays.
bool DumpsEinlesen(Leseanzeige& anzeige, const Dumpimport& import);

// `Clubabschlag_importieren`: the transfer files "*.d00" of the folder "Clubabschlag", oldest
// first, each imported into the current race (ImportClubabschlagW, its club status text in the
// window's status after "Importiere Clubabschlag Daten..."), deleted when taken over and moved
// into "Clubabschlag/fehler" when refused or failing, as the dumps are. False when there was
// none.
bool TransferdateienEinlesen(Datenbankverbindung& db, Leseanzeige& anzeige);

// Deletes the dumps an earlier session left; a dump that cannot be deleted stays.
void DumpsLöschen();
// Deletes the transfer files "*.d00" an earlier session left in "Clubabschlag"; one that cannot
// be deleted stays.
void TransferdateienLöschen();

// The port to the club-striking program: the own port closed, 500 ms, the request; true when
// the program took the port.
bool ZumKlubabschlag(Plovaverbindung& verbindung);
// The port back from the club-striking program: status "schließe Clubabschlag Verbindung...",
// 500 ms, the request; true when the program released it.
bool ZurEigenenLeitung(Leseanzeige& anzeige);

// The status when a request went unanswered because the program no longer runs.
inline const QString Programmweg =
    QStringLiteral("Clubabschlag läuft nicht mehr, die Anfrage wurde zurückgenommen.");

// What a switch of the port came to.
enum class Umschaltung {
    Ausstehend,    // the running program did not answer the request, or it failed: the switch
                   // stays pending
    Erledigt,      // the port went where the mode says, or the program that held it is gone
    EigenerPortZu, // the port came back, but the own port did not open: the session ends
};

// The mode-switch step's hand-over of the port for the mode now shown: to the club-striking
// program (`zumKlubabschlag`, ZumKlubabschlag) or back to the window's own link
// (ZurEigenenLeitung). A run-time error in the request counts as no answer. An answer that
// cannot come, the program no longer running, is not waited for again: the status says so
// (Programmweg), the request is withdrawn and the port counts as where the mode says, as nobody
// holds it; not so once the clerk closes the window (`angehalten`), whose close ends the program.
// Once the switch is no longer pending (`erledigt`, before anything else), in direct mode the
// own port is opened after "Öffne Direktverbindung..." through `direktÖffnen` (empty: not in
// direct mode), which tells its own failure and says whether the session goes on; the switch to
// the program leaves its start to the caller (ProgrammSicherstellen).
Umschaltung Umschalten(Plovaverbindung& verbindung, Leseanzeige& anzeige, bool zumKlubabschlag,
                       const std::function<bool()>& direktÖffnen,
                       const std::function<void()>& erledigt,
                       const std::function<bool()>& angehalten);

// Ends the club-striking program when it runs.
void ProgrammBeenden();

} // namespace Klubabschlaglesen
