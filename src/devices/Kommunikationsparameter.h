#pragma once

#include "Kommunikationseinstellungen.h"

#include <QList>
#include <QString>
#include <optional>

// What the communication settings dialog (frmKommunikation) decides, without its widgets: which
// ports its lists offer, which entry each list selects on loading, the time-out's range, what OK
// writes, and the club-program rule. Its load rules are its own (the flight details dialog has
// others); the keys and their value forms are the `Kommunikation` key module's.
namespace Kommunikationsparameter {

// The last entry of the TauRIS and the club list.
inline const QString KeinGerätText = QStringLiteral("nicht vorhanden");

inline const QString TimeoutMeldung =
    QStringLiteral("Timeout muß im Bereich von 2 bis 120 Sekunden liegen !!!");
inline const QString TimeoutTitel = QStringLiteral("Eingabefehler");

// The ports every list offers, ascending: those of COM1 to COM16 that can be opened now
// (ComPortsPruefen), or COM1 to COM10 when none can, so that no list is ever without a port.
QList<int> Ports();

// The positions the lists select after loading. The Plova and Unikon lists hold the port
// entries; the TauRIS and club lists hold them followed by "nicht vorhanden" (position
// ports.size()).
struct Auswahl
{
    // The entry of `PlovaCOM` read as a number, else the first.
    int plova = 0;
    // The entry of `TaurisCOM` read as text and taken as a number; "na" (exactly) gives
    // "nicht vorhanden"; anything else the first entry.
    int tauris = 0;
    // The entry of `ClubaCOM` taken so; anything else, "na" included, "nicht vorhanden".
    int club = 0;
    // The entry at position `UnikonCOM` - 1 (a position, not a port), else the first.
    int unikon = 0;
    // The time-out box: `PlovaTimeout` as a number, "10" for 0; no range check.
    QString timeout;
};
Auswahl Laden(const QList<int>& ports, const Kommunikation::Werte& werte);

// The time-out box's value in seconds when it lies within 2 to 120 (an empty box counts as
// 0, "010" is 10); nothing otherwise.
std::optional<qint32> Timeout(const QString& text);

// Writes OK's thirteen keys in OK's order, each in its value form: `PlovaCOM`, `ClubaCOM`,
// `Klubabschlag`, `Klubabschlag_Funkuhr`, `TaurisCOM`, `UnikonCOM`, `PlovaTimeout`,
// `Direktmodus`, `MUX`, `RingKontrolle`, `ZuordnenRingInfo`, `DataSicom`, `Echtzeit`. The port
// paths `COM<n>Pfad` and every other key of the section stay as they are.
void Speichern(const Kommunikation::Werte& werte);

// Writes `Echtzeit` alone, at once ("True" or "False"), as a click on the real-time box does.
void EchtzeitSpeichern(bool an);

// The club-program rule for an entry the user picked in the club list: true when the list keeps
// it. "nicht vorhanden" is kept as it is; a port is kept once `ClubAbsPfad` names the
// club-striking program or the program was found (Kommunikation::ClubprogrammSuchen, which
// writes the path at once); false when it was not, and the list goes back to "nicht vorhanden".
bool ClubeintragBehalten(bool keinGerät);

} // namespace Kommunikationsparameter
