/*
 * Runs the imports ImportA, ImportR, ImportS and ImportT against good, damaged and foreign files
 * and checks their return value, their dialog texts and the database. A case supplies the bytes,
 * Datei and Wählen put them before the import, and what `dialoge` has recorded is compared with
 * the expected wording. ZeilenAbbild, taken before an import, shows that a refusal has changed
 * nothing. The database carries over from case to case inside a test, so the snapshot is taken
 * again wherever an earlier case may have imported something. Loops that compare exact messages
 * clear the dialog record first.
 */
#include "Auflassortdatei.h"
#include "Austauschverband.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"

#include <QStringEncoder>
#include <functional>
#include <optional>

// The check of a whole file before an import asks or changes anything, over the imports that
// use it: a wrong or damaged file is refused with one message and the database unchanged.

namespace {

// One row per import, crossed with the rows of fälle(): four imports times twelve contents give 48
// runs. A further import needs a row here and no new test code.
struct Import
{
    const char* name;
    std::function<bool(Datenbankverbindung&)> starten;
    QString bezeichnung; // "Auflaßortdatei"
    QString leer;        // the import's own message for an empty file
    // Kept as text beside its two encodings because the UTF-8 and UTF-16 cases encode it
    // themselves.
    QString satz;        // a good record of the file
    QByteArray richtig;  // that record in the file's code page
    // Differs from `richtig` through its umlauts alone, as plain ASCII has the same bytes in both
    // code pages. A record without an umlaut would make the wrong-code-page case meaningless.
    QByteArray falsch;   // that record in the wrong code page
    // Counted from 1. In "401007Jörg" six digits and the J stand before the ö, which gives 8; in
    // the T record eight columns of number and blanks, ten of ring, the sex and the M come first,
    // which gives 21.
    int umlaut;          // its column of the first umlaut
};

// Second line of the empty-file messages below, which differ in their first line and, for S and T,
// in ending it with CR LF instead of LF. The comparison is exact, so those line ends matter.
const QString Prüfen =
    QStringLiteral("Prüfen Sie evtl. mit einem Editor-Programm das Format dieser Datei. ");

QList<Import> importe()
{
    return {
        {"A", ImportA, "Auflaßortdatei",
         "Datei ist keine gültige Auflasortdatei oder sie ist leer!\n" + Prüfen,
         QStringLiteral("Mühlhausen          Thüringen             10283000 511234002345"),
         Codepage::AlsAnsi("Mühlhausen          Thüringen             10283000 511234002345"),
         Codepage::AlsOem("Mühlhausen          Thüringen             10283000 511234002345"), 2},
        {"R", ImportR, "Reiseplandatei",
         "Datei ist keine gültige Reiseplandatei oder sie ist leer!\n" + Prüfen,
         QStringLiteral("2 Mühlhausen          150526060522 1028300051123400"),
         Codepage::AlsAnsi("2 Mühlhausen          150526060522 1028300051123400"),
         Codepage::AlsOem("2 Mühlhausen          150526060522 1028300051123400"), 4},
        // The names of the S file are OEM: ANSI umlauts there are the wrong code page.
        {"S", ImportS, "RV-Stammdatendatei",
         "Datei ist keine gültige RV-Stamdatendatei oder sie ist einfach leer!\r\n" + Prüfen,
         QStringLiteral("401007Jörg Weiß           5101234507123456          1234567"),
         Codepage::AlsOem("401007Jörg Weiß           5101234507123456          1234567"),
         Codepage::AlsAnsi("401007Jörg Weiß           5101234507123456          1234567"), 8},
        {"T", ImportT, "Tauben-Stammdatendatei",
         "Datei ist keine gültige RV-Stamdatendatei oder sie ist einfach leer!\r\n" + Prüfen,
         QStringLiteral("001007  2101230001wMüller"),
         Codepage::AlsAnsi("001007  2101230001wMüller"),
         Codepage::AlsOem("001007  2101230001wMüller"), 21},
    };
}

// A content made from an import's good record, and the reason expected for it. The same row serves
// the four imports because whatever differs between them comes from the Import passed in.
struct Fall
{
    const char* name;
    std::function<QByteArray(const Import&)> inhalt;
    // May hold %1 for the import's `bezeichnung` and %2 for its `umlaut`; the test fills both in.
    QString grund; // "" for the import's own empty-file message
};

const QString Utf = QStringLiteral("ist in UTF-8 oder UTF-16 gespeichert; Austauschdateien sind "
                                   "im Windows- oder DOS-Zeichensatz geschrieben.");

// The cut case keeps 15 characters of the last record. That is below the shortest form of a record
// in all four files, of which the pigeon's 19 characters are the least, so one length serves them
// all.
QList<Fall> fälle()
{
    // The explicit length 8 is needed because the bytes contain zeros; without it the array would
    // end at the first one, after four bytes.
    return {
        {"binary", [](const Import&) { return QByteArray("PK\x03\x04\x00\x00\x08\x00", 8); },
         "ist keine Textdatei."},
        {"a control byte",
         [](const Import& i) { return i.richtig + "\r\n\x07" + i.richtig + "\r\n"; },
         "ist keine Textdatei."},
        {"utf-8", [](const Import& i) { return (i.satz + "\r\n").toUtf8(); }, Utf},
        {"utf-8 with a byte-order mark",
         [](const Import& i) { return "\xEF\xBB\xBF" + i.richtig + "\r\n"; }, Utf},
        {"utf-16",
         [](const Import& i) {
             // Calling the encoder gives a proxy that encodes when converted. The conversion to
             // QByteArray therefore has to happen inside the return statement, while the encoder
             // and the text still exist.
             QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
             return QByteArray(utf16(i.satz + "\r\n"));
         },
         Utf},
        {"the wrong code page", [](const Import& i) { return i.falsch + "\r\n"; },
         "ist im falschen Zeichensatz geschrieben (Zeile 1, Spalte %2)."},
        {"cut in its last line",
         [](const Import& i) { return i.richtig + "\r\n" + i.richtig.left(15); },
         "ist unvollständig: die letzte Zeile ist abgeschnitten."},
        {"a flight-data file W",
         [](const Import&) {
             return QByteArray("*V3.1 W01203.D00\r\n"
                               "001203 Reims               030526073000000000000000001\r\n"
                               "101001Mueller            49151230040212300000000000001\r\n");
         },
         "ist keine %1."},
        // Its names in CP850 are no fault of the wrong code page: it is no file of this kind.
        {"a flight-data file W with umlauts",
         [](const Import&) {
             return QByteArray("*V3.1 W01203.D00\r\n"
                               "001203 Reims               030526073000000000000000001\r\n"
                               "101001M\x81ller             49151230040212300000000000001\r\n");
         },
         "ist keine %1."},
        {"empty lines only", [](const Import&) { return QByteArray("\r\n \r\n"); }, ""},
        {"empty", [](const Import&) { return QByteArray(); }, ""},
        {"only an end-of-file mark", [](const Import&) { return QByteArray("\x1A"); }, ""},
    };
}

// Adds nothing to its base; it gives these tests a suite name of their own, which TEST_F takes
// from the fixture class.
class Vorpruefung : public Austauschverband
{
};

} // namespace

