/*
 * Checks the command that prints a fancier's pigeon list as raw bytes, from the database rows and
 * ini amounts to what reaches the target. Kopf, Ring and Rechts build the expected pieces of a
 * page and Seite joins them, so the tests compare whole pages byte for byte. The fixture fills the
 * tables and the ini and directs the output to a file; Drucken queues the user's answers before it
 * starts the command. The order of the dialogs matters: number of copies, warning, output, closing
 * message. Later tests exchange the target for devices, database files and a print queue, and
 * follow Abort, Retry and Ignore after an error.
 */
#include "Einsatzliste.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Einsatzlistendruck.h"
#include "Einstellungsschluessel.h"
#include "Fehler.h"
#include "Globale.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

// Compared as a whole, so the blank before the first line break and the spelling belong to the
// expected text.
const QString Warnung = QStringLiteral(
    "ACHTUNG!!! \n"
    "Einsatzlisten werden direkt über die Parallele Schnittstelle LPT1 gedruck!\n"
    "Achten Sie bitte darauf, daß sich unter Windows keine Druckaufträge vorhanden sind!\n"
    "Warten Sie ggf. bis alle Druckaufträge erledigt sind.\n"
    "\n"
    "Vergewissern Sie sich, daß der Drucker an LPT1 angeschlossen und bereit ist.\n"
    "Wollen Sie jetzt Fortfahren?");

// The closing message of a job that ran to its end, with the pages of all copies added up: 61
// pigeons in two copies give 4. After Abort the text lacks the word "Seiten", so those tests spell
// it out.
QString Gedruckt(int seiten)
{
    return QStringLiteral("Es wurden %1 Seiten gedruckt.").arg(seiten);
}

QByteArray Zeile(const QByteArray& text)
{
    return text + "\r\n";
}

QByteArray Leer(int n)
{
    return QByteArray(n, ' ');
}

// Header line 1 of the fixture's fancier in CP850: ö 94, ü 81, ß E1.
const QByteArray Jürgen = "01203 Rh\x94n-S\x81"
                          "d 05007 J\x81"
                          "rgen Gr\x94\xe1";

// The seven header lines: line 2 in CP850 (ä 84, ° F8); the longitude 9°51'23.45" rounds to
// 23,4 and the latitude 50°12'34.55" to 34,6 (halves to even).
QByteArray Kopf(int seite, const QByteArray& erste = Jürgen)
{
    // The literals are split after \xf8 because a hex escape takes in all hex digits that follow:
    // the 5 of 51 would otherwise become part of it.
    return Zeile(erste) +
           Zeile("L\x84nge:09\xf8"
                 "51'23,4\" Breite:50\xf8"
                 "12'34,6\" Seite: " +
                 QByteArray::number(seite)) +
           Zeile("") + Zeile("") + Zeile("") + Zeile("") + Zeile("");
}

// What the fixture's ini puts right of the ring field on each line of a page: the amounts of
// game 1 from column 70 on lines 2 to 18, of game 2 on lines 23 to 39 (its `Klasse3` is missing:
// line 25 keeps only the blanks), the basket and list fee of game 1 from column 73.
QByteArray Rechts(int zeile)
{
    static const std::map<int, QByteArray> beträge = {
        {2, "1,01"},  {3, "1,02"},  {4, "1,03"},  {5, "1,04"},  {6, "1,05"},      {7, "1,06"},
        {8, "1,07"},  {9, "1,08"},  {10, "1,09"}, {11, "1,11"}, {12, "1,12"},     {13, "1,13"},
        {14, "1,14"}, {15, "1,21"}, {16, "1,31"}, {17, "1,32"}, {18, "1,41\x80"}, {23, "2,01"},
        {24, "2,02"}, {25, ""},     {26, "2,04"}, {27, "2,05"}, {28, "2,06"},     {29, "2,07"},
        {30, "2,08"}, {31, "2,09"}, {32, "2,11"}, {33, "2,12"}, {34, "2,13"},     {35, "2,14"},
        {36, "2,21"}, {37, "2,31"}, {38, "2,32"}, {39, "2,41"},
    };
    // The ring field takes 33 columns, so 39 more blanks put the fee in column 73, while the 36
    // blanks used below put an amount in column 70.
    if (zeile == 44)
        return Leer(39) + "0,75";
    if (zeile == 45)
        return Leer(39) + "0,25";
    const auto it = beträge.find(zeile);
    return it == beträge.end() ? QByteArray() : Leer(36) + it->second;
}

