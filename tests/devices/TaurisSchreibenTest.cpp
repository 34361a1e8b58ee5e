/*
 * Checks the writing of fanciers and their pigeons into a terminal, from the entry check and the
 * bytes of a frame up to whole runs against a simulator. The first two tests call plain functions.
 * The others share a fixture that fills a database, fixes the clock and gives the terminal the
 * owner Hans. A run identifies the terminal with >3, checks the entries, puts its questions and
 * then sends >1 frames; the tests compare the bytes the simulator received and the messages the
 * dialog double recorded. Loops over terminal cases start a new simulator each time, since
 * received bytes and frames pile up in it.
 */
#include "TaurisSchreiben.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Taurisumgebung.h"
#include "Testumgebung.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <gtest/gtest.h>

namespace {

// KV may run to 999, the other three numbers to 99, and none may be negative. A name may hold
// blanks, ! and ~, while ü and a tab are refused. The numbers are judged before the name: KV 1000
// together with Müller gives Nummern, not Name. All zeros with an empty name pass.
TEST(EintragPrüfen, refuses_numbers_beyond_the_frame_and_names_beyond_plain_characters)
{
    const struct
    {
        Terminalzüchter züchter;
        Eintragsfehler erwartet;
    } fälle[] = {
        {{999, 99, 99, 99, "Hans Meier 2"}, Eintragsfehler::Keiner},
        {{0, 0, 0, 0, ""}, Eintragsfehler::Keiner},
        {{1000, 5, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 100, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 100, 23, "A"}, Eintragsfehler::Nummern}, // a fancier of the pseudo club
        {{12, 5, 7, 100, "A"}, Eintragsfehler::Nummern},
        {{-1, 5, 7, 23, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 7, -3, "A"}, Eintragsfehler::Nummern},
        {{12, 5, 7, 23, "Müller"}, Eintragsfehler::Name},
        {{12, 5, 7, 23, "A~ !"}, Eintragsfehler::Keiner},
        {{12, 5, 7, 23, "Tab\there"}, Eintragsfehler::Name},
        {{1000, 5, 7, 23, "Müller"}, Eintragsfehler::Nummern},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.züchter.name.toStdString() + " " + std::to_string(f.züchter.kv));
        EXPECT_EQ(EintragPrüfen(f.züchter), f.erwartet);
    }
}

// The length field counts the 5 bytes of the numbers, the 20 of the name, the 2 of the pigeon
// count and 15 for each pigeon. It leaves out >1, itself, and the > and clock at the end. Two
// pigeons give 5 + 20 + 2 + 30 = 57, hex 39, in a frame of 69 bytes.
TEST(Schreibrahmen, lays_out_the_fancier_his_codes_and_the_clock)
{
    const QByteArray satz1 = Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
    const QByteArray satz2 = Hexbytes("21 00 00 00 5E C7 6D 98 00 20 01 02 03 04 05");
    // Sunday 5 May 2024, 23:58:07.
    const QDateTime jetzt(QDate(2024, 5, 5), QTime(23, 58, 7));
    // KV takes two bytes, high byte first, so 999 is 03 E7, and a short name is filled up with
    // blanks. The clock is binary: day, month, two-digit year, weekday, hour, minute, second. Here
    // 05 05 18 07 is 5 May of the year 24, with Sunday counted as 7.
    EXPECT_EQ(Schreibrahmen({999, 5, 7, 23, "Hans"}, {satz1, satz2}, jetzt).toHex(' '),
              (QByteArray(">1") + Hexbytes("00 39 03 E7 05 07 17") + "Hans                " +
               Hexbytes("00 02") + satz1 + satz2 + ">" + Hexbytes("05 05 18 07 17 3A 07"))
                  .toHex(' '));
    // No pigeons: length 27, 39 bytes; a long name cut to 20 characters.
    EXPECT_EQ(Schreibrahmen({300, 1, 2, 3, "Schlaggemeinschaft Ober"}, {},
                            QDateTime(QDate(2031, 1, 6), QTime(0, 0, 1)))
                  .toHex(' '),
              (QByteArray(">1") + Hexbytes("00 1B 01 2C 01 02 03") + "Schlaggemeinschaft O" +
               Hexbytes("00 00") + ">" + Hexbytes("06 01 1F 01 00 00 01"))
                  .toHex(' '));
}

