/*
 * Tests the preview window from stored pages to pixels: rows are saved, the tag on the main window
 * picks the kind of preview, and a frmVorschau built afterwards stands with its first page at
 * once. The tests then read the caption, the navigator and the sheet text, or drive the keys, the
 * bars and the window size. Tag, rows and printable area are therefore set before the window is
 * built. Positions are compared in whole millimetres and sizes in pixels.
 */
#include "Vorschauumgebung.h"

#include "Globale.h"
#include "Seitennavigator.h"
#include "Vorschaublatt.h"
#include "frmVorschau.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

const QString titel = QStringLiteral("Flug 3 Reims 2026"); // 17 characters

// Millimetres of the sheet's position in the viewport (the screen has 96 dots per inch).
double AlsMm(int pixel)
{
    // One inch is 25.4 mm and 96 pixels, so 96 pixels give 25.4 and -136 pixels give about -36.
    return pixel * 25.4 / 96;
}

// The window's design size, 9,210 x 6,525 twips, for which the scroll positions were worked
// out.
const QSize entwurf(614, 435);

class Vorschau : public Vorschauumgebung
{
protected:
    void SetUp() override
    {
        Vorschauumgebung::SetUp();
        // The pixel and millimetre figures below hold at 96 dots per inch only; a fatal failure
        // here keeps the test body from running.
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96);
    }

    // The caption, the navigator and the first line after the sheet's heading.
    static QString Stand(const frmVorschau& vorschau)
    {
        // A prize-list page starts with a line break, so entry 0 is empty and entry 1 holds the
        // page number; value() gives an empty string if there is no second line.
        const QStringList zeilen = vorschau.ScrollPicture->Text().split(QStringLiteral("\r\n"));
        return vorschau.windowTitle() + QLatin1Char('|') + vorschau.Data->Text() +
               QLatin1Char('|') + zeilen.value(1);
    }
};

TEST_F(Vorschau, a_prize_list_opens_on_page_one_under_its_title_and_the_navigator_pages_through)
{
    RanglisteSpeichern(titel, {QStringLiteral("  1 Müller  1.Preis\r\n  2 Weber"),
                               QStringLiteral("  3 Schmidt"), QStringLiteral("  4 Janssen")});
    hauptfenster.tag = QStringLiteral("RL");

    frmVorschau vorschau;

    EXPECT_EQ(vorschau.windowTitle(), QStringLiteral("Rangliste"));
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 1 von 3"));
    EXPECT_EQ(vorschau.ScrollPicture->Text(),
              QStringLiteral("\r\n    -1-\r\n\r\nFlug 3 Reims 2026\r\n-----------------\r\n"
                             "  1 Müller  1.Preis\r\n  2 Weber"));
    EXPECT_TRUE(vorschau.cmdDrucken->isEnabled());

    struct Schritt
    {
        QToolButton* Seitennavigator::*knopf;
        const char* stand;
    };
    // Each row starts from the page the row before left. Nächster on page 3 and Vorheriger on page
    // 1 must stay where they are.
    const Schritt schritte[] = {
        {&Seitennavigator::Nächster, "Rangliste| Seite 2 von 3|    -2-"},
        {&Seitennavigator::Letzter, "Rangliste| Seite 3 von 3|    -3-"},
        {&Seitennavigator::Nächster, "Rangliste| Seite 3 von 3|    -3-"},
        {&Seitennavigator::Vorheriger, "Rangliste| Seite 2 von 3|    -2-"},
        {&Seitennavigator::Erster, "Rangliste| Seite 1 von 3|    -1-"},
        {&Seitennavigator::Vorheriger, "Rangliste| Seite 1 von 3|    -1-"},
    };
    for (const Schritt& schritt : schritte) {
        (vorschau.Data->*schritt.knopf)->click();
        EXPECT_EQ(Stand(vorschau), QString::fromUtf8(schritt.stand));
    }
}