// A page: the header, the ring fields with what stands right of them, the lines without a
// pigeon up to 45 with their amounts after 69 blanks, the form feed.
QByteArray Seite(int seite, const QList<QByteArray>& ringe, const QByteArray& erste = Jürgen)
{
    QByteArray bytes = Kopf(seite, erste);
    int zeile = 0;
    for (const QByteArray& ring : ringe) {
        ++zeile;
        // Guards the expectation itself: a ring field of another width would shift all the amounts
        // behind it.
        EXPECT_EQ(ring.size(), 33);
        bytes += Zeile(ring + Rechts(zeile));
    }
    for (++zeile; zeile <= 45; ++zeile)
        bytes += Zeile(Leer(33) + (Rechts(zeile).isEmpty() ? Leer(36) : Rechts(zeile)));
    return bytes + "\f";
}

// The ring field of the fixture's pigeon D 26 6013 `lfd`.
QByteArray Ring(int lfd)
{
    // Number 2 gives "06013 26     2m", 15 characters, filled up with blanks to 33.
    return ("06013 26 " + QByteArray::number(lfd).rightJustified(5, ' ') + "m")
        .leftJustified(33, ' ');
}

QList<QByteArray> Ringe(int von, int bis)
{
    QList<QByteArray> ringe;
    for (int lfd = von; lfd <= bis; ++lfd)
        ringe.append(Ring(lfd));
    return ringe;
}

// Provides one fancier, jürgen, without pigeons, and the ini amounts that Rechts expects. A test
// adds its own pigeons, so their number decides the page breaks.
class Einsatzlistendruck : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        // Fixes the current year at 2026, which makes pigeons of year 26 the young birds.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        Testverband v(*Datenbank);
        // Leaves exactly one row in RV. KVNr 12 and RVNr 3 form the 01203 at the start of the
        // header, and club 5 with fancier 7 forms its 05007.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        v.Einfügen(QStringLiteral("RV"),
                   {{"KVNr", 12}, {"RVNr", 3}, {"Name", QStringLiteral("Rhön-Süd")}});
        v.Verein(5, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        jürgen = v.Züchter(5, 7, QStringLiteral("Jürgen Größ"),
                           {{"Länge", 9512345}, {"Breite", 50123455}});
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                                QStringLiteral("einsatzliste.txt"));
        for (int spiel = 1; spiel <= 2; ++spiel) {
            const QString abschnitt = Geldspielabschnitt(spiel);
            const auto setzen = [&](const QString& schlüssel, const QString& wert) {
                ProgrammIni.StringValue(abschnitt, schlüssel, wert);
            };
            // Game and class make up the amount, so game 2, class 4 is 2,04 and a value in the
            // wrong place gives itself away. Klasse3 of game 2 stays unset to show what a missing
            // setting prints.
            for (int k = 1; k <= 9; ++k)
                if (spiel == 1 || k != 3)
                    setzen(QStringLiteral("Klasse%1").arg(k),
                           QStringLiteral("%1,0%2").arg(spiel).arg(k));
            for (int p = 1; p <= 4; ++p) {
                setzen(QStringLiteral("Poul%1").arg(p), QStringLiteral("%1,1%2").arg(spiel).arg(p));
                setzen(QStringLiteral("Sieg%1").arg(p), QStringLiteral("%1,2%2").arg(spiel).arg(p));
            }
            setzen(QStringLiteral("SerienA"), QStringLiteral("%1,31").arg(spiel));
            setzen(QStringLiteral("SerienB"), QStringLiteral("%1,32").arg(spiel));
            setzen(QStringLiteral("Toto"), spiel == 1 ? QStringLiteral("1,41€") : "2,41");
            // Game 2 gets fees of its own, 9,75 and 9,25, which Rechts does not contain: a page
            // that took the fees from the wrong game would fail.
            setzen(QStringLiteral("Korbgeld"), spiel == 1 ? QStringLiteral("0,75") : "9,75");
            setzen(QStringLiteral("Liste"), spiel == 1 ? QStringLiteral("0,25") : "9,25");
        }
    }

    // Adds to the pigeons already stored; a test that needs a new number in the same database must
    // empty Tauben first.
    void Tauben(int anzahl)
    {
        Testverband v(*Datenbank);
        for (int lfd = anzahl; lfd >= 1; --lfd) // stored backwards: the list sorts them
            v.Taube(jürgen, QStringLiteral("D"), 26, 6013, lfd, {{"Geschlecht", "m"}});
    }

    // Runs the command with the answers given: the number of copies, then Yes to the warning.
    void Drucken(const QString& exemplare, qint32 züchter = 0, bool nurJungtauben = false)
    {
        dialoge->Eingaben({exemplare});
        dialoge->Antworten({vbYes});
        // 0 stands for jürgen, since a default argument cannot name a non-static member.
        EinsatzlisteDrucken(züchter ? züchter : jürgen, nurJungtauben);
    }

    QByteArray Ausgabe() const { return Dateiinhalt(Datei(QStringLiteral("einsatzliste.txt"))); }
    // Needed besides Ausgabe where a test must show that no file was written at all, not merely
    // that nothing is in it.
    bool Ausgegeben() const { return QFile::exists(Datei(QStringLiteral("einsatzliste.txt"))); }

    qint32 jürgen = 0;
};

