/*
 * Tests the parts that printed lists are built from: header, running number, progress, paging,
 * page printing and error report. Standardkopf makes the header lines, Seitenweise puts a header
 * above each page's records, and SeitenDrucken sends the pages to the printer while a
 * Listenfortschritt reports to the main window. The fixture supplies the association record and
 * the fixed time, and the results are read from its recording drucker, hauptfenster and dialoge.
 */
#include "Listenrahmen.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Listenumgebung.h"
#include "Programm.h"
#include "Zeitdienst.h"

namespace {

// A program line for R = 57: the title and blanks fill columns 5 to 56.
QString Titelzeile(const QString& titel, int spalteR)
{
    return QStringLiteral("    ") + titel.leftJustified(spalteR - 5) + Programm::Kennung();
}

class Listenrahmen : public Listenumgebung
{
};

TEST_F(Listenrahmen, the_standard_header_puts_date_time_program_line_and_page_text_in_column_r)
{
    Kopfform form;
    form.titel = QStringLiteral("TESTLISTE");
    form.spalteR = 57;
    form.leerzeilenVorn = 3;
    form.leerzeilenNachName = 1;
    form.überschrift = {QStringLiteral("NR. NAME"), QStringLiteral("    VORNAME")};
    form.strich = 12;
    const Kopfdaten daten{VerbandLesen(*Datenbank), Zeitdienst::Jetzt()};

    // The three blank lines come from leerzeilenVorn, and the underline is as long as the nine
    // letters of the title. The NAME line, replaced below, therefore has the index 3 + 3 + 2 = 8.
    QStringList erwartet = {"", "", "", Titelzeile("TESTLISTE", 57), "    =========", ""};
    erwartet << Verbandszeilen(57, "Seite 2 von 3");
    erwartet << QStringList{"", "    NR. NAME", "        VORNAME", "    ------------"};
    EXPECT_EQ(Standardkopf(form, daten, Seitentext(2, 3)), erwartet);

    // Unpaged: the NAME line ends with the name.
    erwartet[8] = QStringLiteral("    NAME       : RV Musterstadt");
    EXPECT_EQ(Standardkopf(form, daten), erwartet);

    // The program line, date and time are the first characters of column R.
    for (int zeile : {3, 6, 7, 8})
        EXPECT_NE(Standardkopf(form, daten, Seitentext(1, 1))[zeile].at(56), u' ') << zeile;
}

TEST_F(Listenrahmen, the_header_pads_numbers_with_zeros_and_shows_missing_ones_empty)
{
    Kopfform form;
    form.titel = QStringLiteral("X");
    form.spalteR = 64;
    const QDateTime spät(QDate(2025, 12, 31), QTime(23, 59, 59));
    struct Fall
    {
        QVariant kv, rv;
        QString regV, rvZeile;
    };
    // The numbers are padded to three and two digits: 7 gives 007 and 5 gives 05, while 1234 stays
    // whole. A 0 is a value and prints as 00, whereas a null QVariant leaves the field empty.
    const Fall fälle[] = {
        {7, 5, "RegV-NUMMER: 007", "RV-NUMMER  : 05"},
        {123, 45, "RegV-NUMMER: 123", "RV-NUMMER  : 45"},
        {1234, 0, "RegV-NUMMER: 1234", "RV-NUMMER  : 00"},
        {QVariant(), QVariant(), "RegV-NUMMER: ", "RV-NUMMER  : "},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.regV.toStdString());
        const QStringList kopf = Standardkopf(form, {{fall.kv, fall.rv, QString()}, spät});
        // Four blanks and 64 - 5 = 59 padded characters fill 63 columns, so the date begins in
        // column 64.
        EXPECT_EQ(kopf[5], QStringLiteral("    ") + fall.regV.leftJustified(59) + "31.12.2025");
        EXPECT_EQ(kopf[6], QStringLiteral("    ") + fall.rvZeile.leftJustified(59) + "23:59 Uhr");
    }
}

TEST_F(Listenrahmen, an_empty_association_table_gives_an_empty_header_record)
{
    // The fixture's SetUp has stored one record, which must go first.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    const Verbandsangaben angaben = VerbandLesen(*Datenbank);
    EXPECT_TRUE(angaben.kvNr.isNull());
    EXPECT_TRUE(angaben.rvNr.isNull());
    EXPECT_EQ(angaben.name, QString());
}

TEST_F(Listenrahmen, the_running_number_is_right_aligned_in_three_and_a_longer_one_stays_whole)
{
    const QList<QPair<int, QString>> fälle{
        {1, "  1. "}, {51, " 51. "}, {999, "999. "}, {1000, "1000. "}, {123456, "123456. "}};
    for (const auto& [nummer, text] : fälle)
        EXPECT_EQ(Laufnummer(nummer), text) << nummer;
}