TEST_F(Vorschau, each_kind_shows_only_its_own_pages_in_stored_order)
{
    // The kinds share one store and are told apart by the first heading, so each window has to
    // skip the rows of the others and still keep their order.
    ZettelSpeichern(QStringLiteral("Züchterliste"), QStringLiteral("ZUSAMMENFASSUNG 1"));
    ZettelSpeichern(QStringLiteral("Weber"), QStringLiteral("Zettel Weber"),
                    {QStringLiteral("Adler"), QStringLiteral("Flug 3"), QStringLiteral("RING")});
    ZettelSpeichern(QStringLiteral("ASListe"), QStringLiteral("AS-PUNKTE 1"));
    ZettelSpeichern(QStringLiteral("Müller"), QStringLiteral("Zettel Müller"));
    // Spelled ASliste here and ASListe in an earlier row: both belong to the AS preview, and
    // neither may turn up among the fancier sheets.
    ZettelSpeichern(QStringLiteral("ASliste"), QStringLiteral("AS-PUNKTE 2"));
    ZettelSpeichern(QStringLiteral("Züchterliste"), QStringLiteral("ZUSAMMENFASSUNG 2"));
    // In SQL a comparison with NULL is never true, neither = nor <>, so a row without a first
    // heading is expected in no preview.
    ZettelSpeichern(QVariant(), QStringLiteral("without a first heading"));

    struct Fall
    {
        const char* tag;
        const char* titel;
        QStringList seiten; // the first line of each page as the sheet shows it
        const char* navigator;
    };
    const Fall fälle[] = {
        {"ZL",
         "Züchterzusammenfassung",
         {"ZUSAMMENFASSUNG 1", "ZUSAMMENFASSUNG 2"},
         " Seite 2 von 2"},
        {"ZZ", "Züchterzettel", {"Weber", "Müller"}, " Zettel 2 von 2"},
        {"AS", "AS Liste", {"AS-PUNKTE 1", "AS-PUNKTE 2"}, " Seite 2 von 2"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        hauptfenster.tag = QString::fromUtf8(fall.tag);
        frmVorschau vorschau;
        EXPECT_EQ(vorschau.windowTitle(), QString::fromUtf8(fall.titel));
        QStringList seiten;
        // Leaves the navigator on the last page, which is why the text checked afterwards counts 2
        // of 2.
        for (int i = 0; i < vorschau.Data->Anzahl(); ++i) {
            vorschau.Data->Bewegen(i);
            const QStringList zeilen = vorschau.ScrollPicture->Text().split(QStringLiteral("\r\n"));
            // A fancier sheet begins with an empty line, the others with their text.
            seiten << zeilen.value(fall.tag == std::string("ZZ") ? 1 : 0);
        }
        EXPECT_EQ(seiten, fall.seiten);
        EXPECT_EQ(vorschau.Data->Text(), QString::fromUtf8(fall.navigator));
    }
}

TEST_F(Vorschau, a_fancier_sheet_shows_its_four_headings_and_a_rule_of_76_dashes)
{
    ZettelSpeichern(QStringLiteral("Müller, Hans   05 012"), QStringLiteral("0491234  1. Preis"),
                    {QStringLiteral("Adler Nord"), QStringLiteral("Flug 3 Reims"),
                     QStringLiteral("RING       PREIS")});
    hauptfenster.tag = QStringLiteral("ZZ");

    frmVorschau vorschau;

    // Entry 0 is empty because the sheet starts with a line break; a second empty line parts the
    // three headings at the top from the column heading above the rule.
    EXPECT_EQ(vorschau.ScrollPicture->Text().split(QStringLiteral("\r\n")),
              QStringList({"", "Müller, Hans   05 012", "Adler Nord", "Flug 3 Reims", "",
                           "RING       PREIS", QString(76, u'-'), "0491234  1. Preis"}));
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Zettel 1 von 1"));
}

TEST_F(Vorschau, the_sheet_has_the_printable_size_and_without_a_printer_is_A4_with_printing_off)
{
    RanglisteSpeichern(titel, {QStringLiteral("eins")});
    hauptfenster.tag = QStringLiteral("RL");
    // At 96 dots per inch 200 x 280 mm are 755.9 x 1058.3 pixels, rounded to 756 x 1058.
    drucker.bereich = QSizeF(200, 280);
    {
        frmVorschau vorschau;
        EXPECT_EQ(vorschau.ScrollPicture->size(), QSize(756, 1058));
        EXPECT_TRUE(vorschau.cmdDrucken->isEnabled());
    }
    // Without a printer the sheet falls back to 210 x 297 mm, which is 793.7 x 1122.5 pixels and
    // rounded 794 x 1123, although bereich still says 200 x 280.
    drucker.drucker = 0;
    frmVorschau vorschau;
    EXPECT_EQ(vorschau.Blattgröße(), QSizeF(210, 297));
    EXPECT_EQ(vorschau.ScrollPicture->size(), QSize(794, 1123));
    EXPECT_FALSE(vorschau.cmdDrucken->isEnabled());
    EXPECT_EQ(vorschau.Data->Text(), QStringLiteral(" Seite 1 von 1"));
}

class Vorschaubildlauf : public Vorschau
{
protected:
    void SetUp() override
    {
        Vorschau::SetUp();
        RanglisteSpeichern(titel, {QStringLiteral("eins")});
        hauptfenster.tag = QStringLiteral("RL");
    }

    // A key sent to the vertical bar: a bar moves itself on these keys, so a key that the
    // window did not consume would move the sheet twice.
    static void Taste(frmVorschau& vorschau, Qt::Key taste)
    {
        // While the vertical bar is hidden the key goes to the close button, so the window must
        // handle it whichever child it arrives at.
        QTest::keyClick(vorschau.VScroll->isHidden() ? static_cast<QWidget*>(vorschau.cmdSchließen)
                                                     : vorschau.VScroll,
                        taste);
    }

    // "h/v" scroll positions and the sheet's place in the viewport, in millimetres.
    static QString Lage(const frmVorschau& vorschau)
    {
        // The sheet stands at its margin of 3 mm less the scroll value: 39/76 puts it at 3 - 39 =
        // -36 and 3 - 76 = -73. A pixel is about a quarter of a millimetre, hence the rounding.
        return QStringLiteral("%1/%2 @ %3/%4")
            .arg(vorschau.HScroll->value())
            .arg(vorschau.VScroll->value())
            .arg(qRound(AlsMm(vorschau.ScrollPicture->x())))
            .arg(qRound(AlsMm(vorschau.ScrollPicture->y())));
    }
};

TEST_F(Vorschaubildlauf,
       the_keys_move_the_sheet_by_steps_and_pages_within_the_bars_and_go_no_further)
{
    drucker.bereich = QSizeF(190, 277);
    frmVorschau vorschau;
    vorschau.resize(entwurf);
    vorschau.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));

    // A viewport of about 160 x 104 mm on a sheet of 196 x 283 mm with its margins.
    EXPECT_FALSE(vorschau.HScroll->isHidden());
    EXPECT_FALSE(vorschau.VScroll->isHidden());
    // Scroll units are millimetres. 190 mm and two margins of 3 mm make 196, less the 157 in view
    // leaves 39; downwards 283 - 101 = 182.
    EXPECT_EQ(vorschau.HScroll->maximum(), 39);
    EXPECT_EQ(vorschau.HScroll->pageStep(), 157);
    EXPECT_EQ(vorschau.HScroll->singleStep(), 7);
    EXPECT_EQ(vorschau.VScroll->maximum(), 182);
    EXPECT_EQ(vorschau.VScroll->pageStep(), 101);
    EXPECT_EQ(vorschau.VScroll->singleStep(), 5);
    EXPECT_EQ(Lage(vorschau), QStringLiteral("0/0 @ 3/3"));

    struct Schritt
    {
        Qt::Key taste;
        const char* lage;
    };
    // Positions carry over from row to row. From 5 a page down gives 5 + 101 = 106, the next would
    // give 207 and stops at 182; a page up then gives 81 and a step up 76. Home and End move the
    // horizontal position alone, and a step left from 39 gives 39 - 7 = 32.
    const Schritt schritte[] = {
        {Qt::Key_PageUp, "0/0 @ 3/3"},        {Qt::Key_Down, "0/5 @ 3/-2"},
        {Qt::Key_PageDown, "0/106 @ 3/-103"}, {Qt::Key_PageDown, "0/182 @ 3/-179"},
        {Qt::Key_PageDown, "0/182 @ 3/-179"}, {Qt::Key_PageUp, "0/81 @ 3/-78"},
        {Qt::Key_Up, "0/76 @ 3/-73"},         {Qt::Key_End, "39/76 @ -36/-73"},
        {Qt::Key_Right, "39/76 @ -36/-73"},   {Qt::Key_Left, "32/76 @ -29/-73"},
        {Qt::Key_Home, "0/76 @ 3/-73"},       {Qt::Key_Left, "0/76 @ 3/-73"},
        {Qt::Key_Right, "7/76 @ -4/-73"},
    };
    for (const Schritt& schritt : schritte) {
        Taste(vorschau, schritt.taste);
        EXPECT_EQ(Lage(vorschau), QString::fromUtf8(schritt.lage)) << schritt.taste;
    }
}

