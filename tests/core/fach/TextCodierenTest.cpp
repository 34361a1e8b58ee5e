/*
 * Checks TextCodieren, which codes and decodes text with a key over a number of rounds, the
 * direction being set by a flag. The hex form writes two hex digits per character in each round;
 * the plain form swaps each character code for another and keeps the length. Fixed results pin
 * both forms, and round trips show that decoding with the same key, rounds and form restores the
 * text.
 */
#include "TextCodieren.h"
#include "Codepage.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The fixed results below are worked out with this key, so they change with it.
const QString Schlüssel = QStringLiteral("Flug");

QString Codieren(const QString& text, qint32 runden, bool hex)
{
    return TextCodieren(text, Schlüssel, true, runden, hex);
}

QString Decodieren(const QString& text, qint32 runden, bool hex)
{
    return TextCodieren(text, Schlüssel, false, runden, hex);
}

TEST(TextCodieren, hex_form_xors_key_character_and_round)
{
    // 'F'^'A'^1 = 06, 'l'^'b'^1 = 0F, 'u'^'c'^1 = 17
    EXPECT_EQ(Codieren(QStringLiteral("Abc"), 1, true), QStringLiteral("060F17"));
    EXPECT_EQ(Decodieren(QStringLiteral("060F17"), 1, true), QStringLiteral("Abc"));
    // Decoding accepts hex digits in either case, though coding writes capitals.
    EXPECT_EQ(Decodieren(QStringLiteral("060f17"), 1, true), QStringLiteral("Abc"));
    // Rounds 0 count as one.
    EXPECT_EQ(Codieren(QStringLiteral("Abc"), 0, true), QStringLiteral("060F17"));
    // Round 2 codes the hex text of round 1 with 2: '0'^'F'^2 = 74, '6'^'l'^2 = 58, ...
    EXPECT_EQ(Codieren(QStringLiteral("Abc"), 2, true), QStringLiteral("745847237559"));
    EXPECT_EQ(Decodieren(QStringLiteral("745847237559"), 2, true), QStringLiteral("Abc"));
}

TEST(TextCodieren, plain_form_substitutes_each_code_once_per_round)
{
    // The key's table takes A to A7, b to DE, c to 18; a second round A7 to B0, DE to 8E and
    // 18 to F3 (ANSI codes).
    const QString eineRunde = QStringLiteral("\u00A7\u00DE\u0018");
    // The middle character has the ANSI code 8E, which is U+017D in Unicode, so its escape differs
    // from the code named above.
    const QString zweiRunden = QStringLiteral("\u00B0\u017D\u00F3");

    EXPECT_EQ(TextCodieren(QStringLiteral("Abc"), Schlüssel, true, 1, false), eineRunde);
    EXPECT_EQ(TextCodieren(QStringLiteral("Abc"), Schlüssel, true, 2, false), zweiRunden);
    EXPECT_EQ(TextCodieren(eineRunde, Schlüssel, false, 1, false), QStringLiteral("Abc"));
    EXPECT_EQ(TextCodieren(zweiRunden, Schlüssel, false, 2, false), QStringLiteral("Abc"));
}

TEST(TextCodieren, hex_form_round_trips)
{
    const QString texte[] = {QStringLiteral("Abc"), QStringLiteral("Müller, Grüße"),
                             QStringLiteral("12:30:05 0601321"), QStringLiteral(" a ")};
    for (const QString& text : texte) {
        for (const qint32 runden : {1, 2, 3}) {
            SCOPED_TRACE(text.toStdString() + " / " + std::to_string(runden));
            const QString codiert = Codieren(text, runden, true);
            // Each round doubles the length: three characters become 6, then 12, then 24. This
            // also holds for umlauts, which count as one character and one ANSI code.
            EXPECT_EQ(codiert.size(), text.size() << runden);
            EXPECT_NE(codiert, text);
            EXPECT_EQ(Decodieren(codiert, runden, true), text);
        }
    }
}

TEST(TextCodieren, plain_form_is_a_permutation_of_all_codes)
{
    // One character for each of the 256 ANSI codes, the zero code included, so the whole
    // substitution table is run through at once.
    QByteArray alle(256, '\0');
    for (int b = 0; b < 256; ++b)
        alle[b] = char(b);
    const QString text = Codepage::AusAnsi(alle);
    for (const QString& schlüssel : {QStringLiteral("Flug"), QStringLiteral("x"),
                                     QStringLiteral("Reisevereinigung Südwest")}) {
        SCOPED_TRACE(schlüssel.toStdString());
        const QString codiert = TextCodieren(text, schlüssel, true, 1, false);

        ASSERT_EQ(codiert.size(), 256);
        const QByteArray bytes = Codepage::AlsAnsi(codiert);
        // 256 different bytes out of 256 mean that no two codes share a target. Otherwise decoding
        // could not tell them apart.
        EXPECT_EQ(QSet<char>(bytes.begin(), bytes.end()).size(), 256);
        EXPECT_NE(codiert, text);
        EXPECT_EQ(TextCodieren(codiert, schlüssel, false, 1, false), text);
        EXPECT_EQ(
            TextCodieren(TextCodieren(text, schlüssel, true, 3, false), schlüssel, false, 3, false),
            text);
    }
}

TEST(TextCodieren, empty_or_blank_text_or_key_gives_empty_text)
{
    // Text made only of blanks counts as empty in both forms, although blanks around other
    // characters survive, as " a " shows in the round trip above.
    for (const bool hex : {true, false}) {
        EXPECT_EQ(TextCodieren(QStringLiteral("   "), Schlüssel, true, 1, hex), QString());
        EXPECT_EQ(TextCodieren(QString(), Schlüssel, false, 1, hex), QString());
        EXPECT_EQ(TextCodieren(QStringLiteral("abc"), QStringLiteral("  "), true, 1, hex),
                  QString());
    }
}

TEST(TextCodieren, negative_rounds_return_the_text_unchanged)
{
    // Only a negative count skips the coding; in the hex form 0 still runs one round.
    EXPECT_EQ(Codieren(QStringLiteral("Abc"), -1, true), QStringLiteral("Abc"));
    EXPECT_EQ(Codieren(QStringLiteral("Abc"), -1, false), QStringLiteral("Abc"));
}

TEST(TextCodieren, failures_reach_the_caller)
{
    // The pair "ZZ" is not a hex number. The second failure comes from a key of 200 characters in
    // the plain form and keeps its own error number.
    EXPECT_EQ(FehlerBei([] { Decodieren(QStringLiteral("06ZZ"), 1, true); }), 13);
    EXPECT_EQ(FehlerBei([] {
                  TextCodieren(QStringLiteral("a"), QString(200, QLatin1Char('z')), true, 1, false);
              }),
              6);
}

TEST(TextCodieren, the_log_key_is_four_letters)
{
    // Letters alone also rule out a blank key, for which TextCodieren would return an empty text.
    EXPECT_EQ(Protokollschlüssel.size(), 4);
    for (QChar c : Protokollschlüssel)
        EXPECT_TRUE(c.isLetter());
}

} // namespace
