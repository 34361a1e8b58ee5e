/*
 * Exercises the opening of the serial lines and the handshake with a calling unit, against
 * simulated devices. Each test writes settings with Einstellen, opens a port through
 * Verbindungsaufbau or the connection itself, and judges the outcome by the return value, the last
 * dialogue text, the recorded display and the shared `comm`. The handshake test also looks at the
 * simulator's received bytes and its log. The connection from PlovaHolen, `comm` and the settings
 * outlive a single case, so the loops reset what they compare.
 */
#include "Verbindungsaufbau.h"
#include "Abwarten.h"
#include "Globale.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Taurisverbindung.h"
#include "Zeitdienst.h"

#include <functional>

namespace {

const QString KeineAntwort = QStringLiteral("Fehler beim Herstellen der Verbindung zum "
                                            "Bediengerät!\nVersuchen Sie evtl. das Gerät erneut "
                                            "anzuschließen.");
const QString PCKommunikation = QStringLiteral(
    "Stellen Sie jetzt die <PC-Kommunikation> auf dem Bediengerät ein, und fahren Sie fort.");

// Direct mode on the collecting window's link: the unit's answer may take 5 s (2.5 s here).
class Weckruf : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        Einstellen("PlovaTimeout", QStringLiteral("1"));
    }
};

} // namespace

// Each case opens the port first and lets the simulator send afterwards, so the bytes are already
// waiting when BGKeyLesen looks for the call.
TEST_F(Weckruf, answers_a_calling_unit_and_agrees_the_link_byte)
{
    struct Fall
    {
        const char* name;
        QByteArray vorher;      // bytes before the call
        bool rufen;             // the unit calls
        QByteArray nachDerSaat; // 0x8C asks for the confirmation
        std::optional<Störung> störung;
        bool ergebnis;
        QString meldung;
    };
    // Success and a dialogue do not exclude each other: with an empty nachDerSaat the handshake
    // still returns true, but the clerk is told to set PC-Kommunikation. Without a call the result
    // is false and no dialogue appears.
    const Fall fälle[] = {
        {"nothing waiting", {}, false, "\x8C", {}, false, {}},
        {"other bytes only", "ab", false, "\x8C", {}, false, {}},
        {"the call among other bytes", "ab", true, "\x8C", {}, true, {}},
        {"no confirmation asked", {}, true, {}, {}, true, PCKommunikation},
        {"the answer too late",
         {},
         true,
         "\x8C",
         Störung{Art::Verzögerung, Schritt::Antwort, 0, 4000},
         false,
         KeineAntwort},
        {"the answer marker last",
         {},
         true,
         {},
         Störung{Art::Abschneiden, Schritt::Antwort, -1, 1},
         false,
         KeineAntwort},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Without this, a case that expects no dialogue would see the text of the case before it.
        dialoge->meldungen.clear();
        anzeige = {};
        Gerät({},
              [&](Daten& d) {
                  d.nachDerSaat = fall.nachDerSaat;
                  d.rufabstandMs = 100000; // one call only
              },
              {});
        if (fall.störung)
            gerät->StörungHinzufügen(*fall.störung);
        Plovaverbindung& verbindung = PlovaHolen();
        ASSERT_TRUE(Verbindungsaufbau::PlovaPort_oeffnen(verbindung, anzeige));
        // PlovaHolen hands out the same connection in each round; a link byte left by an earlier
        // success could otherwise pass for a new one.
        verbindung.XorByte = 0;
        if (!fall.vorher.isEmpty())
            gerät->Senden(fall.vorher);
        if (fall.rufen)
            gerät->Einstecken();
        // Waits until the first byte has arrived, since sending and reading run on different ends
        // of the line. The silent case skips this, as its condition would not come true.
        if (fall.rufen || !fall.vorher.isEmpty()) {
            ASSERT_TRUE(AbwartenBis([&] { return comm.InBufferCount() > 0; }));
        }
        // The baseline for the cases without a call: the count must stay the same, which shows
        // that BGKeyLesen writes nothing to a unit that has not called.
        const int empfangenVorher = static_cast<int>(gerät->Empfangen().size());

        EXPECT_EQ(Verbindungsaufbau::BGKeyLesen(verbindung, anzeige), fall.ergebnis);
        EXPECT_EQ(dialoge->letzterText(), fall.meldung);
        if (!fall.rufen) {
            EXPECT_EQ(gerät->Empfangen().size(), empfangenVorher);
            EXPECT_TRUE(anzeige.verbindungen.isEmpty());
            continue;
        }
        EXPECT_EQ(anzeige.verbindungen.value(0), Leseanzeige::Verbindung::BGVerbunden);
        EXPECT_EQ(anzeige.status.value(0),
                  QStringLiteral("Verbindung zum Bediengerät wird hergestellt..."));
        // Closing stays locked after a successful handshake and is released after a failed one.
        EXPECT_EQ(anzeige.schließenFrei, !fall.ergebnis);
        // 0x5B ^ 0xA5 gives 0xFE, which differs from the 0 set before the handshake.
        if (fall.ergebnis) {
            // The link byte from the seed and the mask; a wrong confirmation would be logged.
            EXPECT_EQ(verbindung.XorByte, 0x5B ^ 0xA5);
            EXPECT_TRUE(gerät->Protokoll().isEmpty())
                << gerät->Protokoll().join(u'\n').toStdString();
        }
    }
}

