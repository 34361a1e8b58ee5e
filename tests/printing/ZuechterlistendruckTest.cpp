/*
 * Checks ZüchterlisteDrucken, which prints either serial numbers and pigeon counts or the
 * coordinates of the fanciers. The fixture fills a database with fanciers whose values hit the
 * formatting cases; a test then adjusts the recording printer or queues message box answers,
 * prints, and compares the sheets, the printer's call log, the progress values and the messages.
 * Messages pile up from call to call, so a test that counts them per run clears them first. The
 * last test prints through a QtDrucker instead and reads the PDF back.
 */
#include "Zuechterlistendruck.h"

#include "Datenbank.h"
#include "Fehler.h"
#include "Listenumgebung.h"
#include "Pdftext.h"
#include "Programm.h"
#include "QtDrucker.h"
#include "Zeitdienst.h"

#include <QGuiApplication>

namespace {

const QString Fortschrittstext = QStringLiteral("Züchterliste wird gedruckt...     ");

// The fancier list's caption and rule, as printed.
const QStringList Listenüberschrift{
    "    POS. VNR. ZNR. NAME                 SERIEN-   OHNE RING MIT RING GE-",
    "                                        NUMMER     ALT JUNG ALT JUNG SAMT",
    "    ---------------------------------------------------------------------"};

// Own fanciers of clubs 3 and 7 and a foreign one of club 100; today is 1 March 2026, so the
// young birds are of `Jahrgang` 26.
class Züchterlistendruck : public Listenumgebung
{
protected:
    // The fanciers go in out of order, Müller's number 12 before Schmidt's 4, so the expected rows
    // show that the list sorts by club and number, not by insertion.
    void SetUp() override
    {
        Listenumgebung::SetUp();
        verband->Verein(3, QStringLiteral("Adler"));
        verband->Verein(7, QStringLiteral("Zukunft"));
        verband->Verein(9, QStringLiteral("Viele"));
        verband->Verein(100, QStringLiteral("Fremde"));
        // Länge and Breite pack degrees, minutes, seconds and hundredths into one integer, two
        // digits each from the right: 7123456 is 7°12'34,56" and 51012355 is 51°01'23,55". The
        // seven-digit serial number has to be filled to ten places with zeros.
        const qint32 müller = verband->Züchter(
            3, 12, QStringLiteral("Müller, Hans"),
            {{"Seriennummer", "1234567"}, {"Länge", 7123456}, {"Breite", 51012355}});
        verband->Züchter(3, 4, QStringLiteral("Schmidt"),
                         {{"Seriennummer", "E1234567"}, {"Länge", 8000000}, {"Breite", 50300000}});
        // An empty serial number prints as ten zeros. -573459 is -0°57'34,59": the whole degrees
        // are 0 and an integer 0 carries no sign, so the minus has to be printed separately.
        const qint32 weber =
            verband->Züchter(7, 1, QStringLiteral("Weber"),
                             {{"Seriennummer", ""}, {"Länge", -573459}, {"Breite", 49354321}});
        // His FremdVerein 7 is also an own club's number, so he would turn up beside Weber if the
        // list went by that column instead of the club he belongs to.
        const qint32 janssen =
            verband->Züchter(100, 8, QStringLiteral("Janssen"),
                             {{"KV", 12}, {"RV", 34}, {"FremdVerein", 7}, {"Seriennummer", "99"}});

        // Müller: 2 old and 1 young without electronic ring, 1 old and 2 young with one (a
        // device's 8 characters stored with "FF" count as a ring), 1 whose ring has no value.
        const struct
        {
            int jahrgang;
            // The pigeon with an empty QVariant falls into none of the four groups, so Müller's
            // row shows 2 + 1 + 1 + 2 = 6 there but 7 in all.
            QVariant ering;
        } tauben[] = {{25, "FFFFFFFFFF"}, {24, "FFFFFFFFFF"}, {26, "FFFFFFFFFF"},
                      {25, "1A2B3C4D5E"}, {26, "0000000000"}, {26, "12345678FF"},
                      {26, QVariant()}};
        int lfdNr = 0;
        for (const auto& taube : tauben)
            verband->Taube(müller, QStringLiteral("D"), taube.jahrgang, 6013, ++lfdNr,
                           {{"ERing", taube.ering}});
        verband->Taube(weber, QStringLiteral("D"), 26, 6013, ++lfdNr, {{"ERing", QVariant()}});
        verband->Taube(janssen, QStringLiteral("D"), 25, 6013, ++lfdNr, {{"ERing", "FFFFFFFFFF"}});
    }

