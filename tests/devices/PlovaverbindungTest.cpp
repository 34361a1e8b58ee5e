/*
 * Drives the PLOVA link against a simulated control unit and checks three things about an
 * exchange: the value returned, the messages shown and the bytes the unit received. The
 * table-driven tests start a fresh simulator for a case, plant its faults, open the port and then
 * call the link, in that order. A command runs connect, unlock and then its own bytes; a failure
 * ends it at that step, so the number of bytes on the wire tells how far it got. Within a command,
 * failed connects and unlocks show a message and return empty, while later refusals and time-outs
 * come back as "Fehler" or "TimeOut" without one.
 */
#include "Fehler.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovatestumgebung.h"
#include "Portzuordnung.h"

#include <QFile>

namespace {

using namespace Plova;

const QString VerbindungFehler = QStringLiteral(
    "Beim Herstellen der Verbindung zum PLOVA-Bediengerät ist ein Fehler aufgetreten!");
// Built from VerbindungFehler while the namespace's objects are initialised, which within one
// source file runs in order of definition. Moved above that constant, it would read a string not
// yet constructed.
const QString VerbindungVerweigert =
    VerbindungFehler +
    QStringLiteral("\nVergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");
const QString VerbindungZeit =
    QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum PLOVA-Bediengerät!\n"
                   "Prüfen Sie die Kommunikation zum Bediengerät.");
const QString FreischaltenVerweigert =
    QStringLiteral("Beim Freischalten des Bediengeräts ist ein Fehler aufgetreten!\n"
                   "Vergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");
const QString FreischaltenZeit =
    QStringLiteral("Zeitüberschreitung beim Freischalten des Bediengeräts!\n"
                   "Prüfen Sie die Kommunikation zum Bediengerät.");

using Plovaverbindungstest = Plovatestumgebung;

QByteArray Bytes(const char* text)
{
    return QByteArray(text);
}

// ---- the handshake answer ----------------------------------------------------------------