// ---- the write against the terminal ------------------------------------------------------

const QString Bestätigen = QStringLiteral("Bestätigen Sie jetzt bitte die Codeingabe des "
                                          "Terminals,\nund stellen Sie das Terminal auf "
                                          "PC-Kommunikation!");
// Replaces the question about a single owner as soon as more than one fancier is left to be
// written.
const QString Mehrere = QStringLiteral("Wollen Sie wirklich die Züchterdaten des\nangeschlossenen "
                                       "Terminals überschreiben, bzw. aktualisieren?");

// The comparison is exact, so the blanks before the full stop and before the second line break
// have to stay. Numbers are expected with leading zeros, as in 012 05 07 023.
QString Fremdfrage(const char* besitzer, const char* züchter)
{
    return QStringLiteral("Das angeschlossene Terminal gehört dem Züchter %1 .\nWollen Sie "
                          "wirklich das Terminal jetzt mit den Daten des Züchters \n%2 "
                          "überschreiben?")
        .arg(QLatin1String(besitzer), QLatin1String(züchter));
}

// The terminal's owner Hans (012 05 07 023) with three pigeons, Otto (012 05 07 024) with a
// young bird and an old one, Leer (012 05 07 030) without pigeons; today is Monday 4 May 2026,
// 08:09:10.
class Terminalschreibtest : public Taurisumgebung
{
protected:
    void SetUp() override
    {
        Taurisumgebung::SetUp();
        // The fixed clock decides two results: the seven clock bytes at the end of a frame, and
        // which birds count as this year's.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 4), QTime(8, 9, 10)));
        Testverband v(*Datenbank);
        v.Verein(7, QStringLiteral("Zukunft"));
        v.Verein(100, QStringLiteral("Fremde"));
        hans = Züchter(23, QStringLiteral("Hans Meier"));
        // Entered as D 4567, B 88, D 12, while Hansrahmen has B 88, D 12, D 4567, so comparing
        // with it also proves the sorting. The bird with an empty sex goes out with the cock's
        // bits, and the ring FFFFFFFFFF goes out as five zero bytes.
        v.Taube(hans, QStringLiteral("D"), 24, 123, 4567,
                {{"Geschlecht", "w"}, {"ERing", "FFFFFFFFFF"}});
        v.Taube(hans, QStringLiteral("B"), 23, 0, 88,
                {{"Geschlecht", "m"}, {"ERing", "0102030405"}});
        v.Taube(hans, QStringLiteral("D"), 24, 123, 12,
                {{"Geschlecht", ""}, {"ERing", "FFFFFFFFFF"}});
        otto = Züchter(24, QStringLiteral("Otto"));
        v.Taube(otto, QStringLiteral("D"), 25, 123, 2, {{"ERing", "FFFFFFFFFF"}});
        v.Taube(otto, QStringLiteral("D"), 26, 123, 1, {{"ERing", "FFFFFFFFFF"}});
        leer = Züchter(30, QStringLiteral("Leer"));
    }

    // After every outcome: the line closed, the main window enabled, its status text back.
    void TearDown() override
    {
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_TRUE(hauptfenster.freigegeben);
        EXPECT_EQ(hauptfenster.statustext, QStringLiteral("Bereit"));
        Taurisumgebung::TearDown();
    }

    // Enters a fancier in club 7 and returns the id that a run takes. With the default KV and RV,
    // number 23 gives exactly the owner the simulator reports; a different KV, RV or number makes
    // the terminal somebody else's and brings up the question.
    qint32 Züchter(int zNr, const QString& name, int kv = 12, int rv = 5)
    {
        return Testverband(*Datenbank).Züchter(7, zNr, name, {{"KV", kv}, {"RV", rv}});
    }

    Terminalschreiben Schreiben(const QList<qint32>& einträge, bool nurJungtauben = false)
    {
        return TaurisSchreiben(*Datenbank, einträge, nurJungtauben);
    }

    qint32 hans = 0, otto = 0, leer = 0;
};

