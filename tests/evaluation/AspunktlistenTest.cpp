#include "Aspunktlisten.h"
#include "Auswertungsumgebung.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Programm.h"
#include "Reiseplan.h"
#include "Testumgebung.h"

namespace {

using namespace Aspunktlisten;

class Aspunktlistentest : public Auswertungsumgebung
{
protected:
    // The chosen races as the picker's lines give them.
    QList<Aspunktlisten::Flug> Flüge(const QList<int>& nummern)
    {
        QList<Aspunktlisten::Flug> flüge;
        for (int nummer : nummern) {
            Datensatzgruppe rs = Datenbank->Abfrage(
                QStringLiteral("SELECT Nummer, Name, Auflaß, Art FROM Flüge INNER JOIN Orte ON "
                               "OrtID=Orte.ID WHERE Nummer=?"),
                {nummer});
            flüge << Aspunktlisten::Flug{
                nummer, Flugtext(Reiseplan::FlugEintragText(rs.Wert("Nummer"), rs.Wert("Name"),
                                                            rs.Wert("Auflaß"), rs.Wert("Art")))};
        }
        return flüge;
    }

    QStringList Seiten()
    {
        return Abfrage(QStringLiteral(
            "SELECT Zettel FROM Züchterzettel WHERE Kopf1='ASListe' ORDER BY rowid"));
    }
    // The entry lines of the stored pages, the title block and heading left out.
    QStringList Einträge()
    {
        QStringList einträge;
        for (const QString& seite : Seiten())
            einträge += seite.chopped(2).split(QStringLiteral("\r\n")).mid(6);
        return einträge;
    }

    // The expected page, with the program's version in its title.
    static QString Erwartet(const QString& name)
    {
        return QString::fromUtf8(Dateiinhalt(Testdaten(QStringLiteral("asliste/") + name)))
            .replace(QStringLiteral("Brevolux (R) V1.0"), Programm::Kennung());
    }

    // A flight-data row of `taube` set by `züchter` in `flug`.
    void Gesetzt(int flug, qint32 züchter, qint32 taube, const QVariant& aspunkte,
                 const QVariant& punkte)
    {
        Testverband(*Datenbank)
            .TaubeImFlug(flug, züchter, taube, {{"Aspunkte", aspunkte}, {"Punkte", punkte}});
    }

    // Races 3 (Reims) and 12 (Brüssel) with ace points and points stored as an evaluation
    // leaves them, and race 1, which is not chosen. Adler's three pigeons have 180.00 each;
    // Bäcker's pigeon 1234567 flew race 12 for Claßen; Dorn's pigeon has no ace points.
    void Saison()
    {
        Testverband v(*Datenbank);
        v.Flug(3, reims, Zeit(6, 22, 7, 0));
        const qint32 brüssel = v.Ort(QStringLiteral("Brüssel"), 4350000, 50850000);
        v.Flug(12, brüssel, Zeit(8, 31, 8, 15));
        const qint32 a = v.Züchter(1, 1, QStringLiteral("Adler"));
        const qint32 b = v.Züchter(2, 12, QStringLiteral("Bäcker O'Neil"));
        const qint32 c = v.Züchter(1, 7, QStringLiteral("Claßen"));
        const qint32 d = v.Züchter(2, 3, QStringLiteral("Dorn"));
        for (int flug : {1, 3, 12})
            for (qint32 züchter : {a, b, c, d})
                v.ZüchterImFlug(flug, züchter);
        const QString hen = QStringLiteral("w");
        const QString cock = QStringLiteral("");
        const qint32 a1 = v.Taube(a, QStringLiteral("D"), 24, 6013, 101, {{"Geschlecht", hen}});
        const qint32 a2 = v.Taube(a, QStringLiteral("D"), 24, 6013, 102, {{"Geschlecht", cock}});
        const qint32 a3 = v.Taube(a, QStringLiteral("D"), 24, 6013, 103); // sex Null
        const qint32 b1 = v.Taube(b, QStringLiteral("NL"), 23, 0, 1234567, {{"Geschlecht", cock}});
        const qint32 b2 = v.Taube(b, QStringLiteral("B"), 24, 41, 5, {{"Geschlecht", hen}});
        const qint32 c1 = v.Taube(c, QStringLiteral("D"), 22, 6013, 12345, {{"Geschlecht", cock}});
        const qint32 c2 = v.Taube(c, QStringLiteral("D"), 24, 6013, 201, {{"Geschlecht", hen}});
        const qint32 d1 = v.Taube(d, QStringLiteral("D"), 24, 6013, 301, {{"Geschlecht", hen}});
        const QVariant leer;
        const struct
        {
            int flug;
            qint32 züchter;
            qint32 taube;
            QVariant aspunkte;
            QVariant punkte;
        } zeilen[] = {
            {1, a, a3, 100.0, 50.0},
            {3, a, a1, 100.0, 30.0},
            {12, a, a1, 80.0, 25.0},
            {3, a, a2, 180.0, 40.0},
            // A prize without points (its list part gave none); 12.5 points show as 13.
            {3, a, a3, 90.0, 12.5},
            {12, a, a3, 90.0, 0.0},
            {3, b, b1, 50.0, 20.0},
            {12, c, b1, 40.0, 15.0},
            {3, b, b2, 14.29, 8.0},
            {12, b, b2, 85.71, 33.0},
            {3, c, c1, 66.67, 25.0},
            {12, c, c1, 33.33, 10.0},
            {3, c, c2, 0.5, 0.0},
            {12, c, c2, 0.25, leer},
            {12, d, d1, leer, leer},
        };
        for (const auto& z : zeilen)
            Gesetzt(z.flug, z.züchter, z.taube, z.aspunkte, z.punkte);
    }

