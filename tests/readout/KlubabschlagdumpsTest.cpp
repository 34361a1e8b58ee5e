/*
 * Writes club-striking dumps as small text files, reads them in with ClubabschlagDatei_einlesen
 * and compares what the tables, the messages, the status texts and the time of the last read-out
 * hold afterwards. A dump is put together from default lines, so a test changes just the lines it
 * is about. The fixture holds the database, the folder for the files and the recording display.
 * Answers to questions are queued in `dialoge` before the read, because the import asks while it
 * runs. Within one test the database carries over from dump to dump, unless the test deletes rows
 * itself.
 */
#include "Klubabschlagdumps.h"

#include "Ausleseprotokoll.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Lesestand.h"
#include "Lesetestumgebung.h"
#include "Programmordner.h"
#include "Tabellenrekonstruktion.h"
#include "Testdrucker.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>

using Klubabschlagdumps::ClubabschlagDatei_einlesen;

namespace {

// Number and name as the status texts and messages show them: the key 123 04 05 007 of the default
// identity line shrinks to club 05 and number 007.
const QString Adler = QStringLiteral("05 007 Adler");
// The tail that a failed rebuild adds to its own error text; the tests append it to the text they
// expect, so it begins with the line break.
const QString Frage = QStringLiteral(
    "\nEs wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt <Abbrechen> wählen,\n"
    "werden keine Flugdaten von dem Züchter übernommen!");
const QString Erfolg = QStringLiteral(
    "Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\nLaut Reiseordnung muß die "
    "Zuordnungstabelle jetzt ausgedruckt werden.\nBereiten Sie den Drucker für den "
    "Druckvorgang vor, und klicken Sie dann auf <OK>. ");
const QString Streifen = QStringLiteral("Flugdaten des Züchters: \n05 007 Adler\nkonnten nicht "
                                        "ordnungsgemäß ausgelesen werden!\nKontrollieren Sie den "
                                        "Uhrenstreifen!");

// Joins the records with tabs, without one after the last. An empty list gives the bare "3", which
// is a flight line without records. A test that wants a trailing tab has to add it itself.
QByteArray Flugzeile(const QList<QByteArray>& sätze)
{
    QByteArray zeile = "3";
    for (qsizetype i = 0; i < sätze.size(); ++i)
        zeile += (i ? "\t" : "") + sätze[i];
    return zeile;
}

// Entries of 20 characters, each with its 21st.
QByteArray Zuordnungszeile(const QList<QByteArray>& einträge)
{
    // The tab belongs to the entry here, unlike in the flight line: two entries give "4" and 2 ×
    // 21 = 42 characters. The length is what the import can check before it looks into an entry.
    QByteArray zeile = "4";
    for (const QByteArray& eintrag : einträge)
        zeile += eintrag + '\t';
    return zeile;
}

// A dump as the club-striking program writes it; an empty line is left out.
struct Dump
{
    // The line type 0, ten characters of filling, the fancier's key 123 04 05 007 and the eight
    // characters of the transponder. The key's parts are association, regional association, club
    // and number, so "1230406008" asks for number 8 in club 6.
    QByteArray kennung = "0" + QByteArray(10, 'K') + "1230405007" + "00A1B2C3";
    // The line type 2 and three stamps of 14 digits, day first: 17052024120000 is 17.05.2024
    // 12:00:00, when the clock was set; then come the check and the control strike. That makes 43
    // characters in all.
    QByteArray uhren = "2170520241200001805202406000018052024063000";
    // The arguments are ring, time, day and status, with the site code as an optional fifth. The
    // ring has eight digits here and gets "FF" appended in the tables, so 00000001 is staged as
    // 00000001FF.
    QByteArray flug = Flugzeile({Flugsatz("00000001", "101010", "18", '!')});
    // An entry is the ring's eight characters, the country, the number of the association, the
    // year, the running number and the sex: 00000001 D 0123 24 0001 W is the hen 1 of 2024.
    QByteArray zuordnung = Zuordnungszeile({"00000001D0123240001W", "00000002D0123240002M"});