// Hans's frame, laid out by hand: B 23 88 (a cock with ring 01 02 03 04 05), D 24 0123 12 (a
// cock), D 24 0123 4567 (a hen), then ">" and Monday 4 May 2026, 08:09:10.
QByteArray Hansrahmen()
{
    // The length 48 hex is 72 = 27 + 3 * 15. In a record the low seven bits of byte 7 are the
    // year: 97 gives 23, 98 gives 24, and the hen's 18 gives 24 as well. Cock and hen differ in
    // the top bit of that byte and in byte 8, 00 against 01.
    return QByteArray(">1") + Hexbytes("00 48  00 0C  05  07  17") + "Hans Meier          " +
           Hexbytes("00 03") + Hexbytes("90 09 00 00 DB B6 6D 97 00 10 01 02 03 04 05") +
           Hexbytes("31 02 00 00 5E C7 6D 98 00 20 00 00 00 00 00") + Beispielcode() + ">" +
           Hexbytes("04 05 1A 01 08 09 0A");
}

TEST_F(Terminalschreibtest, writes_its_owner_byte_for_byte_without_a_question)
{
    const Terminalschreiben ergebnis = Schreiben({hans});

    EXPECT_TRUE(ergebnis.terminal);
    EXPECT_TRUE(ergebnis.abgewählt.isEmpty());
    EXPECT_EQ(dialoge->texte(), QStringList{Bestätigen});
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    const QByteArray rahmen = Hansrahmen();
    ASSERT_EQ(rahmen.size(), 39 + 3 * 15);
    // The two extra bytes are the >3 of the one identification. Comparing everything received also
    // catches a stray byte before, between or after.
    EXPECT_EQ(Empfangen(2 + int(rahmen.size())).toHex(' '), (">3" + rahmen).toHex(' '));
    EXPECT_EQ(terminal->Rahmen(), QList<QByteArray>{rahmen});
    EXPECT_EQ(terminal->DatenHolen().tauben.size(), 3);
    // Busy while it asks, checks and sends; the progress of the frame from 0 to 100.
    EXPECT_EQ(hauptfenster.freigaben,
              (QList<bool>{false, true, false, true, false, true, false, true}));
    EXPECT_EQ(hauptfenster.statustexte,
              (QStringList{"Systemerkennung...", "Bereit", "Systemerkennung...", "Bereit",
                           "Daten werden gesendet...", "Bereit"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Daten werden gesendet..."});
    const QList<int>& läufe = hauptfenster.läufe;
    ASSERT_GE(läufe.size(), 3);
    EXPECT_EQ(läufe.first(), 0);
    EXPECT_EQ(läufe.mid(läufe.size() - 2), (QList<int>{99, 100}));
    // Within a frame the progress only rises, and the next check adds that no percentage is
    // reported twice.
    EXPECT_TRUE(std::is_sorted(läufe.begin(), läufe.end()));
    EXPECT_EQ(std::adjacent_find(läufe.begin(), läufe.end()), läufe.end());
}

// A run for one fancier asks only when his numbers differ from the owner in the terminal's answer,
// and the default button is the second one, No.
TEST_F(Terminalschreibtest, asks_before_it_overwrites_the_terminal_of_another)
{
    const struct
    {
        const char* name;
        bool verstümmelt;
        bool besitzer; // the terminal's own owner, else Otto
        QString frage; // empty: none
        int antwort;
        bool geschrieben;
    } fälle[] = {
        {"another fancier, yes", false, false, Fremdfrage("012 05 07 023", "012 05 07 024"), vbYes,
         true},
        {"another fancier, no", false, false, Fremdfrage("012 05 07 023", "012 05 07 024"), vbNo,
         false},
        // A garbled answer names an owner nobody has.
        {"a garbled answer", true, true, Fremdfrage("65523 250 248 232", "012 05 07 023"), vbNo,
         false},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        Terminal();
        // The garbled owner is the true one with every bit inverted: 000C becomes FFF3 = 65523, 05
        // becomes FA = 250, 07 becomes F8 = 248 and 17 becomes E8 = 232. So even Hans, the real
        // owner, gets the question.
        if (f.verstümmelt)
            terminal->VerhaltenSetzen(Terminalsimulator::Verhalten::Verstümmeln);
        dialoge->meldungen.clear();
        dialoge->Antworten({f.antwort});

        EXPECT_TRUE(Schreiben({f.besitzer ? hans : otto}).terminal);

        ASSERT_FALSE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(dialoge->meldungen[0].text, f.frage);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation | vbDefaultButton2);
        EXPECT_EQ(terminal->Rahmen().size(), f.geschrieben ? 1 : 0);
        // After No the terminal has heard the identification and nothing else. Empfangen waits a
        // little beyond the two bytes, so a frame sent all the same would show.
        if (!f.geschrieben) {
            EXPECT_EQ(Empfangen(2), QByteArray(">3"));
        }
    }
}

// The joint question comes after one identification for each entry, which is why a No still leaves
// three >3 on the line.
TEST_F(Terminalschreibtest, several_fanciers_are_identified_once_each_and_asked_for_together)
{
    for (const int antwort : {vbNo, vbYes}) {
        SCOPED_TRACE(antwort);
        Terminal();
        dialoge->meldungen.clear();
        dialoge->Antworten({antwort});

        EXPECT_TRUE(Schreiben({leer, hans, otto}).terminal);

        ASSERT_FALSE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(dialoge->meldungen[0].text, Mehrere);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbQuestion | vbDefaultButton2);
        if (antwort == vbNo) {
            EXPECT_EQ(Empfangen(6), QByteArray(">3>3>3"));
            EXPECT_TRUE(terminal->Rahmen().isEmpty());
            continue;
        }
        // Leer goes in without pigeons and without a question of his own; the terminal keeps
        // the last fancier written.
        EXPECT_EQ(dialoge->texte(), (QStringList{Mehrere, Bestätigen}));
        // Frames go out in the order of the list: Leer with 39 bytes, Hans with 84, Otto with 69.
        // The simulator keeps all three here, while DatenHolen shows the data of the last one,
        // number 24.
        const QList<QByteArray> rahmen = terminal->Rahmen();
        ASSERT_EQ(rahmen.size(), 3);
        EXPECT_EQ(rahmen[0].size(), 39);
        EXPECT_EQ(rahmen[0].mid(2, 2), Hexbytes("00 1B"));
        EXPECT_EQ(rahmen[1], Hansrahmen());
        EXPECT_EQ(rahmen[2].size(), 39 + 2 * 15);
        EXPECT_EQ(terminal->DatenHolen().zNr, 24);
        // Both passes share this window, so a count of three also says that the pass answered with
        // No reported no finished frame.
        EXPECT_EQ(hauptfenster.läufe.count(100), 3);
    }
}

// Five entries fail but only two messages appear, one for each kind of fault, in the order in
// which the faults first turn up. The refused ids come back in the order of the list, and the run
// goes on with whoever is left.
TEST_F(Terminalschreibtest, entries_that_cannot_go_in_are_handed_back_each_message_once)
{
    const qint32 z100 = Züchter(100, QStringLiteral("Zeh"));
    const qint32 müller = Züchter(40, QStringLiteral("Müller"));
    const qint32 rv100 = Züchter(41, QStringLiteral("Arp"), 12, 100);
    const qint32 jürgen = Züchter(42, QStringLiteral("Jürgen"));
    // His own number, KV, RV and name would all pass. It is club 100, in which he is entered, that
    // gets him refused; FremdVerein 7 does not change that.
    const qint32 fremd =
        Testverband(*Datenbank)
            .Züchter(100, 9, QStringLiteral("Fremd"), {{"KV", 12}, {"RV", 5}, {"FremdVerein", 7}});
    const qint32 kv999 = Züchter(43, QStringLiteral("Kay"), 999);

    const Terminalschreiben ergebnis = Schreiben({z100, müller, hans, rv100, jürgen, fremd});

    EXPECT_TRUE(ergebnis.terminal);
    EXPECT_EQ(ergebnis.abgewählt, (QList<qint32>{z100, müller, rv100, jürgen, fremd}));
    EXPECT_EQ(dialoge->texte(),
              (QStringList{"RegV-,RV-,Verein- oder Züchternummer darf bei TauRIS nicht größer "
                           "als 999 sein!",
                           "Züchtername enthält Sonderzeichen, die nicht ins Terminal geschrieben "
                           "werden können!\nÄndern Sie den Züchternamen und wiederholen Sie den "
                           "Vorgang.",
                           Bestätigen}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    EXPECT_EQ(dialoge->meldungen[1].symbol(), vbExclamation);
    // Hans alone is left, the terminal's own owner: no question.
    EXPECT_EQ(terminal->Rahmen(), QList<QByteArray>{Hansrahmen()});

    // KV 999 passes and goes out as 03 E7.
    dialoge->meldungen.clear();
    // Kay needs two answers: the terminal is not his, and he has no pigeons, which brings a second
    // question.
    dialoge->Antworten({vbYes, vbYes});
    Terminal();
    EXPECT_TRUE(Schreiben({kv999}).abgewählt.isEmpty());
    ASSERT_EQ(terminal->Rahmen().size(), 1);
    // Offset 4 lies behind >1 and the two length bytes.
    EXPECT_EQ(terminal->Rahmen()[0].mid(4, 2), Hexbytes("03 E7"));
}

// An answer of fewer than eight bytes names no owner. The run then reports no terminal, shows no
// message and hands back no entry, not even z100, whose number could not pass.
TEST_F(Terminalschreibtest, a_terminal_that_does_not_answer_enough_is_left_to_the_caller)
{
    const qint32 z100 = Züchter(100, QStringLiteral("Zeh")); // not even checked
    const struct
    {
        const char* name;
        std::function<void(Terminalsimulator&)> stören;
        bool keinTerminal;
        QByteArray empfangen;
    } fälle[] = {
        {"silent",
         [](Terminalsimulator& t) { t.VerhaltenSetzen(Terminalsimulator::Verhalten::Schweigen); },
         false, ">3"},
        {"an answer of 7 bytes", [](Terminalsimulator& t) { t.AbschneidenNach(7); }, false, ">3"},
        // The first piece alone makes the answer.
        {"slow", [](Terminalsimulator& t) { t.StückelungSetzen(5, 600); }, false, ">3"},
        {"no terminal configured", [](Terminalsimulator&) {}, true, ""},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        // Terminal() has to run first, because a setting made on the previous simulator would be
        // lost with it. In the slow case 5 bytes arrive and then 600 ms pass, more than the quiet
        // interval of 200 ms, so the run sees 5 of the 8 bytes it needs.
        f.stören(Terminal());
        TaurisCOM(f.keinTerminal ? QStringLiteral("na") : QString::number(Port));

        const Terminalschreiben ergebnis = Schreiben({hans, z100});

        EXPECT_FALSE(ergebnis.terminal);
        EXPECT_TRUE(ergebnis.abgewählt.isEmpty());
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        // Gives a third byte a short time to arrive. None is expected, so the result is ignored
        // and the comparison below decides.
        terminal->AufEmpfangWarten(3, 50);
        EXPECT_EQ(terminal->Empfangen(), f.empfangen);
        EXPECT_TRUE(terminal->Rahmen().isEmpty());
    }
}

// The result still says that a terminal is there, since the first identification succeeded. The
// broken second one ends the run in a single box: Leer is not identified any more, and neither the
// joint question nor a frame follows.
TEST_F(Terminalschreibtest, a_short_answer_to_a_further_identification_ends_the_run)
{
    // The first answer whole, the second cut to 5 bytes.
    terminal->AbschneidenNach(int(terminal->Zuordnung().size()) + 5);

    EXPECT_TRUE(Schreiben({hans, otto, leer}).terminal);

    EXPECT_EQ(dialoge->texte(),
              QStringList{"Die Kommunikation zum Terminal wurde unterbrochen oder ist "
                          "fehlerhaft!\nPrüfen Sie alle Anschlüsse und starten Sie den Vorgang "
                          "erneut!"});
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(Empfangen(4), QByteArray(">3>3"));
    EXPECT_TRUE(terminal->Rahmen().isEmpty());
}

// The line no longer opens for the write (its port gone while the clerk read a check's
// message): one box says that the communication broke off, and why, and nothing is sent.
TEST_F(Terminalschreibtest, a_line_that_no_longer_opens_for_the_write_is_told_in_one_box)
{
    const qint32 sonder = Züchter(25, QStringLiteral("Müller"));
    // The hook runs while the message about the name is up, after the identification has used port
    // 3 and before the write opens the line again. Changing the setting at that moment makes only
    // the second opening fail.
    dialoge->vorAntwort = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("Züchtername enthält Sonderzeichen")))
            TaurisCOM(QStringLiteral("8")); // a port the system does not have
    };

    const Terminalschreiben ergebnis = Schreiben({hans, sonder});

    EXPECT_TRUE(ergebnis.terminal);
    // The refused name is handed back even though the write itself failed.
    EXPECT_EQ(ergebnis.abgewählt, QList<qint32>{sonder});
    const QStringList texte = dialoge->texte();
    ASSERT_EQ(texte.size(), 2) << texte.join('|').toStdString();
    EXPECT_TRUE(texte[1].startsWith(
        QStringLiteral("Die Kommunikation zum Terminal wurde unterbrochen!\nBeim Öffnen der "
                       "TauRIS-Schnittstelle ist Fehler 8006 aufgetreten!\n")))
        << texte[1].toStdString();
    EXPECT_TRUE(texte[1].endsWith(
        QStringLiteral("\nPrüfen Sie alle Anschlüsse und starten Sie den Vorgang erneut!")));
    EXPECT_EQ(dialoge->meldungen[1].symbol(), vbInformation);
    EXPECT_EQ(Empfangen(2), QByteArray(">3"));
    EXPECT_TRUE(terminal->Rahmen().isEmpty());
    dialoge->vorAntwort = {};
}

