/*
 * Prints lists through the "&Extras" menu of the real main window and checks what arrives on the
 * printer. The fixture opens the menu by keyboard and puts a test printer in place whose recorded
 * sheets the tests read line by line. Tests that call DruckerSetzen(nullptr) go through the
 * program's own printer instead, which writes the PDF file named in the program's ini, and read
 * the text back from that file. The last test makes this file unwritable and checks the error box,
 * the unchanged database and a later successful print.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Pdftext.h"
#include "Schreibschutz.h"
#include "Testdrucker.h"
#include "Testverband.h"
#include "Testverein.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

// The printed lists from the main window's menu "&Extras", by their access keys.

namespace {

// Combines the main window of the base fixture with a test printer that lasts as long as the test.
class Listendruck : public Fenstertest
{
protected:
    // Opens "&Extras" with Alt+E and picks the entry by its access key.
    void Extras(Qt::Key taste)
    {
        QTest::keyClick(fenster.get(), Qt::Key_E, Qt::AltModifier);
        // The menu has to be open before the second key is sent, as that key goes to the active
        // popup. A failed ASSERT here leaves this helper alone; the calling test runs on and fails
        // at its own checks.
        ASSERT_TRUE(AbwartenBis([] { return QApplication::activePopupWidget() != nullptr; }, true));
        ASSERT_EQ(QApplication::activePopupWidget(), fenster->mnuExtras);
        QTest::keyClick(QApplication::activePopupWidget(), taste);
    }

    // The record lines of a sheet: those after the rule of that length under the caption.
    static QStringList Datensätze(const QStringList& blatt, int strich = 69)
    {
        // The rule must match a whole line: four spaces and `strich` dashes. If it is missing,
        // indexOf gives -1 and mid(0) returns the entire sheet, so the counts in the tests fail
        // instead of passing on an empty list.
        return blatt.mid(blatt.indexOf(QStringLiteral("    ") + QString(strich, u'-')) + 1);
    }

    // Must be declared before `drucker`, which is a reference into it and is bound in the order of
    // declaration.
    Testdruckerschutz druck;
    Testdrucker& drucker = *druck.drucker;
};

TEST_F(Listendruck, the_fancier_list_prints_from_its_entry_with_progress_on_the_main_window)
{
    fenster->StatusBar->setText(QStringLiteral("Reiseplan"));
    QStringList während;
    // Samples the status line and the progress bar's text while the job is running; after Extras()
    // returns, both are already back to their idle state.
    drucker.eingriff = [&](const QString& aufruf) {
        if (aufruf == QLatin1String("Drucken"))
            während << fenster->StatusBar->text() + QLatin1Char('|') +
                           (fenster->Laufbalke->isTextVisible() ? "an" : "aus");
    };

    Extras(Qt::Key_Z);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // An ASSERT, because the next lines index into the sheets and records.
    ASSERT_EQ(drucker.blätter.size(), 1);
    const QStringList zeilen = Datensätze(drucker.blätter[0]);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("      1.   3    4  Schmidt ")));
    EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("      2.   3   12  Müller, Hans ")));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("      3.   7    1  Weber ")));
    ASSERT_FALSE(während.isEmpty());
    EXPECT_EQ(während.first(), QStringLiteral("Züchterliste wird gedruckt...     |an"));
    // Afterwards the bar is off and the status line shows what it showed before.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Reiseplan"));
    EXPECT_FALSE(fenster->Laufbalke->isTextVisible());
    EXPECT_EQ(fenster->Laufbalke->value(), 0);
}

TEST_F(Listendruck, the_lists_print_on_the_printer_set_up_from_the_menu)
{
    // Setting up the printer and printing are separate entries; the list printed next has to come
    // out on the printer chosen here.
    Extras(Qt::Key_D); // "&Drucker einrichten / festlegen..."
    EXPECT_EQ(druck.dialog->einrichtungen, 1);

    Extras(Qt::Key_K); // "Züchter&koordinaten drucken"

    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_TRUE(drucker.blätter[0][2].startsWith(QStringLiteral("    ZÜCHTERKOORDINATENLISTE")));
    EXPECT_EQ(Datensätze(drucker.blätter[0]).size(), 3);
}

TEST_F(Listendruck, the_lists_print_to_the_pdf_file_of_the_program_ini)
{
    // From here on no test printer is set, so the recorded sheets are of no use and the result is
    // read from the PDF file.
    DruckerSetzen(nullptr); // the program's own printer
    ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                            QStringLiteral("liste.pdf"));
    struct Fall
    {
        Qt::Key taste;
        const char* titel;
    };
    for (const Fall& fall : {Fall{Qt::Key_Z, "ZÜCHTERLISTE "}, Fall{Qt::Key_K, "ZÜCHTERKOORD"}}) {
        SCOPED_TRACE(fall.titel);
        // Removes the file of the previous round, so that the text read below comes from this
        // entry.
        QFile::remove(Datei(QStringLiteral("liste.pdf")));

        Extras(fall.taste);

        EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
        const QStringList seiten = PdfSeiten(Datei(QStringLiteral("liste.pdf")), 6);
        ASSERT_EQ(seiten.size(), 1);
        EXPECT_TRUE(seiten[0].contains(QString::fromUtf8(fall.titel)));
        EXPECT_TRUE(seiten[0].contains(QStringLiteral("Müller, Hans")));
    }
}

TEST_F(Listendruck, the_release_sites_and_the_race_schedule_print_from_their_entries)
{
    Extras(Qt::Key_A); // "&Auflaßortliste drucken"

    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_TRUE(drucker.blätter[0][3].startsWith(QStringLiteral("    AUFLASSORTE ")));
    // The rule of this list is 76 dashes long, not the default 69; with the wrong length
    // Datensätze would return the whole sheet.
    const QStringList orte = Datensätze(drucker.blätter[0], 76);
    ASSERT_EQ(orte.size(), 2);
    EXPECT_TRUE(orte[0].startsWith(QStringLiteral("    Reims                Champagne")));
    EXPECT_TRUE(orte[0].endsWith(QStringLiteral("312 km")));
    EXPECT_TRUE(orte[1].startsWith(QStringLiteral("    Bordeaux ")));

    Extras(Qt::Key_P); // "Reise&plan drucken"

    // Still one sheet after the second list: the recorded sheets are those of the latest job, not
    // of both.
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_TRUE(drucker.blätter[0][3].startsWith(QStringLiteral("    REISEPLAN ")));
    // Races 1 to 6 and 99; race 8 has no site.
    const QStringList flüge = Datensätze(drucker.blätter[0]);
    ASSERT_EQ(flüge.size(), 7);
    EXPECT_EQ(flüge[0],
              QStringLiteral("      1. Reims                  03.05.2026    07:30   Hauptreise"));
    EXPECT_TRUE(flüge[6].startsWith(QStringLiteral("     99. Bordeaux ")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

// The program's own printer on a PDF file that cannot be written (its folder does not exist;
// the file has no write rights), 40 races: "Reise&plan drucken" gives one box naming the file,
// the database stays as it was and the program goes on.
TEST_F(Listendruck,
       a_pdf_file_that_cannot_be_written_gives_one_box_naming_it_and_the_program_goes_on)
{
    DruckerSetzen(nullptr); // the program's own printer
    Testverband v(*Datenbank);
    // Numbers 10 to 42 are 33 further races, which with the seven printable ones (1 to 6 and 99)
    // make the 40 checked below. The join leaves out race 8, which has no site.
    for (int nummer = 10; nummer < 43; ++nummer)
        v.Flug(nummer, reims, QDateTime(QDate(2026, 7, 1), QTime(6, 0)), {{"Art", 1}});
    ASSERT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Flüge JOIN Orte ON Flüge.OrtID=Orte.ID"),
              40);
    const QString gesperrt = Datei(QStringLiteral("gesperrt.pdf"));
    // The known content shows afterwards whether the refused print touched the file.
    DateiSchreiben(gesperrt, "vorher");
    fenster->StatusBar->setText(QStringLiteral("Reiseplan"));
    const struct
    {
        const char* name;
        QString einstellung; // [Drucker] PDFDatei
        // The full path expected in the box; the setting itself may be relative, as in the first
        // case.
        QString datei;
        bool schreibgeschützt;
    } fälle[] = {
        {"a folder that does not exist", QStringLiteral("fehlt/reiseplan.pdf"),
         Datei(QStringLiteral("fehlt/reiseplan.pdf")), false},
        {"a file without write rights", gesperrt, gesperrt, true},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                                fall.einstellung);
        // Taken anew in each round, before the print, and compared after it.
        const QStringList daten = ZeilenAbbild(*Datenbank);
        dialoge->meldungen.clear();
        // Optional, so that the protection exists in the second case alone and can be lifted at a
        // chosen point.
        std::optional<Schreibschutz> schutz;
        if (fall.schreibgeschützt) {
            schutz.emplace(gesperrt);
            // Stops the test if the protection has no effect, since the print could then succeed
            // and the case would prove nothing.
            ASSERT_TRUE(schutz->Wirksam());
        }

        Extras(Qt::Key_P); // "Reise&plan drucken"

        // Lifted before the checks, so that a failing one does not leave the file protected for
        // the next round.
        schutz.reset();
        EXPECT_EQ(dialoge->texte(),
                  QStringList{QStringLiteral("Fehler 482 ist aufgetreten!\nIn die Datei \"%1\" "
                                             "kann nicht gedruckt werden.")
                                  .arg(QDir::toNativeSeparators(fall.datei))});
        // value(0) gives a default entry when no box was shown, so the check fails without reading
        // past the end of the list.
        EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
        EXPECT_FALSE(dialoge->meldungen.value(0).beschäftigt);
        EXPECT_EQ(ZeilenAbbild(*Datenbank), daten);
        EXPECT_EQ(Dateiinhalt(gesperrt), QByteArray("vorher"));
        // The missing folder must not be created as a side effect of the attempt.
        EXPECT_FALSE(QFileInfo::exists(Datei(QStringLiteral("fehlt"))));
        // No wait cursor may be left over after the error, and the status line and the bar must be
        // back as after a successful print.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Reiseplan"));
        EXPECT_FALSE(fenster->Laufbalke->isTextVisible());
    }

    // The program goes on: the same entry prints the 40 races into a file that can be written.
    ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"),
                            QStringLiteral("reiseplan.pdf"));
    dialoge->meldungen.clear();
    Extras(Qt::Key_P);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // The pages are joined because the test does not fix how the 40 races are spread over them.
    const QString gelesen = PdfSeiten(Datei(QStringLiteral("reiseplan.pdf")), 6).join(u'\n');
    // arg(nummer, 3) pads to three places as the list does, so race 1 is looked for as "  1. " and
    // race 99 as " 99. ".
    for (const int nummer : {1, 2, 3, 4, 5, 6, 99})
        EXPECT_TRUE(gelesen.contains(QStringLiteral("%1. ").arg(nummer, 3))) << nummer;
    // The added races were created with Art 1 on 1 July 2026 at 6:00, which the list has to print
    // as "Herbstreise", 01.07.2026 and 06:00.
    for (int nummer = 10; nummer < 43; ++nummer)
        EXPECT_TRUE(gelesen.contains(QStringLiteral("%1. Reims                  01.07.2026    "
                                                    "06:00   Herbstreise")
                                         .arg(nummer, 3)))
            << nummer;
}

} // namespace
