/*
 * Tests the printed race schedule at two levels. Reiseplanzeile gets single rows without a
 * database, and its text is compared column by column. ReiseplanDrucken runs on races stored
 * through verband, and the sheets, the printer's log, the messages and the progress are read from
 * the recording objects. It must find a race with a site first, then check the printer, and then
 * print the records in one run under a single header.
 */
#include "Reiseplanliste.h"

#include "Datenbank.h"
#include "Listenumgebung.h"
#include "Programm.h"
#include "Testzeile.h"

namespace {

// The 69 dashes follow the four blanks that indent the list; the last test counts this line to see
// how many headers were printed.
const QString Rule = QStringLiteral("    ") + QString(69, u'-');

TEST(Reiseplanzeile, number_site_release_and_race_type_stand_under_their_captions)
{
    struct Fall
    {
        const char* was;
        QVariant nummer, name, auflaß, art;
        QString zeile;
    };
    const QDateTime juni(QDate(2024, 6, 5), QTime(7, 30));
    // The number takes three places behind four blanks, then a point and a blank; the name is
    // padded to 20 and followed by three blanks. Sankt Pölten Hauptbahnhof has 25 characters and
    // so moves the date from column 33 to 38. A missing release time becomes blanks of the same
    // width, which keeps the type in column 55.
    const Fall fälle[] = {
        {"main race", 7, "Bordeaux", juni, 0,
         "      7. Bordeaux               05.06.2024    07:30   Hauptreise"},
        {"autumn race", 12, "Reims", juni, 1,
         "     12. Reims                  05.06.2024    07:30   Herbstreise"},
        {"young-bird race", 123, "Reims", juni, 2,
         "    123. Reims                  05.06.2024    07:30   Jungtierreise"},
        {"a type outside 0 to 2 has no text", 8, "Reims", juni, 7,
         "      8. Reims                  05.06.2024    07:30   "},
        {"nor has a type without a value", 8, "Reims", juni, QVariant(),
         "      8. Reims                  05.06.2024    07:30   "},
        {"an empty name is blanks of its width", 1, "", juni, 0,
         "      1.                        05.06.2024    07:30   Hauptreise"},
        {"a longer name stays whole and moves the columns", 1, "Sankt Pölten Hauptbahnhof", juni, 0,
         "      1. Sankt Pölten Hauptbahnhof   05.06.2024    07:30   Hauptreise"},
        {"a race without a release time keeps its columns", 1, "Reims", QVariant(), 0,
         "      1. Reims                                        Hauptreise"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.was);
        const Testzeile flug{{"Nummer", fall.nummer},
                             {"Name", fall.name},
                             {"Auflaß", fall.auflaß},
                             {"Art", fall.art}};
        EXPECT_EQ(Reiseplanzeile(flug), fall.zeile);
    }
    // Under " NR. AUFLASSORT             AUFLASSDATUM / ZEIT   REISE": the name from column 10,
    // the date from 33, the time from 47, the type from 55.
    const QString zeile = fälle[0].zeile;
    // Here mid counts from 0, so each index is one less than the column.
    EXPECT_EQ(zeile.mid(9, 8), QStringLiteral("Bordeaux"));
    EXPECT_EQ(zeile.mid(32, 10), QStringLiteral("05.06.2024"));
    EXPECT_EQ(zeile.mid(46, 5), QStringLiteral("07:30"));
    EXPECT_EQ(zeile.mid(54), QStringLiteral("Hauptreise"));
}

class Reiseplanliste : public Listenumgebung
{
};

TEST_F(Reiseplanliste, races_with_a_site_print_by_number_under_the_header_once)
{
    const qint32 reims = verband->Ort(QStringLiteral("Reims"), 4021230, 49151230);
    const qint32 metz = verband->Ort(QStringLiteral("Metz"), 6101230, 49101230);
    // Stored out of order; race 4 has no site.
    verband->Flug(3, reims, QDateTime(QDate(2026, 7, 4), QTime(6, 45)), {{"Art", 2}});
    verband->Flug(1, metz, QDateTime(QDate(2026, 5, 2), QTime(9, 0)), {{"Art", 0}});
    // No site is stored under 999, so this race must not be printed.
    verband->Flug(4, 999, QDateTime(QDate(2026, 7, 11), QTime(7, 0)), {{"Art", 0}});
    verband->Flug(2, reims, QDateTime(QDate(2026, 9, 12), QTime(8, 15)), {{"Art", 1}});
    drucker.papier = 1; // no paper check

    ReiseplanDrucken(*Datenbank);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    ASSERT_EQ(drucker.blätter.size(), 1);
    // Four blanks, the title's 9 letters and 43 more blanks make 56, which puts the program line
    // in column 57.
    QStringList erwartet{"",
                         "",
                         "",
                         QStringLiteral("    REISEPLAN") + QString(43, u' ') + Programm::Kennung(),
                         "    =========",
                         ""};
    erwartet << Verbandszeilen(57);
    erwartet << QStringList{"",
                            "     NR. AUFLASSORT             AUFLASSDATUM / ZEIT   REISE",
                            Rule,
                            "      1. Metz                   02.05.2026    09:00   Hauptreise",
                            "      2. Reims                  12.09.2026    08:15   Herbstreise",
                            "      3. Reims                  04.07.2026    06:45   Jungtierreise"};
    EXPECT_EQ(drucker.blätter[0], erwartet);
    EXPECT_EQ(drucker.protokoll,
              QStringList({"Schrift Courier New 10", "Beginnen", "DokumentBeenden"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList({"Reiseplan wird gedruckt...     "}));
    // Three printed races give 33, 66 and 99, and the end adds 100. If race 4 were counted, the
    // first step would be 99 / 4, rounded to 25.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66, 99, 100}));
}

TEST_F(Reiseplanliste, a_schedule_without_races_with_a_site_is_empty_before_the_printer_check)
{
    // There is no printer either, so the message about the empty schedule shows which check comes
    // first.
    drucker.drucker = 0;
    verband->Flug(4, 999, QDateTime(QDate(2026, 7, 11), QTime(7, 0)));

    ReiseplanDrucken(*Datenbank);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Reiseplan ist leer."));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());

    // With a race that has a site, the printer check speaks.
    verband->Flug(5, verband->Ort(QStringLiteral("Reims"), 4021230, 49151230), QDateTime());
    dialoge->meldungen.clear();
    // The race just stored has no release time, which does not keep it out of the schedule.
    ReiseplanDrucken(*Datenbank);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im System ist kein Drucker installiert!"));
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

TEST_F(Reiseplanliste, a_schedule_longer_than_a_sheet_goes_on_without_a_new_header)
{
    const qint32 reims = verband->Ort(QStringLiteral("Reims"), 4021230, 49151230);
    for (int nummer = 1; nummer <= 100; ++nummer)
        verband->Flug(nummer, reims, QDateTime(QDate(2026, 5, 1), QTime(7, 0)));

    ReiseplanDrucken(*Datenbank);

    ASSERT_EQ(drucker.blätter.size(), 1);
    // The header has 6 lines up to the blank one after the title, 3 for the association, and 3 for
    // a blank, the captions and the rule. The recording printer keeps all lines on one sheet as
    // long as NeueSeite is not called.
    EXPECT_EQ(drucker.blätter[0].size(), 12 + 100);
    EXPECT_EQ(drucker.blätter[0].count(Rule), 1);
    EXPECT_FALSE(drucker.protokoll.contains(QStringLiteral("NeueSeite")));
    EXPECT_TRUE(drucker.blätter[0].last().startsWith(QStringLiteral("    100. Reims")));
}

} // namespace