TEST_F(Vorpruefung, a_wrong_or_damaged_file_is_refused_before_anything_is_asked_or_changed)
{
    // One snapshot serves all 48 runs, since none of them may change a row. A change by one run
    // would also fail the runs after it, so look at the first failure.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Import& import : importe()) {
        for (const Fall& fall : fälle()) {
            SCOPED_TRACE(std::string(import.name) + ": " + fall.name);
            dialoge->meldungen.clear();
            // The same neutral name for all four imports, so the letter at its front does not
            // match the kind of file expected and the refusal has to come from the content.
            Wählen(Datei(QStringLiteral("X01203.D00"), fall.inhalt(import)));

            EXPECT_FALSE(import.starten(*Datenbank));

            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
            // Must be an ASSERT: the next lines read element 0, which does not exist if the import
            // stayed silent. A failure here ends the whole test, the remaining cases included.
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            // Both replacements run on each reason and do nothing where the marker is absent. For
            // R and the wrong code page the text becomes "... (Zeile 1, Spalte 4)."
            EXPECT_EQ(dialoge->meldungen[0].text,
                      fall.grund.isEmpty()
                          ? import.leer
                          : QStringLiteral("Die Datei X01203.D00 ") +
                                QString(fall.grund)
                                    .replace("%1", import.bezeichnung)
                                    .replace("%2", QString::number(import.umlaut)) +
                                QStringLiteral("\nDie Datenbank bleibt unverändert."));
            EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
        }
    }
    EXPECT_TRUE(hauptfenster.läufe.isEmpty());
}