TEST(Handshakeantwort, spreads_the_bits_of_each_character_over_four_words)
{
    // Worked out by hand: each character's code less the offset, bit k to bit i of word k.
    const struct
    {
        // Character i supplies bit i, so eighteen characters need 18 bits and a word is written as
        // five hex digits. In 01.01.200000:00:00 with offset 48 the two 1s stand at indices 1 and
        // 4, giving word 0 = 2 + 16 = 0x12, written 00012.
        const char* text;
        // The difference can be negative: '.' less 48 is -2, whose low four bits are 1110, so a
        // dot sets its bit in words 1, 2 and 3. Bits above the fourth are dropped: P less 64 is 16
        // and leaves no mark in the answer.
        quint8 versatz;
        const char* antwort;
    } fälle[] = {
        {"18.05.202407:30:05", 48, "228110B96420A3409026"},
        {"18.05.202407:30:05", 43, "1D7EE291751DDCB2BA12"},
        {"01.01.200000:00:00", 48, "00012090640002409024"},
        {"31.12.199923:59:59", 48, "36BCB09C35120242D3A4"},
        {"000000000000000000", 48, "00000000000000000000"},
        {"ABCDEFGHIJKLMNOPQR", 64, "15555266660787807F80"},
        {"", 48, ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(Handshakeantwort(fall.text, fall.versatz), Bytes(fall.antwort));
    }
}

// ---- connect -----------------------------------------------------------------------------

TEST_P(Plovaverbindungstest, connect_returns_the_18_characters_or_reports_why_not)
{
    const QByteArray text = Verbindungstext();
    const struct
    {
        const char* name;
        // A fault names its kind, the step, the index of the byte within that step and an amount,
        // which is milliseconds for a delay. The index -1 ties it to no single byte.
        QList<Störung> störungen;
        // Bytes added to or taken from the reply, which is normally one byte in front, the
        // eighteen characters and EOT at index 19. With -1 the eighteen bytes behind the first are
        // seventeen of the clock's plus the EOT, hence the EOT in that result; with -2 there are
        // too few and the connect fails.
        int änderung;
        QByteArray ergebnis;
        QString meldung;
    } fälle[] = {
        {"one piece", {}, 0, text, {}},
        {"several pieces",
         {{Art::Verzögerung, Schritt::Verbinden, 4, 15},
          {Art::Verzögerung, Schritt::Verbinden, 12, 15}},
         0,
         text,
         {}},
        {"a long reply is cut", {}, 3, text, {}},
        {"the shortest reply", {}, -1, text.left(17) + EOT, {}},
        {"one byte shorter", {}, -2, {}, VerbindungFehler},
        {"NAK first", {{Art::NAK, Schritt::Verbinden, 0}}, 0, {}, VerbindungVerweigert},
        {"NAK inside", {{Art::NAK, Schritt::Verbinden, 10}}, 0, {}, VerbindungVerweigert},
        {"NAK for EOT", {{Art::NAK, Schritt::Verbinden, 19}}, 0, {}, VerbindungVerweigert},
        {"silence", {{Art::Schweigen, Schritt::Verbinden}}, 0, {}, VerbindungZeit},
        {"starts after the half second",
         {{Art::Verzögerung, Schritt::Verbinden, 0, Langsam}},
         0,
         {},
         VerbindungZeit},
        {"still arriving after the half second",
         {{Art::Verzögerung, Schritt::Verbinden, 5, Langsam}},
         0,
         {},
         VerbindungZeit},
    };
    for (const bool meldungen : {true, false}) {
        for (const auto& fall : fälle) {
            SCOPED_TRACE(std::string(fall.name) + (meldungen ? " with messages" : " silently"));
            // The faults sit in a QList, which does not convert to the initializer_list that Gerät
            // takes, so they are added to the running simulator one by one. This has to happen
            // before the port opens and the first byte goes out.
            Gerät({}, [&](Daten& d) { d.verbindungsantwortÄnderung = fall.änderung; });
            for (const Störung& störung : fall.störungen)
                gerät->StörungHinzufügen(störung);
            Öffnen();
            dialoge->meldungen.clear();

            EXPECT_EQ(verbindung.PlovaVerbinden(meldungen), fall.ergebnis);

            const QStringList erwartet =
                meldungen && !fall.meldung.isEmpty() ? QStringList{fall.meldung} : QStringList{};
            EXPECT_EQ(dialoge->texte(), erwartet);
            if (!dialoge->meldungen.isEmpty()) {
                EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
            }
            EXPECT_EQ(Empfangen(1), Bytes("\xF7"));
        }
    }
}

// ---- unlock ------------------------------------------------------------------------------

TEST_P(Plovaverbindungstest, unlock_sends_the_answer_byte_by_byte_and_stops_at_a_refusal)
{
    const struct
    {
        const char* name;
        QList<Störung> störungen;
        int versatzDesGeräts; // -1: the program's
        bool ergebnis;
        QString meldung;
        // One connect byte, one command byte and the twenty characters of the answer make 22. A
        // NAK at index 0 of the unlock frame stops the program after 2 bytes, one at index 20
        // after 22. -1 leaves the bytes unchecked.
        int gesendet; // bytes the unit received, connect included
    } fälle[] = {
        {"accepted", {}, -1, true, {}, 22},
        {"NAK to the first byte",
         {{Art::NAK, Schritt::Freischalten, 0}},
         -1,
         false,
         FreischaltenVerweigert,
         2},
        {"NAK to the last byte",
         {{Art::NAK, Schritt::Freischalten, 20}},
         -1,
         false,
         FreischaltenVerweigert,
         22},
        {"a wrong answer", {}, 50, false, FreischaltenVerweigert, 22},
        {"prompt acknowledgements summing past the second",
         {{Art::Verzögerung, Schritt::Freischalten, -1, 60}},
         -1,
         false,
         FreischaltenZeit,
         -1},
        {"connect refused: no unlock frame",
         {{Art::NAK, Schritt::Verbinden, 3}},
         -1,
         false,
         VerbindungVerweigert,
         1},
    };
    // The limit covers the unlock frame as a whole: 21 acknowledgements at 60 ms each would take
    // 1,260 ms against the 500 ms allowed here, though no single one is late. How many bytes are
    // out by then depends on the machine's timing, hence the -1 for the bytes in that case.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) {
            if (fall.versatzDesGeräts >= 0)
                d.zeichenversatz = quint8(fall.versatzDesGeräts);
        });
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        Öffnen();
        dialoge->meldungen.clear();

        EXPECT_EQ(verbindung.PlovaFreischalten(), fall.ergebnis);

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList{} : QStringList{fall.meldung});
        if (fall.gesendet >= 0) {
            EXPECT_EQ(Empfangen(fall.gesendet), Freischaltbytes().left(fall.gesendet));
        }
        EXPECT_EQ(gerät->Protokoll().size(), fall.versatzDesGeräts >= 0 ? 1 : 0);
    }
}

