/*
 * Checks the text helpers: filling number masks, padding, turning variants into text, normalising
 * input, replacing and listing. Most tests walk a table and name the current case with
 * SCOPED_TRACE, so a failure shows which row broke. Much of the tables is about null, empty and
 * overlong values, where the helpers must still give a definite text.
 */
#include "Texthelfer.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

struct MaskenFall
{
    QVariant wert;
    QString maske;
    QString erwartet;
};

TEST(NummerFormatieren, fills_the_mask_from_the_right)
{
    // A 0 in the mask is filled with a zero and a # with a blank, while a blank in the mask stays:
    // 12 in "#0 00" gives " 0 12". Text that is not purely digits is padded with blanks even under
    // zeros, as AB12 and -5 show. Surplus characters are cut on the left, so twelve digits in ten
    // places keep the last ten, and null counts as no digits.
    const MaskenFall fälle[] = {
        {4711, "0000000000", "0000004711"},
        {QStringLiteral("AB12"), "0000000000", "      AB12"},
        {QStringLiteral(" 4711 "), "0000000000 ", "0000004711 "},
        {QStringLiteral("123456789012"), "0000000000", "3456789012"},
        {QVariant(), "0000000000", "0000000000"},
        {QVariant(), "0000000000 ", "0000000000 "},
        {QStringLiteral("12"), "#0 00", " 0 12"},
        {QStringLiteral("1234"), "00 00", "12 34"},
        {QStringLiteral("-5"), "000", " -5"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.wert.toString().toStdString() + " / " + f.maske.toStdString());
        EXPECT_EQ(NummerFormatieren(f.wert, f.maske), f.erwartet);
    }
}

struct AusrichtenFall
{
    QVariant wert;
    int breite;
    bool links;
    QString erwartet;
};

TEST(TextAusrichten, pads_to_the_width_and_keeps_longer_texts_whole)
{
    // The width is a minimum: 12345 in four places comes back uncut, and a width of 0 changes
    // nothing. Null and the empty text both become pure blanks.
    const AusrichtenFall fälle[] = {
        {QVariant(), 4, false, "    "},
        {QString(), 3, true, "   "},
        {12345, 4, false, "12345"},
        {42, 5, false, "   42"},
        {QStringLiteral("Köln"), 6, true, "Köln  "},
        {QStringLiteral("ab"), 0, false, "ab"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.wert.toString().toStdString());
        EXPECT_EQ(TextAusrichten(f.wert, f.breite, f.links), f.erwartet);
    }
    // Without the flag the value is left-aligned, as the exchange writers call it.
    EXPECT_EQ(TextAusrichten(QStringLiteral("Köln"), 6), QStringLiteral("Köln  "));
    EXPECT_EQ(TextAusrichten(QVariant(), 3), QStringLiteral("   "));
}

TEST(NullZuLeer, gives_empty_text_for_null_and_german_decimals)
{
    // A variant can be null and still carry a type, as the int here does; it must give empty text,
    // not "0". At 15 significant digits the error in 0.1 + 0.2 rounds away, leaving 0,3.
    const std::pair<QVariant, QString> fälle[] = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<int>()), ""},
        {QStringLiteral("Süd"), "Süd"},
        {-17, "-17"},
        {1234.5, "1234,5"},
        {3.0, "3"},
        {-0.5, "-0,5"},
        // Doubles with 15 significant digits, the exponent form only from 1E+15.
        {100000.0, "100000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3.0, "0,333333333333333"},
        // Singles with 7.
        {QVariant(1.1f), "1,1"},
        {QVariant(1e7f), "1E+07"},
    };
    for (const auto& [wert, text] : fälle) {
        SCOPED_TRACE(wert.toString().toStdString());
        EXPECT_EQ(NullZuLeer(wert), text);
    }
    // Stored in a field, the text of Null is the empty text, not Null again.
    EXPECT_FALSE(NullZuLeer(QVariant()).isNull());
}

