/*
 * Hands the pigeons marked in the main list to another fancier. The constructor shows how many are
 * marked and lists the possible receivers, each with its ID attached. The merge button reads the
 * marking again from the main list, runs the merge, closes the dialog and reloads the list.
 */
#include "frmTAZU.h"

#include "Bedienhelfer.h"
#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Fehlerfalle.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Steuerelemente.h"
#include "Taubenzusammenfuehrung.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmTAZU::frmTAZU(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTAZU"));
    setWindowTitle(QStringLiteral("Tauben Zusammenführen"));
    setModal(true);
    lbltaubenanzahl = new QLabel(this);
    lbltaubenanzahl->setObjectName(QStringLiteral("lbltaubenanzahl"));
    lstz = new QListWidget(this);
    lstz->setObjectName(QStringLiteral("lstz"));
    lstz->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdzsf = Knopf(this, QStringLiteral("Zusammenführen"), QStringLiteral("cmdzsf"));
    Command1 = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("Command1"));
    // cmdzsf_Click lets a Fehler out, and an exception must not escape into Qt's event handling,
    // so the slot is wrapped in Fehlerfalle.
    connect(cmdzsf, &QPushButton::clicked, this,
            Fehlerfalle(QStringLiteral("cmdzsf_Click"), [this] { cmdzsf_Click(); }));
    connect(Command1, &QPushButton::clicked, this, &frmTAZU::reject);

    auto* außen = new QVBoxLayout(this);
    außen->addWidget(lbltaubenanzahl);
    außen->addWidget(lstz);
    außen->addLayout(Knopfzeile({cmdzsf, Command1}));
    resize(420, 360);

    Form_Load();
}

void frmTAZU::Form_Load()
{
    lbltaubenanzahl->setText(Taubenanzahltext(static_cast<int>(HauptlisteMarkiert().size())));
    try {
        for (const Suchzeile& zeile : Empfängerzeilen(OffeneDatenbank())) {
            auto* eintrag = new QListWidgetItem(zeile.text, lstz);
            eintrag->setData(Qt::UserRole, zeile.id);
        }
    } catch (const Fehler& fehler) {
        // The dialog still opens after a failed query; as long as no row can be chosen,
        // cmdzsf_Click returns without merging.
        Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
    }
}

void frmTAZU::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

void frmTAZU::cmdzsf_Click()
{
    const QList<QListWidgetItem*> gewählt = lstz->selectedItems();
    // The list allows a single selection, so past this point first() is the one chosen fancier.
    if (gewählt.isEmpty())
        return;
    // A failure ends here with the dialog open; one of the reload comes after the merge.
    TaubenZusammenführen(OffeneDatenbank(), HauptlisteMarkiert(),
                         gewählt.first()->data(Qt::UserRole).toInt(), AktZüchterID);
    // Closes before the reload, so that a Fehler from Liste_laden finds the dialog already closed.
    // Without a main window there is no list to refresh.
    accept();
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->Liste_laden();
}
