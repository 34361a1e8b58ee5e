/*
 * Plays read-outs of a control unit against a simulated one and checks what reaches the database,
 * the dialogs and the pointer. A test prepares the unit with flight records, a callback that
 * alters its data and a list of faults; the read-out then stages flight rows in PlovaDaten and
 * clock rows in TmpUhr. The settings key "Direktmodus" must be set before the read, since it
 * decides whether the closing prompt appears. Messages, tables and the current fancier outlast a
 * single read, so tests with several reads reset those they check afterwards. Rings without a
 * pigeon lead on to the rebuild of the assignment table, with its questions and the printed ring
 * list.
 */
#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Lesestand.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "Testdrucker.h"

#include <QGuiApplication>

namespace {

// The fancier as the messages print him, so the expected texts below are built around this string.
const QString Adler = QStringLiteral("05 007 Adler");

class Bediengeraet : public Taubentestumgebung
{
protected:
    // Counts the rows of one table. As a member it hides the free function of the same name, which
    // is why the tests write ::Zeilen when they want the rows as text.
    qint64 Zeilen(const char* tabelle) { return Anzahl(*Datenbank, tabelle); }
};

} // namespace

TEST_F(Bediengeraet, reads_a_unit_into_the_staging_tables_and_a_second_read_adds_no_clock_set)
{
    // The third record is cut to 68 bytes. It must not be staged, and it causes the first message,
    // which sends the clerk to the paper strip of the clock.
    const QList<QByteArray> sätze{Flugsatz("00000001", "101010", "18", '!'),
                                  Flugsatz("00000002", "000000", "00", '*'),
                                  Flugsatz("00000003", "101010", "18", '!').left(68)};
    Gerät(sätze);
    Auslesen();
    // Two rows for three records. The ring numbers gain "FF", and the record of zeros is staged
    // with 140307, the digits of the read-out time 14:03:07 checked further down, while 101010
    // stays as sent.
    EXPECT_EQ(PlovaZeilen(), (QStringList{"00000001FF|101010|18|0009|!|00A1B2C3",
                                          "00000002FF|140307|03|0009|*|00A1B2C3"}));
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT ZID,UhrGestellt,UhrKontrolle,"
                                                  "UhrKontrollschlag,transponder FROM TmpUhr")),
              QStringList{QString::number(züchter) + "|17.05.2024 12:00:00|18.05.2024 06:00:00|"
                                                     "18.05.2024 06:30:00|00A1B2C3"});
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT ZID,Transponder,Version FROM "
                                                  "BGTransponder")),
              QStringList{QString::number(züchter) + "|00A1B2C3|V5.04 BG-2009 "});
    // The order counts: the warning about the flight data comes before the prompt for the next
    // unit, which appears even though one record was damaged.
    EXPECT_EQ(dialoge->texte(),
              (QStringList{"Flugdaten des Züchters: \n" + Adler +
                               "\nkonnten nicht ordnungsgemäß ausgelesen werden!\n"
                               "Kontrollieren Sie den Uhrenstreifen!",
                           "Gerät von " + Adler +
                               " wurde ausgelesen.\nBitte nächstes Gerät anschließen und mit "
                               "<OK> fortfahren."}));
    EXPECT_EQ(AktZüchterID, züchter);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT UeberlaufA,UeberlaufB FROM "
                                                  "LaufzeitBerechnungen")),
              QStringList{"1|0"});
    EXPECT_TRUE(anzeige.frei);
    EXPECT_EQ(anzeige.zählungen, 1);

    // In direct mode no message asks for the next unit.
    Einstellen("Direktmodus", QStringLiteral("1"));
    // The messages of the first read would otherwise still be in the list and spoil the check for
    // none at all.
    dialoge->meldungen.clear();
    // Leaves out the cut record, so neither a warning nor, in direct mode, the closing prompt is
    // due.
    Gerät(sätze.mid(0, 2));
    Auslesen();
    EXPECT_EQ(dialoge->texte(), QStringList());
    // Both tables still hold one row after two reads of the same unit, whereas
    // LaufzeitBerechnungen gains a row with each read: 1 from the first, 0 from the second.
    EXPECT_EQ(Zeilen("TmpUhr"), 1);
    EXPECT_EQ(Zeilen("BGTransponder"), 1);
    EXPECT_EQ(::Zeilen(*Datenbank, QStringLiteral("SELECT UeberlaufA FROM LaufzeitBerechnungen "
                                                  "ORDER BY rowid")),
              (QStringList{"1", "0"}));
}