    // The header of a page of either list.
    static QStringList Kopf(const QString& titel, const QStringList& überschrift,
                            const QString& seitentext)
    {
        // The title sits at index 2, after two empty lines. Padding it to 52 places makes Kennung
        // start after 56 characters for either list, while the rule below is as long as the title
        // itself.
        QStringList kopf{"", "",
                         QStringLiteral("    ") + titel.leftJustified(52) + Programm::Kennung(),
                         QStringLiteral("    ") + QString(titel.size(), u'='), ""};
        // With the three lines of Listenüberschrift the header has 13 lines, so the first record
        // is at index 13; the coordinate list's heading is one line shorter and gives 12.
        return kopf + Verbandszeilen(57, seitentext) + QStringList{"", ""} + überschrift;
    }

    // Own fanciers of club 9 until there are `anzahl` own fanciers.
    void Auffüllen(int anzahl)
    {
        // The count includes the fanciers already there, so Auffüllen(50) right after SetUp adds
        // 47 to its three. Nothing is removed: an anzahl below the present count changes nothing.
        while (Datenbank->Einzelwert("SELECT count(*) FROM Züchter WHERE VNr<>100").toInt() <
               anzahl) {
            ++m_weitere;
            verband->Züchter(9, m_weitere, QStringLiteral("Züchter %1").arg(m_weitere));
        }
    }

    // Clears the recordings but leaves the printer's settings and the database alone. Without it,
    // a run that prints nothing would still show the previous run's sheets.
    void Zurücksetzen()
    {
        drucker.protokoll.clear();
        drucker.blätter.clear();
        hauptfenster.läufe.clear();
        hauptfenster.lauftexte.clear();
        dialoge->meldungen.clear();
    }

private:
    int m_weitere = 0;
};

TEST_F(Züchterlistendruck, the_fancier_list_prints_serial_numbers_and_pigeon_counts_of_own_fanciers)
{
    drucker.kopien = 3;
    bool beschäftigt = true;
    drucker.eingriff = [&](const QString& aufruf) {
        // The hook is told the name of the printer call; beschäftigt ends false as soon as one
        // line is printed without the busy cursor.
        if (aufruf == QLatin1String("Drucken"))
            beschäftigt = beschäftigt && QGuiApplication::overrideCursor() != nullptr;
    };

    ZüchterlisteDrucken(*Datenbank, 0);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_EQ(drucker.blätter.size(), 1);
    const QStringList zeilen{
        // running number, club, number, name in 20, serial number in ten places
        // (digits filled with "0", others with blanks), then old and young without,
        // old and young with electronic ring, and all pigeons
        "      1.   3    4  Schmidt                E1234567   0    0   0    0    0 ",
        "      2.   3   12  Müller, Hans         0001234567   2    1   1    2    7 ",
        "      3.   7    1  Weber                0000000000   0    0   0    0    1 ",
    };
    EXPECT_EQ(drucker.blätter[0],
              Kopf("ZÜCHTERLISTE", Listenüberschrift, "Seite 1 von 1") + zeilen);
    // Lines do not appear in this log, though the hook sees them as "Drucken". It holds the frame
    // of the job, without "NeueSeite" because one page is enough.
    EXPECT_EQ(drucker.protokoll,
              QStringList({"Kopien 1", "Schrift Courier New 10", "Beginnen", "DokumentBeenden"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList({Fortschrittstext}));
    // 0 at the start, 33 more for each of the three fanciers, then 100 to finish, since three
    // steps of a whole 33 reach just 99.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));
    EXPECT_TRUE(beschäftigt);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Müller's 23,55 must print as 23,5 and Weber's -34,59 as -34,5. Rounding would give 23,6 and
// -34,6, and cutting downward instead of toward zero would also give -34,6.
TEST_F(Züchterlistendruck, the_coordinate_list_cuts_the_hundredths_off_toward_zero)
{
    ZüchterlisteDrucken(*Datenbank, 1);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_EQ(drucker.blätter.size(), 1);
    const QStringList kopf =
        Kopf("ZÜCHTERKOORDINATENLISTE",
             {"    POS. VNR. ZNR. NAME                  LÄNGE          BREITE",
              "    ---------------------------------------------------------------------"},
             "Seite 1 von 1");
    const QStringList zeilen{
        "      1.   3    4  Schmidt               08°00'00,0\"    50°30'00,0\"",
        // 51°01'23,55" would round to 23,6
        "      2.   3   12  Müller, Hans          07°12'34,5\"    51°01'23,5\"",
        // west of Greenwich: the minus before the degrees widens the column
        "      3.   7    1  Weber                 -00°57'34,5\"    49°35'43,2\"",
    };
    EXPECT_EQ(drucker.blätter[0], kopf + zeilen);
    // Both lists show the fancier list's progress text.
    EXPECT_EQ(hauptfenster.lauftexte, QStringList({Fortschrittstext}));
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));

    // Any argument but 0 is the coordinate list.
    Zurücksetzen();
    ZüchterlisteDrucken(*Datenbank, 7);
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_TRUE(drucker.blätter[0][2].startsWith(QStringLiteral("    ZÜCHTERKOORDINATENLISTE")));
}

TEST_F(Züchterlistendruck, a_coordinate_without_a_value_prints_blanks_and_a_long_name_stays_whole)
{
    // The name has 27 characters where the column has 20, so the rest of the row moves right by 7.
    // The missing Länge keeps its width as 11 blanks, followed by the usual 4 before Breite.
    verband->Züchter(9, 1, QStringLiteral("Ein sehr langer Züchtername"),
                     {{"Länge", QVariant()}, {"Breite", 50000000}});
    Datenbank->Ausführen("DELETE FROM Züchter WHERE VNr IN (3, 7)");

    ZüchterlisteDrucken(*Datenbank, 1);
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].last(), "      1.   9    1  Ein sehr langer Züchtername  "
                                         "               50°00'00,0\"");