// A single fancier can get two questions: first the one about the terminal's owner, answered with
// Yes in both passes, then the one about the missing pigeons. No to the second leaves the terminal
// as it was.
TEST_F(Terminalschreibtest, a_fancier_without_pigeons_goes_in_with_none_when_the_user_agrees)
{
    const QString keine = QStringLiteral(
        "In den Stammdaten sind keine Tauben vorhanden!\nWollen Sie trotzdem fortfahren?");
    for (const int antwort : {vbNo, vbYes}) {
        SCOPED_TRACE(antwort);
        Terminal();
        dialoge->meldungen.clear();
        dialoge->Antworten({vbYes, antwort});

        EXPECT_TRUE(Schreiben({leer}).terminal);

        ASSERT_GE(dialoge->meldungen.size(), 2);
        EXPECT_EQ(dialoge->meldungen[1].text, keine);
        EXPECT_EQ(dialoge->meldungen[1].symbol(), vbExclamation);
        if (antwort == vbNo) {
            EXPECT_TRUE(terminal->Rahmen().isEmpty());
            continue;
        }
        ASSERT_EQ(terminal->Rahmen().size(), 1);
        EXPECT_EQ(terminal->Rahmen()[0].toHex(' '),
                  (QByteArray(">1") + Hexbytes("00 1B 00 0C 05 07 1E") + "Leer                " +
                   Hexbytes("00 00") + ">" + Hexbytes("04 05 1A 01 08 09 0A"))
                      .toHex(' '));
        EXPECT_TRUE(terminal->DatenHolen().tauben.isEmpty());
    }
}