TEST_F(Vorpruefung, a_good_file_passes_with_lf_or_cr_line_ends_and_a_final_end_of_file_mark)
{
    // Starts from the stored CR LF file and changes its line ends, so the records are the same in
    // both rounds. The 0x1A byte goes behind the last line end, where it must not count as a line
    // of its own or as a control byte.
    for (const QByteArray ende : {"\n", "\r"}) {
        Wählen(
            Datei(QStringLiteral("A01203.D00"),
                  Dateiinhalt(Testdaten("austausch/A01203.D00")).replace("\r\n", ende) + "\x1A"));
        EXPECT_TRUE(ImportA(*Datenbank));
    }
    // The dialogs are not cleared between the rounds, so this one check covers both.
    EXPECT_FALSE(dialoge->texte().contains(QStringLiteral("Falsche Satzlänge!")));
}

namespace {

const QString Unverändert = QStringLiteral("\nDie Datenbank bleibt unverändert.");

// Lines as a file's bytes, each ended by `ende`.
QByteArray Verbunden(const QList<QByteArray>& zeilen, const QByteArray& ende)
{
    // The last line gets its ending too, so a file built here does not end in an unfinished line.
    // An empty list gives an empty file.
    QByteArray bytes;
    for (const QByteArray& zeile : zeilen)
        bytes += zeile + ende;
    return bytes;
}

// Good lines of each file: two release sites, two races on the first, a club with a fancier,
// a pigeon of his.
const QByteArray Neustadt = "Neustadt            Feld                  10293000 511334002345";
// 63 characters: name 1 to 20, place from 21, longitude 42 to 50 with room for a sign, latitude 52
// to 59 and a four-digit number 60 to 63. Tests below cut and alter it by these columns.
const QByteArray Altdorf = "Altdorf             Feld                  09283000 501234000017";
// 51 characters: the race type is column 34, the longitude 36 to 43 and the latitude 44 to 51.
// Name and coordinates repeat those of `Neustadt`, so the race belongs to that release site.
const QByteArray Flug3 = "3 Neustadt            15052606301021029300051133400";
const QByteArray Flug4 = "4 Neustadt            22052606301001029300051133400";
const QByteArray Klub = "301   Heimatliebe                   06013";
// Written as OEM bytes, 0x94 for ö and 0xE1 for ß. Latitude is 27 to 34, longitude 35 to 42,
// status 53 and membership number 54 to 59; the record may also end after the status.
const QByteArray Jörg = "401001J\x94rg Wei\xe1           5101234507123456          1000042";
// 29 characters: club 1 to 3, fancier 4 to 6, country 7 and 8, year 9 and 10, association 11 to
// 14, running number 15 to 18, sex 19 and electronic ring 20 to 29. The ring may be left out.
const QByteArray Ring = "001001  2612340078w0A1B2C3D4E";

// Runs its test once per line ending given as parameter. It needs a class of its own because
// TEST_P wants a parameterised fixture.
class Zeilenenden : public Austauschverband, public testing::WithParamInterface<const char*>
{
};

} // namespace

// Names the two runs, since control characters are not allowed in a test name. A third value would
// get the name "cr_cr_lf" a second time, which GoogleTest rejects, so extend the lambda with the
// list.
INSTANTIATE_TEST_SUITE_P(Vorpruefung, Zeilenenden, testing::Values("\n\r", "\r\r\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("lf_cr")
                                                    : std::string("cr_cr_lf");
                         });