    ZüchterlisteDrucken(*Datenbank, 0);
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].last(),
              "      1.   9    1  Ein sehr langer Züchtername 0000000000 "
              "  0    0   0    0    0 ");
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

// The limits are tried on both sides: paper 9 holds 50 fanciers (50 and 51), paper 40 and an
// accepted paper 1 hold 55 (55 and 56). 101 fanciers on paper 9 take three pages, 50 + 50 + 1.
TEST_F(Züchterlistendruck, pages_hold_l_fanciers_by_paper_and_numbers_go_on_across_pages)
{
    struct Fall
    {
        int papier;
        std::optional<int> antwort; // to "Ungültiges Papierformat!", none when not asked
        int züchter;
        int seiten; // 0: nothing printed
        int proSeite;
    };
    // The number of fanciers only grows from case to case.
    const Fall fälle[] = {
        {9, std::nullopt, 50, 1, 50},  {9, std::nullopt, 51, 2, 50},  {1, vbNo, 51, 0, 0},
        {40, std::nullopt, 55, 1, 55}, {1, vbYes, 55, 1, 55},         {40, std::nullopt, 56, 2, 55},
        {1, vbYes, 56, 2, 55},         {9, std::nullopt, 101, 3, 50},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(QStringLiteral("paper %1, %2 fanciers")
                         .arg(fall.papier)
                         .arg(fall.züchter)
                         .toStdString());
        Auffüllen(fall.züchter);
        Zurücksetzen();
        drucker.papier = fall.papier;
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});

        ZüchterlisteDrucken(*Datenbank, 0);

        EXPECT_EQ(dialoge->meldungen.size(), fall.antwort ? 1 : 0);
        // Answering No ends the run after the copies were set but before the job and the progress
        // began. The continue also keeps läufe.first() below from reading an empty list.
        if (fall.seiten == 0) {
            EXPECT_TRUE(drucker.blätter.isEmpty());
            EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 1"}));
            EXPECT_TRUE(hauptfenster.läufe.isEmpty());
            continue;
        }
        ASSERT_EQ(drucker.blätter.size(), fall.seiten);
        int nummer = 0;
        for (int seite = 0; seite < fall.seiten; ++seite) {
            SCOPED_TRACE(seite + 1);
            const QStringList& blatt = drucker.blätter[seite];
            const QStringList kopf =
                Kopf("ZÜCHTERLISTE", Listenüberschrift,
                     QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(fall.seiten));
            EXPECT_EQ(blatt.mid(0, kopf.size()), kopf);
            const QStringList zeilen = blatt.mid(kopf.size());
            // Full pages, then the rest: for 101 fanciers the third page has min(50, 101 - 100) =
            // 1. nummer still holds the count of the earlier pages here.
            const int erwartet = std::min(fall.proSeite, fall.züchter - nummer);
            ASSERT_EQ(zeilen.size(), erwartet);
            for (const QString& zeile : zeilen)
                EXPECT_TRUE(zeile.startsWith(Laufnummer(++nummer).prepend("    ")))
                    << zeile.toStdString();
        }
        // A page break between pages, none after the last: the document ends there.
        QStringList protokoll{"Kopien 1", "Schrift Courier New 10", "Beginnen"};
        for (int i = 1; i < fall.seiten; ++i)
            protokoll << "NeueSeite";
        protokoll << "DokumentBeenden";
        EXPECT_EQ(drucker.protokoll, protokoll);
        EXPECT_EQ(hauptfenster.läufe.first(), 0);
        EXPECT_EQ(hauptfenster.läufe.last(), 100);
    }
}

