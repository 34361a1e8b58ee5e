/*
 * Drives Rekonstruieren against a simulated unit and checks the database rows, the message boxes,
 * the bytes received by the unit and the state of the main window afterwards. A test first needs
 * the stock that Bestand writes, then a unit set up by Einheit, then the prepared dialog answers,
 * and only then calls Rebuild. Cases of a table start with NeueDatenbank, so rows and IDs of one
 * case cannot reach the next. The expectations show the order the rebuild keeps: it reads the
 * whole unit, asks its questions and then writes in one piece, so a timeout or a database error
 * leaves the stock as it was.
 */
#include "Rekonstruktion.h"
#include "Befehlstestumgebung.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Testverband.h"

#include <QRegularExpression>

namespace {

using namespace Plova;
using Modell = Bediengerätsimulator::Modell;

// The closing message of a rebuild that reached its end. The expectations for an aborted, empty or
// timed-out run leave it out. The bare word "Rekonstruiert" in expected rows is something else:
// the substitute name stored for a fancier or club whose name is not known.
const QString Rekonstruiert =
    QStringLiteral("Züchterdaten und Taubenzuordnungen wurden rekonstruiert.");
// Follows the timeout messages only. A refused query is reported without it, so the expected texts
// tell the two kinds of failure apart.
const QString Prüfen = QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");
const QString KeinSystem = QStringLiteral("Es wurde kein angeschlossenes System erkannt!");

// The length comes from the terminating zero, so text after an embedded zero byte would be lost.
// That is why the number of the empty unit is built with the fill constructor instead.
QByteArray B(const char* text)
{
    return QByteArray(text);
}

// The association 123 45 with club 6 and the pseudo club 100 of foreign fanciers: Krause (789) with
// his data, Weber (5) with two pigeons (the D ring 0123 98 1234 and a Dutch hen holding the
// electronic ring 1A2B3C4DFF with its ring information), and Leer (791) whose name, serial number
// and coordinates hold no value. The unit belongs to a fancier 790 of club 6 who is not in the
// database yet.
class Rekonstruktionstest : public Befehlstestumgebung
{
protected:
    // The base class goes first, because Bestand writes through db.
    void SetUp() override
    {
        Befehlstestumgebung::SetUp();
        Bestand();
    }

    // A fresh database with the association, for one case of a table.
    void NeueDatenbank()
    {
        // The order matters: Bestand fills the fresh database and also renews krause, weber and
        // leer, whose old values would point at rows of the previous database.
        DatenbankAnlegen();
        Bestand();
    }

