#pragma once

#include <QList>

class SerielleSchnittstelle;

// The port numbers among 1 to 20, ascending, that the given control (the program's one serial
// control) accepts: each is set, opened and closed in turn, and a port counts unless that ends
// in error 8006. Afterwards the control is closed and set to port 20; a port it held open at the
// start is closed first. The flight details dialog offers exactly these ports: those the
// platform lists, and those set by hand (`COM<n>Pfad`) whose path is a terminal.
QList<int> VorhandeneComPorts(SerielleSchnittstelle& comm);
// The same through the program's serial control (CommHolen); throws Fehler 91 while none is
// registered.
QList<int> VorhandeneComPorts();

// How many ports VorhandeneComPorts finds.
int AnzahlComPorts(SerielleSchnittstelle& comm);
int AnzahlComPorts();

// Sets flags[n] for COM1 to COM16: True when the port opens at "9600,n,8,1" (listed by the
// platform, or set by hand to a terminal), False when it is absent or in use by another
// program. Indexes the list does not have are left out; index 0 is never touched.
void ComPortsPruefen(QList<bool>& flags);
