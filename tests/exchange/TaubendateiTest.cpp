/*
 * Exercises the export and the import of the pigeon file against a test database. The fixture
 * holds two own fanciers and two foreign ones; the export tests add a fixed stock of pigeons and
 * compare the bytes with stored files, the import tests put their files together from lines and
 * look at the rows and at the questions asked. As the date is fixed, it is settled which pigeons
 * count as this year's. File names and answers are queued before each call and used up by the
 * dialogs in turn.
 */
#include "Taubendatei.h"

#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Globale.h"
#include "Testeingriffe.h"
#include "Zeitdienst.h"

#include <QDir>

// The pigeon file T: the export against files written by hand, the import with its owner and
// ring questions.

namespace {

// A pigeon line: "0", the fancier key, the ring's 13 characters (country, year, numbers,
// sex) and the electronic ring as they stand.
QString Taubenzeile(const QString& züchter, const QString& ring, const QString& eRing = {})
{
    // Columns that result: 1 the record's "0", 2 to 6 the fancier, 7 and 8 the country, 9 and 10
    // the year, 11 to 18 the ring's numbers, 19 the sex, and from 20 on the electronic ring, which
    // may be missing altogether.
    return QStringLiteral("0") + züchter + ring + eRing;
}

class Tauben : public Austauschtest
{
protected:
    // The date makes 26 the current year for the export of young birds. Three fanciers share the
    // number 7: one in club 1 and two foreign ones, who differ in their association numbers 7/5
    // and 8/6, so a match by fancier number alone would not be enough.
    void SetUp() override
    {
        Austauschtest::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        Testverband v(*Datenbank);
        v.Verein(1, "Eins");
        v.Verein(100, "Fremde");
        sieben = v.Züchter(1, 7, "Sieben");
        zwei = v.Züchter(1, 2, "Zwei");
        fremdA = v.Züchter(100, 7, "Fremd A", {{"KV", 7}, {"RV", 5}, {"FremdVerein", 1}});
        fremdB = v.Züchter(100, 7, "Fremd B", {{"KV", 8}, {"RV", 6}, {"FremdVerein", 1}});
    }

    // The fixture of the files written by hand.
    void Bestand()
    {
        // Six pigeons that cover the shapes of a ring: foreign without federation number, a small
        // country letter, a running number of five digits, a year of one digit, no sex, a null
        // electronic ring. The last one belongs to a foreign fancier.
        Testverband v(*Datenbank);
        v.Taube(sieben, "NL", 26, 0, 1234567, {{"Geschlecht", "m"}, {"ERing", "ABCDEF"}});
        v.Taube(zwei, "D", 26, 0, 12345, {{"Geschlecht", "m"}, {"ERing", QVariant()}});
        v.Taube(sieben, "d", 26, 6013, 12345, {{"Geschlecht", "w"}, {"ERing", "FFFFFFFFFF"}});
        v.Taube(zwei, "D", 4, 123, 456, {{"Geschlecht", "w"}, {"ERing", "FFFFFFFFFF"}});
        v.Taube(sieben, "B", 25, 321, 7, {{"Geschlecht", ""}, {"ERing", "1A2B3C4D5E"}});
        v.Taube(fremdA, "D", 26, 1, 1, {{"Geschlecht", "w"}});
    }

    bool Import(const QStringList& zeilen, const QString& name = QStringLiteral("T01203.D00"))
    {
        // Written through Ansi, where the tests of the association file use CP850.
        Wählen(Datei(name, Ansi(zeilen)));
        return ImportT(*Datenbank);
    }