    // Leaving out empty lines is how a test makes a dump without an identity, clock, flight or
    // assignment line: it sets the field to an empty array. The name line "1Adler" is fixed and
    // stays in.
    QByteArray Bytes() const
    {
        QByteArray bytes;
        for (const QByteArray& zeile : {kennung, QByteArray("1Adler"), uhren, flug, zuordnung})
            if (!zeile.isEmpty())
                bytes += zeile + "\r\n";
        return bytes;
    }
};

// Passes the messages on, and runs `vorher` before each.
class Eingreifende : public Leseaufzeichnung
{
public:
    // The hook runs before the message is passed on, so whatever it changes is in effect by the
    // time the answer comes back and the import goes on or tries again.
    int Meldung(const QString& text, int stil) override
    {
        if (vorher)
            vorher();
        return Leseaufzeichnung::Meldung(text, stil);
    }
    // Empty by default, and then messages pass straight through. It runs before every message, not
    // just the first, so it must bear being called repeatedly.
    std::function<void()> vorher;
};

// Binds the import to the fixture's database and to `eingriff` as its display. The two forms of
// Einlesen differ in that one takes raw bytes and the other builds them from a Dump; both end in
// the same call.
class Klubabschlagdump : public Taubentestumgebung
{
protected:
    QString Ablegen(const QByteArray& bytes, const QString& name = QStringLiteral("dump.txt"))
    {
        // Opening for writing truncates, so a later dump of the same name replaces the earlier one
        // completely. The file is closed when `datei` goes out of scope, which writes out the
        // buffer before the caller gets to read the file.
        const QString pfad = Datei(name);
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
        return pfad;
    }
    bool Einlesen(const QByteArray& bytes, bool jungtauben = false)
    {
        return ClubabschlagDatei_einlesen(*Datenbank, Ablegen(bytes), jungtauben, &eingriff);
    }
    bool Einlesen(const Dump& dump, bool jungtauben = false)
    {
        return Einlesen(dump.Bytes(), jungtauben);
    }
    // This member hides the free function of the same name inside the fixture. The tests therefore
    // write `::Zeilen` when they want the rows of a query and `Zeilen` when they want the number
    // of rows in a table.
    qint64 Zeilen(const char* tabelle) { return Anzahl(*Datenbank, tabelle); }
    // Covers the pigeons of all fanciers, sorted by running number alone, so a pigeon that changes
    // its owner keeps its place in the list and shows the new owner's number in front.
    QStringList TaubenZeilen()
    {
        return ::Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,LfdNr,Geschlecht,ERing,"
                                                   "RingInfo FROM Tauben ORDER BY LfdNr"));
    }

    Eingreifende eingriff;
};

} // namespace

