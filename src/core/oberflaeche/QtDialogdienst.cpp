/*
 * Shows message boxes, text prompts and file choosers as modal Qt dialogs over the active window
 * and turns their outcome into plain return values. A message box's style number is split into bit
 * fields for buttons, icon and default button; one list of button pairs both fills the box and
 * translates the click back. The file chooser runs a QFileDialog subclass that can refuse a
 * confirmation.
 */
#include "QtDialogdienst.h"

#include "Namenssymbole.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// The order of these pairs in a list is also the order in which the default button is counted.
struct Knopf
{
    QMessageBox::StandardButton qt;
    MsgBoxAntwort antwort;
};

QList<Knopf> knöpfe(int stil)
{
    // The low three bits choose the button set. A value without a case gets a lone OK, so the list
    // is never empty, which MsgBox relies on for its last return.
    switch (stil & 7) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort},
                {QMessageBox::Retry, vbRetry},
                {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon symbol(int stil)
{
    switch (stil & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt's save dialog takes a file in a folder that does not exist, and the export would fail
// only once it has begun; this one refuses such a name itself and stays open.
class Speicherdialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // Returning without the base call keeps the dialog open, with the name still in it.
    void accept() override
    {
        if (acceptMode() == AcceptSave) {
            const QFileInfo datei(selectedFiles().value(0));
            const QString ordner = datei.absolutePath();
            // An empty name or an existing folder is left to the base class, which does not end a
            // save with either.
            if (!datei.filePath().isEmpty() && !datei.isDir() && !QFileInfo(ordner).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("Der Ordner '%1' ist nicht vorhanden.\n"
                                                    "Wählen Sie einen vorhandenen Ordner.")
                                         .arg(QDir::toNativeSeparators(ordner)));
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

int QtDialogdienst::MsgBox(const QString& text, int stil, const QString& titel)
{
    QMessageBox box(symbol(stil), titel, text, QMessageBox::NoButton, QApplication::activeWindow());
    const auto liste = knöpfe(stil);
    for (const auto& k : liste)
        box.addButton(k.qt);
    // Bits 8 and 9 count the default button from 0: 0x100 gives 1, the second button. A number
    // beyond the list sets none and leaves the choice to Qt.
    const int standard = (stil >> 8) & 3;
    if (standard < liste.size())
        box.setDefaultButton(liste[standard].qt);
    const auto gedrückt = box.exec();
    for (const auto& k : liste)
        if (k.qt == gedrückt)
            return k.antwort;
    // Closing the box counts as its cancel button, or as the only button.
    for (const auto& k : liste)
        if (k.antwort == vbCancel || k.antwort == vbNo)
            return k.antwort;
    // With Abort, Retry and Ignore this is Abort.
    return liste.front().antwort;
}

QString QtDialogdienst::InputBox(const QString& text, const QString& titel, const QString& vorgabe)
{
    bool ok = false;
    const QString wert = QInputDialog::getText(QApplication::activeWindow(), titel, text,
                                               QLineEdit::Normal, vorgabe, &ok);
    // A cancelled prompt and an emptied field confirmed with OK both give an empty text; isEmpty()
    // cannot tell them apart.
    return ok ? wert : QString();
}

QString QtDialogdienst::DateiWählen(const Dateiwahl& wahl)
{
    const QString start =
        wahl.dateiname.isEmpty() ? wahl.ordner : QDir(wahl.ordner).filePath(wahl.dateiname);
    // Qt's own dialog with the icons above: a dialog of the desktop (in this process, or of the
    // desktop's service) would read the files it lists just the same.
    Namenssymbole symbole;
    // Declared after the icon provider, which the dialog does not own, so that the dialog is
    // destroyed first.
    Speicherdialog dialog(QApplication::activeWindow(), wahl.titel, start,
                          wahl.verzeichnis ? QString() : wahl.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&symbole);
    // A folder choice wins over `speichern` when both are set.
    if (wahl.verzeichnis) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (wahl.speichern) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, wahl.anhängen);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