    static QStringList tauben()
    {
        return Zeilen(*Datenbank, "SELECT ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                                  "Geschlecht, ERing, ifnull(RingInfo,'') FROM Tauben ORDER BY ID");
    }

    qint32 sieben = 0, zwei = 0, fremdA = 0, fremdB = 0;
};

} // namespace

TEST_F(Tauben, the_export_writes_every_pigeon_as_the_file_written_by_hand)
{
    Bestand();
    hauptfenster.statustext = QStringLiteral("vorher");
    Wählen(Pfad("T01203.D00"));

    ExportT(*Datenbank, false);

    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_EQ(dialoge->dateiwahlen[0].titel, "Tauben-Stammdatendatei speichern unter");
    EXPECT_EQ(dialoge->dateiwahlen[0].dateiname, "T01203.D00");
    EXPECT_EQ(dialoge->dateiwahlen[0].filter, "Tauben-Stammdaten (t*.*) (t?????.* T?????.*)");
    EXPECT_EQ(Dateiinhalt(Pfad("T01203.D00")), Dateiinhalt(Testdaten("austausch/T01203.D00")));
    // Five numbers for six stored pigeons: the one of the foreign fancier is not exported.
    EXPECT_EQ(
        hauptfenster.statustexte,
        QStringList({"Tauben geschrieben: 1", "Tauben geschrieben: 2", "Tauben geschrieben: 3",
                     "Tauben geschrieben: 4", "Tauben geschrieben: 5"}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Tauben werden geschrieben..."});
    EXPECT_EQ(hauptfenster.läufe.back(), 100);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Tauben, the_young_birds_only_are_this_years_pigeons)
{
    Bestand();
    Wählen(Pfad("T01203.D00"));

    ExportT(*Datenbank, true);

    EXPECT_EQ(Dateiinhalt(Pfad("T01203.D00")),
              Dateiinhalt(Testdaten("austausch/T01203-Jungtauben.D00")));
}

TEST_F(Tauben, no_pigeon_gives_its_message_and_no_file)
{
    // A pigeon of year 25 is not a young bird in 2026, so the selection is empty although the
    // table isn't. The chosen name must then not leave an empty file behind.
    Testverband(*Datenbank).Taube(zwei, "D", 25, 1, 1);
    Wählen(Pfad("T01203.D00"));

    ExportT(*Datenbank, true);

    EXPECT_FALSE(QFile::exists(Pfad("T01203.D00")));
    EXPECT_EQ(dialoge->texte(), QStringList{"Taubenstamm ist leer!"});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
}

TEST_F(Tauben, with_a_path_the_name_takes_the_prefix_of_the_current_race)
{
    Bestand();
    Testverband v(*Datenbank);
    v.Flug(1, 0, {}, {{"Art", 0}});
    v.Flug(2, 0, {}, {{"Art", 1}});
    v.Flug(3, 0, {}, {{"Art", 2}});
    // Race 2 is of kind 1 and keeps the plain name; races 1 and 3 put their number behind the
    // first letter.
    const std::pair<quint8, const char*> fälle[] = {
        {0, "T01203.D00"}, {1, "T1_01203.D00"}, {2, "T01203.D00"}, {3, "T3_01203.D00"}};
    for (const auto& [flug, name] : fälle) {
        SCOPED_TRACE(name);
        QDir(ordner.path()).mkpath("w");
        AktFlugnummer = flug;

        ExportT(*Datenbank, false, Pfad("w/T01203.D00"));

        EXPECT_EQ(QDir(Pfad("w")).entryList(QDir::Files), QStringList{name});
        QDir(Pfad("w")).removeRecursively();
    }
    AktFlugnummer = 0;
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

TEST_F(Tauben, a_failing_pigeon_asks_abort_retry_or_ignore)
{
    Bestand();
    struct Fall
    {
        int antwort;
        int zeilen;
    };
    // Five pigeons are to be written and the second fails. Retry writes it after all, which gives
    // 5 lines; Ignore leaves it out, 4; Abort ends the export with the first one in the file, 1.
    const Fall fälle[] = {{vbRetry, 5}, {vbIgnore, 4}, {vbAbort, 1}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.antwort);
        dialoge->meldungen.clear();
        // The second pigeon fails once.
        bool gescheitert = false;
        Testeingriffe::Setzen([&](const QString& stelle, const QString& detail) {
            // The exchange comes last in the condition on purpose: it is reached for the second
            // pigeon alone and sets the flag there. The repeated attempt finds it set and passes;
            // without the flag Retry would fail again and again.
            if (stelle == "Taube schreiben" && detail == "2" && !std::exchange(gescheitert, true))
                throw Fehler(Fehlernummer::DatenträgerVoll);
        });
        dialoge->Antworten({fall.antwort});
        Wählen(Pfad("T01203.D00"));

        ExportT(*Datenbank, false);

        EXPECT_EQ(Dateiinhalt(Pfad("T01203.D00")).count("\r\n"), fall.zeilen);
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(dialoge->letzterText().startsWith(
            "Fehler 61 ist in der Prozedur 'ExportT' aufgetreten!\n"));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbAbortRetryIgnore | vbExclamation);
    }
    // The hook refers to a variable of the loop body that no longer exists here, so it must be
    // gone before pigeons are written again.
    Testeingriffe::Setzen({});
}

TEST_F(Tauben, ring_parts_sex_and_electronic_rings_are_read_by_their_markers)
{
    // Country blank, "D", "0" or "X" all come in as D, and a capital sex letter turns small. For D
    // and A the eight digits split into federation and running number, 0123 and 0001 giving 123
    // and 1; for "nl" they are one running number, 12345678, with federation 0.
    EXPECT_TRUE(Import(
        {Taubenzeile("01002", "  2101230001W", "  1a2b3c  "),
         Taubenzeile("01002", "D 2101230002w", "00000000"),
         Taubenzeile("01002", "0 2101230003m", "0000000000"), Taubenzeile("01002", "X 2101230004 "),
         Taubenzeile("01002", "D02101230005w", "40ABCDEF12"),
         Taubenzeile("01002", "002101230006w", "41abcd"),
         Taubenzeile("01002", "X02101230007w", "12345678"), Taubenzeile("01002", "A 2101230008w"),
         Taubenzeile("01002", "nl2112345678m", "ABCDEF12")}));

    const QString z = QString::number(zwei);
    // Electronic rings are trimmed and stored in capitals, "  1a2b3c  " as 1A2B3C. Zeros or a
    // missing ring become FFFFFFFFFF. With a 0 in column 8, "40ABCDEF12" becomes that too, while
    // "41abcd" is kept.
    EXPECT_EQ(tauben(),
              QStringList({z + "|D|21|123|1|w|1A2B3C|", z + "|D|21|123|2|w|FFFFFFFFFF|",
                           z + "|D|21|123|3|m|FFFFFFFFFF|", z + "|D|21|123|4||FFFFFFFFFF|",
                           z + "|D|21|123|5|w|FFFFFFFFFF|", z + "|D|21|123|6|w|41ABCD|",
                           z + "|D|21|123|7|w|12345678|", z + "|A|21|123|8|w|FFFFFFFFFF|",
                           z + "|NL|21|0|12345678|m|ABCDEF12|"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(hauptfenster.statustexte.back(), QStringLiteral("Tauben übernommen: 9"));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"T01203.D00 wird übernommen..."});
}

TEST_F(Tauben, other_records_are_reported_and_a_missing_fancier_once_per_run_of_lines)
{
    EXPECT_TRUE(
        Import({Taubenzeile("09001", "  2101230001w"), Taubenzeile("09001", "  2101230002w"), "",
                "1 Unbekannt", Taubenzeile("01002", "  2101230003w"),
                Taubenzeile("09001", "  2101230004w")}));

    const QString fehlt = QStringLiteral("Züchter VNr.:09 ZNr.:001 ist nicht im Stamm "
                                         "vorhanden!!!\r\nTauben dieses Züchters werden nicht "
                                         "übernommen.");
    // Of the first two lines, both for fancier 09 001, just the first reports him; the last line
    // does so again, because other lines stood between. The empty line passes without a message,
    // and the record with "1" is reported but doesn't stop the import.
    EXPECT_EQ(dialoge->texte(), QStringList({fehlt, "Unbekannter Datensatz!", fehlt}));
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 1);
}

TEST_F(Tauben, the_owner_question_moves_keeps_or_switches_itself_off)
{
    // The second pigeon is always answered with Yes if its question comes. Cancel counts as Yes
    // for the pigeon asked about and for all that follow, which is why that case moves both with a
    // single question.
    struct Fall
    {
        const char* name;
        int antwort;
        bool bewegt; // the first pigeon moved
        int fragen;  // owner questions asked for the two pigeons
    };
    const Fall fälle[] = {{"yes", vbYes, true, 2},
                          {"no", vbNo, false, 2},
                          {"cancel: no more questions", vbCancel, true, 1}};
    const QString frage = QStringLiteral(
        "Taube   2101230001w gehört bereits dem Züchter 01 007 Sieben\r\nSoll diese Taube jetzt "
        "dem Züchter 01 002 Zwei gehören?\r\n\r\nDrücken Sie auf <Abbrechen> um diese Kontrolle "
        "auszuschalten,\r\nund somit alle Taubenzuordnungen aus der Import-Datei zu übernehmen.");
    Testverband v(*Datenbank);
    const qint32 erste =
        v.Taube(sieben, "D", 21, 123, 1, {{"Geschlecht", "m"}, {"ERing", "ABABAB"}});
    v.Taube(sieben, "D", 21, 123, 2);
    Datenbankstand stand(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // In the Cancel case the Yes stays unused, so the queue is emptied at the end of each
        // round before the next case fills it.
        dialoge->Antworten({fall.antwort, vbYes});

        EXPECT_TRUE(Import({Taubenzeile("01002", "  2101230001w", "CDCDCD"),
                            Taubenzeile("01002", "  2101230002w")}));

        EXPECT_EQ(dialoge->meldungen.size(), fall.fragen);
        EXPECT_EQ(dialoge->meldungen[0].text, frage);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbExclamation);
        // No keeps the stored pigeon as a whole: not just the owner, but also its sex and ring
        // stay, although the line brings others.
        EXPECT_EQ(Datenbank->Einzelwert("SELECT ZüchterID || Geschlecht || ERing FROM Tauben "
                                        "WHERE ID=?",
                                        {erste}),
                  fall.bewegt ? QString::number(zwei) + "wCDCDCD"
                              : QString::number(sieben) + "mABABAB");
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ZüchterID=?", {zwei}), fall.bewegt ? 2 : 1);
        dialoge->antworten.clear();
        stand.Zurücksetzen();
    }
}

TEST_F(Tauben, the_ring_question_takes_the_ring_from_every_holder_or_leaves_it)
{
    // Line one wants a ring that two pigeons hold, line two a ring held by a third. Two questions
    // are thus one per line, not one per holder; the text names the first holder.
    struct Fall
    {
        const char* name;
        int antwort;
        const char* ring; // the new pigeon's, then the second line's
        qint64 halter;    // pigeons still holding "A1A1A1"
        int fragen;
    };
    const Fall fälle[] = {{"yes", vbYes, "A1A1A1", 0, 2},
                          {"no keeps the holders' ring", vbNo, "FFFFFFFFFF", 2, 2},
                          {"cancel: no more questions", vbCancel, "A1A1A1", 0, 1}};
    Testverband v(*Datenbank);
    // Two holders of one ring with different information, to show whose is handed on: the new
    // pigeon gets "Info eins" from the first of them.
    v.Taube(sieben, "D", 21, 123, 1,
            {{"ERing", "A1A1A1"}, {"RingInfo", "Info eins"}, {"Geschlecht", "w"}});
    v.Taube(sieben, "D", 21, 123, 2, {{"ERing", "A1A1A1"}, {"RingInfo", "Info zwei"}});
    v.Taube(sieben, "D", 21, 123, 3, {{"ERing", "A2A2A2"}});
    const QString frage = QStringLiteral(
        "Ring A1A1A1 ist bereits der Taube 00123 21    1w\r\nvom Züchter 01 007 Sieben zugeordnet!"
        "\r\nSoll dieser Ring jetzt der Taube 00123 21    9m\r\nvom Zücher 01 002 Zwei zugeordnet "
        "werden?\r\n\r\nDrücken Sie auf <Nein> , um die Taube mit Ring FFFFFFFFFF zu "
        "übernehmen.\r\nDrücken Sie auf <Abbrechen> um diese Kontrolle auszuschalten,\r\nund "
        "somit alle Ringzuordnungen aus der Import-Datei zu übernehmen.");
    Datenbankstand stand(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        dialoge->Antworten({fall.antwort, vbYes});

        // A new pigeon takes the ring of two; another one that of a third.
        EXPECT_TRUE(Import({Taubenzeile("01002", "  2101230009m", "a1a1a1"),
                            Taubenzeile("01002", "  2101230010m", "A2A2A2")}));

        EXPECT_EQ(dialoge->meldungen.size(), fall.fragen);
        EXPECT_EQ(dialoge->meldungen[0].text, frage);
        EXPECT_EQ(Datenbank->Einzelwert("SELECT ERing || '|' || ifnull(RingInfo,'') FROM Tauben "
                                        "WHERE LfdNr=9"),
                  QString::fromLatin1(fall.ring) +
                      (fall.halter == 0 ? QStringLiteral("|Info eins") : QStringLiteral("|")));
        // The count includes the new pigeon. 1 means that it alone has the ring and both holders
        // lost it; 2 means that the holders kept it and the new one went without.
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='A1A1A1'"), fall.halter == 0 ? 1 : 2);
        // Holds in every case, by Yes or because Cancel has switched the question off.
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='A2A2A2' AND LfdNr=10"), 1);
        dialoge->antworten.clear();
        stand.Zurücksetzen();
    }
}

TEST_F(Tauben, in_foreign_mode_the_fancier_is_matched_by_the_numbers_of_the_file_name)
{
    dialoge->Antworten({vbYes});

    // The line's "01007" would also fit the own fancier "Sieben" and the second foreign one. The
    // 007 and 05 of the file name decide for the one of association 7/5.
    EXPECT_TRUE(Import({Taubenzeile("01007", "  2101230001w")}, "T00705.D00"));

    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ZüchterID=?", {fremdA}), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("RegV- oder RV-Nummer im Dateinamen der ausgewählten Datei\r\nstimmt "
                             "nicht mit RegV- oder RV-Nummer in den Stammdaten überein!\r\nEs "
                             "handel sich möglicherweise um Taubenstamm einer anderen RV!\r\n"
                             "Möchten Sie die Tauben der Fremdzüchter importieren?"));
}

