/*
 * Exercises reading, writing and erasing the text block of a ring on an antenna, all through a
 * simulated control unit. Antennenring prepares a fresh simulator and opens the link; the test
 * then calls RingInfoLesen, RingBeschreiben or RingInfoLoeschen and compares the traces left
 * behind: bytes received by the simulator, the block on the ring, messages shown and the Tauben
 * table. The simulator is new for each table row, whereas the database lasts for a whole test.
 * OhneErfolgsmeldung, LetzteRingInfo and the pointer hook are set apart from the fixture, so tests
 * have to put them back.
 */
#include "Ringantenne.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovatestumgebung.h"

#include <optional>

namespace {

using namespace Plova;
using Antenne = Bediengerätsimulator::Antenne;

const QByteArray Eigener = QByteArray::fromHex("0C40144038700092"); // code 49, 21234567
// Thirteen digits: the code padded to three places, then the number padded to ten, so 49 and
// 21234567 give 049 and 0021234567.
const QString EigenerText = QStringLiteral("0490021234567");
const QByteArray Fremder = QByteArray::fromHex("0C4000000000000B"); // code 49, 0
// Eight raw zero bytes, as the simulator holds a block. LeererDraht below is the same block as it
// travels, sixteen '0' characters. The length is given because a plain "\0" literal would end at
// its first zero byte.
const QByteArray Leer(8, '\0');
// The wire texts of the fancier's block and of the empty block.
const QByteArray Draht = "0C40144038700092";
const QByteArray LeererDraht(16, '0');
// The '1' is joined on separately, since a hex escape takes in every hex digit after it and
// "\x971" would be read as a single character. The request is three bytes long, which is where the
// 3 in the Empfangen calls comes from.
const QByteArray Lesen = QByteArray("\x97") + '1' + EOT;
// Built from LeererDraht, so it has to stay below it: constants in one source file are initialised
// in the order they are defined. Command, '1', sixteen characters and EOT make the 19 bytes
// counted in the tests.
const QByteArray Löschen = QByteArray("\x98") + '1' + LeererDraht + EOT;
const QByteArray Schreiben = QByteArray("\x98") + '1' + Draht + EOT;
// The query for the ring held by the control unit, a single byte without EOT.
const QByteArray ERing = "\xFE";

const QString PrüfenESA = QStringLiteral("\nPrüfen Sie die Kommunikation zur ESA.");
const QString Erfolg = QStringLiteral("Ring wurde erfolgreich beschrieben.");
// Expected when the last control read did return a block, but not the one written.
const QString Kontrollfehler = QStringLiteral("Kontrollfehler beim Beschreiben des Ringes!");
// Expected when the last control read gave no block to compare: malformed, silent or without a
// writable block.
const QString Ungeprüft = QStringLiteral(
    "Die geschriebene Information konnte aufgrund eines Fehlers nicht geprüft werden!");
const QString Schreibfehler = QStringLiteral("Fehler beim Beschreiben des Ringes!");
const QString KeinRing =
    QStringLiteral("Im Bediengerät ist keine Ringnummer vorhanden!\n"
                   "Vergewissern Sie sich, daß der Ring von der Antenne gelesen wurde!");

// The antenna on the control unit's line (the simulator) and a pigeon table for the write's
// confirmed text.
class Ringantennentest : public Plovatestumgebung
{
protected:
    void SetUp() override
    {
        Plovatestumgebung::SetUp();
        db = Datenbankverbindung::Anlegen(Datei(QStringLiteral("Ringe.db")));
        db->Ausführen(QStringLiteral("CREATE TABLE Tauben (ID INTEGER PRIMARY KEY, ERing TEXT "
                                     "COLLATE NOCASE, RingInfo TEXT)"));
        // The rows get the IDs 1 to 3, which RingInfos relies on. The unit's default ring 1A2B3C4D
        // begins both row 2 and row 3 because the column ignores case, so the pair shows that only
        // the first match is updated; row 1 must never match.
        for (const char* ering : {"99999999FF", "1a2b3c4dFF", "1A2B3C4DFF"})
            db->Ausführen(QStringLiteral("INSERT INTO Tauben (ERing, RingInfo) VALUES (?, '')"),
                          {QString::fromLatin1(ering)});
        LetzteRingInfo.clear();
    }
    void TearDown() override
    {
        // RingBeschreiben uses both values without being handed them, so they outlive the fixture.
        // TearDown also runs after a failed ASSERT, which keeps a test that stopped halfway from
        // silencing the success message in the next one.
        OhneErfolgsmeldung = false;
        LetzteRingInfo.clear();
        gerät.reset();
        db.reset();
        Plovatestumgebung::TearDown();
    }

