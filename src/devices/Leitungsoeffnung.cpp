/*
 * Opens serial lines in one fixed order of steps and turns a failure into a message. LeitungÖffnen
 * runs the caller's opening function and catches the Fehler that LeitungEinrichten lets through.
 * The failure then goes to the caller's own receiver or to a message box.
 */
#include "Leitungsoeffnung.h"

#include "Fehler.h"
#include "MsgBox.h"
#include "SerielleSchnittstelle.h"

namespace {

// Counts message boxes alone; a failure handed to a caller's `melden` leaves it unchanged.
int gemeldet = 0;

QString Öffnungsfehlertext(const QString& name, const Fehler& fehler)
{
    return QStringLiteral("Beim Öffnen der %1 ist Fehler %2 aufgetreten!\n%3")
        .arg(name)
        .arg(fehler.Nummer())
        .arg(fehler.Beschreibung());
}

} // namespace

std::optional<qint32> PortAußerNull(qint32 gespeichert)
{
    return gespeichert != 0 ? std::optional(gespeichert) : std::nullopt;
}

quint8 AntwortTimeoutAus(qint32 gespeichert, quint8 standard)
{
    // Tested before the cast, which would otherwise wrap 256 to 0.
    if (gespeichert < 0 || gespeichert > 255)
        throw Fehler(Fehlernummer::Überlauf);
    return gespeichert == 0 ? standard : static_cast<quint8>(gespeichert);
}

void LeitungEinrichten(SerielleSchnittstelle& comm, const Leitungsleser& lesen,
                       quint8* antwortTimeout)
{
    comm.PortOpenSetzen(false);
    const Leitungseinstellungen leitung = lesen();
    if (leitung.port)
        comm.CommPortSetzen(*leitung.port);
    if (leitung.antwortTimeout) {
        // A value that does not fit throws here, before the caller's variable is changed and
        // before the port is opened.
        const quint8 sekunden = AntwortTimeoutAus(*leitung.antwortTimeout, leitung.timeoutStandard);
        if (antwortTimeout)
            *antwortTimeout = sekunden;
    }
    comm.SettingsSetzen(leitung.settings);
    comm.InputLenSetzen(0);
    // Set before the port opens, so that the first byte to arrive is already reported.
    if (leitung.empfangMelden)
        comm.RThresholdSetzen(1);
    comm.PortOpenSetzen(true);
    if (leitung.eingangVerwerfen)
        comm.Input();
}

void LeitungEinrichten(SerielleSchnittstelle& comm, const Leitungseinstellungen& leitung,
                       quint8* antwortTimeout)
{
    LeitungEinrichten(
        comm, [&leitung] { return leitung; }, antwortTimeout);
}

void ÖffnungsfehlerMelden(const QString& name, const Fehler& fehler)
{
    ++gemeldet;
    MsgBox(Öffnungsfehlertext(name, fehler), vbExclamation);
}

int GemeldeteÖffnungsfehler()
{
    return gemeldet;
}

bool LeitungÖffnen(const QString& name, const std::function<void()>& öffnen,
                   const Öffnungsmeldung& melden)
{
    // Only a Fehler is turned into false; an exception of another type passes on to the caller.
    try {
        öffnen();
        return true;
    } catch (const Fehler& fehler) {
        if (melden)
            melden(Öffnungsfehlertext(name, fehler));
        else
            ÖffnungsfehlerMelden(name, fehler);
        return false;
    }
}
