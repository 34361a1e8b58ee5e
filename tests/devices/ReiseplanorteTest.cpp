/*
 * Checks how the sites of the race schedule get into a control unit or clock: first the functions
 * that build the site block, then the write and delete commands against the simulator. Both
 * commands ask for the version, which tells unit from clock, and then delete; writing sends the
 * new block afterwards, and deleting on a clock sends the default sites. A failed deletion or
 * write ends the command with one message. The tests compare what the user was told, what went
 * over the wire and what the device then holds, because these can disagree. The last tests repeat
 * the commands in direct mode, where one connection serves all steps.
 */
#include "Reiseplanorte.h"
#include "Befehlstestumgebung.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "frmWaitForBG.h"

#include <QPushButton>

namespace {

using namespace Plova;
using Reiseplanorte::Flugzeile;
using Modell = Bediengerätsimulator::Modell;

// A line of the race-schedule view: the race number in five characters, the site's name in
// twenty, then the rest of the line.
QString Zeile(int nummer, const QString& name)
{
    // The name has to begin at index 5, where Ortsname reads it. The negative width pads the
    // number on its right; neither padding cuts, so a number of more than five digits or a name of
    // more than twenty letters would shift what follows.
    return QStringLiteral("%1").arg(nummer, -5) + name.leftJustified(20) +
           QStringLiteral(" 17    01. Mai'26 07:30   Altreise");
}

// Takes the length because the site block contains NULs, at which a plain C string would end. The
// length counts the bytes wanted and leaves out the literal's own closing NUL.
QByteArray Bytes(const char* text, qsizetype länge)
{
    return QByteArray(text, länge);
}

// ---- the site block ----------------------------------------------------------------------

TEST(Ortsname, reads_nine_characters_from_the_sixth_with_the_umlauts_written_out)
{
    const struct
    {
        QString zeile;
        // Nine bytes whatever the line holds. The cut comes after the umlauts are written out: Bad
        // Dürkheim becomes Bad Duerkheim and ends as Bad Duerk. For Łódź the literal is split
        // behind \xF3, because the d that follows would be read as another hex digit.
        QByteArray name;
    } fälle[] = {
        {Zeile(1, QStringLiteral("Würzburg")), "Wuerzburg"},
        {Zeile(2, QStringLiteral("Gießen")), "Giessen  "},
        {Zeile(3, QStringLiteral("Mönchengladbach")), "Moencheng"},
        {Zeile(4, QStringLiteral("Bad Dürkheim")), "Bad Duerk"},
        {Zeile(5, QStringLiteral("ÄÖÜäöüß")), "AeOeUeaeo"},
        // A pair meeting the ninth place keeps its first letter.
        {Zeile(6, QStringLiteral("Schwarzwälder Hof")), "Schwarzwa"},
        {Zeile(7, QStringLiteral("Lindenbaß")), "Lindenbas"},
        {Zeile(8, QStringLiteral("Reims")), "Reims    "},
        // Outside the replacements one byte of the ANSI code page; none there becomes "?".
        {Zeile(9, QStringLiteral("Besançon")), "Besan\xE7on "},
        {Zeile(10, QStringLiteral("Łódź")), "?\xF3"
                                            "d?     "},
        // A line that ends early: blanks to nine.
        {QStringLiteral("   12Ulm"), "Ulm      "},
        {QStringLiteral("   12"), "         "},
        {QString(), "         "},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.zeile.toStdString());
        EXPECT_EQ(Reiseplanorte::Ortsname(fall.zeile), fall.name);
    }
}

// Zeros fill the code to four digits, so race 98 gives 0100 and race 1 gives 0003. The default
// sites do not follow this rule; they carry 0001 to 0009 directly.
TEST(Ortscode, is_the_race_number_plus_two_in_four_digits)
{
    const struct
    {
        qint32 nummer;
        const char* code;
    } fälle[] = {{1, "0003"}, {12, "0014"}, {0, "0002"}, {98, "0100"}, {99, "0101"}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.nummer);
        EXPECT_EQ(Reiseplanorte::Ortscode(fall.nummer), QByteArray(fall.code));
    }
}

