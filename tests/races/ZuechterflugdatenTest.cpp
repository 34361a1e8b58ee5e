/*
 * Exercises the race data of one fancier: loading it, checking what was typed into the dialog, and
 * saving it. Tests put rows in with the helpers of the environment, call the free functions of the
 * module and compare the returned structures or the rows read back as text. The check tests share
 * two lists in the fixture, one collecting the questions asked and one supplying the answers. The
 * save tests build on that fixture with older rows and a snapshot of them, so that a failed save
 * can be shown to have left race 2 as it was.
 */
#include "Zuechterflugdaten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Testverband.h"
#include "Zuechterflugdatenumgebung.h"

using namespace Züchterflugdaten;

namespace {

// As the database layer hands a date out: wall-clock time tagged UTC.
QDateTime am(int monat, int tag, int stunde, int minute, int sekunde = 0, int jahr = 2025)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// An entry that passes every check for Müller in race 2 (three pigeons entered): clock 1 set
// on 12 May at 08:00, checked on 13 May at 20:00:00, control strike 20:00:10.
Eingabe Gültig()
{
    Eingabe eingabe;
    eingabe.gesetzt = QStringLiteral("3");
    // The strike is 10 seconds after the check, below the 30 seconds of tolerance that the
    // environment stores, so this entry raises no question.
    eingabe.uhren[0] = {QStringLiteral("1"),        QStringLiteral("12.05"),
                        QStringLiteral("08:00:00"), QStringLiteral("13.05"),
                        QStringLiteral("20:00:00"), QStringLiteral("20:00:10")};
    return eingabe;
}

class Zuechterflugdatenmodul : public Zuechterflugdatenumgebung
{
protected:
    // The checks for Müller in race 2, recording every question and answering from `antworten`.
    std::variant<Flugdaten, Beanstandung> Prüfen(const Eingabe& eingabe)
    {
        // The qualified name is needed: inside the class, plain Prüfen would find this member and
        // hide the function of the namespace.
        return Züchterflugdaten::Prüfen(*Datenbank, 2, müller, eingabe,
                                        [this](const QString& text) {
                                            // The question is recorded before it is answered. With
                                            // no answers left the reply is No, and the test on
                                            // isEmpty keeps takeFirst away from an empty list.
                                            fragen << text;
                                            return !antworten.isEmpty() && antworten.takeFirst();
                                        });
    }

    // Grows over all calls within one test, so a loop that compares it case by case has to clear
    // it first.
    QStringList fragen;
    // Used up from the front, one entry for each question.
    QList<bool> antworten;
};

} // namespace

