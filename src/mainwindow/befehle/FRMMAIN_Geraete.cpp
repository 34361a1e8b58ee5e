// The device commands of the "&Kommunikation" menu: the main list is read here and handed to
// the device library, which does the rest.

#include "FRMMAIN.h"
#include "Plovaverbindung.h"
#include "Reiseplanorte.h"

#include <QListWidget>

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
