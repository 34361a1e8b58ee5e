/*
 * Exercises the export and the import of the association file against a test database and compares
 * file bytes, table rows, messages and progress with fixed expectations. One fixture builds an
 * association whose export must equal a stored file; the other holds three clubs with a fancier
 * each and feeds the import with files put together from single lines. File names and button
 * answers are queued before the call, because export and import take them from their dialogs in
 * the order in which these come up. The dialogs shown are recorded, so a test can check the
 * questions, their order and their absence.
 */
#include "Stammdatendatei.h"

#include "Austauschverband.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Globale.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// The association file S: the export against a file written by hand, the import with its
// foreign mode and its removal passes.

namespace {

// Compared in full, line breaks included. The same constant serves the tests that expect the
// question and the one that expects its absence, so a changed wording has to be changed here or
// that absence would be found for the wrong reason.
const QString Fremdfrage =
    QStringLiteral("RegV- oder RV-Nummer im Dateinamen der ausgewählten Datei\r\nstimmt nicht "
                   "mit RegV- oder RV-Nummer in den Stammdaten überein!\r\nMöchten Sie, daß alle "
                   "Züchter aus der Importdatei\r\nals Fremdzüchter übernommen werden?");

// The second question of the club pass, put after Yes to Vereinsfrage. A club goes when both are
// answered with Yes; No here keeps it, and its fanciers then come up in the fancier pass.
QString Vereinsbestätigung(const QString& verein)
{
    return QStringLiteral("Sind Sie sicher, dass Sie alle Daten vom Verein %1 löschen wollen?")
        .arg(verein);
}

// The counterpart for a fancier. The argument is the fancier as the question shows him, numbers
// first: "02 001 Zwei Eins" for one of the own clubs, "007 05 01 005 Fremd" for a foreign one,
// whose association's numbers stand in front.
QString Züchterbestätigung(const QString& züchter)
{
    return QStringLiteral("Sind Sie sicher, dass Sie alle Daten vom Züchter %1 löschen wollen?")
        .arg(züchter);
}

// A fancier record: club and fancier number, name in 20, latitude and longitude in 8, ten
// blanks, status and membership number as they stand.
QString Züchterzeile(const QString& nummer, const QString& name, const QString& koordinaten,
                     const QString& rest = QStringLiteral("1000000"))
{
    // Columns that result: 1 the record's "4", 2 to 6 the numbers, 7 to 26 the name, 27 to 42 the
    // coordinates, 43 to 52 blanks, 53 the status and 54 to 59 the membership number.
    // leftJustified pads but doesn't cut, so a name of more than 20 characters would push
    // everything behind it to the right.
    return QStringLiteral("4") + nummer + name.leftJustified(20) + koordinaten + QString(10, u' ') +
           rest;
}

// Lines as the file holds them: CP850 (digits and blanks are the same in CP1252).
QByteArray Oem(const QStringList& zeilen)
{
    // The last line gets its CR LF too, as in the files the export writes.
    QByteArray bytes;
    for (const QString& zeile : zeilen)
        bytes += Codepage::AlsOem(zeile) + "\r\n";
    return bytes;
}

// The digits 012 here and 03 in the next record are those of the default file name S01203.D00 and
// of the stored association, so a file with these two heads raises no foreign question.
const QString Kopf1 = QStringLiteral("1012");
const QString Kopf2 = QStringLiteral("2 03  Testverband");

// Fixture of the import tests: the own clubs 1 and 2 with one fancier each, and club 100 with a
// foreign fancier. A file that lists just club 1 and its fancier therefore leaves one club and two
// fanciers for the removal passes to ask about.
class Stammdaten : public Austauschtest
{
protected:
    // The three fanciers get the IDs 1, 2 and 3 in this order, which the removal table relies on.
    // "Eins Eins" has coordinates and the other two have none, so their rows show 0 until a record
    // brings some.
    void SetUp() override
    {
        Austauschtest::SetUp();
        Testverband v(*Datenbank);
        v.Verein(1, QStringLiteral("Eins"));
        v.Verein(2, QStringLiteral("Zwei"));
        v.Verein(100, QStringLiteral("Fremde"));
        eins = v.Züchter(1, 1, "Eins Eins", {{"Breite", 51000000}, {"Länge", 7000000}});
        zwei = v.Züchter(2, 1, "Zwei Eins");
        fremd = v.Züchter(100, 5, "Fremd", {{"KV", 7}, {"RV", 5}, {"FremdVerein", 1}});
    }