TEST_F(Einsatzlistendruck, writes_the_pages_of_every_copy_byte_for_byte)
{
    struct Fall
    {
        const char* name;
        int tauben;
        const char* exemplare;
        QByteArray erwartet;
        int seiten;
    };
    const QByteArray kurz = Seite(1, Ringe(1, 3));
    const QByteArray einundsechzig = Seite(1, Ringe(1, 60)) + Seite(2, {Ring(61)});
    // The file of one case is not removed before the next, so each run has to replace it. For -2
    // it must come out empty, with the warning asked and 0 pages reported; an answer of 0, in
    // contrast, ends before the warning.
    const Fall fälle[] = {
        {"a short list is completed up to line 45", 3, "1", kurz, 1},
        {"a list ending between lines 45 and 60 gets no completion", 50, "1",
         Seite(1, Ringe(1, 50)), 1},
        {"exactly one full page has one form feed", 60, "1", Seite(1, Ringe(1, 60)), 1},
        {"one pigeon more begins page 2", 61, "1", einundsechzig, 2},
        {"two copies repeat both pages", 61, "2", einundsechzig + einundsechzig, 4},
        {"the leading number with a decimal point, half to even", 3, "2.5 Stück", kurz + kurz, 2},
        {"a comma ends the number", 3, "1,9", kurz, 1},
        {"a negative number prints nothing", 3, "-2", "", 0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
        Tauben(fall.tauben);
        dialoge->meldungen.clear();
        dialoge->eingabeFragen.clear();

        Drucken(QString::fromUtf8(fall.exemplare));

        EXPECT_EQ(dialoge->eingabeFragen, QStringList({"Geben Sie die Anzahl der Exemplare ein:"}));
        EXPECT_EQ(dialoge->texte(), QStringList({Warnung, Gedruckt(fall.seiten)}));
        ASSERT_EQ(dialoge->meldungen.size(), 2);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation);
        EXPECT_EQ(dialoge->meldungen[1].stil, vbInformation);
        EXPECT_EQ(Ausgabe(), fall.erwartet);
    }
}