// A site takes 15 bytes: nine for the name, a NUL, four for the code and a TAB, which the last
// site replaces by EOT. Three sites therefore make 45 bytes, and a single one has its EOT and no
// TAB. An empty list gives no bytes at all, not a lone EOT.
TEST(Ortsblock, carries_name_NUL_code_and_TAB_per_site_and_EOT_after_the_last)
{
    const QList<Flugzeile> zeilen = {{Zeile(1, QStringLiteral("Würzburg")), 1},
                                     {Zeile(12, QStringLiteral("Gießen")), 12},
                                     {Zeile(31, QStringLiteral("Reims")), 31}};
    // The literal breaks off behind \0 because an octal escape takes up to three digits: written
    // in one piece, it would swallow two zeros of the code.
    EXPECT_EQ(Reiseplanorte::Ortsblock(zeilen), Bytes("Wuerzburg\0"
                                                      "0003\t"
                                                      "Giessen  \0"
                                                      "0014\t"
                                                      "Reims    \0"
                                                      "0033\x04",
                                                      45));
    EXPECT_EQ(Reiseplanorte::Ortsblock({zeilen[1]}), Bytes("Giessen  \0"
                                                           "0014\x04",
                                                           15));
    EXPECT_EQ(Reiseplanorte::Ortsblock({}), QByteArray());
}

// Nine sites of 15 bytes make 135. The block is written out in full here because the later tests
// take Standardorte() itself as the expected content of a clock.
TEST(Standardorte, are_the_nine_sites_1_1_to_1_9_in_the_same_layout)
{
    EXPECT_EQ(Reiseplanorte::Standardorte(), Bytes("1-1      \0"
                                                   "0001\t"
                                                   "1-2      \0"
                                                   "0002\t"
                                                   "1-3      \0"
                                                   "0003\t"
                                                   "1-4      \0"
                                                   "0004\t"
                                                   "1-5      \0"
                                                   "0005\t"
                                                   "1-6      \0"
                                                   "0006\t"
                                                   "1-7      \0"
                                                   "0007\t"
                                                   "1-8      \0"
                                                   "0008\t"
                                                   "1-9      \0"
                                                   "0009\x04",
                                                   135));
}

// ---- the commands against the simulator --------------------------------------------------

const QString Geschrieben = QStringLiteral("Reiseplanorte wurden erfolgreich geschrieben.");
const QString Gelöscht = QStringLiteral("Reiseplanorte wurden erfolgreich gelöscht.");
const QString Höchstens19 =
    QStringLiteral("Es konnen maximal 19 Orte ins Bediengerät geschrieben werden!");
// Defined ahead of the two texts that append it. Objects of one source file are initialised in
// order of definition, so a text placed above it would read a string not yet constructed.
const QString Ausgaben =
    QStringLiteral("Je nach Ausführung nimmt das Zarvex höchstens 2, 10 oder 50 Orte auf.");
const QString Höchstens50 =
    QStringLiteral("Es konnen maximal 50 Orte ins Zarvex geschrieben werden!\n") + Ausgaben;
const QString UhrVerweigert =
    QStringLiteral("Das Zarvex hat die Reiseplanorte nicht angenommen!\n") + Ausgaben;
const QString KeineMarkiert = QStringLiteral("Keine markierten Flüge gefunden!");
const QString Flugdaten = QStringLiteral("Reiseplanorte konnten nicht gelöscht werden,\n"
                                         "da das Bediengerät noch Flugdaten enthält!");
const QString LöschenFehler =
    QStringLiteral("Beim Löschen der Reiseplanorte ist ein Fehler aufgetreten!");
const QString LöschenZeit = QStringLiteral("Zeitüberschreitung beim Löschen der Reiseplanorte!\n"
                                           "Prüfen Sie die Kommunikation zum Bediengerät.");
const QString SchreibenFehler =
    QStringLiteral("Beim Schreiben der Reiseplanorte ist ein Fehler aufgetreten!");