    // Imports the lines as the file of that name; true when it completed.
    bool Import(const QStringList& zeilen, const QString& name = QStringLiteral("S01203.D00"))
    {
        // The choice has to be queued before the call: ImportS gets no path here and takes the
        // file from its dialog.
        Wählen(Datei(name, Oem(zeilen)));
        return ImportS(*Datenbank);
    }

    // Sorted by ID, so the fanciers of the fixture keep their places and a new one comes last,
    // whatever numbers or names the import gives them. An own fancier begins with "0|0" and shows
    // "12|3" once a record has updated him.
    static QStringList züchter()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT KV, RV, VNr, FremdVerein, ZNr, Name, "
                                                 "Breite, Länge, Aktiv, MGNummer FROM Züchter "
                                                 "ORDER BY ID"));
    }

    static QStringList vereine()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT VNr, Name, Verband FROM Vereine "
                                                 "ORDER BY VNr"));
    }

    // Kept from SetUp so that a test finds the same row again after the import has changed the
    // fancier's name.
    qint32 eins = 0, zwei = 0, fremd = 0;
};

// The association of the golden file S01203.D00.
class StammdatenExport : public Austauschtest
{
protected:
    // Club 2 goes in before club 1, and fancier 12 of club 1 before fancier 7, so the order of
    // insertion differs from that of the numbers. Club 100, its foreign fancier and the one
    // without a club are there to be left out of the file.
    void SetUp() override
    {
        Austauschtest::SetUp();
        Datenbank->Ausführen("UPDATE RV SET Name='Brieftaubenverband Südost'");
        Testverband v(*Datenbank);
        v.Einfügen("Vereine", {{"VNr", 2}, {"Name", "Ost"}, {"Verband", 123}});
        // A name longer than the 30 columns of the club record; the round trip expects it back as
        // "Heimatliebe Ümmerstadt-Weißenf".
        v.Einfügen(
            "Vereine",
            {{"VNr", 1}, {"Name", "Heimatliebe Ümmerstadt-Weißenfeld-Nord"}, {"Verband", 6013}});
        v.Verein(100, "Fremde");
        // The name has 21 characters, one more than the record holds, and the membership number is
        // null, which comes back from the file as 0.
        v.Züchter(
            1, 12, "Maximilian Großkreutz",
            {{"Breite", 50300000}, {"Länge", 8000000}, {"Aktiv", 0}, {"MGNummer", QVariant()}});
        v.Züchter(2, 3, "Ost-Züchter",
                  {{"Breite", 49354321}, {"Länge", 6543210}, {"Aktiv", 9}, {"MGNummer", 42}});
        // Values the record can't hold whole: the last digit of each coordinate is lost, and of
        // the seven digits of the membership number the last six remain, 234567.
        v.Züchter(1, 7, "Jörg Weiß",
                  {{"Breite", 51012345}, {"Länge", 7123456}, {"Aktiv", 1}, {"MGNummer", 1234567}});
        v.Züchter(100, 8, "Janssen", {{"KV", 7}, {"RV", 5}, {"FremdVerein", 1}});
        // A fancier whose club is missing: the schema's relation would refuse him.
        Datenbank->Ausführen("PRAGMA foreign_keys=OFF");
        v.Züchter(5, 1, "Ohne Verein");
        Datenbank->Ausführen("PRAGMA foreign_keys=ON");
    }
};

} // namespace

TEST_F(StammdatenExport, writes_the_association_its_clubs_and_fanciers_as_the_file_written_by_hand)
{
    Wählen(Pfad("S01203.D00"));

    ExportS(*Datenbank);

    // An assertion that ends the test, since the next line takes the first element.
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    const Dateiwahl& wahl = dialoge->dateiwahlen[0];
    EXPECT_TRUE(wahl.speichern);
    EXPECT_EQ(wahl.titel, QStringLiteral("RV-Stammdatendatei speichern unter"));
    EXPECT_EQ(wahl.dateiname, QStringLiteral("S01203.D00"));
    EXPECT_EQ(wahl.filter, QStringLiteral("RV-Stammdaten (s*.*) (s?????.* S?????.*)"));
    EXPECT_EQ(Dateiinhalt(Pfad("S01203.D00")), Dateiinhalt(Testdaten("austausch/S01203.D00")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Two clubs: 49 + 1 and 98 + 1.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 50, 99, 100}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"RV-Stammdaten werden geschrieben..."});
    // The wait cursor must have been taken back; an override left over would stay for the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The prefix is the race's number and an underscore behind the first letter: race 1 turns