TEST(Dumpzeilen, lines_are_cut_at_lf_by_type_and_the_last_of_a_type_counts)
{
    struct Fall
    {
        const char* name;
        QByteArray bytes;
        QByteArray kennung, uhren, flug, zuordnung;
    };
    // Zero bytes in the identity line have to survive the cutting: a reader that treated the line
    // as a zero-terminated string would end it after "ab".
    const QByteArray nul(10, '\0');
    // The type digit is cut off along with the line end. A CR goes only together with the LF
    // behind it: "4t\r\n" gives "t", while "4c\r" at the end of the file keeps its CR. Types that
    // are absent come back empty.
    const Fall fälle[] = {
        {"CR LF, LF and a last line without line end", "0ab" + nul + "\r\n2x\n4t\r\n3r", "ab" + nul,
         "x", "r", "t"},
        {"two flight lines, other types skipped", "3erste\n9neun\n1Adler\n\n3zweite\n", "", "",
         "zweite", ""},
        {"a CR not before LF stays", "3a\rb\n4c\r", "", "", "a\rb", "c\r"},
        {"no identity line", "2x\n", "", "x", "", ""},
    };
    QTemporaryDir ordner;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile datei(ordner.filePath(QStringLiteral("d.txt")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(fall.bytes);
        // ZeilenLesen gets the name and not this open file, so the buffered bytes have to be on
        // disk first.
        datei.close();
        const auto zeilen = Klubabschlagdumps::ZeilenLesen(datei.fileName());
        ASSERT_TRUE(zeilen);
        EXPECT_EQ(zeilen->kennung, fall.kennung);
        EXPECT_EQ(zeilen->uhren, fall.uhren);
        EXPECT_EQ(zeilen->flugdaten, fall.flug);
        EXPECT_EQ(zeilen->zuordnung, fall.zuordnung);
    }
    // An empty file and a missing one both yield no result at all, which differs from a file whose
    // lines are merely of other types.
    QFile leer(ordner.filePath(QStringLiteral("leer.txt")));
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    EXPECT_FALSE(Klubabschlagdumps::ZeilenLesen(leer.fileName()));
    EXPECT_FALSE(Klubabschlagdumps::ZeilenLesen(ordner.filePath(QStringLiteral("fehlt.txt"))));
}

TEST_F(Klubabschlagdump, a_dump_is_staged_as_a_unit_read_at_the_window_and_again_merges)
{
    // The second record carries time 000000 and day 00, which means no arrival. The placeholder in
    // its row comes from the test clock: 25 May 14:03:07 plus nine days is 3 June, hence 140307
    // and day 03.
    Dump dump;
    dump.flug = Flugzeile({Flugsatz("00000001", "101010", "18", '!', "0042"),
                           Flugsatz("00000002", "000000", "00", '*', "0042")});
    EXPECT_TRUE(Einlesen(dump));
    // The site code is written although a dump tells no version; a record without arrival
    // gets the placeholder of today plus nine days.
    EXPECT_EQ(PlovaZeilen(), (QStringList{"00000001FF|101010|18|0042|!|00A1B2C3",
                                          "00000002FF|140307|03|0042|*|00A1B2C3"}));
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT ZID,UhrGestellt,UhrKontrolle,"
                                                  "UhrKontrollschlag,transponder FROM TmpUhr")),
              QStringList{QString::number(züchter) + "|17.05.2024 12:00:00|18.05.2024 06:00:00|"
                                                     "18.05.2024 06:30:00|00A1B2C3"});
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT ZID,Transponder,Version FROM "
                                                  "BGTransponder")),
              QStringList{QString::number(züchter) + "|00A1B2C3|BRD2.0"});
    // The log record: the unit counts as the computer's clock, the first unit.
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT Satz,Potenz,UeberlaufA,UeberlaufB FROM "
                                                  "LaufzeitBerechnungen")),
              QStringList{"0|0|1|0"});
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(AktZüchterID, züchter);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    // The two empty texts clear the line again after the version step and after the flight data.
    // The first one makes the import text the third entry, which the next test relies on.
    EXPECT_EQ(eingriff.status, (QStringList{"Version des Plova-BGs wird gelesen...", "",
                                            "Importiere Clubabschlag Daten Züchter 05 007...",
                                            "Flugdaten von " + Adler + " werden gelesen...", ""}));
    // Locked and released twice. The last value has to be true, or the window would stay locked
    // after the read.
    EXPECT_EQ(eingriff.freigaben, (QList<bool>{false, true, false, true}));

    // The same dump again: no second clock set, the basketed record refreshes its row with
    // what it holds, a second log record.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 25), QTime(15, 0, 0)));
    EXPECT_TRUE(Einlesen(dump));
    EXPECT_EQ(PlovaZeilen(), (QStringList{"00000001FF|101010|18|0042|!|00A1B2C3",
                                          "00000002FF|000000|00|0042|*|00A1B2C3"}));
    EXPECT_EQ(Zeilen("TmpUhr"), 1);
    EXPECT_EQ(Zeilen("BGTransponder"), 1);
    EXPECT_EQ(Zeilen("LaufzeitBerechnungen"), 2);
}