// Otto has a bird of 2025 and one of 2026, and the clock stands in 2026, so one is left. The
// single Yes answers the question about Hans's terminal.
TEST_F(Terminalschreibtest, young_birds_only_are_this_years)
{
    dialoge->Antworten({vbYes});

    Schreiben({otto}, true);

    ASSERT_EQ(terminal->Rahmen().size(), 1);
    const QByteArray rahmen = terminal->Rahmen()[0];
    // The count follows 9 bytes of head and 20 of name, so it starts at 29 and the first record at
    // 31. Byte 7 of the record holds the year; the mask drops its top bit, which belongs to the
    // sex.
    EXPECT_EQ(rahmen.mid(29, 2), Hexbytes("00 01"));
    EXPECT_EQ(static_cast<quint8>(rahmen.at(31 + 7)) & 0x7F, 26);
}

// The limit holds for the run, not for each fancier. The first 300 fit, another 300 would make
// 600, so the second fancier is left out whole instead of being cut to the remaining 200.
TEST_F(Terminalschreibtest, the_run_writes_at_most_500_pigeons)
{
    Testverband v(*Datenbank);
    QList<qint32> züchter;
    {
        // The block ends the transaction before the run reads the pigeons.
        Transaktion transaktion(*Datenbank);
        for (int zNr : {50, 51}) {
            züchter.append(Züchter(zNr, QStringLiteral("Gross %1").arg(zNr)));
            for (int i = 1; i <= 300; ++i)
                v.Taube(züchter.back(), QStringLiteral("D"), 24, zNr, i, {{"ERing", "FFFFFFFFFF"}});
        }
        transaktion.Bestätigen();
    }
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(Schreiben(züchter).terminal);

    EXPECT_EQ(dialoge->texte(),
              (QStringList{Mehrere, Bestätigen,
                           "Die Anzahl der Zuordnungen ist zu groß (300 Tauben) !\nEs können "
                           "maximal 500 Tauben pro Gerät geschrieben werden."}));
    EXPECT_EQ(dialoge->meldungen[2].symbol(), vbExclamation);
    ASSERT_EQ(terminal->Rahmen().size(), 1);
    EXPECT_EQ(terminal->Rahmen()[0].size(), 39 + 300 * 15);
}

