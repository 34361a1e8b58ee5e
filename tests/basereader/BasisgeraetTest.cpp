#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Lesestand.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Testdrucker.h"

namespace {

const QString Adler = QStringLiteral("05 007 Adler");
// The ending shared by the timeout messages; a refused connection or unlock has other advice or
// none.
const QString Prüfen = QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");

// The collecting window's reader with the two-line reader's switches, on line 2: its own link
// on the serial control of COM2.
class Basisgeraet : public Taubentestumgebung
{
protected:
    void SetUp() override
    {
        Taubentestumgebung::SetUp();
        // The same line number goes into the reader's switches in Lesen; the two must agree.
        leitung.Leitung = 2;
    }
    void TearDown() override
    {
        // Closed before the base fixture is torn down, because the link works through that
        // fixture's `comm`.
        leitung.PortSchließen();
        Taubentestumgebung::TearDown();
    }

    void Lesen(bool jungtauben = false)
    {
        // A failed ASSERT leaves this helper only, not the calling test, whose checks then still
        // run and fail on the missing read.
        ASSERT_TRUE(leitung.PlovaPortOeffnen());
        Bediengeraetlesen::PlovaBG_auslesen(*Datenbank, leitung, anzeige, referenz,
                                            {jungtauben, 2});
    }

    QStringList Gestaged()
    {
        // Sorting by ring makes the comparison independent of the order of insertion. A Null
        // column shows as "Null", an empty one as nothing, so a row without a transponder ends in
        // "|".
        return Zeilen(*Datenbank, QStringLiteral("SELECT Ring,Uhrzeit,Tag,OrtsID,Status,"
                                                 "transponder FROM PlovaDaten ORDER BY Ring"));
    }

    Plovaverbindung leitung{&comm};
};

} // namespace

