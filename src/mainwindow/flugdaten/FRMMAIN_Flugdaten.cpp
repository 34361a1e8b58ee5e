// Adding fanciers and pigeons to the current race, and the pigeon search of the pigeon view:
// each picks its record in the pick dialog.

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datendialoge.h"
#include "FRMMAIN.h"
#include "Flugaufnahme.h"
#include "Globale.h"
#include "MsgBox.h"
#include "frmSuchen.h"

#include <QAction>
#include <QListWidget>

namespace {

// The picked record's line at the end of the list, current and alone marked, until the reload
// replaces it by the view's own line.
void VorläufigeZeile(QListWidget* liste, const QString& text, qint32 schlüssel)
{
    auto* zeile = new QListWidgetItem(text, liste);
    zeile->setData(Qt::UserRole, schlüssel);
    liste->setCurrentItem(zeile, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void FRMMAIN::ZüchterHinzufügen()
{
    const QList<Suchzeile> zeilen = Flugaufnahme::Züchterzeilen(OffeneDatenbank());
    if (zeilen.isEmpty()) {
        MsgBox(QStringLiteral("Auswahl ist nicht möglich, da der Züchterstamm leer ist!"),
               vbOKOnly | vbExclamation);
        return;
    }
    frmSuchen suchen(this);
    {
        Sanduhr sanduhr;
        suchen.ZeilenHinzufügen(zeilen);
    }
    TagSetzen(QString());
    suchen.Tag = QStringLiteral("Z");
    suchen.exec();
    if (AktZüchterID == -1)
        return;

    const qint32 züchter = AktZüchterID;
    if (Flugaufnahme::ZüchterImFlug(OffeneDatenbank(), AktFlugnummer, züchter)) {
        MsgBox(QStringLiteral("Züchter ist bereits in Flugdaten vorhanden !!!"),
               vbOKOnly | vbExclamation);
        return;
    }
    Flugaufnahme::ZüchterEintragen(OffeneDatenbank(), AktFlugnummer, züchter);
    VorläufigeZeile(Liste, Tag(), züchter);
    TagSetzen(QStringLiteral("Neu"));
    {
        Sanduhr sanduhr; // the dialog shows the normal pointer once it opens
        if (Datendialog.frmFZ)
            Datendialog.frmFZ();
        else
            TagSetzen(QString()); // no flight-data dialog yet: the fancier stays in the race
    }
    if (Tag().isEmpty())
        TagSetzen(QString::number(züchter));
    Liste_laden();
}

void FRMMAIN::TaubeHinzufügen()
{
    const QVariant gesetzt =
        Flugaufnahme::GesetzteTauben(OffeneDatenbank(), AktFlugnummer, AktZüchterID);
    if (!gesetzt.isNull() && gesetzt.toLongLong() <= Liste->count()) {
        MsgBox(QStringLiteral("Es können keine Tauben mehr erfasst werden!\nDie Anzahl erfaßten "
                              "Tauben ist gleich der Anzahl gesetzten Tauben.\nSetzen Sie "
                              "eventuell die Anzahl der gesetzten Tauben höher."),
               vbOKOnly | vbExclamation);
        return;
    }
    if (!Flugaufnahme::HatTauben(OffeneDatenbank(), AktZüchterID)) {
        if (MsgBox(QStringLiteral("Auswahl ist nicht möglich, da der Taubenstamm leer ist!\n"
                                  "Wollen Sie eine neue Taube in Taubenstamm hinzufügen?"),
                   vbYesNo | vbExclamation) != vbYes)
            return;
        // Without the pigeon dialog no pigeon can come: as if it was cancelled.
        if (!Verfügbar(Befehl::Neu))
            return;
        Neu();
        if (Tag().isEmpty())
            return;
    }

    Mauszeiger(0);
    TagSetzen(QString());
    frmSuchen suchen(this);
    suchen.Tag = QStringLiteral("T");
    suchen.ListeTag = Flugaufnahme::Altersbeschränkung(OffeneDatenbank(), AktFlugnummer);
    if (Verfügbar(Befehl::Neu))
        suchen.NeuBefehl = [this] { Neu(); };
    suchen.exec();
    if (SuchErgebnisID == -1)
        return;

    const qint32 taube = SuchErgebnisID;
    if (Flugaufnahme::TaubeImFlug(OffeneDatenbank(), AktFlugnummer, taube)) {
        MsgBox(QStringLiteral("Taube ist bereits für diesen Flug erfasst worden!!!"),
               vbOKOnly | vbExclamation);
        return;
    }
    Flugaufnahme::TaubeEintragen(OffeneDatenbank(), AktFlugnummer, AktZüchterID, taube);
    VorläufigeZeile(Liste, Tag(), taube);
    TagSetzen(QStringLiteral("Neu"));
    {
        Sanduhr sanduhr; // the dialog shows the normal pointer once it opens
        if (Datendialog.frmFT)
            Datendialog.frmFT();
    }
    const QListWidgetItem* zeile = Liste->currentItem();
    TagSetzen(zeile ? QString::number(zeile->data(Qt::UserRole).toInt()) : QString());
    Liste_laden();
}

void FRMMAIN::Taubensuche()
{
    if (Liste->count() == 0)
        return;
    TagSetzen(QString());
    frmSuchen suchen(this);
    suchen.Tag = QStringLiteral("ST");
    suchen.NurJungtauben = mnuJungtauben->isChecked();
    suchen.exec();
    if (Tag().isEmpty())
        return; // cancelled: the current row and the marks stay

    Sanduhr sanduhr;
    if (Liste->selectedItems().size() == 1 && Liste->currentItem())
        Liste->currentItem()->setSelected(false);
    for (int i = 0; i < Liste->count(); ++i) {
        if (Liste->item(i)->data(Qt::UserRole).toInt() == SuchErgebnisID) {
            Liste->setCurrentRow(i, QItemSelectionModel::Select);
            break;
        }
    }
    TagSetzen(QString());
}
