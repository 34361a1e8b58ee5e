/*
 * Prints from the preview against the recording printer. A test stores pages, builds the window,
 * queues an answer for the print dialog and clicks cmdDrucken, then reads the printer's log, its
 * sheets, the messages and what the window shows. The answer has to be queued before the click,
 * because the dialog takes it while the click runs. A normal run sets copies and font, sends page
 * after page, ends the job, puts the copies back to 1 and returns to the page shown before; the
 * failure tests throw from the printer's hook to break into that order.
 */
#include "Vorschauumgebung.h"

#include "Fehler.h"
#include "Seitennavigator.h"
#include "Vorschaublatt.h"
#include "frmVorschau.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString titel = QStringLiteral("Flug 3 Reims 2026"); // 17 characters

// The answer "print pages von to bis" (0 and 0: all pages) with that many copies.
std::optional<Druckwahl> Antwort(int von, int bis, int kopien = 1)
{
    Druckwahl wahl;
    // Antwort(0, 0) leaves the range off, Antwort(3, 5) turns it on.
    wahl.seitenbereich = von > 0;
    wahl.von = von;
    wahl.bis = bis;
    wahl.kopien = kopien;
    return wahl;
}

class Vorschaudruck : public Vorschauumgebung
{
protected:
    // A prize list of n pages, the page k holding the line "Zeile k".
    void Rangliste(int n)
    {
        QStringList seiten;
        for (int k = 1; k <= n; ++k)
            seiten << QStringLiteral("Zeile %1").arg(k);
        RanglisteSpeichern(titel, seiten);
        hauptfenster.tag = QStringLiteral("RL");
    }

    // Line 1 of each printed sheet (a prize-list page's number).
    QStringList Seitennummern() const
    {
        QStringList nummern;
        for (const QStringList& blatt : drucker.blätter)
            nummern << blatt.value(1).trimmed();
        return nummern;
    }
};

TEST_F(Vorschaudruck,
       pages_3_to_5_of_9_print_three_sheets_with_their_numbers_then_the_shown_page_again)
{
    Rangliste(9);
    frmVorschau vorschau;
    // Page 2 lies outside the printed range 3 to 5, so finding it on show afterwards proves a real
    // return.
    vorschau.Data->Nächster->click();
    druckdialog.antworten.enqueue(Antwort(3, 5, 2));

    vorschau.cmdDrucken->click();

    ASSERT_EQ(druckdialog.angebote.size(), 1);
    EXPECT_EQ(druckdialog.angebote[0].ersteSeite, 1);
    EXPECT_EQ(druckdialog.angebote[0].letzteSeite, 9);
    EXPECT_TRUE(druckdialog.angebote[0].seitenbereichWählbar);
    // Three sheets need two page breaks. Copies and font come before Beginnen, and the final
    // Kopien 1 undoes the 2 once the job is over. Sent texts are not in this log, only in blätter.
    EXPECT_EQ(drucker.protokoll,
              QStringList({"Kopien 2", "Schrift Courier New 8.9", "Beginnen", "NeueSeite",
                           "NeueSeite", "DokumentBeenden", "Kopien 1"}));
    EXPECT_EQ(Seitennummern(), QStringList({"-3-", "-4-", "-5-"}));
    EXPECT_EQ(drucker.blätter[1], QStringList({"", "    -4-", "", "Flug 3 Reims 2026",
                                               "-----------------", "Zeile 4"}));
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 2 von 9"));
    EXPECT_TRUE(vorschau.ScrollPicture->Text().endsWith(QStringLiteral("Zeile 2")));
    EXPECT_TRUE(vorschau.Balke->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Vorschaudruck, all_pages_show_each_page_while_it_is_sent_and_the_progress_ends_at_100)
{
    Rangliste(4);
    frmVorschau vorschau;
    vorschau.Data->Letzter->click();
    druckdialog.antworten.enqueue(Antwort(0, 0));
    QStringList gezeigt;
    // The hook runs while a page is being sent and so sees the window in mid-job: the page on show
    // must be the one printed, and a hidden bar would add a suffix that fails the comparison.
    drucker.eingriff = [&](const QString& aufruf) {
        if (aufruf == QLatin1String("Drucken"))
            gezeigt << vorschau.Data->Text() + (vorschau.Balke->isHidden()
                                                    ? QStringLiteral(" ohne Balken")
                                                    : QString());
    };
    QList<int> fortschritt;
    QObject::connect(vorschau.Balke, &QProgressBar::valueChanged,
                     [&](int wert) { fortschritt << wert; });

    vorschau.cmdDrucken->click();

    EXPECT_EQ(gezeigt, QStringList({" Seite 1 von 4", " Seite 2 von 4", " Seite 3 von 4",
                                    " Seite 4 von 4"}));
    // Four pages give steps of 100 / 4 = 25. Each change of value is recorded, so a fall back to 0
    // at the end of the job would show as a fifth entry.
    EXPECT_EQ(fortschritt, QList<int>({25, 50, 75, 100}));
    EXPECT_EQ(Seitennummern(), QStringList({"-1-", "-2-", "-3-", "-4-"}));
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 4 von 4"));
    EXPECT_TRUE(vorschau.Balke->isHidden());
}

TEST_F(Vorschaudruck, a_single_page_offers_no_page_range_and_prints_one_sheet_without_a_page_break)
{
    Rangliste(1);
    frmVorschau vorschau;
    druckdialog.antworten.enqueue(Antwort(0, 0));

    vorschau.cmdDrucken->click();

    ASSERT_EQ(druckdialog.angebote.size(), 1);
    EXPECT_FALSE(druckdialog.angebote[0].seitenbereichWählbar);
    EXPECT_EQ(druckdialog.angebote[0].letzteSeite, 1);
    EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 1", "Schrift Courier New 8.9", "Beginnen",
                                              "DokumentBeenden", "Kopien 1"}));
    EXPECT_EQ(Seitennummern(), QStringList({"-1-"}));
}