TEST_F(Weckruf, a_port_that_does_not_open_is_reported)
{
    Einstellen("ClubaCOM", QStringLiteral("na"));
    EXPECT_FALSE(Verbindungsaufbau::ClubaPort_oeffnen(PlovaHolen(), anzeige));
    // Only the beginning is compared, so the error number and its text stay open. The club port's
    // failure is reported under the PLOVA name too.
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler ")));
    Einstellen("PlovaTimeout", QStringLiteral("0"));
    ASSERT_TRUE(Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen(), anzeige));
    // A time-out setting of 0 still opens the port, with 10 as the answer time-out.
    EXPECT_EQ(PlovaHolen().AntwortTimeout, 10);
    EXPECT_EQ(comm.Settings(), QStringLiteral("19200,O,8,1"));
}

TEST_F(Weckruf, a_setting_beyond_the_32_bit_range_fails_with_the_old_line_closed)
{
    // Every opening closes the line it finds before it reads a setting.
    struct Fall
    {
        const char* name;
        const char* schlüssel;
        // Called twice per case: once with usable settings, then with the one named by `schlüssel`
        // out of range.
        std::function<bool()> öffnen;
        const char* schnittstelle;
    };
    const Fall fälle[] = {
        {"PLOVA time-out", "PlovaTimeout", [] { return PlovaHolen().PlovaPortOeffnen(); }, "PLOVA"},
        {"PLOVA port", "PlovaCOM", [] { return PlovaHolen().PlovaPortOeffnen(); }, "PLOVA"},
        {"direct-mode time-out", "PlovaTimeout",
         [this] { return Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen(), anzeige); }, "PLOVA"},
        {"club port", "ClubaCOM",
         [this] { return Verbindungsaufbau::ClubaPort_oeffnen(PlovaHolen(), anzeige); }, "PLOVA"},
        {"terminal port", "TaurisCOM", [] { return TaurisPortOeffnen(); }, "TauRIS"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // All four settings are written anew in each round, because the previous case left one of
        // them out of range.
        Einstellen("ClubaCOM", QString::number(PlovaPort));
        Einstellen("TaurisCOM", QString::number(TaurisPort));
        Einstellen("PlovaTimeout", QStringLiteral("1"));
        Einstellen("PlovaCOM", QString::number(PlovaPort));
        ASSERT_TRUE(fall.öffnen());
        // Proves that a line was open, so that the closed port found after the second call is that
        // call's doing.
        ASSERT_TRUE(comm.PortOpen());
        // 4294967296 is 2^32, one above the largest unsigned 32-bit value, so the conversion
        // overflows and is reported as error 6.
        Einstellen(fall.schlüssel, QStringLiteral("4294967296"));
        dialoge->meldungen.clear();

        EXPECT_FALSE(fall.öffnen());

        EXPECT_FALSE(comm.PortOpen());
        EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Beim Öffnen der %1-Schnittstelle ist "
                                                         "Fehler 6 aufgetreten!\nÜberlauf")
                                              .arg(QString::fromLatin1(fall.schnittstelle)));
    }
}