const QString SchreibenZeit =
    QStringLiteral("Zeitüberschreitung beim Schreiben der Reiseplanorte!\n"
                   "Prüfen Sie die Kommunikation zum Bediengerät.");
const QString FreischaltenVerweigert =
    QStringLiteral("Beim Freischalten des Bediengeräts ist ein Fehler aufgetreten!\n"
                   "Vergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");
const QString VerbindungZeit =
    QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum PLOVA-Bediengerät!\n"
                   "Prüfen Sie die Kommunikation zum Bediengerät.");

const QString Statusvorher = QStringLiteral("Bereit");
// The two blanks at the end belong to the text compared.
const QString Löschstatus = QStringLiteral("Bereits vorhandene Orte werden gelöscht...  ");
const QString Schreibstatus = QStringLiteral("Reiseplanorte werden geschrieben...  ");

// What the unit holds before a command: two sites of an earlier season.
const QByteArray AlteOrte = Bytes("Altort   \0"
                                  "0005\t"
                                  "Altort2  \0"
                                  "0006\x04",
                                  30);

// The commands against the simulator as a unit or a clock holding an earlier season's sites.
class Reiseplanortetest : public Befehlstestumgebung
{
protected:
    // A unit of the model holding the earlier season's sites, with the faults.
    Bediengerätsimulator& Einheit(Modell modell, std::initializer_list<Störung> störungen = {},
                                  const std::function<void(Daten&)>& ändern = {})
    {
        // The order matters: the model's settings come first, then the old sites, and the case's
        // own changes last so that they win. A case can thus lower a clock's site limit after the
        // model has been set.
        Gerät(störungen, [&](Daten& d) {
            Bediengerätsimulator::ModellSetzen(d, modell);
            d.orte = AlteOrte;
            if (ändern)
                ändern(d);
        });
        // The recorders outlive a simulator, so they are emptied for the new one; the tests can
        // then compare whole lists.
        dialoge->meldungen.clear();
        hauptfenster.statustexte.clear();
        hauptfenster.freigaben.clear();
        return *gerät;
    }

    // `anzahl` marked lines of races 1, 2, ... at sites "Ort 1", "Ort 2", ...
    static QList<Flugzeile> Markiert(int anzahl)
    {
        // Races count from 1, so the site codes run from 0003 upwards. With 0 the list stays
        // empty, which stands for a schedule without marked lines.
        QList<Flugzeile> zeilen;
        for (int i = 1; i <= anzahl; ++i)
            zeilen.append({Zeile(i, QStringLiteral("Ort %1").arg(i)), i});
        return zeilen;
    }

    // A one-byte command after its connect and unlock.
    QByteArray Befehl(quint8 befehl) const { return Befehle({QByteArray(1, Byte(befehl))}); }

    // The messages shown and the icon of each.
    QList<std::pair<QString, int>> Meldungen() const
    {
        QList<std::pair<QString, int>> liste;
        for (const auto& meldung : dialoge->meldungen)
            liste.append({meldung.text, meldung.symbol()});
        return liste;
    }
};

using Meldungsliste = QList<std::pair<QString, int>>;

