#include "Taurisverbindung.h"

#include "Fehler.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

bool TaurisPortOeffnen()
{
    if (KeinTerminal())
        return false;
    try {
        SerielleSchnittstelle& comm = Leitung();
        comm.PortOpenSetzen(false);
        const qint32 port = ProgrammIni.LongValue(
            Portzuordnung::Abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::TaurisCOM));
        if (port != 0)
            comm.CommPortSetzen(port);
        comm.SettingsSetzen(QStringLiteral("9600,N,8,1"));
        comm.InputLenSetzen(0);
        comm.PortOpenSetzen(true);
        comm.Input();
        return true;
    } catch (const Fehler& fehler) {
        MsgBox(QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler %1 aufgetreten!\n%2")
                   .arg(fehler.Nummer())
                   .arg(fehler.Beschreibung()),
               vbExclamation);
        return false;
    }
}

QByteArray TaurisAbfrage(const QByteArray& prompt, bool mitEreignissen,
                         const std::function<void(const QByteArray& bisher)>& empfangen)
{
    SerielleSchnittstelle& comm = Leitung();
    comm.Output(prompt);
    QByteArray antwort;
    const int ruhezeit = Zeitdienst::Dauer(TaurisRuhezeit);
    // A monotonic clock: a wait across midnight or a clock change still ends on time.
    QElapsedTimer ruhe;
    ruhe.start();
    while (ruhe.elapsed() < ruhezeit) {
        comm.EingabeAbwarten(Pollwartezeit);
        const QByteArray neu = comm.Input();
        if (!neu.isEmpty()) {
            antwort += neu;
            ruhe.start();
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
    if (SerielleSchnittstelle* comm = CommHolen())
        comm->PortOpenSetzen(false);
}
