/*
 * Runs Zuordnungstabelle_schreiben against a simulated control unit and checks the bytes sent, the
 * messages shown and the table the unit holds afterwards. The fixture stores three fanciers; a
 * test sets up the unit through Einheit, calls Schreiben and ends with Aufgeräumt. The
 * expectations pin one order: recognition of the unit, the checks on the pigeons, the version, the
 * owner and last the block. A stop at one step means that no later step's bytes are sent and that
 * the old table stays.
 */
#include "Zuordnungstabelle.h"
#include "Befehlstestumgebung.h"
#include "Datenbankabbild.h"
#include "Datensatzgruppe.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Testverband.h"
#include "Zeitdienst.h"
#include "Zuechterdaten.h"

#include <algorithm>

namespace {

using namespace Plova;

const QString Gesendet = QStringLiteral("Zuordnungen wurden gesendet.");
// Starts with a line break because it is appended to other messages. It has to stand above
// LesenZeit, since the constants of a file are initialised in their order of definition and
// LesenZeit is built from it.
const QString Prüfen = QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");
const QString SendenFehler =
    QStringLiteral("Beim Senden der Zuordnungstabelle ist ein Fehler aufgetreten!");
const QString SendenZeit = QStringLiteral("Zeitüberschreitung beim Senden der Zuordnungstabelle!\n"
                                          "Entweder muß das Bediengerät gelöscht werden,\n"
                                          "oder es besteht keine Verbindung.");
const QString LesenFehler =
    QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!");
const QString LesenZeit =
    QStringLiteral("Zeitüberschreitung beim Lesen der Züchternummer!") + Prüfen;
const QString KeineTauben = QStringLiteral("In Stammdaten sind keine Tauben vorhanden!\n"
                                           "Wollen Sie die Zuordnungstabelle löschen?");

// Turns a literal into bytes up to its first NUL, so bytes such as 0xF7 pass but a zero byte
// cannot be written this way. The empty unit further down therefore builds its eleven zeros with
// the QByteArray constructor.
QByteArray B(const char* text)
{
    return QByteArray(text);
}

// Krause (01234506789) with his pigeons in every ring form, a cock, a ring beginning "40", a
// pigeon without ring and one young bird of 2026 (today is 15 June 2026); Lang with a Dutch
// ring of eight digits; Leer without pigeons. The unit belongs to Krause and holds an old table.
class Zuordnungstest : public Befehlstestumgebung
{
protected:
    void SetUp() override
    {
        Befehlstestumgebung::SetUp();
        // The date decides which birds are young. With 2026 as the current year, the restriction
        // to young birds keeps the year 26 and drops 25.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        Testverband v(*db);
        v.Verein(6, QStringLiteral("Adler"));
        // These parts form the owner number of eleven digits: KV 123 as 0123, RV 45, club 6 as 06
        // and fancier 789 give 01234506789, the number Einheit puts into the unit.
        krause = v.Züchter(6, 789, QStringLiteral("Krause, Jan"), {{"KV", 123}, {"RV", 45}});
        // Becomes D, 0456, 23, 1234 and w, followed by 12AB34CD: the federation number is padded
        // to four digits, and only the first eight characters of the ERing are used.
        v.Taube(krause, QStringLiteral("D"), 23, 456, 1234,
                {{"Geschlecht", "w"}, {"ERing", "12AB34CDFF"}});
        // A cock: no sex stored; a federation number of five digits; a ring beginning "40".
        v.Taube(krause, QStringLiteral("D"), 26, 456, 12345, {{"ERing", "40AA00BB11"}});
        // Without a federation number the year follows the country directly. One letter, two
        // digits of the year and eight of the number fill eleven places, so B2410000000 still
        // fits.
        v.Taube(krause, QStringLiteral("B"), 24, 0, 10000000,
                {{"Geschlecht", "w"}, {"ERing", "FFFFFFFFFF"}});
        // The country is stored with a trailing blank, which must not reach the entry: NL22 is
        // expected, not NL 22. The empty sex turns into a blank, and the absent ERing into
        // FFFFFFFF.
        v.Taube(krause, QStringLiteral("NL "), 22, 0, 1234567, {{"Geschlecht", ""}});
        lang = v.Züchter(6, 790, QStringLiteral("Lang"));
        v.Taube(lang, QStringLiteral("NL"), 22, 0, 10000000, {{"Geschlecht", "w"}});
        leer = v.Züchter(6, 791, QStringLiteral("Leer"));
    }
    void TearDown() override
    {
        // The set time and ZTSchreibenMarke are not members of the fixture, so they are put back
        // here; otherwise the next test would start with the values of this one.
        Zeitdienst::JetztSetzen(std::nullopt);
        ZTSchreibenMarke.clear();
        Befehlstestumgebung::TearDown();
    }

