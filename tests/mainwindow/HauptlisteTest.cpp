/*
 * Calls ListeAufbauen against the test club's database, with no window, and compares its result
 * literally: row texts with their padding, row keys, heading, totals and the row to select. A test
 * fills basis with the fancier, race and options it needs, then Laden adds the view code and
 * hand-over key and collects the progress reports in meldungen. The exact spacing matters because
 * other code cuts fields out of the row text by fixed columns, which one test checks with the
 * columns from Hauptlistenspalten.
 */
#include "Hauptliste.h"
#include "Datenbank.h"
#include "Hauptlistenspalten.h"
#include "Testverein.h"
#include "Testzeile.h"

#include <QStringList>

namespace {

struct Meldung
{
    int prozent;
    QString text;
    // Lets whole lists of reports be compared in one expectation, percentage and text together.
    bool operator==(const Meldung&) const = default;
};

class Hauptliste : public Testverein
{
protected:
    Listeninhalt Laden(const QString& ansicht, const QString& übergabe = {})
    {
        // Works on a copy, so the view and hand-over key of one call do not carry over into the
        // next.
        Listenwahl wahl = basis;
        wahl.ansicht = ansicht;
        wahl.übergabe = übergabe;
        // Reports of several calls add up in meldungen until a test clears it.
        const auto inhalt = ListeAufbauen(*Datenbank, wahl, [this](int p, const QString& t) {
            meldungen.append({p, t});
        });
        EXPECT_TRUE(inhalt.has_value());
        // After a failed build the test goes on with empty content and reports its mismatches,
        // instead of reading an empty optional.
        return inhalt.value_or(Listeninhalt{});
    }

    static QStringList Texte(const Listeninhalt& inhalt)
    {
        QStringList texte;
        for (const auto& zeile : inhalt.zeilen)
            texte << zeile.text;
        return texte;
    }

    // Keys in row order, blank rows included, so positions match those in Texte.
    static QList<qint32> Schlüssel(const Listeninhalt& inhalt)
    {
        QList<qint32> schlüssel;
        for (const auto& zeile : inhalt.zeilen)
            schlüssel << zeile.schlüssel;
        return schlüssel;
    }

    // Settings shared by the calls of one test. Laden overwrites the view and the hand-over key in
    // its copy, so setting those two here has no effect on it.
    Listenwahl basis;
    QList<Meldung> meldungen;
};

TEST_F(Hauptliste, clubs_and_fanciers_with_headings_separators_and_totals)
{
    const Listeninhalt inhalt = Laden(QStringLiteral("VZ"));

    EXPECT_EQ(inhalt.rahmen, QStringLiteral("Stammdaten Vereine und Züchter"));
    EXPECT_EQ(
        inhalt.überschrift,
        QStringLiteral(" Nummer/Name                           Länge        Breite      Aktiv"));
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "Verein 3: Adler Nord",
                  "",
                  "        03 004 Schmidt                08°00'00,0\"  50°30'00,0\"     0",
                  "        03 012 Müller, Hans           07°12'34,6\"  51°01'23,4\"     1",
                  "",
                  // a club without fanciers: its heading and two blank rows
                  "Verein 5: Blitz",
                  "",
                  "",
                  "Verein 7: Zukunft",
                  "",
                  "        07 001 Weber                  06°54'32,1\"  49°35'43,2\"     1",
                  "",
                  "FREMDE ZÜCHTER:",
                  "",
                  " 012 34 07 008 Janssen                05°12'34,5\"  52°00'00,0\"     1",
              }));
    // Headings carry the club number, with 100 for the foreign group, fanciers their ID and blank
    // rows 0. A key alone is not unique across the view: 3 is both a club and a fancier.
    EXPECT_EQ(Schlüssel(inhalt),
              QList<qint32>({3, 0, schmidt, müller, 0, 5, 0, 0, 7, 0, weber, 0, 100, 0, janssen}));
    // The foreign group counts as the fourth club. The four pigeons are Müller's three and Weber's
    // one.
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral(" Gesamt: 4 Vereine   4 Züchter   4 Tauben"));
    // No hand-over key was given, so no row is to be selected.
    EXPECT_EQ(inhalt.auswahl, -1);
}

