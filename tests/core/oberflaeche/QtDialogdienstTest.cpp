#include "QtDialogdienst.h"
#include "Dialogfuehrer.h"
#include "Testumgebung.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

namespace {

// The Qt file dialog as the clerk meets it: the proposed name of a file that exists, taken with
// Enter.
class QtDateidialog : public Testumgebung
{
protected:
    QString Speichern(bool anhängen)
    {
        Dateiwahl wahl;
        wahl.speichern = true;
        wahl.anhängen = anhängen;
        wahl.titel = QStringLiteral("Ausleseprotokoll speichern");
        wahl.filter = QStringLiteral("Protokoll-Dateien (*.log)");
        wahl.ordner = Datei({});
        wahl.dateiname = QStringLiteral("P1805.log");
        return QtDialogdienst().DateiWählen(wahl);
    }

    static void Bestätigen(QWidget* dialog)
    {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    }

    Dialogfuehrer führer;
};

} // namespace

TEST_F(QtDateidialog, a_save_that_appends_takes_an_existing_file_without_a_question)
{
    DateiSchreiben(Datei(QStringLiteral("P1805.log")), "Vorher\r\n");
    // A question would be a modal window that no step expects, and fail the test.
    führer.Erwarten(QStringLiteral("QFileDialog"), Bestätigen);

    EXPECT_EQ(Speichern(true), Datei(QStringLiteral("P1805.log")));
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

TEST_F(QtDateidialog, a_save_that_replaces_asks_before_it_takes_an_existing_file)
{
    DateiSchreiben(Datei(QStringLiteral("P1805.log")), "Vorher\r\n");
    führer.Erwarten(QStringLiteral("QFileDialog"), Bestätigen);
    // The question, answered Yes; the file dialog is active again for a moment after it.
    führer.Erwarten({}, [](QWidget* frage) {
        auto* box = qobject_cast<QMessageBox*>(frage);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    führer.Dulden(QStringLiteral("QFileDialog"));

    EXPECT_EQ(Speichern(false), Datei(QStringLiteral("P1805.log")));
    EXPECT_EQ(führer.offeneSchritte(), 0);
}
