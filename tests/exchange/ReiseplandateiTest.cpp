/*
 * Runs ExportR and ImportR against a test database, with scripted file choices and answers in
 * place of real dialogs, and checks the files, rows, messages and progress they leave behind. The
 * export tests use the base fixture as it is, while the import tests add flight data, clock sets
 * and stakes to show what a replaced race schedule deletes and what it keeps. An import goes
 * through a fixed order: choose a file, check releases and race numbers, ask the question, then
 * write. Stopping at any of these steps must leave the database as it was, so several tests
 * compare snapshots taken before and after.
 */
#include "Reiseplandatei.h"

#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// The race-schedule file R: the export against a file written by hand, the import that
// replaces the race schedule.

namespace {

const QString Frage =
    QStringLiteral("Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?");
const QString Abgeschlossen = QStringLiteral("Import des Reiseplans wurde abgeschlossen.");

// A race line: number in 2, site in 20, then date, time, days, type, medal and coordinates
// as they stand.
QString Flugzeile(const QString& nummer, const QString& ort, const QString& rest)
{
    // leftJustified pads but does not cut: a number of up to two characters puts the site in
    // columns 3 to 22 and the release in 23 to 32, while a longer number or site would push
    // everything after it to the right.
    return nummer.leftJustified(2) + ort.leftJustified(20) + rest;
}

// Gives one string per race, its fields joined by "|". The inner join leaves out a race whose
// OrtID matches no site, and ORDER BY makes the result independent of the order of insertion.
QStringList flüge()
{
    // SQLite's quote() keeps three kinds of empty place apart: NULL without quotes, '' for an
    // empty text and ' ' for one blank. The import tests rely on this to tell a reused site from a
    // new one.
    return Zeilen(*Datenbank, QStringLiteral("SELECT Nummer, Orte.Name, quote(Platz), Auflaß, "
                                             "Tage, Art, Medaille FROM Flüge JOIN Orte ON "
                                             "Orte.ID=OrtID ORDER BY Nummer"));
}

using ReiseplanExport = Austauschverband;

// The fixture with flight data in races 1 and 2, clock sets in races 1 and 2 and stakes in race
// 1 and under race 5, which no longer exists; the clock sets and stakes with a value in every
// field.
class ReiseplanImport : public Austauschverband
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base fixture has to be set up from
        // here, before Datenbank is dereferenced.
        Austauschverband::SetUp();
        Testverband v(*Datenbank);
        v.Verein(1, "Verein");
        const qint32 züchter = v.Züchter(1, 1, "Züchter");
        const qint32 taube = v.Taube(züchter, "D", 26, 1, 1);
        v.ZüchterImFlug(1, züchter);
        v.TaubeImFlug(1, züchter, taube);
        v.ZüchterImFlug(2, züchter);
        // The values differ by race, so a mix-up would show: race 1 gets clock 2, factor 0.25 and
        // T1, race 2 gets clock 3, factor 0.5 and T2.
        for (int flug : {1, 2})
            v.Einfügen("Uhren", {{"Flugnummer", flug},
                                 {"ZüchterID", züchter},
                                 {"Uhrnummer", flug + 1},
                                 {"Gestellt", "2026-05-02 06:00:00"},
                                 {"Kontrolle", "2026-05-03 19:00:00"},
                                 {"Kontrollschlag", "1899-12-30 19:00:05"},
                                 {"Faktor", 0.25 * flug},
                                 {"transponder", "T" + QString::number(flug)}});
        // Race 5 has stakes but no row in Flüge, which tests that the import does not clear away
        // stakes whose race is absent.
        for (int flug : {1, 5})
            v.Einfügen("Geldsätze", {{"Flugnummer", flug},
                                     {"ZüchterID", züchter},
                                     {"SpielNr", flug == 1 ? 2 : 1},
                                     {"K1", 3},
                                     {"Poul4", 5},
                                     {"Toto", 1},
                                     {"SerieB", flug}});
    }

    static QStringList UhrenUndGeldsätze()
    {
        return ZeilenAbbild(*Datenbank, "Uhren") + ZeilenAbbild(*Datenbank, "Geldsätze");
    }
};

} // namespace

