/*
 * Builds the window that asks for two footer lines and fills its boxes from the program ini. The
 * constructor creates the controls, lays them out and calls Form_Load last, because that needs
 * both boxes to exist. Nothing here writes the ini: after OK the entered text stays in the two
 * boxes, where the opener picks it up.
 */
#include "frmPrintzeile.h"

#include "Bedienhelfer.h"
#include "Globale.h"
#include "Korrekturliste.h"
#include "Steuerelemente.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPrintzeile::frmPrintzeile(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPrintzeile"));
    setModal(true);
    auto* hinweis =
        new QLabel(QStringLiteral("Geben Sie, falls erwünscht, einen bis zu 85 Zeichen(je Zeile) "
                                  "langen Text für die Fußzeile ein."),
                   this);
    hinweis->setWordWrap(true);
    txtzeile1 = Textfeld(this, QStringLiteral("txtzeile1"), Korrekturliste::FußzeileLänge);
    txtzeile2 = Textfeld(this, QStringLiteral("txtzeile2"), Korrekturliste::FußzeileLänge);
    cmdok = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, &frmPrintzeile::cmdok_Click);

    auto* raster = new QGridLayout(this);
    raster->addWidget(hinweis, 0, 0, 1, 2);
    raster->addWidget(new QLabel(QStringLiteral("Zeile 1:"), this), 1, 0);
    raster->addWidget(txtzeile1, 1, 1);
    raster->addWidget(new QLabel(QStringLiteral("Zeile 2:"), this), 2, 0);
    raster->addWidget(txtzeile2, 2, 1);
    raster->addLayout(Knopfzeile({cmdok}), 3, 0, 1, 2);
    // Each box gets its width from a sample of as many zeros as it accepts characters, so input
    // limit and width follow the same constant.
    Feldbreite(txtzeile1, QString(Korrekturliste::FußzeileLänge, u'0'));
    Feldbreite(txtzeile2, QString(Korrekturliste::FußzeileLänge, u'0'));
    TabreihenfolgeSetzen({txtzeile1, txtzeile2, cmdok});

    Form_Load();
}

void frmPrintzeile::Form_Load()
{
    txtzeile1->setText(ProgrammIni.StringValue(Korrekturliste::FußzeilenAbschnitt,
                                               Korrekturliste::Fußzeile1Schlüssel));
    txtzeile2->setText(ProgrammIni.StringValue(Korrekturliste::FußzeilenAbschnitt,
                                               Korrekturliste::Fußzeile2Schlüssel));
    // The window is not shown yet; Qt keeps this choice and gives the box the focus once the
    // window becomes active.
    txtzeile1->setFocus();
}

void frmPrintzeile::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

void frmPrintzeile::cmdok_Click()
{
    // Ends exec() with Accepted and leaves the texts unchecked and unsaved.
    accept();
}
