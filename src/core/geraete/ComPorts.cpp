#include "ComPorts.h"

#include "Fehler.h"
#include "Programmschnittstelle.h"
#include "SerielleSchnittstelle.h"

namespace {

// Runs one probe step; true when it failed with "no serial port there". Every other error
// is passed over.
template <typename Schritt> bool fehltBei(Schritt schritt)
{
    try {
        schritt();
    } catch (const Fehler& fehler) {
        return fehler.Nummer() == Fehlernummer::PortNichtVorhanden;
    }
    return false;
}

bool öffnetSich(int nummer)
{
    try {
        SerielleSchnittstelle probe;
        probe.CommPortSetzen(nummer);
        probe.SettingsSetzen(QStringLiteral("9600,n,8,1"));
        probe.PortOpenSetzen(true);
        probe.PortOpenSetzen(false);
        return true;
    } catch (const Fehler&) {
        return false;
    }
}

} // namespace

int AnzahlComPorts(SerielleSchnittstelle& comm)
{
    // An open control refuses a new port number; without closing it first, COM1 would be
    // counted on the refusal alone.
    comm.PortOpenSetzen(false);
    int anzahl = 0;
    for (int nummer = 1; nummer <= 20; ++nummer) {
        bool fehlt = fehltBei([&] { comm.CommPortSetzen(nummer); });
        fehlt = fehltBei([&] { comm.PortOpenSetzen(true); }) || fehlt;
        fehlt = fehltBei([&] { comm.PortOpenSetzen(false); }) || fehlt;
        if (!fehlt)
            ++anzahl;
    }
    return anzahl;
}

int AnzahlComPorts()
{
    SerielleSchnittstelle* comm = CommHolen();
    if (!comm)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt);
    return AnzahlComPorts(*comm);
}

void ComPortsPruefen(QList<bool>& flags)
{
    for (int nummer = 1; nummer <= 16; ++nummer) {
        const bool offen = öffnetSich(nummer);
        if (nummer < flags.size())
            flags[nummer] = offen;
    }
}