// S01203.D00 into S1_01203.D00. The races of kind 0 and 2 get it, the one of kind 1 doesn't, and
// neither does number 0 or a race that isn't stored, here 9. The content stays the same in each
// case.
TEST_F(StammdatenExport, with_a_path_the_name_takes_the_prefix_of_the_current_race)
{
    Testverband v(*Datenbank);
    v.Flug(1, 0, {}, {{"Art", 0}});
    v.Flug(2, 0, {}, {{"Art", 1}});
    v.Flug(3, 0, {}, {{"Art", 2}});
    struct Fall
    {
        quint8 flug;
        const char* name;
    };
    const Fall fälle[] = {{0, "S01203.D00"},
                          {1, "S1_01203.D00"},
                          {2, "S01203.D00"},
                          {3, "S3_01203.D00"},
                          {9, "S01203.D00"}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.flug);
        // Each case gets an empty directory, so that listing it proves which single name was
        // written and that no second file stands beside it.
        QDir(ordner.path()).mkpath("w");
        AktFlugnummer = fall.flug;

        ExportS(*Datenbank, Pfad("w/S01203.D00"));

        EXPECT_EQ(QDir(Pfad("w")).entryList(QDir::Files), QStringList{fall.name});
        EXPECT_EQ(Dateiinhalt(Pfad(QStringLiteral("w/") + fall.name)),
                  Dateiinhalt(Testdaten("austausch/S01203.D00")));
        QDir(Pfad("w")).removeRecursively();
    }
    // The current race is a global variable that outlives the test. Failed EXPECTs don't leave the
    // loop, so this line is reached after them as well.
    AktFlugnummer = 0;
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(StammdatenExport, an_empty_club_table_gives_the_association_records_only)
{
    // The fanciers of the deleted clubs go with them, but the one whose club was never stored is
    // still in the table. That the file has no record for him shows that fanciers are written
    // through their club.
    Datenbank->Ausführen("DELETE FROM Vereine");
    Wählen(Pfad("S01203.D00"));

    ExportS(*Datenbank);

    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // "\x81dost" would read the d as part of the number. 0x81 is ü in CP850.
    EXPECT_EQ(Dateiinhalt(Pfad("S01203.D00")),
              QByteArray("1012\r\n2 03  Brieftaubenverband S\x81") + "dost\r\n");
}

TEST_F(StammdatenExport, a_club_without_a_name_stops_the_export_after_the_clubs_before_it)
{
    Datenbank->Ausführen("UPDATE Vereine SET Name=NULL WHERE VNr=2");
    Wählen(Pfad("S01203.D00"));

    ExportS(*Datenbank);

    // Five records are on disk when the null name stops the export: the two of the association,
    // club 1 and its two fanciers. What was written before the failure stays in the file.
    EXPECT_EQ(Dateiinhalt(Pfad("S01203.D00")).count("\r\n"), 5);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        "Fehler 94 ist in der Prozedur 'ExportS' aufgetreten!\n"));
    // The progress display is brought to its end after a failure too, so it doesn't stand still
    // halfway.
    EXPECT_EQ(hauptfenster.läufe.back(), 100);
}