TEST_P(Zeilenenden, the_empty_line_after_each_line_is_dropped_before_any_check)
{
    struct Fall
    {
        const char* name;
        std::function<bool(Datenbankverbindung&)> starten;
        QList<QByteArray> zeilen;
        // Set where the import asks something, here the R import's question before it deletes the
        // races. Empty means that no answer is prepared.
        std::optional<int> antwort;
        QStringList texte;
    };
    // The order matters: the four files fill one database and the queries after the loop look at
    // the joint result.
    const QList<Fall> fälle{
        {"A01203.D00",
         ImportA,
         {Neustadt, Altdorf},
         {},
         {"Import der Auflasortdaten wurde abgeschlossen.\nNeu angelegt: 2\nKoordinaten "
          "aktualisiert bei: 0",
          "Es wurden keine aktive Züchter oder keine Auflaßorte in Stammdaten gefunden !"}},
        {"R01203.D00",
         ImportR,
         {Flug3, Flug4},
         vbYes,
         {"Wollen Sie wirklich alle Flüge löschen und den Reiseplan übernehmen?",
          "Import des Reiseplans wurde abgeschlossen."}},
        {"S01203.D00",
         ImportS,
         {"1012", "2 03  Testverband", Klub, Jörg},
         {},
         {"1 Vereine und 1 Züchter wurden übernommen."}},
        {"T01203.D00", ImportT, {Ring}, {}, {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});
        Wählen(Datei(QString::fromLatin1(fall.name), Verbunden(fall.zeilen, GetParam())));

        EXPECT_TRUE(fall.starten(*Datenbank));

        EXPECT_EQ(dialoge->texte(), fall.texte);
    }
    // Stored as numbers, so leading zeros go: "09283000" becomes 9283000 and "0017" becomes 17.
    // Exactly two rows also show that the R import added no second Neustadt with this place.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Name, Länge, Breite, VID FROM Orte WHERE Platz='Feld' "
                                 "ORDER BY ID"),
              QStringList({"Neustadt|10293000|51133400|2345", "Altdorf|9283000|50123400|17"}));
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Nummer, Name FROM Flüge, Orte WHERE OrtID=Orte.ID "
                                 "ORDER BY Nummer"),
              QStringList({"3|Neustadt", "4|Neustadt"}));
    // Shows that the OEM bytes arrived as ö and ß, and that "000042" is stored as 42.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr, ZNr, Name, MGNummer FROM Züchter"),
              QStringList{"1|1|Jörg Weiß|42"});
    // The two blanks in the country columns are stored as "D".
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Land, Jahrgang, Verband, LfdNr, ERing FROM Tauben"),
              QStringList{"D|26|1234|78|0A1B2C3D4E"});
}