TEST_F(Bediengeraet, the_version_decides_the_form_of_the_rows_and_the_clock_records)
{
    // Without the closing prompt the last message can only come from the read itself, so a good
    // read is expected to leave no text.
    Einstellen("Direktmodus", QStringLiteral("1"));
    struct Fall
    {
        const char* name;
        // An empty optional stands for a unit that refuses the query; version2 is the answer to
        // the second query, made when the first gave nothing usable.
        std::optional<QByteArray> version;
        std::optional<QByteArray> version2;
        QString meldung;
        QStringList zeilen;
        qint64 uhren;
    };
    const std::optional<QByteArray> keine;
    // The last field of a row is the transponder: 00A1B2C3 from the end of the current version
    // text, empty for version 4. A unit that refuses both queries is still read, but 0009 turns
    // into "Null". A clock row comes from the current version alone, and an unknown version stages
    // nothing.
    const Fall fälle[] = {
        {"current",
         QByteArray("V5.04 BG-2009 00A1B2C3"),
         keine,
         {},
         {"00000001FF|101010|18|0009|!|00A1B2C3"},
         1},
        {"version 4 on the second query",
         QByteArray("X"),
         QByteArray("V4.05 BG-2003 "),
         {},
         {"00000001FF|101010|18|0009|!|"},
         0},
        {"refused twice", keine, keine, {}, {"00000001FF|101010|18|Null|!|"}, 0},
        {"unknown",
         QByteArray("X"),
         QByteArray("Y"),
         "Unbekannte Version von Bediengerät!\nGerät kann nicht ausgelesen werden.",
         {},
         0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Both tables are emptied for each case, as the expected rows and counts are those of a
        // single read.
        for (const char* tabelle : {"PlovaDaten", "TmpUhr"})
            Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabelle));
        dialoge->meldungen.clear();
        Gerät({Flugsatz("00000001", "101010", "18", '!')}, [&](Daten& d) {
            d.version = fall.version;
            d.version2 = fall.version2;
        });
        Auslesen();
        EXPECT_EQ(dialoge->letzterText(), fall.meldung);
        EXPECT_EQ(PlovaZeilen(), fall.zeilen);
        EXPECT_EQ(Zeilen("TmpUhr"), fall.uhren);
    }
}

TEST_F(Bediengeraet, finds_the_fancier_by_his_numbers_or_names_what_is_missing)
{
    verband->Verein(100, QStringLiteral("Fremde"));
    // A fancier who is found through the club number 45 in his own record, not through the club's
    // key 100.
    const qint32 fremder = verband->Züchter(100, 8, QStringLiteral("Bussard"),
                                            {{"KV", 123}, {"RV", 4}, {"FremdVerein", 45}});
    struct Fall
    {
        QByteArray nummer;
        QString meldung;
        qint32 züchter;
    };
    // The eleven digits split into 4, 2, 2 and 3: 01230445008 is KV 123, RV 4, FremdVerein 45 and
    // fancier 8. The message groups them differently, so 09990102003 is shown as 099 901 02 003.
    // Eleven zero bytes mean a unit that holds no fancier, which has a message of its own.
    const Fall fälle[] = {
        {"01230445008", {}, fremder},
        {QByteArray(11, '\0'), "Das angeschlossene Bediengerät enthält keine Züchterdaten!", 0},
        {"09990102003",
         "Züchter 099 901 02 003 nicht in Stammdaten gefunden!\n"
         "Rekonstruieren Sie evtl. die Daten des Züchters\n"
         "und versuchen Sie dann erneut die Flugdaten auszulesen.",
         0},
    };
    Einstellen("Direktmodus", QStringLiteral("1"));
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.nummer.toHex().toStdString());
        // Set back so that the fancier found in the first case cannot be mistaken for a result of
        // the later ones, which expect 0.
        AktZüchterID = 0;
        dialoge->meldungen.clear();
        Gerät({}, [&](Daten& d) { d.züchternummer = fall.nummer; });
        Auslesen();
        EXPECT_EQ(AktZüchterID, fall.züchter);
        // An empty text means that the message is not compared, not that none may appear.
        if (!fall.meldung.isEmpty()) {
            EXPECT_EQ(dialoge->letzterText(), fall.meldung);
        }
    }
    // The fancier of club 100 was read: his unit holds no flight data.
    EXPECT_EQ(Zeilen("TmpUhr"), 1);
    // A short number is filled up with blanks on the left, so its digits stay right-aligned.
    EXPECT_EQ(Bediengeraetlesen::Nummernmuster("12"), QStringLiteral("            12"));
}

