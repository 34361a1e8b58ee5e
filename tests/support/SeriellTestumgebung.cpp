/*
 * Adds up whatever each poll delivers, so the result can exceed `anzahl`, or fall short once the
 * wait gives up.
 */
#include "SeriellTestumgebung.h"

#include "Abwarten.h"

QByteArray Sammeln(SerielleSchnittstelle& comm, int anzahl)
{
    QByteArray daten;
    AbwartenBis([&] {
        daten += comm.Input();
        return daten.size() >= anzahl;
    });
    return daten;
}
