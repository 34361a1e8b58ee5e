#include "QtDruckdialog.h"

#include "QtDrucker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

// Printing to a file is offered only where the printer is a PDF file: there it is the choice
// of the file.
QAbstractPrintDialog::PrintDialogOptions Grundoptionen(const QtDrucker& drucker)
{
    QAbstractPrintDialog::PrintDialogOptions optionen = QAbstractPrintDialog::PrintShowPageSize;
    if (!drucker.PdfDatei().isEmpty())
        optionen |= QAbstractPrintDialog::PrintToFile;
    return optionen;
}

} // namespace

bool QtDruckdialog::Drucken(Drucker& drucker, Druckwahl& wahl)
{
    auto* qt = dynamic_cast<QtDrucker*>(&drucker);
    if (!qt)
        return false;
    QPrinter& gerät = qt->Gerät();
    gerät.setPrintRange(QPrinter::AllPages);
    gerät.setFromTo(0, 0);
    QPrintDialog dialog(&gerät, QApplication::activeWindow());
    auto optionen = Grundoptionen(*qt);
    if (wahl.seitenbereichWählbar)
        optionen |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(optionen);
    dialog.setMinMax(wahl.ersteSeite, wahl.letzteSeite);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    wahl.seitenbereich = gerät.printRange() == QPrinter::PageRange;
    wahl.von = gerät.fromPage();
    wahl.bis = gerät.toPage();
    wahl.kopien = gerät.copyCount();
    return true;
}

bool QtDruckdialog::Einrichten(Drucker& drucker)
{
    auto* qt = dynamic_cast<QtDrucker*>(&drucker);
    if (!qt)
        return false;
    QPrintDialog dialog(&qt->Gerät(), QApplication::activeWindow());
    dialog.setOptions(Grundoptionen(*qt));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // The set-up form prints nothing: its button only takes the choice.
    if (auto* knöpfe = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = knöpfe->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    return dialog.exec() == QDialog::Accepted;
}
