/*
 * Tests the check that compares one fancier's nominations and series in a race with the limits in
 * the program ini, asks before it clears any, and spreads winner and toto stakes over all his
 * pigeons. A case writes its ini values and Anton's rows, queues the answers to the expected
 * questions and runs the check; then it compares questions, stored fields and protocol lines. The
 * ini, the medal class and the dialog queue outlive a single case, so the table-driven tests reset
 * what they use at the start of each pass. Berta's rows, compared with a snapshot, show that the
 * check stays with the fancier it was called for.
 */
#include "BenennungenPruefen.h"
#include "Auswertungsumgebung.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Globale.h"

namespace {

// A value of the program ini: section, key, value.
struct Inieintrag
{
    // The value is text even for numbers, so a case can also store something like "x5" as a limit.
    QString abschnitt, schlüssel, wert;
};
using Iniwerte = QList<Inieintrag>;

Iniwerte Benennungswerte(const QList<QPair<QString, QString>>& werte)
{
    Iniwerte ini;
    for (const auto& [schlüssel, wert] : werte)
        ini.append({QStringLiteral("Benennungen"), schlüssel, wert});
    return ini;
}

// The race's fanciers: Anton, whose rows each case sets, and Berta, whose rows carry every
// nomination and stake and must never change.
class BenennungenPruefenTest : public Auswertungsumgebung
{
protected:
    void SetUp() override
    {
        Auswertungsumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        AktFlugnummer = 1;
        // Class 0 makes the medal limit come from MEDMax; a case that needs another class sets it
        // itself.
        FlugMedaille = 0;
        anton = Züchter(1, 1, QStringLiteral("Anton"), 300000);
        berta = Züchter(1, 2, QStringLiteral("Berta"), 310000);
        // 255 sets all eight nomination bits, and the loop adds 2 in each of the six stake fields
        // of all five games. With three such rows, Berta would exceed many of the limits used
        // below if her rows were counted along with Anton's.
        Felder alles{{"Benennungen", 255}};
        for (int n = 1; n <= 5; ++n)
            for (const char* feld : {"Klasse", "Poul", "Sieg", "Toto", "SerieA", "SerieB"})
                alles.append({QString::fromLatin1(feld) + QString::number(n), 2});
        for (int i = 0; i < 3; ++i)
            Tauben(berta, {alles});
        // Taken only after her last row is in, as later comparisons expect exactly this state.
        bertaVorher = Zeilen(berta);
    }

    // Adds to what the ini already holds: a key that is not named keeps its value from an earlier
    // call until its section is cleared.
    void Ini(const Iniwerte& werte)
    {
        for (const Inieintrag& e : werte)
            ProgrammIni.StringValue(e.abschnitt, e.schlüssel, e.wert);
    }

    // Adds one pigeon with its flight row per entry, in list order. An empty entry gives a row
    // without any nomination or stake named.
    void Tauben(qint32 züchter, const QList<Felder>& tauben)
    {
        Testverband v(*Datenbank);
        for (const Felder& felder : tauben) {
            // The counter runs on over all calls and both fanciers and is never reset, so no ring
            // number occurs twice even after Anton's flight rows were deleted.
            const qint32 id = v.Taube(züchter, QStringLiteral("D"), 24, 6013, ++lfdNr);
            v.TaubeImFlug(1, züchter, id, felder);
        }
    }