// ---- one-byte commands -------------------------------------------------------------------

// A network or virtual port is a pseudo-terminal that the system's port list leaves out: set by
// hand as `COM<n>Pfad`, it is the port the unit answers on. A path that is no terminal is
// refused with the port's message, which names the path.
TEST_P(Plovaverbindungstest,
       a_port_set_by_hand_in_the_ini_is_opened_though_the_system_does_not_list_it)
{
    Gerät({}, [](Daten& d) { d.züchternummer = "04120512003"; });
    const QString pseudoterminal = Portzuordnung::Pfad(Port);
    const QString datei = Datei(QStringLiteral("keinport"));
    QFile(datei).open(QIODevice::WriteOnly);
    const QString abschnitt = QStringLiteral("Kommunikation");
    ProgrammIni.StringValue(abschnitt, QStringLiteral("PlovaCOM"), QStringLiteral("4"));
    ProgrammIni.StringValue(abschnitt, QStringLiteral("COM4Pfad"), pseudoterminal);
    Portzuordnung::AusProgrammIni();
    // With an empty system list the port can be found through COM4Pfad alone.
    Portzuordnung::PortlisteSetzen([] { return QStringList(); });

    Öffnen();
    EXPECT_EQ(comm.CommPort(), 4);
    EXPECT_EQ(verbindung.PlovaBefehl(BefehlZuechternummer),
              GetParam().statuszeichen + Bytes("04120512003") + EOT);
    verbindung.PortSchließen();
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();

    // The two-argument arg() fills both places in one pass, so a percent sign inside a path is not
    // taken for a place marker. The second place stays empty for a path that exists and takes the
    // reason for one that does not.
    const QString meldung =
        QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 8006 aufgetreten!\n"
                       "Der Pfad %1 (COM4Pfad) ist keine serielle Schnittstelle%2");
    const struct
    {
        QString pfad;
        QString text;
    } fälle[] = {
        {datei, meldung.arg(datei, QString())},
        {ordner.path(), meldung.arg(ordner.path(), QString())},
        {datei + QStringLiteral("2"),
         meldung.arg(datei + QStringLiteral("2"), QStringLiteral(": es gibt ihn nicht"))},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        // The ini alone changes, without another AusProgrammIni, and the message must still name
        // the new path: opening the port looks the entry up afresh.
        ProgrammIni.StringValue(abschnitt, QStringLiteral("COM4Pfad"), fall.pfad);
        dialoge->meldungen.clear();
        EXPECT_FALSE(verbindung.PlovaPortOeffnen());
        EXPECT_EQ(dialoge->texte(), QStringList{fall.text});
        EXPECT_FALSE(comm.PortOpen());
    }
}

