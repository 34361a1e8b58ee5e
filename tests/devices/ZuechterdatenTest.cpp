/*
 * Checks how a fancier's row becomes the fixed-width fields of a control unit, and how the write
 * command sends them. The first tests call the field builder directly with rows made up in memory.
 * The others run the whole command from a database row against a simulated unit and compare the
 * bytes received, the dialogs shown and the data left in the unit. The fixture holds the fanciers
 * and the expected frames, and a shared routine breaks the exchange at one step after another. The
 * command tests run once for each variant listed at the end.
 */
#include "Zuechterdaten.h"
#include "Befehlstestumgebung.h"
#include "Datenbankabbild.h"
#include "Feldzugriff.h"
#include "Geraetebefehl.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Testverband.h"

#include <QMap>

namespace {

using namespace Plova;

// The dialog texts are compared whole and in order, so wording and line breaks count.
const QString Geschrieben = QStringLiteral("Züchterdaten wurden geschrieben.");
// Expected for club number 100 while Kestrum is off; club 99 still passes as the fancier's own.
const QString Fremd = QStringLiteral("Daten eines Fremdzüchters dürfen nicht geschrieben werden!");
const QString Sonderzeichen =
    QStringLiteral("Züchtername enthält Sonderzeichen, die nicht ins Bediengerät geschrieben "
                   "werden können!\nÄndern Sie den Züchternamen und wiederholen Sie den Vorgang.");
// Expected for KV above 9999, RV or FremdVerein above 99, ZNr above 999 and a negative ZNr.
const QString NummerZuBreit =
    QStringLiteral("Züchternummer passt nicht ins Bediengerät!\nÄndern Sie die Züchternummer "
                   "und wiederholen Sie den Vorgang.");
const QString KoordinateZuBreit =
    QStringLiteral("Schlagkoordinaten passen nicht ins Bediengerät!\nÄndern Sie die "
                   "Schlagkoordinaten und wiederholen Sie den Vorgang.");
// This text is for a control unit that is too old or refuses the version query, the next one for a
// clock below the minimum in the versions ini.
const QString VersionBG = QStringLiteral("Die Version im Bediengerät ist nicht aktuell!");
const QString VersionZV = QStringLiteral("Die Version im ZV ist nicht aktuell!");
// Has to stand above VerbindungZeit: objects at namespace scope are initialised from top to bottom
// within a source, so further down it would be appended there before it was constructed.
const QString Prüfen = QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");
const QString VerbindungZeit =
    QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum PLOVA-Bediengerät!") +
    Prüfen;
const QString FreischaltenVerweigert =
    QStringLiteral("Beim Freischalten des Bediengeräts ist ein Fehler aufgetreten!\n"
                   "Vergewissern Sie sich, daß das Bediengerät auf <PC-Kommunikation> steht.");

// A fancier row of the fields named; every other field is Null.
class Zeile : public Feldzugriff
{
public:
    // Not explicit, so that a table row can be written as nested braces. A field named twice keeps
    // its last value, as insert replaces the earlier one.
    Zeile(std::initializer_list<std::pair<const char*, QVariant>> felder)
    {
        // Names such as "Länge" are UTF-8 here. Decoded any other way, the lookup would miss them
        // and the field would silently count as Null.
        for (const auto& [name, wert] : felder)
            m_felder.insert(QString::fromUtf8(name), wert);
    }
    // A field that was not named gives a default QVariant, which is Null; the row of Nulls below
    // relies on this.
    QVariant Wert(const QString& feldname) const override { return m_felder.value(feldname); }

private:
    QMap<QString, QVariant> m_felder;
};

// Copies up to the first NUL only. An empty owner number is therefore built as QByteArray(11,
// '\0') and not with this helper.
QByteArray B(const char* text)
{
    return QByteArray(text);
}

// ---- the four fields ---------------------------------------------------------------------

TEST(Zuechterdatenfelder, the_fields_are_laid_out_as_the_unit_reads_them)
{
    // In the first row KV 123, RV 45, VNr 6 and ZNr 789 are padded to 4, 2, 2 and 3 digits: 0123
    // 45 06 789. Its FremdVerein 9 is ignored, as club 6 is not foreign. With VNr 100 and Kestrum
    // on, FremdVerein 7 takes the club's place as 07.
    const struct
    {
        const char* name;
        Zeile zeile;
        bool kestrum;
        // Coordinates are eight digits, a tab, eight digits and 0x04. Each loses its last digit
        // without rounding: 8123456 becomes 00812345, and 99999999 becomes 09999999. A serial
        // number of digits is filled with zeros on the left, "AB123" with blanks, and a long one
        // keeps its last ten characters.
        QByteArray nummer, namensfeld, seriennummer, koordinaten;
    } fälle[] = {
        {"own fancier",
         {{"KV", 123},
          {"RV", 45},
          {"VNr", 6},
          {"FremdVerein", 9},
          {"ZNr", 789},
          {"Name", "Krause, Jan"},
          {"Seriennummer", "4711"},
          {"Länge", 8123456},
          {"Breite", 51234560}},
         false,
         "01234506789",
         "Krause, Jan         ",
         "0000004711",
         B("00812345\t05123456\x04")},
        {"foreign fancier with Kestrum: the foreign club",
         {{"KV", 12},
          {"RV", 34},
          {"VNr", 100},
          {"FremdVerein", 7},
          {"ZNr", 8},
          {"Name", "Janssen"},
          {"Seriennummer", "AB123"},
          {"Länge", 0},
          {"Breite", 99999999}},
         true,
         "00123407008",
         "Janssen             ",
         "     AB123",
         B("00000000\t09999999\x04")},
        {"Nulls: zeros, blanks and ten zeros",
         {{"VNr", 3}, {"ZNr", 12}},
         false,
         "00000003012",
         QByteArray(20, ' '),
         "0000000000",
         B("00000000\t00000000\x04")},
        {"the widest numbers, the longest name cut, the last ten of a serial number",
         {{"KV", 9999},
          {"RV", 99},
          {"VNr", 99},
          {"ZNr", 999},
          {"Name", "Abcdefghijklmnopqrstuvwxy"},
          {"Seriennummer", "123456789012"},
          {"Länge", 99999999},
          {"Breite", 10000000}},
         false,
         "99999999999",
         "Abcdefghijklmnopqrst",
         "3456789012",
         B("09999999\t01000000\x04")},
        {"printable edges and a trimmed serial number",
         {{"VNr", 1}, {"ZNr", 1}, {"Name", " ~"}, {"Seriennummer", " 42 "}},
         false,
         "00000001001",
         " ~                  ",
         "0000000042",
         B("00000000\t00000000\x04")},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto daten = ZuechterdatenBilden(fall.zeile, fall.kestrum);
        // Has to come before std::get, which throws if the builder returned a warning. A failed
        // ASSERT leaves the whole test, so later rows are not run.
        ASSERT_TRUE(std::holds_alternative<Zuechterdaten>(daten));
        const auto& felder = std::get<Zuechterdaten>(daten);
        EXPECT_EQ(felder.nummer, fall.nummer);
        EXPECT_EQ(felder.name, fall.namensfeld);
        EXPECT_EQ(felder.seriennummer, fall.seriennummer);
        // Compared in hex because a tab and 0x04 are hard to see in a failure message.
        EXPECT_EQ(felder.koordinaten.toHex(), fall.koordinaten.toHex());
    }
}

// The upper limits are tried one step past the widest numbers accepted above: 9999 fits as KV and
// 10000 does not, 99999999 fits as a coordinate and 100000000 does not.
TEST(Zuechterdatenfelder, what_cannot_go_into_a_unit_is_refused_with_its_warning)
{
    // The second row breaks two rules at once, club 100 and an umlaut, and Fremd has to win. The
    // foreign club of three digits needs Kestrum on, or Fremd would be returned before its width
    // mattered.
    const struct
    {
        const char* name;
        Zeile zeile;
        bool kestrum;
        QString warnung;
    } fälle[] = {
        {"foreign fancier", {{"VNr", 100}, {"FremdVerein", 7}, {"ZNr", 8}}, false, Fremd},
        {"foreign before the name", {{"VNr", 100}, {"Name", "Müller"}}, false, Fremd},
        {"umlaut", {{"VNr", 3}, {"Name", "Müller"}}, true, Sonderzeichen},
        {"sharp s", {{"VNr", 3}, {"Name", "Weiß"}}, false, Sonderzeichen},
        {"accent", {{"VNr", 3}, {"Name", "José"}}, false, Sonderzeichen},
        {"control character", {{"VNr", 3}, {"Name", "Ab\tc"}}, false, Sonderzeichen},
        {"regional number of five digits", {{"KV", 10000}, {"VNr", 3}}, false, NummerZuBreit},
        {"association of three digits", {{"RV", 100}, {"VNr", 3}}, false, NummerZuBreit},
        {"foreign club of three digits", {{"VNr", 100}, {"FremdVerein", 100}}, true, NummerZuBreit},
        {"fancier of four digits", {{"VNr", 3}, {"ZNr", 1000}}, false, NummerZuBreit},
        {"negative fancier number", {{"VNr", 3}, {"ZNr", -1}}, false, NummerZuBreit},
        {"longitude of nine digits", {{"VNr", 3}, {"Länge", 100000000}}, false, KoordinateZuBreit},
        {"negative latitude", {{"VNr", 3}, {"Breite", -1}}, false, KoordinateZuBreit},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto daten = ZuechterdatenBilden(fall.zeile, fall.kestrum);
        // A refusal returns the warning in place of the fields, so a caller never gets half-filled
        // data.
        ASSERT_TRUE(std::holds_alternative<QString>(daten));
        EXPECT_EQ(std::get<QString>(daten), fall.warnung);
    }
}

// Only the first of the four KV digits is dropped for display: 0123 shows as 123, and 9876 as 876.
// The other groups keep their zeros, as in 06 and 003.
TEST(Zuechterdatenfelder, the_owner_questions_groups_show_the_regional_number_in_three_digits)
{
    EXPECT_EQ(Nummerngruppen("01234506789"), QStringLiteral("123 45 06 789"));
    EXPECT_EQ(Nummerngruppen("98760102003"), QStringLiteral("876 01 02 003"));
}

// ---- the command against the unit -------------------------------------------------------

class Zuechterdatentest : public Befehlstestumgebung
{
protected:
    // Krause is the good case, and each of the others breaks one rule: Janssen belongs to club
    // 100, Müller has an umlaut, Breit a number of four digits, Weit a negative longitude. The
    // base goes first, as the rows are put in through its db.
    void SetUp() override
    {
        Befehlstestumgebung::SetUp();
        Testverband v(*db);
        v.Verein(6, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        krause = v.Züchter(6, 789, QStringLiteral("Krause, Jan"),
                           {{"KV", 123},
                            {"RV", 45},
                            {"Seriennummer", "4711"},
                            {"Länge", 8123456},
                            {"Breite", 51234560}});
        janssen = v.Züchter(100, 8, QStringLiteral("Janssen"),
                            {{"KV", 12}, {"RV", 34}, {"FremdVerein", 7}});
        müller = v.Züchter(6, 5, QStringLiteral("Müller"));
        breit = v.Züchter(6, 1000, QStringLiteral("Breit"));
        weit = v.Züchter(6, 7, QStringLiteral("Weit"), {{"Länge", -1}});
    }
    // ZTSchreibenMarke is global and outlives the test. Left at "1", it would suppress the owner
    // question and the closing message in the next one.
    void TearDown() override
    {
        ZTSchreibenMarke.clear();
        Befehlstestumgebung::TearDown();
    }

    void Schreiben(qint32 id) { ZüchterdatenInsBediengerät(*db, id, verbindung); }

    // One fault at each step in turn (the two version queries, the owner query, the four data
    // frames): its message, every step before it on the wire in full and nothing after its
    // own frame, what earlier steps wrote kept in the unit, everything put back.
    enum class Fehlerart { NAK, Schweigen, Langsam, Abschneiden };
    void FehlerJeSchritt(Fehlerart art);

    // Krause's frames, as the unit reads them.
    static QByteArray Nummer() { return B("\xED") + "01234506789"; }
    // The name has eleven characters, so nine blanks fill the field of twenty.
    static QByteArray Name() { return B("\xEE") + "Krause, Jan         "; }
    // The command byte needs a literal of its own: a hex escape swallows all hex digits that
    // follow, so the zeros would become part of it.
    static QByteArray Serie() { return B("\xEF") + "0000004711"; }
    static QByteArray Koordinaten() { return B("\xA2") + B("00812345\t05123456\x04"); }
    // The full exchange for a unit without an owner, in order: version, owner query, number, name,
    // serial number, version again, coordinates. The second version query is a command of its own
    // and can fail by itself.
    QByteArray Alles() const
    {
        // Befehle puts 22 bytes ahead of a command, so a one-byte query takes 23 on the wire. The
        // byte counts further down build on this.
        return Befehle({B("\xF5"), B("\xF9"), Nummer(), Name(), Serie(), B("\xF5"), Koordinaten()});
    }

    // Database ids, filled in by SetUp.
    qint32 krause = 0, janssen = 0, müller = 0, breit = 0, weit = 0;
};

using Zuechterdatenbefehl = Zuechterdatentest;

TEST_P(Zuechterdatenbefehl, writes_the_four_frames_into_an_empty_unit_byte_for_byte)
{
    Gerät();
    // The same picture of the rows is taken again at the end, to show that the command leaves the
    // database as it was.
    const QStringList zeilenVorher = ZeilenAbbild(*db);

    Schreiben(krause);

    EXPECT_EQ(Empfangen(int(Alles().size())).toHex(), Alles().toHex());
    EXPECT_EQ(dialoge->texte(), QStringList({Geschrieben}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    // Right bytes on the wire do not yet prove that the unit stored them, so its data are read
    // back as well.
    const Daten gespeichert = gerät->DatenLesen();
    EXPECT_EQ(gespeichert.züchternummer, B("01234506789"));
    EXPECT_EQ(gespeichert.name, B("Krause, Jan         "));
    EXPECT_EQ(gespeichert.seriennummer, B("0000004711"));
    EXPECT_EQ(gespeichert.koordinaten.toHex(), B("00812345\t05123456\x04").toHex());
    // Each command in its own step: status text, window disabled, then both back.
    const QString bereit = QStringLiteral("Bereit");
    // Seven commands give only six pairs of texts: the first version query runs without a status
    // text and without disabling the window. The one listed here is the second.
    EXPECT_EQ(hauptfenster.statustexte,
              QStringList({QStringLiteral("Züchternummer wird gelesen...  "), bereit,
                           QStringLiteral("Züchternummer wird geschrieben...  "), bereit,
                           QStringLiteral("Züchtername wird geschrieben...  "), bereit,
                           QStringLiteral("Seriennummer des Bediengeräts wird geschrieben...  "),
                           bereit, QStringLiteral("Version wird abgeftagt...  "), bereit,
                           QStringLiteral("Schlagkoordinaten werden geschrieben...  "), bereit}));
    EXPECT_EQ(hauptfenster.freigaben, QList<bool>({false, true, false, true, false, true, false,
                                                   true, false, true, false, true}));
    // The data commands move no progress bar.
    EXPECT_FALSE(hauptfenster.prozentanzeigen.contains(true));
    Aufgeräumt();
    EXPECT_EQ(ZeilenAbbild(*db), zeilenVorher);
}

TEST_P(Zuechterdatenbefehl, in_direct_mode_the_unit_is_woken_and_the_frames_go_scrambled)
{
    Gerät();
    Direktmodus();

    Schreiben(krause);

    // The same frames in the same order as in the plain case, put through Direktbytes.
    const QByteArray erwartet = Direktbytes(Alles());
    EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
    EXPECT_TRUE(gerät->Protokoll().isEmpty());
    EXPECT_EQ(dialoge->texte(), QStringList({Geschrieben}));
    EXPECT_EQ(gerät->DatenLesen().koordinaten.toHex(), B("00812345\t05123456\x04").toHex());
    Aufgeräumt();

    // A unit that does not answer the wake-up: the dialog's message, and the port closed.
    Gerät({{Art::Schweigen, Schritt::Antwort}});
    Direktmodus();
    // The list of texts is compared as a whole, so the closing message of the first half has to be
    // removed.
    dialoge->meldungen.clear();
    Schreiben(krause);
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Fehler beim Herstellen der Verbindung zum "
                                          "Bediengerät!\nVersuchen Sie evtl. das Gerät erneut "
                                          "anzuschließen.")}));
    // Without an answer to the wake-up frame no command follows it.
    EXPECT_EQ(Empfangen(6), Plova::Weckrahmen);
    Aufgeräumt();
}