    // One field of the fancier's rows in the race, by pigeon.
    QList<qint64> Werte(qint32 züchter, const QString& feld)
    {
        // Sorted by pigeon ID so that the values line up with the list given to Tauben; the
        // expected lists depend on that order. The field name is put into the SQL text because a
        // column cannot be bound.
        QList<qint64> werte;
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT %1 FROM Taubenflugdaten WHERE Flugnummer=1 AND ZüchterID=? "
                           "ORDER BY TaubenID")
                .arg(feld),
            {züchter});
        for (; !rs.Ende(); rs.ZumNächsten())
            werte.append(rs.Wert(0).toLongLong());
        return werte;
    }

    // Every field of the fancier's rows.
    QStringList Zeilen(qint32 züchter)
    {
        // Selects all columns, so a change to a field that no case thinks of still shows up in the
        // comparison.
        return Abfrage(QStringLiteral("SELECT * FROM Taubenflugdaten WHERE ZüchterID=? ORDER BY "
                                      "TaubenID"),
                       {züchter});
    }

    // Collects the protocol lines in the fixture and passes no commit callback; the last test
    // calls the check directly to cover that one.
    void Prüfen(qint32 züchter)
    {
        BenennungenPruefen(*Datenbank, züchter,
                           [this](const QString& zeile) { protokoll.append(zeile); });
    }

    // The second line of every question asked.
    QStringList Fragen() const
    {
        QStringList fragen;
        // The second line carries the count and the kind, which is what the cases differ in; the
        // first names the fancier. For a text without a second line value(1) gives an empty
        // string, so the comparison fails instead of the access.
        for (const auto& m : dialoge->meldungen)
            fragen.append(m.text.split(QLatin1Char('\n')).value(1));
        return fragen;
    }

    qint32 anton = 0, berta = 0, lfdNr = 0;
    QStringList bertaVorher;
    QStringList protokoll;
};

// Builds the expected second line: Frage(3, VB) gives "sind zuviele (3) Benannten im
// Verbandsmeisterschaft-Feld!". The text is read as UTF-8 because the name in PP holds an umlaut.
QString Frage(int anzahl, const char* feld)
{
    return QStringLiteral("sind zuviele (%1) %2").arg(anzahl).arg(QString::fromUtf8(feld));
}

// The protocol names the field by its short form, such as "VB", and not by the long text of the
// question. For medals it is "Med", although the ini keys begin with "MED".
QString Löschzeile(const char* feld)
{
    return QStringLiteral("Fehler: zuviele Benannten im %1-Feld! Benennungen werden gelöscht!")
        .arg(QString::fromLatin1(feld));
}

// Each constant is the end of a question, from the count onwards, and has to match the dialog text
// letter by letter.
const char* const VB = "Benannten im Verbandsmeisterschaft-Feld!";
const char* const WP = "Benannten im Weitstreckenmeisterschaft-Feld!";
const char* const PP = "Benannten im Präsidentenpokal-Feld!";
const char* const A = "Benannten in der 1. RV-internen Benennung!";
const char* const MED = "Benannten im Medaillen-Feld!";

// One case of the nomination table: bits holds one mask per pigeon and danach the masks expected
// afterwards, in the same order. There must be one answer for each expected question, in the order
// they are asked.
struct Nominierungsfall
{
    const char* name;
    Iniwerte ini;
    int medaille;
    QList<int> bits; // Anton's rows
    QList<int> antworten;
    QStringList fragen;
    QList<qint64> danach;
    QStringList protokoll;
};