    QStringList Arbeitstabelle()
    {
        return Abfrage(QStringLiteral(
            "SELECT FlugID, LfdNr, Name, Ankunft, Punkte, Aspunkte FROM tmpASAuswertung AS a "
            "JOIN Tauben ON Tauben.ID=a.TaubenID JOIN Züchter ON Züchter.ID=a.ZüchterID ORDER "
            "BY FlugID, LfdNr"));
    }
};

const QString Fortschrittstext = QStringLiteral("0:ASpunktlist wird berechnet...   ");

// The pigeon list by ace points and by prizes: ties by the smaller pigeon ID, the pigeon
// flown for another fancier on a line of its own, blanks for no ace points, "--" for no points.
TEST_F(Aspunktlistentest, pigeon_list_pages_by_ace_points_and_by_prizes)
{
    Saison();
    const struct
    {
        Rangfolge folge;
        const char* datei;
    } fälle[] = {{Rangfolge::Punkte, "Tauben-Punkte.txt"},
                 {Rangfolge::Preise, "Tauben-Preise.txt"}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.datei);
        hauptfenster.aufrufe.clear();

        EXPECT_EQ(TaubenlisteSchreiben(*Datenbank, Flüge({3, 12}), fall.folge), 9);

        EXPECT_EQ(Seiten(), QStringList({Erwartet(QString::fromLatin1(fall.datei))}));
        EXPECT_EQ(hauptfenster.aufrufe, QStringList({Fortschrittstext, "12", "23", "34", "45", "55",
                                                     "66", "77", "88", "99", "100"}));
    }
}

// Two of each fancier's pigeons count, with every row of theirs in the chosen races: the
// pigeon Bäcker counts adds its race for Claßen to Claßen's total, once although Claßen
// counts it too. By prizes Claßen's pigeon of 0.75 ace points counts before it.
TEST_F(Aspunktlistentest, fancier_lists_count_the_best_pigeons_with_all_their_rows)
{
    Saison();
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("tmpASAuswertung"), {{"FlugID", 9}, {"TaubenID", 1}});

    EXPECT_EQ(ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 2, Rangfolge::Punkte), 4);

    EXPECT_EQ(Seiten(), QStringList({Erwartet(QStringLiteral("Zuechter-Punkte.txt"))}));
    const QString tagNull = QStringLiteral("1899-12-30 00:00:00");
    EXPECT_EQ(
        Arbeitstabelle(),
        QStringList(
            {"3|5|Bäcker O'Neil|" + tagNull + "|8|14.29", "3|101|Adler|" + tagNull + "|30|100",
             "3|102|Adler|" + tagNull + "|40|180", "3|12345|Claßen|" + tagNull + "|25|66.67",
             "3|1234567|Bäcker O'Neil|" + tagNull + "|20|50",
             "12|5|Bäcker O'Neil|" + tagNull + "|33|85.71", "12|101|Adler|" + tagNull + "|25|80",
             "12|301|Dorn|" + tagNull + "|0|0", "12|12345|Claßen|" + tagNull + "|10|33.33",
             "12|1234567|Claßen|" + tagNull + "|15|40"}));
    EXPECT_EQ(hauptfenster.aufrufe, QStringList({Fortschrittstext, "25", "50", "75", "99", "100",
                                                 Fortschrittstext, "25", "50", "75", "99", "100"}));

    EXPECT_EQ(ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 2, Rangfolge::Preise), 4);

    EXPECT_EQ(Seiten(), QStringList({Erwartet(QStringLiteral("Zuechter-Preise.txt"))}));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("tmpASAuswertung")), 13);
}

