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

QList<int> VorhandeneComPorts(SerielleSchnittstelle& comm)
{
    // An open control refuses a new port number; without closing it first, COM1 would be
    // counted on the refusal alone.
    comm.PortOpenSetzen(false);
    QList<int> nummern;
    for (int nummer = 1; nummer <= 20; ++nummer) {
        bool fehlt = fehltBei([&] { comm.CommPortSetzen(nummer); });
        fehlt = fehltBei([&] { comm.PortOpenSetzen(true); }) || fehlt;
        fehlt = fehltBei([&] { comm.PortOpenSetzen(false); }) || fehlt;
        if (!fehlt)
            nummern.append(nummer);
    }
    return nummern;
}

QList<int> VorhandeneComPorts()
{
    SerielleSchnittstelle* comm = CommHolen();
    if (!comm)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt);
    return VorhandeneComPorts(*comm);
}

int AnzahlComPorts(SerielleSchnittstelle& comm)
{
    return static_cast<int>(VorhandeneComPorts(comm).size());
}

int AnzahlComPorts()
{
    return static_cast<int>(VorhandeneComPorts().size());
}

void ComPortsPruefen(QList<bool>& flags)
{
    for (int nummer = 1; nummer <= 16; ++nummer) {
        const bool offen = öffnetSich(nummer);
        if (nummer < flags.size())
            flags[nummer] = offen;
    }
}