// Verband 0 puts the country in front. Otherwise country D prints the Verband in five digits, 6013
// as 06013, and other countries get an A and at least four digits, 140 as A0140.
TEST_F(Einsatzlistendruck, prints_each_ring_layout_and_the_header_of_a_foreign_fancier)
{
    Testverband v(*Datenbank);
    // His own KV 1 and RV 2 must not reach the header, which still starts with 01203 from the RV
    // table. Club 100 needs three digits, so his number grows to 100008.
    const qint32 janssen =
        v.Züchter(100, 8, QStringLiteral("Janssen"),
                  {{"KV", 1}, {"RV", 2}, {"Länge", 9512345}, {"Breite", 50123455}});
    v.Taube(janssen, QStringLiteral("D"), 5, 0, 1234567, {{"Geschlecht", "w"}});
    v.Taube(janssen, QStringLiteral("NL"), 24, 0, 88, {{"Geschlecht", QVariant()}});
    // The blank before the D sorts ahead of the letters, so this pigeon comes first although it is
    // stored third.
    v.Taube(janssen, QStringLiteral(" D "), 21, 6013, 123, {{"Geschlecht", "w"}});
    v.Taube(janssen, QStringLiteral("DV"), 26, 12345, 9, {{"Geschlecht", "m"}});
    v.Taube(janssen, QStringLiteral("B"), 3, 140, 1234567, {{"Geschlecht", ""}});

    Drucken(QStringLiteral("1"), janssen);

    // Sorted by Land, then LfdNr: " D ", "B", "D", "DV", "NL".
    const QList<QByteArray> ringe = {
        QByteArray("06013 21   123w").leftJustified(33, ' '),   // B: "D" without its blanks
        QByteArray("A0140 03 1234567 ").leftJustified(33, ' '), // C: the long number moves on
        QByteArray(" D 05  1234567w").leftJustified(33, ' '),   // A: Verband 0, any country
        QByteArray("A12345 26     9m").leftJustified(33, ' '),  // C: five digits move on
        QByteArray("NL 24       88 ").leftJustified(33, ' '),   // A: no sex letter, a blank
    };
    EXPECT_EQ(Ausgabe(), Seite(1, ringe,
                               "01203 Rh\x94n-S\x81"
                               "d 100008 Janssen"));
    EXPECT_EQ(dialoge->letzterText(), Gedruckt(1));
}

TEST(Einsatzliste, the_ring_field_cuts_only_at_its_33rd_character)
{
    struct Fall
    {
        Einsatzliste::Ring ring;
        const char* feld;
    };
    // The country alone is longer than the field: 33 of its 40 characters remain, and year, number
    // and sex fall off the end.
    const QString lang(40, QLatin1Char('X'));
    // An empty Verband is not the same as 0: NL without one prints A and four blanks, while 0
    // prints the country. An empty number leaves its place blank, so the sex letter keeps its
    // column; one of 14 digits pushes the letter to the right.
    const Fall fälle[] = {
        {{"D", 26, 6013, 45, "w"}, "06013 26    45w                  "},
        {{"D", 26, 6013, 45, QVariant()}, "06013 26    45                   "},
        {{"D", 7, 0, QVariant(), "m"}, " D 07         m                  "},
        {{"NL", 5, QVariant(), 12, "m"}, "A     05    12m                  "},
        {{lang, 5, 0, 1, "m"}, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
        {{"A", 26, 140, QVariant(qint64(12345678901234)), "m"},
         "A0140 26 12345678901234m         "},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.feld);
        EXPECT_EQ(Einsatzliste::Ringfeld(fall.ring), QString::fromLatin1(fall.feld));
    }
}