    // A fresh simulator with a ring of that block (none: no ring) on the antenna, the antenna
    // as `ändern` leaves it, the control unit holding `ering`; the link opened.
    void Antennenring(std::optional<QByteArray> block,
                      const std::function<void(Antenne&)>& ändern = {},
                      std::initializer_list<Störung> störungen = {},
                      const QByteArray& ering = "1A2B3C4D")
    {
        Gerät(störungen, [&](Daten& d) {
            d.ering = ering;
            d.antenne.block = block;
            // The default is an empty std::function, and calling that would throw. The change
            // comes last so that it can override what was set above.
            if (ändern)
                ändern(d.antenne);
        });
        Öffnen();
        // Cleared after opening, so that the tests see only the messages and status texts of the
        // call they make.
        dialoge->meldungen.clear();
        hauptfenster.statustexte.clear();
    }

    // A missing ring gives "none", which cannot be confused with the eight zero bytes of an empty
    // one.
    QByteArray Block() const { return gerät->DatenLesen().antenne.block.value_or("none"); }
    QList<QByteArray> Schreibrahmen() const { return gerät->DatenLesen().antenne.schreibrahmen; }
    QStringList RingInfos()
    {
        QStringList infos;
        for (int id = 1; id <= 3; ++id)
            infos << db->Einzelwert(QStringLiteral("SELECT RingInfo FROM Tauben WHERE ID=?"), {id})
                         .toString();
        return infos;
    }

