/*
 * Builds the about window in code and fills in the running program's version. The constructor
 * creates the widgets, arranges them in a grid and calls Form_Load last, because that sets the
 * text of Label1 and then sizes and centres the finished layout. The widgets are children of the
 * dialog and are deleted with it.
 */
#include "frmAbout.h"

#include "Bedienhelfer.h"
#include "Herstellerangaben.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>

namespace {
// Takes the picture from the style of the parent, so it follows the desktop's look; 48 by 48 is
// the size asked for, and the style may return a smaller one.
QLabel* Bild(const QString& name, QStyle::StandardPixmap art, QWidget* eltern)
{
    auto* bild = new QLabel(eltern);
    bild->setObjectName(name);
    bild->setPixmap(eltern->style()->standardIcon(art).pixmap(48, 48));
    return bild;
}
} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("über Brevolux"));

    Image1 = Bild(QStringLiteral("Image1"), QStyle::SP_ComputerIcon, this);
    Image2 = Bild(QStringLiteral("Image2"), QStyle::SP_MessageBoxInformation, this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(
        QStringLiteral("Dieses Programm ist urheberrechtlich geschützt. Unbefugte "
                       "Vervielfältigung oder Verbreitung dieses Programms oder von Teilen "
                       "daraus ist verboten und wird straf- und zivilrechtlich verfolgt."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setMinimumWidth(360);
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, &frmAbout::cmdok_Click);

    auto* raster = new QGridLayout(this);
    raster->addWidget(Image1, 0, 0, Qt::AlignTop);
    raster->addWidget(Label1, 0, 1);
    raster->addWidget(Image2, 1, 0, Qt::AlignTop);
    raster->addWidget(Label2, 1, 1);
    raster->addWidget(cmdok, 2, 1, Qt::AlignRight);

    Form_Load();
}

QString frmAbout::Versionstext(const Versionsnummer& version)
{
    // Each arg() fills the lowest marker still open, so the calls must keep this order. Version 5,
    // 3, 12 gives "Version 5.03" and "Abbild: 12". The product description goes in last, so a
    // percent sign with a digit in it is not taken for a marker.
    return QStringLiteral("Brevolux®, Version %1.%2, %3-Bit\nAbbild: %4 \n%5\nfür Linux")
        .arg(version.Major)
        .arg(version.Minor, 2, 10, QLatin1Char('0'))
        .arg(QSysInfo::WordSize)
        .arg(version.Revision)
        .arg(Hersteller::Produktbeschreibung);
}

void frmAbout::Form_Load()
{
    Label1->setText(Versionstext(Programmversion()));
    adjustSize(); // centred at the size its layout asks for, before it is first shown
    FormZentrieren(this);
}

void frmAbout::cmdok_Click()
{
    // Closing gives the dialog result Rejected, the same as Escape.
    close();
}
