#include "Portumschaltung.h"

#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Zeitdienst.h"
#include "modKlubabschlag.h"

#include <QString>

namespace modKlubabschlag {

namespace {

Portwechsel wechsel = Portwechsel::Keiner;

QString Anfragedatei(bool öffnen)
{
    return Übergabedatei(öffnen ? QStringLiteral("open.port") : QStringLiteral("close.port"));
}

} // namespace

Portwechsel PortWechselAktiv()
{
    return wechsel;
}

void PortWechselZurücksetzen()
{
    wechsel = Portwechsel::Keiner;
}

bool Port_umschalten(bool öffnen)
{
    const Portwechsel eigener = öffnen ? Portwechsel::Öffnen : Portwechsel::Schließen;
    if (wechsel != eigener) {
        const QString gegenteil = Anfragedatei(!öffnen);
        if (DateiExistiert(gegenteil))
            DateiEntfernen(gegenteil);
        // The other request is withdrawn: nothing is pending until this one is written.
        wechsel = Portwechsel::Keiner;
        Schreibdatei anfrage(Anfragedatei(öffnen));
        anfrage.Schließen();
        wechsel = eigener;
    }
    Warten(5000, true);
    // A call of the other direction during the wait withdrew this request.
    const bool übernommen = wechsel != eigener && wechsel != Portwechsel::Keiner;
    if (übernommen || DateiExistiert(Anfragedatei(öffnen)))
        return false;
    wechsel = Portwechsel::Keiner;
    return true;
}

bool AltesBG_vorhanden()
{
    return DateiExistiert(Übergabedatei(QStringLiteral("altes.bg")));
}

} // namespace modKlubabschlag