TEST_P(Reiseplanortetest, the_write_command_checks_the_count_deletes_and_writes_the_block)
{
    const QByteArray version = Befehl(BefehlVersion);
    // The write command asks for the version to check the count, and the deletion asks again for
    // itself, hence two version queries ahead of the delete command.
    const QByteArray löschen = version + version + Befehl(BefehlOrteLoeschen);
    const struct
    {
        const char* name;
        Modell modell;
        // The program does not find out a clock's edition beforehand: 11 sites pass the check
        // against 50 and are refused by the 10-site clock while being written, when the old sites
        // are already gone.
        int grenze; // the clock's edition; 0 the model's
        int anzahl;
        Meldungsliste meldungen;
        bool gelöscht;
        bool geschrieben;
        // Three when all steps run: the version query, the deletion with its own query, and the
        // block. A count that fails the check ends the command after the first.
        int öffnungen;
    } fälle[] = {
        {"19 into a unit", Modell::Aktuell, 0, 19, {{Geschrieben, vbInformation}}, true, true, 3},
        {"20 into a unit", Modell::Aktuell, 0, 20, {{Höchstens19, vbInformation}}, false, false, 1},
        {"one into a unit", Modell::Version4, 0, 1, {{Geschrieben, vbInformation}}, true, true, 3},
        {"50 into a clock", Modell::Uhr, 0, 50, {{Geschrieben, vbInformation}}, true, true, 3},
        {"51 into a clock", Modell::Uhr, 0, 51, {{Höchstens50, vbInformation}}, false, false, 1},
        {"20 into a clock", Modell::Uhr, 0, 20, {{Geschrieben, vbInformation}}, true, true, 3},
        {"10 into the 10-site clock",
         Modell::Uhr,
         10,
         10,
         {{Geschrieben, vbInformation}},
         true,
         true,
         3},
        {"11 into the 10-site clock",
         Modell::Uhr,
         10,
         11,
         {{UhrVerweigert, vbExclamation}},
         true,
         false,
         3},
        {"3 into the 2-site clock",
         Modell::Uhr,
         2,
         3,
         {{UhrVerweigert, vbExclamation}},
         true,
         false,
         3},
        {"none marked on a unit",
         Modell::Aktuell,
         0,
         0,
         {{KeineMarkiert, vbExclamation}},
         false,
         false,
         1},
        {"none marked on a clock",
         Modell::Uhr,
         0,
         0,
         {{KeineMarkiert, vbExclamation}},
         false,
         false,
         1},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit(fall.modell, {}, [&](Daten& d) {
            if (fall.grenze > 0)
                d.ortsgrenze = fall.grenze;
        });
        const QList<Flugzeile> markiert = Markiert(fall.anzahl);
        const QByteArray block = Reiseplanorte::Ortsblock(markiert);

        Reiseplanorte::OrteSchreiben(verbindung, markiert);

        EXPECT_EQ(Meldungen(), fall.meldungen);
        EXPECT_EQ(ports.Öffnungen(Port), fall.öffnungen);
        const Daten daten = gerät->DatenLesen();
        EXPECT_EQ(daten.orte, fall.geschrieben ? block : fall.gelöscht ? QByteArray() : AlteOrte);
        // The clock refuses the TAB that begins a site beyond its edition; nothing follows.
        const qsizetype gesendet =
            fall.grenze > 0 && fall.anzahl > fall.grenze ? fall.grenze * 15 : block.size();
        // A block refused at the limit stops after limit x 15 bytes: for 11 sites on the 10-site
        // clock that is 150 of 165, the last one sent being the TAB behind the tenth site.
        const QByteArray erwartet =
            !fall.gelöscht ? version : löschen + Befehl(BefehlOrteSchreiben) + block.left(gesendet);
        EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
        Aufgeräumt();
    }
}

// The window is disabled and enabled again once per opening of the port, three times for a write,
// but only the deletion and the writing change the caption. Each of these two has to put the
// earlier caption back before the next step begins.
TEST_P(Reiseplanortetest, each_step_shows_its_status_text_with_the_window_disabled)
{
    Einheit(Modell::Aktuell);

    Reiseplanorte::OrteSchreiben(verbindung, Markiert(3));

    // The version query before the checks keeps the caption, with the window disabled.
    EXPECT_EQ(hauptfenster.statustexte,
              QStringList({Löschstatus, Statusvorher, Schreibstatus, Statusvorher}));
    EXPECT_EQ(hauptfenster.freigaben, QList<bool>({false, true, false, true, false, true}));
    Aufgeräumt();

    // A clock is used because its deletion goes on to write the default sites; that has to happen
    // under the deletion's caption and within the same disabled phase.
    Einheit(Modell::Uhr);
    Reiseplanorte::OrteLöschen(verbindung);
    EXPECT_EQ(hauptfenster.statustexte, QStringList({Löschstatus, Statusvorher}));
    EXPECT_EQ(hauptfenster.freigaben, QList<bool>({false, true}));
    Aufgeräumt();
}