TEST_F(Einsatzlistendruck, the_young_birds_entry_lists_only_this_years_pigeons)
{
    Testverband v(*Datenbank);
    v.Taube(jürgen, QStringLiteral("D"), 25, 6013, 1, {{"Geschlecht", "m"}});
    v.Taube(jürgen, QStringLiteral("D"), 26, 6013, 2, {{"Geschlecht", "m"}});

    Drucken(QStringLiteral("1"), jürgen, true);

    EXPECT_EQ(Ausgabe(), Seite(1, {Ring(2)}));

    // In 2027 he has no young birds.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2027, 3, 1), QTime(9, 0)));
    // The first run has written this file; without removing it the check at the end could not tell
    // whether the second run wrote anything.
    QFile::remove(Datei(QStringLiteral("einsatzliste.txt")));
    dialoge->meldungen.clear();
    // Called directly instead of through Drucken, whose queued answers would be left over, because
    // this run ends before the first question.
    EinsatzlisteDrucken(jürgen, true);
    EXPECT_EQ(dialoge->texte(), QStringList({"Keine Tauben gefunden!"}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbInformation);
    // The one question comes from the first run.
    EXPECT_EQ(dialoge->eingabeFragen.size(), 1) << "no input box without pigeons";
    EXPECT_FALSE(Ausgegeben());
}

TEST_F(Einsatzlistendruck, no_copies_or_no_to_the_warning_end_without_output)
{
    Tauben(2);
    // Text without a leading number counts as 0 and 0.4 rounds down to 0. All four end before the
    // warning, hence no message at all.
    for (const char* eingabe : {"0", "", "keine", "0.4"}) {
        SCOPED_TRACE(eingabe);
        dialoge->meldungen.clear();
        dialoge->Eingaben({QString::fromUtf8(eingabe)});
        EinsatzlisteDrucken(jürgen, false);
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
    }
    dialoge->Eingaben({QStringLiteral("3")});
    dialoge->Antworten({vbNo});
    EinsatzlisteDrucken(jürgen, false);
    EXPECT_EQ(dialoge->texte(), QStringList({Warnung}));
    EXPECT_FALSE(Ausgegeben());
}

TEST_F(Einsatzlistendruck, a_number_of_copies_beyond_16_bits_asks_abort_retry_or_ignore)
{
    Tauben(1);
    const QString bericht =
        QStringLiteral("Fehler 6 ist aufgetreten!\nÜberlauf\nVorgang abbrechen?");
    struct Fall
    {
        int antwort;
        QStringList texte;
        bool ausgegeben;
    };
    // 40000 lies above 32767, the largest signed 16-bit number. Ignore ends the command without a
    // further word, Abort adds the closing message with 0, and Retry goes back to the input box.
    const Fall fälle[] = {
        {vbIgnore, {bericht}, false},
        {vbAbort, {bericht, QStringLiteral("Es wurden 0 gedruckt.")}, false},
        {vbRetry, {bericht, Warnung, Gedruckt(1)}, true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.antwort);
        QFile::remove(Datei(QStringLiteral("einsatzliste.txt")));
        dialoge->meldungen.clear();
        // Retry asks again, and the second answer is 1.
        dialoge->Eingaben({QStringLiteral("40000"), QStringLiteral("1")});
        // The Yes is for the warning, which only the Retry case reaches.
        dialoge->Antworten({fall.antwort, vbYes});
        EinsatzlisteDrucken(jürgen, false);
        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbAbortRetryIgnore | vbExclamation);
        EXPECT_EQ(Ausgegeben(), fall.ausgegeben);
        // Ignore and Abort leave the second number and the Yes unused; they must not be taken for
        // answers in the next case.
        dialoge->eingaben.clear();
        dialoge->antworten.clear();
    }
}

TEST_F(Einsatzlistendruck, a_failed_reading_asks_and_prints_nothing)
{
    Tauben(1);
    // The header data is now missing. The reading fails before the number of copies is asked for,
    // so eingabeFragen stays empty.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    const QString bericht = QStringLiteral(
        "Fehler 3021 ist aufgetreten!\nKein aktueller Datensatz.\nVorgang abbrechen?");
    struct Fall
    {
        std::initializer_list<int> antworten;
        QStringList texte;
    };
    // The row stays missing, so Retry meets the same error and needs a second answer to come to an
    // end.
    const Fall fälle[] = {
        {{vbIgnore}, {bericht}},
        {{vbAbort}, {bericht, QStringLiteral("Es wurden 0 gedruckt.")}},
        {{vbRetry, vbAbort}, {bericht, bericht, QStringLiteral("Es wurden 0 gedruckt.")}},
    };
    for (const Fall& fall : fälle) {
        dialoge->meldungen.clear();
        dialoge->Antworten(fall.antworten);
        EinsatzlisteDrucken(jürgen, false);
        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_TRUE(dialoge->eingabeFragen.isEmpty());
    }
    EXPECT_FALSE(Ausgegeben());
}