// The time limit runs from one received character to the next, not over the whole reply. Three
// delays of 200 ms add up to 600 ms, past the 500 ms allowed here, and still succeed; a single one
// of 2,000 ms fails.
TEST_P(Plovaverbindungstest, a_command_collects_its_reply_up_to_EOT_while_characters_keep_coming)
{
    const char s = GetParam().statuszeichen;
    const QByteArray nummer = "04120512003";
    // Thirteen bytes: the status character at index 0, the digits at 1 to 11 and EOT at 12. The
    // fault indices below count in this reply.
    const QByteArray antwort = s + nummer + EOT;
    const struct
    {
        const char* name;
        QList<Störung> störungen;
        // An EOT inside the data shows that the reply is not trimmed at the first EOT: characters
        // that arrive along with it are returned too. Left empty, the simulator keeps its own
        // serial number.
        QByteArray seriennummer; // the data of the reply to 0xFF
        quint8 befehl;
        QByteArray ergebnis;
    } fälle[] = {
        {"in one piece", {}, {}, BefehlZuechternummer, antwort},
        // Three gaps well inside the second, together longer than it.
        {"in pieces less than a second apart",
         {{Art::Verzögerung, Schritt::Befehl, 2, 200},
          {Art::Verzögerung, Schritt::Befehl, 6, 200},
          {Art::Verzögerung, Schritt::Befehl, 10, 200}},
         {},
         BefehlZuechternummer,
         antwort},
        {"a gap of more than a second",
         {{Art::Verzögerung, Schritt::Befehl, 5, Langsam}},
         {},
         BefehlZuechternummer,
         "TimeOut"},
        {"NAK inside the data",
         {{Art::NAK, Schritt::Befehl, 4}},
         {},
         BefehlZuechternummer,
         "Fehler"},
        {"characters after EOT kept",
         {},
         QByteArray("12") + EOT + "34",
         BefehlSeriennummer,
         s + QByteArray("12") + EOT + "34" + EOT},
        {"cut off in the middle",
         {{Art::Abschneiden, Schritt::Befehl, -1, 6}},
         {},
         BefehlZuechternummer,
         "TimeOut"},
        {"an unknown command", {}, {}, 0x42, "Fehler"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät(std::initializer_list<Störung>{}, [&](Daten& d) {
            d.züchternummer = nummer;
            if (!fall.seriennummer.isEmpty())
                d.seriennummer = fall.seriennummer;
        });
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        Öffnen();

        EXPECT_EQ(verbindung.PlovaBefehl(fall.befehl), fall.ergebnis);

        // By this step the link leaves the reporting to its caller: "Fehler" and "TimeOut" come
        // back with no message box.
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(Empfangen(23), Freischaltbytes() + char(fall.befehl));
    }
}

// An empty result tells the caller that the link has already shown a message, unlike "Fehler" and
// "TimeOut", which come without one. Both the one-byte command and the data frame keep to this.
TEST_P(Plovaverbindungstest, a_failed_unlock_sends_no_command_and_returns_empty)
{
    // The fault stays planted, so the second call is refused at the same byte. Index 7 is the
    // eighth byte of the unlock frame; with the connect byte that makes 9 bytes a call and 18
    // together.
    Gerät({{Art::NAK, Schritt::Freischalten, 7}});
    Öffnen();

    EXPECT_EQ(verbindung.PlovaBefehl(BefehlVersion), QByteArray());
    EXPECT_EQ(verbindung.PlovaBefehlDaten(BefehlGeheimzahl, "123456", 7), QByteArray());

    EXPECT_EQ(dialoge->texte(), QStringList({FreischaltenVerweigert, FreischaltenVerweigert}));
    // Connect, then the unlock frame up to its refused byte, twice.
    EXPECT_EQ(Empfangen(18), Freischaltbytes().left(9) + Freischaltbytes().left(9));
    EXPECT_TRUE(hauptfenster.prozentanzeigen.isEmpty());
}

// ---- data frames -------------------------------------------------------------------------

TEST_P(Plovaverbindungstest, a_data_frame_is_acknowledged_byte_by_byte_and_stops_at_the_first_fault)
{
    const QByteArray nummer = "04120512003";
    const QByteArray rahmen = QByteArray(1, Byte(BefehlZuechternummerSchreiben)) + nummer;
    const QByteArray tabs(12, TAB);
    const struct
    {
        const char* name;
        QList<Störung> störungen;
        QByteArray ergebnis;
        // A byte goes out once the one before it is acknowledged, so a fault at index n that ends
        // the frame leaves n + 1 bytes sent: the NAK at index 4 gives 5.
        int gesendet; // bytes of the frame on the wire
        // Kept apart from the result, because a late last acknowledgement leaves the unit with a
        // complete frame although the program reports a time-out.
        bool angekommen;
    } fälle[] = {
        {"whole", {}, tabs, 12, true},
        {"NAK at a chosen byte", {{Art::NAK, Schritt::Daten, 4}}, "Fehler", 5, false},
        {"NAK to the command byte", {{Art::NAK, Schritt::Daten, 0}}, "Fehler", 1, false},
        {"slow first data byte inside the reply time-out",
         {{Art::Verzögerung, Schritt::Daten, 1, Langsam}},
         tabs,
         12,
         true},
        {"the same delay at the command byte",
         {{Art::Verzögerung, Schritt::Daten, 0, Langsam}},
         "TimeOut",
         1,
         false},
        {"the same delay at the second data byte",
         {{Art::Verzögerung, Schritt::Daten, 2, Langsam}},
         "TimeOut",
         3,
         false},
        // The unit has the whole frame; the program gave up waiting for its last TAB.
        {"the same delay at the last byte",
         {{Art::Verzögerung, Schritt::Daten, 11, Langsam}},
         "TimeOut",
         12,
         true},
        {"falls silent in the middle", {{Art::Schweigen, Schritt::Daten, 6}}, "TimeOut", 7, false},
    };
    // The unit's reply time-out, 10 s, is 5 s here: two and a half times the first byte's
    // delay.
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                            QStringLiteral("10"));
    // Index 1, the first data byte, is given the unit's reply time-out; the command byte and the
    // later data bytes have the ordinary 500 ms. That is why the same 2,000 ms passes at index 1
    // and fails at 0, 2 and 11.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät();
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        Öffnen();
        hauptfenster.prozente.clear();
        hauptfenster.prozentanzeigen.clear();

        EXPECT_EQ(verbindung.PlovaBefehlDaten(BefehlZuechternummerSchreiben, nummer, 12),
                  fall.ergebnis);

        // Nothing after the fault is ever sent.
        EXPECT_EQ(Empfangen(22 + fall.gesendet), Freischaltbytes() + rahmen.left(fall.gesendet));
        EXPECT_EQ(gerät->Datenrahmen(BefehlZuechternummerSchreiben).has_value(), fall.angekommen);
        if (fall.angekommen) {
            EXPECT_EQ(*gerät->Datenrahmen(BefehlZuechternummerSchreiben), nummer);
        }
        // The panel filled and showed its percentage, and is reset however the frame ended.
        EXPECT_EQ(hauptfenster.füllart, 1);
        EXPECT_EQ(hauptfenster.prozentanzeigen, QList<bool>({true, false}));
        ASSERT_FALSE(hauptfenster.prozente.isEmpty());
        EXPECT_EQ(hauptfenster.prozente.last(), 0);
    }
}