    // Writes the stock and remembers the row IDs. The clubs come before the fanciers, who refer to
    // them by number: 6 is a club of the association, 100 collects fanciers from outside.
    void Bestand()
    {
        Testverband v(*db);
        v.Einfügen(QStringLiteral("RV"), {{"KVNr", 123}, {"RVNr", 45}, {"Name", "RV Test"}});
        v.Verein(6, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        krause = v.Züchter(6, 789, QStringLiteral("Krause, Jan"),
                           {{"KV", 123},
                            {"RV", 45},
                            {"Seriennummer", "4711"},
                            {"Länge", 7000000},
                            {"Breite", 50000000}});
        // Weber is given no coordinates and no serial number, and the expected rows show him with
        // 0, 0 and an empty text. Leer below gets explicit null values, shown as "Null". The two
        // kinds of emptiness are thus both in the stock.
        weber = v.Züchter(6, 5, QStringLiteral("Weber"), {{"KV", 123}, {"RV", 45}});
        leer = v.Züchter(6, 791, QString(),
                         {{"KV", 123},
                          {"RV", 45},
                          {"Name", QVariant()},
                          {"Länge", QVariant()},
                          {"Breite", QVariant()},
                          {"Seriennummer", QVariant()}});
        taubeWeber = v.Taube(weber, QStringLiteral("D"), 98, 123, 1234,
                             {{"Geschlecht", ""}, {"ERing", "FFFFFFFFFF"}});
        ringtaube =
            v.Taube(weber, QStringLiteral("NL"), 20, 0, 7654321,
                    {{"Geschlecht", "w"}, {"ERing", "1A2B3C4DFF"}, {"RingInfo", "0491234567890"}});
        // The rebuild sets this global to the fancier it has written. Without the reset, an ID
        // from an earlier run could satisfy a later comparison.
        AktZüchterID = 0;
    }

    // The unit of fancier 01234506790 with its name, serial number, coordinates and a table of
    // two new pigeons, as `ändern` leaves it.
    Bediengerätsimulator& Einheit(std::initializer_list<Störung> störungen = {},
                                  const std::function<void(Daten&)>& ändern = {})
    {
        // The standard data is filled in first and ändern runs last, so a test overrides just the
        // fields it cares about and keeps the rest.
        return Gerät(störungen, [&](Daten& d) {
            // Read as 0123, 45, 06 and 790: association 123 45, club 6, fancier 790. The tests
            // vary single groups of it, for instance 01234508790 for club 8.
            d.züchternummer = "01234506790";
            // Padded with blanks to a fixed width, as the unit holds it. The database receives the
            // name without the trailing blanks.
            d.name = "Neu, Otto           ";
            d.seriennummer = "0000012345";
            // Two numbers separated by a tab. They are stored multiplied by ten: 00812345 becomes
            // the longitude 8123450 and 05123456 the latitude 51234560.
            d.koordinaten = B("00812345\t05123456\x04");
            // An entry has 20 characters: 8 for the electronic ring and 12 for the pigeon.
            // ABCD0001 D 0123 25 1001 w is ring ABCD0001, country D, association 123, year 25,
            // number 1001, hen. The Dutch entry has a blank ring, no association, year 25, number
            // 1234567 and a blank sex. A ring is stored with FF appended, a blank one as
            // FFFFFFFFFF.
            d.zuordnungstabelle = {"ABCD0001D0123251001w", "        NL251234567 "};
            if (ändern)
                ändern(d);
        });
    }

    // The result says whether a unit was recognised, not whether anything was written: it is also
    // true after a timeout, an abort or a database error.
    bool Rebuild() { return Rekonstruieren(*db, verbindung); }

    // The default condition 1 holds for every row. The condition is put into the SQL text as it
    // stands, so it has to be a complete expression.
    QStringList Züchter(const QString& bedingung = QStringLiteral("1"))
    {
        return Zeilen(*db, QStringLiteral("SELECT KV,RV,VNr,FremdVerein,ZNr,Name,Länge,Breite,"
                                          "Seriennummer FROM Züchter WHERE %1 ORDER BY ID")
                               .arg(bedingung));
    }
    // Ordering by ID puts newly inserted pigeons behind the existing ones, which lets a test
    // compare with the earlier list plus the new rows.
    QStringList Tauben()
    {
        return Zeilen(*db, QStringLiteral("SELECT ZüchterID,Land,Jahrgang,Verband,LfdNr,"
                                          "Geschlecht,ERing,RingInfo FROM Tauben ORDER BY ID"));
    }
    // The row ID of fancier 790, who is missing from the stock. It is meaningful only after a
    // rebuild that has created him.
    qint32 Neuer() const
    {
        return db->Einzelwert(QStringLiteral("SELECT ID FROM Züchter WHERE ZNr=790")).toInt();
    }

    // Every query of a current unit in order, after the recognition's connect.
    QByteArray Alles() const
    {
        return B("\xF7") + Befehle({B("\xF9"), B("\xF5"), B("\xFF"), B("\xFA"), B("\xFF"),
                                    B("\xC2"), B("\xF3")});
    }

    // Row IDs, not fancier numbers: krause is the ID of the fancier with number 789.
    qint32 krause = 0, weber = 0, leer = 0, taubeWeber = 0, ringtaube = 0;
};

using Einheitsrekonstruktion = Rekonstruktionstest;

// Runs the rebuild twice on the same database: first fancier 790 is created, then the unit is read
// again in direct mode, where he is already known.
TEST_P(Einheitsrekonstruktion, a_new_fancier_with_transponder_and_pigeons_from_a_current_unit)
{
    Einheit();
    // Taken before the rebuild, so the later comparison also proves that Weber's two pigeons were
    // left alone.
    const QStringList taubenVorher = Tauben();

    EXPECT_TRUE(Rebuild());

    // Compared as hex, because the command bytes are not printable and a failure would otherwise
    // be unreadable.
    EXPECT_EQ(Empfangen(int(Alles().size())).toHex(), Alles().toHex());
    EXPECT_EQ(dialoge->texte(), QStringList({Rekonstruiert}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    const qint32 id = Neuer();
    EXPECT_EQ(Züchter(QStringLiteral("ZNr=790")),
              QStringList({"123|45|6|0|790|Neu, Otto|8123450|51234560|0000012345"}));
    // The transponder row hangs on the new fancier's ID. The version keeps its trailing blank
    // here, unlike the name, which is trimmed.
    EXPECT_EQ(Zeilen(*db, QStringLiteral("SELECT ZID,Transponder,Version FROM BGTransponder")),
              QStringList({QString::number(id) + "|00A1B2C3|V5.04 BG-2009 "}));
    const QString z = QString::number(id);
    // The new pigeons get no ring information, hence Null in the last column. The blank sex of the
    // Dutch pigeon becomes an empty text, and its missing association becomes 0.
    EXPECT_EQ(Tauben(), taubenVorher + QStringList({z + "|D|25|123|1001|w|ABCD0001FF|Null",
                                                    z + "|NL|25|0|1234567||FFFFFFFFFF|Null"}));
    // The rebuilt fancier becomes the current one, both in the global and in the tag of the main
    // window.
    EXPECT_EQ(AktZüchterID, id);
    EXPECT_EQ(hauptfenster.tag, z);
    EXPECT_GE(hauptfenster.listenLadungen, 1);
    const QString bereit = QStringLiteral("Bereit");
    // Each step sets its own text and goes back to "Bereit" before the next one starts. The
    // comparison covers the whole sequence, so an additional or missing text fails as well.
    EXPECT_EQ(hauptfenster.statustexte,
              QStringList({QStringLiteral("Systemerkennung...  "), bereit,
                           QStringLiteral("Züchternummer wird gelesen...  "), bereit,
                           QStringLiteral("Version wird abgeftagt...  "), bereit,
                           QStringLiteral("Züchtername wird abgefragt...  "), bereit,
                           QStringLiteral("Seriennummer wird abgefragt...  "), bereit,
                           QStringLiteral("Schlagkoordinaten werden abgefragt...  "), bereit,
                           QStringLiteral("Zuordnungstabelle wird abgefragt...  "), bereit}));
    // The count received shows on the panel, which is then emptied and fills again.
    EXPECT_TRUE(hauptfenster.balkentexte.contains(QStringLiteral("Empfangen: 2")));
    EXPECT_EQ(hauptfenster.balkentexte.last(), QString());
    EXPECT_EQ(hauptfenster.füllart, 1);
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
    Aufgeräumt();

    // Direct mode: the woken unit, the same rebuild, the fancier now known.
    Einheit();
    Direktmodus();
    // The first run's message is dropped and a single Yes is prepared, for the question about the
    // known fancier. The pigeons in the table belong to him by now, so no question about an owner
    // is due.
    dialoge->meldungen.clear();
    dialoge->Antworten({vbYes});
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(dialoge->letzterText(), Rekonstruiert);
    EXPECT_TRUE(gerät->Protokoll().isEmpty());
    Aufgeräumt();
}

// Walks through the decisions taken before the pigeons: which number the unit holds, whether that
// fancier exists, and whether the version is known. An empty number or a zero for club or fancier
// ends the rebuild; an existing fancier is touched only after Yes.
TEST_P(Einheitsrekonstruktion, the_owner_and_the_version_decide_what_is_written)
{
    // Just the end of the question, since its beginning names the fancier. The messages are
    // matched by part for this reason.
    const QString vorhanden = QStringLiteral("ist bereits in Stammdaten vorhanden.");
    const QString null = QStringLiteral("Vereins- oder Züchternummer im Bediengerät ist gleich "
                                        "Null !!!\nGerät kann nicht rekonstruiert werden.");
    // With an unknown version no details are asked. A new fancier then gets the name
    // "Rekonstruiert", coordinates 0 and the serial number, while a known one keeps all his data;
    // the pigeons are taken over in both cases. The number 09990107001 belongs to association 999
    // 1, club 7, fancier 1, so he is filed under club 100 with 7 as his foreign club.
    const struct
    {
        const char* name;
        QByteArray nummer;
        // Without a value the unit stays the current model that Einheit provides.
        std::optional<Modell> modell;
        QList<int> antworten;
        // True in every row, even where the rebuild writes nothing, because a unit did answer.
        bool erkannt;
        QStringList texte;     // the last message first... every message, a question by part
        const char* bedingung; // the fancier rows compared
        QStringList züchter;
        // The stock has none. The current unit adds one when its fancier is written; version 4 and
        // the unknown version add none.
        int transponder; // rows afterwards
        // The stock has 2 pigeons and the standard table brings 2 more, so 4 means the table was
        // taken over and 2 that the rebuild stopped before it.
        int tauben;      // rows afterwards
    } fälle[] = {
        {"an empty unit",
         QByteArray(11, '\0'),
         {},
         {},
         true,
         {"Das angeschlossene Bediengerät enthält keine Züchterdaten!"},
         "1=1",
         {"123|45|6|0|789|Krause, Jan|7000000|50000000|4711", "123|45|6|0|5|Weber|0|0|",
          "123|45|6|0|791|Null|Null|Null|Null"},
         0,
         2},
        {"club 0", "01234500790", {}, {}, true, {null}, "ZNr=790", {}, 0, 2},
        {"fancier 0", "01234506000", {}, {}, true, {null}, "ZNr=0", {}, 0, 2},
        {"a known fancier, No",
         "01234506789",
         {},
         {vbNo},
         true,
         {vorhanden},
         "ZNr=789",
         {"123|45|6|0|789|Krause, Jan|7000000|50000000|4711"},
         0,
         2},
        {"a known fancier, Yes, version 4",
         "01234506789",
         Modell::Version4,
         {vbYes},
         true,
         {vorhanden, Rekonstruiert},
         "ZNr=789",
         {"123|45|6|0|789|Neu, Otto|8123450|51234560|0000012345"},
         0,
         4},
        {"an unknown version: a new fancier",
         "01234506790",
         Modell::Unbekannt,
         {},
         true,
         {Rekonstruiert},
         "ZNr=790",
         {"123|45|6|0|790|Rekonstruiert|0|0|0000012345"},
         0,
         4},
        {"an unknown version: a known fancier unchanged",
         "01234506789",
         Modell::Unbekannt,
         {vbYes},
         true,
         {vorhanden, Rekonstruiert},
         "ZNr=789",
         {"123|45|6|0|789|Krause, Jan|7000000|50000000|4711"},
         0,
         4},
        {"a fancier of another association",
         "09990107001",
         {},
         {},
         true,
         {Rekonstruiert},
         "KV=999",
         {"999|1|100|7|1|Neu, Otto|8123450|51234560|0000012345"},
         1,
         4},
        {"empty fields of a known fancier filled",
         "01234506791",
         {},
         {vbYes},
         true,
         {vorhanden, Rekonstruiert},
         "ZNr=791",
         {"123|45|6|0|791|Neu, Otto|8123450|51234560|0000012345"},
         1,
         4},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        NeueDatenbank();
        dialoge->meldungen.clear();
        Einheit({}, [&](Daten& d) {
            d.züchternummer = fall.nummer;
            if (fall.modell)
                Bediengerätsimulator::ModellSetzen(d, *fall.modell);
        });
        dialoge->antworten.append(fall.antworten);

        EXPECT_EQ(Rebuild(), fall.erkannt);

        // Fatal on purpose: the loop below indexes the messages by the expected count and would
        // run past the end if fewer had appeared.
        ASSERT_EQ(dialoge->meldungen.size(), fall.texte.size())
            << dialoge->texte().join('|').toStdString();
        for (int i = 0; i < fall.texte.size(); ++i)
            EXPECT_TRUE(dialoge->meldungen[i].text.contains(fall.texte[i]))
                << dialoge->meldungen[i].text.toStdString();
        EXPECT_EQ(Züchter(QString::fromLatin1(fall.bedingung)), fall.züchter);
        EXPECT_EQ(Anzahl(*db, QStringLiteral("BGTransponder")), fall.transponder);
        EXPECT_EQ(Anzahl(*db, QStringLiteral("Tauben")), fall.tauben);
        Aufgeräumt();
    }
    // The foreign fancier's club is not created; a missing club of the own association is.
    EXPECT_EQ(Anzahl(*db, QStringLiteral("Vereine"), QStringLiteral("VNr=7")), 0);
    // Club 8 lies in association 123 45 but is not in the stock. It is created under the
    // substitute name, as the unit supplies only its number.
    NeueDatenbank();
    Einheit({}, [](Daten& d) { d.züchternummer = "01234508790"; });
    dialoge->meldungen.clear();
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(Zeilen(*db, QStringLiteral("SELECT VNr,Name FROM Vereine WHERE VNr=8")),
              QStringList({"8|Rekonstruiert"}));
    // A quote in the unit's name and serial number is stored as read.
    NeueDatenbank();
    // Put into an SQL text between plain quotes, this name would end the literal at its first
    // apostrophe and turn the rest into SQL.
    Einheit({}, [](Daten& d) {
        d.name = "O'Neil', Jan') --   ";
        d.seriennummer = "12'45";
    });
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(Züchter(QStringLiteral("ZNr=790")),
              QStringList({"123|45|6|0|790|O'Neil', Jan') --|8123450|51234560|12'45"}));
    // Coordinates 0 from the unit keep the stored ones.
    NeueDatenbank();
    // Both numbers are 0 here, padded with blanks. Krause keeps 7000000 and 50000000, while his
    // name and serial number are still replaced by those of the unit.
    Einheit({}, [](Daten& d) {
        d.züchternummer = "01234506789";
        d.koordinaten = B("0       \t0       \x04");
    });
    dialoge->Antworten({vbYes});
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(Züchter(QStringLiteral("ZNr=789")),
              QStringList({"123|45|6|0|789|Neu, Otto|7000000|50000000|0000012345"}));
}

// Covers a unit that is silent while connecting and one that gives no answer in direct mode. Both
// return false, and the first is checked to raise no message box of its own. One picture of the
// database, taken before both runs, serves for the comparison.
TEST_P(Einheitsrekonstruktion, no_unit_answering_is_no_unit_and_nothing_is_written)
{
    const QStringList vorher = ZeilenAbbild(*db);
    Einheit({{Art::Schweigen, Schritt::Verbinden}});
    EXPECT_FALSE(Rebuild());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Aufgeräumt();

    Einheit({{Art::Schweigen, Schritt::Antwort}});
    Direktmodus();
    EXPECT_FALSE(Rebuild());
    EXPECT_EQ(ZeilenAbbild(*db), vorher);
    Aufgeräumt();
}

// A table that was read badly does not cost the fancier: he is written even after Abort or with an
// empty table, and only the pigeons depend on the answer. Ignore takes the entries that are whole
// and adds a warning to check the assignments by hand. This differs from a timeout in the same
// query, after which nothing is written.
TEST_P(Einheitsrekonstruktion, the_table_read_badly_is_retried_aborted_or_ignored)
{
    const QString schlecht = QStringLiteral("Zuordnungstabelle wurde nicht ordnungsgemäß "
                                            "ausgelesen!\nVorgang muß evtl. wiederholt werden.");
    const QString manuell =
        QStringLiteral("Zuordnungen des Züchters mussen manuell kontrolliert werden!");
    const QString leer = QStringLiteral("Zuordnungstabelle im Bediengerät ist leer.");
    // For the lost character, the entries have 19 and 21 characters, together 40 like two whole
    // ones, so the length alone does not show the damage. The refusal in the last row is tied to
    // the first table query by its final 1; the retry therefore reads the whole table, which makes
    // two queries and one new pigeon.
    const struct
    {
        const char* name;
        QList<QByteArray> tabelle;
        QList<Störung> störungen;
        QList<int> antworten;
        QStringList texte;
        int neueTauben;
        int abfragen; // of the table
    } fälle[] = {
        {"empty", {}, {}, {}, {leer}, 0, 1},
        // A blank inside the digits, as the unit may hold a ring, is skipped: the table is whole.
        {"a blank inside a running number",
         {"ABCD0001D0123251001w", "        B25123456 7w"},
         {},
         {},
         {Rekonstruiert},
         2,
         1},
        {"of 30 characters, Abort",
         {"ABCD0001D0123251001w", "NL25123"},
         {},
         {vbAbort},
         {schlecht},
         0,
         1},
        {"of 30 characters, Ignore: the one entry",
         {"ABCD0001D0123251001w", "NL25123"},
         {},
         {vbIgnore},
         {schlecht, manuell, Rekonstruiert},
         1,
         1},
        // The length fits, yet an entry is damaged: it is never written.
        {"a wrong character in a year, Ignore: the complete entry",
         {"ABCD0001D0123251001w", "ABCD0002D01232S1002w"},
         {},
         {vbIgnore},
         {schlecht, manuell, Rekonstruiert},
         1,
         1},
        {"a country that is a digit, Retry and Abort",
         {"ABCD0001D0123251001w", "ABCD000266013260103w"},
         {},
         {vbRetry, vbAbort},
         {schlecht, schlecht},
         0,
         2},
        // A character lost from the first entry's ring, one too many after the last.
        {"a character lost and one too many, Ignore: the entry after it",
         {"ABCD001D0123251001w", "        NL251234567 X"},
         {},
         {vbIgnore},
         {schlecht, manuell, Rekonstruiert},
         1,
         1},
        // A refusal first, then the whole table.
        {"refused, Retry",
         {"ABCD0001D0123251001w"},
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlZuordnungstabelle, 1}},
         {vbRetry},
         {QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!"), schlecht,
          Rekonstruiert},
         1,
         2},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        NeueDatenbank();
        dialoge->meldungen.clear();
        Einheit({}, [&](Daten& d) { d.zuordnungstabelle = fall.tabelle; });
        // Added one by one, because Einheit takes an initializer list, which cannot be made from a
        // list known only at run time.
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        dialoge->antworten.append(fall.antworten);

        EXPECT_TRUE(Rebuild());

        EXPECT_EQ(dialoge->texte(), fall.texte);
        // The fancier is written in every case.
        EXPECT_EQ(Züchter(QStringLiteral("ZNr=790")).size(), 1);
        // The 2 are Weber's pigeons from the stock, which no table of these cases mentions.
        EXPECT_EQ(Anzahl(*db, QStringLiteral("Tauben")), 2 + fall.neueTauben);
        // 0xF3 is the table query, so its count among the received bytes shows whether Retry
        // really asked the unit again.
        EXPECT_EQ(gerät->Empfangen().count(B("\xF3")), fall.abfragen);
        Aufgeräumt();
    }
}

// Two separate questions can arise for one entry: whether the pigeon changes its owner and, only
// if it does, whether a ring held by another pigeon moves to it. The questions show the sex w from
// the table, although the stock has none for the D pigeon.
TEST_P(Einheitsrekonstruktion, pigeons_of_other_fanciers_and_rings_held_elsewhere_are_asked_about)
{
    const QString besitz = QStringLiteral(
        "Taube  D0123981234w gehört bereits dem Züchter 06 005 Weber\nSoll diese Taube jetzt "
        "dem Züchter 06 790 Neu, Otto gehören?\n\nDrücken Sie auf <Abbrechen> um diese "
        "Kontrolle auszuschalten,\nund somit alle Tauben aus dem Gerät zu übernehmen.");
    const QString ring = QStringLiteral(
        "Ring 1A2B3C4DFF ist bereits der Taube NL20  7654321w\nvom Züchter 06 005 Weber "
        "zugeordnet!\nSoll dieser Ring jetzt der Taube 00123 98 1234w\nvom Zücher 06 790 Neu, "
        "Otto zugeordnet werden?\n\nDrücken Sie auf <Nein> , um die Taube mit Ring FFFFFFFFFF "
        "zu übernehmen.\nDrücken Sie auf <Abbrechen> um diese Kontrolle auszuschalten,\nund "
        "somit alle Ringzuordnungen aus dem Gerät zu übernehmen.");
    // The leading blank belongs to the replaced text: a country fills two places, so " D" gives
    // way to "NL". The hen's number 7654321 appears with a leading zero in this question.
    const QString besitzHenne =
        QString(besitz).replace(QStringLiteral(" D0123981234w"), QStringLiteral("NL2007654321w"));
    // Weber's D pigeon with the ring of his Dutch hen, then the hen herself without a ring in
    // the table, then a new pigeon that takes nothing over.
    const QList<QByteArray> tabelle = {"1A2B3C4DD0123981234w", "        NL207654321w",
                                       "ABCD0001D0123251001w"};
    // After three times Yes, the D pigeon gets 1A2B3C4DFF with its information 0491234567890, and
    // the hen is left with FFFFFFFFFF and an empty information. With No for the owner, the ring
    // question does not come up, since the pigeon is not taken over. Cancel applies to all later
    // owner questions, so the hen moves to fancier 790 unasked.
    const struct
    {
        const char* name;
        QList<int> antworten;
        QStringList fragen;
        QStringList tauben; // owner, ring and ring information of each, in table order
    } fälle[] = {
        {"owner Yes, ring Yes: the ring and its information move",
         {vbYes, vbYes, vbYes},
         {besitz, ring, besitzHenne},
         {"NEU|1A2B3C4DFF|0491234567890", "NEU|FFFFFFFFFF|", "NEU|ABCD0001FF|Null"}},
        {"owner No: both stay as they are",
         {vbNo, vbNo},
         {besitz, besitzHenne},
         {"WEBER|FFFFFFFFFF|Null", "WEBER|1A2B3C4DFF|0491234567890", "NEU|ABCD0001FF|Null"}},
        // Cancel moves every later pigeon without a question; No keeps the ring with the hen,
        // which then loses it as the table says, keeping her ring information.
        {"owner Cancel, ring No",
         {vbCancel, vbNo},
         {besitz, ring},
         {"NEU|FFFFFFFFFF|Null", "NEU|FFFFFFFFFF|0491234567890", "NEU|ABCD0001FF|Null"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        NeueDatenbank();
        Einheit({}, [&](Daten& d) { d.zuordnungstabelle = tabelle; });
        dialoge->meldungen.clear();
        dialoge->antworten.append(fall.antworten);

        EXPECT_TRUE(Rebuild());

        EXPECT_EQ(dialoge->texte(), fall.fragen + QStringList({Rekonstruiert}));
        // The first box is the owner question in every case; its Cancel button is what switches
        // the check off.
        EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNoCancel);
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        QStringList tauben = Zeilen(*db, QStringLiteral("SELECT ZüchterID,ERing,RingInfo FROM "
                                                        "Tauben ORDER BY ID"));
        // IDs are given by the database, so they are replaced by words before comparing. The
        // anchor and the closing bar make sure that only a complete ID in the first column
        // matches, not the start of a longer one or digits in a ring.
        tauben.replaceInStrings(QRegularExpression(QStringLiteral("^%1\\|").arg(weber)),
                                QStringLiteral("WEBER|"));
        tauben.replaceInStrings(QRegularExpression(QStringLiteral("^%1\\|").arg(Neuer())),
                                QStringLiteral("NEU|"));
        EXPECT_EQ(tauben, fall.tauben);
        Aufgeräumt();
    }
}

// A query that gets no complete reply in time ends the whole rebuild, whichever item it was for.
// Since even the failing table query, the last one, leaves the database unchanged, the fancier
// cannot have been written before all reading was done.
TEST_P(Einheitsrekonstruktion, a_silent_slow_or_cut_off_query_ends_in_its_message_writing_nothing)
{
    // The serial number fails at its second query, because a first one runs earlier, apart from
    // the details. That earlier value is the one stored when the version is not recognised.
    const struct
    {
        const char* name;
        quint8 befehl;
        int mal; // the how-many-th of its command
        const char* zeit;
    } abfragen[] = {
        {"fancier number", BefehlZuechternummer, 1,
         "Zeitüberschreitung beim Lesen der Züchternummer!"},
        {"name", BefehlZuechtername, 1, "Zeitüberschreitung beim Lesen des Züchternamen!"},
        {"serial number", BefehlSeriennummer, 2, "Zeitüberschreitung beim Lesen der Seriennummer!"},
        {"coordinates", BefehlKoordinaten, 1,
         "Zeitüberschreitung beim Lesen der Schlagkoordinaten!"},
        {"table", BefehlZuordnungstabelle, 1,
         "Zeitüberschreitung beim Lesen der Zuordnungstabelle!"},
    };
    for (const auto& abfrage : abfragen) {
        const int b = abfrage.befehl;
        // Silent from the query on, a gap of more than a second inside its reply, cut off in
        // the middle of it.
        const Störung störungen[] = {
            {Art::Schweigen, Schritt::Befehl, -1, 0, b, abfrage.mal},
            {Art::Verzögerung, Schritt::Befehl, 3, Langsam, b, abfrage.mal},
            {Art::Abschneiden, Schritt::Befehl, -1, 5, b, abfrage.mal}};
        for (const Störung& störung : störungen) {
            SCOPED_TRACE(std::string(abfrage.name) + " " + std::to_string(int(störung.art)));
            NeueDatenbank();
            // Taken anew in each round, as the database has just been replaced.
            const QStringList vorher = ZeilenAbbild(*db);
            Einheit({störung});
            dialoge->meldungen.clear();

            EXPECT_TRUE(Rebuild());

            EXPECT_EQ(dialoge->texte(), QStringList({QString::fromUtf8(abfrage.zeit) + Prüfen}));
            EXPECT_EQ(ZeilenAbbild(*db), vorher);
            Aufgeräumt();
        }
    }

    // The version: only when the second query fails as well.
    NeueDatenbank();
    // The first version query is garbled and the second stays silent. Exactly one message is
    // expected, so the failure of the first alone is not reported.
    Einheit({{Art::Verstümmeln, Schritt::Befehl, -1, 0, BefehlVersion},
             {Art::Schweigen, Schritt::Befehl, -1, 0, BefehlVersion2}});
    dialoge->meldungen.clear();
    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Zeitüberschreitung bei Versionsabfrage!") + Prüfen}));
    EXPECT_EQ(Anzahl(*db, QStringLiteral("Züchter"), QStringLiteral("ZNr=790")), 0);
    Aufgeräumt();
}

// A refusal is an answer, so unlike a timeout it costs only the item asked for. Without the
// fancier number there is nobody to write to, and the rebuild stops; a number of the wrong length
// counts as refused.
TEST_P(Einheitsrekonstruktion, a_refused_query_goes_on_without_its_item_but_the_owners_stops)
{
    const struct
    {
        const char* name;
        QList<Störung> störungen;
        QStringList texte;
        // A refused item of a new fancier is stored empty: an empty name, an empty serial number
        // or coordinates 0. The substitute name "Rekonstruiert" appears only when the version is
        // unknown. Refusing the second serial number query leaves the field empty even though the
        // first one was answered.
        QStringList züchter; // fancier 790 afterwards
    } fälle[] = {
        {"fancier number",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlZuechternummer}},
         {"Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"},
         {}},
        {"a fancier number of the wrong length",
         {{Art::Auslassen, Schritt::Befehl, 3, 0, BefehlZuechternummer}},
         {"Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"},
         {}},
        {"name",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlZuechtername}},
         {"Beim Lesen des Züchternamen ist ein Fehler aufgetreten!", Rekonstruiert},
         {"123|45|6|0|790||8123450|51234560|0000012345"}},
        {"second serial number query",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlSeriennummer, 2}},
         {"Beim Lesen der Seriennummer ist ein Fehler aufgetreten!", Rekonstruiert},
         {"123|45|6|0|790|Neu, Otto|8123450|51234560|"}},
        {"coordinates",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlKoordinaten}},
         {"Beim Lesen der Schlagkoordinaten ist ein Fehler aufgetreten!", Rekonstruiert},
         {"123|45|6|0|790|Neu, Otto|0|0|0000012345"}},
        // Silent: the version is not recognised, and no details are asked.
        {"both version queries",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlVersion},
          {Art::NAK, Schritt::Befehl, 3, 0, BefehlVersion2}},
         {Rekonstruiert},
         {"123|45|6|0|790|Rekonstruiert|0|0|0000012345"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        NeueDatenbank();
        Einheit();
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        dialoge->meldungen.clear();

        EXPECT_TRUE(Rebuild());

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(Züchter(QStringLiteral("ZNr=790")), fall.züchter);
        Aufgeräumt();
    }
}

