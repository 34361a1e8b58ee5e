/*
 * Checks ExportA and ImportA, which write the sites in the table Orte to a file of fixed-width
 * lines and read them back. A test queues the file for the coming dialog with Wählen, calls the
 * function, and then compares the file or the rows, the collected messages and the progress
 * values. The tests on AuflassortExport start with sites in the database, those on
 * AuflassortImport with none or with those they add. The last test sends sites and flights through
 * both directions together with ExportR and ImportR.
 */
#include "Auflassortdatei.h"

#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Reiseplandatei.h"

#include <QApplication>
#include <QFile>

// The release-site file A: the export against a file written by hand, the import line by line.

namespace {

// Filled with arg twice, first the number of new sites, then the number of changed ones.
const QString Abgeschlossen = QStringLiteral("Import der Auflasortdaten wurde abgeschlossen.\n"
                                             "Neu angelegt: %1\nKoordinaten aktualisiert bei: %2");
// Follows the closing message in the test that compares the full list of texts; the other import
// tests pick their messages by position.
const QString Keine =
    QStringLiteral("Es wurden keine aktive Züchter oder keine Auflaßorte in Stammdaten gefunden !");

// A site line of the current form: name and place in 20, longitude in 10, latitude in 9,
// federation number in 4.
QString Ortszeile(const QString& name, const QString& platz, const QString& länge,
                  const QString& breite, const QString& vid = QStringLiteral("0000"))
{
    // 20 + 20 + 10 + 9 + 4 gives 63 characters, or 59 with an empty vid. Justifying pads but does
    // not cut, so a longer value would push the later columns to the right.
    return name.leftJustified(20) + platz.leftJustified(20) + länge.rightJustified(10) +
           breite.rightJustified(9) + vid;
}

// The order by ID is the order of insertion, so new sites come after those already there. A null
// field appears as "Null", which keeps it apart from 0.
QStringList orte()
{
    return Zeilen(*Datenbank, QStringLiteral("SELECT Name, Platz, Länge, Breite, VID FROM Orte "
                                             "ORDER BY ID"));
}

using AuflassortExport = Austauschverband;
using AuflassortImport = Austauschtest;

} // namespace

TEST_F(AuflassortExport, writes_every_site_as_the_file_written_by_hand)
{
    // The choice is queued before the call, because the dialog opens inside ExportA.
    Wählen(Pfad(QStringLiteral("a01203.d00")));

    ExportA(*Datenbank);

    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    const Dateiwahl& wahl = dialoge->dateiwahlen[0];
    EXPECT_TRUE(wahl.speichern);
    EXPECT_EQ(wahl.titel, QStringLiteral("Auflaßortdatei speichern unter"));
    // The suggested name is in capitals, but the file is written under the name chosen in the
    // dialog.
    EXPECT_EQ(wahl.dateiname, QStringLiteral("A01203.D00"));
    EXPECT_EQ(wahl.filter, QStringLiteral("Auflaßortdaten (a*.*) (a?????.* A?????.*)"));
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("a01203.d00"))),
              Dateiinhalt(Testdaten(QStringLiteral("austausch/A01203.D00"))));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Rows 1 to 4 of 4: 24.5 goes to the even 24, 73.5 to 74.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 25, 50, 75, 99, 100}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Auflaßortdaten werden geschrieben..."});
    // No override cursor may be left behind, or the application would keep showing it after the
    // export.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AuflassortExport, a_longer_number_is_written_whole_and_moves_the_later_fields)
{
    // Flights refer to their site through OrtID, so they are deleted before the sites.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
    Testverband(*Datenbank)
        .Ort(QStringLiteral("Weit"), -123456789, 512345678, {{"Platz", "West"}, {"VID", 4}});
    Wählen(Pfad(QStringLiteral("a.txt")));

    ExportA(*Datenbank);

    // Both coordinates have nine digits instead of eight, so each field grows by one character and
    // the line has 65 instead of 63. The federation number 4 is still filled up to four digits.
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("a.txt"))),
              QByteArray("Weit                West                 -123456789 5123456780004\r\n"));
}

// Runs on the import fixture although it exports, because that one starts without sites.
TEST_F(AuflassortImport, an_empty_table_gives_an_empty_file_and_its_message)
{
    Wählen(Pfad(QStringLiteral("A01203.D00")));

    ExportA(*Datenbank);

    // Checked separately from the content, so that a missing file is not taken for an empty one.
    ASSERT_TRUE(QFile::exists(Pfad(QStringLiteral("A01203.D00"))));
    EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("A01203.D00"))), QByteArray());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, QStringLiteral("Keine Auflaßorte gefunden!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
}

TEST_F(AuflassortImport, a_cancelled_dialog_leaves_no_file_and_no_message)
{
    // One empty choice for each of the two dialogs; an empty name stands for Cancel.
    Wählen(QString());
    Wählen(QString());

    ExportA(*Datenbank);
    EXPECT_FALSE(ImportA(*Datenbank));

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // No progress value at all: both functions return before they start any work.
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
    EXPECT_EQ(dialoge->dateiwahlen.size(), 2);
}