    // Krause's unit, holding an old table.
    Bediengerätsimulator& Einheit(std::initializer_list<Störung> störungen = {},
                                  const std::function<void(Daten&)>& ändern = {})
    {
        // The defaults are set first and `ändern` runs last, so a test can replace the owner or
        // the table. The one old entry serves as a marker: a table size of 1 afterwards means that
        // nothing was written.
        return Gerät(störungen, [&](Daten& d) {
            d.züchternummer = "01234506789";
            d.zuordnungstabelle = {B("ALT00001D0001010001w")};
            if (ändern)
                ändern(d);
        });
    }

    // The result tells only whether a unit was recognised. A refused table, a wrong owner or a
    // fault during the block still gives true, and the message shown is what tells these cases
    // apart.
    bool Schreiben(qint32 id, bool nurJungtauben = false)
    {
        return Zuordnungstabelle_schreiben(*db, id, nurJungtauben, true, verbindung);
    }

    // Krause's block, written by hand: B, D and D ordered by `LfdNr`, NL.
    static QByteArray Block()
    {
        // A tab stands between two entries, and the last one is closed by EOT instead. The ring
        // beginning "40" is sent as FFFFFFFF, just like a pigeon without a ring.
        return B("B2410000000wFFFFFFFF\t"
                 "D0456231234w12AB34CD\t"
                 "D04562612345 FFFFFFFF\t"
                 "NL221234567 FFFFFFFF\x04");
    }
    // The unit's table after it: ring first, as 0xF3 answers it.
    static QList<QByteArray> Gespeichert()
    {
        return {B("FFFFFFFFB2410000000w"), B("12AB34CDD0456231234w"), B("FFFFFFFFD04562612345 "),
                B("FFFFFFFFNL221234567 ")};
    }
    // Recognition (a connect alone), then the version, owner and table commands.
    QByteArray Alles() const
    {
        return B("\xF7") + Befehle({B("\xF5"), B("\xF9"), B("\xFC") + Block()});
    }
    // `anzahl` hens of the year under the federation number `verband`.
    void Tauben(qint32 züchter, int anzahl, int jahrgang, int verband)
    {
        // All inserts share one transaction that is confirmed after the loop. The numbers run from
        // 1 to `anzahl`, so two calls need a different year or federation number to give different
        // rings.
        Transaktion t(*db);
        Testverband v(*db);
        for (int i = 1; i <= anzahl; ++i)
            v.Taube(züchter, QStringLiteral("D"), jahrgang, verband, i,
                    {{"Geschlecht", "w"}, {"ERing", "FFFFFFFFFF"}});
        t.Bestätigen();
    }

    qint32 krause = 0, lang = 0, leer = 0;
};

using Zuordnungsbefehl = Zuordnungstest;

TEST_P(Zuordnungsbefehl, each_pigeon_row_becomes_its_entry_and_the_block_ends_with_eot)
{
    auto tauben = db->Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=? ORDER BY "
                                             "Land,LfdNr"),
                              {krause});
    QList<QByteArray> einträge;
    // Zuordnungseintrag reads the row the query stands on. value() throws if a pigeon yields no
    // entry, so each of Krause's four must be representable.
    for (; !tauben.Ende(); tauben.ZumNächsten())
        einträge.append(Zuordnungseintrag(tauben).value());
    EXPECT_EQ(Zuordnungsblock(einträge), Block());
    EXPECT_EQ(Zuordnungsblock({}), B("\x04"));

    // A two-letter country without federation has room for seven digits only.
    auto lang8 = db->Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=?"), {lang});
    EXPECT_EQ(Zuordnungseintrag(lang8), std::nullopt);
}

