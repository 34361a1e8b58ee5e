#include "PseudoComPorts.h"

#include "Portzuordnung.h"

PseudoComPorts::PseudoComPorts()
{
    Portzuordnung::ZuordnungSetzen([this](int nummer) {
        const auto port = m_ports.find(nummer);
        return port == m_ports.end() ? QString() : port->second->Pfad();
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
    port = std::make_unique<Pseudoterminal>();
    return *port;
}