TEST_F(AuflassortImport, a_file_that_cannot_be_written_is_reported_under_ExportA)
{
    // The folder "fehlt" does not exist, so the file cannot be created in it.
    Wählen(Pfad(QStringLiteral("fehlt/A01203.D00")));

    ExportA(*Datenbank);

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // Only the first line of the message is fixed here; what follows it is left open.
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Fehler 53 ist in der Prozedur 'ExportA' aufgetreten!\n")))
        << dialoge->letzterText().toStdString();
    // The failure takes the same way out as a success: progress goes to 100 and the cursor is
    // restored.
    EXPECT_EQ(hauptfenster.läufe.back(), 100);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AuflassortImport, lines_of_59_and_63_characters_are_read_after_trimming_others_refused)
{
    const QString gut = Ortszeile("Lang", "Ort", "04021230", "49151230", "0007");
    // The older form without a federation number. Such a site is stored with VID 0.
    const QString alt = Ortszeile("Alt", "Ort", "05021230", "49151230", "").left(59);
    // The first line is 71 characters long and becomes 63 once the outer blanks are gone. The
    // lines of 62 and 64 characters and the empty one are refused, each with its own message, and
    // do not stop the import.
    Wählen(Datei(QStringLiteral("A01203.D00"),
                 Ansi({"   " + gut + "     ", alt, gut.left(62), gut + "1", QString()})));

    EXPECT_TRUE(ImportA(*Datenbank));

    EXPECT_EQ(orte(), QStringList({"Lang|Ort|4021230|49151230|7", "Alt|Ort|5021230|49151230|0"}));
    // The empty last line is a line of the wrong length too.
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Falsche Satzlänge!", "Falsche Satzlänge!", "Falsche Satzlänge!",
                           Abgeschlossen.arg(2).arg(0), Keine}));
    EXPECT_EQ(hauptfenster.lauftexte.first(),
              QStringLiteral("Datei A01203.D00 wird übernommen..."));
    // Five lines: i / (5 / 98) rounded.
    EXPECT_EQ(hauptfenster.läufe.mid(0, 7), QList<int>({0, 20, 39, 59, 78, 98, 100}));
}

// A site is recognised by name and place together. "Gleich" in another place is therefore a new
// site, while "Wandert" with a longitude one higher is the same site with new coordinates.
TEST_F(AuflassortImport, sites_are_added_changed_or_left_by_coordinates_and_federation_number)
{
    Testverband v(*Datenbank);
    v.Ort("Leer", 1010101, 2020202, {{"Platz", "A"}, {"VID", QVariant()}});
    v.Ort("Fünf", 3030303, 4040404, {{"Platz", "B"}, {"VID", 5}});
    v.Ort("Wandert", 5050505, 5151515, {{"Platz", "C"}, {"VID", 5}});
    v.Ort("Neue VID", 6060606, 6161616, {{"Platz", "D"}, {"VID", 5}});
    v.Ort("Gleich", 7070707, 7171717, {{"Platz", "E"}, {"VID", 9}});
    Wählen(Datei(
        QStringLiteral("A01203.D00"),
        Ansi({Ortszeile("Leer", "A", "01010101", "02020202", "0000"),      // empty VID as 0
              Ortszeile("Fünf", "B", "03030303", "04040404", "").left(59), // no VID: untouched
              Ortszeile("Wandert", "C", "05050506", "05151515", "").left(59),
              Ortszeile("Neue VID", "D", "06060606", "06161616", "0006"),
              Ortszeile("Gleich", "E", "07070707", "07171717", "0009"),
              Ortszeile("Gleich", "anderer Platz", "08070707", "07171717", "0009")})));

    EXPECT_TRUE(ImportA(*Datenbank));

    // "Leer" keeps its null, since null and 0 count as equal and nothing is written. "Wandert"
    // keeps VID 5, because a short line says nothing about the federation number.
    EXPECT_EQ(orte(), QStringList({"Leer|A|1010101|2020202|Null", "Fünf|B|3030303|4040404|5",
                                   "Wandert|C|5050506|5151515|5", "Neue VID|D|6060606|6161616|6",
                                   "Gleich|E|7070707|7171717|9",
                                   "Gleich|anderer Platz|8070707|7171717|9"}));
    // One new site and two changed ones: a change of the federation number alone, as in "Neue
    // VID", counts as an update too.
    EXPECT_EQ(dialoge->meldungen[0].text, Abgeschlossen.arg(1).arg(2));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
}

