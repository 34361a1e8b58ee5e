// The ring delete of the pigeon view: the lines are rewritten in place, the list is not
// reloaded.

#include "Bedienzeichen.h"
#include "Bereinigung.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"

#include <QLabel>
#include <QListWidget>

void FRMMAIN::RingLöschen()
{
    if (Liste->count() == 0)
        return;
    bool läuft = false;
    try {
        int entfernt = 0;
        const qsizetype markiert = Liste->selectedItems().size();
        if (markiert < 2) {
            QListWidgetItem* zeile = Liste->currentItem();
            if (!zeile || !Bereinigung::ZeileHatRing(zeile->text()))
                return;
            if (MsgBox(QStringLiteral("Ring von der Taube\n") +
                           Hauptlistenspalten::Taube.Text(zeile->text()).trimmed() +
                           QStringLiteral("\nwirklich löschen?"),
                       vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
                return;
            Bereinigung::RingLöschen(OffeneDatenbank(), zeile->data(Qt::UserRole).toInt());
            zeile->setText(Bereinigung::ZeileOhneRing(zeile->text()));
            entfernt = 1;
        } else {
            if (MsgBox(QStringLiteral("Sind Sie sicher, daß Sie die Ringe von %1 markierten "
                                      "Tauben löschen wollen?")
                           .arg(markiert),
                       vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
                return;
            QList<Bereinigung::Ringzeile> zeilen;
            for (int i = 0; i < Liste->count(); ++i) {
                const QListWidgetItem* zeile = Liste->item(i);
                zeilen.append(
                    {zeile->text(), zeile->data(Qt::UserRole).toInt(), zeile->isSelected()});
            }
            Lauf(0, QStringLiteral("Ringe werden gelöscht...    "));
            läuft = true;
            Sanduhr sanduhr;
            // One transaction: a failure removes no ring, so no line is rewritten either.
            const QList<int> positionen = Bereinigung::RingeLöschen(
                OffeneDatenbank(), zeilen, [this](int prozent) { Lauf(prozent); });
            for (int i : positionen)
                Liste->item(i)->setText(Bereinigung::ZeileOhneRing(zeilen[i].text));
            Lauf(100);
            läuft = false;
            entfernt = static_cast<int>(positionen.size());
        }
        if (entfernt > 0)
            StatusBar->setText(Bereinigung::BeringtVermindern(StatusBar->text(), entfernt));
    } catch (const std::exception& fehler) {
        if (läuft)
            Lauf(100); // puts the status text back
        Fehler_anzeigen(fehler, QStringLiteral("RingLöschen"));
    }
}
