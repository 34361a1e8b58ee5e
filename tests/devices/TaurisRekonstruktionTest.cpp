/*
 * Rebuilds a fancier and his pigeons from the answer of a simulated terminal and compares the
 * database rows, the message boxes and the main window with what is expected. A test loads the
 * simulator with pigeon records, queues the answers to the coming boxes and only then calls
 * Rebuild, because the boxes are answered inside that call. Afterwards it reads the rows back as
 * text with a bar between the columns. Cases in one test share the database, so the loops put back
 * what the case before has changed.
 */
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Rekonstruktion.h"
#include "TaurisRingcode.h"
#include "Taurisumgebung.h"
#include "Testumgebung.h"
#include "Testverband.h"
#include "Testzeile.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Closes a run in which no record was skipped; records left out bring a text with their number
// instead.
const QString Erfolg =
    QStringLiteral("Züchterdaten und Taubenzuordnungen wurden erfolgreich rekonstruiert.");
// The numbers in the text are those of the terminal's owner, so it fits only answers with club 7
// and fancier 24. No ends the run without another box and leaves his row and the pigeons alone;
// Yes goes on to the pigeons.
const QString Vorhanden = QStringLiteral("Züchter 07 024 Otto, dem das Terminal gehört, ist "
                                         "bereits in Stammdaten vorhanden.\nWollen Sie die Daten "
                                         "dieses Züchters aktualisieren?");
// Asked once for each record the decoder refuses: Yes skips that record, No ends the run there but
// keeps the pigeons already rebuilt.
const QString Nichtdekodierbar = QStringLiteral("Fehler beim Ermitteln der Verbandsnummer oder "
                                                "el. Ringnummer!\nSoll der Vorgang fortgesetzt "
                                                "werden?");

// A pigeon's 15-byte code, built by the codec's own encoder (tested on its own).
QByteArray Code(const char* land, int jahrgang, int verband, int lfdNr, const char* geschlecht,
                const char* eRing)
{
    // The keys are the column names of the table Tauben. An ERing of FFFFFFFFFF means a pigeon
    // without ring, and an empty Geschlecht a cock.
    return Zuordnungssatz(Testzeile({{"Land", land},
                                     {"Jahrgang", jahrgang},
                                     {"Verband", verband},
                                     {"LfdNr", lfdNr},
                                     {"Geschlecht", geschlecht},
                                     {"ERing", eRing}}));
}

// The association 012 05 with clubs 7 and 100; Otto (07 024) with a cock D 24 0123 12 and two
// hens that both hold the electronic ring 0102030405 with their ring information. The
// terminal belongs to fancier 23 of club 7, who is not in the database yet.
class TaurisRekonstruktionstest : public Taurisumgebung
{
protected:
    // The order counts: the base class comes first because the lines after it use Datenbank, and
    // Otto must have his ID before Anfangsstand files the pigeons under it. AktZüchterID starts at
    // 0 so that a test can see the rebuild set it.
    void SetUp() override
    {
        Taurisumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Einfügen(QStringLiteral("RV"), {{"KVNr", 12}, {"RVNr", 5}, {"Name", "RV Test"}});
        v.Verein(7, QStringLiteral("Zukunft"));
        v.Verein(100, QStringLiteral("Fremde"));
        otto = v.Züchter(7, 24, QStringLiteral("Otto"), {{"KV", 12}, {"RV", 5}});
        Anfangsstand();
        AktZüchterID = 0;
    }

    // Otto's pigeons as at the start, and no fancier 23.
    void Anfangsstand()
    {
        // Loops call this between cases. Without fancier 23 the next run again meets an unknown
        // owner and asks no question about him. The pigeons go in as cock, NL hen, B hen, an order
        // on which the comparisons sorted by ID rely.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter WHERE ZNr=23"));
        Testverband v(*Datenbank);
        v.Taube(otto, QStringLiteral("D"), 24, 123, 12,
                {{"Geschlecht", ""}, {"ERing", "FFFFFFFFFF"}});
        // Both hens get the same ring but different ring information, so a test can tell whose
        // information travels with the ring: INFO-1 belongs to the hen entered first.
        v.Taube(otto, QStringLiteral("NL"), 20, 0, 7654321,
                {{"Geschlecht", "w"}, {"ERing", "0102030405"}, {"RingInfo", "INFO-1"}});
        v.Taube(otto, QStringLiteral("B"), 21, 0, 5,
                {{"Geschlecht", "w"}, {"ERing", "0102030405"}, {"RingInfo", "INFO-2"}});
    }

