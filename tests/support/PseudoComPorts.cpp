/*
 * Lets port numbers lead to pseudoterminals while the object lives. Both handlers read m_ports at
 * each call, so a terminal connected later is found too; they hold this, which is why the
 * destructor takes them out.
 */
#include "PseudoComPorts.h"

#include "Portzuordnung.h"

PseudoComPorts::PseudoComPorts()
{
    Portzuordnung::ZuordnungSetzen([this](int nummer) {
        const auto port = m_ports.find(nummer);
        if (port == m_ports.end())
            return QString();
        // Each lookup of a connected number counts as one opening; an unknown number gets an empty
        // path and no count.
        ++m_öffnungen[nummer];
        return port->second->Pfad();
    });
    Portzuordnung::PortlisteSetzen([this] {
        QStringList pfade;
        for (const auto& [nummer, port] : m_ports)
            pfade << port->Pfad();
        return pfade;
    });
}

PseudoComPorts::~PseudoComPorts()
{
    Portzuordnung::ZuordnungSetzen({});
    Portzuordnung::PortlisteSetzen({});
}

Pseudoterminal& PseudoComPorts::Anschließen(int nummer)
{
    auto& port = m_ports[nummer];
    // Connecting a number again destroys its former terminal, so references to that one become
    // invalid, and its count starts at 0.
    port = std::make_unique<Pseudoterminal>();
    m_öffnungen[nummer] = 0;
    return *port;
}

int PseudoComPorts::Öffnungen(int nummer) const
{
    const auto anzahl = m_öffnungen.find(nummer);
    return anzahl == m_öffnungen.end() ? 0 : anzahl->second;
}
