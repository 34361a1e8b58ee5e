/*
 * Builds the window that reports a newer online state and offers a link to the maker's web page.
 * The constructor creates the widgets and ends with Form_Load; the two status labels stay empty
 * until the caller runs StandEintragen. A click on the link label arrives through eventFilter,
 * because a QLabel has no clicked signal, and goes on to lbllink_Click, which opens the address
 * through the replaceable AdresseÖffnen.
 */
#include "frmupdate.h"

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Herstellerangaben.h"
#include "Versionspruefung.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

frmupdate::frmupdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmupdate"));
    setWindowTitle(QStringLiteral("Softwareinformation"));
    AdresseÖffnen = [](const QUrl& adresse) { return QDesktopServices::openUrl(adresse); };

    pictcd = new QLabel(this);
    pictcd->setObjectName(QStringLiteral("pictcd"));
    pictcd->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(64, 64));

    lblAppData = new QLabel(this);
    lblAppData->setObjectName(QStringLiteral("lblAppData"));
    lblAppData->setWordWrap(true);
    lblAppData->setMinimumWidth(320);
    QFont fett = lblAppData->font();
    fett.setBold(true);
    lblAppData->setFont(fett);

    lblversion = new QLabel(this);
    lblversion->setObjectName(QStringLiteral("lblversion"));

    lbllink = new QLabel(Hersteller::Webseite, this);
    lbllink->setObjectName(QStringLiteral("lbllink"));
    lbllink->setCursor(Qt::PointingHandCursor);
    lbllink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // Without this filter the label's mouse events never reach eventFilter and the link does
    // nothing.
    lbllink->installEventFilter(this);

    cmdSchliessen = new QPushButton(this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setDefault(true);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmupdate::cmdSchliessen_Click);

    auto* raster = new QGridLayout(this);
    raster->addWidget(pictcd, 0, 0, 3, 1, Qt::AlignTop);
    raster->addWidget(lblAppData, 0, 1);
    raster->addWidget(lblversion, 1, 1);
    raster->addWidget(lbllink, 2, 1);
    raster->addWidget(cmdSchliessen, 3, 1, Qt::AlignRight);

    Form_Load();
}

void frmupdate::Form_Load()
{
    // The caption has to be set before adjustSize, because the button's width counts in the
    // layout's size.
    cmdSchliessen->setText(QStringLiteral("schließen"));
    adjustSize(); // centred at the size its layout asks for, before it is first shown
    FormZentrieren(this);
}

// Every mode other than ModusProgramm is treated as the site list. Its date is cut by position:
// "20240315" gives "15", "03" and "2024", shown as "Online: 15.03.2024".
void frmupdate::StandEintragen(int modus, const QString& onlineStand)
{
    if (modus == Versionsprüfung::ModusProgramm) {
        lblAppData->setText(QStringLiteral("Sie verwenden einen älteren Softwarestand!"));
        lblversion->setText(QStringLiteral("Online: ") + onlineStand);
    } else {
        lblAppData->setText(QStringLiteral(
            "Sie verwenden einen älteren Stand der Verbandsorte! Neue Datei wird heruntergeladen"));
        // yyyymmdd written as dd.mm.yyyy
        lblversion->setText(QStringLiteral("Online: ") + onlineStand.right(2) + QLatin1Char('.') +
                            onlineStand.mid(4, 2) + QLatin1Char('.') + onlineStand.left(4));
    }
}

void frmupdate::cmdSchliessen_Click()
{
    close();
}

void frmupdate::lbllink_Click()
{
    const QString adresse = lbllink->text().trimmed();
    if (adresse.isEmpty())
        return;
    if (!AdresseÖffnen(QUrl(QStringLiteral("http://") + adresse)))
        Beep();
}

bool frmupdate::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only the release of the left button over the link counts; returning true ends the handling
    // of that event, and everything else goes to the base class.
    if (objekt == lbllink && ereignis->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
        lbllink_Click();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}
