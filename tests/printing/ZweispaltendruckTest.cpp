/*
 * Checks the two lists that set pigeons in two columns: Ringliste for one fancier and
 * Korrekturliste for several in one call. Both fixtures share the same pigeons, chosen so that one
 * fancier spills onto a second page, one has old birds alone and one has none. Korrekturliste
 * opens a footer dialog inside its Drucken call, so a test has to queue the dialog's step with
 * führer before that call, just as it queues answers to message boxes. Sheets, log, progress and
 * messages are compared afterwards.
 */
#include "Korrekturliste.h"
#include "Ringliste.h"

#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Fehler.h"
#include "Globale.h"
#include "Listenumgebung.h"
#include "Pdftext.h"
#include "QtDrucker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Auswahl = Zweispaltenliste::Taubenauswahl;

// Meier with 101 pigeons (60 young birds of 2026, then 41 of 2025), Weber with 3 old ones, and
// a fancier without pigeons.
class Zweispaltendruck : public Listenumgebung
{
protected:
    void SetUp() override
    {
        Listenumgebung::SetUp();
        Testverband& v = *verband;
        Datenbank->TransaktionBeginnen();
        v.Verein(3, QStringLiteral("Heimat"));
        meier = v.Züchter(3, 12, QStringLiteral("Meier"), {{"Seriennummer", "12345"}});
        weber = v.Züchter(3, 13, QStringLiteral("Weber"));
        ohneTauben = v.Züchter(3, 14, QStringLiteral("Ohne"));
        // i is both the ring number and the place in the list, so row 101 ends in year 25 and
        // number 101. The correction list prints all ten characters of ERing, the ring list the
        // first eight, 0A1B2C3D.
        for (int i = 1; i <= 101; ++i)
            v.Taube(meier, QStringLiteral("D"), i <= 60 ? 26 : 25, 123, i,
                    {{"Geschlecht", "w"}, {"ERing", "0A1B2C3D4E"}});
        // All of 2024, so that a choice of young birds leaves Weber with nothing. Without ERing
        // the ring column prints blank.
        for (int i = 1; i <= 3; ++i)
            v.Taube(weber, QStringLiteral("NL"), 24, 0, i, {{"Geschlecht", "w"}});
        Datenbank->TransaktionBestätigen();
    }

    // Keeps the sheets of every document in `dokumente`: the recording printer keeps only the
    // last job's.
    void DokumenteSammeln()
    {
        // Copies the sheets when the document ends, while blätter still holds them. This takes the
        // printer's one hook, so a test that sets eingriff itself afterwards would stop the
        // collecting.
        drucker.eingriff = [this](const QString& aufruf) {
            if (aufruf == QLatin1String("DokumentBeenden"))
                dokumente << drucker.blätter;
        };
    }

    qint32 meier = 0, weber = 0, ohneTauben = 0;
    // Document, then sheet, then line: dokumente[1][0][11] is the twelfth line on the first sheet
    // of the second document.
    QList<QList<QStringList>> dokumente;
};

// A page takes 50 rows in two columns, so pigeon 1 stands beside 51 and 101 opens the second page.
// Of the 64 lines the first is empty, the rows start at index 10 and the signature is at index 63.
TEST_F(Zweispaltendruck, a_ring_list_of_101_pigeons_prints_two_pages_of_its_grid)
{
    drucker.kopien = 3;
    Ringliste::Drucken(*Datenbank, meier, Auswahl::AlleTauben);

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 1", "Schrift Courier New 10", "Beginnen",
                                              "NeueSeite", "DokumentBeenden"}));
    ASSERT_EQ(drucker.blätter.size(), 2);
    const QStringList& seite1 = drucker.blätter[0];
    ASSERT_EQ(seite1.size(), 64);
    EXPECT_EQ(seite1[0], QString());
    EXPECT_EQ(seite1[1], QStringLiteral("    RINGLISTE RV RV Musterstadt, RegV-Nr 007 , RV 05"));
    EXPECT_EQ(seite1[6], QStringLiteral("    SERIENNR. : 0000012345") + QString(26, u' ') +
                             QStringLiteral("... Seite 1 von 2"));
    EXPECT_EQ(seite1[10], QStringLiteral("      1. 00123 26     1 w   0A1B2C3D     "
                                         " 51. 00123 26    51 w   0A1B2C3D"));
    EXPECT_EQ(seite1[63],
              QStringLiteral("          Zuordnungskommission                       Züchter"));
    const QStringList& seite2 = drucker.blätter[1];
    ASSERT_EQ(seite2.size(), 64);
    EXPECT_EQ(seite2[6].right(17), QStringLiteral("... Seite 2 von 2"));
    // The heading of the right column is left out because no pigeon falls into it.
    EXPECT_EQ(seite2[8], QStringLiteral("     NR. VERBANDSNUMMER     EL. RING"));
    EXPECT_EQ(seite2[10], QStringLiteral("    101. 00123 25   101 w   0A1B2C3D"));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Ringliste wird gedruckt...     "});
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
}