TEST_P(Zuordnungsbefehl, writes_the_block_into_the_fanciers_unit_byte_for_byte)
{
    Einheit();

    EXPECT_TRUE(Schreiben(krause));

    // Compared as hex, so that a failure shows the control bytes in readable form.
    EXPECT_EQ(Empfangen(int(Alles().size())).toHex(), Alles().toHex());
    EXPECT_EQ(dialoge->texte(), QStringList({Gesendet}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(gerät->DatenLesen().zuordnungstabelle, Gespeichert());
    const QString bereit = QStringLiteral("Bereit");
    EXPECT_EQ(hauptfenster.statustexte,
              QStringList({QStringLiteral("Systemerkennung...  "), bereit,
                           QStringLiteral("Züchternummer wird gelesen...  "), bereit,
                           QStringLiteral("Zuordnungen werden gesendet...  "), bereit}));
    // Every acknowledgement of the 87 characters counts, a percentage shown once: up to 100,
    // then the panel back to 0.
    QList<int> prozente = hauptfenster.prozente;
    // Stops the test if the count differs, because takeLast and last need a filled list. The 87
    // values are 86 rising percentages and the closing 0.
    ASSERT_EQ(prozente.size(), 87);
    EXPECT_EQ(prozente.takeLast(), 0);
    EXPECT_EQ(prozente.last(), 100);
    EXPECT_TRUE(std::is_sorted(prozente.cbegin(), prozente.cend(), std::less_equal<int>()));
    EXPECT_EQ(hauptfenster.prozentanzeigen, QList<bool>({true, false}));
    Aufgeräumt();
}

TEST_P(Zuordnungsbefehl, in_direct_mode_the_woken_units_port_serves_the_whole_write)
{
    Einheit();
    Direktmodus();

    EXPECT_TRUE(Schreiben(krause));

    // The leading 0xF7 of Alles() is cut off before the conversion, so the expected bytes are
    // built from the version, owner and table commands alone.
    const QByteArray erwartet = Direktbytes(Alles().mid(1));
    EXPECT_EQ(Empfangen(int(erwartet.size())).toHex(), erwartet.toHex());
    EXPECT_TRUE(gerät->Protokoll().isEmpty());
    EXPECT_EQ(dialoge->texte(), QStringList({Gesendet}));
    EXPECT_EQ(gerät->DatenLesen().zuordnungstabelle, Gespeichert());
    Aufgeräumt();

    // No unit woken: nothing recognised, and the port closed.
    Gerät({{Art::Schweigen, Schritt::Antwort}});
    Direktmodus();
    // The first half left its "gesendet" message in the list, which would otherwise be carried
    // into the second half.
    dialoge->meldungen.clear();
    EXPECT_FALSE(Schreiben(krause));
    Aufgeräumt();
}

TEST_P(Zuordnungsbefehl, no_unit_answering_the_connect_is_no_unit)
{
    Gerät({{Art::Schweigen, Schritt::Verbinden}});

    EXPECT_FALSE(Schreiben(krause));

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // The connect byte did go out; only the answer failed to come. That gives false without any
    // message to the user.
    EXPECT_EQ(Empfangen(1), B("\xF7"));
    Aufgeräumt();
}

TEST_P(Zuordnungsbefehl, the_limits_and_the_empty_table_are_decided_before_the_send)
{
    const QString zuViele = QStringLiteral("Die Anzahl der Zuordnungen ist zu groß (1001 "
                                           "Tauben) !\nEs können maximal 1000 Tauben pro Gerät "
                                           "geschrieben werden.");
    const QString siebenStellen =
        QStringLiteral("Bei der Taube NL22 10000000w darf die laufende Nummer maximal 7 Stellen "
                       "lang sein!\nÄndern Sie die Nummer und wiederholen Sie dann den Vorgang!");
    // Exactly 1000 is still allowed. Viele gets one bird of 2025 and 1000 of 2026: 1001 in all,
    // which is refused, but 1000 when only young birds are wanted.
    Tauben(leer, 1000, 26, 1);
    const qint32 viele = Testverband(*db).Züchter(6, 792, QStringLiteral("Viele"));
    Tauben(viele, 1, 25, 2);
    Tauben(viele, 1000, 26, 2);
    // Leer has just been given 1000 pigeons, so the questions about an empty table need another
    // fancier who has none.
    const qint32 ohne = Testverband(*db).Züchter(6, 793, QStringLiteral("Ohne"));
    const struct
    {
        const char* name;
        qint32 züchter;
        bool nurJungtauben;
        QList<int> antworten;
        QStringList texte;
        int einträge; // in the unit afterwards; -1: its old table
    } fälle[] = {
        {"1000 pigeons", leer, false, {}, {Gesendet}, 1000},
        {"1001 pigeons", viele, false, {}, {zuViele}, -1},
        {"1000 young birds of 2026", viele, true, {}, {Gesendet}, 1000},
        {"no pigeons, No", ohne, false, {vbNo}, {KeineTauben}, -1},
        {"no pigeons, Yes: EOT alone", ohne, false, {vbYes}, {KeineTauben, Gesendet}, 0},
        {"a Dutch ring of eight digits", lang, false, {}, {siebenStellen}, -1},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit({}, [&](Daten& d) {
            // The unit is made to belong to the fancier of the case, so that the owner check
            // passes and only the limits decide the result.
            d.züchternummer =
                Züchternummernfeld(
                    db->Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {fall.züchter}))
                    .value();
        });
        dialoge->meldungen.clear();
        // Queued before the call, since the question is asked while it runs. Cases without a
        // question add nothing.
        dialoge->antworten.append(fall.antworten);

        EXPECT_TRUE(Schreiben(fall.züchter, fall.nurJungtauben));

        EXPECT_EQ(dialoge->texte(), fall.texte);
        const Daten daten = gerät->DatenLesen();
        if (fall.einträge < 0) {
            // Nothing after the recognition.
            EXPECT_EQ(Empfangen(1), B("\xF7"));
            EXPECT_EQ(daten.zuordnungstabelle.size(), 1);
        } else {
            EXPECT_EQ(daten.zuordnungstabelle.size(), fall.einträge);
        }
        if (fall.nurJungtauben) {
            // The unit keeps the eight ring characters first, so position 8 starts the pigeon: D,
            // federation 2 as 0002 and year 26. A bird of 2025 among them would read D000225.
            for (const QByteArray& eintrag : daten.zuordnungstabelle)
                ASSERT_EQ(eintrag.mid(8, 7), B("D000226"));
        }
        // The second button, No, is the default, so a mere Enter keeps the unit's table. Only Yes
        // sends the EOT alone, which leaves the unit with zero entries.
        if (fall.texte.first() == KeineTauben) {
            EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNo);
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbCritical);
            EXPECT_EQ(dialoge->meldungen[0].standardknopf(), vbDefaultButton2);
        }
        Aufgeräumt();
    }
}

