/*
 * Checks the distance between two points, the validity checks for coordinates and their display
 * text. Stored coordinates are integers that pack degrees, minutes, seconds and hundredths into
 * decimal digits, with the sign for west. Distances are held against the WGS84 geodesic of
 * GeographicLib and against fixed metre values. The validity tests run in Testumgebung and compare
 * the recorded dialogs with the expected messages, in order and number.
 */
#include "Koordinaten.h"
#include "Testumgebung.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace {

// A stored coordinate (DDMMSSss, negative for west) in degrees.
double Grad(qint32 wert)
{
    // Splits the magnitude and puts the sign back at the end, because floor on a negative number
    // would round away from zero. 51241520 becomes 51 + 24/60 + 1520/360000, about 51.404222
    // degrees.
    const double betrag = std::abs(double(wert));
    const double grad = std::floor(betrag / 1e6) + std::floor(std::fmod(betrag, 1e6) / 1e4) / 60.0 +
                        std::fmod(betrag, 1e4) / 360000.0;
    return wert < 0 ? -grad : grad;
}

struct Strecke
{
    // The name becomes part of the test name, where GoogleTest wants unique names of plain
    // letters, digits and underscores; hence "sued_ost" without an umlaut.
    const char* name;
    qint32 schlagLänge, schlagBreite, ortLänge, ortBreite;
};

class EntfernungGegenWgs84 : public ::testing::TestWithParam<Strecke>
{
};

TEST_P(EntfernungGegenWgs84, agrees_with_the_geodesic_to_the_metre)
{
    const auto& s = GetParam();
    double referenz = 0;
    // Inverse takes latitude before longitude, the reverse of Entfernung_berechnen below, and
    // writes the distance in metres into its last argument.
    GeographicLib::Geodesic::WGS84().Inverse(Grad(s.schlagBreite), Grad(s.schlagLänge),
                                             Grad(s.ortBreite), Grad(s.ortLänge), referenz);

    const qint32 meter =
        Entfernung_berechnen(s.schlagLänge, s.schlagBreite, s.ortLänge, s.ortBreite);

    // Whole metres: the rounding adds up to half a metre to the method's few centimetres.
    EXPECT_NEAR(meter, referenz, 0.6);
}