TEST_P(Plovaverbindungstest, the_percentage_counts_the_TABs_against_the_number_given)
{
    Gerät();
    Öffnen();
    hauptfenster.füllart = 0;

    EXPECT_EQ(verbindung.PlovaBefehlDaten(BefehlZuechternummerSchreiben, "04120512003", 12),
              QByteArray(12, TAB));
    // k x 100 / 12 rounded, then the reset.
    EXPECT_EQ(hauptfenster.prozente,
              QList<int>({8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100, 0}));
    EXPECT_EQ(hauptfenster.füllart, 1);

    // Without a number: no percentage shown, the panel still reset.
    hauptfenster.füllart = 0;
    hauptfenster.prozente.clear();
    hauptfenster.prozentanzeigen.clear();
    // A count of 0 turns the percentage off, so nothing is divided by it. The seven TABs answer
    // the command byte and the six digits.
    EXPECT_EQ(verbindung.PlovaBefehlDaten(BefehlGeheimzahl, "123456", 0), QByteArray(7, TAB));
    EXPECT_EQ(hauptfenster.prozente, QList<int>({0}));
    EXPECT_EQ(hauptfenster.prozentanzeigen, QList<bool>({false}));
    EXPECT_EQ(hauptfenster.füllart, 0);
    EXPECT_EQ(*gerät->Datenrahmen(BefehlGeheimzahl), QByteArray("123456"));
}

// ---- bytes on the wire -------------------------------------------------------------------