TEST_F(Zuechterflugdatenmodul, loading_gives_every_clock_set_in_order_and_the_stakes_by_game)
{
    // Inserted out of order, so the ascending result has to come from loading. The number also
    // goes into the set minute and the strike second: clock 2 is set at 07:02 and struck at
    // 20:00:02, which identifies its row below.
    for (int nummer : {3, 1, 4, 2})
        Uhr(1, müller, nummer, am(5, 12, 7, nummer), am(5, 13, 20, 0), QTime(20, 0, nummer));
    Einsatzzeile(2, müller, 2, {{"K1", 5}, {"K2", 7}, {"Toto", 1}});
    Einsatzzeile(2, müller, 2,
                 {{"K1", 9}, {"K2", 0}});    // read later: its 9 wins, its 0 clears nothing
    Einsatzzeile(2, müller, 6, {{"K3", 4}}); // no such game
    Einsatzzeile(2, müller, 1, {{"Poul3", 2.5}, {"SerieB", 3}});

    const std::optional<Flugdaten> eins = Laden(*Datenbank, 1, müller);
    // ASSERT leaves the test here if nothing was loaded, before the optional is dereferenced.
    ASSERT_TRUE(eins);
    EXPECT_EQ(eins->gesetzt, 3);
    QList<int> nummern;
    for (const Uhrensatz& uhr : eins->uhren)
        nummern << uhr.uhrnummer;
    EXPECT_EQ(nummern, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(eins->uhren[1].gestellt, am(5, 12, 7, 2));
    EXPECT_EQ(eins->uhren[1].kontrolle, am(5, 13, 20, 0));
    // Only the time of day is compared, because the helper stores the strike on the fixed date
    // 1899-12-30.
    EXPECT_EQ(eins->uhren[1].kontrollschlag.time(), QTime(20, 0, 2));

    const std::optional<Flugdaten> zwei = Laden(*Datenbank, 2, müller);
    ASSERT_TRUE(zwei);
    // Game 2 merges its two rows pool by pool: K1 goes from 5 to 9, K2 stays 7 because the later 0
    // is skipped, and Toto stays 1 because the later row does not name it.
    Geldsatz spiel1{}, spiel2{};
    spiel1[11] = 2.5; // Poul3
    spiel1[19] = 3;   // SerieB
    spiel2[0] = 9;
    spiel2[1] = 7;
    spiel2[17] = 1; // Toto
    EXPECT_EQ(zwei->geldsätze[0], spiel1);
    EXPECT_EQ(zwei->geldsätze[1], spiel2);
    // Games 3 and up have no row and must be all zero. The index counts from 0, so the message
    // prints n + 1, the game number.
    for (int n = 2; n < Spiele; ++n)
        EXPECT_EQ(zwei->geldsätze[n], Geldsatz{}) << n + 1;
    EXPECT_TRUE(zwei->uhren.isEmpty());
}

TEST_F(Zuechterflugdatenmodul,
       an_unwritten_pigeons_set_loads_as_0_and_a_fancier_not_in_the_race_as_nothing)
{
    // No fancier is named, so the count becomes null in each row of race 3. The row itself
    // remains, which is why loading gives a value with 0 here and an empty optional for race 4.
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=NULL WHERE Flugnummer=3"));
    ASSERT_TRUE(Laden(*Datenbank, 3, müller));
    EXPECT_EQ(Laden(*Datenbank, 3, müller)->gesetzt, 0);
    EXPECT_FALSE(Laden(*Datenbank, 4, müller));
    EXPECT_FALSE(Laden(*Datenbank, 1, müller + 1));
}

TEST_F(Zuechterflugdatenmodul,
       a_clock_is_in_use_when_a_pigeon_of_the_fancier_in_the_race_carries_its_number)
{
    // One pigeon gets clock 2 in race 1. The three negative checks below each change one part of
    // the matching question: the clock, the race or the fancier.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Uhrnummer=2 WHERE "
                                        "Flugnummer=1 AND TaubenID=?"),
                         {jung});
    const qint32 andere = Testverband(*Datenbank).Züchter(3, 40, QStringLiteral("Schulz"));
    EXPECT_TRUE(UhrInBenutzung(*Datenbank, 1, müller, 2));
    EXPECT_FALSE(UhrInBenutzung(*Datenbank, 1, müller, 3));
    EXPECT_FALSE(UhrInBenutzung(*Datenbank, 2, müller, 2));
    EXPECT_FALSE(UhrInBenutzung(*Datenbank, 1, andere, 2));
}