// The second and third routes differ only in the sign of the site's longitude, so code that
// dropped the sign would miss one of the two references.
INSTANTIATE_TEST_SUITE_P(
    Fälle, EntfernungGegenWgs84,
    ::testing::Values(Strecke{"sued_ost", 7300000, 51300000, 10000000, 48000000},
                      Strecke{"westlicher_ort", 7300000, 51300000, -1300000, 48000000},
                      Strecke{"oestlicher_ort_gleicher_betrag", 7300000, 51300000, 1300000,
                              48000000},
                      Strecke{"nach_norden", 6573210, 51241520, 6573210, 53100000},
                      Strecke{"nach_osten", 6573210, 51241520, 14250000, 51241520},
                      Strecke{"kurz", 6573210, 51241520, 6580000, 51250000},
                      Strecke{"weit", 7000000, 51000000, 20000000, 44000000},
                      Strecke{"spanien", 8123456, 50594299, -3421850, 40245670}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Entfernung_berechnen, gives_whole_metres_of_known_distances)
{
    // 7°30' E 51°30' N to 10° E 48° N: about 429 km.
    EXPECT_EQ(Entfernung_berechnen(7300000, 51300000, 10000000, 48000000), 428891);
    // A site 1°30' west lies farther than its mirror 1°30' east.
    EXPECT_EQ(Entfernung_berechnen(7300000, 51300000, -1300000, 48000000), 755674);
    // The longitudes are 6 degrees apart here, but 9 degrees for the western site, since 7°30' and
    // 1°30' add up across Greenwich.
    EXPECT_EQ(Entfernung_berechnen(7300000, 51300000, 1300000, 48000000), 581474);
}

TEST(Entfernung_berechnen, is_zero_for_the_same_point)
{
    EXPECT_EQ(Entfernung_berechnen(7300000, 51300000, 7300000, 51300000), 0);
    EXPECT_EQ(Entfernung_berechnen(6573210, 51241520, 6573210, 51241520), 0);
    // The validity check refuses a pair of zeros, yet the distance function still has to answer 0
    // for it.
    EXPECT_EQ(Entfernung_berechnen(0, 0, 0, 0), 0);
}

struct PaarFall
{
    const char* name;
    qint32 länge, breite;
    bool gültig;
    QStringList meldungen; // after the context text
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one Testumgebung already has.
class KoordinatenPruefenFall : public Testumgebung, public ::testing::WithParamInterface<PaarFall>
{
};

const QString LängeMinuten =
    QStringLiteral("Längenkoordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten sein!");
const QString BreiteMinuten =
    QStringLiteral("Breitenkoordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten sein!");
const QString LängeSekunden =
    QStringLiteral("Längenkoordinate ist falsch!\nEs dürfen nicht mehr als 59 Sekunden sein!");
const QString BreiteSekunden =
    QStringLiteral("Breitenkoordinate ist falsch!\nEs dürfen nicht mehr als 59 Sekunden sein!");
const QString LängeNull = QStringLiteral("Längenkoordinate ist gleich Null!");
const QString BreiteNull = QStringLiteral("Breitenkoordinate ist gleich Null!");

TEST_P(KoordinatenPruefenFall, shows_every_failing_check_in_order)
{
    const auto& f = GetParam();
    const QString kontext = QStringLiteral("Ort: Brügge\n");

    // The silent twin takes the same checks and shows nothing.
    EXPECT_EQ(KoordinatenGueltig(f.länge, f.breite), f.gültig);
    // This has to come before KoordinatenPruefen runs: a text recorded by now can only come from
    // the silent function.
    EXPECT_TRUE(dialoge->texte().isEmpty());

    EXPECT_EQ(KoordinatenPruefen(f.länge, f.breite, kontext), f.gültig);

    // Each message carries the context in front, so a failing longitude reads "Ort: Brügge", a
    // line break and then the message itself.
    QStringList erwartet;
    for (const auto& m : f.meldungen)
        erwartet.append(kontext + m);
    EXPECT_EQ(dialoge->texte(), erwartet);
    for (const auto& m : dialoge->meldungen)
        EXPECT_EQ(m.stil, vbOKOnly | vbExclamation);
}

// 7595999 is 7°59'59,99", the last value before the seconds or minutes reach 60. 7606000 breaks
// both limits and yields both messages, with the minutes of both coordinates reported before the
// seconds. -1306000 is 1°30'60" west, which shows that the limits apply to the magnitude.
INSTANTIATE_TEST_SUITE_P(
    Fälle, KoordinatenPruefenFall,
    ::testing::Values(
        PaarFall{"gueltig", 7300000, 51300000, true, {}},
        PaarFall{"hoechste_werte", 7595999, 51595999, true, {}},
        PaarFall{"westen_gueltig", -1300000, 48000000, true, {}},
        PaarFall{"drei_stellige_grade", 123595999, 51300000, true, {}},
        PaarFall{"laenge_60_minuten_breite_null", 7600000, 0, false, {LängeMinuten, BreiteNull}},
        PaarFall{"alles_zu_gross",
                 7606000,
                 51606000,
                 false,
                 {LängeMinuten, BreiteMinuten, LängeSekunden, BreiteSekunden}},
        PaarFall{"westen_60_sekunden", -1306000, 48000000, false, {LängeSekunden}},
        PaarFall{"beide_null", 0, 0, false, {LängeNull, BreiteNull}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EingabeFall
{
    const char* name;
    QString eingabe;
    bool gültig;
    QString meldung;
};

class KoordinatePruefenFall : public Testumgebung, public ::testing::WithParamInterface<EingabeFall>
{
};

// Unlike the pair check above, this one takes a single coordinate as text, adds no context and
// stops at the first failure, so at most one dialog is expected.
TEST_P(KoordinatePruefenFall, shows_the_first_failing_check_only)
{
    const auto& f = GetParam();

    EXPECT_EQ(KoordinatePruefen(f.eingabe), f.gültig);

    EXPECT_EQ(dialoge->texte(), f.meldung.isEmpty() ? QStringList() : QStringList{f.meldung});
    for (const auto& m : dialoge->meldungen)
        EXPECT_EQ(m.stil, vbOKOnly | vbExclamation);
}

const QString Minuten =
    QStringLiteral("Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten (') sein!");
const QString Sekunden =
    QStringLiteral("Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Sekunden (\") sein!");
const QString Null = QStringLiteral("Koordinate darf nicht Null sein!");

// The text has seven digits: degrees, minutes, seconds and one tenth. "0760600" has 60 minutes and
// 60 seconds but reports the minutes alone. "07ab000" passes because its 7 degrees keep the value
// from being zero.
INSTANTIATE_TEST_SUITE_P(
    Fälle, KoordinatePruefenFall,
    ::testing::Values(EingabeFall{"gueltig", "0730000", true, {}},
                      EingabeFall{"hoechste_werte", "5159599", true, {}},
                      EingabeFall{"minuten_60", "0760000", false, Minuten},
                      EingabeFall{"minuten_und_sekunden_falsch", "0760600", false, Minuten},
                      EingabeFall{"sekunden_60", "0730600", false, Sekunden},
                      EingabeFall{"null", "0000000", false, Null},
                      EingabeFall{"leer", "", false, Null},
                      EingabeFall{"buchstaben_zaehlen_null", "07ab000", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(KoordinatenText, tenths_of_a_second_with_degree_minute_and_second_marks)
{
    // The last two digits are hundredths, so 5123450 is 34.50 seconds. In -573400 the degrees are
    // 0, so the minus has to come from the whole value and not from the degree number.
    const QList<QPair<qint32, QString>> fälle{
        {5123450, QStringLiteral("05°12'34,5")},
        {51012340, QStringLiteral("51°01'23,4")},
        {123000000, QStringLiteral("123°00'00,0")},
        {-573400, QStringLiteral("-00°57'34,0")},
        {0, QStringLiteral("00°00'00,0")},
        // hundredths round to tenths, a tie to the even neighbour
        {5123455, QStringLiteral("05°12'34,6")},
        {5123445, QStringLiteral("05°12'34,4")},
    };
    for (const auto& [wert, text] : fälle)
        EXPECT_EQ(KoordinatenText(wert), text) << wert;
}

TEST(KoordinatenText, cut_off_drops_the_hundredths_toward_zero_on_both_sides_of_greenwich)
{
    // 5123459 stays at 34,5 where rounding would give 34,6. The values 9 and -9 are less than a
    // tenth of a second, so nothing is left after the cut, and the minus sign goes too.
    const QList<QPair<qint32, QString>> fälle{
        {5123459, QStringLiteral("05°12'34,5")},   {5123450, QStringLiteral("05°12'34,5")},
        {-5123459, QStringLiteral("-05°12'34,5")}, {-573409, QStringLiteral("-00°57'34,0")},
        {9, QStringLiteral("00°00'00,0")},         {-9, QStringLiteral("00°00'00,0")},
    };
    for (const auto& [wert, text] : fälle)
        EXPECT_EQ(KoordinatenTextAbgeschnitten(wert), text) << wert;
}

} // namespace
