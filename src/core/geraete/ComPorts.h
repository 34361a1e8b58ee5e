#pragma once

#include <QList>

class SerielleSchnittstelle;

// Counts the ports among COM1 to COM20 by opening and closing each through the given control
// (the program's one serial control): a port counts unless that ends in error 8006. The
// flight details dialog then offers "COM1" up to "COM<count>". Afterwards the control is closed and
// set to port 20; a port it held open at the start is closed first.
int AnzahlComPorts(SerielleSchnittstelle& comm);
// The same through the program's serial control (CommHolen); throws Fehler 91 while none is
// registered.
int AnzahlComPorts();

// Sets flags[n] for COM1 to COM16: True when the port opens at "9600,n,8,1", False when it
// is absent or in use by another program. Indexes the list does not have are left out; index
// 0 is never touched.
void ComPortsPruefen(QList<bool>& flags);