TEST_F(StammdatenExport, a_cancelled_dialog_leaves_no_file)
{
    // Two cancelled choices, one for the export and one for the import; the second recorded dialog
    // is therefore the import's, whose title and filter are checked below.
    Wählen(QString());
    Wählen(QString());

    ExportS(*Datenbank);
    EXPECT_FALSE(ImportS(*Datenbank));

    EXPECT_TRUE(QDir(ordner.path()).entryList({"S0*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(dialoge->dateiwahlen[1].titel,
              QStringLiteral("Daten aus der RV-Stammdatendatei importieren"));
    EXPECT_EQ(dialoge->dateiwahlen[1].filter, QStringLiteral("RV-Stammdaten (s*.*) (s*.* S*.*)"));
}

TEST_F(StammdatenExport,
       the_file_written_and_read_into_the_same_association_gives_the_same_fanciers)
{
    // Reads the stock reduced to what the record can carry, so that both sides of the comparison
    // lose the same: 51012345 becomes 51012340, 1234567 becomes 234567, a null membership number
    // 0. The subquery drops the fancier whose club isn't stored, as he never reaches the file.
    const auto bestand = [] {
        return Zeilen(*Datenbank, "SELECT VNr, Name, Verband FROM Vereine WHERE VNr<>100 "
                                  "ORDER BY VNr") +
               Zeilen(*Datenbank, "SELECT VNr, ZNr, substr(Name,1,20), Breite / 10 * 10, "
                                  "Länge / 10 * 10, Aktiv, ifnull(MGNummer,0) % 1000000 "
                                  "FROM Züchter WHERE VNr IN (SELECT VNr FROM Vereine WHERE "
                                  "VNr<>100) ORDER BY VNr, ZNr");
    };
    const QStringList vorher = bestand();
    Wählen(Pfad("S01203.D00"));
    ExportS(*Datenbank);
    // With the clubs and fanciers gone, the import has to create every row anew; otherwise rows
    // left from before could hide what the file fails to bring back.
    Datenbank->Ausführen("DELETE FROM Vereine WHERE VNr<>100"); // and their fanciers

    Wählen(Pfad("S01203.D00"));
    // The foreign fanciers and the one without a club are not in the file: kept.
    dialoge->Antworten({vbNo, vbNo});
    EXPECT_TRUE(ImportS(*Datenbank));

    // The club name is cut to its 30 characters.
    QStringList erwartet = vorher;
    erwartet.replace(0, "1|Heimatliebe Ümmerstadt-Weißenf|6013");
    EXPECT_EQ(bestand(), erwartet);
}

// The second name has small letters and the prefix of race 1; its numbers are still read as 012
// and 03.
TEST_F(Stammdaten, numbers_in_the_name_that_match_ask_nothing)
{
    for (const char* name : {"S01203.D00", "s1_01203.d00"}) {
        SCOPED_TRACE(name);
        dialoge->meldungen.clear();
        dialoge->Antworten({vbNo, vbNo, vbNo});
        // Layout of the club record used throughout: "3", two digits for the number, three blanks,
        // the name in columns 7 to 36 and the federation number in 37 to 41. "Eins" with 26 blanks
        // fills the 30 columns of the name.
        EXPECT_TRUE(Import({Kopf1, Kopf2, "301   Eins" + QString(26, u' ') + "00000",
                            Züchterzeile("01001", "Neu", "5100000007000000")},
                           QString::fromLatin1(name)));
        EXPECT_FALSE(dialoge->texte().contains(Fremdfrage));
        EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Züchter WHERE ID=?", {eins}), "Neu");
    }
}

// A file of association 7/5 whose club 1 holds fancier 1.
const QStringList Fremddatei = {"1007", "2 05  Fremder Verband",
                                "301   Eins" + QString(26, u' ') + "00000",
                                Züchterzeile("01001", "Neu", "5100000007000000")};

TEST_F(Stammdaten, yes_to_the_foreign_question_takes_the_fanciers_over_into_club_100)
{
    // The fancier pass offers only the foreign fanciers of 7/5 that the file does not list.
    dialoge->Antworten({vbYes, vbNo});

    EXPECT_TRUE(Import(Fremddatei, "S00705.D00"));

    // No club question appears: in foreign mode the clubs of the file are neither taken over nor
    // compared with the stored ones.
    EXPECT_EQ(dialoge->texte(), QStringList({Fremdfrage, Züchterfrage("007 05 01 005 Fremd"),
                                             "1 Züchter wurden übernommen."}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbExclamation);
    // The record's "01001" ends up as foreign club 1 and fancier 1 under club 100 with the file's
    // numbers 7 and 5. The own fancier with the same club and number is left alone.
    EXPECT_EQ(züchter(), QStringList({"0|0|1|0|1|Eins Eins|51000000|7000000|0|0",
                                      "0|0|2|0|1|Zwei Eins|0|0|0|0", "7|5|100|1|5|Fremd|0|0|0|0",
                                      "7|5|100|1|1|Neu|51000000|7000000|1|0"}));
    EXPECT_EQ(vereine(), QStringList({"1|Eins|0", "2|Zwei|0", "100|Fremde|0"}));
    EXPECT_EQ(Datenbank->Einzelwert("SELECT KVNr || RVNr || Name FROM RV"), "123Testverband");
}

TEST_F(Stammdaten, no_to_the_foreign_question_reads_the_file_as_the_own_one)
{
    // The first No answers the foreign question, the other three keep club 2, its fancier and the
    // foreign fancier.
    dialoge->Antworten({vbNo, vbNo, vbNo, vbNo});

    EXPECT_TRUE(Import(Fremddatei, "S00705.D00"));

    EXPECT_EQ(dialoge->texte(),
              QStringList({Fremdfrage, Vereinsfrage("2 Zwei"), Züchterfrage("02 001 Zwei Eins"),
                           Züchterfrage("007 05 01 005 Fremd"),
                           "1 Vereine und 1 Züchter wurden übernommen."}));
    // Stored numbers other than 0 stay; a name replaces the stored one.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT KVNr || RVNr || Name FROM RV"), "123Fremder Verband");
    // The record meets the own fancier 1 of club 1 and overwrites him. He gets the stored
    // association's numbers 12 and 3, not the 7 and 5 of the file.
    EXPECT_EQ(züchter()[0], "12|3|1|0|1|Neu|51000000|7000000|1|0");
}

TEST_F(Stammdaten, cancel_at_the_foreign_question_changes_nothing)
{
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    dialoge->Antworten({vbCancel});

    EXPECT_FALSE(Import(Fremddatei, "S00705.D00"));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_EQ(dialoge->texte(), QStringList{Fremdfrage});
}

TEST_F(Stammdaten, clubs_are_added_and_updated_by_their_records)
{
    Datenbank->Ausführen("UPDATE Vereine SET Verband=6013 WHERE VNr=1");
    // No answer is needed: both own clubs are in the file, and a file without fancier records
    // leads to no fancier question and no closing count.
    dialoge->Antworten({});

    EXPECT_TRUE(
        Import({Kopf1, Kopf2, "301   Neuer Name" + QString(20, u' ') + "00000",
                "302   " + QString(30, u' ') + "00777", "300   Null" + QString(26, u' ') + "00001",
                "303   Drei" + QString(26, u' ') + "00042"}));

    // Federation number 0 keeps the stored one; a blank name becomes "Verein" and the number.
    EXPECT_EQ(vereine(),
              QStringList({"1|Neuer Name|6013", "2|Verein2|777", "3|Drei|42", "100|Fremde|0"}));
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Vereinsname für den Verein 2 fehlt!\r\nVerein wird mit dem Namen "
                           "'Verein2' übernommen.",
                           "Vereinsnummer ist gleich Null!\r\nVerein wird nicht übernommen!"}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly);
    EXPECT_EQ(dialoge->meldungen[1].stil, vbExclamation);
}

TEST_F(Stammdaten, fanciers_are_added_and_updated_by_their_records)
{
    // Gives "Zwei Eins" values that the import has to keep, as his record brings coordinates that
    // are refused and another membership number.
    Datenbank->Ausführen("UPDATE Züchter SET Breite=50000000, Länge=6000000, MGNummer=5 "
                         "WHERE ID=?",
                         {zwei});
    // The two clubs and the foreign fancier are not in the file: kept.
    dialoge->Antworten({vbNo, vbNo, vbNo});

    EXPECT_TRUE(Import({Kopf1, Kopf2,
                        // Blank status: 1; the last coordinate digit is not read.
                        Züchterzeile("01001", "Neu Eins", "5101234507012345", " 000042"),
                        Züchterzeile("00001", "Null", "5100000007000000"),
                        Züchterzeile("09001", "Ohne Verein", "5100000007000000"),
                        // Coordinates refused: the stored ones stay. A stored membership
                        // number other than 0 stays.
                        Züchterzeile("02001", "Zwei Neu", "5160000007000000", "2000077"),
                        // Blank name; a line of 53 characters leaves the membership number.
                        Züchterzeile("02002", "", "5100000007000000", "3")}));

    // The refused latitude 51600000 has 60 minutes. The longitude of that record would pass, yet
    // 6000000 stays: the coordinates are taken as a pair or not at all, while name and status of
    // the same record are still stored.
    EXPECT_EQ(züchter(),
              QStringList({"12|3|1|0|1|Neu Eins|51012340|7012340|1|42",
                           "12|3|2|0|1|Zwei Neu|50000000|6000000|2|5", "7|5|100|1|5|Fremd|0|0|0|0",
                           "12|3|2|0|2|Züchter2|51000000|7000000|3|0"}));
    // In the order of the lines, before the three questions, which come before anything
    // changes.
    EXPECT_EQ(dialoge->texte().mid(0, 4),
              QStringList({"Vereins- oder Züchternummer ist gleich Null !!!\r\nZüchter wird "
                           "nicht übernommen!",
                           "Verein 9 für den Züchter 1 nicht gefunden!\r\nDie Übergabedatei hat "
                           "möglicherweise ein falsches Format!!!\r\nZüchter wird nicht "
                           "übernommen!",
                           "Züchter Zwei Neu\r\nBreitenkoordinate ist falsch!\nEs dürfen nicht "
                           "mehr als 59 Minuten sein!",
                           "Name für den Züchter 2 fehlt!\r\nZüchter wird mit dem Namen "
                           "'Züchter2' übernommen."}));
    EXPECT_TRUE(dialoge->texte().value(4).startsWith(QStringLiteral("Verien ")));
    // Three of five records count: two updated fanciers and a new one. Those with club number 00
    // and with the missing club 9 don't.
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("3 Züchter wurden übernommen."));
}