TEST_F(Einsatzlistendruck, a_line_that_fails_once_is_written_again_left_out_or_ends_the_job)
{
    Tauben(3);
    const QByteArray ganz = Seite(1, Ringe(1, 3));
    // The 9th write is the ring field of the second pigeon (7 header lines, then pigeon 1).
    const QByteArray zeile9 = Zeile(Ring(2) + Rechts(2));
    // Where the second pigeon's line starts in the whole output; the cases below cut the expected
    // bytes at this point.
    const qsizetype stelle = ganz.indexOf(zeile9);
    ASSERT_GT(stelle, 0);
    struct Fall
    {
        int antwort;
        QByteArray erwartet;
        QString schluss;
    };
    // Ignore loses this one line and the rest of the page follows. Abort keeps the bytes written
    // before it, and the page begun counts, so the closing message says 1.
    const Fall fälle[] = {
        {vbRetry, ganz, Gedruckt(1)},
        {vbIgnore, QByteArray(ganz).remove(stelle, zeile9.size()), Gedruckt(1)},
        {vbAbort, ganz.left(stelle), QStringLiteral("Es wurden 1 gedruckt.")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.antwort);
        dialoge->meldungen.clear();
        // Lets the hook throw once per case. Without the flag the repeated write would fail again
        // and Retry could not succeed.
        bool gescheitert = false;
        Testeingriffe::Setzen([&](const QString& stelle, const QString& detail) {
            if (stelle == QLatin1String("Einsatzliste schreiben") && detail == "9" &&
                !gescheitert) {
                gescheitert = true;
                throw Fehler(Fehlernummer::Gerätefehler);
            }
        });
        dialoge->Eingaben({QStringLiteral("1")});
        dialoge->Antworten({vbYes, fall.antwort});

        EinsatzlisteDrucken(jürgen, false);

        EXPECT_EQ(dialoge->texte(),
                  QStringList({Warnung,
                               "Fehler 57 ist aufgetreten!\nGeräte-E/A-Fehler\nVorgang abbrechen?",
                               fall.schluss}));
        EXPECT_EQ(Ausgabe(), fall.erwartet);
    }
}

TEST_F(Einsatzlistendruck, a_missing_or_full_device_is_reported_until_the_user_aborts)
{
    Tauben(1);
    struct Fall
    {
        const char* gerät;
        QString bericht;
    };
    // The first path does not exist and fails on opening. /dev/full can be opened, but refuses the
    // data as a full disk would.
    const Fall fälle[] = {
        {"/dev/brevolux-kein-drucker",
         "Fehler 53 ist aufgetreten!\nDatei nicht gefunden: /dev/brevolux-kein-drucker\n"
         "Vorgang abbrechen?"},
        {"/dev/full",
         "Fehler 61 ist aufgetreten!\nDatenträger voll: /dev/full\nVorgang abbrechen?"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gerät);
        dialoge->meldungen.clear();
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                                QString::fromUtf8(fall.gerät));
        dialoge->Eingaben({QStringLiteral("1")});
        // Retry fails the same way; Ignore on the opening tries it again with the first line.
        dialoge->Antworten({vbYes, vbRetry, vbIgnore, vbAbort});

        EinsatzlisteDrucken(jürgen, false);

        // One report for each of the three answers Retry, Ignore and Abort; the Yes before them
        // belongs to the warning.
        EXPECT_EQ(dialoge->texte(), QStringList({Warnung, fall.bericht, fall.bericht, fall.bericht,
                                                 "Es wurden 0 gedruckt."}));
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(fall.gerät)) &&
                     QFileInfo(QString::fromUtf8(fall.gerät)).isFile())
            << "a device path never becomes a file";
    }

    // A device that takes the bytes ends the job without asking it to reach a disk.
    dialoge->meldungen.clear();
    ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                            QStringLiteral("/dev/null"));
    Drucken(QStringLiteral("1"));
    EXPECT_EQ(dialoge->texte(), QStringList({Warnung, Gedruckt(1)}));
}

