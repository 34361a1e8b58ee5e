#pragma once

#include "Bediengeraetsimulator.h"
#include "Benchhilfe.h"
#include "Leitungsboden.h"
#include "Plovaverbindung.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"

#include <QTemporaryDir>
#include <memory>

// A control unit simulated on port 1, a pseudo-terminal paced at `baud` with `bitsJeByte`,
// holding `daten`, and the program's link set up for it (Benchhilfe::Plovaeinrichtung).
struct Bedienbank
{
    Bedienbank(int baud, int bitsJeByte, const Bediengerätsimulator::Daten& daten = {});
    ~Bedienbank();
    Bedienbank(const Bedienbank&) = delete;
    Bedienbank& operator=(const Bedienbank&) = delete;

    qsizetype Leitungsbytes() const { return ::Leitungsbytes(*gerät); }

    QTemporaryDir ordner;
    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    Benchhilfe::Plovaeinrichtung einrichtung{ordner, comm, 1};
    Plovaverbindung verbindung;
    std::unique_ptr<Bediengerätsimulator> gerät;
};
