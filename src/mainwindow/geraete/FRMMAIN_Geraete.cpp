// The main window's device commands: what they read of the main list, handed to the device
// library; the start of the club-striking program.

#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Geheimzahl.h"
#include "Plovaverbindung.h"
#include "Reiseplanorte.h"
#include "Zuechterdaten.h"
#include "modKlubabschlag.h"

#include <QListWidget>
#include <QScopedValueRollback>

void FRMMAIN::mnuZüchterdaten_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return;
    ZüchterdatenInsBediengerät(OffeneDatenbank(), *schlüssel, PlovaHolen());
}

void FRMMAIN::mnuEinsatzClub_Click()
{
    if (m_clubprogrammStartLäuft)
        return;
    const QScopedValueRollback läuft(m_clubprogrammStartLäuft, true);
    modKlubabschlag::Clubabschlag_starten(OffeneDatenbank(), modKlubabschlag::Normal,
                                          modKlubabschlag::FunkuhrEingestellt());
}

void FRMMAIN::mnuGeheimzahl_Click()
{
    GeheimzahlSchreiben(OffeneDatenbank(), PlovaHolen());
}

void FRMMAIN::mnuOrteSchreiben_Click()
{
    QList<Reiseplanorte::Flugzeile> markiert;
    for (int i = 0; i < Liste->count(); ++i) {
        const QListWidgetItem* zeile = Liste->item(i);
        if (zeile->isSelected())
            markiert.append({zeile->text(), zeile->data(Qt::UserRole).toInt()});
    }
    Reiseplanorte::OrteSchreiben(PlovaHolen(), markiert);
}

void FRMMAIN::mnuOrteLöschen_Click()
{
    Reiseplanorte::OrteLöschen(PlovaHolen());
}
