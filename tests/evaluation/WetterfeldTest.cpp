/*
 * Checks the stored form of two weather texts in one field: Bilden joins them, Zerlegen takes them
 * apart. Each text fills exactly 45 characters, with "-#-" between them, 93 in all. Splitting goes
 * by position and does not look for the separator, and a field without content gives no value.
 * Lengths count whole characters, not UTF-16 code units, which is why the checks measure with
 * toUcs4().
 */
#include "Wetterfeld.h"

#include <gtest/gtest.h>

namespace {

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A character outside the Basic Multilingual Plane: two UTF-16 code units.
const QString regen = QString::fromUtf8("\xF0\x9F\x8C\xA7");

QString Mal(const QString& text, int n)
{
    return text.repeated(n);
}

TEST(Wetterfeld, forming_pads_or_cuts_each_text_to_45_characters_around_the_separator)
{
    struct Fall
    {
        const char* name;
        QString wetterA, wetterH, gespeichert;
    };
    // The blanks fill up to 45: "Sonnig" has 6 characters and gets 39. Trailing blanks of the
    // input merge with the padding, so "Nebel" with two blanks looks the same as without them.
    const QList<Fall> fälle{
        {"short", "Sonnig", "Regen", "Sonnig" + Blanks(39) + "-#-Regen" + Blanks(40)},
        {"both empty", "", "", Blanks(45) + "-#-" + Blanks(45)},
        {"44 and 45", Mal("a", 44), Mal("h", 45), Mal("a", 44) + " -#-" + Mal("h", 45)},
        {"46 cut", Mal("a", 46), "", Mal("a", 45) + "-#-" + Blanks(45)},
        {"120 cut", Mal("a", 120), Mal("h", 120), Mal("a", 45) + "-#-" + Mal("h", 45)},
        {"trailing blanks kept", "Nebel  ", " ", "Nebel" + Blanks(40) + "-#-" + Blanks(45)},
        {"umlauts", "Schwül, böig", "Gewitter über Köln",
         "Schwül, böig" + Blanks(33) + "-#-Gewitter über Köln" + Blanks(27)},
        {"surrogate pairs", Mal(regen, 46), Mal(regen, 2),
         Mal(regen, 45) + "-#-" + Mal(regen, 2) + Blanks(43)},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString gespeichert = Wetterfeld::Bilden(fall.wetterA, fall.wetterH);
        EXPECT_EQ(gespeichert, fall.gespeichert);
        // size() would count code units: the surrogate case has 90 + 3 + 4 + 43 = 140 of them, but
        // 93 characters.
        EXPECT_EQ(gespeichert.toUcs4().size(), 93);
    }
}

TEST(Wetterfeld, splitting_gives_characters_1_to_45_and_from_49_on_as_stored)
{
    struct Fall
    {
        const char* name;
        QVariant gespeichert;
        std::optional<QString> wetterA, wetterH;
    };
    // The second text starts at character 49, so lengths 45 to 48 leave it empty. With "xyz" in
    // place of the separator the split is the same, and the 52 characters after it are not cut to
    // 45. The text "0" counts as no weather, but " 0" is a text.
    const QList<Fall> fälle{
        {"full layout", "Sonnig" + Blanks(39) + "-#-Regen" + Blanks(40), "Sonnig" + Blanks(39),
         "Regen" + Blanks(40)},
        {"45", Mal("a", 45), Mal("a", 45), ""},
        {"46", Mal("a", 45) + "-", Mal("a", 45), ""},
        {"47", Mal("a", 45) + "-#", Mal("a", 45), ""},
        {"48", Mal("a", 45) + "-#-", Mal("a", 45), ""},
        {"49", Mal("a", 45) + "-#-h", Mal("a", 45), "h"},
        {"100 (the field's size)", Mal("a", 45) + "xyz" + Mal("h", 52), Mal("a", 45), Mal("h", 52)},
        {"short", "kurz", "kurz", ""},
        {"one blank before", " 0", " 0", ""},
        {"a tab is text", "\t", "\t", ""},
        {"surrogate pairs", Mal(regen, 45) + "-#-" + regen, Mal(regen, 45), regen},
        {"the text 0", "0", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt},
        {"blanks", Blanks(93), std::nullopt, std::nullopt},
        {"Null", QVariant(), std::nullopt, std::nullopt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const std::optional<Wetterfeld::Wetter> wetter = Wetterfeld::Zerlegen(fall.gespeichert);
        // An empty wetterA in the case stands for "no value expected".
        ASSERT_EQ(wetter.has_value(), fall.wetterA.has_value());
        if (wetter) {
            EXPECT_EQ(wetter->WetterA, *fall.wetterA);
            EXPECT_EQ(wetter->WetterH, *fall.wetterH);
        }
    }
}

TEST(Wetterfeld, a_formed_value_splits_into_its_padded_texts_and_forms_again_unchanged)
{
    const QList<QPair<QString, QString>> paare{
        {"Sonnig, 18 Grad, Wind aus West", "bedeckt"},
        {"", "Regen"},
        {Mal("ä", 50), Mal(regen, 50)},
        {"A", ""},
        {"", ""},
    };
    for (const auto& [a, h] : paare) {
        SCOPED_TRACE(a.toStdString());
        const QString gespeichert = Wetterfeld::Bilden(a, h);
        const std::optional<Wetterfeld::Wetter> wetter = Wetterfeld::Zerlegen(gespeichert);
        // Even two empty texts give a value here, because the separator keeps the field from being
        // blank.
        ASSERT_TRUE(wetter.has_value());
        EXPECT_EQ(wetter->WetterA.toUcs4().size(), 45);
        EXPECT_EQ(wetter->WetterH.toUcs4().size(), 45);
        // The split texts keep their padding and are 45 long, so forming neither pads nor cuts
        // them again. Texts of 50 lost their last 5 characters in the first forming, so the
        // comparison is with the stored value, not with the input.
        EXPECT_EQ(Wetterfeld::Bilden(wetter->WetterA, wetter->WetterH), gespeichert);
    }
}

} // namespace