// Each list takes the place of every ace-point page, whatever the case of its Kopf1; the
// other pages stay. A list without entries stores no page.
TEST_F(Aspunktlistentest, each_list_replaces_the_ace_point_pages_and_an_empty_one_leaves_none)
{
    Saison();
    Testverband v(*Datenbank);
    for (const char* kopf : {"ASliste", "Züchterliste", "ASLISTE", "01 001 Adler"})
        v.Einfügen(QStringLiteral("Züchterzettel"),
                   {{"Kopf1", QString::fromUtf8(kopf)}, {"Zettel", QStringLiteral("alt")}});
    const auto andere = [this] {
        return Abfrage(QStringLiteral("SELECT Kopf1 FROM Züchterzettel WHERE Kopf1<>'ASListe' "
                                      "ORDER BY rowid"));
    };
    const QStringList bleiben{QStringLiteral("Züchterliste"), QStringLiteral("01 001 Adler")};

    TaubenlisteSchreiben(*Datenbank, Flüge({3, 12}), Rangfolge::Punkte);
    EXPECT_EQ(Seiten().size(), 1);
    EXPECT_EQ(andere(), bleiben);
    ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 2, Rangfolge::Punkte);
    EXPECT_EQ(Seiten(), QStringList({Erwartet(QStringLiteral("Zuechter-Punkte.txt"))}));

    {
        SCOPED_TRACE("no pigeon counts");
        EXPECT_EQ(ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 0, Rangfolge::Preise), 0);
        EXPECT_TRUE(Seiten().isEmpty());
        EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("tmpASAuswertung")), 0);
    }
    {
        SCOPED_TRACE("a race without flight data");
        TaubenlisteSchreiben(*Datenbank, Flüge({3}), Rangfolge::Punkte);
        EXPECT_EQ(TaubenlisteSchreiben(*Datenbank, {Aspunktlisten::Flug{7, {}}}, Rangfolge::Punkte),
                  0);
        EXPECT_TRUE(Seiten().isEmpty());
    }
    EXPECT_EQ(andere(), bleiben);
}

// A failing page leaves the pages and the work table of the list before.
TEST_F(Aspunktlistentest, a_failure_leaves_the_previous_list)
{
    Saison();
    ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 2, Rangfolge::Punkte);
    const QStringList seiten = Seiten();
    const QStringList arbeitstabelle = Arbeitstabelle();
    Störung(*Datenbank, QStringLiteral("INSERT ON Züchterzettel"));

    EXPECT_THROW(ZüchterlisteSchreiben(*Datenbank, Flüge({3, 12}), 2, Rangfolge::Preise), Fehler);
    EXPECT_THROW(TaubenlisteSchreiben(*Datenbank, Flüge({3, 12}), Rangfolge::Preise), Fehler);

    EXPECT_EQ(Seiten(), seiten);
    EXPECT_EQ(Arbeitstabelle(), arbeitstabelle);
}

class Aspunktseiten : public Aspunktlistentest, public ::testing::WithParamInterface<int>
{
};

// 66 entries a page, each page under the title block and the heading.
TEST_P(Aspunktseiten, sixty_six_entries_a_page)
{
    const int anzahl = GetParam();
    Testverband v(*Datenbank);
    v.Flug(3, reims, Zeit(6, 22, 7, 0));
    const qint32 a = v.Züchter(1, 1, QStringLiteral("Adler"));
    v.ZüchterImFlug(3, a);
    for (int i = 1; i <= anzahl; ++i)
        Gesetzt(3, a, v.Taube(a, QStringLiteral("D"), 24, 6013, i), 100.0 - i, 1.0);

    EXPECT_EQ(TaubenlisteSchreiben(*Datenbank, Flüge({3}), Rangfolge::Punkte), anzahl);

    const QStringList seiten = Seiten();
    ASSERT_EQ(seiten.size(), (anzahl + 65) / 66);
    const QString kopf =
        Erwartet(QStringLiteral("Tauben-Punkte.txt"))
            .replace(QStringLiteral("3 Reims, 12   Brüssel, "), QStringLiteral("3 Reims, "))
            .section(QStringLiteral("\r\n"), 0, 5) +
        QStringLiteral("\r\n");
    for (const QString& seite : seiten)
        EXPECT_TRUE(seite.startsWith(kopf));
    const QStringList einträge = Einträge();
    ASSERT_EQ(einträge.size(), anzahl);
    EXPECT_EQ(einträge[65], QStringLiteral("  66 D 6013 24    66 01/001 Adler                 "
                                           "034,00   1  01"));
    EXPECT_EQ(seiten[0].count(QStringLiteral("\r\n")), 6 + 66);
}

INSTANTIATE_TEST_SUITE_P(Aspunktlisten, Aspunktseiten, ::testing::Values(66, 67));