    // Created once per test, not per Antennenring call, so a test that writes in several rounds
    // must blank RingInfo itself.
    std::unique_ptr<Datenbankverbindung> db;
};

// ---- reading ------------------------------------------------------------------------------

TEST_P(Ringantennentest, a_read_gives_its_result_code_after_the_attempts_that_lead_to_it)
{
    // A recognisable start value: results 2, 3 and 4 must leave the caller's text untouched.
    const QString vorher = QStringLiteral("vorher");
    // The first seven bytes of the block with C8 in place of the check byte 92, giving
    // 0C401440387000C8. With result 5 the caller gets these raw sixteen characters and not the
    // thirteen digits.
    const QString schlecht = QString::fromLatin1(
        QByteArray::fromHex("0C40144038700092").toHex().toUpper().left(14) + "C8");
    const struct
    {
        const char* name;
        std::optional<QByteArray> block;
        std::function<void(Antenne&)> ändern;
        QList<Störung> störungen;
        QByteArray ering;
        // As the rows show: 0 is a good block, 1 an empty ring, 2 a malformed reply, 3 no writable
        // block, 4 no complete reply in time, 5 a check that still fails. Only 0, 1 and 3 can end
        // the read at the first attempt.
        quint8 ergebnis;
        QString text;
        int versuche;
        QStringList meldungen;
    } fälle[] = {
        {"a block", Eigener, {}, {}, "1A2B3C4D", 0, EigenerText, 1, {}},
        {"a reply without its echo",
         Eigener,
         [](Antenne& a) { a.echo = false; },
         {},
         "1A2B3C4D",
         0,
         EigenerText,
         1,
         {}},
        {"an empty ring", Leer, {}, {}, "1A2B3C4D", 1, QStringLiteral("0000000000000000"), 1, {}},
        {"zeros with a valid check",
         QByteArray::fromHex("00000000000000FF"),
         {},
         {},
         "1A2B3C4D",
         0,
         QStringLiteral("0000000000000"),
         1,
         {}},
        {"no writable block, at once",
         Eigener,
         [](Antenne& a) { a.beschreibbar = false; },
         {},
         "1A2B3C4D",
         3,
         vorher,
         1,
         {}},
        {"a wrong first status three times",
         Eigener,
         [](Antenne& a) { a.lesestatus = "01"; },
         {},
         "1A2B3C4D",
         2,
         vorher,
         3,
         {}},
        {"a reply of 21 characters",
         Eigener,
         [](Antenne& a) { a.leseänderung = 1; },
         {},
         "1A2B3C4D",
         2,
         vorher,
         3,
         {}},
        {"a reply of 19 characters",
         Eigener,
         [](Antenne& a) { a.leseänderung = -1; },
         {},
         "1A2B3C4D",
         2,
         vorher,
         3,
         {}},
        // As the result table says: a third malformed reply, however short, gives 2.
        {"replies of three characters",
         Eigener,
         [](Antenne& a) {
             // A proper reply has 20 characters. One status character fewer and 16 off the rest
             // leave 20 - 1 - 16 = 3.
             a.lesestatus = "1";
             a.leseänderung = -16;
         },
         {},
         "1A2B3C4D",
         2,
         vorher,
         3,
         {}},
        {"silence",
         Eigener,
         [](Antenne& a) { a.leseschweigen = true; },
         {},
         "1A2B3C4D",
         4,
         vorher,
         3,
         {}},
        {"no ring on the antenna", std::nullopt, {}, {}, "1A2B3C4D", 4, vorher, 3, {}},
        {"slower than the half second",
         Eigener,
         {},
         {{Art::Verzögerung, Schritt::Ringantenne, 0, Langsam}},
         "1A2B3C4D",
         4,
         vorher,
         3,
         {}},
        {"cut off",
         Eigener,
         {},
         {{Art::Abschneiden, Schritt::Ringantenne, -1, 6}},
         "1A2B3C4D",
         4,
         vorher,
         3,
         {}},
        {"garbled",
         Eigener,
         {},
         {{Art::Verstümmeln, Schritt::Ringantenne}},
         "1A2B3C4D",
         4,
         vorher,
         3,
         {}},
        {"a bad check once, then good",
         Eigener,
         [](Antenne& a) { a.falschePrüfungen = 1; },
         {},
         "1A2B3C4D",
         0,
         EigenerText,
         2,
         {}},
        {"a bad check twice: the ring is erased and reads empty",
         Eigener,
         [](Antenne& a) { a.falschePrüfungen = 2; },
         {},
         "1A2B3C4D",
         1,
         QStringLiteral("0000000000000000"),
         3,
         {}},
        // The unit names no ring: nothing erased, the link opened again for the third read.
        {"a bad check always, no ring in the unit",
         Eigener,
         [](Antenne& a) { a.falschePrüfungen = -1; },
         {},
         QByteArray(),
         5,
         schlecht,
         3,
         {KeinRing}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Antennenring(fall.block, fall.ändern, {}, fall.ering);
        // Added one by one because Antennenring takes an initializer_list, which cannot be made
        // from a QList.
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        QString text = vorher;

        EXPECT_EQ(RingInfoLesen(verbindung, text), fall.ergebnis);

        EXPECT_EQ(text, fall.text);
        EXPECT_EQ(dialoge->texte(), fall.meldungen);
        // A slow antenna takes in the later attempts only once its reply has gone.
        const QByteArray empfangen = Empfangen(3 * fall.versuche);
        // The byte 97 occurs only at the start of a read request; the other frames begin with 98
        // or FE and carry hex digits. The count therefore gives the attempts even where a query
        // and an erase lie between them.
        EXPECT_EQ(empfangen.count('\x97'), fall.versuche) << empfangen.toHex().toStdString();
        EXPECT_TRUE(empfangen.startsWith(Lesen));
        // Querying the unit closes the port, so in the rows with repeated bad checks this holds
        // only because the read opens it again before its third attempt.
        EXPECT_TRUE(comm.PortOpen());
    }
}

TEST_P(Ringantennentest, a_block_failing_its_check_twice_is_erased_through_the_control_unit)
{
    Antennenring(Eigener, [](Antenne& a) { a.falschePrüfungen = 2; });
    QString text;

    // Qualified because the bare name Leer means the eight-byte block here. The third read finds
    // the block just erased, hence an empty ring and not a failed check.
    EXPECT_EQ(RingInfoLesen(verbindung, text), Ringantenne::Leer);

    // Two reads, the unit's ring, the erase, the third read.
    EXPECT_EQ(Empfangen(2 * 3 + 1 + 19 + 3), Lesen + Lesen + ERing + Löschen + Lesen);
    EXPECT_EQ(Block(), Leer);
}

// ---- writing ------------------------------------------------------------------------------

TEST_P(Ringantennentest,
       a_write_sends_the_frame_checks_it_and_stores_the_text_with_the_first_holder)
{
    for (const bool ohneMeldung : {false, true}) {
        SCOPED_TRACE(ohneMeldung ? "without message" : "with message");
        Antennenring(Leer);
        OhneErfolgsmeldung = ohneMeldung;
        // The first round has already stored the text; without blanking it the second would pass
        // even if it stored nothing.
        db->Ausführen(QStringLiteral("UPDATE Tauben SET RingInfo=''"));

        RingBeschreiben(verbindung, *db, 49, 21234567);

        // The order matters: the query for the unit's ring follows only after the control read has
        // confirmed the text.
        EXPECT_EQ(Empfangen(19 + 3 + 1), Schreiben + Lesen + ERing);
        EXPECT_EQ(Block(), Eigener);
        // the first pigeon whose ring begins with the unit's eight characters, and only it
        EXPECT_EQ(RingInfos(), QStringList({"", EigenerText, ""}));
        EXPECT_EQ(LetzteRingInfo, EigenerText);
        EXPECT_EQ(dialoge->texte(), ohneMeldung ? QStringList() : QStringList{Erfolg});
        if (!ohneMeldung) {
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
        }
        EXPECT_EQ(hauptfenster.statustexte,
                  QStringList({"Ring wird beschrieben...  ",
                               "Ringinformation wird zur Kontrolle gelesen...  "}));
        EXPECT_FALSE(comm.PortOpen()); // closed by the unit's query
    }

    // A ring no pigeon holds yet: written, nothing stored.
    OhneErfolgsmeldung = false;
    Antennenring(Leer, {}, {}, "55555555");
    db->Ausführen(QStringLiteral("UPDATE Tauben SET RingInfo=''"));
    RingBeschreiben(verbindung, *db, 49, 21234567);
    EXPECT_EQ(RingInfos(), QStringList({"", "", ""}));
    EXPECT_EQ(dialoge->texte(), QStringList{Erfolg});
}

TEST_P(Ringantennentest, requests_to_repeat_count_as_attempts)
{
    const struct
    {
        // How often the antenna asks for the frame again. After two requests the third attempt
        // still succeeds; three use up all attempts, and a hundred change nothing more.
        int wiederholungen;
        int rahmen;
        QString meldung;
        QByteArray block;
    } fälle[] = {
        {2, 3, Erfolg, Eigener},
        {3, 3, Schreibfehler, Leer},
        {100, 3, Schreibfehler, Leer},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.wiederholungen);
        Antennenring(Leer, [&](Antenne& a) { a.wiederholungen = fall.wiederholungen; });

        RingBeschreiben(verbindung, *db, 49, 21234567);

        // Schreibrahmen records erases too, so three frames also prove that no erase followed the
        // failed write.
        EXPECT_EQ(Schreibrahmen().size(), fall.rahmen);
        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        EXPECT_EQ(Block(), fall.block);
    }
}

TEST_P(Ringantennentest, a_write_never_confirmed_is_reported_by_the_last_control_result)
{
    const struct
    {
        const char* name;
        // What the ring holds before the write. With speichern false the antenna accepts frames
        // but keeps this block, so the control read finds it again.
        QByteArray block;
        std::function<void(Antenne&)> ändern;
        QString meldung;
        // The blocks of all write frames in order. An erase shows up as a closing LeererDraht,
        // expected only where the last control read found foreign text.
        QList<QByteArray> rahmen;
    } fälle[] = {
        {"another fancier's text stays: erased",
         Fremder,
         [](Antenne& a) { a.speichern = false; },
         Kontrollfehler,
         {Draht, Draht, Draht, LeererDraht}},
        {"the ring stays empty: not erased",
         Leer,
         [](Antenne& a) { a.speichern = false; },
         Kontrollfehler,
         {Draht, Draht, Draht}},
        {"no writable block on reading",
         Leer,
         [](Antenne& a) { a.lesestatus = "1/"; },
         Ungeprüft,
         {Draht, Draht, Draht}},
        {"malformed control reads",
         Leer,
         [](Antenne& a) { a.lesestatus = "01"; },
         Ungeprüft,
         {Draht, Draht, Draht}},
        {"silent control reads",
         Leer,
         [](Antenne& a) { a.leseschweigen = true; },
         Ungeprüft,
         {Draht, Draht, Draht}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Antennenring(fall.block, fall.ändern);

        RingBeschreiben(verbindung, *db, 49, 21234567);

        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        // ASSERT and not EXPECT, since the next line indexes the list and must not run when no
        // message was shown.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbCritical);
        EXPECT_EQ(Schreibrahmen(), fall.rahmen);
        EXPECT_EQ(RingInfos(), QStringList({"", "", ""}));
        // Emptied in SetUp and not between rows, so this also shows that no earlier row has set
        // it.
        EXPECT_TRUE(LetzteRingInfo.isEmpty());
    }

    // Check bytes that always fail: the control read erases the ring itself, and the write
    // ends with the control failure and one more erase.
    Antennenring(Leer, [](Antenne& a) { a.falschePrüfungen = -1; });
    RingBeschreiben(verbindung, *db, 49, 21234567);
    EXPECT_EQ(dialoge->texte(), QStringList{Kontrollfehler});
    // Only the last frame is compared, because the control reads put erases of their own among the
    // three writes.
    EXPECT_EQ(Schreibrahmen().last(), LeererDraht);
}

TEST_P(Ringantennentest, a_third_error_status_ends_in_the_final_check)
{
    const struct
    {
        const char* status;
        QByteArray block;
        QString meldung;
        // Whether an erase follows the three attempts. Over the same foreign block, the second
        // status characters 0 and A lead to one, while 5, 9 and the space do not.
        bool gelöscht;
    } fälle[] = {
        {"10", Fremder, Schreibfehler, true},  {"15", Fremder, Schreibfehler, false},
        {"19", Fremder, Schreibfehler, false}, {"1A", Fremder, Schreibfehler, true},
        {"1 ", Fremder, Schreibfehler, false}, // below "0": the ring is left alone
        {"10", Eigener, Erfolg, false},        // the control read finds it written after all
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.status);
        Antennenring(fall.block, [&](Antenne& a) { a.schreibstatus = fall.status; });

        RingBeschreiben(verbindung, *db, 49, 21234567);

        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        QList<QByteArray> rahmen{Draht, Draht, Draht};
        if (fall.gelöscht)
            rahmen << LeererDraht;
        EXPECT_EQ(Schreibrahmen(), rahmen);
        if (fall.meldung == Schreibfehler) {
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbCritical);
        }
    }
}

