/*
 * Checks the printed list of release sites on three levels: the text of one line from
 * Auflaßortzeile, the whole run of AuflaßorteDrucken against a recording printer, and the same
 * list read back from a real PDF. The expected sheet is always built as Kopf() followed by one
 * line per site. The fixture supplies the database, the recording printer, the main window and the
 * collected messages, which the tests clear between two runs.
 */
#include "Auflassortliste.h"

#include "Datenbank.h"
#include "Listenumgebung.h"
#include "Pdftext.h"
#include "Programm.h"
#include "QtDrucker.h"
#include "Testzeile.h"

namespace {

// A margin of 4 and 76 dashes make up the full width of 80 columns.
const QString Rule = QStringLiteral("    ") + QString(76, u'-');

// The header of the release-site list: R = 64, no page text.
QStringList Kopf()
{
    // Margin and title take 15 characters, so 48 blanks put the program's identification in column
    // 64, the same column that is passed to Verbandszeilen.
    QStringList kopf{"",
                     "",
                     "",
                     QStringLiteral("    AUFLASSORTE") + QString(48, u' ') + Programm::Kennung(),
                     "    ===========",
                     ""};
    return kopf + Verbandszeilen(64) +
           QStringList{"",
                       "    NAME                 PLATZ                   LÄNGE       BREITE      "
                       "M.ENTF.",
                       Rule};
}

TEST(Auflaßortzeile, columns_of_name_place_coordinates_and_the_distance_of_a_measured_site)
{
    struct Fall
    {
        const char* was;
        QVariant name, platz, länge, breite, entfernung;
        QString zeile;
    };
    // Coordinates are packed decimal numbers: degrees, then two digits each for minutes, seconds
    // and hundredths. 5301240 splits into 5, 30, 12 and 40 and prints as 05°30'12,4". In the
    // rounding case 12,56 becomes 12,6, while 12,45 lies exactly between and goes to the even
    // 12,4.
    const Fall fälle[] = {
        {"east, measured", "Reims", "Champagne", 5301240, 49151230, 312,
         "    Reims                Champagne               05°30'12,4\" 49°15'12,3\"  312 km"},
        {"west: the minus right before the degrees", "Reims", "Champagne", -5301240, 49151230, 312,
         "    Reims                Champagne              -05°30'12,4\" 49°15'12,3\"  312 km"},
        {"not measured: the line ends after the latitude", "Brügge", "Hafen", 3131240, 51120000, 0,
         "    Brügge               Hafen                   03°13'12,4\" 51°12'00,0\""},
        {"a distance without a value is not measured either", "Brügge", "Hafen", 3131240, 51120000,
         QVariant(), "    Brügge               Hafen                   03°13'12,4\" 51°12'00,0\""},
        {"hundredths round half to even, not cut off", "Metz", "Gare", 6101256, 49101245, 5,
         "    Metz                 Gare                    06°10'12,6\" 49°10'12,4\"    5 km"},
        {"empty name and place are blanks of their width", "", QVariant(), 5301240, 49151230, 1234,
         "                                                 05°30'12,4\" 49°15'12,3\" 1234 km"},
        {"a longer name stays whole and moves the columns", "Sankt Pölten Hauptbahnhof", "Ost",
         15371240, 48120000, 12,
         "    Sankt Pölten Hauptbahnhof Ost                     15°37'12,4\" 48°12'00,0\"   12 km"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.was);
        const Testzeile ort{{"Name", fall.name},
                            {"Platz", fall.platz},
                            {"Länge", fall.länge},
                            {"Breite", fall.breite},
                            {"RVEntfernung", fall.entfernung}};
        EXPECT_EQ(Auflaßortzeile(ort), fall.zeile);
    }
    // The degrees of 05°30'12,4" east start in column 50, the minus of a western one in 49, a
    // distance of 312 km stands in columns 75 to 80.
    EXPECT_EQ(QString(fälle[0].zeile).mid(49, 2), QStringLiteral("05"));
    EXPECT_EQ(QString(fälle[1].zeile).at(48), u'-');
    EXPECT_EQ(QString(fälle[0].zeile).mid(74), QStringLiteral("312 km"));
}

class Auflaßortliste : public Listenumgebung
{
protected:
    // Gives each site a different name and different coordinates, so that a lost, repeated or
    // exchanged line shows up in a comparison.
    void Orte(int anzahl)
    {
        for (int i = 1; i <= anzahl; ++i)
            verband->Ort(QStringLiteral("Ort %1").arg(i), 5000000 + i * 100, 49000000 + i * 100);
    }
};

TEST_F(Auflaßortliste, every_site_prints_in_the_order_of_its_key_under_the_header_once)
{
    // Paper other than A4 or fanfold asks nothing: the list has no paper check.
    drucker.papier = 1;
    // The sites are stored in an order that is not alphabetical, so the expected lines prove
    // sorting by key and not by name.
    verband->Ort(QStringLiteral("Reims"), 4021230, 49151230,
                 {{"Platz", "Champagne"}, {"RVEntfernung", 312}});
    // The packed value has no digits for the degrees: -573400 is 57 minutes and 34 seconds west
    // and must still print as -00°. Its distance is null and Aachen's is 0; both lines end after
    // the latitude.
    verband->Ort(QStringLiteral("Bordeaux"), -573400, 44502100, {{"RVEntfernung", QVariant()}});
    verband->Ort(QStringLiteral("Aachen"), 6050000, 50460000, {{"RVEntfernung", 0}});

    AuflaßorteDrucken(*Datenbank);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // Has to be fatal, because the first sheet is accessed below.
    ASSERT_EQ(drucker.blätter.size(), 1);
    const QStringList zeilen{
        "    Reims                Champagne               04°02'12,3\" 49°15'12,3\"  312 km",
        "    Bordeaux                                    -00°57'34,0\" 44°50'21,0\"",
        "    Aachen                                       06°05'00,0\" 50°46'00,0\"",
    };
    EXPECT_EQ(drucker.blätter[0], Kopf() + zeilen);
    EXPECT_EQ(drucker.protokoll,
              QStringList({"Schrift Courier New 10", "Beginnen", "DokumentBeenden"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList({"Auflaßorte werden gedruckt...     "}));
    // 0 at the start, 33 more for each of the three sites, then 100 at the end.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));
}

TEST_F(Auflaßortliste, without_sites_only_its_message_shows_before_the_printer_check)
{
    // There is no printer either, so two messages would be possible; the single one below shows
    // that the search for sites comes first.
    drucker.drucker = 0;

    AuflaßorteDrucken(*Datenbank);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Keine Auflaßorte gefunden!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());

    // With a site, the printer check speaks.
    Orte(1);
    dialoge->meldungen.clear();
    AuflaßorteDrucken(*Datenbank);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im System ist kein Drucker installiert!"));
    // The check comes before the job is begun, so the printer has received no call.
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

TEST_F(Auflaßortliste, a_list_longer_than_a_sheet_goes_on_without_a_new_header)
{
    Orte(120);

    AuflaßorteDrucken(*Datenbank);

    // The recording printer has no sheet length: one sheet, one header, no page break.
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].size(), Kopf().size() + 120);
    EXPECT_EQ(drucker.blätter[0].count(Rule), 1);
    EXPECT_FALSE(drucker.protokoll.contains(QStringLiteral("NeueSeite")));

    // On paper the printer carries the list on to the next sheets by itself.
    const QString pdf = Datei(QStringLiteral("orte.pdf"));
    // Replaces the printer for the second run. The recording printer keeps its sheet from the
    // first run, which serves as the expected text below.
    DruckerSetzen(std::make_shared<QtDrucker>(pdf));
    AuflaßorteDrucken(*Datenbank);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // 6 points is the width of one character of the 10-point Courier, needed to turn positions on
    // the page back into columns.
    const QStringList seiten = PdfSeiten(pdf, 6);
    // Fatal, since the second page is accessed below.
    ASSERT_GE(seiten.size(), 2);
    // Read back column for column, the pages joined: the header only once, at the top.
    QStringList gelesen;
    for (const QString& seite : seiten)
        gelesen << PdfZeilen(seite);
    // Both sides go through PdfZeilen, so they are split into lines in the same way before they
    // are compared.
    EXPECT_EQ(gelesen, PdfZeilen(drucker.blätter[0].join(u'\n')));
    EXPECT_TRUE(PdfZeilen(seiten[1]).first().startsWith(QStringLiteral("Ort ")));
}

} // namespace