TEST_F(Klubabschlagdump, the_fancier_is_found_by_the_identity_line_or_the_dump_is_refused)
{
    verband->Verein(6, QStringLiteral("Nachbar"));
    verband->Verein(100, QStringLiteral("Fremde"));
    // He belongs to club 100 but flies as number 8 of club 6. The identity line names club 06, and
    // he has to be found through `FremdVerein`; the status text then shows his own club 100.
    const qint32 fremder = verband->Züchter(100, 8, QStringLiteral("Fremd"),
                                            {{"KV", 123}, {"RV", 4}, {"FremdVerein", 6}});
    // With ring 11 on one of his pigeons the flight record fits, so no rebuild with its message
    // gets in the way.
    verband->Taube(fremder, "D", 24, 123, 11, {{"ERing", "00000011FF"}});
    struct Fall
    {
        const char* name;
        QByteArray kennung;
        bool genommen;
        QString text; // status text when taken, else the message
    };
    const QString fehlt =
        QStringLiteral(" nicht in Stammdaten gefunden!\nRekonstruieren Sie evtl. "
                       "die Daten des Züchters\nund versuchen Sie dann erneut die "
                       "Flugdaten auszulesen.");
    // The case that is taken comes first, so its rows are there while the refused dumps follow,
    // and the counts after the loop would show anything those add. Ten zero bytes as key get a
    // message of their own. A missing identity line instead gives a blank key of 13 characters, as
    // long as "123 04 09 009" with its spaces.
    const Fall fälle[] = {
        {"a foreign fancier of club 100", "0" + QByteArray(10, 'K') + "1230406008" + "00A1B2C3",
         true, "Importiere Clubabschlag Daten Züchter 100 008..."},
        {"no fancier data", "0" + QByteArray(10, 'K') + QByteArray(10, '\0') + "00A1B2C3", false,
         "Das angeschlossene Bediengerät enthält keine Züchterdaten!"},
        {"not in the master data", "0" + QByteArray(10, 'K') + "1230409009" + "00A1B2C3", false,
         "Züchter 123 04 09 009" + fehlt},
        {"no identity line", "", false, "Züchter " + QString(13, u' ') + fehlt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // Emptied each round because the status text is looked up by its position.
        eingriff.status.clear();
        Dump dump;
        dump.kennung = fall.kennung;
        dump.flug = Flugzeile({Flugsatz("00000011", "101010", "18", '!')});
        dump.zuordnung = Zuordnungszeile({"00000011D0123240011W"});
        EXPECT_EQ(Einlesen(dump), fall.genommen);
        if (fall.genommen) {
            EXPECT_EQ(eingriff.status.value(2), fall.text);
            EXPECT_EQ(dialoge->texte(), QStringList());
            EXPECT_EQ(AktZüchterID, fremder);
            EXPECT_EQ(Zeilen("PlovaDaten"), 1);
        } else {
            EXPECT_EQ(dialoge->texte(), QStringList{fall.text});
            EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
        }
    }
    // Nothing of the refused ones is written.
    EXPECT_EQ(Zeilen("TmpUhr"), 1);
    // The log record of the one taken: the start's date and time, the key with 00 in the
    // club's place, no deviation, the first unit.
    AusleseProtokoll_schreiben(*Datenbank, QStringLiteral("25.05"), QStringLiteral("14:03:07"),
                               QStringLiteral("1230400008"), 0, 0, true, true);
    // The record written by hand just above goes through the same function with known values.
    // Comparing both rows as text checks the import's arguments without spelling out how they are
    // encoded in the columns. Sorting by rowid puts the import's record first.
    const QStringList protokoll = ::Zeilen(
        *Datenbank, QStringLiteral("SELECT Bogen,RegisterA,RegisterB,Satz,Potenz,UeberlaufA,"
                                   "UeberlaufB FROM LaufzeitBerechnungen ORDER BY rowid"));
    ASSERT_EQ(protokoll.size(), 2);
    EXPECT_EQ(protokoll[0], protokoll[1]);
}

TEST_F(Klubabschlagdump, a_clock_line_that_is_no_date_ends_in_the_error_trap_and_stages_nothing)
{
    // In turn: the right length but day and month 00; one digit too few, 42 characters instead of
    // 43; a plus sign in the hour, which a plain number conversion would take as 6; and no clock
    // line at all.
    for (const QByteArray& uhren :
         {QByteArray("2") + QByteArray(42, '0'),
          QByteArray("217052024120000180520240600001805202406300"),
          QByteArray("2170520241200001805202406000018052024+63000"), QByteArray()}) {
        SCOPED_TRACE(uhren.constData());
        dialoge->meldungen.clear();
        Dump dump;
        dump.uhren = uhren;
        EXPECT_FALSE(Einlesen(dump));
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler ")));
        EXPECT_TRUE(dialoge->letzterText().contains(QStringLiteral(" ist aufgetreten!\n")));
        // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
        EXPECT_EQ(Zeilen("TmpUhr") + Zeilen("BGTransponder") + Zeilen("PlovaDaten") +
                      Zeilen("LaufzeitBerechnungen"),
                  0);
        // The error trap has to release the display too, otherwise the window would stay locked
        // after the message.
        EXPECT_TRUE(eingriff.frei);
    }
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
}

TEST_F(Klubabschlagdump, a_flight_line_without_records_keeps_the_clock_and_refuses_the_dump)
{
    struct Fall
    {
        QByteArray flug;
        QStringList texte;
    };
    // The words Fehler and TimeOut in place of records each have their own message. A bare "3" and
    // a missing line are refused without one.
    const Fall fälle[] = {
        {"3Fehler", {"Beim Lesen der Flugdaten ist ein Fehler aufgetreten!"}},
        {"3TimeOut",
         {"Zeitüberschreitung beim Lesen der Flugdaten!\nPrüfen Sie die Kommunikation zum "
          "Bediengerät."}},
        {"3", {}},
        {"", {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.flug.constData());
        dialoge->meldungen.clear();
        Dump dump;
        dump.flug = fall.flug;
        EXPECT_FALSE(Einlesen(dump));
        EXPECT_EQ(dialoge->texte(), fall.texte);
        // Unlike after a bad clock line, the clock and the transponder are kept here. They stay at
        // one row through all four rounds, since the same clock is not added twice.
        EXPECT_EQ(Zeilen("TmpUhr"), 1);
        EXPECT_EQ(Zeilen("BGTransponder"), 1);
        EXPECT_EQ(Zeilen("PlovaDaten") + Zeilen("LaufzeitBerechnungen"), 0);
        EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
    }
}

TEST_F(Klubabschlagdump, records_of_the_wrong_length_are_told_and_skipped)
{
    Dump dump;
    // Two pieces are wrong: the middle record is cut to 68 characters, and the tab at the end
    // opens a fourth record that is empty. That gives the message twice, while the two whole
    // records around them are staged.
    dump.flug = Flugzeile({Flugsatz("00000001", "101010", "18", '!'),
                           Flugsatz("00000009", "101010", "18", '!').left(68),
                           Flugsatz("00000002", "101011", "18", '!')}) +
                '\t';
    EXPECT_TRUE(Einlesen(dump));
    EXPECT_EQ(dialoge->texte(), (QStringList{Streifen, Streifen}));
    EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbCritical);
    EXPECT_EQ(Zeilen("PlovaDaten"), 2);
}

TEST_F(Klubabschlagdump, the_dumps_records_merge_into_staged_rows)
{
    struct Fall
    {
        const char* name;
        QByteArray gespeichert; // Uhrzeit|Tag|Status|transponder of the staged row
        QByteArray satz;
        QString danach;
    };
    // The day decides first and the time second: 100000 on day 09 loses to 120000 on day 10,
    // although its time is earlier. On the same day the earlier time wins. The transponder shows
    // whether the dump's record took the row, ALT00000 for the old unit and 00A1B2C3 for the
    // dump's. The V record is the exception: it rewrites time, day and status but leaves the
    // transponder.
    const Fall fälle[] = {
        {"day 09 does not replace day 10", "120000|10|!|ALT00000",
         Flugsatz("00000001", "100000", "09", '!'), "120000|10|!|ALT00000"},
        {"day 10 replaces day 09", "100000|09|!|ALT00000",
         Flugsatz("00000001", "120000", "10", '!'), "120000|10|!|00A1B2C3"},
        {"a later time on the same day stays out", "100000|10|!|ALT00000",
         Flugsatz("00000001", "110000", "10", '#'), "100000|10|!|ALT00000"},
        {"an earlier time on the same day wins", "100000|10|#|ALT00000",
         Flugsatz("00000001", "090000", "10", '!'), "090000|10|#|00A1B2C3"},
        {"V without time keeps the transponder", "100000|10|*|ALT00000",
         Flugsatz("00000001", "000000", "10", 'V'), "140307|03|V|ALT00000"},
        {"an unknown status changes nothing", "100000|10|*|ALT00000",
         Flugsatz("00000001", "090000", "10", 'X'), "100000|10|*|ALT00000"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each round needs exactly the one staged row it describes; the row of the round before
        // has the same ring and would be merged as well.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        const QList<QByteArray> feld = fall.gespeichert.split('|');
        Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,"
                                            "OrtsID,Wettdaten,Status,transponder) VALUES "
                                            "(?,'00000001FF',?,?,'0009',?,?,?)"),
                             {züchter, QString::fromLatin1(feld[0]), QString::fromLatin1(feld[1]),
                              QString(34, u'0'), QString::fromLatin1(feld[2]),
                              QString::fromLatin1(feld[3])});
        Dump dump;
        dump.flug = Flugzeile({fall.satz});
        EXPECT_TRUE(Einlesen(dump));
        EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT Uhrzeit,Tag,Status,transponder FROM "
                                                      "PlovaDaten")),
                  QStringList{fall.danach});
    }
    // A new ring with an unknown status is staged; a quote in a record reaches the table as it
    // stands.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
    QByteArray zitat = Flugsatz("00000002", "101010", "18", 'X', "0'42");
    // Position 58 is the first character of `Wettdaten`, so the column has to begin with the
    // quote. Together with the one in the site code this fails as soon as a value is pasted
    // unescaped into the SQL text.
    zitat[58] = '\'';
    Dump dump;
    dump.flug = Flugzeile({zitat});
    EXPECT_TRUE(Einlesen(dump));
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT OrtsID,substr(Wettdaten,1,2),Status FROM "
                                                  "PlovaDaten")),
              QStringList{"0'42|'0|X"});
}