// The same record is read from four devices that differ only in their answer to the second version
// query. A refused query still stages the row, with the site code Null; an unknown version stages
// nothing and is reported.
TEST_F(Basisgeraet, the_version_of_the_second_query_alone_decides_the_site_code)
{
    struct Fall
    {
        const char* name;
        // Without a value the device refuses the query.
        std::optional<QByteArray> version2;
        QStringList zeilen;
        QStringList texte;
    };
    const QString unbekannt = QStringLiteral(
        "Leitung 2:\nUnbekannte Version von Bediengerät !\nGerät kann nicht ausgelesen werden.");
    const Fall fälle[] = {
        {"current", QByteArray("V5.04 BG-2009 00A1B2C3"), {"00000001FF|101010|25|0003|!|"}, {}},
        {"version 4", QByteArray("V4.0 BG"), {"00000001FF|101010|25|0003|!|"}, {}},
        {"refused", std::nullopt, {"00000001FF|101010|25|Null|!|"}, {}},
        // The first query's version counts for nothing: only 0xC0 is asked.
        {"unknown", QByteArray("X9.9"), {}, {unbekannt}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The cases use the same ring, so a row left from the one before would merge with the new
        // record and hide its result.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        dialoge->meldungen.clear();
        Gerät({Flugsatz("00000001", "101010", "25", '!', "0003")},
              [&](Daten& d) { d.version2 = fall.version2; });
        Lesen();
        EXPECT_EQ(Gestaged(), fall.zeilen);
        EXPECT_EQ(dialoge->texte(), fall.texte);
    }
    // No clock records of a base device.
    EXPECT_EQ(Anzahl(*Datenbank, "TmpUhr"), 0);
    EXPECT_EQ(Anzahl(*Datenbank, "LaufzeitBerechnungen"), 0);
}

// Whatever stage fails, the outcome is the same: one message, no staged row, the time of the last
// read-out untouched and the display released.
TEST_F(Basisgeraet, failures_are_reported_under_the_line_and_stage_nothing)
{
    struct Fall
    {
        const char* name;
        std::function<void(Daten&)> ändern;
        QList<Störung> störungen;
        QString text;
    };
    // Data faults are set through `ändern`, transmission faults through `störungen`. The eleven
    // digits 01230405099 appear in the message grouped as 012 304 05 099. A refused connection
    // adds the hint about the device's mode, a reply that is too short does not.
    const Fall fälle[] = {
        {"no fancier data",
         [](Daten& d) { d.züchternummer = QByteArray(11, '\0'); },
         {},
         "Leitung 2:\nDas angeschlossene Bediengerät enthält keine Züchterdaten!"},
        {"fancier not found",
         [](Daten& d) { d.züchternummer = "01230405099"; },
         {},
         "Leitung 2:\nZüchter 012 304 05 099 nicht in Stammdaten gefunden!\nRekonstruieren Sie "
         "evtl. die Daten des Züchters\nund versuchen Sie dann erneut die Flugdaten "
         "auszulesen."},
        {"no flight records",
         [](Daten& d) { d.flugdaten.clear(); },
         {},
         "Leitung 2:\nIm Bediengerät des Züchters " + Adler + " sind keine Flugdaten vorhanden!"},
        {"silent after the fancier number",
         {},
         {{Art::Schweigen, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten}},
         "Leitung 2:\nZeitüberschreitung beim Lesen der Flugdaten!" + Prüfen},
        {"version query silent",
         {},
         {{Art::Schweigen, Schritt::Befehl, -1, 0, Plova::BefehlVersion2}},
         "Leitung 2:\nZeitüberschreitung bei Versionsabfrage !" + Prüfen},
        {"connect refused",
         {},
         {{Art::NAK, Schritt::Verbinden}},
         "Leitung 2:\nFehler beim Herstellen der Verbindung zum PLOVA-Bediengerät!\nVergewissern "
         "Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht."},
        {"connect reply short",
         [](Daten& d) { d.verbindungsantwortÄnderung = -2; },
         {},
         "Leitung 2:\nFehler beim Herstellen der Verbindung zum PLOVA-Bediengerät!"},
        {"unlock refused",
         {},
         {{Art::NAK, Schritt::Freischalten, 20}},
         "Leitung 2:\nBeim Freischalten des Bediengeräts ist ein Fehler aufgetreten!\n"
         "Vergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht."},
        {"unlock too slow for the whole frame",
         {},
         {{Art::Verzögerung, Schritt::Freischalten, -1, 40}},
         "Leitung 2:\nZeitüberschreitung beim Freischalten des Bediengeräts!" + Prüfen},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // A known time, written anew for each case, makes an unwanted update by the reader
        // visible.
        Lesestand::LetztesAuslesenSchreiben(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        // The device holds a good record unless the case removes it, so an empty staging table is
        // the effect of the failure.
        Gerät({Flugsatz("00000001", "101010", "25", '!')}, fall.ändern, {});
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        Lesen();
        EXPECT_EQ(dialoge->texte(), QStringList{fall.text});
        EXPECT_EQ(Gestaged(), QStringList());
        EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("01.05.2024 08:00:00"));
        EXPECT_TRUE(anzeige.frei);
    }
}

// Ring 1 arrives as basketed, then clocked, then "#": the clocked record replaces the basketed one
// and the later "#" changes nothing. Ring 2 keeps its staged basket row against the "#", and ring
// 3, cut to 68 characters, is dropped with a message while the good records stay.
TEST_F(Basisgeraet, records_merge_by_this_readers_table)
{
    // A damaged record, "#" new and "#" on a staged ring, a basket record without arrival.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,"
                                        "Wettdaten,Status) VALUES (?,'00000002FF','090000','25',"
                                        "?,'*')"),
                         {züchter, QString(34, u'0')});
    Gerät({Flugsatz("00000001", "000000", "00", '*'), Flugsatz("00000001", "101010", "25", '!'),
           Flugsatz("00000002", "080000", "25", '#'),
           Flugsatz("00000003", "101010", "25", '!').left(68),
           Flugsatz("00000001", "121212", "25", '#')});
    Lesen();
    EXPECT_EQ(Gestaged(),
              (QStringList{"00000001FF|101010|25|0009|!|", "00000002FF|090000|25|Null|*|"}));
    EXPECT_EQ(dialoge->texte(), QStringList{"Flugdaten des Züchters: \n" + Adler +
                                            "\nkonnten nicht ordnungsgemäß ausgelesen werden!\n"
                                            "Kontrollieren Sie den Uhrenstreifen!"});
    // Unlike the failures above, a damaged record does not keep the time of the last read-out from
    // being written.
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    EXPECT_EQ(anzeige.zählungen, 1);
    // "#" counts neither as set nor as clocked here.
    const Lesestand::Zähler zähler = Lesestand::Zählen(*Datenbank, false);
    // Ring 1 with "!" counts as set and as clocked, ring 2 with "*" as set alone.
    EXPECT_EQ(zähler.gesetzt, 2);
    EXPECT_EQ(zähler.konstatiert, 1);
}