TEST_F(Vorschaubildlauf,
       a_sheet_that_fits_has_no_bars_and_stays_3_mm_from_the_edges_whatever_the_keys)
{
    // With its margins this sheet takes 106 x 86 mm, less than the viewport in both directions.
    drucker.bereich = QSizeF(100, 80);
    frmVorschau vorschau;
    vorschau.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));

    EXPECT_TRUE(vorschau.HScroll->isHidden());
    EXPECT_TRUE(vorschau.VScroll->isHidden());
    for (Qt::Key taste :
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown}) {
        Taste(vorschau, taste);
        EXPECT_EQ(Lage(vorschau), QStringLiteral("0/0 @ 3/3")) << taste;
    }
}

TEST_F(Vorschaubildlauf,
       growing_the_window_scrolled_right_brings_the_sheets_right_margin_to_the_edge)
{
    drucker.bereich = QSizeF(190, 277);
    frmVorschau vorschau;
    vorschau.resize(entwurf);
    vorschau.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));
    Taste(vorschau, Qt::Key_End);
    ASSERT_EQ(Lage(vorschau), QStringLiteral("39/0 @ -36/3"));

    // 693 pixels of viewport: about 179 mm visible beside the vertical bar.
    vorschau.resize(700, vorschau.height());

    // 196 mm less about 179 in view leaves 17. The old position 39 is cut down to that, the sheet
    // moves to 3 - 17 = -14, and the visible stretch runs from 17 to 17 + 179 = 196.
    EXPECT_EQ(vorschau.HScroll->maximum(), 17);
    EXPECT_EQ(Lage(vorschau), QStringLiteral("17/0 @ -14/3"));
    EXPECT_EQ(vorschau.waagerecht.anfang, 17);
    EXPECT_EQ(vorschau.waagerecht.ende, 196);

    // Large enough for the whole sheet: no bars, the sheet at its margins.
    vorschau.resize(1200, 1300);
    EXPECT_TRUE(vorschau.HScroll->isHidden());
    EXPECT_TRUE(vorschau.VScroll->isHidden());
    EXPECT_EQ(Lage(vorschau), QStringLiteral("0/0 @ 3/3"));
}

