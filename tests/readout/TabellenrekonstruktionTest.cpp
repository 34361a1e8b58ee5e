/*
 * Checks how the table read from a control unit is turned back into rows of Tauben. Tabelle builds
 * the bytes, Lauf runs them through Rekonstruieren, and the tests compare the outcome, the text
 * and the pigeons left in the database. AusAntwort is tested as the step before, which takes the
 * raw reply apart. The cases cover ring forms, rings that change holders, empty and damaged
 * tables, failed replies and a database error.
 */
#include "Tabellenrekonstruktion.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Leseaufzeichnung.h"
#include "Testverband.h"

using namespace Tabellenrekonstruktion;

namespace {

class Rekonstruktion : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        verband = std::make_unique<Testverband>(*Datenbank);
        verband->Verein(5, QStringLiteral("Eigener"));
        züchter = verband->Züchter(5, 7, QStringLiteral("Adler"));
        anderer = verband->Züchter(5, 8, QStringLiteral("Bussard"));
    }

    // Entries of 20 characters joined by TAB, as the unit sends its table.
    static QByteArray Tabelle(std::initializer_list<const char*> einträge)
    {
        QByteArrayList liste;
        for (const char* eintrag : einträge)
            liste << QByteArray(eintrag);
        // No TAB follows the last entry, so n entries make 21 * n - 1 bytes; two give 41.
        return liste.join('\t');
    }
    Ergebnis Lauf(const QByteArray& tabelle, const Schalter& schalter = {})
    {
        return Rekonstruieren(*Datenbank, züchter, tabelle, anzeige, schalter);
    }
    QStringList Tauben()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Land,Jahrgang,Verband,LfdNr,"
                                                 "Geschlecht,ERing,RingInfo FROM Tauben "
                                                 "ORDER BY Land,Jahrgang,Verband,LfdNr"));
    }

    std::unique_ptr<Testverband> verband;
    Leseaufzeichnung anzeige;
    qint32 züchter = 0;
    qint32 anderer = 0;
};

} // namespace

TEST_F(Rekonstruktion, decodes_the_three_ring_forms_and_the_country_letters)
{
    // Eight characters of electronic ring, eleven for country, association, year and number, and
    // one for the sex. D0123190456W splits into D, 0123, 19, 0456 and W; NL201234567M into NL, 20,
    // 1234567 and M; B2100040315W into B, 21, 00040315 and W.
    const Ergebnis ergebnis = Lauf(Tabelle({
        "00a1b2c3D0123190456W", // country letter with association, lower-case ring
        "00A1B2C4X0123190457M", // X and 0 stand for D
        "00A1B2C5D0123190458 ", // a blank sex is the cock's empty text
        "        A0123190459W", // no electronic ring
        "00A1B2C7NL201234567M", // two letters
        "00A1B2C8B2100040315W", // one letter without association
        "        B20123456 7W", // a blank inside the running number is skipped
    }));
    EXPECT_EQ(ergebnis.ausgang, Ausgang::Rekonstruiert);
    const QString z = QString::number(züchter);
    // The stored ring is in upper case with FF added, and ten F stand for no ring. The sex is in
    // lower case, and forms without an association store 0. The rows come sorted by country and
    // year, not in table order.
    EXPECT_EQ(Tauben(),
              (QStringList{z + "|A|19|123|459|w|FFFFFFFFFF|", z + "|B|20|0|1234567|w|FFFFFFFFFF|",
                           z + "|B|21|0|40315|w|00A1B2C8FF|", z + "|D|19|123|456|w|00A1B2C3FF|",
                           z + "|D|19|123|457|m|00A1B2C4FF|", z + "|D|19|123|458||00A1B2C5FF|",
                           z + "|NL|20|0|1234567|m|00A1B2C7FF|"}));
    EXPECT_FALSE(anzeige.balken);
    EXPECT_EQ(anzeige.prozente.last(), 99);
}

