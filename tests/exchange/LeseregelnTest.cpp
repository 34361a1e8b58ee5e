/*
 * Feeds small files of hand-written lines to the importers and compares what the user would see,
 * then what the database holds, with fixed expectations. The first test walks the table that
 * Fälle() builds: the bit mask of a case says which readers get its lines, Lesen() joins them to a
 * file and calls the importer, and the shown messages followed by the query's rows must equal the
 * expected list. Two further tests concentrate on the fancier record, where GelesenesMitglied()
 * works out independently of the importer which membership number the columns give. The tests
 * share one database and one set of recorded dialogs, so each pass has to clear the messages
 * before it reads and put the database back afterwards.
 */
#include "Auflassortdatei.h"
#include "Flugdatenimportumgebung.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"

#include <algorithm>

// One table of the records and lines that the readers' own rules name: each taken as those
// rules say, each fault with their message, and where the program refuses a file before it
// changes anything instead, that refusal.

namespace {

// One bit per reader, so that a case can name several of them in one mask. The table test steps
// from Wleser to Rleser by doubling, so the values must stay consecutive powers of two; a reader
// added behind Rleser needs the loop's end moved and a branch in Lesen(), or its cases pass by
// unread.
enum Leser : unsigned {
    // Read by FlugdatenImportieren() under Wdialekt(). The table shows it stricter than the two
    // transfer readers: a letter in the clock's column is clock 3 there but refuses the file here.
    Wleser = 1,
    Fernleser = 2,
    Clubleser = 4,
    // From here on each reader has an import function of its own, which is given the database but
    // no path; Lesen() has to choose the file beforehand.
    Sleser = 8,
    Tleser = 16,
    Aleser = 32,
    Rleser = 64,
};
// The two readers for which the table expects the same results throughout, 2 | 4 = 6. Their cases
// sit apart from Wleser where the W file is treated differently, as with a blank line between
// blocks.
constexpr unsigned Transfer = Fernleser | Clubleser;
// 1 | 6 = 7: the case runs three times, once per dialect of the same import function, with one
// expected list that has to fit each of them.
constexpr unsigned Übergabe = Wleser | Transfer;

// One row of the table. The members are filled by position in Fälle(), so a new member belongs at
// the end with a default value, as `antworten` has it; otherwise the rows already written would
// shift.
struct Fall
{
    // Serves the failure output alone: together with the reader's number it tells which pass went
    // wrong. It has no influence on what is read.
    const char* name;
    // A mask of Leser bits. A bit left out means that the reader is not tried with these lines,
    // not that it would refuse them.
    unsigned leser;
    // The file's content without line ends, which Lesen() adds. An element may hold several file
    // lines, as SKopf does, and the messages count those: after SKopf and SJörg the third element
    // is "Zeile 5".
    QList<QByteArray> zeilen;
    // Run once after the import, also when the file was refused; there its rows show that nothing
    // arrived. A query that finds no row adds nothing to the compared list.
    QString abfrage;
    QStringList erwartet; // the messages shown, then the rows of the query
    // Answers to the importer's questions in the order in which they are asked. The question
    // itself counts as a shown message, so a case with an answer here also lists the question's
    // text in `erwartet`.
    QList<int> antworten = {};
};

// Starts with the line break that separates it from the reason. It closes each refusal built by
// Abgelehnt(), and the last test uses it by itself to recognise a refusal whose exact reason it
// leaves open.
const QString Unverändert = QStringLiteral("\nDie Datenbank bleibt unverändert.");

// Both places are filled by one call of arg(), so a percent sign within the reason is not taken
// for another placeholder. The file name goes through QLatin1String and therefore has to stay
// plain ASCII, while the reason may hold umlauts.
QString Abgelehnt(const char* datei, const QString& grund)
{
    return QStringLiteral("Die Datei %1 %2").arg(QLatin1String(datei), grund) + Unverändert;
}

// The name must be the one under which Lesen() writes the file for the three flight-data readers,
// because the message quotes it.
QString Wabgelehnt(const QString& grund)
{
    return Abgelehnt("W012031926_0017.D00", grund);
}

// A pigeon of Jörg's with the ring's twelve characters, clock and arrival, and from column 31
// on `rest`.
QByteArray Jörgs(const QByteArray& ring, char uhr = '0', const QByteArray& ankunft = "0000000000",
                 const QByteArray& rest = Ohne + "0A1B2C3D4E")
{
    // The key is club 01 and fancier 007, the same as in the record Jörg. The pigeon has to stand
    // in his block: under another key it would end the block and be out of order. The default
    // clock '0' means not clocked, whatever the arrival says.
    return Taube("01007", ring, "w", uhr, ankunft, rest);
}

// A club record of 41 characters. Its length matters where it is glued to the race manager, which
// ends in column 53: the refused text then reaches from column 54 to 94.
const QByteArray Klub = "801   Heimatliebe                   06013";
// The short form of a fancier record: nine characters of keys, twenty of name, sixteen of
// coordinates, 45 in all. Placed behind Jörg's records it closes his block.
const QByteArray Anna = "101008001Anna                5100000007000000";
// The same club in the form of the file S, where a club line begins with 3. Cases cut its first
// character off to see what becomes of a line without its record type.
const QByteArray SKlub = "301   Heimatliebe                   06013";
// Three file lines in one element; the last one gets its line end from Lesen(). The line after it
// is the fourth of the file, which the expected "Zeile 5" of the cases with SJörg and a new
// fancier relies on.
const QByteArray SKopf = "1012\r\n2 03  Testverband\r\n" + SKlub;
// The name holds bytes of the DOS character set, 0x94 for ö and 0xE1 for ß, so the expected "Jörg
// Weiß" also proves the conversion. The record has 59 columns: 6 of key, 20 of name, 16 of
// coordinates, 10 blanks, the status and 6 digits of membership number.
const QByteArray SJörg = "401007J\x94rg Wei\xe1           5101234507123456          0000000";
// A new fancier's line of the file S: his coordinates, then what stands after the blanks.
QByteArray Neu(const QByteArray& koordinaten, const QByteArray& rest)
{
    // Columns 1-6 are the key of club 01 and fancier 020, 7-26 the name, 27-42 the coordinates,
    // 43-52 blanks; `rest` starts in column 53 with the status, and the membership number follows.
    // A minus sign in the coordinates makes them 17 long and moves what follows by one, which one
    // case tests on purpose.
    return "401020" + QByteArray("Neu").leftJustified(20) + koordinaten + QByteArray(10, ' ') +
           rest;
}

// A site "Ort" of the file A: its longitude right-aligned in nine, then what follows it.
QByteArray Ort(const char* name, const QByteArray& länge, const QByteArray& rest)
{
    // 20 + 20 + 1 + 9 + 1 columns, then `rest`, which is complete with 12: eight of latitude, four
    // of federation number. That makes the 63 that a taken line has; "49161230000" is one short
    // and gives the length message. The constant "Ort" in the second field is what the queries
    // filter by to leave out the site already stored.
    return QByteArray(name).leftJustified(20) + QByteArray("Ort").leftJustified(20) + " " +
           länge.rightJustified(9) + " " + rest;
}

// The three time columns of a clock for which the record gave no usable times: set and check time
// fall on the release day at midnight. The check strike is a time without a day, and 1899-12-30 is
// day zero of the OLE date count, so midnight appears there with that date.
const QString Uhrzeiten = QStringLiteral("2026-05-09 00:00:00|2026-05-09 00:00:00|1899-12-30 "
                                         "00:00:00");
// One message of two lines. The comparison is of whole strings, so its CR LF has to stay exactly
// as the program shows it; other messages in the table use a bare line feed.
const QString Nullname =
    QStringLiteral("Vereins- oder Züchternummer ist gleich Null !!!\r\nZüchter "
                   "wird nicht übernommen!");
// Shown by the importers of the files A and R once for each line of the wrong length, while the
// other lines still come in. It is therefore listed as often as such lines occur, in front of the
// closing message.
const QString Satzlänge = QStringLiteral("Falsche Satzlänge!");

// Builds the whole table. The expected columns and lengths follow from the sizes of the shared
// records: Jörg has 54 characters and Uhr1 34, so the two glued together are reported as 88
// instead of 54, and Uhr1 with a pigeon record of 92 as 126. Changing the length of a shared
// record means working these numbers out again. The rows don't depend on each other, since the
// test restores the database after each pass.
QList<Fall> Fälle()
{
    // Joined with the race data, so that it lists the fanciers entered for the race and leaves out
    // those who have master data alone. With Jörg's block and another one read, it gives "7" and
    // "8".
    const QString züchter = "SELECT ZNr FROM Züchter, Züchterflugdaten WHERE ID=ZüchterID "
                            "ORDER BY ZNr";
    // The quickest sign of whether a file came in: "0" after a refusal or when no block was taken,
    // "1" when Jörg's block was.
    const QString imFlug = "SELECT Count(*) FROM Züchterflugdaten";
    // The record spreads the check over two fields. From 0905201542 and 201510 the day and the
    // later time make Kontrolle 2026-05-09 20:15:10, while the time in the first field is
    // Kontrollschlag, 20:15:42. Where a clock record refuses the file there is no row, and the
    // message stands alone in the expected list.
    const QString uhren = "SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag FROM Uhren";
    // Samples from the sixty columns of a stake record: K1 is its first three digits, SerieB its
    // last three, and Poul3 lies behind column 40, so that a record of 40 characters leaves it 0.
    // Blanks inside an amount are skipped: "1 2" is 12.
    const QString geld = "SELECT SpielNr, K1, Poul3, SerieB FROM Geldsätze ORDER BY SpielNr";
    // One row per pigeon, in the order of their IDs. Benennungen is a bit mask of the eight marks
    // from column 31 on: all set give 255, but the first four alone give 135 = 1 + 2 + 4 + 128, so
    // the bits do not simply follow the columns.
    const QString flug = "SELECT Uhrnummer, Ankunft, Benennungen, AktionSK, Sonderserie, Klasse1, "
                         "Poul1, SerieA1, SerieB1, Klasse2 FROM Taubenflugdaten ORDER BY TaubenID";
    // Leaves out pigeon 99, which SetUp() stores beforehand. The ring "  2612 412 3" shows how the
    // fields are cut: after country and year come "12 4", read without its blank as 124, and "12
    // 3", whose blank counts as a zero, 1203. With NL in front the eight digits are one number,
    // and the federation number is 0.
    const QString tauben = "SELECT Land, Verband, LfdNr, ERing FROM Tauben WHERE LfdNr<>99 ORDER "
                           "BY ID";
    // Fancier 20 is the one that Neu() writes. For a new fancier the last digit of a coordinate is
    // stored as 0, so 51012345 in the line is expected as 51012340; the fancier already stored
    // keeps his 51012345 in the case with blank coordinates.
    const QString neuerZüchter =
        "SELECT Name, Breite, Länge, MGNummer, Aktiv FROM Züchter WHERE ZNr=20";
    const QByteArray leerSpiele(40, '0');
    // Each row holds the name, the readers, the lines, the query and the expected list, with
    // answers at the end where the importer asks. An expected list that ends with a message means
    // that the query finds no row, and an empty one that there was neither a message nor a row.
    return {
        // The flight-data file W and the transfer files.
        {"a version line and a header alone are no file of its kind",
         Übergabe,
         {Version, Kopf},
         imFlug,
         {Wabgelehnt("ist keine Übergabedatei."), "0"}},
        {"a header of zeros is passed over without a question",
         Wleser,
         {Version, "000000000000000", Jörg, Uhr1},
         "SELECT Auflaß FROM Flüge",
         {"2026-05-09 07:30:00"}},
        {"a header whose release lost a digit is refused by the digits behind it",
         Wleser,
         {Version, Kopf.left(10) + Kopf.mid(11), Jörg},
         imFlug,
         {Wabgelehnt("hat in Zeile 2, Spalte 12 bis 15, keine Zahl: '000R'."), "0"}},
        {"other digits behind the header's release, which no reader reads, pass",
         Wleser,
         {Version, Kopf.left(11) + "1234" + Kopf.mid(15), Jörg, Uhr1},
         imFlug,
         {"1"}},
        {"a header of a site west of Greenwich, its longitude with the sign",
         Übergabe,
         {Version, Kopf.left(63) + "-" + Kopf.mid(63), Jörg, Uhr1},
         imFlug,
         {"1"}},
        {"a header with its site in the DOS character set, as the W export writes it",
         Übergabe,
         {Version, Kopf.left(15) + QByteArray("W\x81rzburg").leftJustified(20) + Kopf.mid(35), Jörg,
          Uhr1},
         imFlug,
         {"1"}},
        {"a line beginning with 9 or 5 at the top passes without a word",
         Wleser,
         {Version, Kopf, "9xyz", Folgeflug, Jörg, Uhr1},
         imFlug,
         {"1"}},
        {"the next-race record at the top of a transfer file is out of order",
         Transfer,
         {Version, Kopf, Folgeflug, Jörg, Uhr1},
         imFlug,
         {Reihenfolge, "1"}},
        {"a club, race-schedule or weather record at the top is out of order, once",
         Übergabe,
         {Version, Kopf, Klub, "F01090526Reims               49151230040212302", "6sonnig", Jörg,
          Uhr1},
         imFlug,
         {Reihenfolge, "1"}},
        {"without a next-race record the club record after the last block is out of order",
         Wleser,
         {Version, Kopf, Jörg, Uhr1, Klub, "802   Ost                           00123"},
         imFlug,
         {Reihenfolge, "1"}},
        {"a fancier record last in the file after another block is not read",
         Übergabe,
         {Version, Kopf, Jörg, Uhr1, Anna},
         "SELECT Count(*) FROM Züchter",
         {"1"}},
        {"another fancier's record ends the block and is out of order at the top",
         Übergabe,
         {Version, Kopf, Jörg, Taube("01008", "  260003  12", "m", '0', "0000000000"),
          Jörgs("  260004  12")},
         "SELECT Count(*) FROM Taubenflugdaten",
         {Reihenfolge, "0"}},
        {"club number 0 refuses the fancier, whose records pass without a word",
         Übergabe,
         {Version, Kopf, "100007002Null                5100000007000000101000000",
          "2000071080518300009052015422015101", Jörg, Uhr1},
         züchter,
         {Nullname, "7"}},
        {"a fancier record of nine characters: twenty zeros as name, no coordinates",
         Übergabe,
         {Version, Kopf, "101012003", "2010121"},
         "SELECT Name, Breite, Länge FROM Züchter WHERE ZNr=12",
         {"Züchter 00000000000000000000\r\nLängenkoordinate ist gleich Null!",
          "Züchter 00000000000000000000\r\nBreitenkoordinate ist gleich Null!",
          "00000000000000000000|0|0"}},
        {"a blank name gives its message and Züchter with the key",
         Übergabe,
         {Version, Kopf, "101012003" + QByteArray(20, ' ') + "5101234507123456101000000",
          "2010121"},
         "SELECT Name FROM Züchter WHERE ZNr=12",
         {"Name für den Züchter 01012 fehlt!\r\nZüchter wird mit dem Namen 'Züchter01012' "
          "übernommen.",
          "Züchter01012"}},
        {"a fancier record of 45 characters reads as one of 54",
         Übergabe,
         {Version, Kopf, Jörg.left(45), Uhr1},
         "SELECT TGesetzt FROM Züchterflugdaten",
         {"2"}},
        // Without the note his membership number is 0: the note's text is not read as it.
        {"a note after a fancier record of 45 or, west of Greenwich, 46 characters",
         Übergabe,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456\tNotiz 123456789",
          "2010121",
          "101013003" + QByteArray("Karl").leftJustified(20) + "51012345-07123456   Notiz 123456",
          "2010131"},
         "SELECT ZNr, ifnull(MGNummer, 0), Breite, Länge FROM Züchter WHERE ZNr>7 ORDER BY ZNr",
         {"12|0|51012340|7123450", "13|0|51012340|-7123450"}},
        // Digits after it stand where the full record has its membership number: the line
        // begins with the full record (west of Greenwich one column further), which is read.
        {"digits after a fancier record of 45 or, west of Greenwich, 46 characters",
         Wleser,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456\t123456789",
          "2010121",
          "101013003" + QByteArray("Karl").leftJustified(20) + "51012345-07123456   123456 Notiz",
          "2010131"},
         "SELECT ZNr, ifnull(MGNummer, 0), Breite, Länge FROM Züchter WHERE ZNr>7 ORDER BY ZNr",
         {"12|345678|51012340|7123450", "13|123456|51012340|-7123450"}},
        // The reader cuts a fancier record to 54 columns and reads its membership number from
        // columns 49-54, which no note after the short form of 45 reaches in a line of 54.
        {"a fancier line of 54 characters is the full record, a blank or a tab in column 46 too, "
         "but a note after the short record where columns 49-54 hold no number",
         Wleser,
         {Version, Kopf, "101009000Abwesend            5100000007000000 40123456",
          "101010000Tab                 5100000007000000\t40654321",
          "101011000Eins                5100000007000000140111111",
          "101012000Kurz                5100000007000000 Notiz ab", "2010121"},
         "SELECT ZNr, ifnull(MGNummer, 0) FROM Züchter WHERE ZNr>8 ORDER BY ZNr",
         {"9|123456", "10|654321", "11|111111", "12|0"}},
        // Filled up with "0" or cut to 54 characters, columns 49-54 give a number: the line is
        // the full record it begins with, refused for what it holds, not the short record with a
        // note. The transfer files' reader reads nothing after column 45: the new fancier keeps
        // the table's default.
        {"after the short record columns 49-54 giving a number out of what is no membership "
         "number",
         Wleser,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456 014321\tNotiz",
          "2010121"},
         imFlug,
         {Wabgelehnt("hat in Zeile 3, Spalte 53, einen Tabulator."), "0"}},
        {"after the short record a letter among the digits of columns 49-54",
         Wleser,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456\t01654x21",
          "2010121"},
         imFlug,
         {Wabgelehnt("hat in Zeile 3, Spalte 49 bis 54, keine Zahl: '654x21'."), "0"}},
        {"after the short record digits that the zeros filled up to 54 characters would widen",
         Wleser,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456 01 12", "2010121"},
         imFlug,
         {Wabgelehnt("hat in Zeile 3 die falsche Satzlänge: 51 statt 48 oder 54 Zeichen."), "0"}},
        {"the transfer files' reader takes the short record and reads nothing after it",
         Transfer,
         {Version, Kopf,
          "101012003" + QByteArray("Kurt").leftJustified(20) + "5101234507123456 014321\tNotiz",
          "2010121",
          "101013003" + QByteArray("Karl").leftJustified(20) + "5101234507123456\t01654x21",
          "2010131", "101014003" + QByteArray("Kuno").leftJustified(20) + "5101234507123456 01 12",
          "2010141"},
         "SELECT ZNr, quote(MGNummer) FROM Züchter WHERE ZNr>11 ORDER BY ZNr",
         {"12|0.0", "13|0.0", "14|0.0"}},
        {"a fancier record ending inside its name is refused",
         Übergabe,
         {Version, Kopf, "101012003Kurt", "2010121"},
         imFlug,
         {Wabgelehnt("hat in Zeile 3 die falsche Satzlänge: 13 statt 9 oder 29 Zeichen."), "0"}},
        {"a fancier record ending after its name: both zero messages, no coordinates",
         Übergabe,
         {Version, Kopf, "101012003Kurt" + QByteArray(16, ' '), "2010121"},
         "SELECT Name, Breite, Länge FROM Züchter WHERE ZNr=12",
         {"Züchter Kurt\r\nLängenkoordinate ist gleich Null!",
          "Züchter Kurt\r\nBreitenkoordinate ist gleich Null!", "Kurt|0|0"}},
        {"a club number with a blank in front is the club with a zero",
         Übergabe,
         {Version, Kopf, "1 1" + Jörg.mid(3), Uhr1},
         "SELECT Count(*) FROM Züchter, Züchterflugdaten WHERE ID=ZüchterID",
         {"1"}},
        {"a clock record of seven characters takes the release day without a word",
         Übergabe,
         {Version, Kopf, Jörg, "2010072"},
         uhren,
         {"2|" + Uhrzeiten}},
        {"the check date 31 February gives the clock message and keeps the set time",
         Übergabe,
         {Version, Kopf, Jörg, "201007108051830003102201542201510"},
         uhren,
         {"Daten im Uhrensatz des Züchters 01007 sind nicht korrekt!\r\nStellzeit: 08.05 "
          "18:30:00\r\nKontrollzeit: 31.02 20:15:10\r\nKontrollschlag: 20:15:42\r\nFehlerhafte "
          "Daten werden durch Auflaßdatum und 00:00:00 Uhr ersetzt!\r\nPrüfen Sie und evtl. "
          "korregieren Sie diese Daten nach der Übernahme.",
          "1|2026-05-08 18:30:00|2026-05-09 00:00:00|1899-12-30 00:00:00"}},
        {"a clock record of 34 characters ending in 1 marks remote striking",
         Wleser,
         {Version, Kopf, Jörg, Uhr1},
         "SELECT ifnull(Fernabschlag, 0) FROM Züchter",
         {"1"}},
        {"a clock record of 33 characters leaves the remote-strike mark",
         Wleser,
         {Version, Kopf, Jörg, Uhr1.left(33)},
         "SELECT ifnull(Fernabschlag, 0) FROM Züchter",
         {"0"}},
        {"the key alone as a clock record gives clock 3 on the release day",
         Transfer,
         {Version, Kopf, Jörg, "201007"},
         uhren,
         {"3|" + Uhrzeiten}},
        {"the key alone as a clock record of the W file is refused",
         Wleser,
         {Version, Kopf, Jörg, "201007"},
         uhren,
         {Wabgelehnt("hat in Zeile 4 die falsche Satzlänge: 6 statt 7 Zeichen.")}},
        {"a letter as the clock gives clock 3",
         Transfer,
         {Version, Kopf, Jörg, "201007x080518300009052015422015101"},
         uhren,
         {"3|2026-05-08 18:30:00|2026-05-09 20:15:10|1899-12-30 20:15:42"}},
        {"a letter as the clock of the W file is refused",
         Wleser,
         {Version, Kopf, Jörg, "201007x080518300009052015422015101"},
         uhren,
         {Wabgelehnt("hat in Zeile 4, Spalte 7, keine Zahl: 'x'.")}},
        {"times beginning with a letter are none",
         Transfer,
         {Version, Kopf, Jörg, "2010071X80518300009052015422015101"},
         uhren,
         {"1|" + Uhrzeiten}},
        {"times beginning with a letter in the W file are refused",
         Wleser,
         {Version, Kopf, Jörg, "2010071X80518300009052015422015101"},
         uhren,
         {Wabgelehnt("hat in Zeile 4, Spalte 8 bis 17, keine Zahl: 'X805183000'.")}},
        {"blank and star lines between blocks pass",
         Transfer,
         {Version, Kopf, Jörg, "", "*Kommentar", "   ", Anna,
          Taube("01008", "  260001  12", "m", '0', "0000000000")},
         züchter,
         {"7", "8"}},
        {"a blank line in the W file is out of order",
         Wleser,
         {Version, Kopf, Jörg, "", "*Kommentar", "   ", Anna,
          Taube("01008", "  260001  12", "m", '0', "0000000000")},
         züchter,
         {Reihenfolge, "7", "8"}},
        // The W file's reader passes over the line in the header's place, the transfer files'
        // reader an empty or star line at the top: the header comes after them out of order.
        {"an empty line before the header: the header is out of order, the fanciers are taken",
         Übergabe,
         {Version, "", Kopf, Jörg, Uhr1},
         imFlug,
         {Reihenfolge, "1"}},
        {"a second version line before the header: the header is out of order, the fanciers are "
         "taken",
         Übergabe,
         {Version, Version, Kopf, Jörg, Uhr1},
         imFlug,
         {Reihenfolge, "1"}},
        {"a fancier record that lost its type after an empty line is refused by its own line",
         Übergabe,
         {Version, "", Jörg.mid(1), Uhr1, Anna, "2010081"},
         imFlug,
         {Wabgelehnt("hat in Zeile 3, Spalte 1, keine Satzart: '0'."), "0"}},
        {"without version line and header the first line is read at once",
         Transfer,
         {Jörg, Uhr1},
         imFlug,
         {"1"}},
        {"without version line and header the W file's first line is taken for the header",
         Wleser,
         {Jörg, Uhr1},
         imFlug,
         {Reihenfolge, "0"}},
        {"a fancier record alone is read, its block empty", Transfer, {Jörg}, imFlug, {"1"}},
        {"blanks as the electronic ring are none: a known pigeon keeps his",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  261234  99", '0', "0000000000", Ohne + "          ")},
         "SELECT ERing FROM Tauben WHERE LfdNr=99",
         {"1111111111"}},
        {"a pigeon record of 82 characters has no electronic ring; one of six or eight "
         "characters comes as written",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  261234  97", '0', "0000000000", Ohne),
          Jörgs("  261234  96", '0', "0000000000", Ohne + "ABCDEF"),
          Jörgs("  261234  95", '0', "0000000000", Ohne + "0A1B2C3D")},
         tauben,
         {"D|1234|97|FFFFFFFFFF", "D|1234|96|ABCDEF", "D|1234|95|0A1B2C3D"}},
        {"ring markers 0, 00, D0, X, X0 and blanks are German, a lower-case a Austrian",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs(" 0261234 091"), Jörgs("00261234 092"), Jörgs("D0261234 093"),
          Jörgs(" X261234 094"), Jörgs("X0261234 095"), Jörgs("a 261234  90"),
          Jörgs("NL2601234567")},
         "SELECT Land, Verband, LfdNr FROM Tauben WHERE LfdNr<>99 ORDER BY ID",
         {"D|1234|91", "D|1234|92", "D|1234|93", "D|1234|94", "D|1234|95", "A|1234|90",
          "NL|0|1234567"}},
        {"running number 12, blank, 3 is 1203; a federation number's blank is skipped",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  2612 412 3")},
         "SELECT Verband, LfdNr FROM Tauben WHERE LfdNr<>99",
         {"124|1203"}},
        {"clock digit 0 or a blank: not clocked",
         Übergabe,
         {Version, Kopf, Jörg, Uhr1, Jörgs("  261234  90", '0', "0905140509"),
          Jörgs("  261234  91", ' ', "0905140509")},
         "SELECT Uhrnummer, Ankunft FROM Taubenflugdaten ORDER BY TaubenID",
         {"0|Null", "0|Null"}},
        {"an arrival at hour 25 gives its message and is not clocked",
         Übergabe,
         {Version, Kopf, Jörg, Uhr1, Jörgs("  261234  90", '1', "0905250509")},
         "SELECT Uhrnummer, Ankunft FROM Taubenflugdaten",
         {"Aunkunftdatum oder Zeit haben falsches Format!\r\nZüchter: 01007\r\nTaube:   261234  "
          "90w\r\nAnkunft: 09.05 25:05:09\r\nTaube wird als nicht konstatiert gekennzeichnet!",
          "0|Null"}},
        {"nomination marks: letters and digits 1 to 9 set, blank, 0 and hyphen clear",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  261234  90", '0', "0000000000", "Vv19 0- " + Ohne.mid(8)),
          Jörgs("  261234  91", '0', "0000000000", "V W P M " + Ohne.mid(8)),
          Jörgs("  261234  92", '0', "0000000000", "11111111" + Ohne.mid(8)),
          Jörgs("  261234  93", '0', "0000000000", "        " + Ohne.mid(8))},
         "SELECT Benennungen FROM Taubenflugdaten ORDER BY TaubenID",
         {"135", "45", "255", "0"}},
        {"a pigeon record ending after column 42 has no stakes, after 50 only game 1",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  261234  90", '0', "0000000000", "        0312"),
          Jörgs("  261234  91", '0', "0000000000",
                "        0000"
                "11111 07")},
         flug,
         {"0|Null|0|3|12|0|0|0|0|0", "0|Null|0|0|0|1|1|1|7|0"}},
        {"a letter in a money game is refused",
         Übergabe,
         {Version, Kopf, Jörg, Jörgs("  261234  90", '0', "0000000000", Ohne.left(12) + "x")},
         flug,
         {Wabgelehnt("hat in Zeile 4, Spalte 43, keine Zahl: 'x'.")}},
        {"a stake record of sixty zeros, or of game 0, 6, 9 or a blank, changes nothing",
         Übergabe,
         {Version, Kopf, Jörg, "4010073" + QByteArray(60, '0'), "4010070" + QByteArray(60, '1'),
          "4010076" + QByteArray(60, '1'), "4010079" + QByteArray(60, '1'),
          "401007 " + QByteArray(60, '1')},
         geld,
         {}},
        {"a stake record whose only amount is SerieB is taken, one of 40 characters filled up "
         "with zeros, an amount with a blank inside read whole",
         Übergabe,
         {Version, Kopf, Jörg, "4010072" + QByteArray(57, '0') + "001",
          "4010071005" + QByteArray(30, '1'), "40100731 2" + QByteArray(57, '0')},
         geld,
         {"1|5|0|0", "2|0|0|1", "3|12|0|0"}},
        {"a membership number wider than its field is refused, and the message says so",
         Wleser,
         {Version, Kopf, Jörg.left(48) + "1234567", Uhr1},
         imFlug,
         {Wabgelehnt("hat in Zeile 3 die falsche Satzlänge: 55 statt 54 Zeichen. Eine Zahl, "
                     "breiter als ihr Feld, verschiebt die Spalten dahinter."),
          "0"}},
        {"a membership number wider than its field where no reader reads it is taken",
         Transfer,
         {Version, Kopf, Jörg.left(48) + "1234567"},
         imFlug,
         {"1"}},
        {"a blank after the membership number is no wider number",
         Übergabe,
         {Version, Kopf, Jörg + " ", Uhr1},
         imFlug,
         {"1"}},
        {"a letter as the game is refused",
         Übergabe,
         {Version, Kopf, Jörg, "401007x" + QByteArray(60, '1')},
         geld,
         {Wabgelehnt("hat in Zeile 4, Spalte 7, keine Zahl: 'x'.")}},
        {"a tab after a fancier record and after a pigeon record",
         Übergabe,
         {Version, Kopf, Jörg + "\t", Jörgs("  261234  90") + "\tKontrolle"},
         "SELECT Count(*) FROM Taubenflugdaten",
         {"1"}},
        // A line break lost: the second record would be dropped without a word.
        {"a clock record and a pigeon record on one line are refused",
         Übergabe,
         {Version, Kopf, Jörg, Uhr1 + Jörgs("  261234  90")},
         imFlug,
         {Wabgelehnt("hat in Zeile 4 die falsche Satzlänge: 126 statt 34 Zeichen. Nach Spalte 34 "
                     "geht die Zeile ohne Leerzeichen weiter."),
          "0"}},
        {"a clock record of 33 characters and a stake record on one line are refused",
         Übergabe,
         {Version, Kopf, Jörg, Uhr1.left(33) + "4010073" + QByteArray(57, '0') + "005"},
         imFlug,
         {Wabgelehnt("hat in Zeile 4 die falsche Satzlänge: 100 statt 34 Zeichen. Nach Spalte 34 "
                     "geht die Zeile ohne Leerzeichen weiter."),
          "0"}},
        {"a clock record and the next-race record on one line are refused",
         Wleser,
         {Version, Kopf, Jörg, Uhr1 + Folgeflug},
         imFlug,
         {Wabgelehnt("hat in Zeile 4 die falsche Satzlänge: 88 statt 34 Zeichen. Nach Spalte 34 "
                     "geht die Zeile ohne Leerzeichen weiter."),
          "0"}},
        {"a fancier record and his clock record on one line are refused",
         Übergabe,
         {Version, Kopf, Jörg + Uhr1, Uhr1},
         imFlug,
         {Wabgelehnt("hat in Zeile 3 die falsche Satzlänge: 88 statt 54 Zeichen. Nach Spalte 54 "
                     "geht die Zeile ohne Leerzeichen weiter."),
          "0"}},
        {"a race manager of the usual form with a club record glued to it is refused",
         Wleser,
         {Version, Kopf, Jörg, Uhr1, Folgeflug.trimmed() + Klub},
         "SELECT Count(*) FROM Flugleiter",
         {Wabgelehnt("hat in Zeile 5, Spalte 54 bis 94, nach der Flugleiternummer ohne "
                     "Leerzeichen weiteren Text: '" +
                     QString::fromLatin1(Klub) + "'."),
          "0"}},
        {"a note a blank sets apart from the race manager is free, in any code page",
         Wleser,
         {Version, Kopf, Jörg, Uhr1, Folgeflug + "Notiz\t\x81"},
         "SELECT Nummer FROM Flugleiter",
         {"012-2023"}},
        {"a race manager of another form is read to the line's end",
         Wleser,
         {Version, Kopf, Jörg, Uhr1, Folgeflug.left(45) + "12-2023 Lehmann"},
         "SELECT Nummer FROM Flugleiter",
         {"12-2023 Lehmann"}},
        {"the digits before the membership number, which no reader reads, may be 0",
         Übergabe,
         {Version, Kopf, Jörg.left(45) + "000" + Jörg.mid(48), Uhr1},
         imFlug,
         {"1"}},
        {"a letter before the membership code shows a shifted record",
         Übergabe,
         {Version, Kopf, Jörg.left(45) + "x01" + Jörg.mid(48), Uhr1},
         imFlug,
         {Wabgelehnt("hat in Zeile 3, Spalte 46, keine Zahl: 'x'."), "0"}},
        {"a line of any first character after the next-race record passes",
         Wleser,
         {Version, Kopf, Jörg, Uhr1, Folgeflug, "# Ende",
          "\x8e"
          "nderungen",
          "0 Ende"},
         imFlug,
         {"1"}},
        {"a file that ends with its first fancier record is refused",
         Wleser,
         {Version, Kopf, Jörg},
         imFlug,
         {Wabgelehnt("ist unvollständig: sie endet in Zeile 3 mit einem Züchtersatz, dem kein "
                     "weiterer Satz folgt."),
          "0"}},
        {"a file cut inside its first fancier record is refused",
         Wleser,
         {Version, Kopf, Jörg.left(29)},
         imFlug,
         {Wabgelehnt("ist unvollständig: sie endet in Zeile 3 mit einem Züchtersatz, dem kein "
                     "weiterer Satz folgt."),
          "0"}},

        // The association file S.
        {"a fancier line trimmed to 53 characters leaves the membership number",
         Sleser,
         {SKopf, SJörg, Neu("5101234507123456", "2      ")},
         neuerZüchter,
         {"1 Vereine und 2 Züchter wurden übernommen.", "Neu|51012340|7123450|0|2"}},
        {"a blank status is 1",
         Sleser,
         {SKopf, SJörg, Neu("5101234507123456", " 000042")},
         neuerZüchter,
         {"1 Vereine und 2 Züchter wurden übernommen.", "Neu|51012340|7123450|42|1"}},
        {"a western longitude takes its sign and moves the status and membership number",
         Sleser,
         {SKopf, SJörg, Neu("51012345-07123456", "0000042")},
         neuerZüchter,
         {"1 Vereine und 2 Züchter wurden übernommen.", "Neu|51012340|-7123450|42|0"}},
        {"a status that is no digit refuses the file",
         Sleser,
         {SKopf, SJörg, Neu("5101234507123456", "x000042")},
         neuerZüchter,
         {Abgelehnt("S01203.D00", "hat in Zeile 5, Spalte 53, keine Zahl: 'x'.")}},
        {"an empty line and lines of any other first character but a digit pass",
         Sleser,
         {"# Stand 2026", SKopf, "", "----------", SJörg,
          "\x8e"
          "ltere Mitglieder"},
         "SELECT Name FROM Züchter WHERE ZNr=7",
         {"1 Vereine und 1 Züchter wurden übernommen.", "Jörg Weiß"}},
        {"a club line that lost its record type passes without a word; No keeps its club",
         Sleser,
         {"1012", "2 03  Testverband", SKlub.mid(1), SJörg},
         "SELECT Count(*) FROM Vereine",
         {Vereinsfrage("1 Heimatliebe"), "1 Züchter wurden übernommen.", "2"},
         {vbNo}},
        {"a fancier line that lost its record type passes without a word; No keeps him",
         Sleser,
         {SKopf, SJörg.mid(1), Neu("5101234507123456", "0000042")},
         "SELECT ZNr, Name FROM Züchter ORDER BY ZNr",
         {Züchterfrage("01 007 Jörg Weiß"), "1 Vereine und 1 Züchter wurden übernommen.",
          "7|Jörg Weiß", "20|Neu"},
         {vbNo}},
        {"lines of a digit that is no record type pass without a word",
         Sleser,
         {SKopf, "0", SJörg, "5 Ende der Datei", "9999"},
         "SELECT Count(*) FROM Vereine",
         {"1 Vereine und 1 Züchter wurden übernommen.", "2"}},
        {"a regional record of blanks reads as 0, which changes nothing",
         Sleser,
         {"1   ", "2 03  Testverband", SKlub, SJörg},
         "SELECT KVNr, RVNr FROM RV",
         {"1 Vereine und 1 Züchter wurden übernommen.", "12|3"}},
        {"lines indented by blanks are trimmed and read",
         Sleser,
         {"  1012", " 2 03  Testverband", "   " + SKlub + "  ", "    " + SJörg},
         "SELECT Name FROM Züchter WHERE ZNr=7",
         {"1 Vereine und 1 Züchter wurden übernommen.", "Jörg Weiß"}},
        {"a club line without federation number keeps the stored one",
         Sleser,
         {SKopf, "301   Heimatliebe", SJörg},
         "SELECT Name, Verband FROM Vereine WHERE VNr=1",
         {"2 Vereine und 1 Züchter wurden übernommen.", "Heimatliebe|6013"}},
        {"blank loft coordinates give the coordinate messages and keep the stored ones",
         Sleser,
         {SKopf, SJörg.left(26) + QByteArray(26, ' ') + "0000042"},
         "SELECT Breite, Länge, MGNummer FROM Züchter WHERE ZNr=7",
         {"Züchter Jörg Weiß\r\nLängenkoordinate ist gleich Null!",
          "Züchter Jörg Weiß\r\nBreitenkoordinate ist gleich Null!",
          "1 Vereine und 1 Züchter wurden übernommen.", "51012345|7123456|42"}},
        {"a fancier line of his number and name alone is a new fancier without coordinates",
         Sleser,
         {SKopf, SJörg, "401020Neu"},
         neuerZüchter,
         {"Züchter Neu\r\nLängenkoordinate ist gleich Null!",
          "Züchter Neu\r\nBreitenkoordinate ist gleich Null!",
          "1 Vereine und 2 Züchter wurden übernommen.", "Neu|0|0|0|1"}},
        {"a record type that lost its blank is refused",
         Sleser,
         {"1012", "203  Testverband"},
         neuerZüchter,
         {Abgelehnt("S01203.D00", "hat in Zeile 2, Spalte 1 bis 2, nicht '2 ': '20'.")}},
        {"numbers padded with blanks and a tab after the record",
         Sleser,
         {"1 12", "2  3  Testverband", "3 1   Heimatliebe                      13\t",
          "4 1  7J\x94rg Wei\xe1           5101234507123456          0   123\tNeu"},
         "SELECT VNr, ZNr, MGNummer, Breite FROM Züchter WHERE ZNr=7",
         {"1 Vereine und 1 Züchter wurden übernommen.", "1|7|123|51012340"}},
        {"a character lost from the name of a fancier west of Greenwich is refused where his "
         "latitude's eighth digit shows it",
         Sleser,
         {SKopf, SJörg,
          "401020" + QByteArray("Neu").leftJustified(19) + "51012345-07123456" +
              QByteArray(10, ' ') + "0000042"},
         neuerZüchter,
         {Abgelehnt("S01203.D00", "hat in Zeile 5, Spalte 34, keine Ziffer: '-'.")}},

        // The pigeon file T.
        {"no electronic ring: blanks, eight or ten zeros, one beginning with 40; six and eight "
         "characters stay as written",
         Tleser,
         {"001007  2612340001w", "001007  2612340002w  00000000", "001007  2612340003w0000000000",
          "001007  2612340004w40ABCDEF12", "001007  2612340005w    abcdef",
          "001007  2612340006w  0A1B2C3D"},
         tauben,
         {"D|1234|1|FFFFFFFFFF", "D|1234|2|FFFFFFFFFF", "D|1234|3|FFFFFFFFFF",
          "D|1234|4|FFFFFFFFFF", "D|1234|5|ABCDEF", "D|1234|6|0A1B2C3D"}},
        {"numbers padded with blanks and a tab after the record",
         Tleser,
         {"0 1  7  26  12  11w0A1B2C3D4E\t", "0 1  7NL26 1234567m          \t"},
         tauben,
         {"D|12|11|0A1B2C3D4E", "NL|0|1234567|FFFFFFFFFF"}},
        {"an electronic ring of seven characters is refused",
         Tleser,
         {"001007  2612340007w   ABCDEFA"},
         tauben,
         {Abgelehnt("T01203.D00",
                    "hat in Zeile 1, Spalte 20 bis 29, keinen elektronischen Ring: 'ABCDEFA'.")}},
        {"a running number wider than its field is refused, and the message says so",
         Tleser,
         {"001007  26123412345w0A1B2C3D4E"},
         tauben,
         {Abgelehnt("T01203.D00", "hat in Zeile 1 die falsche Satzlänge: 30 statt höchstens 29 "
                                  "Zeichen. Eine Zahl, breiter als ihr Feld, verschiebt die "
                                  "Spalten dahinter.")}},
        {"lines indented by blanks are trimmed and read, a note after the record is free",
         Tleser,
         {"  001007  2612340001w  0A1B2C3D", "001007  2612340002w0A1B2C3D4E Notiz\t1"},
         tauben,
         {"D|1234|1|0A1B2C3D", "D|1234|2|0A1B2C3D4E"}},
        {"two pigeons on one line are refused",
         Tleser,
         {"001007  2612340003w", "001007  2612340001w0A1B2C3D4E001007  2612340002w"},
         tauben,
         {Abgelehnt("T01203.D00", "hat in Zeile 2 die falsche Satzlänge: 48 statt höchstens 29 "
                                  "Zeichen. Nach Spalte 29 geht die Zeile ohne Leerzeichen "
                                  "weiter.")}},
        {"an empty line passes, a line of another type is unknown",
         Tleser,
         {"", "1xyz", "001007NL2612345678m"},
         tauben,
         {"Unbekannter Datensatz!", "NL|0|12345678|FFFFFFFFFF"}},

        // The release-site file A.
        {"an empty line and lines of 62 and 64 characters have the wrong length, blanks after "
         "column 63 are trimmed",
         Aleser,
         {Ort("Lang", "04031230", "491612300007   "), "", Ort("Kurz", "04031230", "49161230000"),
          Ort("West", "-00573400", "4450210000071")},
         "SELECT Name, Länge, VID FROM Orte WHERE Platz='Ort'",
         {Satzlänge, Satzlänge, Satzlänge,
          "Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 1\nKoordinaten "
          "aktualisiert bei: 0",
          "Lang|4031230|7"}},
        {"coordinates padded with blanks instead of zeros, a blank inside the federation number",
         Aleser,
         {Ort("Polster", "  4031230", "491612300 17"), Ort("West", "  -573400", "44502100  07")},
         "SELECT Name, Länge, Breite, VID FROM Orte WHERE Platz='Ort'",
         {"Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 2\nKoordinaten "
          "aktualisiert bei: 0",
          "Polster|4031230|49161230|17", "West|-573400|44502100|7"}},
        {"a tab or a note after the site gives the line the wrong length",
         Aleser,
         {Ort("Tab", "04031230", "491612300007\t"), Ort("Notiz", "04031230", "491612300007 Notiz"),
          Ort("Lang", "04031230", "4916123000077\t"), Ort("Gut", "04031230", "491612300007")},
         "SELECT Name, VID FROM Orte WHERE Platz='Ort'",
         {Satzlänge, Satzlänge, Satzlänge,
          "Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 1\nKoordinaten "
          "aktualisiert bei: 0",
          "Gut|7"}},
        {"two sites on one line have the wrong length; the sites around it come in",
         Aleser,
         {Ort("Drei", "04051230", "49181230"),
          Ort("Eins", "04031230", "491612300007") + Ort("Zwei", "04041230", "491712300008"),
          Ort("Vier", "04061230", "491912300009")},
         "SELECT Name FROM Orte WHERE Platz='Ort' ORDER BY ID",
         {Satzlänge,
          "Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 2\nKoordinaten "
          "aktualisiert bei: 0",
          "Drei", "Vier"}},
        {"a western longitude with its minus sign",
         Aleser,
         {Ort("West", "-00573400", "445021000007")},
         "SELECT Name, Länge, VID FROM Orte WHERE Platz='Ort'",
         {"Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 1\nKoordinaten "
          "aktualisiert bei: 0",
          "West|-573400|7"}},
        {"a file of nothing but an empty line is an empty file",
         Aleser,
         {""},
         "SELECT Count(*) FROM Orte",
         {"Datei ist keine gültige Auflasortdatei oder sie ist leer!\nPrüfen Sie evtl. mit "
          "einem Editor-Programm das Format dieser Datei. ",
          "1"}},

        // The race-schedule file R.
        {"an empty line has the wrong length; the races around it come in",
         Rleser,
         {"3 Neustadt            15052606301021029300051133400", "",
          "4 Neustadt            220599063010 1029300051133400"},
         "SELECT Nummer, Auflaß, Medaille FROM Flüge ORDER BY Nummer",
         {"Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?", Satzlänge,
          "Import des Reiseplans wurde abgeschlossen.", "3|2026-05-15 06:30:00|2",
          "4|2099-05-22 06:30:00|0"},
         {vbYes}},
        {"coordinates padded with blanks; a tab or a note after the race gives the wrong length",
         Rleser,
         {"3 Neustadt            1505260630102   9293051133400",
          "4 Neustadt            1505260630102   9293051133400\t",
          "5 Neustadt            1505260630102   9293051133400 Notiz"},
         "SELECT Nummer, Länge, Breite FROM Flüge, Orte WHERE OrtID=Orte.ID",
         {"Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?", Satzlänge,
          Satzlänge, "Import des Reiseplans wurde abgeschlossen.", "3|92930|51133400"},
         {vbYes}},
        {"two races on one line have the wrong length; the races around it come in",
         Rleser,
         {"3 Neustadt            15052606301021029300051133400",
          "4 Neustadt            22052606301021029300051133400"
          "5 Neustadt            29052606301021029300051133400",
          "6 Neustadt            05062606301021029300051133400"},
         "SELECT Nummer FROM Flüge ORDER BY Nummer",
         {"Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?", Satzlänge,
          "Import des Reiseplans wurde abgeschlossen.", "3", "6"},
         {vbYes}},
        // Not a race schedule emptied for a file without a line of its length.
        {"a file of two races on one line is refused by that line",
         Rleser,
         {"3 Neustadt            15052606301021029300051133400"
          "4 Neustadt            22052606301021029300051133400"},
         "SELECT Nummer FROM Flüge",
         {Abgelehnt("R01203.D00",
                    "hat in Zeile 1 zwei Sätze in einer Zeile: der zweite beginnt in Spalte 52."),
          "1"}},
        {"a line of another length has the wrong length; the races around it come in",
         Rleser,
         {"3 Neustadt            15052606301021029300051133400",
          "4 Neustadt            2205260630101029300051133400"},
         "SELECT Nummer FROM Flüge",
         {"Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?", Satzlänge,
          "Import des Reiseplans wurde abgeschlossen.", "3"},
         {vbYes}},
    };
}