    // The port must be closed and the window enabled with its idle text, also after a failed or
    // stopped run. The checks use EXPECT, since an ASSERT would return at once and skip the base
    // class's TearDown.
    void TearDown() override
    {
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_TRUE(hauptfenster.freigegeben);
        EXPECT_EQ(hauptfenster.statustext, QStringLiteral("Bereit"));
        Taurisumgebung::TearDown();
    }

    // The terminal of fancier 012 05 07 023 with these pigeons.
    Terminalsimulator& Mit(const QList<QByteArray>& tauben,
                           const std::function<void(Terminalsimulator::Daten&)>& ändern = {})
    {
        Terminalsimulator::Daten daten = Besitzerdaten();
        daten.tauben = tauben;
        // The default argument is an empty std::function, which throws when called. A given one
        // runs after the pigeons are set, so it can override any field of the data.
        if (ändern)
            ändern(daten);
        // Boxes from earlier runs go, so that counts and indexes in a test start with the next
        // Rebuild.
        dialoge->meldungen.clear();
        return Terminal(daten);
    }

    // The condition goes into the SQL text as it stands. A row reads like
    // 12|5|7|0|23|Rekonstruiert|0: KV 12, RV 5, club 7, foreign club 0, fancier 23, the name, and
    // Aktiv 0.
    QStringList Züchter(const QString& bedingung)
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT KV,RV,VNr,FremdVerein,ZNr,Name,Aktiv "
                                                 "FROM Züchter WHERE %1 ORDER BY ID")
                                      .arg(bedingung));
    }
    QStringList Tauben()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Land,Jahrgang,Verband,LfdNr,"
                                                 "Geschlecht,ERing,RingInfo FROM Tauben "
                                                 "ORDER BY ID"));
    }
    // Finds the rebuilt fancier by his number alone, which is clear only while one row has ZNr 23.
    // The loop over the terminal's answers also leaves a fancier 23 of association 99 and does not
    // use this method.
    qint32 Neuer()
    {
        return Datenbank->Einzelwert(QStringLiteral("SELECT ID FROM Züchter WHERE ZNr=23")).toInt();
    }

    bool Rebuild() { return TaurisRekonstruieren(*Datenbank); }

    // Otto's ID in the table Züchter, set in SetUp; expected pigeon rows are built from it.
    qint32 otto = 0;
};

TEST_F(TaurisRekonstruktionstest, the_owner_and_his_pigeons_come_from_the_terminals_answer)
{
    // Otto's cock with the ring both his hens hold, a new hen without ring.
    Mit({Code("D", 24, 123, 12, "", "0102030405"), Beispielcode()});
    // The first Yes gives Otto's cock to the new fancier, the second takes the ring from the hens.
    // The closing box needs no queued answer.
    dialoge->Antworten({vbYes, vbYes});

    EXPECT_TRUE(Rebuild());

    EXPECT_EQ(terminal->Empfangen(), QByteArray(">3"));
    const QString neu = QString::number(Neuer());
    EXPECT_EQ(Züchter(QStringLiteral("ZNr=23")), QStringList({"12|5|7|0|23|Rekonstruiert|0"}));
    const QString o = QString::number(otto);
    // The cock keeps his row, changes owner and takes the ring with INFO-1 from the first hen.
    // Both hens lose the ring, though the question names only one, and their information becomes
    // an empty text. The new hen, added last, never had any, which shows as Null.
    EXPECT_EQ(
        Tauben(),
        QStringList({neu + "|D|24|123|12||0102030405|INFO-1", o + "|NL|20|0|7654321|w|FFFFFFFFFF|",
                     o + "|B|21|0|5|w|FFFFFFFFFF|", neu + "|D|24|123|4567|w|FFFFFFFFFF|Null"}));
    // ASSERT, because the lines below index the list. Two questions and the closing text make
    // three.
    ASSERT_EQ(dialoge->meldungen.size(), 3) << dialoge->texte().join('|').toStdString();
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Taube 00123 24 12 gehört bereits dem Züchter 07 024 Otto\nSoll "
                             "diese Taube jetzt dem Züchter 07 023 Rekonstruiert gehören?\n\n"
                             "Drücken Sie auf <Abbrechen> um diese Kontrolle auszuschalten,\nund "
                             "somit alle Tauben aus dem Gerät zu übernehmen."));
    EXPECT_TRUE(dialoge->meldungen[1].text.startsWith(
        QStringLiteral("Ring 0102030405 ist bereits der Taube NL20  7654321w\n")));
    EXPECT_EQ(dialoge->meldungen[2].text, Erfolg);
    EXPECT_EQ(dialoge->meldungen[2].symbol(), vbInformation);
    // The rebuilt owner becomes the current fancier: the global and the window's tag both hold his
    // ID.
    EXPECT_EQ(AktZüchterID, Neuer());
    EXPECT_EQ(hauptfenster.tag, neu);
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
    EXPECT_EQ(hauptfenster.lauftexte,
              QStringList({QStringLiteral("Zuordnungstabelle wird rekonstruiert...  ")}));
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
}