TEST_P(Ringantennentest, a_silent_or_short_antenna_ends_the_write_with_its_message)
{
    const QString zeit =
        QStringLiteral("Zeitüberschreitung beim Beschreiben des Ringes!") + PrüfenESA;
    const QString kommunikation =
        QStringLiteral("Kommunikationsfehler ist aufgetreten!") + PrüfenESA;
    const struct
    {
        const char* name;
        QByteArray schreibstatus;
        // BefehlRingSchreiben ties each fault to the write command. The delay is doubled because a
        // write waits five seconds for its reply, a read only half a second.
        QList<Störung> störungen;
        QString meldung;
        // Frames starting with 98, the erase included: short replies give three attempts and one
        // erase, so 4 frames or 4 * 19 = 76 bytes.
        int rahmen;
        bool gelöscht;
    } fälle[] = {
        // a time-out is not repeated
        {"silence",
         "1/",
         {{Art::Schweigen, Schritt::Ringantenne, -1, 0, BefehlRingSchreiben}},
         zeit,
         1,
         false},
        {"slower than five seconds",
         "1/",
         {{Art::Verzögerung, Schritt::Ringantenne, 0, 2 * Langsam, BefehlRingSchreiben}},
         zeit,
         1,
         false},
        {"cut off",
         "1/",
         {{Art::Abschneiden, Schritt::Ringantenne, -1, 2, BefehlRingSchreiben}},
         zeit,
         1,
         false},
        // three replies of three characters, then the erase
        {"short replies", "1", {}, kommunikation, 4, true},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Antennenring(Fremder, [&](Antenne& a) { a.schreibstatus = fall.schreibstatus; });
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);

        RingBeschreiben(verbindung, *db, 49, 21234567);

        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        // Communication trouble is shown as a warning, unlike the critical symbol of the write and
        // control failures.
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        const QByteArray empfangen = Empfangen(19 * fall.rahmen);
        EXPECT_EQ(empfangen.count('\x98'), fall.rahmen);
        if (fall.gelöscht) {
            EXPECT_TRUE(empfangen.endsWith(Löschen));
        }
        EXPECT_EQ(RingInfos(), QStringList({"", "", ""}));
    }
}

