/*
 * Checks how the reply bytes of the unit become values. The plain tests feed hand-made replies,
 * often as tables of cases, to the reading functions: versions, numbers, clock times, flight
 * records, names, coordinates and the pigeon table with its entries. The parameterised tests send
 * queries over a serial line to a simulated unit, which is started afresh for each table row, and
 * compare the result, the bytes received and the messages shown. A framed reply is a status
 * character, the text and EOT; the bare words Fehler and TimeOut take its place when there is
 * none.
 */
#include "Plovaantworten.h"
#include "ERingLesen.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovatestumgebung.h"

#include <random>

namespace {

using namespace Plova;
using namespace Plovaantworten;

// Frames a text the way the readers expect it, with one status character in front and EOT behind.
// Positions in a reply are therefore one higher than in its text: the V of a version text stands
// at index 1.
QByteArray Antwort(const QByteArray& daten)
{
    return '0' + daten + EOT;
}

// ---- records -----------------------------------------------------------------------------

TEST(Plovaantworten, the_version_rules_as_a_table)
{
    // The version text has a fixed 14 characters, blanks included, and the transponder starts
    // right behind it. A row can have a version number without being known, as with 5.1, or be
    // known without one, as with version 4, so each result is compared on its own.
    const struct
    {
        const char* name;
        QByteArray antwort;
        bool erkannt, uhr, mitUhrenzeiten;
        const char* versionsnummer;
        const char* transponder;
        bool zweiteAbfrage;
    } fälle[] = {
        {"current unit", Antwort("V5.04 BG-2009 00A1B2C3"), true, false, true, "5.04", "00A1B2C3",
         false},
        {"5.03 is known but has no clock", Antwort("V5.03 BG-2007 "), true, false, false, "5.03",
         "", false},
        // No "V5.0": unknown, though its version number reads.
        {"5.1 followed by a blank", Antwort("V5.1  BG-2011 00A1B2C3"), false, false, false, "5.1 ",
         "", true},
        {"version 4", Antwort("V4.05 BG-2003 "), true, false, false, "", "", false},
        {"clock", Antwort("BRD 1.5 CLOCK 00C0FFEE"), true, true, true, "1.5", "00C0FFEE", false},
        {"unknown text", Antwort("X9.99         "), false, false, false, "", "", true},
        {"lower case is unknown", Antwort("v5.04 brd     "), false, false, false, "", "", true},
        {"refused", "Fehler", false, false, false, "", "", true},
        {"time-out without version text", "TimeOut", false, false, false, "", "", true},
        {"time-out is no reply at all: connect failed", "", false, false, false, "", "", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Versionsantwort version = VersionsantwortLesen(fall.antwort);
        EXPECT_EQ(version.erkannt, fall.erkannt);
        EXPECT_EQ(version.uhr, fall.uhr);
        EXPECT_EQ(version.mitUhrenzeiten, fall.mitUhrenzeiten);
        EXPECT_EQ(version.versionsnummer, QString::fromLatin1(fall.versionsnummer));
        EXPECT_EQ(version.transponder, QByteArray(fall.transponder));
        // Holds for the unframed replies too, because mid clips at the end: Fehler gives "ehler",
        // and an empty reply gives an empty text.
        EXPECT_EQ(version.versionstext, fall.antwort.mid(1, 14));
        // The opposite of erkannt in these rows, but for the empty reply: there the connection
        // failed, and a second command would not help.
        EXPECT_EQ(ZweiteAbfrageNötig(fall.antwort), fall.zweiteAbfrage);
    }
}

TEST(Plovaantworten, the_minimum_version_compares_numbers_whatever_the_locale)
{
    Eingriffsschutz schutz;
    QTemporaryDir ordner;
    // The minimum versions are looked up in this global INI object, so it has to point into the
    // temporary directory before the two values are written.
    VersionenIni.File(ordner.filePath(QStringLiteral("Versionen.ini")));
    // BG sets the minimum for the V units, ZV the one for the clock: BRD 1.5 passes against 1.5
    // although it is far below 5.04.
    VersionenIni.StringValue(QStringLiteral("Handgeraete"), QStringLiteral("BG"),
                             QStringLiteral("5.04"));
    VersionenIni.StringValue(QStringLiteral("Handgeraete"), QStringLiteral("ZV"),
                             QStringLiteral("1.5"));
    const struct
    {
        const char* antwort;
        // The check goes by the version number and not by erkannt: V5.1 is unknown, yet passes
        // because 5.1 is above 5.04. V4.05 reads with an empty number and is refused.
        bool ausreichend;
    } fälle[] = {
        {"V5.04 BG-2009 00A1B2C3", true},
        {"V5.03 BG-2007 ", false},
        // Read as 51 with a German locale's conversion, and refused; read as 5.1 here.
        {"V5.1  BG-2011 ", true},
        {"V5.10 BG-2011 ", true},
        {"V4.05 BG-2003 ", false},
        {"BRD 1.5 CLOCK 00C0FFEE", true},
        {"BRD 1.4 CLOCK 00C0FFEE", false},
        {"BRD 1.6 CLOCK 00C0FFEE", true},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.antwort);
        EXPECT_EQ(VersionAusreichend(VersionsantwortLesen(Antwort(fall.antwort))),
                  fall.ausreichend);
    }
}

TEST(Plovaantworten, fancier_number_serial_number_and_connect_reply)
{
    // Eleven digits are cut by position into 4, 2, 2 and 3: 0412, 05, 12 and 003. The parts stay
    // text, so leading zeros survive.
    const auto nummer = ZuechternummerLesen(Antwort("04120512003"));
    ASSERT_TRUE(nummer);
    EXPECT_FALSE(nummer->leer);
    EXPECT_EQ(nummer->kv(), "0412");
    EXPECT_EQ(nummer->rv(), "05");
    EXPECT_EQ(nummer->verein(), "12");
    EXPECT_EQ(nummer->znr(), "003");

    // Eleven NULs: an empty unit, not fancier 0.
    const auto leer = ZuechternummerLesen(Antwort(QByteArray(11, '\0')));
    // The optional has a value here, as the reply itself is in order; the flag inside it tells the
    // empty unit from a numbered one.
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->leer);
    // Ten digits instead of eleven give no value at all, rather than parts cut at the wrong
    // places.
    EXPECT_FALSE(ZuechternummerLesen(Antwort("0412051200")));
    EXPECT_FALSE(ZuechternummerLesen("Fehler"));
    EXPECT_FALSE(ZuechternummerLesen("TimeOut"));