TEST_F(Vorschaudruck, summary_and_sheet_pages_print_their_paper_texts)
{
    ZettelSpeichern(QStringLiteral("Züchterliste"),
                    QStringLiteral("ZÜCHTER  PREISE\r\nMüller   3"));
    ZettelSpeichern(
        QStringLiteral("Müller"), QStringLiteral("0491234  1. Preis"),
        {QStringLiteral("Adler Nord"), QStringLiteral("Flug 3"), QStringLiteral("RING")});
    struct Fall
    {
        const char* tag;
        QStringList bildschirm;
        QStringList papier;
    };
    const Fall fälle[] = {
        // One empty line more on paper than on the screen.
        {"ZL", {"ZÜCHTER  PREISE", "Müller   3"}, {"", "ZÜCHTER  PREISE", "Müller   3"}},
        {"ZZ",
         {"", "Müller", "Adler Nord", "Flug 3", "", "RING", QString(76, u'-'), "0491234  1. Preis"},
         {"", "Müller", "Adler Nord", "Flug 3", "", "RING", QString(76, u'-'),
          "0491234  1. Preis"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        hauptfenster.tag = QString::fromUtf8(fall.tag);
        frmVorschau vorschau;
        druckdialog.antworten.enqueue(Antwort(0, 0));

        vorschau.cmdDrucken->click();

        EXPECT_EQ(vorschau.ScrollPicture->Text().split(QStringLiteral("\r\n")), fall.bildschirm);
        // A new job starts the sheets afresh, so the second kind finds its own sheet alone and not
        // that of the first as well.
        EXPECT_EQ(drucker.blätter, QList<QStringList>({fall.papier}));
    }
}

TEST_F(Vorschaudruck, a_printer_without_courier_new_says_so_once_and_prints_in_its_own_font)
{
    Rangliste(3);
    drucker.courierNew = false;
    frmVorschau vorschau;
    druckdialog.antworten.enqueue(Antwort(0, 0));

    vorschau.cmdDrucken->click();

    // Three pages but one message: the missing font is told for the job and not for each page.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Die Schriftart \"Courier New\" wird von dem ausgewählten Drucker "
                             "nicht unterstüzt!\nDarstellung kann möglicherweise nicht dem "
                             "Ausdruck entsprechen."));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbOKOnly);
    // Arial is the font the recording printer starts with, so it is still in force after the job.
    EXPECT_EQ(drucker.schrift, QStringLiteral("Arial"));
    EXPECT_EQ(Seitennummern(), QStringList({"-1-", "-2-", "-3-"}));
}

