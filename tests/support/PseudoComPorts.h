#pragma once

#include "Pseudoterminal.h"

#include <map>
#include <memory>

// Pseudo-terminals standing in as COM ports. Anschließen(n) maps port n to a fresh
// pseudo-terminal and lists it as present; every other port keeps its default path and counts
// as absent. One object at a time; its destruction returns the mapping and the port list to
// the platform's.
class PseudoComPorts
{
public:
    PseudoComPorts();
    ~PseudoComPorts();
    PseudoComPorts(const PseudoComPorts&) = delete;
    PseudoComPorts& operator=(const PseudoComPorts&) = delete;

    Pseudoterminal& Anschließen(int nummer);

    // How often port n's path was looked up since its last Anschließen: the serial control
    // looks it up once for each opening.
    int Öffnungen(int nummer) const;

private:
    std::map<int, std::unique_ptr<Pseudoterminal>> m_ports;
    std::map<int, int> m_öffnungen;
};