TEST_P(Reiseplanortetest, the_delete_command_asks_nothing_and_writes_a_clocks_default_sites)
{
    const QByteArray löschen = Befehl(BefehlVersion) + Befehl(BefehlOrteLoeschen);
    const struct
    {
        const char* name;
        Modell modell;
        bool flugdaten;
        Meldungsliste meldungen;
        QByteArray danach; // the sites the device holds afterwards
        // The unit with flight data gets exactly the same bytes as the one without, so the program
        // can tell the two outcomes apart by the reply to the deletion alone.
        QByteArray gesendet;
    } fälle[] = {
        {"a unit", Modell::Aktuell, false, {{Gelöscht, vbInformation}}, {}, löschen},
        {"a refusing unit", Modell::Verweigert, false, {{Gelöscht, vbInformation}}, {}, löschen},
        // Its default sites are acknowledged by TABs, and that is the success.
        {"a clock",
         Modell::Uhr,
         false,
         {{Gelöscht, vbInformation}},
         Reiseplanorte::Standardorte(),
         löschen + Befehl(BefehlOrteSchreiben) + Reiseplanorte::Standardorte()},
        {"a unit holding flight data",
         Modell::Aktuell,
         true,
         {{Flugdaten, vbExclamation}},
         AlteOrte,
         löschen},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit(fall.modell, {}, [&](Daten& d) { d.hältFlugdaten = fall.flugdaten; });

        Reiseplanorte::OrteLöschen(verbindung);

        // A question would have failed: the scripted boxes hold no answer.
        EXPECT_EQ(Meldungen(), fall.meldungen);
        EXPECT_EQ(gerät->DatenLesen().orte, fall.danach);
        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        // One opening carries the version query, the deletion and a clock's default sites, whereas
        // the write command opens the port three times.
        EXPECT_EQ(ports.Öffnungen(Port), 1);
        Aufgeräumt();
    }
}

// The deletion's outcome decides whether the write follows. When the unit declines it, the program
// sends nothing more and the old sites stay whole.
TEST_P(Reiseplanortetest, a_unit_holding_flight_data_gets_no_block)
{
    Einheit(Modell::Aktuell, {}, [](Daten& d) { d.hältFlugdaten = true; });

    Reiseplanorte::OrteSchreiben(verbindung, Markiert(2));

    EXPECT_EQ(Meldungen(), Meldungsliste({{Flugdaten, vbExclamation}}));
    const QByteArray erwartet =
        Befehl(BefehlVersion) + Befehl(BefehlVersion) + Befehl(BefehlOrteLoeschen);
    EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
    EXPECT_EQ(gerät->DatenLesen().orte, AlteOrte);
    Aufgeräumt();
}

