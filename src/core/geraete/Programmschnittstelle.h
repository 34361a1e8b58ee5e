#pragma once

class SerielleSchnittstelle;

// The program's one serial control: the main window's `Comm`, which the port count and the
// device links share. The main window owns it and registers it here at construction (the
// layers below cannot reach the window); tests may register their own. Null while none is.
SerielleSchnittstelle* CommHolen();
void CommSetzen(SerielleSchnittstelle* comm);