TEST_F(Stammdaten, a_status_that_is_no_digit_refuses_the_file_before_its_first_line)
{
    const QStringList vorher = ZeilenAbbild(*Datenbank);

    EXPECT_FALSE(Import({Kopf1, Kopf2, "301   Neuer Name" + QString(20, u' ') + "00000",
                         Züchterzeile("01001", "Neu", "5100000007000000"),
                         Züchterzeile("01002", "Falsch", "5100000007000000", "x000000")}));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Die Datei S01203.D00 hat in Zeile 5, Spalte 53, keine Zahl: 'x'.\n"
                          "Die Datenbank bleibt unverändert."});
}

TEST_F(Stammdaten, the_removal_passes_ask_confirm_and_end_by_their_answers)
{
    // One case is the sequence of answers, the messages these must lead to, and the club numbers
    // and fancier IDs left afterwards. Removing club 2 takes its fancier along, so in that case
    // the pass over the fanciers no longer asks about him.
    struct Fall
    {
        const char* name;
        std::initializer_list<int> antworten;
        QStringList texte;
        const char* vereine;
        const char* züchter;
    };
    const QString verein = QStringLiteral("2 Zwei");
    const QString z2 = QStringLiteral("02 001 Zwei Eins");
    const QString zf = QStringLiteral("007 05 01 005 Fremd");
    const QString fertig = QStringLiteral("1 Vereine und 1 Züchter wurden übernommen.");
    const Fall fälle[] = {
        {"all kept",
         {vbNo, vbNo, vbNo},
         {Vereinsfrage(verein), Züchterfrage(z2), Züchterfrage(zf), fertig},
         "1,2,100",
         "1,2,3"},
        {"club removed with its fancier",
         {vbYes, vbYes, vbNo},
         {Vereinsfrage(verein), Vereinsbestätigung(verein), Züchterfrage(zf), fertig},
         "1,100",
         "1,3"},
        {"club confirmation answered no",
         {vbYes, vbNo, vbNo, vbNo},
         {Vereinsfrage(verein), Vereinsbestätigung(verein), Züchterfrage(z2), Züchterfrage(zf),
          fertig},
         "1,2,100",
         "1,2,3"},
        {"cancel in the club pass skips the fancier pass",
         {vbCancel},
         {Vereinsfrage(verein), fertig},
         "1,2,100",
         "1,2,3"},
        {"fancier removed",
         {vbNo, vbYes, vbYes, vbNo},
         {Vereinsfrage(verein), Züchterfrage(z2), Züchterbestätigung(z2), Züchterfrage(zf), fertig},
         "1,2,100",
         "1,3"},
        {"fancier confirmation answered no",
         {vbNo, vbYes, vbNo, vbNo},
         {Vereinsfrage(verein), Züchterfrage(z2), Züchterbestätigung(z2), Züchterfrage(zf), fertig},
         "1,2,100",
         "1,2,3"},
        {"cancel in the fancier pass",
         {vbNo, vbCancel},
         {Vereinsfrage(verein), Züchterfrage(z2), fertig},
         "1,2,100",
         "1,2,3"},
    };
    // Taken once before the loop and restored after each case, IDs included, so that every case
    // starts from the same three fanciers.
    Datenbankstand stand(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        dialoge->Antworten(fall.antworten);

        // True in the cancelled cases as well: Cancel ends the passes, but the records already
        // read stay and the closing count still comes.
        EXPECT_TRUE(Import({Kopf1, Kopf2, "301   Eins" + QString(26, u' ') + "00000",
                            Züchterzeile("01001", "Eins Eins", "5100000007000000")}));

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(VNr) FROM Vereine"), fall.vereine);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(ID) FROM Züchter"), fall.züchter);
        // An answer left over would mean that a question was not asked.
        EXPECT_TRUE(dialoge->antworten.isEmpty());
        stand.Zurücksetzen();
    }
    // Questions with No preselected, confirmations with the exclamation icon.
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbQuestion | vbDefaultButton2);
}

