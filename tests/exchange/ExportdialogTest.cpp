#include "Auflassortdatei.h"
#include "Austauschverband.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "QtDialogdienst.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <functional>

// The exports of the files S, T, A and R as the clerk starts them, through Qt's own save dialog
// opened in the program folder.

namespace {

// Every name under the folder, subfolders included.
QStringList Ordnerinhalt(const QString& ordner)
{
    QStringList namen;
    QDirIterator it(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        namen << it.next();
    namen.sort();
    return namen;
}

using Exportdialog = Austauschverband;

} // namespace

// The proposed name put into a folder that does not exist and taken with Enter: the dialog
// refuses it itself; the clerk closes it with Escape, and no export begins (no progress, no
// file, no folder, no error box).
TEST_F(Exportdialog, a_name_in_a_folder_that_does_not_exist_starts_no_export)
{
    DialogdienstSetzen(std::make_shared<QtDialogdienst>());
    DateidialogOrdnerSetzen(ordner.path());
    struct Fall
    {
        const char* name;
        std::function<void()> exportieren;
    };
    const Fall fälle[] = {
        {"S", [] { ExportS(*Datenbank); }},
        {"T", [] { ExportT(*Datenbank, false); }},
        {"A", [] { ExportA(*Datenbank); }},
        {"R", [] { ExportR(*Datenbank); }},
    };
    const QStringList vorher = Ordnerinhalt(ordner.path());
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Any other box (an export's error) is a window no step expects and fails the test.
        Dialogfuehrer führer;
        QString abweisung;
        führer.Erwarten(QStringLiteral("QFileDialog"), [](QWidget* dialog) {
            auto* feld = Steuerelement<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
            ASSERT_NE(feld, nullptr);
            QTest::keyClick(feld, Qt::Key_Home);
            QTest::keyClicks(feld, QStringLiteral("gibtsnicht/"));
            QTest::keyClick(feld, Qt::Key_Return);
        });
        führer.Erwarten({}, [&](QWidget* fenster) {
            auto* box = qobject_cast<QMessageBox*>(fenster);
            ASSERT_NE(box, nullptr);
            abweisung = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        führer.Erwarten(QStringLiteral("QFileDialog"),
                        [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });

        fall.exportieren();

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(
            abweisung.startsWith("Der Ordner '" + Pfad("gibtsnicht") + "' ist nicht vorhanden."))
            << abweisung.toStdString();
    }
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
    EXPECT_EQ(Ordnerinhalt(ordner.path()), vorher);
}