TEST_F(AuflassortImport, refused_coordinates_skip_the_line_with_their_messages)
{
    // Digits 3 and 4 are the minutes, 5 and 6 the seconds: 04601230 has 60 minutes and 49156030
    // has 60 seconds. The sign in front of "West" is allowed, and 57 minutes 34 seconds are within
    // the limits.
    Wählen(Datei(QStringLiteral("A01203.D00"),
                 Ansi({Ortszeile("Null", "P", "00000000", "49151230"),
                       Ortszeile("Minuten", "P", "04601230", "49156030"),
                       Ortszeile("West", "P", "-00573400", "44502100")})));

    EXPECT_TRUE(ImportA(*Datenbank));

    EXPECT_EQ(orte(), QStringList{"West|P|-573400|44502100|0"});
    // "Minuten" appears twice: a wrong longitude does not end the checks, so the latitude of the
    // same line is reported as well.
    EXPECT_EQ(dialoge->texte().mid(0, 3),
              QStringList({"Ort: Null\nLängenkoordinate ist gleich Null!",
                           "Ort: Minuten\nLängenkoordinate ist falsch!\n"
                           "Es dürfen nicht mehr als 59 Minuten sein!",
                           "Ort: Minuten\nBreitenkoordinate ist falsch!\n"
                           "Es dürfen nicht mehr als 59 Sekunden sein!"}));
    EXPECT_EQ(dialoge->texte()[3], Abgeschlossen.arg(1).arg(0));
}

TEST_F(AuflassortImport, a_name_with_an_apostrophe_is_stored_and_found_again_in_the_same_file)
{
    // An apostrophe ends a text literal in SQL, so a name pasted into a statement would break both
    // the insert and the search. The second line differs in latitude and federation number and
    // must find the site that the first one has just added.
    Wählen(Datei(QStringLiteral("A01203.D00"),
                 Ansi({Ortszeile("D'Artagnan", "l'Ouest", "01010101", "02020202"),
                       Ortszeile("D'Artagnan", "l'Ouest", "01010101", "02020203", "0004")})));

    EXPECT_TRUE(ImportA(*Datenbank));

    EXPECT_EQ(orte(), QStringList{"D'Artagnan|l'Ouest|1010101|2020203|4"});
    // One new and one changed, although a single row remains.
    EXPECT_EQ(dialoge->texte()[0], Abgeschlossen.arg(1).arg(1));
}

TEST_F(AuflassortImport, a_refusal_by_the_database_on_a_late_line_leaves_the_database_as_it_was)
{
    Testverband v(*Datenbank);
    v.Ort("Alt", 1010101, 2020202, {{"Platz", "A"}});
    // Taken after "Alt" was added, as the state that the failed import has to return to.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    Wählen(Datei(QStringLiteral("A01203.D00"),
                 Ansi({Ortszeile("Alt", "A", "03030303", "04040404"),
                       Ortszeile("Neu", "B", "05050505", "06060606"),
                       // The coordinates that "Alt" has now: the unique key refuses them.
                       Ortszeile("Doppelt", "C", "03030303", "04040404")})));

    // By the third line "Alt" has been moved and "Neu" added. Both must be undone, so the lines
    // have to share one transaction.
    EXPECT_FALSE(ImportA(*Datenbank));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    // A single message: the closing one with its counts must not appear after a failure.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Fehler 3022 ist in der Prozedur 'ImportA' aufgetreten!\n")));
    EXPECT_TRUE(
        dialoge->letzterText().endsWith(QStringLiteral("\nDie Datenbank bleibt unverändert.")));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_EQ(hauptfenster.läufe.back(), 100);
}

TEST_F(AuflassortExport, the_files_written_and_read_back_into_an_empty_database_give_the_same_rows)
{
    // Reduces the rows to what the files can carry. Null and empty or 0 are treated alike, the
    // federation number is compared by its last four digits, and flights are joined to the name of
    // their site, since the IDs may differ after the import.
    const auto bestand = [] {
        return Zeilen(*Datenbank, QStringLiteral("SELECT Name, ifnull(Platz,''), Länge, Breite, "
                                                 "ifnull(VID,0) % 10000 FROM Orte ORDER BY Name")) +
               Zeilen(*Datenbank, QStringLiteral("SELECT Nummer, Name, Auflaß, Tage, Art, "
                                                 "ifnull(Medaille,0) FROM Flüge JOIN Orte "
                                                 "ON Orte.ID=OrtID ORDER BY Nummer"));
    };
    const QStringList vorher = bestand();
    // The choices are used in the order they were queued, so the site file must come first, as in
    // the calls below.
    Wählen(Pfad(QStringLiteral("A01203.D00")));
    Wählen(Pfad(QStringLiteral("R01203.D00")));
    ExportA(*Datenbank);
    ExportR(*Datenbank);
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));

    Wählen(Pfad(QStringLiteral("A01203.D00")));
    Wählen(Pfad(QStringLiteral("R01203.D00")));
    // Queued in advance for a question that comes up during the two imports.
    dialoge->Antworten({vbYes});
    // Sites before flights: a flight needs its site in Orte to get an OrtID.
    EXPECT_TRUE(ImportA(*Datenbank));
    EXPECT_TRUE(ImportR(*Datenbank));

    EXPECT_EQ(bestand(), vorher);
    // Guards against a comparison of two empty lists, which would be equal as well.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 4);
}