// Weber's birds are all too old for Jungtauben, so an empty selection gives the same message as a
// fancier without pigeons. As drucker.drucker is 0 too, the message shows that pigeons are looked
// for first.
TEST_F(Zweispaltendruck, a_ring_list_without_pigeons_says_so_before_the_printer_is_touched)
{
    drucker.drucker = 0;
    Ringliste::Drucken(*Datenbank, ohneTauben, Auswahl::AlleTauben);
    Ringliste::Drucken(*Datenbank, weber, Auswahl::Jungtauben);

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    for (const auto& meldung : dialoge->meldungen) {
        EXPECT_EQ(meldung.text, QStringLiteral("Keine Tauben gefunden!"));
        EXPECT_EQ(meldung.stil, vbInformation);
    }
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

TEST_F(Zweispaltendruck, the_printer_and_paper_checks_end_a_ring_list_before_anything_is_set)
{
    drucker.drucker = 0;
    Ringliste::Drucken(*Datenbank, weber, Auswahl::AlleTauben);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im System ist kein Drucker installiert!"));

    drucker.drucker = 1;
    drucker.papier = 1;
    // Taken in order: No ends the next run, Yes lets the one after it print.
    dialoge->Antworten({vbNo, vbYes});
    Ringliste::Drucken(*Datenbank, weber, Auswahl::AlleTauben);
    // Not even "Kopien 1" is logged: here the paper question comes before the copies are set, the
    // other way round than in the fancier list.
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());

    // Yes: laid out for other paper, 68 grid lines.
    Ringliste::Drucken(*Datenbank, weber, Auswahl::AlleTauben);
    ASSERT_EQ(drucker.blätter.size(), 1);
    // One empty line and 68 grid lines, against 1 + 63 on the printer's initial paper.
    EXPECT_EQ(drucker.blätter[0].size(), 69);
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));
}

TEST_F(Zweispaltendruck, a_failing_line_is_reported_and_the_rest_of_the_list_prints)
{
    // Counts the failing call too, so the 11th line is index 10, the first pigeon's row; the
    // second pigeon then moves up into that place.
    int zeilen = 0;
    drucker.eingriff = [&zeilen](const QString& aufruf) {
        // A failure of that line alone; the printer's own failure (482) ends the list instead.
        if (aufruf == QLatin1String("Drucken") && ++zeilen == 11)
            throw Fehler(Fehlernummer::TypenUnverträglich);
    };
    Ringliste::Drucken(*Datenbank, weber, Auswahl::AlleTauben);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Fehler 13 ist aufgetreten!\nTypen unverträglich"));
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].size(), 63); // line 10 with the first pigeon is missing
    EXPECT_EQ(drucker.blätter[0][10], QStringLiteral("      2. NL 24        2 w           "));
    EXPECT_TRUE(drucker.protokoll.contains(QStringLiteral("DokumentBeenden")));
}

TEST_F(Zweispaltendruck, a_two_page_ring_list_reads_back_from_pdf_column_for_column)
{
    const QString pdf = Datei(QStringLiteral("ringliste.pdf"));
    DruckerSetzen(std::make_shared<QtDrucker>(pdf));
    Ringliste::Drucken(*Datenbank, meier, Auswahl::AlleTauben);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    const QStringList gelesen = PdfSeiten(pdf, 6); // 0.6 em of 10 points
    ASSERT_EQ(gelesen.size(), 2);
    const QStringList seite1 = PdfZeilen(gelesen[0]);
    // The recorded page has 64 lines, but its empty first line is missing from the PDF text. Each
    // index is therefore one lower than in the recording, and the shared indent of 4 is gone:
    // pigeons 50 and 100, recorded at index 59, are at 58 here.
    ASSERT_EQ(seite1.size(), 63); // every grid line on its own sheet, none carried over
    EXPECT_EQ(seite1[0], QStringLiteral("RINGLISTE RV RV Musterstadt, RegV-Nr 007 , RV 05"));
    EXPECT_EQ(seite1[5], QStringLiteral("SERIENNR. : 0000012345") + QString(26, u' ') +
                             QStringLiteral("... Seite 1 von 2"));
    EXPECT_EQ(seite1[7], QStringLiteral(" NR. VERBANDSNUMMER     EL. RING      NR. VERBANDSNUMMER"
                                        "     EL. RING"));
    EXPECT_EQ(seite1[58], QStringLiteral(" 50. 00123 26    50 w   0A1B2C3D     100. 00123 25   "
                                         "100 w   0A1B2C3D"));
    EXPECT_EQ(seite1[62],
              QStringLiteral("      Zuordnungskommission                       Züchter"));
    const QStringList seite2 = PdfZeilen(gelesen[1]);
    // pdftotext leaves out most of the empty lines between the last row and the signature.
    ASSERT_GE(seite2.size(), 12);
    EXPECT_TRUE(seite2[5].endsWith(QStringLiteral("... Seite 2 von 2")));
    EXPECT_EQ(seite2[7], QStringLiteral(" NR. VERBANDSNUMMER     EL. RING"));
    EXPECT_EQ(seite2[9], QStringLiteral("101. 00123 25   101 w   0A1B2C3D"));
    EXPECT_EQ(seite2.last(),
              QStringLiteral("      Zuordnungskommission                       Züchter"));
}