// No case stores a pigeon, so the table Tauben must stay the same in each, also in those that
// succeed and write the fancier.
TEST_F(TaurisRekonstruktionstest, what_the_terminal_answers_decides_whether_anything_is_written)
{
    const QString ungültig = QStringLiteral("Daten vom TauRIS-System wurden nicht ordnungsgemäß "
                                            "übertragen!\nSie müssen den Vorgang eventuell erneut "
                                            "durchgeführen.");
    const QString null = QStringLiteral("KV-, RV-, Vereins- oder Züchternummer ist gleich Null "
                                        "!!!\nTerminaldaten kann nicht rekonstruiert werden.");
    using Daten = Terminalsimulator::Daten;
    const struct
    {
        const char* name;
        std::function<void(Terminalsimulator&, Daten&)> ändern;
        QList<int> antworten;
        // What Rebuild returns: true once at least the 9 bytes of an answer without pigeons have
        // come, even if the run then ends with an error text; false, without a box, if no port is
        // set, nothing comes or only 8 bytes arrive.
        bool terminal;
        QStringList texte;
        const char* bedingung; // the fancier rows compared
        QStringList züchter;
    } fälle[] = {
        {"no terminal configured",
         [this](Terminalsimulator&, Daten&) { TaurisCOM("na"); },
         {},
         false,
         {},
         "ZNr=23",
         {}},
        {"a silent terminal",
         [](Terminalsimulator& t, Daten&) {
             t.VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
         },
         {},
         false,
         {},
         "ZNr=23",
         {}},
        {"8 bytes",
         [](Terminalsimulator& t, Daten&) { t.AbschneidenNach(8); },
         {},
         false,
         {},
         "ZNr=23",
         {}},
        {"9 bytes, no pigeons",
         [](Terminalsimulator&, Daten&) {},
         {},
         true,
         {Erfolg},
         "ZNr=23",
         {"12|5|7|0|23|Rekonstruiert|0"}},
        // The answer ends at the first quiet interval, or where the line was cut: its length
        // no longer fits its count.
        {"a gap longer than the quiet interval",
         [](Terminalsimulator& t, Daten& d) {
             d.tauben = {Beispielcode()};
             t.StückelungSetzen(10, 400);
         },
         {},
         true,
         {ungültig},
         "ZNr=23",
         {}},
        {"cut off in the middle",
         [](Terminalsimulator& t, Daten& d) {
             d.tauben = {Beispielcode()};
             // 20 bytes are more than the 9 of an answer without pigeons but too few for a further
             // code of 15, so the cut shows as a wrong length and brings a message, while 8 bytes
             // end the run without one.
             t.AbschneidenNach(20);
         },
         {},
         true,
         {ungültig},
         "ZNr=23",
         {}},
        {"a count that does not fit",
         [](Terminalsimulator& t, Daten&) { t.AnzahlAbweichungSetzen(1); },
         {},
         true,
         {ungültig},
         "ZNr=23",
         {}},
        {"fancier number 0",
         [](Terminalsimulator&, Daten& d) { d.zNr = 0; },
         {},
         true,
         {null},
         "ZNr=0",
         {}},
        {"the owner known, No",
         [](Terminalsimulator&, Daten& d) { d.zNr = 24; },
         {vbNo},
         true,
         {Vorhanden},
         "ZNr=24",
         {"12|5|7|0|24|Otto|0"}},
        {"another association: the pseudo club, no club row",
         [](Terminalsimulator&, Daten& d) {
             // Club 9 of association 99 is stored as club 100 with the 9 in the column
             // FremdVerein.
             d.kv = 99;
             d.verein = 9;
         },
         {},
         true,
         {Erfolg},
         "KV=99",
         {"99|5|100|9|23|Rekonstruiert|0"}},
        {"a missing club of the own association",
         [](Terminalsimulator&, Daten& d) { d.verein = 8; },
         {},
         true,
         {Erfolg},
         "VNr=8",
         {"12|5|8|0|23|Rekonstruiert|0"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Only rows of association 12 go. The fancier 23 of association 99 stays in the table, so
        // a later case that selects by ZNr=23 alone would find him too.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter WHERE ZNr=23 AND KV=12"));
        const QStringList tauben = Tauben();
        Daten daten = Besitzerdaten();
        daten.tauben.clear();
        Terminal(daten);
        // The simulator must exist before a case can alter its behaviour, and the case may change
        // the data as well, hence the second hand-over of the data on the next line.
        fall.ändern(*terminal, daten);
        terminal->DatenSetzen(daten);
        dialoge->meldungen.clear();
        dialoge->antworten.append(fall.antworten);

        EXPECT_EQ(Rebuild(), fall.terminal);

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(Züchter(QString::fromLatin1(fall.bedingung)), fall.züchter);
        EXPECT_EQ(Tauben(), tauben);
        EXPECT_FALSE(comm.PortOpen());
        // Puts the port back for the next case, since the first one sets it to na.
        TaurisCOM(QString::number(Port));
    }
    // The missing club 8 of the own association was added under the name Rekonstruiert; the
    // foreign club 9 was not added.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT VNr,Name FROM Vereine ORDER BY VNr")),
              QStringList({"7|Zukunft", "8|Rekonstruiert", "100|Fremde"}));

    // A regional number beyond 16 bits: the error trap, and the database as it was.
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    Daten daten = Besitzerdaten();
    // 40000 is over 32767, the top of a signed 16-bit number, and gives error 6, the overflow. The
    // terminal did answer, so Rebuild still returns true. Number 31 is new, so no question about a
    // known owner comes first.
    daten.kv = 40000;
    daten.zNr = 31;
    Terminal(daten);
    dialoge->meldungen.clear();
    EXPECT_TRUE(Rebuild());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler 6 ist aufgetreten!")));
    EXPECT_TRUE(
        dialoge->letzterText().endsWith(QStringLiteral("\nDie Datenbank bleibt unverändert.")));
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
}

TEST_F(TaurisRekonstruktionstest, another_fanciers_pigeon_and_a_record_without_ring_as_asked)
{
    const struct
    {
        const char* name;
        QList<int> antworten;
        // Counts the questions only; the closing text comes on top, so No twice gives three boxes
        // and Cancel two.
        int fragen;
        QStringList otto; // Otto's three pigeons afterwards: owner, ERing, RingInfo
    } fälle[] = {
        {"No: his pigeons stay",
         {vbNo, vbNo},
         2,
         {"OTTO|FFFFFFFFFF|Null", "OTTO|0102030405|INFO-1", "OTTO|0102030405|INFO-2"}},
        // Cancel moves the first and every later one without a question; without a ring in the
        // terminal a hen loses hers and keeps her ring information.
        {"Cancel",
         {vbCancel},
         1,
         {"NEU|FFFFFFFFFF|Null", "NEU|FFFFFFFFFF|INFO-1", "OTTO|0102030405|INFO-2"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Anfangsstand();
        // Both records name pigeons of Otto and carry no ring. His hen from B is not in the
        // terminal and stays untouched in both cases.
        Mit({Code("D", 24, 123, 12, "", "FFFFFFFFFF"),
             Code("NL", 20, 0, 7654321, "w", "FFFFFFFFFF")});
        dialoge->antworten.append(fall.antworten);

        ASSERT_TRUE(Rebuild());

        EXPECT_EQ(dialoge->meldungen.size(), fall.fragen + 1);
        EXPECT_EQ(dialoge->letzterText(), Erfolg);
        QStringList tauben = Zeilen(
            *Datenbank, QStringLiteral("SELECT ZüchterID,ERing,RingInfo FROM Tauben ORDER BY ID"));
        // IDs can differ between cases, so the owner's ID is replaced by a word. The anchor and
        // the bar tie the match to the whole first column: with ID 1 the row 1|FFFFFFFFFF|
        // changes, 12|FFFFFFFFFF| does not.
        tauben.replaceInStrings(QRegularExpression(QStringLiteral("^%1\\|").arg(otto)),
                                QStringLiteral("OTTO|"));
        tauben.replaceInStrings(QRegularExpression(QStringLiteral("^%1\\|").arg(Neuer())),
                                QStringLiteral("NEU|"));
        EXPECT_EQ(tauben, fall.otto);
    }
}

TEST_F(TaurisRekonstruktionstest, records_that_cannot_be_decoded_are_skipped_or_stop_the_run)
{
    const QByteArray kaputt = Hexbytes("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    Terminalring probe;
    // Makes sure these bytes really are refused; if the decoder took them, no question would come
    // and the cases below would prove nothing.
    ASSERT_FALSE(TaurisRingDekodieren(kaputt, probe));
    const QByteArray gut = Beispielcode();
    const QByteArray auchGut = Code("D", 25, 123, 77, "w", "FFFFFFFFFF");
    const struct
    {
        const char* name;
        QList<QByteArray> tauben;
        QList<int> antworten;
        // Its number counts the records not rebuilt, readable or not: two refused ones in the
        // first case; in the second the refused one, the good one after it and the last, three in
        // all.
        QString schluss;
        QStringList neu; // the new fancier's pigeons: Jahrgang and LfdNr
    } fälle[] = {
        {"two skipped",
         {kaputt, gut, kaputt},
         {vbYes, vbYes},
         QStringLiteral("Vorgang ist abgeschlossen.\n2 Taubenzuordnungen konnten nicht "
                        "rekonstruiert werden!"),
         {"24|4567"}},
        // Stopped at the second record: it and the two after it are not rebuilt.
        {"stopped",
         {gut, kaputt, auchGut, kaputt},
         {vbNo},
         QStringLiteral("Vorgang wurde abgebrochen.\n3 Taubenzuordnungen konnten nicht "
                        "rekonstruiert werden!"),
         {"24|4567"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Anfangsstand();
        Mit(fall.tauben);
        dialoge->antworten.append(fall.antworten);

        ASSERT_TRUE(Rebuild());

        // The last box is the closing text and is checked apart. What remains must be the same
        // question once per queued answer, which is the list of that many copies below.
        QStringList texte = dialoge->texte();
        EXPECT_EQ(texte.takeLast(), fall.schluss);
        EXPECT_EQ(dialoge->meldungen.last().symbol(), vbExclamation);
        EXPECT_EQ(texte, QStringList(fall.antworten.size(), Nichtdekodierbar));
        EXPECT_EQ(Zeilen(*Datenbank,
                         QStringLiteral("SELECT Jahrgang,LfdNr FROM Tauben WHERE "
                                        "ZüchterID=?"),
                         {Neuer()}),
                  fall.neu);
    }
}

TEST_F(TaurisRekonstruktionstest, a_three_letter_country_is_found_again_by_the_next_rebuild)
{
    // The pigeon is new in this run and entered as a hen. Nothing is reset before the second run,
    // which must find this very row.
    Mit({Code("SLO", 23, 0, 4711, "w", "FFFFFFFFFF")});
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(dialoge->letzterText(), Erfolg);

    // The owner is known now: Yes, and the pigeon is his already.
    Mit({Code("SLO", 23, 0, 4711, "", "FFFFFFFFFF")});
    dialoge->Antworten({vbYes});
    EXPECT_TRUE(Rebuild());

    // One row, its sex changed from w to empty by the second record. A pigeon that was not
    // recognised would appear as a second row.
    EXPECT_EQ(dialoge->letzterText(), Erfolg);
    EXPECT_EQ(Zeilen(*Datenbank,
                     QStringLiteral("SELECT Land,Jahrgang,LfdNr,Geschlecht FROM Tauben "
                                    "WHERE ZüchterID=?"),
                     {Neuer()}),
              QStringList({"SLO|23|4711|"}));
}

// Every question of the terminal's rebuild waits while the program holds no write lock:
// another program (without a busy wait) writes at each box, and the answers still decide.
TEST_F(TaurisRekonstruktionstest, another_program_writes_while_each_question_waits)
{
    Datenbank->VorausprotokollFühren();
    Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
    const QByteArray kaputt = Hexbytes("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    const struct
    {
        const char* name;
        int zNr;
        QList<QByteArray> tauben;
        QList<int> antworten;
        // How the expected boxes begin, in order and with the closing text. After No to the known
        // owner there is no closing text, so that list has one entry.
        QStringList anfänge;
        const char* bedingung; // the pigeons counted afterwards
        // Shows that the answers took effect: both hens keep the ring after No, the cock alone has
        // it after Yes, and the NL hen still has hers when her move is refused.
        int anzahl;
    } fälle[] = {
        {"the owner known, No",
         24,
         {Code("D", 24, 123, 12, "", "0102030405")},
         {vbNo},
         {Vorhanden},
         "ERing='0102030405'",
         2},
        {"the owner known, Yes: a ring question and a record not decoded",
         24,
         {Code("D", 24, 123, 12, "", "0102030405"), kaputt},
         {vbYes, vbYes, vbYes},
         {Vorhanden, "Ring 0102030405", Nichtdekodierbar, "Vorgang ist abgeschlossen."},
         "ERing='0102030405'",
         1},
        {"a new owner: another fancier's pigeon, No",
         23,
         {Code("NL", 20, 0, 7654321, "w", "FFFFFFFFFF"), Beispielcode()},
         {vbNo},
         {"Taube NL", Erfolg},
         "LfdNr=7654321 AND ERing='0102030405'",
         1},
    };
    Fremdprogramm anderes(Datenbankdatei());
    QStringList geschrieben;
    // Runs at each box before its answer is given, so the other program writes while the rebuild
    // is waiting. A write lock held over the question would make that write fail, because the
    // other program does not wait for it.
    dialoge->vorAntwort = [&](const QString& text) {
        geschrieben << anderes.BeiDerBoxSchreiben(text, 30);
    };
    int boxen = 0;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Anfangsstand();
        Mit(fall.tauben, [&](Terminalsimulator::Daten& d) { d.zNr = fall.zNr; });
        dialoge->antworten.append(fall.antworten);
        geschrieben.clear();

        ASSERT_TRUE(Rebuild());

        const QStringList texte = dialoge->texte();
        ASSERT_EQ(texte.size(), fall.anfänge.size()) << texte.join('|').toStdString();
        for (int i = 0; i < texte.size(); ++i)
            EXPECT_TRUE(texte[i].startsWith(fall.anfänge[i])) << texte[i].toStdString();
        EXPECT_EQ(geschrieben.size(), texte.size());
        for (const QString& zeile : std::as_const(geschrieben))
            EXPECT_TRUE(zeile.endsWith(QStringLiteral(": ok"))) << zeile.toStdString();
        EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben"), QString::fromUtf8(fall.bedingung)),
                  fall.anzahl);
        boxen += int(texte.size());
    }
    // The rows add up over the cases, because Anfangsstand does not touch the table Fremd: 1, 4
    // and 2 boxes make 7 rows.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Fremd")).toInt(), boxen);
    EXPECT_TRUE(anderes.Beenden());
}

} // namespace