TEST_P(Plovaverbindungstest, every_frame_goes_on_the_wire_as_written_by_hand)
{
    const QByteArray antwort = Handantwort();
    for (const quint8 xorByte : {quint8(0), quint8(0x5A)}) {
        SCOPED_TRACE(int(xorByte));
        Gerät({}, [&](Daten& d) { d.verbindungsbyte = xorByte; });
        Öffnen();
        // Both ends have to hold the same byte: the simulator got it with its settings, the link
        // gets it here, before its first command. The results below are expected in plain form for
        // either value.
        verbindung.XorByte = xorByte;

        ASSERT_FALSE(verbindung.PlovaBefehl(BefehlSeriennummer).isEmpty());
        ASSERT_EQ(verbindung.PlovaBefehlDaten(BefehlGeheimzahl, "123456", 0), QByteArray(7, TAB));

        QByteArray erwartet;
        if (xorByte == 0) {
            // The digits stay in a literal of their own: a hex escape takes in all hex digits that
            // follow it, so "\xEB123456" would be read as one oversized character.
            erwartet = Bytes("\xF7\xE9") + antwort + Bytes("\xFF") + Bytes("\xF7\xE9") + antwort +
                       Bytes("\xEB") + "123456";
        } else {
            // Each byte XOR 0x5A, worked out by hand: F7 -> AD, E9 -> B3, FF -> A5, EB -> B1,
            // the answer's and the PIN's characters likewise.
            QByteArray antwortX;
            for (const char c : antwort)
                antwortX += char(quint8(c) ^ 0x5A);
            erwartet = Bytes("\xAD\xB3") + antwortX + Bytes("\xA5") + Bytes("\xAD\xB3") + antwortX +
                       Bytes("\xB1") + Bytes("\x6B\x68\x69\x6E\x6F\x6C");
        }
        EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
        EXPECT_EQ(*gerät->Datenrahmen(BefehlGeheimzahl), QByteArray("123456"));
    }
}

// ---- every fault at every step -----------------------------------------------------------

