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
    return PfadVerbinden(Übergabeordner(),
                         öffnen ? QStringLiteral("open.port") : QStringLiteral("close.port"));
}

// The file as the folder spells it, where one exists.
QString Gefunden(const QString& pfad)
{
    const QString gefunden = DateiFinden(pfad);
    return gefunden.isEmpty() ? pfad : gefunden;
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
        const QString gegenteil = DateiFinden(Anfragedatei(!öffnen));
        if (!gegenteil.isEmpty())
            DateiEntfernen(gegenteil);
        // The other request is withdrawn: nothing is pending until this one is written.
        wechsel = Portwechsel::Keiner;
        Schreibdatei anfrage(Gefunden(Anfragedatei(öffnen)));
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
    return DateiExistiert(PfadVerbinden(Übergabeordner(), QStringLiteral("altes.bg")));
}

} // namespace modKlubabschlag