// A setting that names the database or a file beside it, as a file or as a device path, is
// refused naming the setting before anything opens it: a file would be emptied, a device path
// written over from its start, and closing either gives up SQLite's locks.
TEST_F(Einsatzlistendruck, a_setting_that_names_the_database_is_refused_before_anything_opens_it)
{
    Tauben(1);
    Datenbank->VorausprotokollFühren();
    // With write-ahead logging this change goes to the -wal file first, so there is content in the
    // log that a stray write could damage.
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (9, 'Neun')");
    const QString stamm = Datei("Stamm.mdb");
    // Read through SQLite on purpose: opening and closing the file directly in this process would
    // drop the POSIX locks the test is about.
    const QByteArray datei = DurchSqliteLesen(stamm);
    const QByteArray log = DurchSqliteLesen(stamm + "-wal");
    // The lock has to be held beforehand, or the same check after the runs would prove nothing.
    ASSERT_TRUE(EigeneSperre(stamm + "-shm"));
    // The bare name is reported with its full path. The last case starts with /dev/ but leads
    // through .. back to the file beside the database, so the start of a path alone does not make
    // it a device.
    const struct
    {
        QString einstellung;
        QString pfad;
    } fälle[] = {
        {"Stamm.mdb", stamm},
        {stamm + "-wal", stamm + "-wal"},
        {"/dev/.." + stamm + "-shm", "/dev/.." + stamm + "-shm"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.einstellung.toStdString());
        dialoge->meldungen.clear();
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                                fall.einstellung);

        Drucken(QStringLiteral("1"));

        EXPECT_EQ(
            dialoge->texte(),
            QStringList({Warnung, Stammdateien::Abweisung(fall.pfad, "Drucker", "Einsatzliste")}));
    }
    // The bytes of database and log are unchanged, the lock is still held and the row in the log
    // can be read.
    EXPECT_EQ(DurchSqliteLesen(stamm), datei);
    EXPECT_EQ(DurchSqliteLesen(stamm + "-wal"), log);
    EXPECT_TRUE(EigeneSperre(stamm + "-shm"));
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=9"), "Neun");
}

