#pragma once

#include "DatenbankTestumgebung.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "Terminalsimulator.h"
#include "Testhauptfenster.h"

#include <memory>

// The terminal on COM3 as a simulator, the program's serial control registered and the program
// ini naming the port, the main window a recording double with the status text "Bereit", and
// a database with the terminal's owner. Every wait is cut to a tenth: the quiet interval to
// 200 ms, the second after a frame to 100 ms.
class Taurisumgebung : public StammdatenTestumgebung
{
public:
    static constexpr double Wartefaktor = 0.1;
    static constexpr int Port = 3;

protected:
    void SetUp() override;

    // The owner 012 05 07 023 with one pigeon (the worked example's code).
    static Terminalsimulator::Daten Besitzerdaten();
    // A fresh simulator on a fresh line of the port with these data; started.
    Terminalsimulator& Terminal(const Terminalsimulator::Daten& daten = Besitzerdaten());
    // Writes `TaurisCOM` of the program ini.
    void TaurisCOM(const QString& wert);
    // Waits until the terminal has received `anzahl` bytes, then a moment longer, and returns
    // everything it received: a byte sent after the expected ones shows.
    QByteArray Empfangen(int anzahl);

    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    Testhauptfenster hauptfenster;
    std::unique_ptr<Terminalsimulator> terminal;
};

// The 15-byte code of D 24 0123 4567, a hen without an electronic ring.
QByteArray Beispielcode();