TEST_F(Hauptliste, the_young_birds_option_counts_this_years_birds_in_the_club_totals)
{
    // Of the four pigeons, Müller's 45 and Weber's 7 carry the year 26, which gives 2. The counts
    // of clubs and fanciers stay the same.
    basis.nurJungtauben = true;
    EXPECT_EQ(Laden(QStringLiteral("VZ")).summenzeile,
              QStringLiteral(" Gesamt: 4 Vereine   4 Züchter   2 Jungtauben"));
}

TEST_F(Hauptliste, a_foreign_heading_without_fanciers_at_the_end_goes_with_its_blank_row)
{
    // Empties the foreign group. Unlike club 5, which keeps its heading without fanciers, this
    // heading at the end has to disappear.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter WHERE VNr=100"));

    // Row 10 is Weber, so the rest of the list is just his row and the blank row 11; the former
    // rows 12 to 14 are gone.
    const QStringList texte = Texte(Laden(QStringLiteral("VZ")));

    // the blank row before the heading stays
    EXPECT_EQ(texte.mid(10),
              QStringList(
                  {"        07 001 Weber                  06°54'32,1\"  49°35'43,2\"     1", ""}));
}

TEST_F(Hauptliste, the_hand_over_key_selects_the_last_matching_row)
{
    struct Fall
    {
        const char* ansicht;
        QString übergabe;
        int zeile;
    };
    // Set once for all cases: T needs the fancier, FZ the race and FT both.
    basis.züchterID = müller;
    basis.flugnummer = 1;
    // The leading V tells club headings from fanciers with the same number: V3 gives row 0, the
    // heading of club 3, while plain 3 gives row 10, the fancier Weber.
    const QList<Fall> fälle{
        {"VZ", QStringLiteral("V3"), 0}, // the club heading, also the first row
        {"VZ", QString::number(3), 10},  // the fancier with ID 3
        {"VZ", QStringLiteral("V100"), 12},
        {"VZ", QStringLiteral("3 "), -1}, // compared as text, exactly
        {"T", QString::number(taubeNL), 2},
        {"O", QString::number(bordeaux), 1},
        {"F", QStringLiteral("99"), 6},
        {"FZ", QString::number(janssen), 2},
        {"FT", QString::number(taubeD123), 1},
        {"FF", QStringLiteral("1"), -1}, // never a selection
    };
    // The view and key are printed with a failure, since all cases share this one expectation.
    for (const Fall& fall : fälle)
        EXPECT_EQ(Laden(QString::fromLatin1(fall.ansicht), fall.übergabe).auswahl, fall.zeile)
            << fall.ansicht << " " << fall.übergabe.toStdString();
}

TEST_F(Hauptliste, a_fanciers_pigeons_in_ring_order_with_ring_codes_and_ringed_count)
{
    basis.züchterID = müller;

    const Listeninhalt inhalt = Laden(QStringLiteral("T"));

    EXPECT_EQ(inhalt.überschrift,
              QStringLiteral(" Land  Verband   Jahr   lfd.Nr.      El.Ring          Ringinfo"));
    EXPECT_TRUE(inhalt.rahmen.isEmpty());
    // Missing fields are filled with blanks, not dropped. The NL pigeon has no second field and no
    // ring info, yet its ring code stands in the same columns as in the rows above.
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "  D     6013      26         45     0000000000      ABC 1234567890",
                  "  D     6013      21        123  w  1A2B3C4D5E       123/45 67.890",
                  " NL               05    1234567  m  FFFFFFFFFF                    ",
              }));
    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({taubeD45, taubeD123, taubeNL}));
    // "FFFFFFFFFF" and "0000000000" are no rings
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("Gesamt : 3  Beringt: 1"));
    // the ring as the ring delete reads it: characters 37 to 46
    EXPECT_EQ(inhalt.zeilen[1].text.mid(36, 10), QStringLiteral("1A2B3C4D5E"));
}

