#pragma once

#include "Bedienzeichen.h"
#include "Hauptfenster.h"
#include "Plovaantworten.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class Plovaverbindung;

// What every device command of the main window shares: the frame in which it waits for the
// unit, the classification of a reply with the step's messages, the connection and the port
// closed on every way out.

// The frame of one device step: the busy pointer, the step's status text in place of the
// status line's caption (an empty text leaves the caption), the main window disabled. When it ends,
// through an error as well, the window is enabled, the caption put back and the pointer normal, in
// that order; Beenden does so at once (before a message that belongs to the step).
class Geräteschritt
{
public:
    explicit Geräteschritt(const QString& statustext = {});
    ~Geräteschritt();
    Geräteschritt(const Geräteschritt&) = delete;
    Geräteschritt& operator=(const Geräteschritt&) = delete;

    void Beenden();

private:
    std::optional<Sanduhr> m_sanduhr;
    std::optional<Statustext> m_statustext;
};

// A step's texts: the status text (ending in two blanks), the warning for a refusal, and the
// first line of the time-out warning.
struct Schrittangaben
{
    QString status;
    QString fehler;
    QString zeitüberschreitung;
};

// The step that reads the fancier number stored in the unit (0xF9), shared by the commands
// that check the unit's owner.
inline const Schrittangaben Besitzerabfrage{
    QStringLiteral("Züchternummer wird gelesen...  "),
    QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Lesen der Züchternummer!")};

// The version query (0xF5) asked in a step of its own; a refusal has no warning of its own.
inline const Schrittangaben Versionsabfrage{
    QStringLiteral("Version wird abgeftagt...  "),
    {},
    QStringLiteral("Zeitüberschreitung bei Versionsabfrage!")};

// The replies of PlovaBefehl and PlovaBefehlDaten as the commands judge them.
enum class Antwortart {
    Fehler,             // "Fehler": the unit refused
    Zeitüberschreitung, // "TimeOut"
    Leer,               // connecting or unlocking failed and was reported
    Erfolg,             // anything else
};
Antwortart AntwortEinordnen(const QByteArray& antwort);

// What a reply that is no success calls for, handed to `melden`: "Fehler" the refusal text,
// "TimeOut" the time-out text, a line break and "Prüfen Sie die Kommunikation zum
// Bediengerät.", an empty reply nothing. True for success.
bool AntwortBeurteilen(const QByteArray& antwort, const QString& fehler, const QString& zeit,
                       const std::function<void(const QString&)>& melden);

// The same for a device step, shown with the exclamation icon.
bool AntwortMelden(const QByteArray& antwort, const Schrittangaben& schritt);

// The step's refusal warning, with the exclamation icon: for "Fehler", and for a reply that
// came but cannot be read (too short for its fields).
void SchrittfehlerMelden(const Schrittangaben& schritt);

// The reply to the owner query (0xF9) judged as its step: the step's messages, and its refusal
// warning for a reply that cannot be read (data not eleven characters); nothing after a
// message.
std::optional<Plovaantworten::Zuechternummernantwort> BesitzerAuswerten(const QByteArray& antwort);

// The version check of the commands that write into a unit: a unit of version 5 below `BG`, a
// clock below `ZV`, or a refusal of the query. The critical message that refuses the unit
// ("Die Version im Bediengerät ist nicht aktuell!" or "Die Version im ZV ist nicht
// aktuell!"); nothing when it passes, as every other reply does.
std::optional<QString> Versionsmangel(const QByteArray& antwort);

// The one-byte command inside the step's frame; the reply as PlovaBefehl gives it.
QByteArray BefehlImSchritt(Plovaverbindung& verbindung, quint8 befehl,
                           const Schrittangaben& schritt);

// The data frame inside the step's frame (no progress), then its reply's message; true when
// the unit took it.
bool DatenImSchritt(Plovaverbindung& verbindung, quint8 befehl, const QByteArray& daten,
                    const Schrittangaben& schritt);

// Connects the control unit for a command: through the direct-mode connection dialog when
// `Direktmodus` of section "Kommunikation" is 1, else with PlovaPortOeffnen. False when no
// unit is connected; the dialog or the link has shown why. The port may be open either way.
bool PlovaAnschließen(Plovaverbindung& verbindung);

// Recognises a control unit before a command that reads or writes a table: in direct mode
// through the connection dialog, else with "Systemerkennung...  " on the status line while the
// port is opened and PlovaVerbinden asks without messages. True when a unit answered, with the
// port open; false with the port closed (a port that failed to open has said so).
bool PlovaErkennen(Plovaverbindung& verbindung);

// Closes the link's port when it goes, whatever way the command leaves.
class Portschluss
{
public:
    explicit Portschluss(Plovaverbindung& verbindung) : m_verbindung(verbindung) {}
    ~Portschluss();
    Portschluss(const Portschluss&) = delete;
    Portschluss& operator=(const Portschluss&) = delete;

private:
    Plovaverbindung& m_verbindung;
};

// An 11-character fancier number as the messages show it: characters 2-4 (the regional
// number's last three digits), 5-6, 7-8 and 9-11, each followed by a blank but the last.
QString Nummerngruppen(const QByteArray& nummer);

// [Brevolux] Kestrum read as a number is 1: a foreign fancier's data may go into a unit, and a
// PIN into a unit whose owner is not in the master data.
bool KestrumGesetzt();