TEST_F(ReiseplanExport, writes_every_race_with_a_site_as_the_file_written_by_hand)
{
    Wählen(Pfad(QStringLiteral("R01203.D00")));

    ExportR(*Datenbank);

    // An ASSERT, because the next line takes element 0 and would read past the end of an empty
    // list.
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    const Dateiwahl& wahl = dialoge->dateiwahlen[0];
    EXPECT_TRUE(wahl.speichern);
    EXPECT_EQ(wahl.titel, QStringLiteral("Reiseplandatei speichern unter"));
    EXPECT_EQ(wahl.dateiname, QStringLiteral("R01203.D00"));
    EXPECT_EQ(wahl.filter, QStringLiteral("Reiseplandaten (r*.*) (r?????.* R?????.*)"));
    // Compares raw bytes, so padding, line ends and the encoding of umlauts count as well as the
    // values.
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("R01203.D00"))),
              Dateiinhalt(Testdaten(QStringLiteral("austausch/R01203.D00"))));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Between 0 and 100 lie three steps, as many as the fixture has races with a site: 1, 2 and
    // 12.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 34, 66, 99, 100}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Reiseplan wird geschrieben..."});
    // Qt returns nullptr only when no override cursor is left, so each one set during the export
    // must have been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReiseplanExport, a_longer_number_is_written_whole_and_moves_the_later_fields)
{
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    Testverband(*Datenbank)
        .Flug(100, bordeaux, QDateTime(QDate(2026, 5, 3), QTime(7, 30), Qt::UTC),
              {{"Tage", 1}, {"Art", 0}, {"Medaille", 0}});
    Wählen(Pfad(QStringLiteral("R.txt")));

    ExportR(*Datenbank);

    // Made up of "100", the site in 20, 0305260730, then 1, 0, 0 for days, type and medal. The
    // longitude -573400 becomes a minus sign and eight digits, the latitude 44502100 eight digits.
    // With three digits in the number, the date starts in column 24 instead of 23.
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("R.txt"))),
              QByteArray("100Bordeaux            0305260730100-0057340044502100\r\n"));
}

TEST_F(ReiseplanExport, no_race_with_a_site_gives_an_empty_file_and_its_message)
{
    // Only race 8 remains, which has no site to export.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge WHERE Nummer<>8"));
    Wählen(Pfad(QStringLiteral("R01203.D00")));

    ExportR(*Datenbank);

    // The file is created even when there is nothing to write; the message comes in addition to
    // it.
    ASSERT_TRUE(QFile::exists(Pfad(QStringLiteral("R01203.D00"))));
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("R01203.D00"))), QByteArray());
    EXPECT_EQ(dialoge->texte(), QStringList{"Keinen Reiseplan angelegt!"});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
}

TEST_F(ReiseplanExport, a_cancelled_dialog_leaves_no_file)
{
    // Choices are used up in order, one per dialog: the first empty path cancels the export, the
    // second the import.
    Wählen(QString());
    Wählen(QString());

    ExportR(*Datenbank);
    EXPECT_FALSE(ImportR(*Datenbank));

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // QDir matches name filters without regard to case by default, so a file beginning with a
    // small r would be found too.
    EXPECT_TRUE(QDir(ordner.path()).entryList({"R*"}, QDir::Files).isEmpty());
}

TEST_F(ReiseplanImport, no_changes_nothing)
{
    // Taken without a table name, unlike in UhrenUndGeldsätze, so the comparison is not limited to
    // the race tables.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    Wählen(Datei("R01203.D00", Dateiinhalt(Testdaten("austausch/R01203.D00"))));
    dialoge->Antworten({vbNo});

    EXPECT_FALSE(ImportR(*Datenbank));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, Frage);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbQuestion);
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_EQ(dialoge->dateiwahlen[0].titel, QStringLiteral("Reiseplan importieren"));
    EXPECT_EQ(dialoge->dateiwahlen[0].filter,
              QStringLiteral("Reiseplandatei (r*.*) (r?????.* R?????.*)"));
    EXPECT_FALSE(dialoge->dateiwahlen[0].speichern);
}