TEST_F(Klubabschlagdump, a_staged_old_bird_rebuilds_only_with_young_birds_only)
{
    // Pigeon 3 is from 2023 and thus an old bird in the test's year 2024. Its ring is known, so
    // the flight record alone gives no cause for a rebuild; the flag for young birds only makes
    // the difference.
    verband->Taube(züchter, "D", 23, 123, 3, {{"ERing", "00000003FF"}});
    Testdruckerschutz drucker;
    Dump dump;
    dump.flug = Flugzeile({Flugsatz("00000003", "101010", "18", '!')});
    EXPECT_TRUE(Einlesen(dump, false));
    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(Zeilen("PlovaDaten"), 1);
    // The dump's table lacks the old pigeon: after the rebuild its row still fits and stays.
    EXPECT_TRUE(Einlesen(dump, true));
    EXPECT_EQ(dialoge->texte(), QStringList{Erfolg});
    EXPECT_EQ(Zeilen("PlovaDaten"), 1);
    EXPECT_EQ(drucker.drucker->blätter.size(), 1);
}

TEST_F(Klubabschlagdump, the_rebuild_brings_the_pigeons_in_line_with_the_dumps_table)
{
    Testdruckerschutz drucker;
    const qint32 anderer =
        verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
    // A mark of his own on pigeon 1, to show that the rebuild leaves the information of a pigeon
    // alone whose ring does not change.
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET RingInfo='eigen' WHERE LfdNr=1"));
    // Ring 9 lies on another fancier's pigeon with its information; pigeon 5 is his and listed.
    verband->Taube(anderer, "D", 24, 123, 4, {{"ERing", "00000009FF"}, {"RingInfo", "Otto's"}});
    verband->Taube(anderer, "D", 24, 123, 5, {{"ERing", "FFFFFFFFFF"}});
    Dump dump;
    // Ring 1 is on his own pigeon, ring 9 on another fancier's and ring 7 on none.
    dump.flug = Flugzeile({Flugsatz("00000001", "101010", "18", '!'),
                           Flugsatz("00000009", "101011", "18", '!'),
                           Flugsatz("00000007", "101012", "18", '!')});
    // Ring 9 moves to pigeon 2 and takes "Otto's" along, while pigeon 4, which wore it, is left
    // with ten F, the value for no ring. Pigeon 5 changes its owner. Pigeon 6 is new, and its
    // eight blanks also become ten F. The sex is stored in small letters whichever way the table
    // writes it.
    dump.zuordnung = Zuordnungszeile({"00000001D0123240001W", "00000009D0123240002M",
                                      "00000005D0123240005m", "        NL240000006w"});
    EXPECT_TRUE(Einlesen(dump));
    EXPECT_EQ(dialoge->texte(), QStringList{Erfolg});
    EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
    const QString z = QString::number(züchter);
    EXPECT_EQ(TaubenZeilen(),
              (QStringList{z + "|1|w|00000001FF|eigen", z + "|2|m|00000009FF|Otto's",
                           QString::number(anderer) + "|4|Null|FFFFFFFFFF|", z + "|5|m|00000005FF|",
                           z + "|6|w|FFFFFFFFFF|"}));
    // Ring 7 fits no pigeon after the rebuild: its row goes.
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT Ring FROM PlovaDaten ORDER BY Ring")),
              (QStringList{"00000001FF", "00000009FF"}));
    // Stops the test here if nothing was printed, since the next line reaches into the first
    // sheet.
    ASSERT_EQ(drucker.drucker->blätter.size(), 1);
    EXPECT_TRUE(drucker.drucker->blätter[0].join(u'\n').contains(QStringLiteral("00000009")));
}