TEST_F(Züchterlistendruck, without_a_printer_only_its_message_shows_and_nothing_is_printed)
{
    drucker.drucker = 0;

    ZüchterlisteDrucken(*Datenbank, 0);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im System ist kein Drucker installiert!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

// Two reasons to stop hold at once, so the one message that appears tells which check comes first.
TEST_F(Züchterlistendruck, without_own_fanciers_the_list_says_so_before_the_printer_check)
{
    drucker.drucker = 0;
    // Janssen of club 100 stays, which also shows that a foreign fancier does not count as found.
    Datenbank->Ausführen("DELETE FROM Züchter WHERE VNr<>100");

    for (quint8 art : {0, 1}) {
        SCOPED_TRACE(art);
        dialoge->meldungen.clear();
        ZüchterlisteDrucken(*Datenbank, art);
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Keine Züchter gefunden!"));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    }
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

TEST_F(Züchterlistendruck, without_courier_new_the_list_prints_in_the_printers_font_silently)
{
    drucker.courierNew = false;

    ZüchterlisteDrucken(*Datenbank, 0);

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(drucker.schrift, QStringLiteral("Arial"));
    EXPECT_EQ(drucker.protokoll, QStringList({"Kopien 1", "Beginnen", "DokumentBeenden"}));
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].size(), 16);
}

TEST_F(Züchterlistendruck, a_line_that_fails_is_reported_and_missing_while_the_rest_prints)
{
    int zeilen = 0;
    drucker.eingriff = [&](const QString& aufruf) {
        // The 15th line: Müller's, after the 13 of the header and Schmidt's. A failure of
        // that line alone; the printer's own failure (482) ends the list instead.
        if (aufruf == QLatin1String("Drucken") && ++zeilen == 15)
            throw Fehler(Fehlernummer::TypenUnverträglich);
    };

    ZüchterlisteDrucken(*Datenbank, 0);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Fehler 13 ist aufgetreten!\nTypen unverträglich"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    ASSERT_EQ(drucker.blätter.size(), 1);
    const QStringList& blatt = drucker.blätter[0];
    // One line fewer than the 13 + 3 of a full run: Weber moves up into the gap, but the progress
    // still takes its step for the failed record.
    ASSERT_EQ(blatt.size(), 15);
    EXPECT_TRUE(blatt[13].contains(QStringLiteral("Schmidt")));
    EXPECT_TRUE(blatt[14].contains(QStringLiteral("Weber")));
    EXPECT_EQ(drucker.protokoll.last(), QStringLiteral("DokumentBeenden"));
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Züchterlistendruck, a_two_page_list_printed_to_pdf_reads_back_column_for_column)
{
    // 3 fanciers from SetUp and 48 added ones make 51, one more than a page holds; the last is
    // therefore "Züchter 48" with running number 51.
    Auffüllen(51);
    const QString pdf = Datei(QStringLiteral("liste.pdf"));
    DruckerSetzen(std::make_shared<QtDrucker>(pdf));

    ZüchterlisteDrucken(*Datenbank, 0);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // What the list hands to the printer, as pdftotext gives it back: without the margin that
    // all lines share (the indent), trailing blanks, and empty lines at a page's ends.
    const QList<Listenseite> seiten = ZüchterlisteSeiten(
        ZüchterLesen(*Datenbank, 26), false, 50, {VerbandLesen(*Datenbank), Zeitdienst::Jetzt()});
    const QStringList gelesen = PdfSeiten(pdf, 6); // 0.6 em of 10 points
    ASSERT_EQ(gelesen.size(), 2);
    for (int seite = 0; seite < 2; ++seite) {
        SCOPED_TRACE(seite + 1);
        const QStringList zeilen = seiten[seite].kopf + seiten[seite].datensätze;
        // Both sides pass through PdfZeilen, so that what pdftotext drops is dropped from the
        // expected text too.
        EXPECT_EQ(PdfZeilen(gelesen[seite]), PdfZeilen(zeilen.join(u'\n')));
    }
    EXPECT_TRUE(gelesen[1].contains(QStringLiteral("NAME       : RV Musterstadt") +
                                    QString(25, u' ') + QStringLiteral("Seite 2 von 2")));
    EXPECT_TRUE(gelesen[1].contains(QStringLiteral(" 51.   9   48  Züchter 48")));
}

} // namespace