// A total of 10000.00 or more and points of four digits stand whole, never cut.
TEST_F(Aspunktlistentest, values_wider_than_their_column_stand_whole)
{
    Testverband v(*Datenbank);
    v.Flug(3, reims, Zeit(6, 22, 7, 0));
    const qint32 a = v.Züchter(1, 1, QStringLiteral("Adler"));
    v.ZüchterImFlug(3, a);
    Gesetzt(3, a, v.Taube(a, QStringLiteral("D"), 24, 6013, 1), 12345.67, 1234.4);

    TaubenlisteSchreiben(*Datenbank, Flüge({3}), Rangfolge::Punkte);
    EXPECT_EQ(Einträge(),
              QStringList({"   1 D 6013 24     1 01/001 Adler                12345,67   1  1234"}));
    ZüchterlisteSchreiben(*Datenbank, Flüge({3}), 5, Rangfolge::Preise);
    EXPECT_EQ(Einträge(), QStringList({"   1 01/001 Adler                  1 12345,67 1"}));
}

// The lists read the ace points of a race evaluated twice as the second run left them, and a
// winner set by another fancier than its owner under the fancier who set it. Without list
// parts there are no points, and the winners' ace points count as their prizes.
TEST_F(Aspunktlistentest, a_race_evaluated_twice_and_a_winner_set_for_another_fancier)
{
    Parameter({{"ProzentPreise", 50}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    const qint32 b = Züchter(1, 2, QStringLiteral("Bäcker"), 300000, 2);
    RichtigeUhr(a);
    RichtigeUhr(b);
    const qint32 p1 = Taube(a, 101, Zeit(6, 15, 11, 0));
    const qint32 p2 = Taube(a, b, 102, Zeit(6, 15, 11, 30));
    Taube(b, 103, Zeit(6, 15, 11, 10));
    ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug()).has_value());
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
                         {Zeit(6, 15, 10, 0), p2});
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
                         {Zeit(6, 15, 10, 30), p1});
    ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug()).has_value());

    TaubenlisteSchreiben(*Datenbank, Flüge({1}), Rangfolge::Punkte);
    EXPECT_EQ(Einträge(),
              QStringList({"   1 D 6013 24   102 01/002 Bäcker                100,00   1  --",
                           "   2 D 6013 24   101 01/001 Adler                 050,00   1  --",
                           "   3 D 6013 24   103 01/002 Bäcker                000,00   0  --"}));
    ZüchterlisteSchreiben(*Datenbank, Flüge({1}), 5, Rangfolge::Preise);
    EXPECT_EQ(Einträge(), QStringList({"   1 01/001 Adler                  2  150,00 101 / 102",
                                       "   2 01/002 Bäcker                 0  000,00 103"}));
}

TEST(Aspunktlisten, race_text_of_the_title_block_from_the_pickers_line)
{
    const QDateTime auflaß(QDate(2024, 6, 22), QTime(7, 0));
    const struct
    {
        int nummer;
        const char* ort;
        const char* text;
    } fälle[] = {
        {3, "Reims", "3 Reims"},
        {12, "Reims", "12   Reims"},
        {123, "Reims", "123  Reims"},
        {7, "", "7"},
        // Eight blanks inside the name shrink by three at each step: to five, then two.
        {5, "St.        Vith", "5 St.  Vith"},
        // A name longer than 20 characters ends with the 25th of the line.
        {9, "Sankt Michaelisdonn West", "9 Sankt Michaelisdonn"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(Flugtext(Reiseplan::FlugEintragText(fall.nummer, QString::fromUtf8(fall.ort),
                                                      auflaß, 0)),
                  QString::fromUtf8(fall.text));
    }
}

TEST_F(Aspunktlistentest, the_chosen_races_are_found_only_with_their_release_site)
{
    Testverband v(*Datenbank);
    v.Flug(4, reims + 1, Zeit(6, 29, 7, 0));
    v.Flug(5, reims + 2, Zeit(7, 6, 7, 0));

    EXPECT_FALSE(
        MitAuflassort(*Datenbank, {Aspunktlisten::Flug{4, {}}, Aspunktlisten::Flug{5, {}}}));
    EXPECT_FALSE(MitAuflassort(*Datenbank, {Aspunktlisten::Flug{2, {}}}));
    EXPECT_TRUE(
        MitAuflassort(*Datenbank, {Aspunktlisten::Flug{4, {}}, Aspunktlisten::Flug{1, {}}}));
}

TEST(Aspunktlisten, only_exactly_Preise_ranks_by_prizes)
{
    EXPECT_EQ(RangfolgeAus(QStringLiteral("Preise")), Rangfolge::Preise);
    for (const char* text : {"Punkte", "preise", "Preise ", ""})
        EXPECT_EQ(RangfolgeAus(QString::fromLatin1(text)), Rangfolge::Punkte) << text;
}

} // namespace