TEST_F(Rekonstruktion, takes_rings_from_other_holders_and_moves_pigeons_to_the_fancier)
{
    // The entry's pigeon belongs to another fancier; its ring is held by a third pigeon.
    const qint32 fremd =
        verband->Taube(anderer, "D", 19, 123, 456, {{"ERing", "11111111FF"}, {"RingInfo", "alt"}});
    const qint32 halter = verband->Taube(anderer, "D", 19, 123, 999,
                                         {{"ERing", "22222222FF"}, {"RingInfo", "gelesen"}});
    // A pigeon that keeps its own ring keeps its information.
    const qint32 eigene = verband->Taube(züchter, "D", 19, 123, 500,
                                         {{"ERing", "33333333FF"}, {"RingInfo", "eigen"}});
    // A new pigeon whose ring nobody held gets none.
    EXPECT_EQ(
        Lauf(Tabelle({"22222222D0123190456W", "33333333D0123190500M", "44444444D0123190600M"}))
            .ausgang,
        Ausgang::Rekonstruiert);
    // A missing pigeon gives an empty string through value(0), so the comparison fails instead of
    // reading past the list.
    const auto taube = [&](qint32 id) {
        return Zeilen(*Datenbank,
                      QStringLiteral("SELECT ZüchterID,ERing,RingInfo FROM Tauben WHERE ID=?"),
                      {id})
            .value(0);
    };
    const QString z = QString::number(züchter);
    // Pigeon 456 changes its fancier, loses 11111111FF and gets both ring and information of 999;
    // 999 stays with its own fancier and is left without either.
    EXPECT_EQ(taube(fremd), z + "|22222222FF|gelesen");
    EXPECT_EQ(taube(halter), QString::number(anderer) + "|FFFFFFFFFF|");
    EXPECT_EQ(taube(eigene), z + "|33333333FF|eigen");
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben", "ERing='44444444FF' AND RingInfo=''"), 1);

    // Without taking the information along, the taken ring comes bare.
    Lauf(Tabelle({"33333333D0123190456W"}), {true, false, {}});
    // The information this pigeon got in the first run is cleared as well, and the former holder
    // below does not keep his either.
    EXPECT_EQ(taube(fremd), z + "|33333333FF|");
    EXPECT_EQ(taube(eigene), z + "|FFFFFFFFFF|");
}

TEST_F(Rekonstruktion, an_empty_table_deletes_the_fanciers_staged_rows_only)
{
    // One row for each of two fanciers, so a delete that ignored the fancier would show.
    for (qint32 id : {züchter, anderer})
        Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Status) "
                                            "VALUES (?,'00000001FF','!')"),
                             {id});
    EXPECT_EQ(Lauf({}).ausgang, Ausgang::Leer);
    EXPECT_EQ(dialoge->texte(), QStringList{"Zuordnungstabelle im Bediengerät ist leer!\n"
                                            "Flugdaten werden nicht übernommen!"});
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID FROM PlovaDaten")),
              QStringList{QString::number(anderer)});
}

TEST_F(Rekonstruktion, a_table_cut_short_applies_its_complete_entries_or_fails_whole)
{
    const QByteArray zwei = Tabelle({"00000001D0123190001W", "00000002D0123190002W"});
    const QString lesefehler =
        QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!");
    struct Fall
    {
        const char* name;
        QByteArray tabelle;
        Schalter schalter;
        Ausgang ausgang;
        QString text;
        qint64 tauben;
    };
    // zwei has 41 characters. With TAB and X it has 43, still nearest to two entries of 21, so
    // both can be applied. With TAB and eleven characters it has 53, nearer to three, and the
    // third piece is too short: this ends in the runtime error and leaves no pigeon, even with
    // switches that apply complete entries.
    const Fall fälle[] = {
        {"one character more", zwei + "\tX", {}, Ausgang::Fehler, lesefehler, 2},
        {"one character more, nothing applied",
         zwei + "\tX",
         {false, true, {}},
         Ausgang::Fehler,
         lesefehler,
         0},
        {"a remainder beyond the rounding",
         zwei + "\t00000003D01",
         {},
         Ausgang::Fehler,
         QStringLiteral("Laufzeitfehler 5: Ungültiger Prozeduraufruf oder ungültiges Argument"),
         0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
        const Ergebnis ergebnis = Lauf(fall.tabelle, fall.schalter);
        EXPECT_EQ(ergebnis.ausgang, fall.ausgang);
        EXPECT_EQ(ergebnis.text, fall.text);
        EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), fall.tauben);
    }
}