    EXPECT_EQ(SeriennummerLesen(Antwort("0000012345")), QByteArray("0000012345"));
    // An empty serial number is still a value; that sets it apart from the time-out below, which
    // gives none.
    EXPECT_EQ(SeriennummerLesen(Antwort("")), QByteArray(""));
    // The text stops at the first EOT, so 34 is dropped, and the 0 in front of 12 is the status
    // character.
    EXPECT_EQ(SeriennummerLesen(QByteArray("012") + EOT + "34" + EOT), QByteArray("12"));
    EXPECT_FALSE(SeriennummerLesen("TimeOut"));

    // This text has neither status character nor EOT and nothing between its parts: ten characters
    // of date, then eight of time.
    const Verbindungsantwort verbunden = VerbindungsantwortLesen("18.05.202407:30:05");
    EXPECT_EQ(verbunden.datum, "18.05.2024");
    EXPECT_EQ(verbunden.uhrzeit, "07:30:05");
}

TEST(Plovaantworten, clock_records_know_both_forms_of_no_check_strike)
{
    // Day, month, year, hour, minute and second without separators, 14 digits: 1 May 2024,
    // 06:30:00.
    const QByteArray gestellt = "01052024063000";
    // Set time, check and check strike follow each other without separators, 3 x 14 = 42 digits.
    // One form of "no strike" is 00002000000000 in the strike; in the check alone it does not
    // count. The other is zeros from the check's month on: after the 07 of 07000000000000 come 12
    // + 14 = 26 zeros, and a single 1 at the end makes it a strike again.
    const struct
    {
        const char* name;
        QByteArray kontrolle;
        QByteArray kontrollschlag;
        bool ohne;
    } fälle[] = {
        {"check strike set", "18052024073000", "18052024073005", false},
        {"day and month 00 of 2000", "00002000000000", "00002000000000", true},
        {"zeros from the check's month on", "07000000000000", "00000000000000", true},
        {"a zero check but a strike", "00002000000000", "18052024073005", false},
        {"one digit short of all zeros", "07000000000000", "00000000000001", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto zeiten =
            UhrenzeitenLesen(Antwort(gestellt + fall.kontrolle + fall.kontrollschlag));
        ASSERT_TRUE(zeiten);
        EXPECT_EQ(zeiten->gestellt, gestellt);
        // The digits come back unchanged even without a check strike, so a caller has to look at
        // ohneKontrollschlag before using them as times.
        EXPECT_EQ(zeiten->kontrolle, fall.kontrolle);
        EXPECT_EQ(zeiten->kontrollschlag, fall.kontrollschlag);
        EXPECT_EQ(zeiten->ohneKontrollschlag, fall.ohne);
    }
    // One digit short of the 42.
    EXPECT_FALSE(UhrenzeitenLesen(Antwort(QByteArray(41, '0'))));
    EXPECT_FALSE(UhrenzeitenLesen("Fehler"));
}

TEST(Plovaantworten, flight_records_split_at_TAB_with_damaged_pieces)
{
    // A whole record has 69 characters: ring 8, time 6, day 2, einsatz 24, ortsID 4, 14 that no
    // check below looks at, benennung 10 and status 1.
    const QByteArray eins = QByteArray("1A2B3C4D") + "073105" + "18" + "ABCDEFGHIJKLMNOPQRSTUVWX" +
                            "1234" + QByteArray(14, '-') + "0011111111" + "!";
    // Guards the sample itself: a slip in one of the literals would otherwise show up as a failure
    // of the reader.
    ASSERT_EQ(eins.size(), 69);
    // Cuts exactly behind einsatz, 8 + 6 + 2 + 24 = 40, so the fields that are left are well
    // formed and the piece is damaged by its length alone.
    const QByteArray beschädigt = eins.left(40);
    const struct
    {
        const char* name;
        QByteArray antwort;
        QList<bool> ganz; // per piece
    } fälle[] = {
        {"none", Antwort(""), {}},
        {"one, no TAB", Antwort(eins), {true}},
        {"three", Antwort(eins + TAB + eins + TAB + eins), {true, true, true}},
        {"a damaged piece", Antwort(eins + TAB + beschädigt + TAB + eins), {true, false, true}},
        {"a TAB at the end", Antwort(eins + TAB), {true, false}},
        {"refused", "Fehler", {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto stücke = FlugdatenLesen(fall.antwort);
        // One flag per piece compares number, order and condition at once. A damaged piece keeps
        // its place in the list without a satz. A TAB at the end leaves an empty piece that counts
        // as damaged, while an empty reply has no piece.
        QList<bool> ganz;
        for (const auto& stück : stücke)
            ganz.append(stück.satz.has_value());
        EXPECT_EQ(ganz, fall.ganz);
    }
    const auto stücke = FlugdatenLesen(Antwort(eins));
    ASSERT_EQ(stücke.size(), 1);
    const Flugdatensatz& s = *stücke[0].satz;
    EXPECT_EQ(s.ring, "1A2B3C4D");
    EXPECT_EQ(s.uhrzeit, "073105");
    EXPECT_EQ(s.tag, "18");
    EXPECT_EQ(s.einsatz, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(s.ortsID, "1234");
    EXPECT_EQ(s.benennung, "0011111111");
    EXPECT_EQ(s.status, '!');
    // Puts benennung before einsatz, the reverse of their order in the record.
    EXPECT_EQ(s.Wettdaten(), "0011111111ABCDEFGHIJKLMNOPQRSTUVWX");
}

// ---- the version query and the ring query against the unit -------------------------------

using Plovaabfragen = Plovatestumgebung;

// Runs once per variant of the test environment. Plovaabfragen is a second name for that fixture,
// and the instantiation at the end must use the same name to reach these tests.
TEST_P(Plovaabfragen, the_version_is_asked_again_with_C0_after_a_refusal_or_an_unknown_reply)
{
    using Modell = Bediengerätsimulator::Modell;
    // The expected replies start with the variant's own status character, 0 or Z, so Antwort with
    // its fixed 0 cannot build them.
    const char s = GetParam().statuszeichen;
    const struct
    {
        const char* name;
        // Gerät applies this to the simulator's data before the unit starts, on top of the
        // variant's values.
        std::function<void(Daten&)> daten;
        // The time-out row ties its disturbance to BefehlVersion; the second query uses another
        // command and therefore gets its reply.
        QList<Störung> störungen;
        QByteArray ergebnis;
        int befehle; // version queries sent
    } fälle[] = {
        {"current",
         [](Daten& d) { Bediengerätsimulator::ModellSetzen(d, Modell::Aktuell); },
         {},
         s + QByteArray("V5.04 BG-2009 00A1B2C3") + EOT,
         1},
        {"version 4",
         [](Daten& d) { Bediengerätsimulator::ModellSetzen(d, Modell::Version4); },
         {},
         s + QByteArray("V4.05 BG-2003 ") + EOT,
         1},
        {"clock",
         [](Daten& d) { Bediengerätsimulator::ModellSetzen(d, Modell::Uhr); },
         {},
         s + QByteArray("BRD 1.5 CLOCK 00C0FFEE") + EOT,
         1},
        {"refuses both",
         [](Daten& d) { Bediengerätsimulator::ModellSetzen(d, Modell::Verweigert); },
         {},
         "Fehler",
         2},
        {"unknown, then known",
         [](Daten& d) {
             d.version = QByteArray("X9.99         ");
             d.version2 = QByteArray("V5.03 BG-2007 ");
         },
         {},
         s + QByteArray("V5.03 BG-2007 ") + EOT,
         2},
        {"time-out, then known",
         [](Daten&) {},
         {{Art::Verstümmeln, Schritt::Befehl, -1, 0, BefehlVersion}},
         s + QByteArray("V5.04 BG-2009 00A1B2C3") + EOT,
         2},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, fall.daten);
        // Gerät takes disturbances as an initializer list, which cannot be made from a QList, so
        // they are added here, before the port is open and a query can go out.
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        // Has to follow Gerät in each round, because Gerät closes the port and puts a fresh line
        // under its number.
        Öffnen();

        EXPECT_EQ(VersionAbfragen(verbindung), fall.ergebnis);

        // A query is 23 bytes long with the command last: 22 bytes go ahead of it, as many as
        // Freischaltbytes has with its 2 + 20. The first command is thus at index 22, the second
        // at 23 + 22 = 45.
        const QByteArray empfangen = Empfangen(23 * fall.befehle);
        EXPECT_EQ(empfangen.at(22), Byte(BefehlVersion));
        // With a single query 23 bytes are awaited, so index 45 may be read only when a second one
        // was sent.
        if (fall.befehle == 2) {
            EXPECT_EQ(empfangen.at(45), Byte(BefehlVersion2));
        }
    }
}

TEST_P(Plovaabfragen, the_electronic_ring_query_takes_exactly_nine_characters_and_closes_the_port)
{
    // The messages are compared word for word. This one covers a reply without a ring, the next
    // one both silence and a reply that is too long.
    const QString keinRing =
        QStringLiteral("Im Bediengerät ist keine Ringnummer vorhanden!\n"
                       "Vergewissern Sie sich, daß der Ring von der Antenne gelesen wurde!");
    const QString zeit =
        QStringLiteral("Zeitüberschreitung beim Lesen der elektronischen Ringnummer!\n"
                       "Prüfen Sie die Kommunikation zum Bediengerät.");
    // A ring of eight characters arrives with one more character, nine in all. 1A2B3C4D5 makes ten
    // and ends like a time-out. The row in two pieces shows that the reading goes on collecting
    // until nine are there instead of taking the first portion.
    const struct
    {
        const char* name;
        bool zuordnen;
        QByteArray ering;
        QList<Störung> störungen;
        QByteArray ergebnis;
        QString meldung;
    } fälle[] = {
        {"a ring", true, "1A2B3C4D", {}, "1A2B3C4D", {}},
        {"a ring in two pieces",
         true,
         "1A2B3C4D",
         {{Art::Verzögerung, Schritt::ERing, 4, 20}},
         "1A2B3C4D",
         {}},
        {"no ring", true, {}, {}, {}, keinRing},
        {"nine characters ending in ACK", true, QByteArray("1A2B3C4") + ACK, {}, {}, keinRing},
        {"not in ZUORDNEN",
         false,
         "1A2B3C4D",
         {},
         {},
         QStringLiteral("Beim Lesen der elektronischen Ringnummer ist ein Fehler aufgetreten!\n"
                        "Vergewissern Sie sich, daß das Bediengerät auf <ZUORDNEN> steht.")},
        {"silence", true, "1A2B3C4D", {{Art::Schweigen, Schritt::ERing}}, {}, zeit},
        {"more than nine characters", true, "1A2B3C4D5", {}, {}, zeit},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) {
            d.zuordnen = fall.zuordnen;
            d.ering = fall.ering;
        });
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        // The list of messages outlives the round, so one left over from the row before would be
        // counted here.
        dialoge->meldungen.clear();

        // Nothing opens the port beforehand: ERingLesen does so itself and has to leave it closed
        // after success and failure alike. On failure the result is empty, and the message gives
        // the reason.
        EXPECT_EQ(ERingLesen(verbindung), fall.ergebnis);

        // An empty meldung in the row means that no message at all may appear.
        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList{} : QStringList{fall.meldung});
        if (!dialoge->meldungen.isEmpty()) {
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        }
        EXPECT_FALSE(comm.PortOpen());
        // The byte alone and unscrambled, without connect and unlock.
        EXPECT_EQ(Empfangen(1), QByteArray("\xFE"));
    }

    // A port that does not open: its message, nothing more.
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                            QStringLiteral("9"));
    dialoge->meldungen.clear();
    // Port 9 is refused on opening. The caller gets the same empty result as for a missing ring,
    // with one message and no second one about the reading.
    EXPECT_EQ(ERingLesen(verbindung), QByteArray());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.contains(QStringLiteral("Fehler 8006")));
    EXPECT_FALSE(comm.PortOpen());
}