TEST_P(Plovaverbindungstest, every_fault_at_every_step_ends_in_that_steps_result_or_message)
{
    const QByteArray tabs(12, TAB);
    QByteArray verstümmelt = tabs;
    // A garbled acknowledgement arrives with its bits inverted. It is not NAK, so the link goes on
    // and hands it back in place of the fourth TAB.
    verstümmelt[3] = char(~TAB);
    const struct
    {
        const char* name;
        Störung störung;
        QByteArray ergebnis; // of the data frame 0xED
        QString meldung;
        // The connect alone is 1 byte, with the unlock 22, and with the whole frame 34. A fault
        // that stops the program at index 3 therefore leaves 1 + 4 = 5 bytes in the unlock and 22
        // + 4 = 26 in the data frame.
        int gesendet; // bytes on the wire
    } fälle[] = {
        {"connect silent", {Art::Schweigen, Schritt::Verbinden}, {}, VerbindungZeit, 1},
        {"connect slow", {Art::Verzögerung, Schritt::Verbinden, 0, Langsam}, {}, VerbindungZeit, 1},
        {"connect garbled", {Art::Verstümmeln, Schritt::Verbinden}, {}, VerbindungZeit, 1},
        {"connect cut off", {Art::Abschneiden, Schritt::Verbinden, -1, 7}, {}, VerbindungZeit, 1},
        {"unlock silent", {Art::Schweigen, Schritt::Freischalten, 3}, {}, FreischaltenZeit, 5},
        {"unlock slow",
         {Art::Verzögerung, Schritt::Freischalten, 3, Langsam},
         {},
         FreischaltenZeit,
         5},
        // Anything but NAK acknowledges.
        {"unlock garbled", {Art::Verstümmeln, Schritt::Freischalten}, tabs, {}, 34},
        {"unlock cut off", {Art::Abschneiden, Schritt::Freischalten, 3}, {}, FreischaltenZeit, 5},
        {"data silent", {Art::Schweigen, Schritt::Daten, 3}, "TimeOut", {}, 26},
        {"data slow", {Art::Verzögerung, Schritt::Daten, 3, Langsam}, "TimeOut", {}, 26},
        {"data garbled", {Art::Verstümmeln, Schritt::Daten, 3}, verstümmelt, {}, 34},
        {"data cut off", {Art::Abschneiden, Schritt::Daten, 3}, "TimeOut", {}, 26},
    };
    const QByteArray alles =
        Freischaltbytes() + QByteArray(1, Byte(BefehlZuechternummerSchreiben)) + "04120512003";
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({fall.störung});
        Öffnen();
        dialoge->meldungen.clear();

        EXPECT_EQ(verbindung.PlovaBefehlDaten(BefehlZuechternummerSchreiben, "04120512003", 0),
                  fall.ergebnis);

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList{} : QStringList{fall.meldung});
        EXPECT_EQ(Empfangen(fall.gesendet), alles.left(fall.gesendet));
    }

    // The one-byte command's step.
    for (const Störung& störung : {Störung{Art::Schweigen, Schritt::Befehl},
                                   Störung{Art::Verzögerung, Schritt::Befehl, 0, Langsam},
                                   Störung{Art::Verstümmeln, Schritt::Befehl},
                                   Störung{Art::Abschneiden, Schritt::Befehl, -1, 5}}) {
        SCOPED_TRACE(int(störung.art));
        Gerät({störung});
        Öffnen();
        EXPECT_EQ(verbindung.PlovaBefehl(BefehlSeriennummer), QByteArray("TimeOut"));
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// A line that hangs up is raised as an error that leaves PlovaBefehl, at the unlock as well as
// before and after it. No "TimeOut" or "Fehler" is returned, so a caller has to be ready to catch.
TEST_P(Plovaverbindungstest, a_hang_up_at_any_step_fails_with_57)
{
    for (const Störung& störung : {Störung{Art::Auflegen, Schritt::Verbinden},
                                   Störung{Art::Auflegen, Schritt::Freischalten, 4},
                                   Störung{Art::Auflegen, Schritt::Befehl}}) {
        SCOPED_TRACE(int(störung.schritt));
        Gerät({störung});
        Öffnen();
        EXPECT_EQ(FehlerBei([&] { verbindung.PlovaBefehl(BefehlSeriennummer); }),
                  Fehlernummer::Gerätefehler);
    }
}

// ---- progress ----------------------------------------------------------------------------

TEST_P(Plovaverbindungstest, progress_goes_to_a_registered_reading_window_or_to_the_main_window)
{
    // Three records of 69 with two separators, the status character and EOT make 211 bytes, and
    // 211 / 70 gives 3. Three entries of 20 make 64 in the same way, and 64 / 21 gives 3 as well.
    const QByteArray satz(69, '1');
    const QByteArray eintrag(20, 'A');
    Gerät({}, [&](Daten& d) {
        d.flugdaten = {satz, satz, satz};
        d.zuordnungstabelle = {eintrag, eintrag, eintrag};
    });
    Öffnen();

    // No reading window: the main window's caption, records per 70 and entries per 21.
    ASSERT_EQ(verbindung.PlovaBefehl(BefehlFlugdaten).size(), 1 + 3 * 69 + 2 + 1);
    ASSERT_FALSE(hauptfenster.balkentexte.isEmpty());
    EXPECT_EQ(hauptfenster.balkentexte.last(), QStringLiteral("Empfangen: 3"));
    hauptfenster.balkentexte.clear();
    ASSERT_EQ(verbindung.PlovaBefehl(BefehlZuordnungstabelle).size(), 1 + 3 * 20 + 2 + 1);
    ASSERT_FALSE(hauptfenster.balkentexte.isEmpty());
    EXPECT_EQ(hauptfenster.balkentexte.last(), QStringLiteral("Empfangen: 3"));

    // A reading window registered while it is active takes it all.
    QStringList anzeige;
    // The function holds a reference to the local list, while the link belongs to the fixture and
    // outlives it. The empty function set further down takes the reference out again before the
    // list is gone.
    verbindung.EmpfangsanzeigeSetzen([&](const QString& text) { anzeige.append(text); });
    hauptfenster.balkentexte.clear();
    verbindung.PlovaBefehl(BefehlFlugdaten);
    ASSERT_FALSE(anzeige.isEmpty());
    EXPECT_EQ(anzeige.last(), QStringLiteral("Empfangen: 3"));
    EXPECT_TRUE(hauptfenster.balkentexte.isEmpty());

    // No other command shows progress; a window that left gives it back to the main window.
    anzeige.clear();
    verbindung.PlovaBefehl(BefehlSeriennummer);
    EXPECT_TRUE(anzeige.isEmpty());
    verbindung.EmpfangsanzeigeSetzen({});
    verbindung.PlovaBefehl(BefehlZuordnungstabelle);
    EXPECT_TRUE(anzeige.isEmpty());
    EXPECT_EQ(hauptfenster.balkentexte.last(), QStringLiteral("Empfangen: 3"));
}

// The variant's name becomes part of the test name, so GoogleTest needs it to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Varianten, Plovaverbindungstest,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