// The error is tied to running number 1234567, the second entry of the standard table. By then the
// fancier and pigeon 1001 have been dealt with, so an unchanged database shows that they are
// undone together with the failed row. The leading colons select the global helper for database
// errors instead of the type of the same name that describes faults of the unit.
TEST_P(Einheitsrekonstruktion, a_database_failure_among_the_pigeons_leaves_the_database_as_it_was)
{
    ::Störung(*db, QStringLiteral("INSERT ON Tauben WHEN NEW.LfdNr=1234567"));
    const QStringList vorher = ZeilenAbbild(*db);
    Einheit();

    EXPECT_TRUE(Rebuild());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler 3000 ist aufgetreten!")))
        << dialoge->letzterText().toStdString();
    EXPECT_TRUE(
        dialoge->letzterText().endsWith(QStringLiteral("\nDie Datenbank bleibt unverändert.")));
    EXPECT_EQ(ZeilenAbbild(*db), vorher);
    // The list reloaded once, after the rollback: nothing of the rebuild is shown before its
    // commit.
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
    // The progress display is brought to its end after a failure too, so the panel does not stay
    // half filled.
    EXPECT_EQ(hauptfenster.läufe.last(), 100);
    Aufgeräumt();
}

// Every question of the rebuild waits while the program holds no write lock: another program
// (without a busy wait) writes at each box. A ring it gives another pigeon meanwhile, which
// the rebuild would have had to ask about, stops the rebuild with nothing of it written.
TEST_P(Einheitsrekonstruktion, another_program_writes_while_each_question_waits)
{
    const QString nichtAktuell =
        QStringLiteral("Daten sind nicht mehr aktuell!\nVorgang wird abgebrochen.");
    // Weber's D pigeon with the ring of his Dutch hen, then a new pigeon with a free ring.
    const QList<QByteArray> tabelle = {"1A2B3C4DD0123981234w", "ABCD0001D0123251001w"};
    const struct
    {
        const char* name;
        QByteArray nummer;
        QList<int> antworten;
        QString fremd; // what the other program writes at the first box
        QStringList anfänge;
        // Counts what the rebuild gave the fancier: in the second case Weber's D pigeon, taken
        // over, and the new pigeon, hence 2. The pigeon written by the other program is not
        // included.
        int neueTauben; // of the fancier afterwards
    } fälle[] = {
        {"a known fancier, No", "01234506789", {vbNo}, {}, {"Züchter 06 789"}, 0},
        {"a known fancier, Yes, and both pigeon questions",
         "01234506789",
         {vbYes, vbYes, vbYes},
         {},
         {"Züchter 06 789", "Taube  D0123981234w", "Ring 1A2B3C4DFF", Rekonstruiert},
         2},
        {"a new fancier, the free ring taken meanwhile",
         "01234506790",
         {vbYes, vbYes},
         QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, ERing) "
                        "VALUES (%1, 'B', 20, 0, 99, 'ABCD0001FF')"),
         {"Taube  D0123981234w", "Ring 1A2B3C4DFF", nichtAktuell},
         0},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        NeueDatenbank();
        db->VorausprotokollFühren();
        // Must exist before the first box opens, because the other program writes one row into it
        // at each box.
        db->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
        const QStringList vorher = Tauben();
        Einheit({}, [&](Daten& d) {
            d.züchternummer = fall.nummer;
            d.zuordnungstabelle = tabelle;
        });
        Fremdprogramm anderes(db->Pfad());
        QStringList geschrieben;
        // Runs while a box is open, before its answer is returned. At the first box it also
        // executes the case's own statement, with Krause's ID as owner; the still empty list marks
        // that first call.
        dialoge->vorAntwort = [&](const QString& text) {
            if (geschrieben.isEmpty() && !fall.fremd.isEmpty())
                geschrieben << anderes.Ausführen(fall.fremd.arg(krause));
            geschrieben << anderes.BeiDerBoxSchreiben(text, 30);
        };
        dialoge->meldungen.clear();
        dialoge->antworten.append(fall.antworten);

        EXPECT_TRUE(Rebuild());

        const QStringList texte = dialoge->texte();
        ASSERT_EQ(texte.size(), fall.anfänge.size()) << texte.join('|').toStdString();
        for (int i = 0; i < texte.size(); ++i)
            EXPECT_TRUE(texte[i].startsWith(fall.anfänge[i])) << texte[i].toStdString();
        // The const view keeps the loop from detaching the list, which would copy it.
        for (const QString& zeile : std::as_const(geschrieben))
            EXPECT_TRUE(zeile.endsWith(QStringLiteral("ok"))) << zeile.toStdString();
        // One row for each box proves that no write was turned away by a lock while a question
        // waited.
        EXPECT_EQ(db->Einzelwert(QStringLiteral("SELECT Count(*) FROM Fremd")).toInt(),
                  texte.size());
        const QStringList nachher = Tauben();
        // Compares just the rows that existed before; the other program's pigeon has a higher ID
        // and falls outside the slice. They stay equal only where nothing was taken over, since a
        // takeover changes the owner of Weber's D pigeon.
        EXPECT_EQ(nachher.mid(0, vorher.size()) == vorher, fall.neueTauben == 0);
        // Krause owns no pigeon in the stock. In the last case the expected count is 0 + 1:
        // nothing from the rebuild, one from the other program.
        EXPECT_EQ(Anzahl(*db, QStringLiteral("Tauben"), QStringLiteral("ZüchterID=%1").arg(krause)),
                  fall.neueTauben + (fall.fremd.isEmpty() ? 0 : 1));
        // Holds in every case: the first two concern fancier 789, and in the last one the new
        // fancier is dropped along with his pigeons.
        EXPECT_EQ(Anzahl(*db, QStringLiteral("Züchter"), QStringLiteral("ZNr=790")), 0);
        // The callback refers to geschrieben and anderes, which end with this round. Left in
        // place, it would reach for destroyed objects at the next box.
        dialoge->vorAntwort = {};
        EXPECT_TRUE(anderes.Beenden());
        Aufgeräumt();
    }
}

// Runs every test above once for each variant. The variant's name becomes part of the test name,
// so the names have to be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Varianten, Einheitsrekonstruktion,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