TEST_F(Zuechterflugdatenmodul, the_checks_stop_at_the_first_failure_with_its_message_and_box)
{
    // One way to spoil the valid entry, with the complete objection expected for it.
    struct Fall
    {
        const char* name;
        std::function<void(Eingabe&)> ändern;
        QString text;
        bool eingabefehler; // titled "Eingabefehler", else no title
        Feld feld;
        // Counts the clock rows from 0, and is also 0 when the box is the number of pigeons set.
        int zeile;
        // Holds 0 as new text for the box when the count was empty or zero. The other cases expect
        // no value, which differs from an empty text.
        std::optional<QString> feldtext;
    };
    const QString null = QStringLiteral("Anzahl der gesetzten Tauben darf nicht Null sein !!!");
    const QString datum = QStringLiteral("Falsches Datum-format$ !!!");
    const QString zeit = QStringLiteral("Falsches Zeit-format$ !!!");
    const QString später =
        QStringLiteral("Stellzeit kann nicht auf ein späteren Zeitpunkt als Kontrollzeit zeigen!");
    // Leaves the first row good and adds a second one to spoil, so the objection must name row 1
    // and not simply the first row.
    const auto zweiteUhr = [](Eingabe& e) {
        e.uhren[1] = e.uhren[0];
        e.uhren[1].nummer = QStringLiteral("2");
    };
    const QList<Fall> fälle{
        {"empty pigeons set", [](Eingabe& e) { e.gesetzt.clear(); }, null, true, Feld::TGesetzt, 0,
         QStringLiteral("0")},
        {"0000 pigeons set, before everything else",
         [](Eingabe& e) {
             // Clearing the first clock row would bring its own objection about the missing clock
             // set. Getting the message about the count shows that the count is checked first.
             e.gesetzt = QStringLiteral("0000");
             e.uhren[0] = {};
         },
         null, true, Feld::TGesetzt, 0, QStringLiteral("0")},
        {"fewer than the three entered", [](Eingabe& e) { e.gesetzt = QStringLiteral("2"); },
         QStringLiteral("Anzahl der gesetzten Tauben darf nicht kleiner als Anzhal der erfassten "
                        "Tauben sein !!!"),
         true, Feld::TGesetzt, 0, std::nullopt},
        {"no clock number", [](Eingabe& e) { e.uhren[0].nummer.clear(); },
         QStringLiteral("Es muß zumindest ein Uhrensatz vorhanden sein!"), false, Feld::Uhrnummer,
         0, std::nullopt},
        {"31 February set",
         [&](Eingabe& e) {
             zweiteUhr(e);
             // Has the right form but is no day of the calendar, so matching the pattern is not
             // enough.
             e.uhren[1].gestelltD = QStringLiteral("31.02");
         },
         datum, true, Feld::GestelltD, 1, std::nullopt},
        {"no set time", [](Eingabe& e) { e.uhren[0].gestelltZ.clear(); }, zeit, true,
         Feld::GestelltZ, 0, std::nullopt},
        {"no check date, though the control strike is missing too",
         [](Eingabe& e) {
             // Two boxes of the same row are empty. The date is the one reported, so it is checked
             // before the control strike.
             e.uhren[0].kontrolleD.clear();
             e.uhren[0].kontrollschlag.clear();
         },
         datum, true, Feld::KontrolleD, 0, std::nullopt},
        {"check at hour 24",
         [&](Eingabe& e) {
             zweiteUhr(e);
             e.uhren[1].kontrolleZ = QStringLiteral("24:00:00");
         },
         zeit, true, Feld::KontrolleZ, 1, std::nullopt},
        {"digits not yet completed",
         [](Eingabe& e) { e.uhren[0].kontrollschlag = QStringLiteral("200010"); }, zeit, true,
         Feld::Kontrollschlag, 0, std::nullopt},
        {"checked a second before it was set",
         [](Eingabe& e) {
             // The clock was set on 12 May at 08:00:00, one second later than this. The strike
             // moves along with the check time, so their difference is zero and cannot lead to a
             // question.
             e.uhren[0].kontrolleD = QStringLiteral("12.05");
             e.uhren[0].kontrolleZ = QStringLiteral("07:59:59");
             e.uhren[0].kontrollschlag = QStringLiteral("07:59:59");
         },
         später, false, Feld::GestelltD, 0, std::nullopt},
        {"set on 31 December, checked on 1 January",
         [](Eingabe& e) {
             // Both dates are read into the same year, so 1 January lies before 31 December and
             // the order is rejected.
             e.uhren[0].gestelltD = QStringLiteral("31.12");
             e.uhren[0].kontrolleD = QStringLiteral("01.01");
         },
         später, false, Feld::GestelltD, 0, std::nullopt},
        {"the third row after two good ones",
         [&](Eingabe& e) {
             zweiteUhr(e);
             e.uhren[2] = e.uhren[0];
             e.uhren[2].nummer = QStringLiteral("7");
             // One day after the check on 13 May, while rows 0 and 1 are in order; the objection
             // must therefore carry row 2.
             e.uhren[2].gestelltD = QStringLiteral("14.05");
         },
         später, false, Feld::GestelltD, 2, std::nullopt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each case starts from a fresh valid entry, so no change carries over to the next.
        Eingabe eingabe = Gültig();
        fall.ändern(eingabe);
        const auto ergebnis = Prüfen(eingabe);
        // Must hold before std::get, which throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<Beanstandung>(ergebnis));
        const Beanstandung& b = std::get<Beanstandung>(ergebnis);
        EXPECT_EQ(b.text, fall.text);
        EXPECT_EQ(b.titel, fall.eingabefehler ? QStringLiteral("Eingabefehler") : QString());
        EXPECT_EQ(b.feld, fall.feld);
        EXPECT_EQ(b.zeile, fall.zeile);
        EXPECT_EQ(b.feldtext, fall.feldtext);
    }
    // The list is not cleared between cases, so this covers all of them: no objection was preceded
    // by a question.
    EXPECT_TRUE(fragen.isEmpty());
}

TEST_F(Zuechterflugdatenmodul, what_passes_is_read_into_the_current_year)
{
    Eingabe eingabe = Gültig();
    // a row without its number is neither checked nor stored, whatever it holds
    eingabe.uhren[1] = {QString(), QStringLiteral("99.99"), QStringLiteral("x"), {}, {}, {}};
    // checked at the moment it was set
    eingabe.uhren[2] = {QStringLiteral("5"),        QStringLiteral("1.3"),
                        QStringLiteral("9:05"),     QStringLiteral("01.03"),
                        QStringLiteral("09:05:00"), QStringLiteral("09:05:30")};
    eingabe.geldsätze[0][11] = QStringLiteral("5");
    // The leading zero has no octal meaning: 012 is expected as 12 in game 5.
    eingabe.geldsätze[4][0] = QStringLiteral("012");
    eingabe.geldsätze[4][19] = QStringLiteral("999");

    const auto ergebnis = Prüfen(eingabe);

    ASSERT_TRUE(std::holds_alternative<Flugdaten>(ergebnis));
    const Flugdaten& daten = std::get<Flugdaten>(ergebnis);
    EXPECT_EQ(daten.gesetzt, 3); // as many as entered
    // The row without a number is dropped and the rest close up: clock 5 was typed into row 2 and
    // comes back at index 1. An index in the result is therefore not a row of the dialog.
    ASSERT_EQ(daten.uhren.size(), 2);
    EXPECT_EQ(daten.uhren[0].uhrnummer, 1);
    EXPECT_EQ(daten.uhren[0].gestellt, QDateTime(QDate(2025, 5, 12), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(daten.uhren[0].kontrolle, QDateTime(QDate(2025, 5, 13), QTime(20, 0), Qt::UTC));
    // The strike carries only a time of day, so it gets the fixed date 1899-12-30 and not the day
    // of the check.
    EXPECT_EQ(daten.uhren[0].kontrollschlag,
              QDateTime(QDate(1899, 12, 30), QTime(20, 0, 10), Qt::UTC));
    EXPECT_EQ(daten.uhren[1].uhrnummer, 5);
    // The short forms 1.3 and 9:05 are accepted and read as 1 March, 09:05:00. That equals the
    // check time, and equal times still pass.
    EXPECT_EQ(daten.uhren[1].gestellt, QDateTime(QDate(2025, 3, 1), QTime(9, 5), Qt::UTC));
    Geldsatz spiel1{}, spiel5{};
    spiel1[11] = 5;
    spiel5[0] = 12;
    spiel5[19] = 999;
    EXPECT_EQ(daten.geldsätze[0], spiel1);
    EXPECT_EQ(daten.geldsätze[4], spiel5);
    EXPECT_EQ(daten.geldsätze[2], Geldsatz{});
    EXPECT_TRUE(fragen.isEmpty());
}

TEST_F(Zuechterflugdatenmodul, a_clock_difference_over_the_tolerance_is_asked_about)
{
    struct Fall
    {
        const char* kontrolle;
        const char* schlag;
        // Empty where no question is expected; a question asked anyway would then be answered No
        // and the case would fail.
        QList<bool> antworten;
        int sekunden; // asked about; 0 = no question
        // True when the check goes on past the second row, either without a question or after a
        // Yes.
        bool gespeichert;
    };
    // The limit itself passes: 30 seconds raise no question, 31 do, and the sign does not matter.
    // In the last case 23:59:50 is second 86390 of the day and 00:00:10 is second 10, which gives
    // 86380.
    const Fall fälle[] = {
        {"12:00:00", "12:00:30", {}, 0, true},         {"12:00:30", "12:00:00", {}, 0, true},
        {"12:00:00", "12:00:31", {true}, 31, true},    {"12:00:31", "12:00:00", {false}, 31, false},
        {"23:59:50", "00:00:10", {true}, 86380, true}, // no wrap at midnight
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(testing::Message() << fall.kontrolle << " / " << fall.schlag);
        fragen.clear();
        antworten = fall.antworten;
        Eingabe eingabe = Gültig();
        // Row 0 stays within the tolerance, row 1 has the difference under test, and row 2 has no
        // set date. Every case thus ends in an objection, and its row tells how far the check
        // came.
        eingabe.uhren[1] = eingabe.uhren[0];
        eingabe.uhren[1].nummer = QStringLiteral("2");
        eingabe.uhren[1].kontrolleZ = QString::fromLatin1(fall.kontrolle);
        eingabe.uhren[1].kontrollschlag = QString::fromLatin1(fall.schlag);
        eingabe.uhren[2] = eingabe.uhren[1];
        eingabe.uhren[2].nummer = QStringLiteral("3");
        eingabe.uhren[2].gestelltD.clear(); // reached only after a Yes

        const auto ergebnis = Prüfen(eingabe);

        // At most one question is expected although row 2 repeats the difference, because its
        // missing date ends the check before a second question.
        const QStringList gefragt =
            fall.sekunden ? QStringList{QStringLiteral("Uhrendifferenz beträgt %1 Sekunden!\n"
                                                       "Wollen Sie die Daten trotzdem speichern?")
                                            .arg(fall.sekunden)}
                          : QStringList{};
        EXPECT_EQ(fragen, gefragt);
        ASSERT_TRUE(std::holds_alternative<Beanstandung>(ergebnis));
        const Beanstandung& b = std::get<Beanstandung>(ergebnis);
        if (fall.gespeichert) {
            EXPECT_EQ(b.text, QStringLiteral("Falsches Datum-format$ !!!"));
            EXPECT_EQ(b.zeile, 2);
        } else {
            // After a No the objection has no text but still names the check time of the row in
            // question.
            EXPECT_EQ(b.text, QString()); // nothing more to say
            EXPECT_EQ(b.feld, Feld::KontrolleZ);
            EXPECT_EQ(b.zeile, 1);
        }
    }
}

TEST_F(Zuechterflugdatenmodul, the_tolerance_is_a_signed_16_bit_number_of_seconds)
{
    struct Fall
    {
        QVariant wert;
        int sekunden;
        long fehler; // 0 = none
    };
    // Halves go to the even neighbour: 30.5 gives 30 and 31.5 gives 32. One more than 32767 raises
    // error 6 and a null raises error 94, so neither is turned into a usable tolerance.
    const Fall fälle[] = {{30, 30, 0},       {-5, -5, 0},   {30.5, 30, 0},      {31.5, 32, 0},
                          {32767, 32767, 0}, {32768, 0, 6}, {QVariant(), 0, 94}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.wert.toString().toStdString());
        Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Uhrenkontrolle=?"), {fall.wert});
        // Both outcomes are covered: returning normally where an error is due fails on the second
        // comparison, and throwing where none is due fails in the handler, as the number is then
        // compared with 0.
        try {
            EXPECT_EQ(Uhrentoleranz(*Datenbank), fall.sekunden);
            EXPECT_EQ(fall.fehler, 0);
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), fall.fehler);
        }
    }
    // Without any row, reading the tolerance has to raise 3021 and not fall back to a default;
    // reaching ADD_FAILURE means that nothing was thrown.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    try {
        Uhrentoleranz(*Datenbank);
        ADD_FAILURE() << "no association record";
    } catch (const Fehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), 3021);
    }
}