// Each nomination is one bit of the field Benennungen: 1 is VB, 2 WP, 4 PP, 8 A and 128 MED. In
// "over_yes" the masks 9, 1, 1, 2 hold VB three times against a limit of 2; after yes they read 8,
// 0, 0, 2, so A and WP survive.
TEST_F(BenennungenPruefenTest, nominations_over_their_limit_are_cleared_from_every_row_on_yes)
{
    const auto vb = [](const char* max) {
        return Benennungswerte({{"VBCheck", "1"}, {"VBMax", max}});
    };
    // The limits are chosen around three medal rows: Bronze with 2 and Gold with 1 must ask,
    // Silber with 3 and Sportuhr with 4 must not. MEDMax with 3 counts for class 0 only, as class
    // 5 falls back to a limit of 0 and asks.
    const Iniwerte medaillen = Benennungswerte({{"MEDCheck", "1"},
                                                {"MEDMax", "3"},
                                                {"Bronze", "2"},
                                                {"Silber", "3"},
                                                {"Gold", "1"},
                                                {"Sportuhr", "4"}});
    const auto medMax = [](const char* max) {
        return Benennungswerte({{"MEDCheck", "1"}, {"MEDMax", max}});
    };
    // Three rows are more than the limits 0, 1 and 2 allow and fit into 3, 4 and 255.
    const QList<int> dreiMed{128, 128, 128};
    // In "two_kinds_over_asked_in_order" the masks are 9 and 13. VB occurs twice against 1 and A
    // twice against 0, while PP occurs once and fits its limit of 1. No keeps VB and yes clears A,
    // which leaves 1 and 5, and only the clearing is written to the protocol.
    const QList<Nominierungsfall> fälle{
        // Rows that would have fitted lose the bit as well; other bits stay.
        {"over_yes",
         vb("2"),
         0,
         {1 | 8, 1, 1, 2},
         {vbYes},
         {Frage(3, VB)},
         {8, 0, 0, 2},
         {Löschzeile("VB")}},
        {"at_the_limit", vb("3"), 0, {1 | 8, 1, 1, 2}, {}, {}, {9, 1, 1, 2}, {}},
        {"under_the_limit", vb("5"), 0, {1 | 8, 1, 1, 2}, {}, {}, {9, 1, 1, 2}, {}},
        {"switch_reading_2_is_off",
         Benennungswerte({{"VBCheck", "2"}, {"VBMax", "0"}}),
         0,
         {1, 1},
         {},
         {},
         {1, 1},
         {}},
        {"on_without_limit_key_has_limit_0",
         Benennungswerte({{"WPCheck", "1"}}),
         0,
         {2, 0},
         {vbYes},
         {Frage(1, WP)},
         {0, 0},
         {Löschzeile("WP")}},
        {"no_changes_nothing", vb("0"), 0, {1, 1}, {vbNo}, {Frage(2, VB)}, {1, 1}, {}},
        {"two_kinds_over_asked_in_order",
         Benennungswerte({{"ACheck", "1"},
                          {"AMax", "0"},
                          {"VBCheck", "1"},
                          {"VBMax", "1"},
                          {"PPCheck", "1"},
                          {"PPMax", "1"}}),
         0,
         {1 | 8, 1 | 8 | 4},
         {vbNo, vbYes},
         {Frage(2, VB), Frage(2, A)},
         {1, 1 | 4},
         {Löschzeile("A")}},
        {"every_kind_in_check_order",
         Benennungswerte({{"VBCheck", "1"},
                          {"WPCheck", "1"},
                          {"PPCheck", "1"},
                          {"ACheck", "1"},
                          {"BCheck", "1"},
                          {"CCheck", "1"},
                          {"DCheck", "1"},
                          {"MEDCheck", "1"}}),
         0,
         {255},
         {vbYes, vbYes, vbYes, vbYes, vbYes, vbYes, vbYes, vbYes},
         {Frage(1, VB), Frage(1, WP), Frage(1, PP), Frage(1, A),
          Frage(1, "Benannten in der 2. RV-internen Benennung!"),
          Frage(1, "Benannten in der 3. RV-internen Benennung!"),
          Frage(1, "Benannten in der 4. RV-internen Benennung!"), Frage(1, MED)},
         {0},
         {Löschzeile("VB"), Löschzeile("WP"), Löschzeile("PP"), Löschzeile("A"), Löschzeile("B"),
          Löschzeile("C"), Löschzeile("D"), Löschzeile("Med")}},
        // MED clears bit 7 and any higher bit.
        {"med_clears_higher_bits",
         medMax("1"),
         0,
         {128 | 1, 128 | 256 | 2},
         {vbYes},
         {Frage(2, MED)},
         {1, 2},
         {Löschzeile("Med")}},
        {"med_class_none_reads_MEDMax", medaillen, 0, dreiMed, {}, {}, {128, 128, 128}, {}},
        {"med_bronze", medaillen, 1, dreiMed, {vbNo}, {Frage(3, MED)}, {128, 128, 128}, {}},
        {"med_silber", medaillen, 2, dreiMed, {}, {}, {128, 128, 128}, {}},
        {"med_gold", medaillen, 3, dreiMed, {vbNo}, {Frage(3, MED)}, {128, 128, 128}, {}},
        {"med_sportuhr", medaillen, 4, dreiMed, {}, {}, {128, 128, 128}, {}},
        {"med_unknown_class_limit_0",
         medaillen,
         5,
         dreiMed,
         {vbNo},
         {Frage(3, MED)},
         {128, 128, 128},
         {}},
        // Stored limits outside a byte count as 0, like a text that is no number.
        {"med_limit_negative",
         medMax("-1"),
         0,
         dreiMed,
         {vbNo},
         {Frage(3, MED)},
         {128, 128, 128},
         {}},
        {"med_limit_above_255",
         medMax("300"),
         0,
         dreiMed,
         {vbNo},
         {Frage(3, MED)},
         {128, 128, 128},
         {}},
        {"med_limit_beyond_32_bits",
         medMax("99999999999"),
         0,
         dreiMed,
         {vbNo},
         {Frage(3, MED)},
         {128, 128, 128},
         {}},
        {"med_limit_no_number",
         medMax("x5"),
         0,
         dreiMed,
         {vbNo},
         {Frage(3, MED)},
         {128, 128, 128},
         {}},
        {"med_limit_255", medMax("255"), 0, dreiMed, {}, {}, {128, 128, 128}, {}},
    };
    for (const Nominierungsfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Removes Anton's flight rows alone; he himself and Berta's rows stay for the next pass.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten WHERE ZüchterID=?"),
                             {anton});
        // Without this a switch from the case before would still be on and raise questions this
        // case does not expect.
        ProgrammIni.ClearSection(QStringLiteral("Benennungen"));
        dialoge->meldungen.clear();
        protokoll.clear();
        Ini(fall.ini);
        FlugMedaille = quint8(fall.medaille);
        QList<Felder> tauben;
        for (const int bits : fall.bits)
            tauben.append({{"Benennungen", bits}});
        Tauben(anton, tauben);
        dialoge->Antworten({});
        // Queued in the order in which the questions come, so the first answer belongs to the
        // first kind over its limit.
        for (const int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);

        Prüfen(anton);

        // The whole list is compared, so a question too many fails as well as a missing one or a
        // wrong order.
        EXPECT_EQ(Fragen(), fall.fragen);
        EXPECT_EQ(Werte(anton, QStringLiteral("Benennungen")), fall.danach);
        EXPECT_EQ(protokoll, fall.protokoll);
        // Checked after every case, so the trace names the case that first touched another
        // fancier's rows.
        EXPECT_EQ(Zeilen(berta), bertaVorher);
    }
}