TEST_P(Zuordnungsbefehl, the_units_version_and_owner_are_checked_before_the_block)
{
    using Modell = Bediengerätsimulator::Modell;
    const QString versionBG = QStringLiteral("Die Version im Bediengerät ist nicht aktuell!");
    // The version comes before the owner: where it is too old, `owner` is false and 0xF9 must not
    // be sent. A refused version query counts as too old. The simulated clock passes with a
    // minimum of 1.5 and fails with 1.6, so the minimum itself is still accepted.
    const struct
    {
        const char* name;
        std::optional<Modell> modell;
        QByteArray nummer;
        QString minimumZV;
        QString meldung; // empty: written
        int symbol;
        bool owner; // the owner was asked
    } fälle[] = {
        {"older control unit", Modell::Version5Alt, "01234506789", "1.5", versionBG, vbCritical,
         false},
        {"a refused version query", Modell::Verweigert, "01234506789", "1.5", versionBG, vbCritical,
         false},
        {"an older clock", Modell::Uhr, "01234506789", "1.6",
         QStringLiteral("Die Version im ZV ist nicht aktuell!"), vbCritical, false},
        {"a clock new enough", Modell::Uhr, "01234506789", "1.5", {}, vbInformation, true},
        {"version 4 passes", Modell::Version4, "01234506789", "1.5", {}, vbInformation, true},
        {"an empty unit", Modell::Aktuell, QByteArray(11, '\0'), "1.5",
         QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!\n"
                        "Schreiben Sie erst Züchterdaten ins Bediengerät und\n"
                        "wiederholen Sie dann den Vorgang."),
         vbExclamation, true},
        {"another fancier's unit", Modell::Aktuell, "09870102003", "1.5",
         QStringLiteral("Das angeschlossene Bediengerät gehört\ndem Züchter 987 01 02 003 .\n"
                        "Schreiben Sie evtl. erst die Züchterdaten ins Bediengerät und\n"
                        "wiederholen Sie dann den Vorgang."),
         vbExclamation, true},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit({}, [&](Daten& d) {
            if (fall.modell)
                Bediengerätsimulator::ModellSetzen(d, *fall.modell);
            d.züchternummer = fall.nummer;
        });
        // Set anew for each case, because the 1.6 of the older clock would otherwise also apply to
        // the cases after it.
        VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Uhr, fall.minimumZV);
        dialoge->meldungen.clear();

        EXPECT_TRUE(Schreiben(krause));

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->letzterText(), fall.meldung.isEmpty() ? Gesendet : fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].symbol(), fall.symbol);
        // What the unit may have received when the write is turned down: the connect, the version
        // query and, if that passed, the owner query, but no byte of the block.
        const QByteArray bis =
            B("\xF7") + Befehle({B("\xF5")}) + (fall.owner ? Befehle({B("\xF9")}) : QByteArray());
        if (fall.meldung.isEmpty()) {
            EXPECT_EQ(Empfangen(int(Alles().size())), Alles());
        } else {
            EXPECT_EQ(Empfangen(int(bis.size())).toHex(), bis.toHex());
            EXPECT_EQ(gerät->DatenLesen().zuordnungstabelle.size(), 1);
        }
        Aufgeräumt();
    }
}