TEST_F(Hauptliste, pigeon_rows_keep_their_columns_without_ring_or_ring_code)
{
    // Weber's pigeon has neither ring code nor ring info. The row is still padded to its end, so
    // reading by fixed columns finds blanks there.
    basis.züchterID = weber;
    EXPECT_EQ(Texte(Laden(QStringLiteral("T"))),
              QStringList({"  D     6013      26          7                                   "}));
}

TEST_F(Hauptliste, the_young_birds_option_lists_only_this_years_pigeons)
{
    basis.züchterID = müller;
    basis.nurJungtauben = true;

    const Listeninhalt inhalt = Laden(QStringLiteral("T"));

    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({taubeD45}));
    // The option changes the wording of the total as well as the rows. Pigeon 45 has the ring code
    // 0000000000, so none counts as ringed.
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("Jungtauben gesamt : 1  Beringt: 0"));
}

TEST_F(Hauptliste, release_sites_with_coordinates_certificate_and_mean_distance)
{
    const Listeninhalt inhalt = Laden(QStringLiteral("O"));

    EXPECT_EQ(inhalt.rahmen, QStringLiteral("Stammdaten der Auflaßorte"));
    // Bordeaux has no certificate and no mean distance, shown as blanks and 0 km. The minus sign
    // uses the blank before the degrees, so the digits of both rows stay aligned.
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "Reims                Champagne          17  04°02'12,3\"  49°15'12,3\"  312 km",
                  "Bordeaux                                   -00°57'34,0\"  44°50'21,0\"    0 km",
              }));
    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({reims, bordeaux}));
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("2 Auflaßort(e)"));
}

TEST_F(Hauptliste, the_race_schedule_names_type_and_medal_class_and_skips_races_without_site)
{
    const Listeninhalt inhalt = Laden(QStringLiteral("F"));

    EXPECT_EQ(inhalt.rahmen, QStringLiteral("Reiseplan"));
    EXPECT_EQ(
        inhalt.überschrift,
        QStringLiteral(" Nr. Auflaßort            Zert  Datum    Zeit    Reiseart       Medaille"));
    // An absent value leaves its column blank: race 5 has no type but a medal class, race 6
    // neither date nor time. The later columns do not shift.
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "1    Reims                  17  03. Mai'26 07:30   Hauptreise     Keine     ",
                  "2    Bordeaux                   08. Mrz'26 06:15   Herbstreise    Bronze    ",
                  "3    Reims                  17  20. Sep'26 08:00   Jungtierreise  Silber    ",
                  "4    Reims                  17  07. Jun'26 09:05   Hauptreise     Gold      ",
                  "5    Reims                  17  14. Jun'26 10:45                  Sportuhr  ",
                  "6    Reims                  17                     Herbstreise    Keine     ",
                  "99   Bordeaux                   31. Dez'26 23:59   Jungtierreise  Keine     ",
              }));
    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({1, 2, 3, 4, 5, 6, 99}));
    // Counts the races listed, so one skipped for lack of a site is not in the 7.
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("7 Flug(e)"));
}

TEST_F(Hauptliste, the_fanciers_of_a_race_with_their_basketed_pigeons)
{
    basis.flugnummer = 1;

    const Listeninhalt inhalt = Laden(QStringLiteral("FZ"));

    EXPECT_EQ(inhalt.überschrift, QStringLiteral("        Nummer     Name              Gesetzt"));
    // The first eight places are blank for the club fanciers and hold 012 34 for Janssen, so the
    // numbers and names line up.
    EXPECT_EQ(Texte(inhalt), QStringList({
                                 "        03 012    Müller, Hans             3",
                                 "        07 001    Weber                    1",
                                 " 012 34 07 008    Janssen                  2",
                             }));
    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({müller, weber, janssen}));
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("Züchter gesamt: 3, Gesetzte gesamt: 6"));
}