// The masks 4 and 5 both hold PP, so two nominations stand against a limit of 1. The fancier
// appears with his club in two digits and his number in three, "01 001".
TEST_F(BenennungenPruefenTest, question_names_the_fancier_in_three_lines_with_no_the_default)
{
    Ini(Benennungswerte({{"PPCheck", "1"}, {"PPMax", "1"}}));
    Tauben(anton, {{{"Benennungen", 4}}, {{"Benennungen", 4 | 1}}});
    dialoge->Antworten({vbNo});

    Prüfen(anton);

    // Stops the test here if nothing was asked, since first() must not be called on an empty list.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    const auto& frage = dialoge->meldungen.first();
    EXPECT_EQ(frage.text, QStringLiteral("Bei dem Züchter 01 001 Anton\n"
                                         "sind zuviele (2) Benannten im Präsidentenpokal-Feld!\n"
                                         "Sollen die Benennungen in diesem Feld gelöscht werden?"));
    EXPECT_EQ(frage.knöpfe(), vbYesNo);
    EXPECT_EQ(frage.symbol(), vbExclamation);
    // The second of the yes and no buttons is no, so confirming by accident deletes nothing.
    EXPECT_EQ(frage.standardknopf(), vbDefaultButton2);
}

// Leaves out the protocol argument. The masks 1 and 3 exceed the VB limit of 1; after yes they
// become 0 and 2, so the WP bit of the second row stays.
TEST_F(BenennungenPruefenTest, without_a_protocol_the_same_deletion_is_made)
{
    Ini(Benennungswerte({{"VBCheck", "1"}, {"VBMax", "1"}}));
    Tauben(anton, {{{"Benennungen", 1}}, {{"Benennungen", 1 | 2}}});
    dialoge->Antworten({vbYes});

    BenennungenPruefen(*Datenbank, anton);

    EXPECT_EQ(Werte(anton, QStringLiteral("Benennungen")), (QList<qint64>{0, 2}));
    EXPECT_EQ(Zeilen(berta), bertaVorher);
}

