#include "ComPorts.h"
#include "FRMMAIN.h"
#include "Fehler.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "Testumgebung.h"

namespace {

using Hauptschnittstelle = Testumgebung;

TEST_F(Hauptschnittstelle, the_port_count_uses_the_main_windows_serial_control)
{
    PseudoComPorts ports;
    ports.Anschließen(2);
    ports.Anschließen(5);
    {
        FRMMAIN fenster;
        EXPECT_EQ(CommHolen(), &fenster.Comm);
        fenster.Comm.CommPortSetzen(2);
        fenster.Comm.PortOpenSetzen(true);

        EXPECT_EQ(AnzahlComPorts(), 2);

        // The probe leaves the program's control closed on port 20.
        EXPECT_FALSE(fenster.Comm.PortOpen());
        EXPECT_EQ(fenster.Comm.CommPort(), 20);
    }
    // Gone with its window: no control to count with.
    EXPECT_EQ(CommHolen(), nullptr);
    EXPECT_EQ(FehlerBei([] { AnzahlComPorts(); }), Fehlernummer::ObjektvariableNichtFestgelegt);
}

} // namespace