// The fixture behind the three tests. It adds a known pigeon to the base class's database and
// hides behind Lesen() how the importers differ in the way they are called.
class Leseregeln : public Flugdatenimporttest
{
protected:
    // Runs before each test, so the pigeon added here belongs to the state that the tests record
    // and return to.
    void SetUp() override
    {
        // Has to come first: the next statement already dereferences Datenbank.
        Flugdatenimporttest::SetUp();
        // Pigeon 99 carries an electronic ring so that a case can show that blanks in the file
        // don't overwrite it: after the import it must still be 1111111111. Its ring number is
        // also why the queries on pigeons exclude LfdNr 99.
        Testverband(*Datenbank)
            .Taube(jörg, "D", 26, 1234, 99, {{"Geschlecht", "w"}, {"ERing", "1111111111"}});
    }

    // Reads the lines (each ended by CR LF) as the file of that reader.
    void Lesen(unsigned leser, const QList<QByteArray>& zeilen)
    {
        // Bytes, not text: the lines hold characters of the DOS character set, and a detour over
        // QString could change them before the importer sees them.
        QByteArray inhalt;
        // The last line gets its CR LF too, so no case covers a file that stops without a line
        // end. An empty element becomes an empty line, and an element with CR LF inside becomes
        // several lines.
        for (const QByteArray& zeile : zeilen)
            inhalt += zeile + "\r\n";
        // Expects exactly one reader. A mask of several bits, such as Übergabe, matches no branch,
        // and since there is no default the file would not be read at all; the callers therefore
        // pass single bits.
        switch (leser) {
        case Wleser:
        case Fernleser:
        case Clubleser:
            // The three flight-data readers share one function, and the dialect passed to it makes
            // the difference. They also share the file name, so one expected refusal from
            // Wabgelehnt() fits each of them.
            FlugdatenImportieren(*Datenbank, Datei(QStringLiteral("W012031926_0017.D00"), inhalt),
                                 leser == Wleser      ? Wdialekt()
                                 : leser == Fernleser ? Fernabschlagdialekt()
                                                      : Clubabschlagdialekt());
            return;
        case Sleser:
            // The choice has to be set before the import, because ImportS() gets no path. The name
            // has to agree with the "S01203.D00" that the expected refusals quote; the same holds
            // for the files T and R below.
            Wählen(Datei(QStringLiteral("S01203.D00"), inhalt));
            ImportS(*Datenbank);
            return;
        case Tleser:
            // A pigeon of this file is given with its owner's key, club 01 and fancier 007 in the
            // table, and no fancier record comes with it: the owner has to be in the database from
            // SetUp() on.
            Wählen(Datei(QStringLiteral("T01203.D00"), inhalt));
            ImportT(*Datenbank);
            return;
        case Aleser:
            // In the table a line of the wrong length costs that line and not the file, so no case
            // here expects a refusal that quotes this name.
            Wählen(Datei(QStringLiteral("A01203.D00"), inhalt));
            ImportA(*Datenbank);
            return;
        case Rleser:
            // This import asks whether to delete the races stored so far; cases that get as far as
            // that question need a vbYes in their answers. The file refused for two races on one
            // line is turned away before the question, and the stored race is still there.
            Wählen(Datei(QStringLiteral("R01203.D00"), inhalt));
            ImportR(*Datenbank);
            return;
        }
    }
};

} // namespace