TEST_F(Vorschau, opens_wide_enough_for_the_whole_sheet_width_or_maximised_on_a_small_screen)
{
    RanglisteSpeichern(titel, {QStringLiteral("eins")});
    hauptfenster.tag = QStringLiteral("RL");
    const QRect bildschirm = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(bildschirm.size(), QSize(800, 800)); // the offscreen screen
    struct Fall
    {
        double breite_mm;
        bool maximiert;
    };
    // The sheet and its 10 mm of margins and bar take 763 pixels at 190 mm, 839 at 210 mm;
    // the screen leaves 792 for the window beside its frame.
    for (const Fall& fall : {Fall{190, false}, Fall{210, true}}) {
        SCOPED_TRACE(fall.breite_mm);
        drucker.bereich = QSizeF(fall.breite_mm, 277);
        frmVorschau vorschau;
        vorschau.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));

        // 763 pixels fit into 792 and 839 do not, so only the wider sheet opens maximised.
        EXPECT_EQ(vorschau.isMaximized(), fall.maximiert);
        EXPECT_TRUE(bildschirm.contains(vorschau.frameGeometry()));
        if (!fall.maximiert) {
            // The whole width without a horizontal bar; as high as the screen leaves room for.
            EXPECT_TRUE(vorschau.HScroll->isHidden());
            EXPECT_FALSE(vorschau.VScroll->isHidden());
            EXPECT_EQ(vorschau.height(), 760);
        }
    }
    // The windows above were destroyed without a close, so the key is still missing and reads as
    // an empty string.
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Vorschau"), QStringLiteral("Breite")),
              QString()); // nothing remembered while it was never closed
}

TEST_F(Vorschau, a_resized_or_maximised_window_reopens_as_it_was_closed)
{
    RanglisteSpeichern(titel, {QStringLiteral("eins")});
    hauptfenster.tag = QStringLiteral("RL");
    drucker.bereich = QSizeF(190, 277);
    {
        frmVorschau vorschau;
        vorschau.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));
        vorschau.resize(700, 500);
        vorschau.cmdSchließen->click();
    }
    // Compared byte by byte: lines end in CR LF, and the ö of Höhe is the single byte F6.
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("Brevolux.ini"))),
              QByteArray("[Vorschau]\r\nBreite=700\r\nH\xf6"
                         "he=500\r\nMaximiert=0\r\n"));
    {
        frmVorschau vorschau;
        vorschau.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));
        EXPECT_EQ(vorschau.size(), QSize(700, 500));
        EXPECT_FALSE(vorschau.isMaximized());
        // Maximised from 700 x 500, so closing has to store two things: the state, and the size
        // the window had before it.
        vorschau.showMaximized();
        vorschau.close(); // the close box
    }
    frmVorschau vorschau;
    vorschau.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorschau));
    EXPECT_TRUE(vorschau.isMaximized());
    EXPECT_EQ(vorschau.normalGeometry().size(), QSize(700, 500)); // what "restore" gives back
}

TEST_F(Vorschau, the_window_resets_the_busy_cursor_once_its_first_page_stands)
{
    RanglisteSpeichern(titel, {QStringLiteral("eins")});
    hauptfenster.tag = QStringLiteral("RL");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    frmVorschau vorschau;

    // Null means that no override is left, so the constructor alone must have removed the one set
    // above; the window is not even shown.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
