#include "QtDruckdialog.h"

#include "MsgBox.h"
#include "Namenssymbole.h"
#include "QtDrucker.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>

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

// The file of the dialog's name box that is refused, "" when none is: Qt prints into a relative
// name in the home folder, and tests it in the working folder.
QString Abgewiesen(const QString& name)
{
    QStringList dateien{name};
    if (QDir::isRelativePath(name))
        dateien.prepend(QDir::homePath() + QLatin1Char('/') + name);
    for (const QString& datei : dateien)
        if (Stammdateien::Geschützt(datei))
            return datei;
    return {};
}

// Qt's print dialog opens the file to print into as soon as OK is pressed (to see that it can
// write there), and its name box's completer and browse button list folders with Qt's icons,
// which read the files listed. On the database or a file beside it, closing them gives up
// SQLite's locks. So the name passes the program's check first, the completer names files by
// their names alone, and the browse button is the program's own file dialog. They are Qt's
// private children, found by their names: false, with Qt's own ways left as they are, where one
// of them is missing or not wired as expected.
bool Absichern(QPrintDialog& dialog, Namenssymbole& symbole)
{
    auto* knöpfe = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* suchen = dialog.findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    auto* drucker = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!knöpfe || !name || !suchen || !drucker)
        return false;
    if (!QObject::disconnect(knöpfe, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return false;
    QObject::connect(knöpfe, &QDialogButtonBox::accepted, &dialog, [&dialog, name] {
        if (name->isEnabled()) {
            if (const QString datei = Abgewiesen(name->text()); !datei.isEmpty()) {
                MsgBox(Stammdateien::Abweisung(datei), vbOKOnly | vbExclamation);
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
    if (!QObject::disconnect(suchen, SIGNAL(clicked()), nullptr, nullptr))
        return false;
    QObject::connect(suchen, &QToolButton::clicked, &dialog, [name, drucker] {
        Dateiwahl wahl;
        wahl.speichern = true;
        // The print dialog asks itself before it overwrites a file.
        wahl.anhängen = true;
        wahl.titel = QStringLiteral("In Datei drucken");
        wahl.filter = QStringLiteral("PDF-Dateien (*.pdf);;Alle Dateien (*)");
        wahl.ordner = QFileInfo(name->text()).absolutePath();
        const QString datei = DateiWählen(wahl);
        if (datei.isEmpty())
            return;
        name->setText(datei);
        // Printing to a file is the last entry.
        drucker->setCurrentIndex(drucker->count() - 1);
    });
    if (QCompleter* ergänzung = name->completer())
        if (auto* modell = qobject_cast<QFileSystemModel*>(ergänzung->model()))
            modell->setIconProvider(&symbole);
    return true;
}

// Shows the dialog until it is cancelled or the printer prints into no file of the database. A
// printer left with such a file by a cancelled dialog gets back the one it had. `symbole` must
// outlive the dialog. A dialog that cannot be guarded (Absichern) is not shown where it would
// offer a file to print into: the clerk is told, and it counts as cancelled. Without that offer
// Qt keeps its name box disabled and opens no file.
bool Zeigen(QPrintDialog& dialog, Namenssymbole& symbole)
{
    Eingriff(QStringLiteral("Druckdialog gebaut"), dialog.windowTitle());
    if (!Absichern(dialog, symbole) && dialog.testOption(QAbstractPrintDialog::PrintToFile)) {
        MsgBox(QStringLiteral("Drucken in eine Datei ist über den Druckdialog nicht möglich: "
                              "Das Programm kann die dort gewählte Datei nicht prüfen, bevor der "
                              "Dialog sie öffnet.\nUm auf einem "
                              "Drucker zu drucken, entfernen Sie den Eintrag \"PDFDatei\" im "
                              "Abschnitt [Drucker] der Datei \"Brevolux.ini\"."),
               vbOKOnly | vbExclamation);
        return false;
    }
    QPrinter& gerät = *dialog.printer();
    const QString vorher = gerät.outputFileName();
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            if (Stammdateien::Geschützt(gerät.outputFileName()))
                gerät.setOutputFileName(vorher);
            return false;
        }
        if (Stammdateien::Zulassen(gerät.outputFileName()))
            return true;
    }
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
    Namenssymbole symbole;
    QPrintDialog dialog(&gerät, QApplication::activeWindow());
    auto optionen = Grundoptionen(*qt);
    if (wahl.seitenbereichWählbar)
        optionen |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(optionen);
    dialog.setMinMax(wahl.ersteSeite, wahl.letzteSeite);
    if (!Zeigen(dialog, symbole))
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
    Namenssymbole symbole;
    QPrintDialog dialog(&qt->Gerät(), QApplication::activeWindow());
    dialog.setOptions(Grundoptionen(*qt));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // The set-up form prints nothing: its button only takes the choice.
    if (auto* knöpfe = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = knöpfe->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    return Zeigen(dialog, symbole);
}