TEST_F(Klubabschlagdump, a_failed_rebuild_is_offered_again_and_an_empty_table_is_its_own_end)
{
    Testdruckerschutz drucker;
    const QStringList vorher = TaubenZeilen();
    struct Fall
    {
        const char* name;
        QByteArray zuordnung;
        std::initializer_list<int> antworten;
        QStringList texte;
        qint64 zeilen; // staged rows afterwards
    };
    const QString leer = QStringLiteral("Zuordnungstabelle im Bediengerät ist leer!\n"
                                        "Flugdaten werden nicht übernommen!");
    const QString lesefehler =
        QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!");
    // One message is expected per attempt, so Retry and Cancel give the same text twice. The 43
    // characters are one more than two entries of 21. The damaged line has a good first entry, and
    // still no pigeon may change. The empty table asks nothing and needs no answer.
    const Fall fälle[] = {
        {"an empty table", "4\t", {}, {leer}, 0},
        {"a bad length, Retry and Cancel",
         "4" + QByteArray(43, 'x'),
         {vbRetry, vbCancel},
         {lesefehler + Frage, lesefehler + Frage},
         0},
        // The length fits; the second entry's country is a digit.
        {"a damaged entry, Cancel",
         Zuordnungszeile({"00000009D0123240009M", "0000000166013240001W"}),
         {vbCancel},
         {lesefehler + Frage},
         0},
        {"the line Fehler", "4Fehler", {vbCancel}, {lesefehler + Frage}, 0},
        {"no table line", "", {vbCancel}, {"Kommunikationsfehler beim Rekonstruieren!" + Frage}, 0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        dialoge->Antworten(fall.antworten);
        // Cleared so that the time checked at the end of the round must come from this read and
        // not from the one before.
        Lesestand::LetztesAuslesenSchreiben({});
        // A row that was staged before the dump, on a ring the fancier does have. It has to
        // disappear together with the dump's own record, as the expected count of 0 shows.
        Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Status) "
                                            "VALUES (?,'00000002FF','$')"),
                             {züchter});
        Dump dump;
        dump.flug = Flugzeile({Flugsatz("00000009", "101010", "18", '!')});
        dump.zuordnung = fall.zuordnung;
        // Taken all the same: the read-out is pending.
        EXPECT_TRUE(Einlesen(dump));
        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(Zeilen("PlovaDaten"), fall.zeilen);
        EXPECT_EQ(TaubenZeilen(), vorher);
        EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    }
    EXPECT_TRUE(drucker.drucker->blätter.isEmpty());
}