TEST_P(Ringantennentest, the_erase_writes_the_empty_block_and_ignores_every_failure)
{
    Antennenring(Eigener);
    RingInfoLoeschen(verbindung);
    EXPECT_EQ(Empfangen(19), Löschen);
    EXPECT_EQ(Block(), Leer);
    EXPECT_TRUE(comm.PortOpen());

    // On a closed link nothing is sent and nothing thrown.
    verbindung.PortSchließen();
    RingInfoLoeschen(verbindung);
    // Covers both calls, as nothing clears the messages in between. An exception from the second
    // call would fail the test by itself.
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The pointer codes the write sets, through the seam behind Mauszeiger.
QList<int> Zeiger;
// Handed over by address and without state of its own, so it records into the list at namespace
// scope, which each row has to clear.
void ZeigerMerken(int code)
{
    Zeiger << code;
}

TEST_P(Ringantennentest, the_pointer_is_normal_after_every_write_a_failing_line_included)
{
    BedienzeichenSetzen({&ZeigerMerken, nullptr});
    const struct
    {
        const char* name;
        bool offen;
        const char* meldung; // nothing: the line's error leaves the write
    } fälle[] = {
        {"written", true, "Ring wurde erfolgreich beschrieben."},
        {"the line closed", false, nullptr},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Antennenring(Leer);
        if (!fall.offen)
            verbindung.PortSchließen();
        // Emptied after the set-up, so that the first entry is the one made by the write.
        Zeiger.clear();

        if (fall.meldung) {
            RingBeschreiben(verbindung, *db, 49, 21234567);
            EXPECT_EQ(dialoge->texte(), QStringList{QString::fromUtf8(fall.meldung)});
        } else {
            // The error must reach the caller, and the pointer must still be back at 0 afterwards,
            // so the reset has to work on the way out by exception as well.
            EXPECT_THROW(RingBeschreiben(verbindung, *db, 49, 21234567), Fehler);
        }
        EXPECT_EQ(Zeiger.value(0), 11);
        // With no entries the index is -1 and value() returns the given -1, so an empty list fails
        // here. The usual default of 0 would pass as a normal pointer.
        EXPECT_EQ(Zeiger.value(Zeiger.size() - 1, -1), 0);
    }
    // Takes ZeigerMerken out again, since the hook is not part of the fixture.
    BedienzeichenSetzen({});
}

// Runs every test above once per variant. GoogleTest needs the names to be unique and made of
// letters, digits and underscores, which therefore applies to the name of each variant.
INSTANTIATE_TEST_SUITE_P(Varianten, Ringantennentest,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