TEST_F(Listenrahmen, the_progress_rounds_halves_to_even_and_is_passed_only_on_a_change)
{
    struct Fall
    {
        int position, anzahl, prozent;
    };
    // The value is 99 * (position + 1) / anzahl with the position counted from 0: position 1 of 3
    // gives 99 * 2 / 3 = 66. The last record reaches 99, since 100 is left to Ende.
    const Fall fälle[] = {
        {0, 3, 33},  {1, 3, 66},  {2, 3, 99},   {0, 1, 99},         {0, 2, 50}, // 49.5 -> 50
        {0, 6, 16},                                                             // 16.5 -> 16
        {2, 6, 50},  {0, 198, 0},                                               // 0.5 -> 0
        {2, 198, 2},                                                            // 1.5 -> 2
        {0, 199, 0}, {1, 199, 1}, {49, 50, 99}, {14999, 15000, 99},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(Listenfortschritt::Prozent(fall.position, fall.anzahl), fall.prozent)
            << fall.position << " / " << fall.anzahl;

    {
        Listenfortschritt fortschritt(QStringLiteral("Liste wird gedruckt...     "), 300);
        for (int i = 0; i < 300; ++i)
            fortschritt.Datensatz(i);
        fortschritt.Ende();
        // The second call must pass nothing on, or the list below would have 102 entries.
        fortschritt.Ende();
    }
    ASSERT_EQ(hauptfenster.lauftexte, QStringList({"Liste wird gedruckt...     "}));
    // 0, then each of 1 to 99 once (300 records: no value is left out), then 100.
    ASSERT_EQ(hauptfenster.läufe.size(), 101);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(hauptfenster.läufe[i], i);
    EXPECT_EQ(hauptfenster.läufe.last(), 100);

    // A run left without Ende ends when the object goes.
    hauptfenster.läufe.clear();
    {
        // Creating the object passes 0, the first of two records gives 49.5, rounded to 50, and
        // the destructor adds the 100.
        Listenfortschritt fortschritt(QString(), 2);
        fortschritt.Datensatz(0);
    }
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 50, 100}));
}

TEST_F(Listenrahmen, paging_gives_each_page_its_header_and_at_most_l_records)
{
    QStringList zeilen;
    for (int i = 1; i <= 5; ++i)
        zeilen << QString::number(i);
    // This header is the page text alone, so a page shows which text Seitenweise handed over for
    // it.
    const auto kopf = [](const QString& seitentext) { return QStringList{seitentext}; };

    const QList<Listenseite> seiten = Seitenweise(zeilen, 2, kopf);
    ASSERT_EQ(seiten.size(), 3);
    EXPECT_EQ(seiten[0].kopf, QStringList({"Seite 1 von 3"}));
    EXPECT_EQ(seiten[0].datensätze, QStringList({"1", "2"}));
    EXPECT_EQ(seiten[2].kopf, QStringList({"Seite 3 von 3"}));
    EXPECT_EQ(seiten[2].datensätze, QStringList({"5"}));
    EXPECT_EQ(Seitenweise(zeilen, 5, kopf).size(), 1);
    // Without records there is no page, not even one with a header alone.
    EXPECT_TRUE(Seitenweise({}, 50, kopf).isEmpty());
}

TEST_F(Listenrahmen, pages_print_with_a_break_between_them_and_the_end_after_the_last)
{
    Listenfortschritt fortschritt(QString(), 3);
    // A page of records under its header, and a page gathered whole as header lines alone.
    SeitenDrucken(drucker, {{{"Kopf 1"}, {"a", "b"}}, {{"Kopf 2", "", "c"}, {}}}, fortschritt);

    EXPECT_EQ(drucker.blätter, QList<QStringList>({{"Kopf 1", "a", "b"}, {"Kopf 2", "", "c"}}));
    EXPECT_EQ(drucker.protokoll, QStringList({"Beginnen", "NeueSeite", "DokumentBeenden"}));
    // Records move the progress, header lines do not: a and b give 33 and 66, while c counts for
    // nothing. The 100 is missing because the object still lives and Ende was not called.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 33, 66}));
}

TEST_F(Listenrahmen, the_error_report_names_the_error_frees_the_pointer_and_lets_the_run_go_on)
{
    // The pointer is made busy before the failure; beschäftigt is recorded with the message, so
    // false there means that it was freed before the message appeared.
    Mauszeiger(11);
    EXPECT_FALSE(MitFehlerbericht([] { throw Fehler(482, QStringLiteral("Druckerfehler")); }));
    EXPECT_TRUE(MitFehlerbericht([] {}));

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Fehler 482 ist aufgetreten!\nDruckerfehler"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
}

} // namespace