// A stand-in `lp` first on PATH: it records its arguments and the bytes it received, and fails
// once while the file "scheitern" lies beside it.
class Warteschlange : public Einsatzlistendruck
{
protected:
    void SetUp() override
    {
        Einsatzlistendruck::SetUp();
        ASSERT_TRUE(bin.isValid());
        pfadVorher = qgetenv("PATH");
        // With the marker present the script removes it, reads its input to the end and fails with
        // a message on the error output. Otherwise it appends, so a second call would show up as
        // more arguments and more bytes.
        DateiSchreiben(bin.filePath(QStringLiteral("lp")),
                       "#!/bin/sh\n"
                       "d=$(dirname \"$0\")\n"
                       "if [ -e \"$d/scheitern\" ]; then rm \"$d/scheitern\"; cat >/dev/null;"
                       " echo 'lp: Drucker Nadel ist angehalten' >&2; exit 1; fi\n"
                       "printf '%s\\n' \"$@\" >>\"$d/argumente\"\n"
                       "cat >>\"$d/auftraege\"\n");
        QFile::setPermissions(bin.filePath(QStringLiteral("lp")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The directory goes in front so that this lp is found first; the old entries stay because
        // the script itself needs dirname, rm and cat.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + pfadVorher);
        // What follows "cups:" is the queue name. Its blanks, dash and semicolon show whether it
        // arrives as a single argument or is split by a shell.
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("Einsatzliste"),
                                QStringLiteral("cups:Nadel -x; rm -rf /"));
        Tauben(3);
    }

    void TearDown() override
    {
        // The environment belongs to the whole process; later tests would otherwise search a
        // directory that goes away with bin.
        qputenv("PATH", pfadVorher);
        Einsatzlistendruck::TearDown();
    }

    QByteArray Aufträge() const { return Dateiinhalt(bin.filePath(QStringLiteral("auftraege"))); }
    QByteArray Argumente() const { return Dateiinhalt(bin.filePath(QStringLiteral("argumente"))); }

    QTemporaryDir bin;
    QByteArray pfadVorher;
};

TEST_F(Warteschlange, the_job_goes_raw_to_lp_on_its_standard_input)
{
    Drucken(QStringLiteral("2"));

    // One set of four arguments although two copies were asked for: both copies travel in a single
    // job, and the queue name comes through whole.
    EXPECT_EQ(Argumente(), "-d\nNadel -x; rm -rf /\n-o\nraw\n");
    EXPECT_EQ(Aufträge(), Seite(1, Ringe(1, 3)) + Seite(1, Ringe(1, 3)));
    EXPECT_EQ(dialoge->texte(), QStringList({Warnung, Gedruckt(2)}));
}

TEST_F(Warteschlange, lp_failing_is_reported_and_retry_sends_the_job_again)
{
    const QString bericht = QStringLiteral(
        "Fehler 482 ist aufgetreten!\nlp: Drucker Nadel ist angehalten\nVorgang abbrechen?");
    struct Fall
    {
        int antwort;
        int aufträge;
        QString schluss;
    };
    // Ignore loses the job, yet its page still counts in the closing message; Abort loses it too
    // and reports 0.
    const Fall fälle[] = {
        {vbRetry, 1, Gedruckt(1)},
        {vbIgnore, 0, Gedruckt(1)},
        {vbAbort, 0, QStringLiteral("Es wurden 0 gedruckt.")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.antwort);
        // The script appends, so the job of an earlier case would otherwise be counted again.
        QFile::remove(bin.filePath(QStringLiteral("auftraege")));
        dialoge->meldungen.clear();
        // The script deletes the marker when it fails, so each case has to put it back; that is
        // also why the second try after Retry gets through.
        DateiSchreiben(bin.filePath(QStringLiteral("scheitern")), "");
        dialoge->Antworten({vbYes, fall.antwort});
        dialoge->Eingaben({QStringLiteral("1")});

        EinsatzlisteDrucken(jürgen, false);

        EXPECT_EQ(dialoge->texte(), QStringList({Warnung, bericht, fall.schluss}));
        EXPECT_EQ(Aufträge(), fall.aufträge ? Seite(1, Ringe(1, 3)) : QByteArray());
    }
}

TEST_F(Warteschlange, without_lp_the_job_is_reported_and_abort_drops_it)
{
    // Replaces PATH altogether, so no lp is found, neither the script nor one of the system.
    // TearDown puts the old value back.
    qputenv("PATH", QFile::encodeName(QDir::tempPath() + QStringLiteral("/kein-lp-hier")));
    dialoge->Eingaben({QStringLiteral("1")});
    dialoge->Antworten({vbYes, vbAbort});

    EinsatzlisteDrucken(jürgen, false);

    ASSERT_EQ(dialoge->meldungen.size(), 3);
    // Only the start of the message is compared; what may follow it is left open.
    EXPECT_TRUE(dialoge->meldungen[1].text.startsWith(
        QStringLiteral("Fehler 482 ist aufgetreten!\nDer Befehl lp lässt sich nicht starten")))
        << dialoge->meldungen[1].text.toStdString();
    EXPECT_EQ(dialoge->meldungen[2].text, QStringLiteral("Es wurden 0 gedruckt."));
}

} // namespace