// The save.

namespace {

// Gives race 2 stored clocks and stakes that a save has to replace completely or, when it fails,
// leave alone.
class Zuechterflugdatenspeichern : public Zuechterflugdatenmodul
{
protected:
    void SetUp() override
    {
        // Runs first so that the data of the base fixtures is in place before rows are added to
        // it.
        Zuechterflugdatenmodul::SetUp();
        // from a device read-out of an earlier season
        Uhr(2, müller, 1, am(8, 1, 6, 0, 0, 2024), am(8, 2, 19, 0, 0, 2024), QTime(19, 0, 5),
            {{"transponder", "ABC123"}, {"Faktor", 1.5}});
        // Clock 4 is missing from the new data, so a successful save must remove it, while clock 1
        // occurs in both.
        Uhr(2, müller, 4, am(8, 1, 6, 0, 0, 2024), am(8, 2, 19, 0, 0, 2024), QTime(19, 0, 5));
        Einsatzzeile(2, müller, 2, {{"K1", 5}});
        Einsatzzeile(1, müller, 2, {{"K1", 6}}); // another race
        // Taken last, so that it includes the rows inserted above; the clocks are at index 0 and
        // the stakes at index 1.
        vorher = {Uhren(2, müller), Geldsätze(2, müller)};
    }

