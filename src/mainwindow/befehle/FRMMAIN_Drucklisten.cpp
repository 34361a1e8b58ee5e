// The printed lists of a fancier's pigeons: what they read of the main list.

#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Korrekturliste.h"
#include "Ringliste.h"

#include <QAction>
#include <QListWidget>

// In the VZ view the current line decides the fancier and `AktZüchterID` is changed to it; other
// views keep the one already set. False, with the ID unchanged, when the line gives no key.
bool FRMMAIN::ListenzüchterWählen()
{
    if (ListeTag != QLatin1String("VZ"))
        return true;
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return false;
    AktZüchterID = *schlüssel;
    return true;
}

// The menu index is cast unchecked, so the menu's order must match the values of `Taubenauswahl`.
void FRMMAIN::mnuRinglisteDrucken_Click(int index)
{
    if (ListenzüchterWählen())
        Ringliste::Drucken(OffeneDatenbank(), AktZüchterID,
                           static_cast<Zweispaltenliste::Taubenauswahl>(index));
}

void FRMMAIN::mnuKorrekturliste_Click()
{
    QList<qint32> züchter;
    if (ListeTag == QLatin1String("VZ")) {
        // With nothing marked, the current line is marked and so picked up by the loop below.
        if (Liste->selectedItems().isEmpty() && Liste->currentItem())
            Liste->currentItem()->setSelected(true);
        for (int i = 0; i < Liste->count(); ++i) {
            const QListWidgetItem* zeile = Liste->item(i);
            if (zeile->isSelected() && IstEigeneZüchterzeile(zeile->text()))
                züchter.append(zeile->data(Qt::UserRole).toInt());
        }
    }
    // Outside the VZ view, or with no fitting line marked, the list passed on is empty.
    Korrekturliste::Drucken(OffeneDatenbank(), züchter, mnuJungtauben->isChecked());
}
