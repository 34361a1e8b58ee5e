/*
 * Checks the functions that turn a kind of preview and one stored page into caption, navigator
 * text, SQL source and sheet text. They are called with plain values, so no window or printer
 * takes part. Screen and paper texts come from separate functions and are held against the same
 * layout, except for ZL and AS, where paper has one more empty line at the top.
 */
#include "Vorschauseiten.h"

#include <gtest/gtest.h>

namespace {

const QString rl = QStringLiteral("\r\n");

Vorschauseite Zettel(const QString& text)
{
    // eintrag stays empty: prize-list pages take their text from it, the other kinds from zettel.
    Vorschauseite seite;
    seite.kopf1 = QStringLiteral("Müller, Hans");
    seite.kopf2 = QStringLiteral("Adler Nord");
    seite.kopf3 = QStringLiteral("Flug 3 Reims");
    seite.kopf4 = QStringLiteral("RING        PREIS");
    seite.zettel = text;
    return seite;
}

TEST(Vorschauarten, only_the_four_exact_tags_name_a_kind)
{
    struct Fall
    {
        const char* tag;
        std::optional<Vorschauart> art;
    };
    // The match is exact: lower case, a trailing blank or another word gives nullopt and not the
    // nearest kind.
    const Fall fälle[] = {
        {"RL", Vorschauart::RL}, {"ZL", Vorschauart::ZL}, {"ZZ", Vorschauart::ZZ},
        {"AS", Vorschauart::AS}, {"rl", std::nullopt},    {"", std::nullopt},
        {"RL ", std::nullopt},   {"Neu", std::nullopt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        EXPECT_EQ(VorschauartAus(QString::fromUtf8(fall.tag)), fall.art);
    }
}

TEST(Vorschauarten, each_kind_has_its_caption_navigator_word_and_row_source)
{
    struct Fall
    {
        Vorschauart art;
        const char* titel;
        const char* navigator;
        const char* sql;
        QVariantList parameter;
    };
    // Three kinds read the same table and differ in the condition on Kopf1. ZZ shuts out the
    // headings of the other two, so it needs two values, bound in the order of the question marks.
    // ORDER BY rowid gives the pages in stored order. The spellings ASliste and ASListe are
    // compared as they stand.
    const Fall fälle[] = {
        {Vorschauart::RL,
         "Rangliste",
         " Seite 2 von 14",
         "SELECT * FROM Preisliste ORDER BY rowid",
         {}},
        {Vorschauart::ZL,
         "Züchterzusammenfassung",
         " Seite 2 von 14",
         "SELECT * FROM Züchterzettel WHERE Kopf1=? ORDER BY rowid",
         {QStringLiteral("Züchterliste")}},
        {Vorschauart::ZZ,
         "Züchterzettel",
         " Zettel 2 von 14",
         "SELECT * FROM Züchterzettel WHERE Kopf1<>? AND Kopf1<>? ORDER BY rowid",
         {QStringLiteral("Züchterliste"), QStringLiteral("ASliste")}},
        {Vorschauart::AS,
         "AS Liste",
         " Seite 2 von 14",
         "SELECT * FROM Züchterzettel WHERE Kopf1=? ORDER BY rowid",
         {QStringLiteral("ASListe")}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.titel);
        EXPECT_EQ(Fenstertitel(fall.art), QString::fromUtf8(fall.titel));
        EXPECT_EQ(Navigatortext(fall.art, 2, 14), QString::fromUtf8(fall.navigator));
        EXPECT_EQ(ZeilenquelleVon(fall.art).sql, QString::fromUtf8(fall.sql));
        EXPECT_EQ(ZeilenquelleVon(fall.art).parameter, fall.parameter);
    }
}

TEST(Vorschauseiten, a_prize_list_page_centres_its_number_over_the_underlined_title)
{
    Vorschauseite seite;
    seite.eintrag = QStringLiteral("  1 Müller  312,456\r\n  2 Weber   311,002");
    // 17 characters: 17 \ 2 - 4 = 4 blanks before the page number.
    const QString titel = QStringLiteral("Flug 3 Reims 2026");

    const QString erwartet = rl + QStringLiteral("    -1-") + rl + rl + titel + rl +
                             QStringLiteral("-----------------") + rl + seite.eintrag;
    EXPECT_EQ(Bildschirmtext(Vorschauart::RL, seite, 1, titel), erwartet);
    EXPECT_EQ(Papiertext(Vorschauart::RL, seite, 1, titel), erwartet);
}

TEST(Vorschauseiten, the_page_number_indent_follows_the_title_length_and_is_never_negative)
{
    struct Fall
    {
        int titellänge;
        int seite;
        const char* nummernzeile;
    };
    // The indent is half the title length in whole numbers less 4, but at least 0: 7 gives 3 - 4 =
    // -1 and so no blank, 11 gives 5 - 4 = 1, 40 gives 20 - 4 = 16. The width of the number does
    // not count, as page 12 shows.
    const Fall fälle[] = {
        {0, 1, "-1-"},   {7, 2, "-2-"},     {9, 3, "-3-"},
        {10, 4, " -4-"}, {11, 12, " -12-"}, {40, 7, "                -7-"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.titellänge);
        const QString titel(fall.titellänge, QLatin1Char('T'));
        const QStringList zeilen = Bildschirmtext(Vorschauart::RL, {}, fall.seite, titel).split(rl);
        // Empty line, number, empty line, title, rule and the empty entry make six parts; the
        // check guards the fixed indexes below.
        ASSERT_GE(zeilen.size(), 6);
        EXPECT_EQ(zeilen[1], QString::fromUtf8(fall.nummernzeile));
        EXPECT_EQ(zeilen[4], QString(fall.titellänge, QLatin1Char('-')));
    }
}

TEST(Vorschauseiten, a_fancier_sheet_has_its_headings_and_a_rule_of_76_dashes_on_screen_and_paper)
{
    const Vorschauseite seite = Zettel(QStringLiteral("0491234 w   1. Preis\r\nSumme"));
    const QString erwartet =
        rl + QStringLiteral("Müller, Hans") + rl + QStringLiteral("Adler Nord") + rl +
        QStringLiteral("Flug 3 Reims") + rl + rl + QStringLiteral("RING        PREIS") + rl +
        QString(76, u'-') + rl + QStringLiteral("0491234 w   1. Preis\r\nSumme");
    // Page number and title are passed but must leave no trace in this kind.
    EXPECT_EQ(Bildschirmtext(Vorschauart::ZZ, seite, 5, QStringLiteral("ignored title")), erwartet);
    EXPECT_EQ(Papiertext(Vorschauart::ZZ, seite, 5, QString()), erwartet);
}

TEST(Vorschauseiten, summary_and_ace_pages_show_their_text_alone_and_print_one_empty_line_above)
{
    for (Vorschauart art : {Vorschauart::ZL, Vorschauart::AS}) {
        SCOPED_TRACE(Kennung(art).toStdString());
        // The page carries all four headings, none of which may appear in these two kinds.
        const Vorschauseite seite = Zettel(QStringLiteral("ZÜCHTER   PREISE\r\nMüller    3"));
        EXPECT_EQ(Bildschirmtext(art, seite, 2, QStringLiteral("Titel")),
                  QStringLiteral("ZÜCHTER   PREISE\r\nMüller    3"));
        EXPECT_EQ(Papiertext(art, seite, 2, QStringLiteral("Titel")),
                  QStringLiteral("\r\nZÜCHTER   PREISE\r\nMüller    3"));
    }
}

} // namespace