TEST_F(Klubabschlagdump, a_rebuild_that_failed_at_the_database_succeeds_on_retry)
{
    Testdruckerschutz drucker;
    ::Störung(*Datenbank, QStringLiteral("INSERT ON Tauben"));
    // The trigger makes the first attempt fail and is dropped just before the question appears, so
    // the retry finds the table writable. `IF EXISTS` is needed because the hook runs once more
    // before the success message, when the trigger is already gone.
    eingriff.vorher = [this] {
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER IF EXISTS Störung"));
    };
    dialoge->Antworten({vbRetry});
    Dump dump;
    dump.flug = Flugzeile({Flugsatz("00000009", "101010", "18", '!')});
    dump.zuordnung = Zuordnungszeile({"00000009D0123240009M"});
    EXPECT_TRUE(Einlesen(dump));
    ASSERT_EQ(dialoge->texte().size(), 2);
    EXPECT_TRUE(dialoge->texte()[0].startsWith(QStringLiteral("Laufzeitfehler 3000: ")));
    EXPECT_TRUE(dialoge->texte()[0].endsWith(Frage));
    EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbRetryCancel);
    EXPECT_EQ(dialoge->texte()[1], Erfolg);
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='00000009FF' AND ZüchterID=?", {züchter}), 1);
    EXPECT_EQ(Zeilen("PlovaDaten"), 1);
    EXPECT_EQ(drucker.drucker->blätter.size(), 1);
}