TEST_F(Stammdaten, a_removed_club_takes_its_fanciers_and_all_that_hangs_on_them)
{
    Testverband v(*Datenbank);
    // Both fanciers get the same set of dependent rows. The ID serves as running number too, which
    // gives each pigeon its own ring.
    for (const qint32 id : {eins, zwei}) {
        const qint32 taube = v.Taube(id, "D", 26, 1, id);
        v.Flug(1, 0, {});
        v.ZüchterImFlug(1, id);
        v.TaubeImFlug(1, id, taube);
        v.Einfügen("Uhren", {{"Flugnummer", 1}, {"ZüchterID", id}, {"Uhrnummer", 1}});
        v.Einfügen("Geldsätze", {{"Flugnummer", 1}, {"ZüchterID", id}, {"SpielNr", 1}});
        v.Einfügen("ZüchterEntfernungen", {{"ZüchterID", id}, {"OrtID", 1}, {"Entfernung", 5}});
        v.Einfügen("BGSN", {{"ZID", id}, {"Nummer", "E1234567"}});
        // Clears race 1 so that the next round can create it again. The rows entered for the race
        // stay, as the counts for the first fancier show later, so from here on they hang on the
        // fancier.
        Datenbank->Ausführen("DELETE FROM Flüge");
    }
    dialoge->Antworten({vbYes, vbYes, vbNo});

    EXPECT_TRUE(Import({Kopf1, Kopf2, "301   Eins" + QString(26, u' ') + "00000",
                        Züchterzeile("01001", "Eins Eins", "5100000007000000")}));

    for (const char* tabelle : {"Tauben", "Züchterflugdaten", "Taubenflugdaten", "Uhren",
                                "Geldsätze", "ZüchterEntfernungen"}) {
        SCOPED_TRACE(tabelle);
        EXPECT_EQ(Anzahl(*Datenbank, tabelle, "ZüchterID=?", {zwei}), 0);
        // The counter-check: the same rows of the fancier who stays must survive, or emptied
        // tables would pass as well.
        EXPECT_EQ(Anzahl(*Datenbank, tabelle, "ZüchterID=?", {eins}), 1);
    }
    // Tested apart from the loop because this table names its fancier column ZID.
    EXPECT_EQ(Anzahl(*Datenbank, "BGSN", "ZID=?", {zwei}), 0);
    EXPECT_EQ(Anzahl(*Datenbank, "BGSN", "ZID=?", {eins}), 1);
}

TEST_F(Stammdaten, a_failure_in_the_fancier_pass_brings_back_the_clubs_removed_before_it)
{
    // Makes the deletion of the foreign fancier fail. The four times Yes first remove club 2 with
    // its fancier and then lead to him, so the failure comes after the clubs and after the stored
    // records, all of which must be undone.
    Störung(*Datenbank, QStringLiteral("DELETE ON Züchter WHEN OLD.ID=%1").arg(fremd));
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    dialoge->Antworten({vbYes, vbYes, vbYes, vbYes});

    EXPECT_FALSE(Import({Kopf1, Kopf2, "301   Eins" + QString(26, u' ') + "00000",
                         Züchterzeile("01001", "Neu", "5100000007000000")}));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_TRUE(dialoge->letzterText().startsWith("Fehler 3000 ist in der Prozedur 'ImportS'"));
    EXPECT_TRUE(dialoge->letzterText().endsWith("\nDie Datenbank bleibt unverändert."));
}