// Every fault of every step of the write command: the step's message once its limit has
// passed, nothing sent after the fault, the port closed.
TEST_P(Reiseplanortetest, a_fault_at_any_step_of_the_write_ends_in_that_steps_message)
{
    const QList<Flugzeile> markiert = Markiert(3);
    const QByteArray block = Reiseplanorte::Ortsblock(markiert);
    const QByteArray version = Befehl(BefehlVersion);
    const QByteArray löschen = version + version + Befehl(BefehlOrteLoeschen);
    const QByteArray schreiben = löschen + Befehl(BefehlOrteSchreiben);
    // These narrow a fault to one command, as the last member of Störung. The write sends
    // different commands through the same steps, and a fault on Schritt::Befehl left open could
    // strike the version query before the deletion is reached.
    const int F5 = BefehlVersion, C3 = BefehlOrteLoeschen, A0 = BefehlOrteSchreiben;
    const struct
    {
        const char* name;
        // Indices at Schritt::Daten count the command byte as 0, so the index equals the number of
        // block bytes sent when the fault ends the frame: a NAK at 20 leaves block.left(20).
        Störung störung;
        // The message follows from the reply alone. A deletion reply that lacks its second
        // character is taken for flight data, although the unit has already deleted its sites.
        Meldungsliste meldungen;
        QByteArray gesendet;
        // Can differ from what the message suggests: a deletion whose reply is late, garbled or
        // cut off has still emptied the unit, while one that was refused or met with silence has
        // left the old sites in place.
        QByteArray danach;
    } fälle[] = {
        // A refused version query counts as a unit; so does a silent one, whose silence then
        // ends the deletion's connect.
        {"version refused",
         {Art::NAK, Schritt::Befehl, 0, 0, F5},
         {{Geschrieben, vbInformation}},
         schreiben + block,
         block},
        {"version silent",
         {Art::Schweigen, Schritt::Befehl, -1, 0, F5},
         {{VerbindungZeit, vbExclamation}},
         version + QByteArray(1, Byte(BefehlVerbinden)),
         AlteOrte},
        {"version cut off",
         {Art::Abschneiden, Schritt::Befehl, -1, 4, F5},
         {{VerbindungZeit, vbExclamation}},
         version + QByteArray(1, Byte(BefehlVerbinden)),
         AlteOrte},
        // An empty reply: the link has said why, and nothing follows.
        {"unlock refused",
         {Art::NAK, Schritt::Freischalten, 5},
         {{FreischaltenVerweigert, vbExclamation}},
         Freischaltbytes().left(7),
         AlteOrte},
        {"deletion refused",
         {Art::NAK, Schritt::Befehl, 0, 0, C3},
         {{LöschenFehler, vbExclamation}},
         löschen,
         AlteOrte},
        {"deletion silent",
         {Art::Schweigen, Schritt::Befehl, -1, 0, C3},
         {{LöschenZeit, vbExclamation}},
         löschen,
         AlteOrte},
        {"deletion slow",
         {Art::Verzögerung, Schritt::Befehl, 1, Langsam, C3},
         {{LöschenZeit, vbExclamation}},
         löschen,
         {}},
        {"deletion garbled",
         {Art::Verstümmeln, Schritt::Befehl, -1, 0, C3},
         {{LöschenZeit, vbExclamation}},
         löschen,
         {}},
        {"deletion reply without its second character",
         {Art::Auslassen, Schritt::Befehl, 1, 0, C3},
         {{Flugdaten, vbExclamation}},
         löschen,
         {}},
        {"deletion cut off",
         {Art::Abschneiden, Schritt::Befehl, -1, 1, C3},
         {{LöschenZeit, vbExclamation}},
         löschen,
         {}},
        {"write refused by a unit",
         {Art::NAK, Schritt::Daten, 20, 0, A0},
         {{SchreibenFehler, vbExclamation}},
         schreiben + block.left(20),
         {}},
        {"silent after the deletion",
         {Art::Schweigen, Schritt::Daten, 0, 0, A0},
         {{SchreibenZeit, vbExclamation}},
         schreiben,
         {}},
        {"slow first data byte",
         {Art::Verzögerung, Schritt::Daten, 1, Langsam, A0},
         {{SchreibenZeit, vbExclamation}},
         schreiben + block.left(1),
         {}},
        {"cut off in the middle of the frame",
         {Art::Abschneiden, Schritt::Daten, 23, 0, A0},
         {{SchreibenZeit, vbExclamation}},
         schreiben + block.left(23),
         {}},
        // Anything but NAK acknowledges.
        {"write garbled",
         {Art::Verstümmeln, Schritt::Daten, 7, 0, A0},
         {{Geschrieben, vbInformation}},
         schreiben + block,
         block},
    };
    // A delay of 2,000 ms at the first data byte ends as a time-out here; in the link's own data
    // frame test it passes, because PlovaTimeout is set to 10 there first.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit(Modell::Aktuell, {fall.störung});

        Reiseplanorte::OrteSchreiben(verbindung, markiert);

        EXPECT_EQ(Meldungen(), fall.meldungen);
        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        EXPECT_EQ(gerät->DatenLesen().orte, fall.danach);
        Aufgeräumt();
    }
}