TEST_F(Bediengeraet, a_unit_that_fails_halfway_leaves_what_it_staged_and_the_window_enabled)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    const QString zeitüberschreitung = QStringLiteral(
        "Zeitüberschreitung beim Lesen der Flugdaten!\nPrüfen Sie die Kommunikation zum "
        "Bediengerät.");
    struct Fall
    {
        const char* name;
        // The fault is tied to the flight data command, so the steps before it succeed and the
        // clock records are already stored when the read breaks off.
        Störung störung;
        QString meldung;
    };
    const Fall fälle[] = {
        {"silent after its clock records",
         {Art::Schweigen, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten},
         zeitüberschreitung},
        {"a NAK to the flight data",
         {Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten},
         QStringLiteral("Beim Lesen der Flugdaten ist ein Fehler aufgetreten!")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The failed read leaves its clock row behind; without this the row of the first case
        // could satisfy the count in the second.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TmpUhr"));
        Gerät({Flugsatz("00000001", "101010", "18", '!')}, {}, {fall.störung});
        Auslesen();
        EXPECT_EQ(dialoge->letzterText(), fall.meldung);
        EXPECT_EQ(Zeilen("TmpUhr"), 1);
        EXPECT_EQ(Zeilen("PlovaDaten"), 0);
        EXPECT_TRUE(anzeige.frei);
        // The time of the last read-out stays unset, since a read that broke off does not count as
        // one.
        EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
    }
}

TEST_F(Bediengeraet, a_ring_of_no_pigeon_rebuilds_the_table_and_prints_the_ring_list)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    // Takes the place of the printer before the read starts and must live until the sheets are
    // checked, because the ring list is printed during the read.
    Testdruckerschutz drucker;
    Gerät({Flugsatz("00000001", "101010", "18", '!'), Flugsatz("00000009", "101010", "18", '!')},
          [](Daten& d) {
              // An entry is ring, country, four digits, year, running number and a letter:
              // 00000009 D 0123 24 0009 M. No pigeon has ring 00000009 yet, which is what sets off
              // the rebuild.
              d.zuordnungstabelle = {"00000001D0123240001W", "00000009D0123240009M"};
          });
    Auslesen();
    EXPECT_EQ(dialoge->texte().value(0),
              QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\n"
                             "Laut Reiseordnung muß die Zuordnungstabelle jetzt ausgedruckt "
                             "werden.\nBereiten Sie den Drucker für den Druckvorgang vor, und "
                             "klicken Sie dann auf <OK>. "));
    // The rebuild has created the missing pigeon for this fancier, and both flight rows stay
    // staged.
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='00000009FF' AND ZüchterID=?", {züchter}), 1);
    EXPECT_EQ(Zeilen("PlovaDaten"), 2);
    ASSERT_EQ(drucker.drucker->blätter.size(), 1);
    EXPECT_TRUE(drucker.drucker->blätter[0].join(u'\n').contains(QStringLiteral("00000009")));
}

TEST_F(Bediengeraet, a_rebuild_that_fails_asks_and_cancel_drops_the_fanciers_rows)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    // A row of an earlier read of the fancier goes with them.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Status) "
                                        "VALUES (?,'00000002FF','*')"),
                         {züchter});
    // The unit falls silent at its table and stays so: Retry asks it again.
    Gerät({Flugsatz("00000009", "101010", "18", '!')}, {},
          {{Art::Schweigen, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle}});
    // Retry makes the read-out open the connection anew, which the silent unit no longer answers.
    // That is why a notice about the connection stands between the two questions, and why the
    // second question names a communication error instead of the time-out.
    dialoge->Antworten({vbRetry, vbCancel});
    Auslesen();
    const QString frage = QStringLiteral(
        "\nEs wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt <Abbrechen> wählen,\n"
        "werden keine Flugdaten von dem Züchter übernommen!");
    EXPECT_EQ(dialoge->texte(),
              (QStringList{"Zeitüberschreitung beim Lesen der Zuordnungstabelle!\nPrüfen Sie die "
                           "Kommunikation zum Bediengerät." +
                               frage,
                           "Zeitüberschreitung beim Herstellen der Verbindung zum "
                           "PLOVA-Bediengerät!\nPrüfen Sie die Kommunikation zum Bediengerät.",
                           "Kommunikationsfehler beim Rekonstruieren!" + frage}));
    // Zero covers both the row staged by this read and the one inserted above: cancelling removes
    // the fancier's rows whatever read they came from.
    EXPECT_EQ(Zeilen("PlovaDaten"), 0);
    EXPECT_TRUE(anzeige.frei);
}

