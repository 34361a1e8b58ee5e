/*
 * Turns stored communication settings into list positions and writes chosen values back. The port
 * list from Ports must be the one passed to Laden, because the positions are indexes into it. The
 * position just past its end stands for no device.
 */
#include "Kommunikationsparameter.h"

#include "ComPorts.h"
#include "FuehrendeZahl.h"

namespace Kommunikationsparameter {

using Kommunikation::Schlüssel;

namespace {

constexpr int GeprüftePorts = 16;
constexpr int Ersatzports = 10;

// The position of the port's entry; nothing when it is not listed.
std::optional<int> Position(const QList<int>& ports, std::optional<int> port)
{
    const qsizetype position = port ? ports.indexOf(*port) : -1;
    return position >= 0 ? std::optional(static_cast<int>(position)) : std::nullopt;
}

} // namespace

QList<int> Ports()
{
    // One flag more than ports, so that flags[n] belongs to port n and index 0 stays unused.
    QList<bool> flags(GeprüftePorts + 1, false);
    ComPortsPruefen(flags);
    QList<int> ports;
    for (int n = 1; n <= GeprüftePorts; ++n) {
        if (flags[n])
            ports.append(n);
    }
    if (ports.isEmpty()) {
        for (int n = 1; n <= Ersatzports; ++n)
            ports.append(n);
    }
    return ports;
}

Auswahl Laden(const QList<int>& ports, const Kommunikation::Werte& werte)
{
    using Kommunikation::KeinGerät;
    using Kommunikation::Portnummer;
    const int keinGerät = static_cast<int>(ports.size());
    Auswahl a;
    a.plova = Position(ports, werte.plovaCOM).value_or(0);
    // With ports 1, 3 and 4, a stored port 3 selects position 1, a port not listed position 0, and
    // the no-device mark position 3.
    a.tauris = werte.taurisCOM == KeinGerät
                   ? keinGerät
                   : Position(ports, Portnummer(werte.taurisCOM)).value_or(0);
    a.club = Position(ports, Portnummer(werte.clubaCOM)).value_or(keinGerät);
    // With three ports a stored 3 selects position 2, a stored 4 position 0.
    a.unikon = werte.unikonCOM >= 1 && werte.unikonCOM <= keinGerät ? werte.unikonCOM - 1 : 0;
    a.timeout =
        werte.plovaTimeout == 0 ? QStringLiteral("10") : QString::number(werte.plovaTimeout);
    return a;
}

std::optional<qint32> Timeout(const QString& text)
{
    const double sekunden = FührendeZahl(text);
    // The range is checked before the fraction is cut: 2.9 gives 2, but 120.5 is refused.
    if (sekunden < 2 || sekunden > 120)
        return std::nullopt;
    return static_cast<qint32>(sekunden);
}

void Speichern(const Kommunikation::Werte& werte)
{
    Kommunikation::Schreiben(werte,
                             {Schlüssel::PlovaCOM, Schlüssel::ClubaCOM, Schlüssel::Klubabschlag,
                              Schlüssel::Klubabschlag_Funkuhr, Schlüssel::TaurisCOM,
                              Schlüssel::UnikonCOM, Schlüssel::PlovaTimeout, Schlüssel::Direktmodus,
                              Schlüssel::MUX, Schlüssel::RingKontrolle, Schlüssel::ZuordnenRingInfo,
                              Schlüssel::DataSicom, Schlüssel::Echtzeit});
}

void EchtzeitSpeichern(bool an)
{
    // The other members hold mere defaults here; naming the single key keeps them out of the ini.
    Kommunikation::Werte werte;
    werte.echtzeit = an;
    Kommunikation::Schreiben(werte, {Schlüssel::Echtzeit});
}

bool ClubeintragBehalten(bool keinGerät)
{
    return keinGerät || Kommunikation::ClubprogrammSuchen();
}

} // namespace Kommunikationsparameter