TEST_F(Hauptliste, the_nomination_sums_count_each_letter_and_the_distinct_special_actions)
{
    basis.flugnummer = 1;
    basis.benanntensummen = true;

    const Listeninhalt inhalt = Laden(QStringLiteral("FZ"));

    // Müller's row adds up his pigeons in the race: 45 is nominated for W, A and D with action 03,
    // and 123 for V, P and M with action 05. That gives one for each of these letters and 2
    // distinct actions.
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "        03 012    Müller, Hans             3      1 1 1 1 1     1  2",
                  "        07 001    Weber                    1      1     1        ",
                  // no pigeons in the race: no sums, no special actions
                  " 012 34 07 008    Janssen                  2",
              }));
    // The medal total adds the M column, one from Müller and one from Weber. Both special actions
    // come from Müller. Janssen's 2 basketed pigeons still count towards the 6.
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("Züchter gesamt: 3, Gesetzte gesamt: 6, "
                                                 "Gesamt AS: 2, Gesamt Medaille: 2"));
}

TEST_F(Hauptliste, a_fanciers_pigeons_in_a_race_by_arrival_with_nominations)
{
    basis.züchterID = müller;
    basis.flugnummer = 1;

    const Listeninhalt inhalt = Laden(QStringLiteral("FT"));

    EXPECT_EQ(
        inhalt.überschrift,
        QStringLiteral(" Land  Verband  Jahr  lfd.Nr.      Ankunft         V W P M A B C D AS"));
    // Each 1 stands under its letter in the heading: those of pigeon 45 fall under W, A and D. The
    // action number keeps its leading zero.
    EXPECT_EQ(Texte(inhalt),
              QStringList({
                  "  D     6013     26        45                        1     1     1 03",
                  "  D     6013     21       123  w   03.05 11:45:07  1   1 1         05",
                  // an arrival without a clock is no arrival
                  " NL              05   1234567  m                                   ",
              }));
    EXPECT_EQ(Schlüssel(inhalt), QList<qint32>({taubeD45, taubeD123, taubeNL}));
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("Gesamt 3 Tauben"));
}

TEST_F(Hauptliste, race_managers_by_number)
{
    const Listeninhalt inhalt = Laden(QStringLiteral("FF"));

    EXPECT_EQ(inhalt.rahmen, QStringLiteral("Flugleiter"));
    EXPECT_EQ(inhalt.überschrift, QStringLiteral(" Nummer                Name"));
    // 10 comes before 2, so the numbers are ordered as text and not by value.
    EXPECT_EQ(Texte(inhalt), QStringList({
                                 "10                     Lehmann             ",
                                 "2                      Krause              ",
                             }));
    EXPECT_EQ(inhalt.summenzeile, QStringLiteral("2 Flugleiter"));
    // This view reports no progress even though it has rows, unlike the pigeon and club views.
    EXPECT_TRUE(meldungen.isEmpty());
}