// Runs each case once for each reader of its mask and compares messages and rows as one list. Both
// have to match in content, number and order, so an additional message fails a case just as a
// missing one does.
TEST_F(Leseregeln, every_record_the_readers_rules_name_comes_in_as_they_say_or_is_refused)
{
    // Taken after SetUp(), so that the state returned to includes pigeon 99. Created once, before
    // the first import changes anything.
    Datenbankstand stand(*Datenbank);
    // The temporary list lives until the loop ends, so the reference to a row stays valid
    // throughout the body.
    for (const Fall& fall : Fälle()) {
        // Goes through the single bits 1, 2, 4 up to 64 and ends when the doubling gives 128. The
        // variable is a plain unsigned because the shifted value would not convert back to the
        // enumeration by itself.
        for (unsigned leser = Wleser; leser <= Rleser; leser <<= 1) {
            if (!(fall.leser & leser))
                continue;
            // Names the pass in the output of a failure, for example with "/ 4" at the end for
            // Clubleser. Without the number the three runs of a case for Übergabe could not be
            // told apart.
            SCOPED_TRACE(std::string(fall.name) + " / " + std::to_string(leser));
            // The recorded dialogs outlive the pass; messages of the previous one would otherwise
            // stand at the front of this comparison.
            dialoge->meldungen.clear();
            // An import that asks fewer questions than expected leaves answers in the queue, and
            // they would then answer the questions of the next case.
            dialoge->antworten.clear();
            // Filled anew for each reader, since an import takes the answers out of the queue.
            for (const int antwort : fall.antworten)
                dialoge->antworten.enqueue(antwort);

            // The database is in its recorded state here, whatever the pass before did to it.
            Lesen(leser, fall.zeilen);

            // An expectation and not an assertion: a failing case must not keep the rest of the
            // table from running, nor skip the reset below.
            EXPECT_EQ(dialoge->texte() + Abfrage(fall.abfrage), fall.erwartet);
            // Comes after the query, which has to see what the import stored, and before the next
            // reader, for which the same fancier or pigeon must not be known already.
            stand.Zurücksetzen();
        }
    }
}