TEST_P(Zuechterdatenbefehl, the_owner_check_asks_only_before_another_fanciers_unit_is_overwritten)
{
    // The unit's 09870102003 appears as 987 01 02 003 and Krause's number as 123 45 06 789, both
    // without the first KV digit.
    const QString frage =
        QStringLiteral("Das angeschlossene Bediengerät gehört\n"
                       "dem Züchter 987 01 02 003 .\n"
                       "Wollen Sie wirklich das Bediengerät jetzt mit den Daten\n"
                       "des Züchters 123 45 06 789 überschreiben?\n"
                       "(Wenn Sie ein Zarvex mit Mehrzüchter angeschlossen haben,\n"
                       "wird dieser Züchter neu angelegt!)");
    const QByteArray mitNummer = Alles();
    // A unit that already carries the fancier's number is not sent it again, but the other fields
    // are still written.
    const QByteArray ohneNummer =
        Befehle({B("\xF5"), B("\xF9"), Name(), Serie(), B("\xF5"), Koordinaten()});
    // With the mark at "1" the question is left out even though the unit belongs to someone else,
    // and success is reported by setting the mark to "OK" instead of by a message.
    const struct
    {
        const char* name;
        QByteArray imGerät;
        QString marke;
        int antwort; // 0: no question expected
        QByteArray gesendet;
        QStringList texte;
        QString markeDanach;
    } fälle[] = {
        {"the same fancier: no number written",
         "01234506789",
         {},
         0,
         ohneNummer,
         {Geschrieben},
         {}},
        {"an empty unit", QByteArray(11, '\0'), {}, 0, mitNummer, {Geschrieben}, {}},
        {"another fancier's, Yes", "09870102003", {}, vbYes, mitNummer, {frage, Geschrieben}, {}},
        {"another fancier's, No",
         "09870102003",
         {},
         vbNo,
         Befehle({B("\xF5"), B("\xF9")}),
         {frage},
         {}},
        {"combined write: no question, no closing message",
         "09870102003",
         QStringLiteral("1"),
         0,
         mitNummer,
         {},
         QStringLiteral("OK")},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each row starts with its own owner number; the run before may have left Krause's in the
        // unit.
        Gerät({}, [&](Daten& d) { d.züchternummer = fall.imGerät; });
        dialoge->meldungen.clear();
        hauptfenster.freigaben.clear();
        ZTSchreibenMarke = fall.marke;
        if (fall.antwort != 0)
            dialoge->Antworten({fall.antwort});

        Schreiben(krause);

        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        EXPECT_EQ(dialoge->texte(), fall.texte);
        if (fall.antwort != 0) {
            EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNo);
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
            // No is the default button, so a hasty Enter does not overwrite another fancier's
            // data.
            EXPECT_EQ(dialoge->meldungen[0].standardknopf(), vbDefaultButton2);
        }
        EXPECT_EQ(ZTSchreibenMarke, fall.markeDanach);
        // The coordinates are the last frame, so expected bytes that end in them mean a complete
        // run. After No the unit must still hold its old number.
        const bool geschrieben = fall.gesendet.endsWith(Koordinaten());
        EXPECT_EQ(gerät->DatenLesen().züchternummer, geschrieben ? B("01234506789") : fall.imGerät);
        // The name frame serves as the sign of writing, because the number frame is left out for
        // the same fancier.
        EXPECT_EQ(gerät->Datenrahmen(BefehlZuechternameSchreiben).has_value(), geschrieben);
        Aufgeräumt();
    }
}