TEST_F(Klubabschlagdump, a_failure_among_the_records_stages_nothing_and_the_dump_is_moved_aside)
{
    Programmordner::Setzen(ordner.path());
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag/org"))));
    ::Störung(*Datenbank, QStringLiteral("INSERT ON PlovaDaten WHEN NEW.Ring='00000002FF'"));
    Dump dump;
    // The second record hits the trigger after the first was already written. The third would be
    // accepted again, so an import that merely skipped the failure would leave ring 1 behind.
    dump.flug = Flugzeile({Flugsatz("00000001", "101010", "18", '!'),
                           Flugsatz("00000002", "101011", "18", '!'),
                           Flugsatz("00000001", "101009", "18", '!')});
    Ablegen(dump.Bytes(), QStringLiteral("Clubabschlag/org/B01.txt"));
    // The result is true although the dump is refused: it tells that there was a dump to deal
    // with. The refusal shows in the file, which moves from `org` to `fehler`.
    EXPECT_TRUE(Klubabschlaglesen::DumpsEinlesen(
        eingriff, [this](const QString& datei, Leseanzeige& anzeige) {
            return ClubabschlagDatei_einlesen(*Datenbank, datei, false, &anzeige);
        }));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(
        dialoge->letzterText().startsWith(QStringLiteral("Fehler 3000 ist aufgetreten!\n")));
    // The clock and the transponder come before the records and have to be taken back with them.
    EXPECT_EQ(Zeilen("PlovaDaten") + Zeilen("TmpUhr") + Zeilen("BGTransponder") +
                  Zeilen("LaufzeitBerechnungen"),
              0);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
    EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("Clubabschlag/org/B01.txt"))));
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Clubabschlag/fehler/B01.txt"))));
}