    // Two clock sets and a stake in game 1.
    static Flugdaten Neu()
    {
        Flugdaten daten;
        // Differs from the stored 3, so that a written count can be told from an untouched one.
        daten.gesetzt = 9;
        daten.uhren = {{1, QDateTime(QDate(2025, 5, 12), QTime(8, 0), Qt::UTC),
                        QDateTime(QDate(2025, 5, 13), QTime(20, 0), Qt::UTC),
                        QDateTime(QDate(1899, 12, 30), QTime(20, 0, 10), Qt::UTC)},
                       {3, QDateTime(QDate(2025, 5, 12), QTime(8, 30), Qt::UTC),
                        QDateTime(QDate(2025, 5, 13), QTime(21, 0), Qt::UTC),
                        QDateTime(QDate(1899, 12, 30), QTime(21, 0), Qt::UTC)}};
        daten.geldsätze[0][11] = 5; // only the third pool
        return daten;
    }

    // Nothing of Müller's race 2 changed.
    void Unverändert()
    {
        EXPECT_EQ(Gesetzt(2, müller).toInt(), 3);
        EXPECT_EQ(Uhren(2, müller), vorher[0]);
        EXPECT_EQ(Geldsätze(2, müller), vorher[1]);
    }

    // Returns the error number, or 0 when the save went through. Other exception types are not
    // caught and fail the test.
    long FehlerBeimSpeichern(int flug, qint32 züchter, const Flugdaten& daten)
    {
        try {
            Speichern(*Datenbank, flug, züchter, daten);
        } catch (const Fehler& fehler) {
            return fehler.Nummer();
        }
        return 0;
    }

