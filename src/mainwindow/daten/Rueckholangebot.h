#pragma once

#include <QString>
#include <functional>

// The restore offered when "Stamm.mdb" cannot be read as a database (error 3049): one rule for
// the start-up and for the backup window's menu commands. Each command asks at most twice; a
// third failure counts as No without asking.
namespace Rückholangebot {

inline constexpr int HöchsteFragen = 2;

struct Aufruf
{
    // Shows the restore window (SicherungsArt 2) modally, the database closed; "Stamm.mdb" is
    // restored afterwards or not.
    std::function<void()> zurückholen;
    // True once the clerk ended the program meanwhile: nothing more is shown then.
    std::function<bool()> beendet;
    // The menus show the start-up's error message after No too; the start-up ends without it.
    bool meldungNachNein = false;
};

// Runs `befehl`, which goes on where it failed when it runs again. A 3049 offers the restore:
// Yes shows the restore window and runs `befehl` again, No ends it. Every other error, and a
// 3049 after the second question, shows the start-up's error message. True when `befehl`
// returned true; false when it returned false or ended with an error.
bool Ausführen(const std::function<bool()>& befehl, const Aufruf& aufruf);

// "Fehler <n> ist beim Programmstart aufgetreten!" + line break + description, OK with the
// exclamation icon.
void Startfehler_anzeigen(long nummer, const QString& beschreibung);

} // namespace Rückholangebot
