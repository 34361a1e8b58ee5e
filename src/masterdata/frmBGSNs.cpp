/*
 * Shows the serial numbers of one fancier and lets the user add or remove them. The widgets hold
 * no state of their own to be saved: a change goes straight to the database and the list is then
 * read again from there. The fancier is not passed in but taken from the main list's current row,
 * and without one the list stays empty and the input is disabled. Database errors are shown here
 * and leave the dialog open.
 */
#include "frmBGSNs.h"

#include "Datenbank.h"
#include "Datenmaske.h"
#include "Fehleranzeige.h"
#include "MsgBox.h"
#include "Seriennummern.h"
#include "Steuerelemente.h"
#include "Zeitdienst.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

frmBGSNs::frmBGSNs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBGSNs"));
    setWindowTitle(QStringLiteral("Seriennummern"));
    setModal(true);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    // Key events go to the list, not to the dialog, so the Delete key can only be caught through a
    // filter.
    Liste->installEventFilter(this);
    txtSN = Textfeld(this, QStringLiteral("txtSN"), 10);
    // The pattern limits the characters alone and also accepts an empty or short text, as it must
    // while typing; the length is tested in cmdAdd_Click.
    txtSN->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[EMXemx0-9]*")), txtSN));
    cmdAdd = Knopf(this, QStringLiteral("Hinzufügen"), QStringLiteral("cmdAdd"));
    cmdClose = Knopf(this, QStringLiteral("Schließen"), QStringLiteral("cmdClose"));
    cmdEntf = Knopf(this, QStringLiteral("Entfernen"), QStringLiteral("cmdEntf"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in the text box would
    // press one of them.
    for (QPushButton* knopf : {cmdAdd, cmdClose, cmdEntf})
        knopf->setAutoDefault(false);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBGSNs::cmdAdd_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBGSNs::accept);
    connect(cmdEntf, &QPushButton::clicked, this, &frmBGSNs::cmdEntf_Click);

    auto* raster = new QGridLayout(this);
    raster->addWidget(Liste, 0, 0, 3, 1);
    raster->addWidget(cmdEntf, 0, 1);
    raster->addWidget(txtSN, 3, 0);
    raster->addWidget(cmdAdd, 3, 1);
    raster->addWidget(cmdClose, 4, 1);
    TabreihenfolgeSetzen({Liste, txtSN, cmdAdd, cmdClose, cmdEntf});

    // Without a current row there is no fancier whose numbers these could be.
    const bool mitZüchter = Züchter().has_value();
    // The element type is written out because the compiler cannot deduce one list type from a line
    // edit and two buttons.
    for (QWidget* feld : std::initializer_list<QWidget*>{txtSN, cmdAdd, cmdEntf})
        feld->setEnabled(mitZüchter);
    Liste_laden();
}

std::optional<qint32> frmBGSNs::Züchter()
{
    return Datenmaske::Listenschlüssel();
}

// Clears before anything can fail, so a missing fancier or a failed read leaves an empty list
// rather than outdated numbers.
void frmBGSNs::Liste_laden()
{
    Liste->clear();
    const std::optional<qint32> züchter = Züchter();
    if (!züchter)
        return;
    try {
        Liste->addItems(SeriennummernLaden(OffeneDatenbank(), *züchter));
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("Form_Load"));
    }
}

void frmBGSNs::cmdAdd_Click()
{
    const std::optional<qint32> züchter = Züchter();
    if (!züchter || !SeriennummerZulässig(txtSN->text()))
        return;
    try {
        SeriennummerHinzufügen(OffeneDatenbank(), *züchter, txtSN->text());
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdAdd_Click"));
        // Leaves before the box is cleared, so the typed number is still there for another try.
        return;
    }
    txtSN->clear();
    Liste_laden();
}

void frmBGSNs::cmdEntf_Click()
{
    const std::optional<qint32> züchter = Züchter();
    const QList<QListWidgetItem*> gewählt = Liste->selectedItems();
    // With no line selected there is no number to ask about: nothing goes.
    if (!züchter || Liste->count() == 0 || gewählt.isEmpty())
        return;
    // Copied before the deletion, as reloading the list destroys its items.
    const QString nummer = gewählt.first()->text();
    if (MsgBox(QStringLiteral("Wollen Sie den Eintrag SN ") + nummer + QStringLiteral(" löschen?"),
               vbYesNo) != vbYes)
        return;
    try {
        SeriennummerEntfernen(OffeneDatenbank(), *züchter, nummer);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("cmdEntf_Click"));
        return;
    }
    Warten(10, true);
    Liste_laden();
}

bool frmBGSNs::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // A held key sends repeated releases marked as auto-repeat. Skipping those makes one press ask
    // one question.
    if (objekt == Liste && ereignis->type() == QEvent::KeyRelease) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_Delete && !taste->isAutoRepeat())
            cmdEntf_Click();
    }
    // The event is passed on in either case, so the list keeps its normal handling of keys.
    return QDialog::eventFilter(objekt, ereignis);
}

void frmBGSNs::keyPressEvent(QKeyEvent* ereignis)
{
    // QDialog would call reject() on Esc, so the key is accepted here and not handed on; other
    // keys keep their usual effect.
    if (ereignis->key() == Qt::Key_Escape) {
        ereignis->accept();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}