    QList<QStringList> vorher;
};

} // namespace

TEST_F(Zuechterflugdatenspeichern, the_clock_sets_and_stakes_are_rebuilt_and_the_pigeons_set_stored)
{
    Speichern(*Datenbank, 2, müller, Neu());

    // Clock 1 has its new times, clock 4 is gone and clock 3 has been added. The last two columns
    // are transponder and Faktor, so ABC123 and 1.5 have not survived.
    EXPECT_EQ(Gesetzt(2, müller).toInt(), 9);
    // the fields the dialog does not show are back to their defaults
    EXPECT_EQ(Uhren(2, müller),
              QStringList({"1|2025-05-12 08:00:00|2025-05-13 20:00:00|1899-12-30 20:00:10||0",
                           "3|2025-05-12 08:30:00|2025-05-13 21:00:00|1899-12-30 21:00:00||0"}));
    // game 2, all zero now, lost its row
    EXPECT_EQ(Geldsätze(2, müller), QStringList{"Spiel 1: Poul3=5"});
    // The rebuild is limited to the saved race: the stake of the same fancier in race 1 stays.
    EXPECT_EQ(Geldsätze(1, müller), QStringList{"Spiel 2: K1=6"});
}

TEST_F(Zuechterflugdatenspeichern, a_repeated_clock_number_leaves_everything_as_it_was)
{
    Flugdaten daten = Neu();
    // Both new sets now carry number 1. The save must fail as a whole, with the old clocks, stakes
    // and count still in place.
    daten.uhren[1].uhrnummer = 1;
    EXPECT_EQ(FehlerBeimSpeichern(2, müller, daten), 3022);
    Unverändert();
}

