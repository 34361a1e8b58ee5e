#pragma once

#include "Bediengeraetsimulator.h"
#include "Plovaverbindung.h"
#include "SeriellTestumgebung.h"
#include "Testhauptfenster.h"

#include <functional>
#include <memory>

// The status character and the two maker's constants that the program must work with
// whichever they are.
struct Plovavariante
{
    const char* name;
    char statuszeichen;
    char eringVorzeichen;
    quint8 zeichenversatz;
    quint8 verbindungsmaske;
};

// The control unit on COM2 as a simulator, the program's serial control registered, the
// program ini naming the port and the variant's constants, the main window a recording double.
// Every wait of the link is cut to half: the connect's half second to 250 ms, a second to
// 500 ms; a slow unit (Langsam) takes four times that. Prompt replies keep a wide margin even
// on a busy machine.
class Plovatestumgebung : public SeriellTestumgebung,
                          public ::testing::WithParamInterface<Plovavariante>
{
public:
    using Störung = Bediengerätsimulator::Störung;
    using Schritt = Bediengerätsimulator::Schritt;
    using Art = Bediengerätsimulator::Störungsart;
    using Daten = Bediengerätsimulator::Daten;

    static constexpr double Wartefaktor = 0.5;
    static constexpr int Langsam = 2000;
    static constexpr int Port = 2;

    // Both variants, for INSTANTIATE_TEST_SUITE_P.
    static const Plovavariante Varianten[2];

protected:
    void SetUp() override;

    // A fresh simulator on a fresh line of the port (the one before it stopped) with the
    // variant's settings, the data as `ändern` leaves them and the faults; started. The port
    // is to be opened after it.
    Bediengerätsimulator& Gerät(std::initializer_list<Störung> störungen = {},
                                const std::function<void(Daten&)>& ändern = {});
    // Opens the port through the link; fails the test when it does not open.
    void Öffnen();
    // Waits until the simulator has received `anzahl` bytes, then a moment longer, and returns
    // everything it received: a byte sent after the expected ones shows.
    QByteArray Empfangen(int anzahl);

    // The connect reply's 18 characters of the simulator's clock, and the handshake answer to
    // them worked out by hand for the variant's character offset.
    static QByteArray Verbindungstext();
    QByteArray Handantwort() const;
    // What the program sends to connect and unlock, with link byte 0.
    QByteArray Freischaltbytes() const;

    SerielleSchnittstelle comm;
    Testhauptfenster hauptfenster;
    Plovaverbindung verbindung;
    std::unique_ptr<Bediengerätsimulator> gerät;
};