// The columns that commands and dialogs read back hold the fields the rows put there.
TEST_F(Hauptliste, the_named_columns_read_back_the_fields_of_the_rows)
{
    basis.züchterID = müller;
    basis.flugnummer = 1;
    // Builds the view afresh for each case and returns the first row with the key that has text.
    // An unknown key gives an empty string, which matches none of the expected fields.
    const auto zeile = [this](const char* ansicht, qint32 schlüssel) {
        for (const Listenzeile& z : Laden(QString::fromLatin1(ansicht)).zeilen) {
            if (z.schlüssel == schlüssel && !z.text.isEmpty())
                return z.text;
        }
        return QString();
    };
    namespace S = Hauptlistenspalten;
    struct Fall
    {
        const char* ansicht;
        qint32 schlüssel;
        Listenspalte spalte;
        QString gelesen;
    };
    // The expected fields keep their padding: the site name comes back as Reims and 15 blanks.
    // Taube covers the same 35 places in T and FT, although FT sets the year one place and the w
    // two places further left, hence the extra blanks at its end. TaubeImFlug stops before the w.
    const Fall fälle[] = {
        {"VZ", müller, S::Züchtername, "Müller, Hans        "},
        {"VZ", janssen, S::Züchtername, "Janssen             "},
        {"VZ", müller, S::ZüchterzeileOhneMarke,
         "       03 012 Müller, Hans           07°12'34,6\"  51°01'23,4\"     1"},
        // the name's field begins three places later in this view
        {"FZ", müller, S::Züchtername, "   Müller, Hans     "},
        {"FZ", müller, S::ZüchterImFlug, "        03 012    Müller, Hans      "},
        {"T", taubeD123, S::Taube, "  D     6013      21        123  w "},
        {"T", taubeD123, S::ERing, "1A2B3C4D5E"},
        {"T", taubeD123, S::RingInfo, "       123/45 67.890"},
        {"T", taubeNL, S::ERing, "FFFFFFFFFF"},
        {"FT", taubeD123, S::Taube, "  D     6013     21       123  w   "},
        {"FT", taubeD123, S::TaubeImFlug, "  D     6013     21       123 "},
        {"O", reims, S::Ortsname, "Reims               "},
        {"F", 1, S::Flugnummer, "1 "},
        {"F", 99, S::Flugnummer, "99"},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(fall.spalte.Text(zeile(fall.ansicht, fall.schlüssel)), fall.gelesen)
            << fall.ansicht << " " << fall.gelesen.toStdString();
}

TEST_F(Hauptliste, empty_views_keep_heading_and_zero_totals_without_progress)
{
    // Schmidt has no pigeons and race 2 no fanciers, so all three views below are valid but empty.
    basis.züchterID = schmidt;
    basis.flugnummer = 2;
    EXPECT_EQ(Laden(QStringLiteral("T")).summenzeile, QStringLiteral("Gesamt : 0  Beringt: 0"));
    EXPECT_EQ(Laden(QStringLiteral("FZ")).summenzeile,
              QStringLiteral("Züchter gesamt: 0, Gesetzte gesamt: 0"));
    EXPECT_EQ(Laden(QStringLiteral("FT")).summenzeile, QStringLiteral("Gesamt 0 Tauben"));
    // Not even the loading text is reported when there are no records.
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Hauptliste, an_unknown_view_code_builds_nothing)
{
    // Calls the builder directly, because Laden expects a value. No content at all is a different
    // result from an empty view, which still has its totals.
    basis.ansicht = QStringLiteral("X");
    EXPECT_FALSE(ListeAufbauen(*Datenbank, basis, [](int, const QString&) {}).has_value());
}

TEST_F(Hauptliste, progress_runs_from_the_loading_text_over_the_records_to_the_end)
{
    basis.züchterID = müller;
    Laden(QStringLiteral("T"));
    // The values fit 1 + 98 * k / n, rounded, for record k of n. With three pigeons that is 33.67,
    // 66.33 and 99, shown as 34, 66 and 99. Only the first report has a text, and 100 comes after
    // the last record.
    EXPECT_EQ(meldungen, QList<Meldung>({{0, QStringLiteral("Taubenliste wird geladen...     ")},
                                         {34, {}},
                                         {66, {}},
                                         {99, {}},
                                         {100, {}}}));

    // Without this the reports of the pigeon view would still stand in front of those compared
    // next.
    meldungen.clear();
    // Headings and blank rows make no step of their own: the view has 15 rows but reports only
    // four steps between 0 and 100.
    Laden(QStringLiteral("VZ"));
    // measured against all four fanciers; 25.5 and 74.5 round to the even number
    EXPECT_EQ(meldungen, QList<Meldung>({{0, QStringLiteral("Liste wird geladen...     ")},
                                         {26, {}},
                                         {50, {}},
                                         {74, {}},
                                         {99, {}},
                                         {100, {}}}));
}

} // namespace