// ---- the name, coordinates and table replies of a rebuild ---------------------------------

TEST(Plovaantworten, the_numeric_name_and_coordinate_readings)
{
    // Blanks are skipped wherever they stand, and the first other character that is no digit ends
    // the number. A minus sign is such a character too, so -5 gives 0 and not a negative number.
    EXPECT_EQ(ZahlLesen("0123"), 123);
    EXPECT_EQ(ZahlLesen(" 12 3 4"), 1234);
    EXPECT_EQ(ZahlLesen("12x34"), 12);
    EXPECT_EQ(ZahlLesen("   "), 0);
    EXPECT_EQ(ZahlLesen("-5"), 0);
    // Forty nines come out as eighteen: that many digits still fit a signed 64-bit number, while
    // nineteen nines would overflow it.
    EXPECT_EQ(ZahlLesen(QByteArray(40, '9')), 999999999999999999);

    // Trimmed, and read in the OEM code page: 0x81 is "ü".
    EXPECT_EQ(NameLesen(Antwort("  M\x81ller, Hans     ")), QStringLiteral("Müller, Hans"));
    // A name of blanks is an empty string once trimmed, not a failure.
    EXPECT_EQ(NameLesen(Antwort(QByteArray(20, ' '))), QString());

    // The result is ten times the number sent: 00812345 reads as 812345 and gives 8123450. Blank
    // or absent digits give 0 and no error.
    const struct
    {
        QByteArray antwort;
        qint32 länge, breite;
    } koordinaten[] = {
        {Antwort("00812345\t05112345"), 8123450, 51123450},
        // Latitude from character 12: the "0" after the TAB is not read, the blank skipped.
        {Antwort(" 0812345\t0511234 "), 8123450, 5112340},
        {Antwort(QByteArray(17, ' ')), 0, 0},
        {Antwort(""), 0, 0},
    };
    for (const auto& k : koordinaten) {
        SCOPED_TRACE(k.antwort.toStdString());
        const Koordinaten gelesen = KoordinatenLesen(k.antwort);
        EXPECT_EQ(gelesen.länge, k.länge);
        EXPECT_EQ(gelesen.breite, k.breite);
    }
}

