/*
 * Lists the medal classes with the first one selected, and stores the chosen row into FlugMedaille
 * when OK is clicked. The row number itself is the stored value, so the order of
 * Medaillenklassen() fixes its meaning. Closing the dialog any other way leaves FlugMedaille as it
 * was.
 */
#include "frmflugmed.h"

#include "Bedienhelfer.h"
#include "Einstellungsschluessel.h"
#include "Globale.h"
#include "Steuerelemente.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmflugmed::frmflugmed(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmflugmed"));
    setWindowTitle(QStringLiteral("Flug Medaillen"));
    lstMed = Steuerelement(new QListWidget(this), "lstMed");
    lstMed->addItems(Medaillenklassen());
    lstMed->setCurrentRow(0);
    Command1 = Knopf(this, QStringLiteral("OK"), QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmflugmed::Command1_Click);
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(lstMed);
    fenster->addLayout(Knopfzeile({Command1}));
}

void frmflugmed::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

void frmflugmed::Command1_Click()
{
    // The list always has a current entry; none would be the class "Keine".
    FlugMedaille = static_cast<quint8>(qMax(0, lstMed->currentRow()));
    accept();
}
