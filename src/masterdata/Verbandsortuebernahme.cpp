#include "Verbandsortuebernahme.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Schlagvermessung.h"
#include "Verbandsortauswahl.h"
#include "Verbandsortliste.h"
#include "frmOrt.h"
#include "frmSuchen.h"

#include <QLabel>

namespace {

// A read of the federation's sites that fails: nothing, as the command passes over it, but a
// read the database refused (another program's write lock, an input/output error) ends the
// command with its message, since "no sites" would not be true.
template <typename Lesen> auto OhneFehler(Lesen&& lesen) -> decltype(lesen())
{
    try {
        return lesen();
    } catch (const Fehler& fehler) {
        if (ÄnderungAbgewiesen(fehler))
            throw;
        FehlerProtokollieren(fehler);
        return std::nullopt;
    }
}

// The list, or nothing when it is empty or cannot be read. The status line says what is
// being loaded while the lines are built.
std::optional<Verbandsortliste> Auflaßortliste()
{
    return OhneFehler([]() -> std::optional<Verbandsortliste> {
        Datensatzgruppe orte = VerbandsorteAbfragen(OffeneDatenbank(), false);
        if (orte.Ende())
            return std::nullopt;
        const Statustext status(QStringLiteral("Auflaßorte laden..."));
        return Verbandsortzeilen(orte);
    });
}

std::optional<Verbandsort> Gewählt(const QString& id)
{
    return OhneFehler([&id]() -> std::optional<Verbandsort> {
        return VerbandsortLesen(OffeneDatenbank(), id.toInt());
    });
}

} // namespace

void VerbandsorteÜbernehmen(const std::function<bool(qint32 ortID)>& vermessen)
{
    Hauptfenster* fenster = HauptfensterHolen();
    Sanduhr sanduhr;
    const std::optional<Verbandsortliste> liste = Auflaßortliste();
    if (!liste || liste->zeilen.isEmpty()) {
        sanduhr.Freigeben();
        MsgBox(QStringLiteral("Es sind keine Orte zum Importieren verfügbar."),
               vbOKOnly | vbInformation);
        return;
    }
    std::optional<Verbandsort> ort;
    {
        frmSuchen suchen;
        suchen.ZeilenHinzufügen(liste->zeilen);
        suchen.lblzerti->setText(QLatin1Char('*') + QString::number(liste->zertifizierte) +
                                 QStringLiteral(" Zertifizierte Auflassorte Deutschland"));
        sanduhr.Freigeben();
        suchen.Tag = QStringLiteral("O");
        VerbandsortauswahlAnordnen(suchen);
        Datenmaske::ÜbergabeSetzen(QString());
        suchen.exec();
        const QString gewählt = Datenmaske::Übergabe();
        if (gewählt.isEmpty())
            return;
        ort = Gewählt(gewählt);
    }

    // The dialog opens as for a new site and finds the boxes filled.
    Datenmaske::ÜbergabeSetzen(QStringLiteral("Neu"));
    {
        frmOrt dialog;
        if (ort)
            dialog.VerbandsortEintragen(*ort);
        dialog.exec();
    }
    const QString gespeichert = Datenmaske::Übergabe();
    if (gespeichert.isEmpty())
        return;
    if (vermessen)
        vermessen(gespeichert.toInt());
    if (fenster)
        fenster->Liste_laden();
    Datenmaske::ÜbergabeSetzen(QString());
}

void VerbandsorteÜbernehmen()
{
    VerbandsorteÜbernehmen(
        [](qint32 ortID) { return SchlagvermessungOrt(OffeneDatenbank(), ortID); });
}
