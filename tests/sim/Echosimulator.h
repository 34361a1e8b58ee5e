#pragma once

#include "Geraetesimulator.h"

// A loopback plug: every byte goes straight back.
class Echosimulator final : public Gerätesimulator
{
public:
    using Gerätesimulator::Gerätesimulator;
    ~Echosimulator() override { Anhalten(); }

protected:
    QByteArray antworten(const QByteArray& empfangen) override { return empfangen; }
};