// The length fits, yet an entry is damaged: the complete entry is applied, the damaged one never,
// and the failure is asked about.
TEST_F(Bediengeraet, a_damaged_table_entry_is_never_written_and_the_rebuild_is_asked_about)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    Gerät({Flugsatz("00000001", "101010", "18", '!'), Flugsatz("00000009", "101010", "18", '!')},
          [](Daten& d) {
              // One character changed: the year of the entry of ring 00000001.
              d.zuordnungstabelle = {"00000009D0123240009M", "00000001D01232S0001W"};
          });
    dialoge->Antworten({vbCancel});
    Auslesen();
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!\n"
                          "Es wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt "
                          "<Abbrechen> wählen,\nwerden keine Flugdaten von dem Züchter "
                          "übernommen!"});
    // The intact entry comes first in the unit's table and has been written, although the rebuild
    // as a whole counts as failed.
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='00000009FF' AND LfdNr=9"), 1);
    // Read as it came, the entry would have made the pigeon D 0123 2 1 and given it the ring.
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='00000001FF' AND Jahrgang=24 AND LfdNr=1"), 1);
    // Ring 00000009 is the one pigeon added; a further row would mean that the damaged entry had
    // created a pigeon too.
    EXPECT_EQ(Zeilen("Tauben"), 3);
    // Cancelling drops the row of ring 00000001 as well, though its pigeon was known all along.
    EXPECT_EQ(Zeilen("PlovaDaten"), 0);
}

TEST_F(Bediengeraet, young_birds_only_rebuild_for_a_pigeon_of_an_older_year)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    // A pigeon of year 23 whose ring is already known, so an unknown ring cannot be what starts
    // the rebuild here.
    verband->Taube(züchter, "D", 23, 123, 3, {{"ERing", "00000003FF"}});
    // The unit's table lacks the old pigeon: after the rebuild it is still staged and stays.
    Gerät({Flugsatz("00000003", "101010", "18", '!')},
          [](Daten& d) { d.zuordnungstabelle = {"00000001D0123240001W"}; });
    // Read without the restriction to young birds, the old pigeon is accepted and no rebuild
    // message appears.
    Auslesen(false);
    EXPECT_EQ(dialoge->texte(), QStringList());
    Gerät({Flugsatz("00000003", "101010", "18", '!')},
          [](Daten& d) { d.zuordnungstabelle = {"00000001D0123240001W"}; });
    Auslesen(true);
    EXPECT_TRUE(dialoge->texte().value(0).startsWith(
        QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.")));
    // One row after two reads: the second does not stage the same flight twice.
    EXPECT_EQ(Zeilen("PlovaDaten"), 1);
}

TEST_F(Bediengeraet, every_message_and_every_way_out_find_the_normal_pointer)
{
    const struct
    {
        const char* name;
        std::initializer_list<Störung> störungen;
        QString anfang; // of the last message
    } fälle[] = {
        {"read", {}, QStringLiteral("Gerät von ")},
        {"a NAK to the flight data",
         {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten}},
         QStringLiteral("Beim Lesen der Flugdaten ist ein Fehler aufgetreten!")},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        dialoge->meldungen.clear();
        Gerät({Flugsatz("00000001", "101010", "18", '!')}, {}, fall.störungen);
        Auslesen();
        // One entry for each message, telling whether the busy pointer was showing while it was
        // open.
        const QList<bool> beschäftigt = Zeigerstände(*dialoge);
        EXPECT_TRUE(dialoge->letzterText().startsWith(fall.anfang))
            << dialoge->letzterText().toStdString();
        // Without a message the next check would pass on an empty list and prove nothing. This is
        // also why direct mode stays off here: the good read needs its closing prompt.
        EXPECT_FALSE(beschäftigt.isEmpty());
        EXPECT_FALSE(beschäftigt.contains(true));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Bediengeraet, without_a_word_on_direct_mode_the_reader_follows_the_key)
{
    // The closing prompt's own rule: any number but 0 is direct mode.
    const struct
    {
        const char* wert;
        bool direkt;
    } fälle[] = {{"", false}, {"0", false}, {"1", true}, {"2", true}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.wert);
        Einstellen("Direktmodus", QString::fromLatin1(fall.wert));
        // The default is taken from the key when the options are created, so the key has to be set
        // first. An empty value counts as 0, and 2 is direct mode just as 1 is.
        EXPECT_EQ(Bediengeraetlesen::Optionen{}.direktmodus, fall.direkt);
    }
}