// Writing the default sites is part of the delete command, so a failure there is reported with the
// deletion's texts and not with those for writing.
TEST_P(Reiseplanortetest, a_fault_of_the_delete_command_on_a_clock_stops_before_the_default_sites)
{
    const QByteArray löschen = Befehl(BefehlVersion) + Befehl(BefehlOrteLoeschen);
    const QByteArray standard = löschen + Befehl(BefehlOrteSchreiben);
    const int C3 = BefehlOrteLoeschen, A0 = BefehlOrteSchreiben;
    const struct
    {
        const char* name;
        Störung störung;
        int grenze;
        QString meldung;
        // The 2-site edition takes 30 bytes, the last being the TAB that announces a third site.
        // The planted faults stop the block at their own index instead, after 3 and 40 bytes.
        QByteArray gesendet;
    } fälle[] = {
        {"deletion refused", {Art::NAK, Schritt::Befehl, 0, 0, C3}, 0, LöschenFehler, löschen},
        {"deletion silent", {Art::Schweigen, Schritt::Befehl, -1, 0, C3}, 0, LöschenZeit, löschen},
        {"default sites refused",
         {Art::NAK, Schritt::Daten, 3, 0, A0},
         0,
         LöschenFehler,
         standard + Reiseplanorte::Standardorte().left(3)},
        {"default sites beyond the 2-site edition",
         {},
         2,
         LöschenFehler,
         standard + Reiseplanorte::Standardorte().left(30)},
        {"default sites cut off",
         {Art::Abschneiden, Schritt::Daten, 40, 0, A0},
         0,
         LöschenZeit,
         standard + Reiseplanorte::Standardorte().left(40)},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit(Modell::Uhr, {}, [&](Daten& d) {
            if (fall.grenze > 0)
                d.ortsgrenze = fall.grenze;
        });
        // The case with a site limit fails through the clock's edition. Its Störung is merely the
        // default one filling the table, so it must not be planted.
        if (fall.grenze == 0)
            gerät->StörungHinzufügen(fall.störung);

        Reiseplanorte::OrteLöschen(verbindung);

        EXPECT_EQ(Meldungen(), Meldungsliste({{fall.meldung, vbExclamation}}));
        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        Aufgeräumt();
    }
}

// Here the command itself has to turn the link's error into a message: nothing in the test catches
// one, so an error that got out would fail it.
TEST_P(Reiseplanortetest, a_line_that_fails_is_trapped_with_the_port_closed)
{
    // Hung up while the deletion or the block is sent: error 57 inside the step's trap.
    for (const Störung& störung :
         {Störung{Art::Auflegen, Schritt::Befehl, -1, 0, BefehlOrteLoeschen},
          Störung{Art::Auflegen, Schritt::Daten, 3, 0, BefehlOrteSchreiben}}) {
        SCOPED_TRACE(int(störung.schritt));
        Einheit(Modell::Aktuell, {störung});

        Reiseplanorte::OrteSchreiben(verbindung, Markiert(2));

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(
            dialoge->letzterText().startsWith(QStringLiteral("Fehler 57 ist aufgetreten!\n")))
            << dialoge->letzterText().toStdString();
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        Aufgeräumt();
    }
}