TEST_F(Vorpruefung, a_last_line_without_line_end_shorter_than_every_form_of_its_record_is_cut)
{
    const QByteArray klubUndJörg = "1012\r\n2 03  Testverband\r\n" + Klub + "\r\n";
    const QString abgeschnitten =
        QStringLiteral("ist unvollständig: die letzte Zeile ist abgeschnitten.");
    struct Fall
    {
        const char* name;
        std::function<bool(Datenbankverbindung&)> starten;
        QString datei;
        QByteArray inhalt;
        QString grund; // "" when the file is read
    };
    // The shortest permitted form decides the message. A fancier of 15 characters is below 53 and
    // counts as cut, while one of 56 lies between the forms of 53 and 59 and is reported as a
    // wrong length. A pigeon of 23 characters is past its short form of 19, so its half ring is
    // reported instead.
    const QList<Fall> fälle{
        {"A: the older form of 59 characters", ImportA, "A01203.D00",
         Neustadt + "\r\n" + Altdorf.left(59), ""},
        {"A: 63 characters", ImportA, "A01203.D00", Neustadt + "\r\n" + Altdorf, ""},
        {"A: cut in its latitude", ImportA, "A01203.D00", Neustadt + "\r\n" + Altdorf.left(55),
         abgeschnitten},
        // The reader's filling up takes a shorter name.
        {"S: the association's record ending inside its name", ImportS, "S01203.D00",
         klubUndJörg + "2 03  Testv", ""},
        {"S: a fancier ending after his status", ImportS, "S01203.D00", klubUndJörg + Jörg.left(53),
         ""},
        // Blanks of a membership number belong to the record.
        {"S: a whole fancier ending in blanks", ImportS, "S01203.D00",
         klubUndJörg + Jörg.left(53) + "      ", ""},
        {"S: a fancier cut inside his membership number", ImportS, "S01203.D00",
         klubUndJörg + Jörg.left(56),
         "hat in Zeile 4 die falsche Satzlänge: 56 statt 53 oder 59 Zeichen."},
        {"S: a fancier cut inside his name", ImportS, "S01203.D00", klubUndJörg + Jörg.left(15),
         abgeschnitten},
        {"T: a whole pigeon", ImportT, "T01203.D00", Ring, ""},
        {"T: a pigeon ending after its sex", ImportT, "T01203.D00", Ring.left(19), ""},
        {"T: cut in the electronic ring", ImportT, "T01203.D00", Ring.left(23),
         "hat in Zeile 1, Spalte 20 bis 23, keinen elektronischen Ring: '0A1B'."},
        {"T: cut in the running number", ImportT, "T01203.D00", Ring + "\r\n" + Ring.left(16),
         abgeschnitten},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Taken anew for each case, because the cases that are read change the database for those
        // after them.
        const QStringList vorher = ZeilenAbbild(*Datenbank);
        dialoge->meldungen.clear();
        Wählen(Datei(fall.datei, fall.inhalt));

        EXPECT_EQ(fall.starten(*Datenbank), fall.grund.isEmpty());

        if (fall.grund.isEmpty()) {
            // A file that is read may still bring up other messages, so the check looks just for
            // the opening words of a refusal.
            EXPECT_FALSE(dialoge->texte().join(u'\n').contains("Die Datei"));
        } else {
            EXPECT_EQ(dialoge->texte(),
                      QStringList{"Die Datei " + fall.datei + " " + fall.grund + Unverändert});
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
    }
}

TEST_F(Vorpruefung,
       a_number_field_holding_anything_but_digits_and_blanks_refuses_the_file_by_its_line)
{
    struct Fall
    {
        const char* name;
        std::function<bool(Datenbankverbindung&)> starten;
        QString datei;
        QList<QByteArray> zeilen;
        QString grund;
    };
    const QByteArray kopf = "1012\r\n2 03  Testverband\r\n" + Klub;
    // The quoted value is the field without its outer blanks, while the columns name the whole
    // field: '0928x000' has eight characters in the nine columns 42 to 50. The latitude has no
    // room for a sign, so a minus is refused there. In a foreign ring, such as one with NL,
    // columns 11 to 18 are one running number and not association and number.
    const QList<Fall> fälle{
        {"A: a letter in the longitude",
         ImportA,
         "A01203.D00",
         {Neustadt, "Altdorf             Feld                  0928x000 501234000017"},
         "hat in Zeile 2, Spalte 42 bis 50, keine Zahl: '0928x000'."},
        // Columns as the editor counts them, the blanks in front of the record included.
        {"A: a letter inside the latitude of an indented line",
         ImportA,
         "A01203.D00",
         {"  Altdorf             Feld                  09283000 5012x4000017"},
         "hat in Zeile 1, Spalte 54 bis 61, keine Zahl: '5012x400'."},
        {"A: a sign in the latitude",
         ImportA,
         "A01203.D00",
         {"Altdorf             Feld                  09283000 -50123400017"},
         "hat in Zeile 1, Spalte 52 bis 59, keine Zahl: '-5012340'."},
        {"R: a letter as race type",
         ImportR,
         "R01203.D00",
         {Flug3, "4 Neustadt            22052606301x01029300051133400"},
         "hat in Zeile 2, Spalte 34, keine Zahl: 'x'."},
        {"S: a letter in a fancier's latitude",
         ImportS,
         "S01203.D00",
         {kopf, "401001J\x94rg Wei\xe1           50a2345607123456          1000042"},
         "hat in Zeile 4, Spalte 27 bis 34, keine Zahl: '50a23456'."},
        {"S: a letter in a membership number",
         ImportS,
         "S01203.D00",
         {kopf, "401001J\x94rg Wei\xe1           5101234507123456          10a0042"},
         "hat in Zeile 4, Spalte 54 bis 59, keine Zahl: '0a0042'."},
        {"T: a letter in a running number",
         ImportT,
         "T01203.D00",
         {Ring, "001001  260012567aw"},
         "hat in Zeile 2, Spalte 15 bis 18, keine Zahl: '567a'."},
        {"T: a letter in a fancier number",
         ImportT,
         "T01203.D00",
         {"0010a1  2612340078w"},
         "hat in Zeile 1, Spalte 4 bis 6, keine Zahl: '0a1'."},
        {"T: a letter in a foreign ring's running number",
         ImportT,
         "T01203.D00",
         {"001001NL261234567Om"},
         "hat in Zeile 1, Spalte 11 bis 18, keine Zahl: '1234567O'."},
    };
    // One snapshot is enough here, as all cases are refused.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        Wählen(Datei(fall.datei, Verbunden(fall.zeilen, "\r\n")));

        EXPECT_FALSE(fall.starten(*Datenbank));

        EXPECT_EQ(dialoge->texte(),
                  QStringList{"Die Datei " + fall.datei + " " + fall.grund + Unverändert});
        EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    }
}