// One case of the money game table. In contrast to the nominations, danach names its fields,
// because a case may touch several columns; fields not listed there are not checked for Anton.
struct Spielfall
{
    const char* name;
    Iniwerte ini;
    QList<Felder> tauben; // Anton's rows
    QList<int> antworten;
    QStringList fragen;
    QList<QPair<QString, QList<qint64>>> danach;
    QStringList protokoll;
};

// Gives the ini values of game n, whose section is "Geldspiel" plus the number. Lists for several
// games, or several lists for one game, can be joined with +.
Iniwerte Spiel(int n, const QList<QPair<QString, QString>>& werte)
{
    Iniwerte ini;
    for (const auto& [schlüssel, wert] : werte)
        ini.append({QStringLiteral("Geldspiel%1").arg(n), schlüssel, wert});
    return ini;
}

// One pigeon per value with only this field named, so Reihe("Klasse2", {1, 0}) gives two rows, of
// which the first has a stake.
QList<Felder> Reihe(const char* feld, const QList<int>& werte)
{
    QList<Felder> tauben;
    for (const int wert : werte)
        tauben.append({{QString::fromLatin1(feld), wert}});
    return tauben;
}

// The serie text contains the quoted number as the dialog shows it: padded to two digits, as '03',
// but not cut when longer, as '123'.
QString Serienfrage(int anzahl, const char* serie)
{
    return QStringLiteral("sind zuviele (%1) Tauben in der %2 !")
        .arg(anzahl)
        .arg(QString::fromLatin1(serie));
}

QString Serienzeile(const char* serie)
{
    return QStringLiteral("Fehler: zuviele Tauben in der %1 ! Benennungen werden gelöscht!")
        .arg(QString::fromLatin1(serie));
}