TEST_P(Zuechterdatenbefehl, the_version_check_refuses_an_out_of_date_unit_or_clock)
{
    using Modell = Bediengerätsimulator::Modell;
    // A refused query and an unreadable reply are treated differently: a NAK stops with VersionBG,
    // while a garbled reply lets the command go on. The 1 at the end of a fault picks the first
    // version query, so the second one is answered normally. The simulated clock passes a minimum
    // of 1.5 and fails 1.6.
    const struct
    {
        const char* name;
        std::optional<Modell> modell;
        QByteArray version; // when no preset
        QString minimumZV;
        QList<Störung> störungen;
        QString meldung; // critical; empty: the data are written
    } fälle[] = {
        {"older control unit", Modell::Version5Alt, {}, "1.5", {}, VersionBG},
        {"current control unit", Modell::Aktuell, {}, "1.5", {}, {}},
        {"newer control unit, read without the locale",
         std::nullopt,
         "V5.1 BG-2012 ",
         "1.5",
         {},
         {}},
        {"version 4: no comparison", Modell::Version4, {}, "1.5", {}, {}},
        {"a refusal counts as out of date", Modell::Verweigert, {}, "1.5", {}, VersionBG},
        {"a NAK in the reply as well",
         Modell::Aktuell,
         {},
         "1.5",
         {{Art::NAK, Schritt::Befehl, 3, 0, BefehlVersion, 1}},
         VersionBG},
        {"a clock against ZV", Modell::Uhr, {}, "1.5", {}, {}},
        {"an older clock", Modell::Uhr, {}, "1.6", {}, VersionZV},
        {"a time-out goes on",
         Modell::Aktuell,
         {},
         "1.5",
         {{Art::Verstümmeln, Schritt::Befehl, -1, 0, BefehlVersion, 1}},
         {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({}, [&](Daten& d) {
            // A row without a model supplies the version text itself, and it goes into both
            // version and version2.
            if (fall.modell)
                Bediengerätsimulator::ModellSetzen(d, *fall.modell);
            else
                d.version = d.version2 = fall.version;
        });
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        // Set for each row, so that the 1.6 of one row cannot reach the next.
        VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Uhr, fall.minimumZV);
        dialoge->meldungen.clear();

        Schreiben(krause);

        if (fall.meldung.isEmpty()) {
            EXPECT_EQ(Empfangen(int(Alles().size())).toHex(), Alles().toHex());
            EXPECT_EQ(dialoge->texte(), QStringList({Geschrieben}));
        } else {
            // Nothing after the version query.
            EXPECT_EQ(Empfangen(23), Befehle({B("\xF5")}));
            EXPECT_EQ(dialoge->texte(), QStringList({fall.meldung}));
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbCritical);
        }
        Aufgeräumt();
    }
}