class Korrekturlistendruck : public Zweispaltendruck
{
protected:
    // Confirms the footer dialog with these lines.
    void Fußzeilen(const QString& zeile1, const QString& zeile2)
    {
        // The step runs later, when Drucken opens the dialog. The texts are captured by value
        // because the arguments may be temporaries that are gone by then, as in Fußzeilen({}, {}).
        // The click comes last since it confirms what the fields hold.
        führer.Erwarten(QStringLiteral("frmPrintzeile"), [zeile1, zeile2](QWidget* w) {
            Steuerelement<QLineEdit>(w, QStringLiteral("txtzeile1"))->setText(zeile1);
            Steuerelement<QLineEdit>(w, QStringLiteral("txtzeile2"))->setText(zeile2);
            Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
        });
    }

    Dialogfuehrer führer;
};

// One dialog step serves the whole run of three fanciers. The order given is kept: Weber's
// document comes first though his number is higher than Meier's, and the fancier without pigeons
// does not stop the rest.
TEST_F(Korrekturlistendruck,
       each_fancier_gets_a_document_of_his_own_and_one_without_pigeons_a_message)
{
    Fußzeilen(QStringLiteral("Fuß eins"), QString());
    // Needed because Meier's job replaces Weber's sheets before the test can compare them.
    DokumenteSammeln();
    Korrekturliste::Drucken(*Datenbank, {weber, ohneTauben, meier}, false);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Beim Züchter 03 014 Ohne wurden keine Tauben gefunden!\n"
                             "Korrekturliste für diesen Züchter wird nicht gedruckt!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    ASSERT_EQ(dokumente.size(), 2);
    // Weber: 3 pigeons on A4, two empty lines above the grid.
    ASSERT_EQ(dokumente[0].size(), 1);
    const QStringList& weberSeite = dokumente[0][0];
    ASSERT_EQ(weberSeite.size(), 65);
    EXPECT_EQ(weberSeite[0], QString());
    EXPECT_EQ(weberSeite[1], QString());
    EXPECT_EQ(weberSeite[2],
              QStringLiteral("   KORREKTURLISTE RV RV Musterstadt, RegV-Nr 007 , RV 05"));
    EXPECT_EQ(weberSeite[7], QStringLiteral("   SERIENNR. : 0000000000") + QString(30, u' ') +
                                 QStringLiteral("Seite 1 von 1"));
    EXPECT_EQ(weberSeite[11], QStringLiteral("     1. NL 24        1w__           "));
    EXPECT_EQ(weberSeite[63], QStringLiteral("   Fuß eins"));
    EXPECT_EQ(weberSeite[64], QString());
    // Meier: 101 pigeons, numbered from 1 again, on two pages.
    ASSERT_EQ(dokumente[1].size(), 2);
    EXPECT_EQ(dokumente[1][0][11], QStringLiteral("     1. 00123 26     1w__ 0A1B2C3D4E   "
                                                  " 51. 00123 26    51w__ 0A1B2C3D4E"));
    // Index 10, not 11: the second sheet starts its rows one line higher than the first.
    EXPECT_EQ(dokumente[1][1][10], QStringLiteral("   101. 00123 25   101w__ 0A1B2C3D4E"));
    EXPECT_EQ(hauptfenster.lauftexte,
              QStringList({"Korrekturliste für Züchter 03 013 Weber wird gedruckt...  ",
                           "Korrekturliste für Züchter 03 012 Meier wird gedruckt...  "}));
    EXPECT_EQ(AktZüchterID, meier);
    // Unlike the ring list, the correction list does not set the number of copies to 1.
    EXPECT_EQ(drucker.protokoll.count(QStringLiteral("Kopien 1")), 0);
}