TEST_F(ReiseplanImport, yes_replaces_races_and_flight_data_and_keeps_clock_sets_and_stakes)
{
    const QStringList uhrenUndGeldsätze = UhrenUndGeldsätze();
    // Two clock sets and two stakes. Without this check, the later comparison would also pass on
    // two empty lists.
    ASSERT_EQ(uhrenUndGeldsätze.size(), 4);
    Wählen(Datei("R01203.D00",
                 Ansi({// Reims as it is: reused.
                       Flugzeile("3", "Reims",
                                 "1505240630102"
                                 "0402123049151230"),
                       // Reims elsewhere: a new site with an empty place; medal blank gives 0.
                       Flugzeile("14", "Reims",
                                 "010599000521 "
                                 "0402123149151230"),
                       // Coordinates the check refuses: a new site with a place of one blank.
                       Flugzeile("7", "Nirgends",
                                 "0206260700000"
                                 "0460000049151230")})));
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(ImportR(*Datenbank));

    // 'Champagne' shows that the existing Reims was reused. The second Reims differs only in the
    // last digits of its longitude, 04021231 against 04021230, and that is enough for a new site.
    // The two-digit year 99 is read as 2099.
    EXPECT_EQ(flüge(), QStringList({"3|Reims|'Champagne'|2024-05-15 06:30:00|1|0|2",
                                    "7|Nirgends|' '|2026-06-02 07:00:00|0|0|0",
                                    "14|Reims|''|2099-05-01 00:05:00|2|1|0"}));
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten"), 0);
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 0);
    // Under their race numbers, also those of races the file does not bring.
    EXPECT_EQ(UhrenUndGeldsätze(), uhrenUndGeldsätze);
    // Four sites from the fixture plus the two new ones; sites that no race uses any more stay.
    EXPECT_EQ(Anzahl(*Datenbank, "Orte"), 6);
    // The longitude 04600000 has 60 in its minutes. This brings a warning, not a refusal: race 7
    // is still imported.
    EXPECT_EQ(dialoge->texte(), QStringList({Frage,
                                             "Ort: Nirgends\nLängenkoordinate ist falsch!\n"
                                             "Es dürfen nicht mehr als 59 Minuten sein!",
                                             Abgeschlossen}));
    EXPECT_EQ(dialoge->meldungen.back().stil, vbInformation);
    EXPECT_FALSE(dialoge->meldungen.back().beschäftigt);
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Datei R01203.D00 wird übernommen..."});
}

TEST_F(ReiseplanImport, an_impossible_release_or_a_race_number_twice_is_refused_before_the_question)
{
    struct Fall
    {
        const char* name;
        QString zeile;
        QString grund;
    };
    // Varies only the release; days, type, medal and the coordinates of Reims stay valid, so a
    // refusal can only come from the release or the race number.
    const auto rest = [](const char* auflaß) {
        return QString::fromLatin1(auflaß) + "102"
                                             "0402123049151230";
    };
    const Fall fälle[] = {
        {"31 April", Flugzeile("4", "Reims", rest("3104260630")),
         "hat in Zeile 2, Spalte 23 bis 32, kein gültiges Datum mit Uhrzeit: '3104260630'."},
        {"hour 25", Flugzeile("4", "Reims", rest("0105262530")),
         "hat in Zeile 2, Spalte 23 bis 32, kein gültiges Datum mit Uhrzeit: '0105262530'."},
        {"minute 60", Flugzeile("4", "Reims", rest("0105260660")),
         "hat in Zeile 2, Spalte 23 bis 32, kein gültiges Datum mit Uhrzeit: '0105260660'."},
        {"a blank day", Flugzeile("4", "Reims", rest("  05260630")),
         "hat in Zeile 2, Spalte 23 bis 32, kein gültiges Datum mit Uhrzeit: '05260630'."},
        // Columns as the editor counts them.
        {"race 3 twice", "   " + Flugzeile("3", "Köln", rest("0105260630")),
         "hat in Zeile 2, Spalte 4 bis 5, dieselbe Flugnummer wie Zeile 1: '3'."},
    };
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Messages add up over the loop; without clearing them, each case would also see those of
        // the cases before it.
        dialoge->meldungen.clear();
        Wählen(
            Datei("R01203.D00", Ansi({Flugzeile("3", "Reims", rest("1505240630")), fall.zeile})));

        EXPECT_FALSE(ImportR(*Datenbank));

        EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        // The question is not among the texts, so the check has to finish before the user is asked
        // anything.
        EXPECT_EQ(dialoge->texte(), QStringList{"Die Datei R01203.D00 " + fall.grund +
                                                "\nDie Datenbank bleibt unverändert."});
    }
}