TEST_F(Vorpruefung, an_r_line_of_52_characters_is_a_race_only_with_a_western_longitude)
{
    // The minus in column 36 pushes the latitude from 44 to 51 on to 45 to 52, which makes the
    // line one character longer than `Flug3`.
    const QByteArray bordeaux = "5 Bordeaux            0305260730100-0057340044502100";
    struct Fall
    {
        const char* name;
        QByteArray inhalt;
        QString grund; // "" when the file is read
    };
    // Cut to 51 characters, the western race is as long as a whole eastern one; the sign alone
    // shows that its last digit is missing. With two blanks in front, its latitude is reported at
    // 47 to 54 instead of 45 to 52.
    const QList<Fall> fälle{
        {"a western site, indented", Flug3 + "\r\n  " + bordeaux + "\r\n", ""},
        {"a western site in a last line without line end", Flug3 + "\r\n" + bordeaux, ""},
        // The latitude moves with the sign; columns as the editor counts them.
        {"a letter in a western latitude",
         "  5 Bordeaux            0305260730100-005734004450x100\r\n",
         "hat in Zeile 1, Spalte 47 bis 54, keine Zahl: '4450x100'."},
        {"a western site cut in its latitude", Flug3 + "\r\n" + bordeaux.left(51),
         "ist unvollständig: die letzte Zeile ist abgeschnitten."},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Renewed per case, since the first two cases import their races.
        const QStringList vorher = ZeilenAbbild(*Datenbank);
        dialoge->meldungen.clear();
        Wählen(Datei(QStringLiteral("R01203.D00"), fall.inhalt));
        if (fall.grund.isEmpty())
            dialoge->Antworten({vbYes});

        EXPECT_EQ(ImportR(*Datenbank), fall.grund.isEmpty());

        if (fall.grund.isEmpty()) {
            EXPECT_EQ(dialoge->letzterText(),
                      QStringLiteral("Import des Reiseplans wurde abgeschlossen."));
            // Holds after the second good file as well: importing the same races again replaces
            // them and leaves no duplicates. "-00573400" is stored as -573400.
            EXPECT_EQ(Zeilen(*Datenbank, "SELECT Nummer, Name, Länge, Breite FROM Flüge JOIN "
                                         "Orte ON Orte.ID=OrtID ORDER BY Nummer"),
                      QStringList({"3|Neustadt|10293000|51133400", "5|Bordeaux|-573400|44502100"}));
        } else {
            EXPECT_EQ(dialoge->texte(),
                      QStringList{"Die Datei R01203.D00 " + fall.grund + Unverändert});
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
    }
}