TEST(NullZuLeer, writes_dates_and_booleans_as_the_old_platform_did)
{
    // The time is dropped at midnight, and the date is dropped on 30.12.1899, day zero of the old
    // date type. When both apply, the time is written, so the text is not empty. One second past
    // midnight already brings the time back.
    const std::pair<QVariant, QString> fälle[] = {
        {QDateTime(QDate(2024, 5, 14), QTime(9, 30)), "14.05.2024 09:30:00"},
        {QDateTime(QDate(2024, 5, 14), QTime(0, 0)), "14.05.2024"},
        {QDateTime(QDate(2024, 5, 14), QTime(0, 0, 1)), "14.05.2024 00:00:01"},
        {QDateTime(QDate(1899, 12, 30), QTime(22, 5, 7)), "22:05:07"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "00:00:00"},
        {QDate(2026, 1, 2), "02.01.2026"},
        {QTime(5, 0), "05:00:00"},
        {true, "True"},
        {false, "False"},
    };
    for (const auto& [wert, text] : fälle) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(NullZuLeer(wert), text);
    }
}

TEST(Eingabetext, is_never_null_and_trimmed_only_when_asked)
{
    struct Fall
    {
        QString text;
        bool getrimmt;
        QString erwartet;
    };
    const Fall fälle[] = {{QString(), false, ""},     {QString(), true, ""},
                          {"  ", true, ""},           {"  ", false, "  "},
                          {" Reims ", true, "Reims"}, {" Reims ", false, " Reims "}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.text.toStdString() + (fall.getrimmt ? "|trimmed" : "|as typed"));
        const QString text = Eingabetext(fall.text, fall.getrimmt);
        EXPECT_EQ(text, fall.erwartet);
        EXPECT_FALSE(text.isNull());
    }
}

TEST(MitNullen, pads_whole_numbers_with_zeros)
{
    // The sign does not count towards the width: -5 at width 2 becomes -05, three characters long.
    EXPECT_EQ(MitNullen(5, 2), QStringLiteral("05"));
    EXPECT_EQ(MitNullen(123, 2), QStringLiteral("123"));
    EXPECT_EQ(MitNullen(-5, 2), QStringLiteral("-05"));
    EXPECT_EQ(MitNullen(0, 3), QStringLiteral("000"));
}

struct ErsetzenFall
{
    QString text, suche, ersatz, erwartet;
};

TEST(Ersetzen, replaces_until_no_occurrence_is_left)
{
    // The result of a replacement is searched again: "aab" becomes "ab" and then "b". Replacing
    // four blanks by one takes three away each time, so a run shrinks until fewer than four are
    // left. An empty search text leaves the text as it is.
    const ErsetzenFall fälle[] = {
        {"aab", "ab", "b", "b"},
        {"12 3 ", " ", "0", "12030"},
        {"a          b", "    ", " ", "a b"},
        {"a        b", "    ", " ", "a  b"},
        {"1,5", ",", ".", "1.5"},
        {"WHERE Flugnummer=3", "Flugnummer", "Flüge.Nummer", "WHERE Flüge.Nummer=3"},
        {"abc", "x", "y", "abc"},
        {"ABC", "b", "x", "ABC"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        // The replacement holds the search text: one pass, no endless loop.
        {"a-a", "a", "aa", "aa-aa"},
        {"xx", "x", "x", "xx"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE((f.text + " / " + f.suche + " / " + f.ersatz).toStdString());
        EXPECT_EQ(Ersetzen(f.text, f.suche, f.ersatz), f.erwartet);
    }
}

} // namespace

TEST(Aufzählung, joins_with_commas_and_und_before_the_last)
{
    // The empty list gives an empty text, and "und" appears from two entries on, without a comma
    // before it.
    EXPECT_EQ(Aufzählung({}), "");
    EXPECT_EQ(Aufzählung({"A"}), "A");
    EXPECT_EQ(Aufzählung({"A", "B"}), "A und B");
    EXPECT_EQ(Aufzählung({"A", "B", "C"}), "A, B und C");
}