// Covers the rebuild of the ring assignment from the device's table: first a success that takes a
// ring over from another fancier, then a damaged table, then an empty one.
TEST_F(Basisgeraet, the_rebuild_variant_carries_no_ring_information_and_reports_under_the_line)
{
    const qint32 anderer = verband->Züchter(5, 9, QStringLiteral("Condor"));
    // This pigeon holds the ring that the device's table assigns to number 9 of the fancier being
    // read.
    verband->Taube(anderer, "D", 24, 123, 7, {{"ERing", "00000009FF"}, {"RingInfo", "alt"}});
    // Has to stand before the read, since a successful rebuild prints the ring list.
    Testdruckerschutz drucker;
    Gerät({Flugsatz("00000001", "101010", "25", '!'), Flugsatz("00000009", "101010", "25", '!')},
          [](Daten& d) {
              // An entry has 20 characters: 00000009 is the ring without its FF, then D, 0123, 24,
              // the `LfdNr` 0009 and a final W or M.
              d.zuordnungstabelle = {"00000001D0123240001W", "00000009D0123240009M"};
          });
    Lesen();
    // value(0) yields an empty text when no message came, so the check fails instead of reading
    // outside the list.
    EXPECT_EQ(dialoge->texte().value(0),
              QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\n"
                             "Laut Reiseordnung muß die Zuordnungstabelle jetzt ausgedruckt "
                             "werden.\nBereiten Sie den Drucker für den Druckvorgang vor, und "
                             "klicken Sie dann auf <OK>. "));
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,ERing,RingInfo FROM Tauben "
                                                "WHERE LfdNr=9")),
              QStringList{QString::number(züchter) + "|00000009FF|"});
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='FFFFFFFFFF' AND RingInfo=''"), 1);
    ASSERT_EQ(drucker.drucker->blätter.size(), 1);
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 2);

    // A bad length, or a damaged entry in a length that fits, changes nothing; Retry asks
    // again, Cancel drops the fancier's rows.
    const QString frage = QStringLiteral(
        "\nEs wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt <Abbrechen> wählen,\n"
        "wenden keine Flugdaten von dem Züchter übernommen!");
    const QString lesefehler =
        QStringLiteral("Leitung 2:\nBeim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!");
    // Takes the ring from pigeon 9 again, so that ring 00000009 has no owner and the next reads
    // come to the rebuild once more.
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE LfdNr=9"));
    // Taken after the UPDATE; the comparison below shows that the valid first entry is not applied
    // on its own either.
    const QStringList vorher = Zeilen(*Datenbank, QStringLiteral("SELECT * FROM Tauben"));
    // The first entry has 21 characters, the second the right 20 but a Q where W or M belongs.
    for (const QByteArray& zweiter :
         {QByteArray("00000009D0123240009MX"), QByteArray("00000009D0123240009Q")}) {
        SCOPED_TRACE(zweiter.toStdString());
        dialoge->meldungen.clear();
        Gerät({Flugsatz("00000009", "111111", "25", '!')}, [&](Daten& d) {
            d.zuordnungstabelle = {"00000001D0123240001W", zweiter};
        });
        // Retry reads the table a second time and meets the same fault, so the message is expected
        // twice before Cancel ends it.
        dialoge->Antworten({vbRetry, vbCancel});
        Lesen();
        EXPECT_EQ(dialoge->texte(), (QStringList{lesefehler + frage, lesefehler + frage}));
        EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT * FROM Tauben")), vorher);
        // The two rows staged by the successful read belong to this fancier as well and go with
        // the rest.
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 0);
    }

    // An empty table: its message, the fancier's rows gone, no success and no ring list.
    dialoge->meldungen.clear();
    Gerät({Flugsatz("00000009", "111111", "25", '!')}, [](Daten& d) { d.zuordnungstabelle = {}; });
    Lesen();
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Leitung 2:\nZuordnungstabelle im Bediengerät ist leer!\n"
                          "Flugdaten werden nicht übernommen!"});
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 0);
    // Still the one sheet of the first rebuild: neither the damaged nor the empty table printed
    // anything.
    EXPECT_EQ(drucker.drucker->blätter.size(), 1);
}

// Both reads meet the same device and the same pigeon of year 23, whose ring is known. Without the
// young-bird switch the read passes silently; with it, the older year alone sets off the rebuild.
TEST_F(Basisgeraet, young_birds_only_rebuild_for_a_staged_pigeon_of_an_older_year)
{
    verband->Taube(züchter, "D", 23, 123, 3, {{"ERing", "00000003FF"}});
    Gerät({Flugsatz("00000003", "101010", "25", '!')},
          [](Daten& d) { d.zuordnungstabelle = {"00000001D0123240001W"}; });
    Lesen(false);
    EXPECT_EQ(dialoge->texte(), QStringList());
    // Needed from here on, as the second read is the one that rebuilds and prints.
    Testdruckerschutz drucker;
    Gerät({Flugsatz("00000003", "101010", "25", '!')},
          [](Daten& d) { d.zuordnungstabelle = {"00000001D0123240001W"}; });
    Lesen(true);
    EXPECT_TRUE(dialoge->texte().value(0).startsWith(
        QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.")));
}
