#include "Bedienbank.h"

Bedienbank::Bedienbank(int baud, int bitsJeByte, const Bediengerätsimulator::Daten& daten)
    : gerät(std::make_unique<Bediengerätsimulator>(ports.Anschließen(1).Master()))
{
    gerät->DatenSetzen(daten);
    gerät->TaktSetzen(baud, bitsJeByte);
    gerät->Starten();
}

// The simulator stops before the line and the link it talks to go.
Bedienbank::~Bedienbank()
{
    gerät.reset();
}