namespace {

// The membership number as the reader takes a fancier record: the line filled up on the right
// with "0" or cut to 54 characters (55 behind a western longitude's sign, `versatz` 1), the number
// value of its last six columns: blanks skipped wherever they stand, then a leading sign, digits
// and one decimal point, up to the first other character; 0 where no digit leads.
double GelesenesMitglied(const QByteArray& zeile, int versatz = 0)
{
    // Collects the characters that count as the number, without the blanks; converted only when
    // the loop has ended.
    QByteArray zahl;
    bool punkt = false;
    // The third argument makes leftJustified() cut as well as fill. The short record with a blank
    // and "123456789" has 55 characters: the 9 falls away and the last six are 345678. The line
    // ending in " 01 12" has 51: three zeros are added, the last six are " 12000", and the 12
    // becomes 12000.
    for (const char c : zeile.leftJustified(54 + versatz, '0', true).right(6)) {
        // Skipped between digits as well as in front, so "65 321" gives 65321 and not 65.
        if (c == ' ')
            continue;
        // Accepted as the first character alone: "-54321" is a negative number, while in "65-321"
        // the sign ends the number and 65 remains.
        if (zahl.isEmpty() && (c == '-' || c == '+'))
            zahl += c;
        else if (c >= '0' && c <= '9')
            zahl += c;
        else if (c == '.' && !punkt) {
            // Remembered so that a second point ends the number; "65.321" is read as a fraction.
            punkt = true;
            zahl += c;
        } else
            break;
    }
    // Tells a number from nothing: for a note, `zahl` stays empty, and for a sign without digits
    // the conversion fails as well.
    bool gelesen = false;
    // Works with the decimal point of the C locale, so the language set on the machine has no
    // influence on the result.
    const double wert = zahl.toDouble(&gelesen);
    // No number and a written 0 give the same result; a caller who has to tell them apart must
    // look at the columns, as the last test does.
    return gelesen ? wert : 0.0;
}

} // namespace

