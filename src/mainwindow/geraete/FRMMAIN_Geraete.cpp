// The main window's device commands: what they read of the main list, handed to the device
// library.

#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Fehler.h"
#include "Geheimzahl.h"
#include "Globale.h"
#include "Lesebefehl.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Reiseplanorte.h"
#include "Zuechterdaten.h"
#include "frmLesen.h"
#include "frmflugdetails.h"

#include <QListWidget>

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

void FRMMAIN::mnuLesen_Click()
{
    const bool reiseplan = ListeTag == QStringLiteral("F");
    if (reiseplan && Liste->count() == 0) {
        MsgBox(QStringLiteral("Sie können die Geräte nicht auslesen,\n"
                              "weil es kein Flug im Reiseplan vorhanden ist!"),
               vbExclamation);
        return;
    }
    // What the modal windows below need of the list is read now: the menu cannot change
    // while they run.
    std::optional<int> vorwahl;
    if (reiseplan && Liste->selectedItems().size() == 1)
        vorwahl = Liste->row(Liste->selectedItems().constFirst());
    const frmLesen::Vorgaben vorgaben{mnuJungtauben->isChecked()};
    // A failing step is passed over and the command goes on, as the reading command does.
    try {
        if (!FlugangabenAbfragen(vorwahl))
            return;
    } catch (const Fehler&) {
    }
    try {
        if (Lesebefehl::EchtzeitGewählt()) {
            Echtzeitmodus = true;
            Lesebefehl::EchtzeitfensterÖffnen();
        } else {
            Echtzeitmodus = false;
            if (!m_lesen)
                m_lesen = std::make_unique<frmLesen>(this);
            m_lesen->Öffnen(vorgaben);
        }
    } catch (const Fehler&) {
    }
    if (!reiseplan)
        Liste_laden();
}
