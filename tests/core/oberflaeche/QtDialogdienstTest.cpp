#include "QtDialogdienst.h"
#include "Datenbankverbindung.h"
#include "Dialogfuehrer.h"
#include "Testumgebung.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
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

// A name typed into a folder that does not exist (or into a file where the folder should be),
// taken with Enter: the dialog refuses it with a box of its own that names the folder and stays
// open with the name typed; the clerk then types the name alone, in the folder the dialog shows,
// and that file is taken.
TEST_F(QtDateidialog, a_save_refuses_a_name_in_a_folder_that_does_not_exist_and_stays_open)
{
    DateiSchreiben(Datei(QStringLiteral("Liste.txt")), "Liste\r\n");
    struct Fall
    {
        QString getippt;
        QString ordner;
    };
    const Fall fälle[] = {
        {QStringLiteral("gibtsnicht/P1805.log"), Datei(QStringLiteral("gibtsnicht"))},
        {QStringLiteral("gibtsnicht/tiefer/P1805.log"), Datei(QStringLiteral("gibtsnicht/tiefer"))},
        {QStringLiteral("Liste.txt/P1805.log"), Datei(QStringLiteral("Liste.txt"))},
        {Datei(QStringLiteral("gibtsnicht/P1805.log")), Datei(QStringLiteral("gibtsnicht"))},
    };
    const QStringList vorher = QDir(Datei({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.getippt.toStdString());
        QString abweisung;
        führer.Erwarten(QStringLiteral("QFileDialog"),
                        [&](QWidget* dialog) { DateinameEingeben(dialog, fall.getippt); });
        führer.Erwarten({}, [&](QWidget* fenster) {
            auto* box = qobject_cast<QMessageBox*>(fenster);
            ASSERT_NE(box, nullptr);
            abweisung = box->text();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Ausleseprotokoll speichern"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            QTest::keyClick(box, Qt::Key_Return);
        });
        führer.Erwarten(QStringLiteral("QFileDialog"), [&](QWidget* dialog) {
            auto* feld = Steuerelement<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
            ASSERT_NE(feld, nullptr);
            EXPECT_EQ(feld->text(), fall.getippt);
            DateinameEingeben(dialog, QStringLiteral("P1805.log"));
        });

        EXPECT_EQ(Speichern(false), Datei(QStringLiteral("P1805.log")));

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_EQ(abweisung, QStringLiteral("Der Ordner '%1' ist nicht vorhanden.\nWählen Sie "
                                            "einen vorhandenen Ordner.")
                                 .arg(fall.ordner));
    }
    EXPECT_EQ(QDir(Datei({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
}

// Listing a folder, the dialog takes each entry's icon and type name from its provider; Qt's own
// opens a file whose name tells no type ("Stamm.mdb-shm") to guess it, and closing it gave up
// the program's locks on the database it holds open there. The dialog's provider reads no file:
// the commit after the listing finds the locks held. Qt's own dialog, never the desktop's,
// which would read the files the same way.
TEST_F(QtDateidialog, listing_the_database_folder_keeps_the_connections_locks)
{
    auto datenbank = Datenbankverbindung::Anlegen(Datei(QStringLiteral("Stamm.mdb")));
    datenbank->Ausführen(QStringLiteral("CREATE TABLE Vereine (VNr INTEGER)"));
    datenbank->VorausprotokollFühren();
    datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine VALUES (1)"));
    ASSERT_TRUE(QFile::exists(Datei(QStringLiteral("Stamm.mdb-shm"))));
    QStringList typen;
    führer.Erwarten(QStringLiteral("QFileDialog"), [&](QWidget* fenster) {
        auto* dialog = qobject_cast<QFileDialog*>(fenster);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // What the listing asks of each entry of the folder.
        const QDir ordner(Datei({}));
        for (const QFileInfo& eintrag : ordner.entryInfoList({"Stamm.mdb*"}, QDir::Files)) {
            EXPECT_FALSE(dialog->iconProvider()->icon(eintrag).isNull());
            typen << eintrag.fileName() + u'|' + dialog->iconProvider()->type(eintrag);
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dateiwahl wahl;
    wahl.titel = QStringLiteral("Daten aus der RV-Stammdatendatei importieren");
    wahl.ordner = Datei({});

    EXPECT_EQ(QtDialogdienst().DateiWählen(wahl), QString());

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(typen, (QStringList{"Stamm.mdb|MDB-Datei", "Stamm.mdb-shm|MDB-SHM-Datei",
                                  "Stamm.mdb-wal|MDB-WAL-Datei"}));
    Transaktion transaktion(*datenbank);
    datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine VALUES (2)"));
    EXPECT_NO_THROW(transaktion.Bestätigen());
}