// A line that begins with a full fancier record (columns 46-48 not read) is that record,
// whatever follows it: the new fancier gets the membership number of columns 49-54. Only where
// the first 54 characters are no full record is the rest a note after the short record.
TEST_F(Leseregeln, a_line_that_begins_with_a_full_fancier_record_is_read_as_it_whatever_follows)
{
    // Exactly 45 characters, so whatever a case appends starts in column 46. Club 06 and fancier
    // 033 are the key that the following clock record repeats.
    const QByteArray xaver = "106033001Xaver Xylander      5012345008123450";
    // Each line is written out with the number expected from it, worked out by hand and not by the
    // helper, so that the helper itself can be held against it.
    const struct
    {
        // Shown when a line fails; it describes what follows the first 45 characters.
        const char* name;
        // The complete fancier line as it stands in the file, without its line end.
        QByteArray zeile;
        // A whole number, as six digits hold no more than 999999 and compare exactly with the
        // helper's double. 0 stands for a note that gives no number.
        qint64 mitglied;
    } fälle[] = {
        {"a note after two blanks", xaver + " 01654321  Notiz", 654321},
        {"a tab in column 46", xaver + "\t01654321  Notiz", 654321},
        {"a note after a tab", xaver + " 01654321\tNotiz", 654321},
        {"a tab in column 46 and a note after a tab", xaver + "\t01654321\tNotiz", 654321},
        {"a number after a blank", xaver + " 01654321 99", 654321},
        {"a tab in column 46 and a number after a blank", xaver + "\t01654321 99", 654321},
        {"blanks in columns 46-48", xaver + "   654321  Notiz", 654321},
        {"blanks in columns 46-48 and a number after a blank", xaver + "   654321 99", 654321},
        {"a note right after it", xaver + " 01654321Notiz", 654321},
        {"the short record, a blank and nine digits", xaver + " 123456789", 345678},
        {"the short record, a tab and nine digits", xaver + "\t123456789", 345678},
        {"the short record and a note", xaver + " Notiz zum Verein 123456", 0},
        {"the short record and a note of digits and text", xaver + "\t12 Notiz 3456", 0},
    };
    // Recorded before the first line is read, while fancier 33 has not been imported yet.
    Datenbankstand stand(*Datenbank);
    // The lines differ from column 46 on and nowhere else, so a different result can come from
    // nothing but that part.
    for (const auto& fall : fälle) {
        // Ends with the pass, so a failure names its own line and not the earlier ones.
        SCOPED_TRACE(fall.name);
        // Checks the helper before the importer. The next test takes the helper's result as its
        // standard for lines without a hand-written number, so a mistake there would otherwise go
        // unnoticed; it ends the test at once.
        ASSERT_EQ(GelesenesMitglied(fall.zeile), fall.mitglied);
        // Messages have to go before each import because the comparison below expects none.
        // Answers are not cleared, since this test queues none.
        dialoge->meldungen.clear();

        // The clock record behind the fancier is needed: a W file that ends with its first fancier
        // record is refused as incomplete, whatever his line holds. Its key 06 033 has to match
        // his, so that it belongs to his block.
        Lesen(Wleser, {Version, Kopf, fall.zeile, "2060331"});

        // The expected list is the one row, so a message of any kind fails the line too. The name
        // proves that the columns before the number stayed in place, and the -1 makes a missing
        // number distinguishable from a stored 0.
        EXPECT_EQ(dialoge->texte() +
                      Abfrage("SELECT Name, ifnull(MGNummer, -1) FROM Züchter WHERE ZNr=33"),
                  QStringList{"Xaver Xylander|" + QString::number(fall.mitglied)});
        // Without it the next line would meet Xaver as a fancier already known, with the number of
        // the line before.
        stand.Zurücksetzen();
    }
}