// Each command has to give up at its first attempt to open the port. That makes one message for
// each, two in all, and none about the sites.
TEST_P(Reiseplanortetest, a_port_that_does_not_open_ends_the_commands_after_its_message)
{
    Einheit(Modell::Aktuell);
    // Set after the simulator has been started on port 2, so the commands turn to another port.
    // The simulator's empty record and its unchanged sites then show that nothing reached it.
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                            QStringLiteral("7"));

    Reiseplanorte::OrteSchreiben(verbindung, Markiert(2));
    Reiseplanorte::OrteLöschen(verbindung);

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    for (const auto& meldung : dialoge->meldungen)
        EXPECT_TRUE(meldung.text.startsWith(
            QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 8006")))
            << meldung.text.toStdString();
    EXPECT_TRUE(gerät->Empfangen().isEmpty());
    EXPECT_EQ(gerät->DatenLesen().orte, AlteOrte);
    Aufgeräumt();
}

// ---- direct mode -------------------------------------------------------------------------

using Reiseplanorte_Direktmodus = Reiseplanortetest;

// The commands and their order are the same as outside direct mode, and Direktbytes turns them
// into what goes over the wire. The difference lies in the opening: once for the whole write
// instead of three times.
TEST_P(Reiseplanorte_Direktmodus, one_connection_carries_every_command_scrambled)
{
    const QList<Flugzeile> markiert = Markiert(2);
    const QByteArray block = Reiseplanorte::Ortsblock(markiert);
    const QByteArray löschen = Befehl(BefehlVersion) + Befehl(BefehlOrteLoeschen);
    const struct
    {
        const char* name;
        std::function<void()> befehl;
        QString meldung;
        QByteArray gesendet;
        QByteArray danach;
    } fälle[] = {
        {"the write command", [&] { Reiseplanorte::OrteSchreiben(verbindung, markiert); },
         Geschrieben, Befehl(BefehlVersion) + löschen + Befehl(BefehlOrteSchreiben) + block, block},
        {"the delete command",
         [&] { Reiseplanorte::OrteLöschen(verbindung); },
         Gelöscht,
         löschen,
         {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit(Modell::Aktuell);
        Direktmodus();
        Dialogfuehrer führer;
        // The handler does nothing: with a unit that answers, the dialog has to go away by itself.
        führer.Erwarten(QStringLiteral("frmWaitForBG"), [](QWidget*) {});

        fall.befehl();

        EXPECT_EQ(Meldungen(), Meldungsliste({{fall.meldung, vbInformation}}));
        // One dialog, one opening: the deletion and the write go on the dialog's connection.
        EXPECT_EQ(führer.gesehen, QStringList({QStringLiteral("frmWaitForBG")}));
        EXPECT_EQ(ports.Öffnungen(Port), 1);
        const QByteArray erwartet = Direktbytes(fall.gesendet);
        EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
        // The simulator logs a wrong handshake answer, for example, so its log has to stay empty;
        // if it does not, its lines are printed with the failure.
        EXPECT_TRUE(gerät->Protokoll().isEmpty()) << gerät->Protokoll().join('\n').toStdString();
        EXPECT_EQ(gerät->DatenLesen().orte, fall.danach);
        Aufgeräumt();
    }
}

TEST_P(Reiseplanorte_Direktmodus, a_cancelled_connection_ends_the_commands_with_the_port_closed)
{
    for (const bool schreiben : {true, false}) {
        SCOPED_TRACE(schreiben ? "write" : "delete");
        // Silence after the call keeps the dialog waiting, which gives the handler something to
        // cancel.
        Einheit(Modell::Aktuell, {{Art::Schweigen, Schritt::Ruf}});
        Direktmodus();
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmWaitForBG"), [](QWidget* fenster) {
            // The cast is unchecked and relies on the name given to Erwarten having picked out
            // this very dialog.
            static_cast<frmWaitForBG*>(fenster)->cmdAbbrechen->click();
        });

        if (schreiben)
            Reiseplanorte::OrteSchreiben(verbindung, Markiert(2));
        else
            Reiseplanorte::OrteLöschen(verbindung);

        // No step left open proves that the dialog did appear. The checks below would also pass if
        // the command had returned at once without trying to connect.
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_TRUE(gerät->Empfangen().isEmpty());
        EXPECT_EQ(gerät->DatenLesen().orte, AlteOrte);
        Aufgeräumt();
    }
}

// The alias names the same class, but GoogleTest files TEST_P cases under the suite name written
// there, so this suite needs an instantiation of its own besides the one for Reiseplanortetest.
INSTANTIATE_TEST_SUITE_P(Varianten, Reiseplanorte_Direktmodus,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

// The suite runs once per variant, so its tests must not rest on one particular status character
// or character offset.
INSTANTIATE_TEST_SUITE_P(Varianten, Reiseplanortetest,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