// The length fits, yet entries are damaged: they are never applied, and the table fails as one
// whose length does not fit.
TEST_F(Rekonstruktion, a_damaged_entry_is_never_applied)
{
    // The good entry follows the damaged one, so a pigeon 2 in the database shows that the work
    // goes on past the damage.
    const QByteArray zweite = "00000002D0123190002W";
    // The last table has 19 + 1 + 20 + 1 = 41 characters, the right length for two entries, so
    // only the contents give the shift away: its second piece starts at character 21 with 0000002D
    // instead of 00000002.
    const struct
    {
        const char* name;
        QByteArray tabelle;
        QStringList angewandt; // `LfdNr` of the pigeons written when complete entries are applied
    } fälle[] = {
        {"a ring that is no hexadecimal number", Tabelle({"1AVB3C17D0123190001W", zweite}), {"2"}},
        {"a country that is a digit", Tabelle({"0000000166013260103W", zweite}), {"2"}},
        {"a year with a letter", Tabelle({"00000001D01231S0001W", zweite}), {"2"}},
        {"a running number with a letter", Tabelle({"00000001D01231900O1W", zweite}), {"2"}},
        {"a sex that is no sex", Tabelle({"00000001D0123190001X", zweite}), {"2"}},
        // The first entry's ring lost a character, one came in after the last: every piece of 21
        // characters is shifted.
        {"a character lost and one too many",
         QByteArray("0000001D0123190001W\t") + zweite + "X",
         {}},
    };
    const QString lesefehler =
        QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!");
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (const Schalter& schalter : {Schalter{}, Klubabschlag}) {
            Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
            const Ergebnis ergebnis = Lauf(fall.tabelle, schalter);
            // Outcome and text are the same under both sets of switches; only the pigeons written
            // may differ.
            EXPECT_EQ(ergebnis.ausgang, Ausgang::Fehler);
            EXPECT_EQ(ergebnis.text, lesefehler);
            EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT LfdNr FROM Tauben")),
                      schalter.vollständigeAnwenden ? fall.angewandt : QStringList());
        }
    }
}

TEST_F(Rekonstruktion, a_reply_that_failed_changes_nothing)
{
    struct Fall
    {
        QByteArray antwort;
        QString text;
    };
    // An empty reply is a communication error here, unlike the empty table given to
    // Rekonstruieren, which ends as Ausgang::Leer.
    const Fall fälle[] = {
        {"Fehler", "Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!"},
        {"TimeOut", "Zeitüberschreitung beim Lesen der Zuordnungstabelle!\n"
                    "Prüfen Sie die Kommunikation zum Bediengerät."},
        {"", "Kommunikationsfehler beim Rekonstruieren!"},
    };
    for (const Fall& fall : fälle) {
        const Ergebnis ergebnis = AusAntwort(*Datenbank, züchter, fall.antwort, anzeige);
        EXPECT_EQ(ergebnis.ausgang, Ausgang::Fehler);
        EXPECT_EQ(ergebnis.text, fall.text);
    }
    // A good reply carries a leading 0 and a closing byte 04 around the table; both have to come
    // off before the 20 characters between them can be read as an entry.
    EXPECT_EQ(
        AusAntwort(*Datenbank, züchter, "0" + Tabelle({"00000001D0123190001W"}) + '\x04', anzeige)
            .ausgang,
        Ausgang::Rekonstruiert);
    // One pigeon in all, so the three failed replies wrote none.
    EXPECT_EQ(Anzahl(*Datenbank, "Tauben"), 1);
}

TEST_F(Rekonstruktion, a_database_failure_leaves_the_pigeons_as_they_were)
{
    verband->Taube(züchter, "D", 19, 123, 1, {{"ERing", "99999999FF"}});
    // Entry 1 only gives an existing pigeon a new ring, which the trigger lets pass; entry 2 needs
    // an insert and fails. The old ring 99999999FF at the end shows that the change of entry 1
    // does not survive the failure.
    Störung(*Datenbank, QStringLiteral("INSERT ON Tauben WHEN NEW.LfdNr=2"));
    const Ergebnis ergebnis = Lauf(Tabelle({"00000001D0123190001W", "00000002D0123190002W"}));
    EXPECT_EQ(ergebnis.ausgang, Ausgang::Fehler);
    EXPECT_TRUE(ergebnis.text.startsWith(QStringLiteral("Laufzeitfehler ")));
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ERing FROM Tauben")),
              QStringList{"99999999FF"});
}