// Builds the fault for one step, runs the command and compares the outcome. The rows of schritte
// and the entries of folge have to stay in the same order, as index joins them: at index 2, the
// number step, folge[0] and folge[1] must have arrived in full.
void Zuechterdatentest::FehlerJeSchritt(Fehlerart art)
{
    struct Schrittfall
    {
        const char* name;
        QByteArray rahmen; // command and data
        int mal;           // the how-many-th of its command
        bool daten;
        QString fehler;    // the message of a NAK
        QString zeit;      // the message of silence, delay and cut-off
        QStringList zuvor; // fields written before (simulator's view)
    };
    const auto zeit = [](const char* zeile) { return QString::fromUtf8(zeile) + Prüfen; };
    const Schrittfall schritte[] = {
        {"version", B("\xF5"), 1, false, VersionBG, VerbindungZeit, {}},
        {"fancier number read",
         B("\xF9"),
         1,
         false,
         QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"),
         zeit("Zeitüberschreitung beim Lesen der Züchternummer!"),
         {}},
        {"fancier number",
         Nummer(),
         1,
         true,
         QStringLiteral("Beim Schreiben der Züchternummer ist ein Fehler aufgetreten!"),
         zeit("Zeitüberschreitung beim Schreiben der Züchternummer!"),
         {}},
        {"name",
         Name(),
         1,
         true,
         QStringLiteral("Beim Schreiben des Züchternamen ist ein Fehler aufgetreten!"),
         zeit("Zeitüberschreitung beim Schreiben des Züchternamen!"),
         {"nummer"}},
        {"serial number",
         Serie(),
         1,
         true,
         QStringLiteral("Beim Schreiben der Seriennummer ist ein Fehler aufgetreten!"),
         zeit("Zeitüberschreitung beim Schreiben der Seriennummer!"),
         {"nummer", "name"}},
        // A refusal here reports the data as written, without the coordinates.
        {"second version",
         B("\xF5"),
         2,
         false,
         Geschrieben,
         zeit("Zeitüberschreitung bei Versionsabfrage!"),
         {"nummer", "name", "serie"}},
        {"coordinates",
         Koordinaten(),
         1,
         true,
         QStringLiteral("Beim Schreiben der Schlagkoordinaten ist ein Fehler aufgetreten!"),
         zeit("Zeitüberschreitung beim Schreiben der Schlagkoordinaten!"),
         {"nummer", "name", "serie"}},
    };
    const QList<QByteArray> folge = {B("\xF5"), B("\xF9"), Nummer(),     Name(),
                                     Serie(),   B("\xF5"), Koordinaten()};
    int index = 0;
    for (const Schrittfall& schritt : schritte) {
        // Goes through quint8 because char may be signed: 0xF5 would then become -11 instead of
        // 245 and match no command.
        const int befehl = quint8(schritt.rahmen[0]);
        SCOPED_TRACE(schritt.name);
        const Schritt ort = schritt.daten ? Schritt::Daten : Schritt::Befehl;
        // In a data frame at its third data byte; a reply's NAK as its fourth byte, its
        // silence and cut-off for the whole reply.
        const int position = 3;
        const int ab = schritt.daten ? position : -1;
        // Starts out as the NAK fault. The other kinds replace it in the switch, while the NAK
        // case only changes the expected message.
        Störung störung{Art::NAK, ort, position, 0, befehl, schritt.mal};
        QString meldung = schritt.zeit;
        switch (art) {
        case Fehlerart::NAK:
            meldung = schritt.fehler;
            break;
        case Fehlerart::Schweigen:
            störung = {Art::Schweigen, ort, ab, 0, befehl, schritt.mal};
            break;
        case Fehlerart::Langsam:
            störung = {Art::Verzögerung, ort, schritt.daten ? 1 : 0, Langsam, befehl, schritt.mal};
            break;
        case Fehlerart::Abschneiden:
            störung = {Art::Abschneiden, ort, ab, 5, befehl, schritt.mal};
            break;
        }
        // Needs a new unit for each step: one still holding Krause's number would count as his,
        // and the number frame would not be sent.
        Gerät({störung});
        dialoge->meldungen.clear();

        Schreiben(krause);

        // Every step before it in full, then at most this step's frame.
        QByteArray vorher;
        for (int i = 0; i < index; ++i)
            vorher += Befehle({folge[i]});
        // A version query that gets no reply goes on: the next connect is sent.
        const bool weiter = index == 0 && art != Fehlerart::NAK;
        // Waits until the faulty step's command byte can have arrived, which is 22 bytes and the
        // byte itself. At the number step that makes 46 + 23 = 69.
        const QByteArray empfangen = Empfangen(int(vorher.size()) + 23);
        EXPECT_EQ(empfangen.left(vorher.size()).toHex(), vorher.toHex());
        // The upper limit is the step's own frame: for the number 46 + 22 + 12 = 80 bytes, the 12
        // being the command byte and eleven digits. weiter allows one byte more.
        EXPECT_LE(empfangen.size(), vorher.size() + 22 + schritt.rahmen.size() + weiter);
        EXPECT_EQ(dialoge->texte(), QStringList({meldung}));
        // What earlier steps wrote stays in the unit; nothing later came in whole.
        const Daten daten = gerät->DatenLesen();
        // A number frame that was broken off must not change the owner, so eleven NULs are still
        // expected at the number step itself.
        EXPECT_EQ(daten.züchternummer,
                  schritt.zuvor.contains("nummer") ? B("01234506789") : QByteArray(11, '\0'));
        EXPECT_EQ(gerät->Datenrahmen(BefehlZuechternameSchreiben).has_value(),
                  schritt.zuvor.contains("name"));
        EXPECT_EQ(gerät->Datenrahmen(BefehlSeriennummerSchreiben).has_value(),
                  schritt.zuvor.contains("serie"));
        // The coordinates are the last step, so they are missing in each case, even when their own
        // frame is the faulty one.
        EXPECT_FALSE(gerät->Datenrahmen(BefehlKoordinatenSchreiben).has_value());
        Aufgeräumt();
        ++index;
    }
}

