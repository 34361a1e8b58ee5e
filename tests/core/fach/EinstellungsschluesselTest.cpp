/*
 * Pins the setting keys of two sections by name, order and reading rule, and the lookups that turn
 * a class number or letter into a name or key. The order is compared as one joined string, so a
 * key moved, added or renamed fails the test.
 */
#include "Einstellungsschluessel.h"

#include <gtest/gtest.h>

namespace {

QStringList Namen(const QList<Einstellungsschluessel>& schlüssel)
{
    QStringList namen;
    for (const Einstellungsschluessel& s : schlüssel)
        namen.append(s.name);
    return namen;
}

TEST(Einstellungsschluessel, sections_hold_their_keys_in_write_order)
{
    EXPECT_EQ(Namen(Benennungsschluessel()).join(QLatin1Char(' ')),
              QStringLiteral("VBCheck VBMax WPCheck WPMax PPCheck PPMax MEDCheck MEDMax Bronze "
                             "Silber Gold Sportuhr ACheck AMax BCheck BMax CCheck CMax DCheck "
                             "DMax"));
    // Joined with commas because some keys here contain blanks themselves, such as "Sieg für
    // Alle".
    EXPECT_EQ(Namen(Geldspielschluessel()).join(QLatin1Char(',')),
              QStringLiteral("Klasse1,Klasse2,Klasse3,Klasse4,Klasse5,Klasse6,Klasse7,Klasse8,"
                             "Klasse9,Poul1,Sieg1,Poul2,Sieg2,Poul3,Sieg3,Poul4,Sieg4,Toto,"
                             "SerienA,SerienB,TaubenA,TaubenB,SerienCheck,Korbgeld,Liste,"
                             "Sieg für Alle,Toto für Alle"));
    for (const Einstellungsschluessel& s : Benennungsschluessel())
        EXPECT_EQ(s.regel, Leseregel::Zahl) << qPrintable(s.name);
    // Collects the keys read as numbers in section order; any other key that took this rule would
    // lengthen the list and fail.
    QStringList zahlen;
    for (const Einstellungsschluessel& s : Geldspielschluessel())
        if (s.regel == Leseregel::Zahl)
            zahlen.append(s.name);
    EXPECT_EQ(zahlen,
              (QStringList{SerienCheckSchluessel, SiegFuerAlleSchluessel, TotoFuerAlleSchluessel}));
}

TEST(Einstellungsschluessel, medal_classes_name_templates_and_limit_keys)
{
    struct Fall
    {
        qint64 klasse;
        const char *name, *vorlage, *grenze;
    };
    // Class 0 has no template but still a limit, MEDMax. The numbers just outside the range, 5 and
    // -1, share its name "Keine" but get an empty limit key, so the name alone does not tell them
    // apart.
    for (const Fall& f :
         {Fall{0, "Keine", "", "MEDMax"}, Fall{1, "Bronze", "BenennungenBronze", "Bronze"},
          Fall{2, "Silber", "BenennungenSilber", "Silber"},
          Fall{3, "Gold", "BenennungenGold", "Gold"},
          Fall{4, "Sportuhr", "BenennungenSportuhr", "Sportuhr"}, Fall{5, "Keine", "", ""},
          Fall{-1, "Keine", "", ""}}) {
        SCOPED_TRACE(f.klasse);
        EXPECT_EQ(Medaillenklasse(f.klasse), QString::fromLatin1(f.name));
        EXPECT_EQ(Benennungsvorlage(f.klasse), QString::fromLatin1(f.vorlage));
        EXPECT_EQ(Medaillengrenze(f.klasse), QString::fromLatin1(f.grenze));
    }
    EXPECT_EQ(Geldspielabschnitt(5), QStringLiteral("Geldspiel5"));
    EXPECT_EQ(Serientauben('B'), QStringLiteral("TaubenB"));
}

} // namespace