// Weber's birds are of 2024, so he gets the message and no document. Meier's 60 young birds fit on
// one page, 50 on the left and 10 on the right: the rows start at index 11, so index 20 holds 10
// and 60.
TEST_F(Korrekturlistendruck, the_young_birds_option_takes_this_years_pigeons_only)
{
    Fußzeilen({}, {});
    DokumenteSammeln();
    Korrekturliste::Drucken(*Datenbank, {weber, meier}, true);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(QStringLiteral("Beim Züchter 03 013 Weber")));
    ASSERT_EQ(dokumente.size(), 1);
    ASSERT_EQ(dokumente[0].size(), 1);
    EXPECT_EQ(dokumente[0][0][11].right(33), QStringLiteral(" 51. 00123 26    51w__ 0A1B2C3D4E"));
    EXPECT_EQ(dokumente[0][0][20].right(33), QStringLiteral(" 60. 00123 26    60w__ 0A1B2C3D4E"));
}

TEST_F(Korrekturlistendruck, the_footer_lines_are_shown_as_stored_and_stored_before_printing)
{
    // Old values under both keys give the dialog something to show and the run something to
    // replace. StringValue writes with three arguments and reads with two.
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FussZeile1"),
                            QStringLiteral("alt 1"));
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FussZeile2"),
                            QStringLiteral("alt 2"));
    QStringList gezeigt;
    führer.Erwarten(QStringLiteral("frmPrintzeile"), [&gezeigt](QWidget* w) {
        auto* zeile1 = Steuerelement<QLineEdit>(w, QStringLiteral("txtzeile1"));
        auto* zeile2 = Steuerelement<QLineEdit>(w, QStringLiteral("txtzeile2"));
        gezeigt << zeile1->text() << zeile2->text();
        EXPECT_EQ(zeile1->maxLength(), 85);
        EXPECT_EQ(zeile2->maxLength(), 85);
        EXPECT_EQ(QApplication::focusWidget(), zeile1);
        // Exactly the permitted length, so setText cuts nothing off. The other field is emptied,
        // because an empty line has to replace "alt 2" rather than leave it stored.
        zeile1->setText(QString(85, u'x'));
        zeile2->clear();
        Steuerelement<QPushButton>(w, QStringLiteral("cmdok"))->click();
    });
    // Every line fails: the lines are stored all the same.
    drucker.eingriff = [](const QString& aufruf) {
        if (aufruf == QLatin1String("Drucken"))
            throw Fehler(482, QStringLiteral("Druckerfehler."));
    };
    Korrekturliste::Drucken(*Datenbank, {weber}, false);

    EXPECT_EQ(gezeigt, QStringList({"alt 1", "alt 2"}));
    EXPECT_FALSE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FussZeile1")),
              QString(85, u'x'));
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FussZeile2")),
              QString());
}

// Three runs that end early with one message each: nothing marked, no printer, the paper refused.
// No dialog step is queued, and gesehen must stay empty.
TEST_F(Korrekturlistendruck, nothing_marked_or_no_printer_ends_before_the_footer_dialog)
{
    Korrekturliste::Drucken(*Datenbank, {}, false);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Es wurde(n) kein(e) Züchter zum Drucken markiert!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);

    drucker.drucker = 0;
    Korrekturliste::Drucken(*Datenbank, {weber}, false);
    // Set back so that the third run passes the printer check and reaches the paper question.
    drucker.drucker = 1;
    drucker.papier = 1;
    dialoge->Antworten({vbNo});
    Korrekturliste::Drucken(*Datenbank, {weber}, false);

    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_EQ(dialoge->meldungen.size(), 3);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

TEST_F(Korrekturlistendruck, the_footer_dialog_ignores_escape_and_takes_enter_as_ok)
{
    führer.Erwarten(QStringLiteral("frmPrintzeile"), [](QWidget* w) {
        auto* zeile1 = Steuerelement<QLineEdit>(w, QStringLiteral("txtzeile1"));
        // A plain Qt dialog closes on Escape, so this one has to swallow the key; it must still be
        // visible afterwards.
        QTest::keyClick(zeile1, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        zeile1->setText(QStringLiteral("getippt"));
        // cmdok is not clicked: the text can reach the ini just because Enter in the field
        // confirms the dialog as OK does.
        QTest::keyClick(zeile1, Qt::Key_Return);
    });
    Korrekturliste::Drucken(*Datenbank, {weber}, false);
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FussZeile1")),
              QStringLiteral("getippt"));
}

} // namespace