TEST_F(Zuechterflugdatenspeichern, a_failure_at_the_last_step_gives_back_the_deleted_rows)
{
    Störung(*Datenbank, QStringLiteral("UPDATE ON Züchterflugdaten"));
    EXPECT_EQ(FehlerBeimSpeichern(2, müller, Neu()), 3000);
    // Dropped before the second half, so that the next failure can come only from inserting the
    // stakes.
    Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Störung"));
    Unverändert();

    Störung(*Datenbank, QStringLiteral("INSERT ON Geldsätze"));
    EXPECT_EQ(FehlerBeimSpeichern(2, müller, Neu()), 3000);
    Unverändert();
}

TEST_F(Zuechterflugdatenspeichern, a_fancier_not_in_the_race_changes_nothing)
{
    // Müller has a clock in race 4 but no race row. The save is refused with 3021, and this clock
    // must outlive the attempt.
    Uhr(4, müller, 2, am(8, 1, 6, 0), am(8, 2, 19, 0), QTime(19, 0, 5));
    const QStringList uhren = Uhren(4, müller);
    EXPECT_EQ(FehlerBeimSpeichern(4, müller, Neu()), 3021);
    EXPECT_EQ(Uhren(4, müller), uhren);
    EXPECT_TRUE(Geldsätze(4, müller).isEmpty());
    Unverändert();
}

TEST_F(Zuechterflugdatenspeichern, taking_the_fancier_out_of_the_race_removes_only_his_race_row)
{
    Testverband(*Datenbank).ZüchterImFlug(4, müller, 0);
    Uhr(4, müller, 2, am(8, 1, 6, 0), am(8, 2, 19, 0), QTime(19, 0, 5));
    ZüchterEntfernen(*Datenbank, 4, müller);
    // A null here stands for the missing race row. His clock in race 4 stays behind, so removal
    // does not extend to the clock table.
    EXPECT_TRUE(Gesetzt(4, müller).isNull());
    EXPECT_EQ(Uhren(4, müller).size(), 1);
    Unverändert();
}