// Every shape of a fancier line from column 46 on, a blank or a tab there (the short record and
// what follows it) or the writer's "1": in columns 49-54 a digit, a blank, a tab, a letter, a sign
// or a point in the first, a middle or the last of them, then nothing, a note or a tab and a
// note; and each cut short anywhere from column 46 to 53; west of Greenwich one column further. The
// W reader stores the number that its columns give, or the file is refused naming the line and
// nothing changes. What it stores: a membership number of digits and blanks that stands whole in
// its columns, and after the short record with a blank or a tab what gives no number there (a
// note); any other number those columns give would be misread, and no line gets a 0 that they do
// not give. The transfer files' reader reads nothing after column 45: each line comes in as the
// short record alone.
TEST_F(Leseregeln, a_fancier_line_is_read_by_its_columns_or_refused_naming_its_line)
{
    // The short record of 45 characters, with the longitude in its last eight columns.
    const QByteArray osten = "106033001Xaver Xylander      5012345008123450";
    // One character longer through the minus sign, which moves each later column by one: what
    // stands in 49-54 in the east stands in 50-55 here. The sign in column 38 is also what tells
    // the two kinds of line apart further down.
    const QByteArray westen = "106033001Xaver Xylander      50123450-08123450";
    // In the first, a middle and the last of columns 49-54.
    QList<QByteArray> felder{"654321"};
    // Five kinds of character in three places give fifteen fields beside the plain 654321. A tab
    // in the middle, for instance, makes "65", tab, "321". None of them changes the width of six,
    // so the columns behind do not move.
    for (const char art : {' ', '\t', 'x', '-', '.'})
        for (const int stelle : {0, 2, 5})
            felder << QByteArray("654321").replace(stelle, 1, QByteArray(1, art));
    // Collected in full before the first import, so that the loop below treats cut, complete and
    // western lines alike.
    QList<QByteArray> zeilen;
    // For each of the sixteen fields this adds nine complete eastern lines, the cut ones not yet
    // in the list, and two western ones.
    for (const QByteArray& feld : felder) {
        // Column 46 decides how the rest may be understood: a blank or a tab can set a note apart
        // from the short record, while "1" marks the full record, where a fault in the number
        // cannot pass for a note.
        for (const char sechsundvierzig : {' ', '\t', '1'}) {
            // 45 + 1 + 2 + 6 = 54 characters, the full record; "01" fills columns 47 and 48, which
            // are not part of the number.
            const QByteArray zeile = osten + sechsundvierzig + "01" + feld;
            // Text behind column 54, joined by nothing, a blank or a tab, must not change what the
            // six columns give.
            for (const char* rest : {"", " Notiz", "\tNotiz"})
                zeilen << zeile + rest;
            // Cuts to 46 up to 53 characters. Many fields begin alike and give the same line when
            // cut early, hence the look whether it is there already. With "1" in column 46 no line
            // is cut.
            if (sechsundvierzig != '1')
                for (qsizetype länge = osten.size() + 1; länge < zeile.size(); ++länge)
                    if (!zeilen.contains(zeile.left(länge)))
                        zeilen << zeile.left(länge);
        }
        // Western lines have a blank in the column after the longitude and are not cut short, so
        // their six columns are always complete.
        for (const char* rest : {"", " Notiz"})
            zeilen << westen + " 01" + feld + rest;
    }
    Datenbankstand stand(*Datenbank);
    // An image of the stored rows before anything is read. It has to be taken ahead of the reading
    // of the short record below, or a refused file would be compared with a database that already
    // holds Xaver.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    // quote() writes the stored value as an SQL literal, so a missing number and a 0 give
    // different text, which a plain reading might blur. The name is included to catch a shifted
    // record.
    const QString mitglied =
        QStringLiteral("SELECT Name || '|' || quote(MGNummer) FROM Züchter WHERE ZNr=33");
    // The transfer files' fancier as the short record alone gives him.
    Lesen(Fernleser, {Version, Kopf, osten, "2060331"});
    // Serves as the standard for the transfer reader: as it reads nothing behind column 45, each
    // longer line has to leave exactly this row.
    const QStringList kurzerZüchter = Abfrage(mitglied);
    // Without a row the later comparisons would hold an empty text against another empty text and
    // succeed although no fancier had come in.
    ASSERT_EQ(kurzerZüchter.size(), 1);
    // The short record was read for its result alone; the loop has to start without fancier 33.
    stand.Zurücksetzen();
    // Counted for the W reader alone; the transfer reader has one outcome and would hide a missing
    // one.
    int gelesen = 0, abgelehnt = 0;
    // The outcome to expect is worked out from the columns of each line, not listed, so a new
    // shape added above needs no expected value here.
    for (const QByteArray& zeile : zeilen) {
        // Added to each position below, so that the same terms serve eastern and western lines.
        const int versatz = zeile.startsWith(westen) ? 1 : 0;
        // Index 48 is column 49. On a cut line the piece is shorter than six, and empty for lines
        // of up to 48 characters; no filling up happens here, unlike in the helper.
        const QByteArray spalten = zeile.mid(48 + versatz, 6);
        // A tab in the output could not be told from blanks, though it decides the result here, so
        // it is spelled out.
        SCOPED_TRACE(
            QString::fromLatin1(zeile).replace(u'\t', QStringLiteral("<TAB>")).toStdString());
        // Calculated with the zeros filled in: a line cut after " 016" gives 600000, although a
        // single digit is written.
        const double wert = GelesenesMitglied(zeile, versatz);
        // A number that stands in the file as it is read: six columns present, nothing but digits
        // and blanks in them. The size has to be checked as well, since a cut piece such as "65"
        // also consists of digits, but the filling up would turn it into 650000.
        const bool ganz = spalten.size() == 6 &&
                          std::all_of(spalten.begin(), spalten.end(),
                                      [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
        // Index 45 is column 46. Where it is no "1" and the columns give 0, what follows is a note
        // and the short record is taken: " 01x54321" is such a line. With "1" in front the same x
        // is a fault in a full record, and the file must be refused.
        const bool notiz = zeile.at(45 + versatz) != '1' && wert == 0.0;
        // Of the transfer readers one is run here; the table above has the same record forms for
        // both.
        for (const unsigned leser : {unsigned(Wleser), unsigned(Fernleser)}) {
            // The transfer reader gets the eastern lines with six complete columns, for which the
            // row of the short eastern record is the standard.
            if (leser == Fernleser && (versatz > 0 || spalten.size() < 6))
                continue;
            // Also removes what the reading of the short record before the loop may have left.
            dialoge->meldungen.clear();

            // The fancier is the third line of the file, which the refusal has to name; the clock
            // record behind him keeps the file from being refused as incomplete.
            Lesen(leser, {Version, Kopf, zeile, "2060331"});

            // Kept in a variable because both the branches and their counts look at it.
            const QStringList meldungen = dialoge->texte();
            if (leser == Fernleser) {
                // Messages and rows are joined to one text: a message of the importer would stand
                // in front of the row and make the texts differ.
                EXPECT_EQ(meldungen.join(u'\n') + Abfrage(mitglied).join(u'\n'),
                          kurzerZüchter.join(u'\n'));
            } else if (ganz || notiz) {
                // A stored line must come in silently, with the number that its columns give, 0
                // for a note.
                ++gelesen;
                EXPECT_EQ(meldungen, QStringList());
                // Asks for the name too, so a record read with shifted columns finds no row
                // instead of a row with a doubtful number.
                const QStringList gespeichert = Abfrage(
                    QStringLiteral("SELECT MGNummer FROM Züchter WHERE ZNr=33 AND Name='Xaver "
                                   "Xylander'"));
                // Also protects the next step: front() must not be called on an empty list.
                ASSERT_EQ(gespeichert.size(), 1);
                // Compared as numbers, so the way in which the query writes the stored value does
                // not matter: "65 321" in the file has to be 65321 here.
                EXPECT_EQ(gespeichert.front().toDouble(), wert);
            } else {
                // What remains are numbers that would come out changed: "65x321" would be 65,
                // "65.321" a fraction, and a cut "65" would be 650000. Here the file has to be
                // refused.
                ++abgelehnt;
                // Exactly one message, and an assertion because its first element is used below.
                ASSERT_EQ(meldungen.size(), 1);
                // The refusal comes in two wordings, one with the place at the beginning and one
                // with it in brackets. Either will do, as long as it names the third line; the
                // whole message is printed if neither fits.
                EXPECT_TRUE(meldungen.front().startsWith(
                                QStringLiteral("Die Datei W012031926_0017.D00 hat in Zeile 3")) ||
                            meldungen.front().contains(QStringLiteral("(Zeile 3, Spalte ")))
                    << meldungen.front().toStdString();
                // The promise shown to the user; the next step checks that it is true.
                EXPECT_TRUE(meldungen.front().endsWith(Unverändert));
                // Compares the whole image and not just fancier 33, so that a club, clock or race
                // written before the refusal would be noticed too.
                EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
            }
            // Needed after the transfer reader as well, because the next line has to find fancier
            // 33 absent again.
            stand.Zurücksetzen();
        }
    }
    // Both outcomes occur, stored numbers other than 0 among them.
    EXPECT_GT(gelesen, 0);
    // Guards the sorting into the two branches: if a change made each line count as stored, the
    // checks of a refusal would no longer run and the test would still pass without this.
    EXPECT_GT(abgelehnt, 0);
}
