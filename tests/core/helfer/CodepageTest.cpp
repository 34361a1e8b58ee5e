/*
 * Checks the conversions between Unicode text and the OEM and ANSI code pages: known bytes for
 * German letters, replacement of characters a page lacks, and a round trip over all 256 byte
 * values. The last test covers the text-to-text functions, which keep only what the target page
 * can hold.
 */
#include "Codepage.h"

#include <gtest/gtest.h>

namespace {

const QString Umlaute = QStringLiteral("äöüÄÖÜß");

TEST(Codepage, german_letters_have_their_oem_and_ansi_bytes)
{
    EXPECT_EQ(Codepage::AlsOem(Umlaute), QByteArray("\x84\x94\x81\x8E\x99\x9A\xE1"));
    EXPECT_EQ(Codepage::AlsAnsi(Umlaute), QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC\xDF"));
    EXPECT_EQ(Codepage::AusOem("\x84\x94\x81\x8E\x99\x9A\xE1"), Umlaute);
    EXPECT_EQ(Codepage::AusAnsi("\xE4\xF6\xFC\xC4\xD6\xDC\xDF"), Umlaute);
}

TEST(Codepage, a_character_without_a_place_becomes_a_question_mark)
{
    EXPECT_EQ(Codepage::AlsOem(QStringLiteral("5 €")), QByteArray("5 ?"));
    // The literal is split because d is a hexadecimal digit and would otherwise be read as part of
    // the \xF3 escape.
    EXPECT_EQ(Codepage::AlsAnsi(QStringLiteral("Łódź")), QByteArray("?\xF3"
                                                                    "d?"));
    // This character takes two UTF-16 units in a QString, yet yields a single question mark.
    EXPECT_EQ(Codepage::AlsOem(QStringLiteral("a\U0001F426b")), QByteArray("a?b"));
    EXPECT_EQ(Codepage::AlsAnsi(QStringLiteral("a\U0001F426b")), QByteArray("a?b"));
}

TEST(Codepage, every_byte_survives_the_round_trip)
{
    QByteArray alle(256, '\0');
    for (int b = 0; b < 256; ++b)
        alle[b] = char(b);

    EXPECT_EQ(Codepage::AlsOem(Codepage::AusOem(alle)), alle);
    EXPECT_EQ(Codepage::AlsAnsi(Codepage::AusAnsi(alle)), alle);
    // Control codes stay ASCII in both code pages.
    EXPECT_EQ(Codepage::AusOem("\x1A\x1C\x7F"), QStringLiteral("\x1A\x1C\x7F"));
}

TEST(Codepage, oem_and_ansi_restrict_a_text_to_the_target_code_page)
{
    struct Fall
    {
        QString text, alsAnsi, alsOem;
    };
    const Fall fälle[] = {
        {Umlaute, Umlaute, Umlaute},
        {QStringLiteral("Grüße 5 €"), QStringLiteral("Grüße 5 €"), QStringLiteral("Grüße 5 ?")},
        {QStringLiteral("╔═ä"), QStringLiteral("??ä"), QStringLiteral("╔═ä")},
        {QStringLiteral("Łódź"), QStringLiteral("?ód?"), QStringLiteral("?ód?")},
        {QString(), QString(), QString()},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(OemZuAnsi(f.text), f.alsAnsi);
        EXPECT_EQ(AnsiZuOem(f.text), f.alsOem);
        // Replacement is one for one, so the length holds for these rows, none of which contains a
        // surrogate pair.
        EXPECT_EQ(OemZuAnsi(f.text).size(), f.text.size());
    }
}

} // namespace
