/*
 * Asks for a new six-digit number in a masked modal dialog and leaves it in the main window's tag.
 * Zeigen returns nothing, so its caller reads the tag afterwards. cmdok_Click sets the tag before
 * accepting; cancelling goes through reject, which empties it.
 */
#include "frmGeheimzahl.h"

#include "Bedienhelfer.h"
#include "Hauptfenster.h"
#include "Steuerelemente.h"
#include "Texthelfer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

frmGeheimzahl::frmGeheimzahl(const QString& besitzer, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGeheimzahl"));
    setWindowTitle(QStringLiteral("Geheimzahl ändern"));
    setModal(true);

    Image1 = Steuerelement(new QLabel(this), "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Label[0] = Steuerelement(new QLabel(besitzer, this), "Label(0)");
    Label[1] = Steuerelement(
        new QLabel(QStringLiteral("Bitte geben Sie die neue Geheimzahl ein:"), this), "Label(1)");
    Geheimzahl = Ziffernfeld(this, QStringLiteral("Geheimzahl"), 6);
    Geheimzahl->setEchoMode(QLineEdit::Password);
    cmdok = Knopf(this, QStringLiteral("OK"), QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));

    auto* raster = new QGridLayout(this);
    raster->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    raster->addWidget(Label[0], 0, 1);
    raster->addWidget(Label[1], 1, 1);
    raster->addWidget(Geheimzahl, 2, 1);
    raster->addLayout(Knopfzeile({cmdok, cmdabbrechen}), 3, 0, 1, 2);

    connect(Geheimzahl, &QLineEdit::textChanged, this, &frmGeheimzahl::Geheimzahl_Change);
    connect(cmdok, &QPushButton::clicked, this, &frmGeheimzahl::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmGeheimzahl::cmdabbrechen_Click);
    Form_Load();
}

void frmGeheimzahl::Zeigen(const QString& besitzer)
{
    frmGeheimzahl fenster(besitzer);
    fenster.exec();
}

void frmGeheimzahl::Form_Load()
{
    // textChanged does not fire for the text the box starts with, so the first state of OK is set
    // here.
    Geheimzahl_Change();
    Geheimzahl->setFocus();
    adjustSize();
    FormZentrieren(this);
}

void frmGeheimzahl::Geheimzahl_Change()
{
    const QString text = Geheimzahl->text();
    // Both tests are needed: "12345a" has the right length but is no number. Judged as text,
    // "012345" is valid.
    cmdok->setEnabled(text.size() == 6 && NurZiffern(text));
}

void frmGeheimzahl::cmdok_Click()
{
    // Passed on as text, which keeps leading zeros.
    HauptTagSetzen(Geheimzahl->text());
    accept();
}

void frmGeheimzahl::cmdabbrechen_Click()
{
    reject();
}

void frmGeheimzahl::reject()
{
    // Emptied before the dialog closes, so a value left from an earlier call cannot be taken for a
    // new one.
    HauptTagSetzen(QString());
    QDialog::reject();
}
