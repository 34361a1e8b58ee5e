#pragma once

#include "Fehler.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "Testumgebung.h"

// Pseudo-terminals as COM ports besides the usual fresh program folder.
class SeriellTestumgebung : public Testumgebung
{
protected:
    PseudoComPorts ports;
};

// Polls Input as the device links do, without serving events, until `anzahl` bytes have come
// (or a generous bound has passed, so that a broken link fails instead of hanging).
QByteArray Sammeln(SerielleSchnittstelle& comm, int anzahl);