// In "series_A_several_numbers" the limit is 2: number 12 occurs twice and 5 once, so both stay,
// while 3 occurs three times, is asked about and becomes 0 in its rows. The zeros occur three
// times too and raise no question. In the series B case 4, 12 and 123 each occur three times and
// are asked in numeric order; the no for 4 keeps it.
TEST_F(BenennungenPruefenTest, money_games_series_limits_and_switches_for_all)
{
    // Switches the series check on for game n with a limit for each series. The 9 stands for the
    // series a case does not want to be asked about.
    const auto serien = [](int n, const char* a, const char* b) {
        return Spiel(n, {{"SerienCheck", "1"}, {"TaubenA", a}, {"TaubenB", b}});
    };
    // Winner for all needs some stake in the same game: Poul3 or Sieg3 is enough, and then each
    // row gets 1, even the one that held 2. A stake in game 2 does nothing for game 1. Toto for
    // all needs a toto stake, so class stakes alone leave Toto3 at 0. Series are cleared first,
    // and a game whose only stakes went with them gets no winner stakes.
    const QList<Spielfall> fälle{
        // Numbers asked in ascending order; 0 is never a series.
        {"series_A_several_numbers",
         serien(2, "2", "9"),
         Reihe("SerieA2", {12, 3, 3, 0, 12, 3, 0, 5, 0}),
         {vbYes},
         {Serienfrage(3, "SerieA '03'")},
         {{"SerieA2", {12, 0, 0, 0, 12, 0, 0, 5, 0}}},
         {Serienzeile("SerieA '03'")}},
        {"series_B_no_and_three_digits",
         serien(1, "9", "2"),
         Reihe("SerieB1", {123, 4, 123, 12, 4, 12, 4, 123, 12}),
         {vbNo, vbYes, vbYes},
         {Serienfrage(3, "SerieB '04'"), Serienfrage(3, "SerieB '12'"),
          Serienfrage(3, "SerieB '123'")},
         {{"SerieB1", {0, 4, 0, 0, 4, 0, 4, 0, 0}}},
         {Serienzeile("SerieB '12'"), Serienzeile("SerieB '123'")}},
        {"series_A_before_B",
         serien(4, "1", "1"),
         {{{"SerieA4", 0}, {"SerieB4", 1}}, {{"SerieA4", 2}, {"SerieB4", 1}}, {{"SerieA4", 2}}},
         {vbYes, vbYes},
         {Serienfrage(2, "SerieA '02'"), Serienfrage(2, "SerieB '01'")},
         {{"SerieA4", {0, 0, 0}}, {"SerieB4", {0, 0, 0}}},
         {Serienzeile("SerieA '02'"), Serienzeile("SerieB '01'")}},
        {"series_check_reading_2_is_off",
         Spiel(1, {{"SerienCheck", "2"}, {"TaubenA", "1"}}),
         Reihe("SerieA1", {1, 1}),
         {},
         {},
         {{"SerieA1", {1, 1}}},
         {}},
        {"same_series_over_in_two_games",
         serien(1, "1", "1") + serien(5, "1", "1"),
         {{{"SerieA1", 7}, {"SerieA5", 7}}, {{"SerieA1", 7}, {"SerieA5", 7}}},
         {vbNo, vbYes},
         {Serienfrage(2, "SerieA '07'"), Serienfrage(2, "SerieA '07'")},
         {{"SerieA1", {7, 7}}, {"SerieA5", {0, 0}}},
         {Serienzeile("SerieA '07'")}},
        {"sieg_for_all_without_a_stake_in_the_game",
         Spiel(1, {{"Sieg für Alle", "1"}}),
         Reihe("Klasse2", {1, 0}),
         {},
         {},
         {{"Sieg1", {0, 0}}},
         {}},
        {"sieg_for_all_with_one_stake",
         Spiel(3, {{"Sieg für Alle", "1"}}),
         {{{"Poul3", 1}}, {{"Sieg3", 2}}, {}},
         {},
         {},
         {{"Sieg3", {1, 1, 1}}},
         {}},
        {"sieg_for_all_sees_the_series_cleared_before",
         serien(2, "1", "1") + Spiel(2, {{"Sieg für Alle", "1"}}),
         Reihe("SerieA2", {7, 7}),
         {vbYes},
         {Serienfrage(2, "SerieA '07'")},
         {{"SerieA2", {0, 0}}, {"Sieg2", {0, 0}}},
         {Serienzeile("SerieA '07'")}},
        {"toto_for_all_with_a_toto_stake",
         Spiel(3, {{"Toto für Alle", "1"}}),
         Reihe("Toto3", {0, 2, 0}),
         {},
         {},
         {{"Toto3", {1, 1, 1}}},
         {}},
        {"toto_for_all_with_class_stakes_only",
         Spiel(3, {{"Toto für Alle", "1"}}),
         Reihe("Klasse3", {1, 1}),
         {},
         {},
         {{"Toto3", {0, 0}}},
         {}},
        {"switches_reading_2_are_off",
         Spiel(1, {{"Sieg für Alle", "2"}, {"Toto für Alle", "2"}}),
         Reihe("Toto1", {1, 0}),
         {},
         {},
         {{"Sieg1", {0, 0}}, {"Toto1", {1, 0}}},
         {}},
    };
    for (const Spielfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten WHERE ZüchterID=?"),
                             {anton});
        // All five sections are cleared, because the cases spread over different games and a
        // leftover switch would act on the next one.
        for (int n = 1; n <= 5; ++n)
            ProgrammIni.ClearSection(QStringLiteral("Geldspiel%1").arg(n));
        dialoge->meldungen.clear();
        protokoll.clear();
        Ini(fall.ini);
        Tauben(anton, fall.tauben);
        for (const int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);

        Prüfen(anton);

        // In "series_A_before_B" Berta has series 2 in SerieA4 three times as well. The expected
        // count is still 2, so only the checked fancier's rows may be counted.
        EXPECT_EQ(Fragen(), fall.fragen);
        // The field name goes into the failure message, as the trace alone names only the case.
        for (const auto& [feld, werte] : fall.danach)
            EXPECT_EQ(Werte(anton, feld), werte) << qPrintable(feld);
        EXPECT_EQ(protokoll, fall.protokoll);
        EXPECT_EQ(Zeilen(berta), bertaVorher);
    }
}