TEST_P(Zuechterdatenbefehl, a_NAK_at_any_step_ends_in_its_refusal_and_nothing_is_sent_after_it)
{
    FehlerJeSchritt(Fehlerart::NAK);
}

TEST_P(Zuechterdatenbefehl, a_unit_silent_from_any_step_on_ends_in_its_time_out)
{
    // The silence lasts. After the first version query the command goes on and fails at the next
    // connect, which is why that row expects VerbindungZeit.
    FehlerJeSchritt(Fehlerart::Schweigen);
}

TEST_P(Zuechterdatenbefehl, a_slow_unit_at_any_step_ends_in_its_time_out)
{
    // An answer that comes too late ends in the same messages as none at all; both use the zeit
    // column.
    FehlerJeSchritt(Fehlerart::Langsam);
}

TEST_P(Zuechterdatenbefehl, a_unit_cut_off_at_any_step_ends_in_its_time_out)
{
    FehlerJeSchritt(Fehlerart::Abschneiden);
}

TEST_P(Zuechterdatenbefehl, a_failed_unlock_or_an_unreadable_owner_ends_where_the_link_says)
{
    // The last number of a fault picks the occurrence. Each command unlocks the unit anew, so the
    // fourth unlock belongs to the name, after version, owner query and number. A refused unlock
    // leaves seven bytes and no command byte; in the first row they replace the 23 bytes of the
    // version query, which mid(23) cuts off.
    const struct
    {
        const char* name;
        // The row with the short owner number needs no real fault and carries a delay of 0. It
        // fails because "12345" lacks the eleven digits that are split into fields.
        Störung störung;
        QByteArray züchternummer;
        QByteArray gesendet;
        QStringList texte;
    } fälle[] = {
        // The first version query's empty reply goes on.
        {"unlock refused for the version",
         {Art::NAK, Schritt::Freischalten, 5, 0, BefehlFreischalten, 1},
         QByteArray(11, '\0'),
         Freischaltbytes().left(7) + Alles().mid(23),
         {FreischaltenVerweigert, Geschrieben}},
        {"unlock refused for the name",
         {Art::NAK, Schritt::Freischalten, 5, 0, BefehlFreischalten, 4},
         QByteArray(11, '\0'),
         Befehle({B("\xF5"), B("\xF9"), Nummer()}) + Freischaltbytes().left(7),
         {FreischaltenVerweigert}},
        {"an owner number too short for its fields",
         {Art::Verzögerung, Schritt::Verbinden, 0, 0},
         "12345",
         Befehle({B("\xF5"), B("\xF9")}),
         {QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!")}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät({fall.störung}, [&](Daten& d) { d.züchternummer = fall.züchternummer; });
        dialoge->meldungen.clear();

        Schreiben(krause);

        EXPECT_EQ(Empfangen(int(fall.gesendet.size())).toHex(), fall.gesendet.toHex());
        EXPECT_EQ(dialoge->texte(), fall.texte);
        // Coordinates may be in the unit only if the last message reports success, which includes
        // the row where the first unlock was refused.
        EXPECT_EQ(gerät->Datenrahmen(BefehlKoordinatenSchreiben).has_value(),
                  fall.texte.last() == Geschrieben);
        Aufgeräumt();
    }
}

TEST_P(Zuechterdatenbefehl, refusals_come_before_the_port_is_opened)
{
    // Kestrum is read as a number, so "0" and a text such as "ja" both leave it off. The rows with
    // "1" show that turning it on does not lift the other refusals.
    const struct
    {
        const char* name;
        qint32 züchter;
        const char* kestrum;
        QString meldung;
    } fälle[] = {
        {"foreign fancier", janssen, "0", Fremd},
        {"foreign fancier, Kestrum a text", janssen, "ja", Fremd},
        {"umlaut", müller, "1", Sonderzeichen},
        {"a number wider than its field", breit, "1", NummerZuBreit},
        {"a coordinate that does not fit", weit, "1", KoordinateZuBreit},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät();
        ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum"),
                                QString::fromLatin1(fall.kestrum));
        dialoge->meldungen.clear();

        Schreiben(fall.züchter);

        EXPECT_EQ(dialoge->texte(), QStringList({fall.meldung}));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        // The wait for a single byte has to run out: the data are checked before anything is sent.
        EXPECT_FALSE(gerät->AufEmpfangWarten(1, 100));
        EXPECT_TRUE(hauptfenster.statustexte.isEmpty());
        Aufgeräumt();
    }

    // With Kestrum 1 (read as a number) the foreign fancier goes in with his foreign club.
    Gerät();
    // The trailing blank must not keep the value from being read as 1.
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum"),
                            QStringLiteral("1 "));
    Schreiben(janssen);
    EXPECT_EQ(dialoge->letzterText(), Geschrieben);
    // KV 12, RV 34, FremdVerein 7 and ZNr 8 give 0012 34 07 008; the club number 100 itself does
    // not appear.
    EXPECT_EQ(gerät->DatenLesen().züchternummer, B("00123407008"));
    Aufgeräumt();
}

TEST_P(Zuechterdatenbefehl, a_run_time_error_is_trapped_with_everything_put_back)
{
    // The line hangs up while the owner is read.
    Gerät({{Art::Auflegen, Schritt::Befehl, -1, 0, BefehlZuechternummer}});
    Schreiben(krause);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // Only the first line is fixed; the rest of the text is left open and printed if the check
    // fails.
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler 57 ist aufgetreten!\n")))
        << dialoge->letzterText().toStdString();
    Aufgeräumt();

    // A fancier that is gone: the command's own trap.
    Gerät();
    dialoge->meldungen.clear();
    // No fancier has this id. That Krause's serial number has the same digits does not matter, as
    // the lookup goes by id.
    Schreiben(4711);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().contains(QStringLiteral(" ist aufgetreten!\n")));
    // The missing row is noticed before a byte goes out.
    EXPECT_FALSE(gerät->AufEmpfangWarten(1, 100));
}

// The suite name has to be the alias used in the TEST_P lines, or googletest finds no values for
// them. The variant's name becomes part of each test name, so it has to be unique and made up of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Varianten, Zuechterdatenbefehl,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
