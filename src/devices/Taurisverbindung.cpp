/*
 * Opens, queries and closes the serial line to a terminal, fetching the program's one serial
 * control anew for each step instead of keeping it. TaurisPortOeffnen sets the port up,
 * TaurisAbfrage may then run as often as needed, and TaurisPortSchließen ends the exchange. No
 * length or end mark is looked for: an answer is finished when the line falls quiet.
 */
#include "Taurisverbindung.h"

#include "Fehler.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leitungsoeffnung.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"

#include <QCoreApplication>

namespace {

// The bounded wait of one polling pass: short against the quiet interval even when tests
// shorten it.
constexpr int Pollwartezeit = 5;

SerielleSchnittstelle& Leitung()
{
    SerielleSchnittstelle* comm = CommHolen();
    if (!comm)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt);
    return *comm;
}

} // namespace

bool KeinTerminal()
{
    return ProgrammIni.StringValue(Portzuordnung::Abschnitt,
                                   Kommunikation::Name(Kommunikation::Schlüssel::TaurisCOM)) ==
           Kommunikation::KeinGerät;
}

bool TaurisPortOeffnen(const Öffnungsmeldung& melden)
{
    // Asked before the number is read: "na" would read as 0, and 0 would open whatever port number
    // the control already has.
    if (KeinTerminal())
        return false;
    return LeitungÖffnen(
        TaurisSchnittstelle,
        [] {
            LeitungEinrichten(Leitung(), [] {
                const qint32 port =
                    ProgrammIni.LongValue(Portzuordnung::Abschnitt,
                                          Kommunikation::Name(Kommunikation::Schlüssel::TaurisCOM));
                return Leitungseinstellungen{.port = PortAußerNull(port),
                                             .settings = QStringLiteral("9600,N,8,1"),
                                             .eingangVerwerfen = true};
            });
        },
        melden);
}

QByteArray TaurisAbfrage(const QByteArray& prompt, bool mitEreignissen,
                         const std::function<void(const QByteArray& bisher)>& empfangen)
{
    SerielleSchnittstelle& comm = Leitung();
    comm.Output(prompt);
    QByteArray antwort;
    const int ruhezeit = Zeitdienst::Dauer(TaurisRuhezeit);
    // The wait clock is monotonic: a wait across midnight or a clock change still ends on time.
    Zeitdienst::Stoppuhr ruhe;
    // Silence counts, not the total time: with 2000 ms, bytes seen at 1900 ms move the end to 3900
    // ms. Time spent in `empfangen` and the event loop runs on the same clock.
    while (ruhe.Vergangen() < ruhezeit) {
        comm.EingabeAbwarten(Pollwartezeit);
        const QByteArray neu = comm.Input();
        if (!neu.isEmpty()) {
            antwort += neu;
            ruhe.Starten();
            if (empfangen)
                empfangen(antwort);
        }
        if (mitEreignissen)
            QCoreApplication::processEvents();
    }
    return antwort;
}

void TaurisPortSchließen()
{
    // Without a control there is nothing to close, so unlike Leitung this does not throw.
    if (SerielleSchnittstelle* comm = CommHolen())
        comm->PortOpenSetzen(false);
}