// As the flight-data import calls it: once per fancier of the race, in the import's run of
// transactions, which `vorFrage` commits before each question so that none waits inside one;
// what a check writes without asking stays in the caller's open part, which the caller may
// still undo.
TEST_F(BenennungenPruefenTest, called_per_fancier_with_a_commit_before_each_question)
{
    // With a VB limit of 1, Anton with two rows and Berta with three are asked, Carl with one is
    // not. Toto for all applies to all three, as each has a stake in Toto1.
    Ini(Benennungswerte({{"VBCheck", "1"}, {"VBMax", "1"}}) + Spiel(1, {{"Toto für Alle", "1"}}));
    Tauben(anton, {{{"Benennungen", 1}, {"Toto1", 1}}, {{"Benennungen", 1}}});
    // Within the limit: nothing to ask, his toto for all is set in the open part.
    const qint32 carl = Züchter(1, 3, QStringLiteral("Carl"), 290000);
    Tauben(carl, {{{"Benennungen", 1}, {"Toto1", 1}}, {{"Benennungen", 0}}});
    // Anton agrees, Berta (three VB rows) does not.
    dialoge->Antworten({vbYes, vbNo});

    {
        // The block sets the lifetime of the transaction: leaving it without Bestätigen undoes
        // what is still open.
        Teiltransaktion gemeinsam(*Datenbank);
        // Holds a reference to gemeinsam, so it must not be used after the block.
        const std::function<void()> vorFrage = [&gemeinsam] { gemeinsam.Bestätigen(); };
        for (const qint32 züchter : {anton, berta, carl}) {
            // Needed in every pass, because a question commits and so ends the part begun before.
            // Without it Carl's change would not be in an open part and could not be undone.
            gemeinsam.Beginnen();
            BenennungenPruefen(*Datenbank, züchter, {}, vorFrage);
        }
        // Read inside the block on the same connection, so the uncommitted value is visible: his
        // second row already has its toto.
        EXPECT_EQ(Werte(carl, QStringLiteral("Toto1")), (QList<qint64>{1, 1}));
        // Left without its commit: Carl's part is undone.
    }

    EXPECT_EQ(Fragen(), (QStringList{Frage(2, VB), Frage(3, VB)}));
    EXPECT_EQ(Werte(anton, QStringLiteral("Benennungen")), (QList<qint64>{0, 0}));
    EXPECT_EQ(Werte(anton, QStringLiteral("Toto1")), (QList<qint64>{1, 1}));
    EXPECT_EQ(Werte(carl, QStringLiteral("Benennungen")), (QList<qint64>{1, 0}));
    // The second row is back at 0, while the changes of Anton and Berta, who were both asked,
    // outlast the block.
    EXPECT_EQ(Werte(carl, QStringLiteral("Toto1")), (QList<qint64>{1, 0}));
    EXPECT_EQ(Werte(berta, QStringLiteral("Benennungen")), (QList<qint64>{255, 255, 255}));
    // Here Berta is checked herself, so her rows do change: her toto goes from 2 to 1 in every
    // row. That is why this test does not compare with bertaVorher.
    EXPECT_EQ(Werte(berta, QStringLiteral("Toto1")), (QList<qint64>{1, 1, 1}));
}

} // namespace
