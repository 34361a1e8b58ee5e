#pragma once

#include <QString>
#include <functional>
#include <optional>

class Fehler;
class SerielleSchnittstelle;

// The one way a device link opens its serial line. Each link fills the line's settings from
// section "Kommunikation" by its own rules (which keys, which defaults); the steps and their
// order, and the message of a failure, are the same for all of them.

// What the opening message calls the line: "Beim Öffnen der <name> ist Fehler ...".
inline const QString PlovaSchnittstelle = QStringLiteral("PLOVA-Schnittstelle");
inline const QString TaurisSchnittstelle = QStringLiteral("TauRIS-Schnittstelle");
// The two-line reader opens both of its lines under one name.
inline const QString BeideSchnittstellen = QStringLiteral("Schnittstellen");

// The line of a control unit read in direct mode: the direct-mode connection, both reading
// windows and the two-line reader's lines.
inline const QString Direktsettings = QStringLiteral("19200,O,8,1");

struct Leitungseinstellungen
{
    // The port number; none keeps the number the control has.
    std::optional<qint32> port = std::nullopt;
    // The settings text, "19200,O,8,1" form (Leitungsparameter).
    QString settings = {};
    // The answer time-out in seconds as stored; none for a line without one.
    std::optional<qint32> antwortTimeout = std::nullopt;
    // What a stored time-out of 0 stands for; the links differ here.
    quint8 timeoutStandard = 0;
    // What waited at the port is read and dropped once it is open.
    bool eingangVerwerfen = false;
    // Every byte that arrives raises OnComm (a line that its window watches).
    bool empfangMelden = false;
};

// A stored port number of a link that keeps the control's number for 0.
std::optional<qint32> PortAußerNull(qint32 gespeichert);

// A stored answer time-out as a byte: 0 gives `standard`; a value outside 0 to 255 does not fit
// and throws Fehler 6 (overflow).
quint8 AntwortTimeoutAus(qint32 gespeichert, quint8 standard);

// Reads a line's settings from the ini once its port is closed, so that a setting that does
// not read (a number beyond the 32-bit range) leaves no old line open.
using Leitungsleser = std::function<Leitungseinstellungen()>;

// Opens the line, in this order: the port closed, its settings read (`lesen`), its number set,
// the answer time-out checked and handed to `antwortTimeout` (when given), the settings, input
// length 0, OnComm for every byte where asked, the port opened, and what waited dropped where
// asked. Throws the Fehler of the failing step; the port stays as that step left it (closed once
// the first step ran).
void LeitungEinrichten(SerielleSchnittstelle& comm, const Leitungsleser& lesen,
                       quint8* antwortTimeout = nullptr);
// The same with settings read before.
void LeitungEinrichten(SerielleSchnittstelle& comm, const Leitungseinstellungen& leitung,
                       quint8* antwortTimeout = nullptr);

// "Beim Öffnen der <name> ist Fehler <n> aufgetreten!", a line break and the error's
// description (which names the port and its path), in a message box with the exclamation icon.
void ÖffnungsfehlerMelden(const QString& name, const Fehler& fehler);

// How many failed openings ÖffnungsfehlerMelden has shown in this run: a command that finds no
// device after one of them has told why, and says nothing more (one refusal, one box).
int GemeldeteÖffnungsfehler();

// Where a failed opening is told, as that text; without one ÖffnungsfehlerMelden.
using Öffnungsmeldung = std::function<void(const QString& text)>;

// Runs `öffnen` (which reads the settings and calls LeitungEinrichten); a Fehler out of it is
// told under `name` and gives false.
bool LeitungÖffnen(const QString& name, const std::function<void()>& öffnen,
                   const Öffnungsmeldung& melden = {});
