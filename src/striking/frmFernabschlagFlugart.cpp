/*
 * Offers two exclusive radio buttons and an OK button, and hands the choice back through the
 * reference bound in the constructor. The variable behind that reference must outlive the window,
 * since it is written only when OK is clicked.
 */
#include "frmFernabschlagFlugart.h"

#include "Bedienhelfer.h"
#include "Steuerelemente.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmFernabschlagFlugart::frmFernabschlagFlugart(qint16& flugart, QWidget* parent)
    : QDialog(parent), m_flugart(flugart)
{
    setObjectName(QStringLiteral("frmFernabschlagFlugart"));
    setWindowTitle(QStringLiteral("Fernabschlag Flug laden"));
    SSOptArt0 = Steuerelement(new QRadioButton(QStringLiteral("RV Flug"), this), "SSOptArt0");
    SSOptArt1 = Steuerelement(
        new QRadioButton(QStringLiteral("Weitstrecke / sonstiger Flug"), this), "SSOptArt1");
    auto* gruppe = new QButtonGroup(this);
    // The ids match the stored values 0 and 1, but cmdok_Click reads the buttons themselves.
    gruppe->addButton(SSOptArt0, 0);
    gruppe->addButton(SSOptArt1, 1);
    SSOptArt0->setChecked(true);
    cmdok = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdok"));
    connect(cmdok, &QPushButton::clicked, this, &frmFernabschlagFlugart::cmdok_Click);
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(SSOptArt0);
    fenster->addWidget(SSOptArt1);
    fenster->addLayout(Knopfzeile({cmdok}));
}

void frmFernabschlagFlugart::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

void frmFernabschlagFlugart::cmdok_Click()
{
    // Stored before accept(), so whoever waits for the dialog's result already finds the new
    // value.
    m_flugart = SSOptArt1->isChecked() ? 1 : 0;
    accept();
}