TEST_F(ReiseplanImport, a_line_of_another_length_gets_its_message_and_the_other_races_come_in)
{
    // A regular line has 51 characters. The last one has 52, like the line of a western site, but
    // its extra character is a digit and not a minus sign.
    Wählen(Datei("R01203.D00", Ansi({Flugzeile("3", "Reims",
                                               "1505240630102"
                                               "0402123049151230"),
                                     // Blank where the race number stands: 49 characters.
                                     Flugzeile(" ", "zu kurz", "020626070000000402123049151"),
                                     // Wider than a western longitude can make it.
                                     Flugzeile("4", "Reims",
                                               "1605240630102"
                                               "00402123049151230")})));
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(ImportR(*Datenbank));

    EXPECT_EQ(dialoge->texte(),
              QStringList({Frage, "Falsche Satzlänge!", "Falsche Satzlänge!", Abgeschlossen}));
    EXPECT_EQ(flüge(), QStringList{"3|Reims|'Champagne'|2024-05-15 06:30:00|1|0|2"});
}

TEST_F(ReiseplanImport, a_refusal_by_the_database_on_a_late_line_leaves_the_race_schedule_as_it_was)
{
    // Makes the insert of race 4 fail after the old races are deleted and race 3 is written, so
    // only undoing the whole import can restore the snapshot.
    Störung(*Datenbank, QStringLiteral("INSERT ON Flüge WHEN NEW.Nummer=4"));
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    Wählen(
        Datei("R01203.D00", Ansi({Flugzeile("3", "Reims", "15052406301020402123049151230"), "Kurz",
                                  Flugzeile("4", "Reims", "16052406301020402123049151230")})));
    dialoge->Antworten({vbYes});

    EXPECT_FALSE(ImportR(*Datenbank));

    // The message of the line before the failure describes what was undone: only the error.
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    const QStringList texte = dialoge->texte();
    // "Kurz" has the wrong length, yet its message must not appear, so such messages have to wait
    // until the import has succeeded.
    ASSERT_EQ(texte.size(), 2);
    EXPECT_EQ(texte[0], Frage);
    EXPECT_TRUE(texte[1].startsWith("Fehler 3000 ist in der Prozedur 'ImportR'"));
    EXPECT_TRUE(texte[1].endsWith("\nDie Datenbank bleibt unverändert."));
}

TEST_F(ReiseplanImport, the_own_file_comes_back_with_a_race_without_release_date_and_a_western_site)
{
    // A race with no release at all must survive export and import, whereas a partly blank release
    // is refused.
    Datenbank->Ausführen("UPDATE Flüge SET Auflaß=NULL WHERE Nummer=2");
    Testverband(*Datenbank)
        .Flug(5, bordeaux, QDateTime(QDate(2026, 5, 3), QTime(7, 30), Qt::UTC),
              {{"Tage", 1}, {"Art", 0}, {"Medaille", 0}});
    const qint64 orte = Anzahl(*Datenbank, "Orte");
    Wählen(Pfad(QStringLiteral("R01203.D00")));
    ExportR(*Datenbank);
    Wählen(Pfad(QStringLiteral("R01203.D00")));
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(ImportR(*Datenbank));

    EXPECT_EQ(dialoge->letzterText(), Abgeschlossen);
    // "Null" in race 2 is the empty release as Zeilen prints it; "NULL" in race 5 is the place as
    // quote() gives it.
    EXPECT_EQ(flüge(), QStringList({"1|Reims|'Champagne'|2026-05-03 07:30:00|1|0|2",
                                    "2|Mühlhausen|'Thüringen'|Null|2|2|0",
                                    "5|Bordeaux|NULL|2026-05-03 07:30:00|1|0|0",
                                    "12|Köln-Süd|'Rhein'|2026-07-01 23:05:00|1|1|4"}));
    // The western site is found again by its coordinates, not created anew.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT OrtID, Länge, Breite FROM Flüge JOIN Orte ON "
                                 "Orte.ID=OrtID WHERE Nummer=5"),
              QStringList{QString::number(bordeaux) + "|-573400|44502100"});
    EXPECT_EQ(Anzahl(*Datenbank, "Orte"), orte);
}
