// The main window's device commands: what they read of the main list, handed to the device
// library.

#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Geheimzahl.h"
#include "Plovaverbindung.h"
#include "Zuechterdaten.h"

void FRMMAIN::mnuZüchterdaten_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return;
    ZüchterdatenInsBediengerät(OffeneDatenbank(), *schlüssel, PlovaHolen());
}

void FRMMAIN::mnuGeheimzahl_Click()
{
    GeheimzahlSchreiben(OffeneDatenbank(), PlovaHolen());
}