// The main window's double that hangs the terminal up once the second frame is half sent,
// after the terminal has taken in the `vorher` bytes before that frame.
class Auflegendes : public Testhauptfenster
{
public:
    // Keeps only a reference to the simulator, so Terminal(), which destroys and replaces it, must
    // not be called while this window is in use.
    Auflegendes(Terminalsimulator& terminal, int vorher) : m_terminal(terminal), m_vorher(vorher) {}
    void Lauf(int prozent, const QString& text = {}) override
    {
        Testhauptfenster::Lauf(prozent, text);
        // The base has just recorded the current value, so exactly one 100 in the list means that
        // the first frame is done and the second under way. The flag keeps later progress calls
        // from hanging up again.
        if (läufe.count(100) == 1 && prozent >= 50 && prozent < 100 && !m_aufgelegt) {
            m_aufgelegt = true;
            // Progress can run ahead of what the terminal has read. Without this wait the hang-up
            // could cost it the end of the first frame, which the test expects to find whole.
            EXPECT_TRUE(m_terminal.AufEmpfangWarten(m_vorher));
            m_terminal.Auflegen();
        }
    }

private:
    Terminalsimulator& m_terminal;
    int m_vorher;
    bool m_aufgelegt = false;
};

TEST_F(Terminalschreibtest, a_hang_up_in_the_middle_of_a_frame_ends_the_run_in_the_failure_message)
{
    // Three identifications of 2 bytes and Hans's frame of 84 make 90 bytes before the second
    // frame.
    Auflegendes fenster(*terminal, 6 + int(Hansrahmen().size()));
    fenster.statustext = QStringLiteral("Bereit");
    dialoge->Antworten({vbYes});

    EXPECT_TRUE(Schreiben({hans, otto, leer}).terminal);

    EXPECT_EQ(dialoge->texte(),
              (QStringList{Mehrere, Bestätigen, "Fehler 57 ist aufgetreten!\nGeräte-E/A-Fehler"}));
    EXPECT_EQ(dialoge->meldungen[2].symbol(), vbExclamation);
    // The terminal holds the one frame it received whole.
    EXPECT_EQ(terminal->Rahmen(), QList<QByteArray>{Hansrahmen()});
    // The frame that breaks off also finishes at 100, so there are two: Hans sent whole, Otto cut
    // short, and Leer never begun.
    EXPECT_EQ(fenster.läufe.count(100), 2);
    EXPECT_EQ(fenster.läufe.last(), 100);
    // TearDown looks at the fixture's own window, so the state of this one has to be checked here.
    EXPECT_TRUE(fenster.freigegeben);
    EXPECT_EQ(fenster.statustext, QStringLiteral("Bereit"));
}

} // namespace