TEST_F(Tauben, a_failure_late_in_the_file_leaves_the_database_as_it_was)
{
    Bestand();
    // Fails at the third line. Before it, line one has added a pigeon and line two has given the
    // stored pigeon D 04 123 456 another ring, so both an insertion and an update have to be
    // undone.
    Störung(*Datenbank, "INSERT ON Tauben WHEN NEW.LfdNr=99");
    const QStringList vorher = ZeilenAbbild(*Datenbank);

    EXPECT_FALSE(Import({Taubenzeile("01002", "  2101230001w", "B9B9B9"),
                         Taubenzeile("01002", "  0401230456w", "CDCDCD"),
                         Taubenzeile("01002", "  2101230099w")}));

    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
    EXPECT_TRUE(dialoge->letzterText().startsWith("Fehler 3000 ist in der Prozedur 'ImportT'"));
}

TEST_F(Tauben, the_file_written_and_read_into_the_same_fanciers_gives_the_same_pigeons)
{
    Bestand();
    // What the format cannot carry: "D" without a federation number, a foreign ring with one
    // and a running number of five digits beside it come back in another shape.
    Datenbank->Ausführen("DELETE FROM Tauben WHERE (Land='D' AND Verband=0) OR "
                         "(Land NOT IN ('D','A') AND Verband<>0) OR (Verband<>0 AND LfdNr>9999)");
    // Adds a ring from A with a federation number, a shape that survives the file and is not in
    // the common stock.
    Testverband(*Datenbank)
        .Taube(sieben, "A", 22, 12, 3456, {{"Geschlecht", "w"}, {"ERing", "E1E1E1"}});
    // A null ring is read as FFFFFFFFFF, the value the import stores when the file has none, so
    // both states count as equal. Pigeons of the foreign fanciers are left out, as the export
    // doesn't write them.
    const auto bestand = [] {
        return Zeilen(*Datenbank, "SELECT ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht, "
                                  "ifnull(ERing,'FFFFFFFFFF') FROM Tauben WHERE ZüchterID IN "
                                  "(SELECT ID FROM Züchter WHERE VNr<>100) ORDER BY Land, LfdNr");
    };
    const QStringList vorher = bestand();
    // Guards the deletion above: the NL pigeon, the D pigeon of year 4 and the added A pigeon must
    // be left. With an empty stock the comparison at the end would pass without showing anything.
    ASSERT_EQ(vorher.size(), 3);
    Wählen(Pfad("T01203.D00"));
    ExportT(*Datenbank, false);
    // Empties the table so that the import can't lean on stored rows; it also means that no owner
    // or ring question comes up.
    Datenbank->Ausführen("DELETE FROM Tauben");

    Wählen(Pfad("T01203.D00"));
    EXPECT_TRUE(ImportT(*Datenbank));

    EXPECT_EQ(bestand(), vorher);
}