TEST_P(Zuordnungsbefehl, a_faulty_unit_ends_in_its_steps_message_and_keeps_its_table)
{
    const int fc = BefehlZuordnungenSenden;
    const int f9 = BefehlZuechternummer;
    // A refusal or a reply of the wrong length gives the "Fehler" text of the step. Silence, delay
    // or a reply cut short gives its "Zeitüberschreitung" text. A line that hangs up is reported
    // by its error number instead.
    const struct
    {
        const char* name;
        Störung störung;
        QString meldung;
        bool block; // the block's step was reached
    } fälle[] = {
        // The version's time-out goes on; the silent unit's connect then fails.
        {"silent from the version on",
         {Art::Schweigen, Schritt::Befehl, -1, 0, BefehlVersion},
         QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                        "PLOVA-Bediengerät!") +
             Prüfen,
         false},
        {"owner refused", {Art::NAK, Schritt::Befehl, 3, 0, f9}, LesenFehler, false},
        {"owner silent", {Art::Schweigen, Schritt::Befehl, -1, 0, f9}, LesenZeit, false},
        {"owner slow", {Art::Verzögerung, Schritt::Befehl, 2, Langsam, f9}, LesenZeit, false},
        {"owner cut off", {Art::Abschneiden, Schritt::Befehl, -1, 5, f9}, LesenZeit, false},
        {"owner of the wrong length",
         {Art::Auslassen, Schritt::Befehl, 3, 0, f9},
         LesenFehler,
         false},
        {"block refused", {Art::NAK, Schritt::Daten, 30, 0, fc}, SendenFehler, true},
        {"block silent", {Art::Schweigen, Schritt::Daten, 30, 0, fc}, SendenZeit, true},
        {"first data byte past the reply time-out",
         {Art::Verzögerung, Schritt::Daten, 1, Langsam, fc},
         SendenZeit,
         true},
        {"a later byte past a second",
         {Art::Verzögerung, Schritt::Daten, 30, Langsam, fc},
         SendenZeit,
         true},
        {"block cut off", {Art::Abschneiden, Schritt::Daten, 30, 0, fc}, SendenZeit, true},
        {"the line hangs up in the block",
         {Art::Auflegen, Schritt::Daten, 30, 0, fc},
         QStringLiteral("Fehler 57 ist aufgetreten!"),
         true},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Einheit({fall.störung});
        dialoge->meldungen.clear();

        EXPECT_TRUE(Schreiben(krause));

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        // Only the beginning is compared, so a message may carry further text after the expected
        // part.
        EXPECT_TRUE(dialoge->letzterText().startsWith(fall.meldung))
            << dialoge->letzterText().toStdString();
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        // Nothing after the fault: at most the block up to the faulty byte.
        const QByteArray vorher = B("\xF7") + Befehle({B("\xF5")}) +
                                  (fall.block ? Befehle({B("\xF9")}) + Freischaltbytes() : "");
        const QByteArray empfangen = Empfangen(int(vorher.size()) + 1);
        EXPECT_EQ(empfangen.left(vorher.size()).toHex(), vorher.toHex());
        // With the fault at data byte 30, at most the 0xFC and thirty characters may follow the
        // enabling bytes, hence 31.
        EXPECT_LE(empfangen.size(), vorher.size() + (fall.block ? 31 : 23));
        EXPECT_EQ(gerät->DatenLesen().zuordnungstabelle.size(), 1);
        Aufgeräumt();
    }
}

// Runs each test above once per variant of the environment. The variant's name becomes part of the
// test name, so it must be unique and consist of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Varianten, Zuordnungsbefehl,
                         ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