// The length decides first; a damaged entry makes a table of the right length not proper too.
// The complete entries are those to rebuild.
TEST(Plovaantworten, the_table_reading_judges_the_length_and_the_entries_taken_from_the_front)
{
    using Befund = Zuordnungsantwort::Befund;
    // An entry has 20 characters. With D they are ring 8, country 1, federation 4, year 2, running
    // number 4 and sex 1; with two country letters, as in the next line, there is no federation
    // and the running number has 7 digits.
    const QByteArray a = "1A2B3C4DD0123981234w";
    const QByteArray b = "        NL981234567w";
    const QByteArray c = "5E6F7A8BD0123981235w";
    // Has the right length and a wrong character in the running number, so the length check cannot
    // find it.
    const QByteArray falsch = "        NL9812345X7w";
    // The ring lacks its last character, and the TAB fills the entry up to 20 again. The entries
    // behind it still start right after a TAB and can be saved.
    const QByteArray verschoben = QByteArray("1A2B3C4D0123981234w") + TAB;
    // An entry and its TAB take 21 characters and the last TAB is absent, so two entries make 2 x
    // 21 - 1 = 41. The number of entries is rounded from the length: 30 characters are nearer to
    // one than to two. In the last row the lost and the extra character cancel out, 20 + 20 + 1 +
    // 20 + 1 = 62, the length of three proper entries.
    const struct
    {
        const char* name;
        QByteArray antwort;
        Befund befund;
        QList<QByteArray> einträge;
        QList<QByteArray> vollständige;
    } fälle[] = {
        {"empty", Antwort(""), Befund::Leer, {}, {}},
        {"two entries", Antwort(a + TAB + b), Befund::Ordentlich, {a, b}, {a, b}},
        {"30 characters: one entry",
         Antwort(a + TAB + "123456789"),
         Befund::NichtOrdentlich,
         {a},
         {a}},
        {"a refusal", QByteArray("Fehler"), Befund::NichtOrdentlich, {}, {}},
        // 41 characters round to two entries; the second ends in the closing TAB.
        {"an entry cut short",
         Antwort(a + TAB + b.left(19)),
         Befund::NichtOrdentlich,
         {a, b.left(19) + TAB},
         {a}},
        // Without a TAB after the first entry the rest of the text is gone.
        {"no separator", Antwort(a + "XY" + b), Befund::NichtOrdentlich, {a, ""}, {a}},
        {"a wrong character",
         Antwort(a + TAB + falsch + TAB + c),
         Befund::NichtOrdentlich,
         {a, falsch, c},
         {a, c}},
        // The first entry's ring lost a character, one came in after the last: the first entry
        // would read as the pigeon D 1239 81 234 with a's ring.
        {"a character lost in one entry and one too many in another",
         Antwort(verschoben + b + TAB + c + "X"),
         Befund::NichtOrdentlich,
         {verschoben, b, c},
         {b, c}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Zuordnungsantwort tabelle = ZuordnungsantwortLesen(fall.antwort);
        EXPECT_EQ(tabelle.befund, fall.befund);
        // Damaged and empty entries count as well, so anzahl matches Einträge() and can be larger
        // than the number of complete ones.
        EXPECT_EQ(tabelle.anzahl, fall.einträge.size());
        EXPECT_EQ(tabelle.Einträge(), fall.einträge);
        EXPECT_EQ(tabelle.VollständigeEinträge(), fall.vollständige);
    }
}

// One character lost, doubled or changed on the line: the entry is not complete, where its
// reading would make a wrong pigeon or ring of it.
TEST(Plovaantworten, an_entry_is_complete_only_with_every_field_whole)
{
    // The country decides how the 11 characters between ring and sex are split. D, A, X and 0 have
    // federation 4, year 2 and number 4; a B has year 2 and number 8; two letters leave year 2 and
    // number 7. The ring may be blank or padded with blanks on either side, but not broken by one.
    const struct
    {
        const char* name;
        QByteArray eintrag;
        bool vollständig;
    } fälle[] = {
        {"federation ring", "1A2B3C4DD0123981234w", true},
        {"X, no ring, a cock's m", "        X0123981234m", true},
        {"0 for D, upper-case sex", "FFFFFFFF00123981234W", true},
        {"a cock's blank", "12AB34CDA0456231234 ", true},
        {"two letters", "        NL981234567w", true},
        {"lower case, a short ring", "abcd    nl981234567M", true},
        {"blanks before the ring", "    abcdB2410000000 ", true},
        {"one letter without federation", "00A1B2C8B2100040315W", true},
        {"a ring that is no hexadecimal number", "1AVB3C17D0123981234w", false},
        {"a blank inside the ring", "1A2B 3C4D0123981234w", false},
        {"a country that is a digit", "1A2B3C4D66013260103w", false},
        {"a country without a letter", "1A2B3C4D 0123981234w", false},
        {"a second country letter that is a blank", "        N 981234567w", false},
        {"a federation number with a letter", "1A2B3C4DD01O3981234w", false},
        {"a year with a letter", "1A2B3C4DD01239S1234w", false},
        // Blanks inside the digits are skipped.
        {"a running number with a blank", "1A2B3C4DD0123981 34w", true},
        {"one letter, a blank inside the running number", "        B98123456 7w", true},
        {"a year of blanks", "1A2B3C4DD0123  1234w", false},
        {"a running number with a letter", "1A2B3C4DD01239812O4w", false},
        {"a two-letter running number with a letter", "        NL98123456Iw", false},
        {"a sex that is no sex", "1A2B3C4DD0123981234x", false},
        {"a character lost: the TAB in the sex place", "1A2B3C4DD012398134w\t", false},
        {"a character too many: a digit in the sex place", "1A2B3C4DD01239811234", false},
        {"short", "1A2B3C4DD0123981234", false},
        {"empty", "", false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(ZuordnungseintragVollständig(fall.eintrag), fall.vollständig);
    }
}

TEST(Plovaantworten, each_entry_reads_as_the_ring_fields_of_a_pigeon)
{
    // X and 0 in the country place both read as D, while ringtext keeps the character that was
    // sent.
    const struct
    {
        QByteArray eintrag;
        const char *eRing, *land;
        int verband, jahrgang;
        qint32 lfdNr;
        const char *geschlecht, *ringtext;
    } fälle[] = {
        {"1A2B3C4DD0123981234w", "1A2B3C4DFF", "D", 123, 98, 1234, "w", " D0123981234w"},
        {"        X0123981234m", "FFFFFFFFFF", "D", 123, 98, 1234, "m", " X0123981234m"},
        {"FFFFFFFF00123981234W", "FFFFFFFFFF", "D", 123, 98, 1234, "w", " 00123981234W"},
        {"12AB34CDA0456231234 ", "12AB34CDFF", "A", 456, 23, 1234, "", " A0456231234 "},
        {"        NL981234567w", "FFFFFFFFFF", "NL", 0, 98, 1234567, "w", "NL9801234567w"},
        {"        B98123456 7w", "FFFFFFFFFF", "B", 0, 98, 1234567, "w", " B98123456 7w"},
        {"abcd    nl981234567w", "ABCDFF", "NL", 0, 98, 1234567, "w", "nl9801234567w"},
        // A cock as the table write leaves him: the blank in the sex place.
        {"12AB34CDB2410000000 ", "12AB34CDFF", "B", 0, 24, 10000000, "", " B2410000000 "},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.eintrag.toStdString());
        const Zuordnungseintrag e = ZuordnungseintragLesen(fall.eintrag);
        // The ring is put in upper case, freed of blanks and given FF at the end: "abcd    "
        // becomes ABCDFF. Eight blanks and eight F give the same FFFFFFFFFF.
        EXPECT_EQ(e.eRing, QLatin1String(fall.eRing));
        EXPECT_EQ(e.land, QLatin1String(fall.land));
        // Stays 0 for countries whose entries have no federation, as with NL and B.
        EXPECT_EQ(e.verband, fall.verband);
        EXPECT_EQ(e.jahrgang, fall.jahrgang);
        EXPECT_EQ(e.lfdNr, fall.lfdNr);
        // Put in lower case, whereas ringtext keeps the W; a blank gives an empty string.
        EXPECT_EQ(e.geschlecht, QLatin1String(fall.geschlecht));
        // Has 13 characters in each row. A single country letter gets a blank in front, and a
        // seven-digit number gets a 0 behind the year: NL981234567w becomes NL9801234567w.
        EXPECT_EQ(e.ringtext, QLatin1String(fall.ringtext));
    }
}

TEST(Plovaantworten, random_and_truncated_replies_read_without_failing)
{
    // A fixed seed: the same replies every run.
    std::mt19937 zufall(4711);
    const QByteArray ganz = Antwort("1A2B3C4DD0123981234w\t        NL981234567w");
    for (int i = 0; i < 2000; ++i) {
        // The reply is 1 + 41 + 1 = 43 characters long, so the remainder by 44 gives each length
        // from 0 up to the whole reply.
        QByteArray antwort = ganz.left(int(zufall() % (ganz.size() + 1)));
        // Odd rounds throw the cut reply away and use 0 to 63 random bytes instead, NUL and TAB
        // among the possible values.
        if (i % 2) {
            antwort.resize(int(zufall() % 64));
            for (char& zeichen : antwort)
                zeichen = char(zufall() % 256);
        }
        // The results are not looked at: for name and coordinates it is enough that the reading
        // returns on such input.
        NameLesen(antwort);
        KoordinatenLesen(antwort);
        const Zuordnungsantwort tabelle = ZuordnungsantwortLesen(antwort);
        const QList<QByteArray> einträge = tabelle.Einträge();
        // Must hold for garbage as well, since anzahl is derived from the length and the entries
        // from the TABs.
        ASSERT_EQ(einträge.size(), tabelle.anzahl);
        for (const QByteArray& eintrag : einträge) {
            // Read without asking ZuordnungseintragVollständig first, so the reader has to cope
            // with short and senseless entries.
            const Zuordnungseintrag e = ZuordnungseintragLesen(eintrag);
            // Whatever the bytes are, the sex is at most one character and the running number not
            // negative.
            EXPECT_LE(e.geschlecht.size(), 1);
            EXPECT_GE(e.lfdNr, 0);
        }
    }
}

// Creates each TEST_P above once per variant; the plain tests are not affected. The variant's name
// becomes part of the test name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Varianten, Plovaabfragen,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