TEST_F(Vorschaudruck, cancelling_the_print_dialog_leaves_cursor_preview_and_printer_unchanged)
{
    Rangliste(3);
    frmVorschau vorschau;
    vorschau.Data->Nächster->click();
    druckdialog.antworten.enqueue(std::nullopt);

    vorschau.cmdDrucken->click();

    // Not even the copies may be set before the dialog is confirmed.
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(drucker.blätter.isEmpty());
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 2 von 3"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// Nothing else tells the clerk that the pages were not printed: the printer's failure is shown
// once, after the job is ended and the preview is back.
TEST_F(Vorschaudruck,
       a_printer_failure_ends_its_job_with_one_message_and_the_next_print_is_a_job_of_its_own)
{
    Rangliste(5);
    frmVorschau vorschau;
    vorschau.Data->Letzter->click();
    druckdialog.antworten.enqueue(Antwort(0, 0, 3));
    drucker.eingriff = [](const QString& aufruf) {
        // Thrown at the first page break, when sheet 1 is already recorded. The hook runs before
        // the new sheet is added and logged, so neither a second sheet nor a NeueSeite entry
        // appears.
        if (aufruf == QLatin1String("NeueSeite"))
            throw Fehler(482);
    };

    vorschau.cmdDrucken->click();

    // Ending the job and putting the copies back from 3 to 1 still happen after the break.
    EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 3", "Schrift Courier New 8.9", "Beginnen",
                                              "DokumentBeenden", "Kopien 1"}));
    EXPECT_EQ(Seitennummern(), QStringList({"-1-"}));
    EXPECT_EQ(dialoge->texte(), QStringList{"Fehler 482 ist aufgetreten!\nDruckerfehler"});
    EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
    EXPECT_FALSE(dialoge->meldungen.value(0).beschäftigt);
    EXPECT_TRUE(vorschau.Balke->isHidden());
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 5 von 5"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The printer works again: pages 2 to 3 make a job of their own, in one copy.
    drucker.eingriff = nullptr;
    // Log and messages pile up over both clicks and need clearing; the sheets start anew with the
    // next job.
    drucker.protokoll.clear();
    dialoge->meldungen.clear();
    druckdialog.antworten.enqueue(Antwort(2, 3));

    vorschau.cmdDrucken->click();

    // The first Kopien 1 is the new answer's own count, the last one is the reset.
    EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 1", "Schrift Courier New 8.9", "Beginnen",
                                              "NeueSeite", "DokumentBeenden", "Kopien 1"}));
    EXPECT_EQ(Seitennummern(), QStringList({"-2-", "-3-"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The end of the job fails: said once, and the end is not tried again after the break.
TEST_F(Vorschaudruck, a_printer_failure_at_the_end_of_the_job_is_told_once_and_not_tried_again)
{
    Rangliste(2);
    frmVorschau vorschau;
    druckdialog.antworten.enqueue(Antwort(0, 0, 2));
    int enden = 0;
    drucker.eingriff = [&enden](const QString& aufruf) {
        // Counts the calls that end the job and throws at the first alone. A second attempt would
        // go through without a message, so only the counter would reveal it.
        if (aufruf == QLatin1String("DokumentBeenden") && ++enden == 1)
            throw Fehler(482);
    };

    vorschau.cmdDrucken->click();

    EXPECT_EQ(enden, 1);
    EXPECT_EQ(dialoge->texte(), QStringList{"Fehler 482 ist aufgetreten!\nDruckerfehler"});
    EXPECT_EQ(Seitennummern(), QStringList({"-1-", "-2-"}));
    // The copies go back to 1 even though the end of the job failed.
    EXPECT_EQ(drucker.protokoll.last(), QStringLiteral("Kopien 1"));
    EXPECT_TRUE(vorschau.Balke->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Vorschaudruck, any_other_failure_is_reported_and_the_other_pages_are_printed)
{
    Rangliste(3);
    frmVorschau vorschau;
    druckdialog.antworten.enqueue(Antwort(0, 0));
    int gedruckt = 0;
    drucker.eingriff = [&](const QString& aufruf) {
        // The page break before page 2 is made by then, and the text is added only after the hook.
        // Sheet 2 therefore exists but stays empty, and page 3 still gets a sheet of its own.
        if (aufruf == QLatin1String("Drucken") && ++gedruckt == 2)
            throw Fehler(5);
    };

    vorschau.cmdDrucken->click();

    // One message for one failed page. Unlike error 482 at a page break, error 5 while a page is
    // sent does not stop the job.
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Fehler 5 ist aufgetreten!\nUngültiger Prozeduraufruf oder "
                           "ungültiges Argument"}));
    EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
    EXPECT_EQ(Seitennummern(), QStringList({"-1-", "", "-3-"}));
    EXPECT_EQ(drucker.protokoll.last(), QStringLiteral("Kopien 1"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
