#include "Abwarten.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovatestumgebung.h"
#include "Zeitdienst.h"
#include "frmWaitForBG.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using namespace Plova;

const QString KeineAntwort = QStringLiteral("Fehler beim Herstellen der Verbindung zum "
                                            "Bediengerät!\nVersuchen Sie evtl. das Gerät erneut "
                                            "anzuschließen.");
const QString OhneBestätigung = QStringLiteral(
    "Stellen Sie jetzt die <PC-Kommunikation> auf dem Bediengerät ein, und fahren Sie fort.");

// The unit's waits cut to a twentieth: the call's 20 s to 1 s, the answer's 10 s to 500 ms,
// the second after the answer to 50 ms. The simulator calls every 50 ms.
class Direktmodus : public Plovatestumgebung
{
protected:
    static constexpr double Direktfaktor = 0.05;

    void SetUp() override
    {
        Plovatestumgebung::SetUp();
        Zeitdienst::WartefaktorSetzen(Direktfaktor);
        KlubabschlagModus = false;
        Schreiben("PlovaTimeout", "10");
        Zeitdienst::WartenBeobachten([this](Zeitdienst::Wartart art, int millisekunden) {
            wartezeiten << (art == Zeitdienst::Wartart::Pause ? QStringLiteral("Pause ")
                                                              : QStringLiteral("Frist ")) +
                               QString::number(millisekunden);
        });
    }
    void TearDown() override { KlubabschlagModus = false; }

    static void Schreiben(const char* schlüssel, const QString& wert)
    {
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QString::fromLatin1(schlüssel),
                                wert);
    }
    static QString Lesen(const char* schlüssel)
    {
        return ProgrammIni.StringValue(QStringLiteral("Kommunikation"),
                                       QString::fromLatin1(schlüssel));
    }

    // A plugged-in unit calling every 50 ms.
    Bediengerätsimulator& Eingesteckt(std::initializer_list<Störung> störungen = {},
                                      const std::function<void(Daten&)>& ändern = {})
    {
        Gerät(störungen, [&](Daten& d) {
            d.rufabstandMs = 50;
            if (ändern)
                ändern(d);
        });
        gerät->Einstecken();
        return *gerät;
    }

    // Shows the dialog modally through a Dialogfuehrer, with `schritt` run on it once it is
    // the active modal window (a dialog that ends at once may close before that); returns
    // BGVerbunden.
    bool Zeigen(const std::function<void(frmWaitForBG*)>& schritt = {})
    {
        Dialogfuehrer führer;
        führer.fehlschlag = [](const QString& text) {
            if (!text.startsWith(QStringLiteral("expected modal window never appeared")))
                ADD_FAILURE() << text.toStdString();
        };
        führer.Erwarten(QStringLiteral("frmWaitForBG"), [&](QWidget* fenster) {
            if (schritt)
                schritt(static_cast<frmWaitForBG*>(fenster));
        });
        const bool verbunden = frmWaitForBG::Verbinden(verbindung);
        schrittGelaufen = führer.offeneSchritte() == 0;
        return verbunden;
    }

    // The link byte of the simulator's seed 0x5B with the variant's mask, by hand.
    quint8 Verbindungsbyte() const { return GetParam().verbindungsmaske == 0xA5 ? 0xFE : 0x67; }

    bool schrittGelaufen = false;
    // Every pause and time-out asked of the time service, as "Pause 800" or "Frist 10000".
    QStringList wartezeiten;
};

TEST_P(Direktmodus, a_unit_asking_for_confirmation_is_connected_and_everything_after_is_scrambled)
{
    Eingesteckt({}, [](Daten& d) { d.züchternummer = "04120512003"; });

    EXPECT_TRUE(Zeigen());

    EXPECT_TRUE(verbindung.BGVerbunden);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), Port);
    EXPECT_EQ(comm.Settings(), QStringLiteral("19200,O,8,1"));
    EXPECT_EQ(verbindung.XorByte, Verbindungsbyte());
    EXPECT_EQ(verbindung.AntwortTimeout, 10);
    // The waits missing from the ini are written back.
    EXPECT_EQ(Lesen("direkttmr"), QStringLiteral("800"));
    EXPECT_EQ(Lesen("direkttmr2"), QStringLiteral("1400"));

    // A later command through the link, scrambled as the unit expects it, with the link's
    // waits.
    Zeitdienst::WartefaktorSetzen(Wartefaktor);
    EXPECT_EQ(verbindung.PlovaBefehl(BefehlZuechternummer),
              GetParam().statuszeichen + QByteArray("04120512003") + EOT);
    EXPECT_TRUE(gerät->Protokoll().isEmpty());

    // On the wire, worked out by hand from seed 0x5B and the mask: the wake-up frame as it
    // is, the confirmation frame 8C "00K" 84, then F7, E9 and F9, each XOR the link byte.
    const QByteArray bestätigung = Verbindungsbyte() == 0xFE ? QByteArray("\x72\xCE\xCE\xB5\x7A")
                                                             : QByteArray("\xEB\x57\x57\x2C\xE3");
    const QByteArray verbinden =
        Verbindungsbyte() == 0xFE ? QByteArray("\x09\x17") : QByteArray("\x90\x8E");
    const char befehl = Verbindungsbyte() == 0xFE ? '\x07' : '\x9E';
    const QByteArray empfangen = Empfangen(6 + 5 + 23);
    EXPECT_EQ(empfangen.left(6).toHex(), QByteArray("\x8D"
                                                    "1100\x84")
                                             .toHex());
    EXPECT_EQ(empfangen.mid(6, 5).toHex(), bestätigung.toHex());
    EXPECT_EQ(empfangen.mid(11, 2).toHex(), verbinden.toHex());
    EXPECT_EQ(empfangen.at(33), befehl);
}

TEST_P(Direktmodus, without_a_confirmation_request_the_user_is_told_and_nothing_is_confirmed)
{
    Eingesteckt({}, [](Daten& d) { d.nachDerSaat.clear(); });

    EXPECT_TRUE(Zeigen());

    EXPECT_EQ(dialoge->texte(), QStringList{OhneBestätigung});
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(verbindung.XorByte, Verbindungsbyte());
    EXPECT_EQ(Empfangen(6), Weckrahmen); // no confirmation frame
}

TEST_P(Direktmodus, every_failure_ends_as_its_table_says)
{
    const QString fehler5 = QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 5 "
                                           "aufgetreten!\nUngültiger Prozeduraufruf oder "
                                           "ungültiges Argument");
    const struct
    {
        const char* name;
        QList<Störung> störungen;
        std::function<void(Daten&)> daten;
        QString meldung;
        bool portOffen;
    } fälle[] = {
        {"no call: silent unit", {{Art::Schweigen, Schritt::Ruf}}, {}, {}, true},
        {"the call only once before the port opened",
         {},
         [](Daten& d) { d.rufWiederholen = false; },
         {},
         true},
        {"no answer", {{Art::Schweigen, Schritt::Antwort}}, {}, KeineAntwort, true},
        {"cut off after the wake-up",
         {{Art::Abschneiden, Schritt::Antwort, -1, 0}},
         {},
         KeineAntwort,
         true},
        {"the answer after the answer wait",
         {{Art::Verzögerung, Schritt::Antwort, 0, 2500}},
         {},
         KeineAntwort,
         true},
        {"garbled bytes without 0x80",
         {{Art::Verstümmeln, Schritt::Antwort}},
         {},
         KeineAntwort,
         true},
        {"0x80 as the last byte",
         {{Art::Abschneiden, Schritt::Antwort, -1, 1}},
         {},
         fehler5,
         false},
        {"a hang-up at the answer",
         {{Art::Auflegen, Schritt::Antwort}},
         {},
         QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 57 aufgetreten!\n"
                        "Geräte-E/A-Fehler"),
         false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        if (fall.daten) {
            Gerät({}, [&](Daten& d) {
                d.rufabstandMs = 50;
                fall.daten(d);
            });
            // The one call goes before the program holds the port: it is lost.
            gerät->Einstecken();
            ASSERT_TRUE(AbwartenBis([&] { return gerät->Gesendet().size() == 1; }));
        } else {
            Eingesteckt();
        }
        for (const Störung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        dialoge->meldungen.clear();

        EXPECT_FALSE(Zeigen());

        EXPECT_FALSE(verbindung.BGVerbunden);
        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList{} : QStringList{fall.meldung});
        if (!dialoge->meldungen.isEmpty()) {
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        }
        EXPECT_EQ(comm.PortOpen(), fall.portOffen);
    }
}

TEST_P(Direktmodus, a_seed_after_the_answer_in_a_read_of_its_own_is_waited_for)
{
    // 0x80 first, the seed 100 ms later (inside the 500 ms answer wait): the answer is whole.
    Eingesteckt({{Art::Verzögerung, Schritt::Antwort, 1, 100}});

    EXPECT_TRUE(Zeigen());
    EXPECT_EQ(verbindung.XorByte, Verbindungsbyte());
}

TEST_P(Direktmodus, an_answer_that_came_during_the_first_wait_satisfies_the_second_at_once)
{
    // The call brings 0x80 and the seed along; the unit never answers the wake-up.
    Eingesteckt({{Art::Schweigen, Schritt::Antwort}},
                [](Daten& d) { d.ruf = QByteArray("\x8D\x80\x5B", 3); });

    EXPECT_TRUE(Zeigen());

    EXPECT_EQ(dialoge->texte(), QStringList{OhneBestätigung});
    EXPECT_EQ(verbindung.XorByte, Verbindungsbyte());
}

TEST_P(Direktmodus, a_confirmation_request_among_garbage_is_confirmed)
{
    Eingesteckt({}, [](Daten& d) { d.nachDerSaat = QByteArray("\x13\xF0\x8C\x7E\x01", 5); });

    EXPECT_TRUE(Zeigen());

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Empfangen(11).size(), 11); // wake-up and confirmation
    EXPECT_TRUE(gerät->Protokoll().isEmpty());
}

TEST_P(Direktmodus, Abbrechen_ends_either_wait_without_a_message)
{
    // Waiting for the call.
    Eingesteckt({{Art::Schweigen, Schritt::Ruf}});
    EXPECT_FALSE(Zeigen([](frmWaitForBG* fenster) { fenster->cmdAbbrechen->click(); }));
    EXPECT_TRUE(schrittGelaufen);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_TRUE(comm.PortOpen());

    // Waiting for the answer: clicked once the dialog says it connects.
    Eingesteckt({{Art::Schweigen, Schritt::Antwort}});
    Schreiben("PlovaTimeout", "200"); // an answer wait of 10 s that only the click ends
    wartezeiten.clear();
    EXPECT_FALSE(Zeigen([](frmWaitForBG* fenster) {
        auto* wache = new Ereigniswache(
            {fenster->Info}, Anzeigeereignisse,
            [fenster] {
                return fenster->Info->text().startsWith(QStringLiteral("Verbindung zum"));
            },
            [fenster] { fenster->cmdAbbrechen->click(); });
        wache->setParent(fenster);
    }));
    EXPECT_TRUE(schrittGelaufen);
    // The click ended the answer wait of 200 s (its running out would have been told).
    EXPECT_EQ(wartezeiten, QStringList({"Frist 20000", "Pause 800", "Pause 1400", "Frist 200000"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Empfangen(6), Weckrahmen);
}

TEST_P(Direktmodus, the_configured_waits_are_kept_and_waited)
{
    // 10 s and 15 s, 500 and 750 ms here; PlovaTimeout 20: 1 s after the confirmation.
    Schreiben("direkttmr", "10000");
    Schreiben("direkttmr2", "15000");
    Schreiben("PlovaTimeout", "20");
    Eingesteckt();

    EXPECT_TRUE(Zeigen());

    // The call's 20 s, the waits around the wake-up frame, the answer's 20 s, the second for
    // the confirmation request and the 20 s after the confirmation.
    EXPECT_EQ(wartezeiten, QStringList({"Frist 20000", "Pause 10000", "Pause 15000", "Frist 20000",
                                        "Pause 1000", "Pause 20000"}));
    EXPECT_EQ(Lesen("direkttmr"), QStringLiteral("10000"));
    EXPECT_EQ(Lesen("direkttmr2"), QStringLiteral("15000"));
    EXPECT_EQ(verbindung.AntwortTimeout, 20);
}

TEST_P(Direktmodus, PlovaTimeout_0_gives_a_10_second_answer_wait)
{
    Schreiben("PlovaTimeout", "0");
    Eingesteckt({{Art::Schweigen, Schritt::Antwort}});

    EXPECT_FALSE(Zeigen());

    EXPECT_EQ(verbindung.AntwortTimeout, 10);
    EXPECT_EQ(wartezeiten, QStringList({"Frist 20000", "Pause 800", "Pause 1400", "Frist 10000"}));
    EXPECT_EQ(dialoge->texte(), QStringList{KeineAntwort});
}

TEST_P(Direktmodus, club_mode_waits_on_its_own_port_counting_down_without_a_cancel_button)
{
    KlubabschlagModus = true;
    Schreiben("ClubaCOM", "3");
    gerät.reset();
    gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(3).Master());
    Daten daten;
    daten.verbindungsmaske = GetParam().verbindungsmaske;
    daten.rufabstandMs = 50;
    gerät->DatenSetzen(daten);
    gerät->Starten();

    struct Bild
    {
        QString info, rest;
        bool abbrechen, basis, basisHg;
        bool operator==(const Bild&) const = default;
    };
    QList<Bild> bilder;
    bool eingesteckt = false;
    EXPECT_TRUE(Zeigen([&](frmWaitForBG* fenster) {
        // A picture whenever the window paints one of its parts with a change; its first
        // painting, before the connection shows anything, is no picture of the wait.
        auto* aufnahme = new Ereignisbeobachter(
            {fenster->Info, fenster->lblTimeout, fenster->img_Clubabschlag_BG,
             fenster->img_Clubabschlag_BG_hg},
            {QEvent::Paint}, [&, fenster] {
                const Bild bild{fenster->Info->text(), fenster->lblTimeout->text(),
                                fenster->cmdAbbrechen->isVisible(),
                                fenster->img_Clubabschlag_BG->isVisible(),
                                fenster->img_Clubabschlag_BG_hg->isVisible()};
                if (bild.info.isEmpty() || (!bilder.isEmpty() && bilder.last() == bild))
                    return;
                bilder.append(bild);
                // The base device is plugged in again once the countdown shows its second
                // value.
                if (eingesteckt || bild.rest == bilder.first().rest)
                    return;
                eingesteckt = true;
                QMetaObject::invokeMethod(
                    fenster, [this] { gerät->Einstecken(); }, Qt::QueuedConnection);
            });
        aufnahme->setParent(fenster);
    }));

    EXPECT_TRUE(schrittGelaufen);
    EXPECT_EQ(comm.CommPort(), 3);
    ASSERT_GE(bilder.size(), 3);
    // While waiting: the club text, the countdown, the base device's picture, no button.
    const Bild& erstes = bilder.first();
    EXPECT_EQ(erstes.info, QStringLiteral("Bitte schließen Sie das Bediengerät (Clubabschlag) "
                                          "innerhalb von 20 Sekunden erneut an..."));
    EXPECT_FALSE(erstes.abbrechen);
    EXPECT_TRUE(erstes.basis);
    EXPECT_FALSE(erstes.basisHg);
    int vorher = 20;
    QStringList reste;
    for (const Bild& bild : bilder) {
        if (!bild.info.startsWith(QStringLiteral("Bitte")))
            break;
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^ \\d+$")).match(bild.rest).hasMatch())
            << bild.rest.toStdString();
        EXPECT_LE(bild.rest.toInt(), vorher);
        vorher = bild.rest.toInt();
        if (!reste.contains(bild.rest))
            reste.append(bild.rest);
    }
    EXPECT_GE(reste.size(), 2) << reste.join(QLatin1Char(',')).toStdString();
    // Once it called: the second picture.
    const Bild& letztes = bilder.last();
    EXPECT_EQ(letztes.info, QStringLiteral("Verbindung zum Bediengerät wird hergestellt..."));
    EXPECT_FALSE(letztes.basis);
    EXPECT_TRUE(letztes.basisHg);
}

TEST_P(Direktmodus, an_unusable_club_port_or_time_out_ends_through_the_error_path)
{
    const struct
    {
        const char* name;
        bool klub;
        const char* schlüssel;
        const char* wert;
        const char* meldung;
    } fälle[] = {
        {"ClubaCOM na", true, "ClubaCOM", "na",
         "Beim Öffnen der PLOVA-Schnittstelle ist Fehler 8002 aufgetreten!\n"},
        {"PlovaTimeout above 255", false, "PlovaTimeout", "256",
         "Beim Öffnen der PLOVA-Schnittstelle ist Fehler 6 aufgetreten!\nÜberlauf"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        KlubabschlagModus = fall.klub;
        Schreiben(fall.schlüssel, QString::fromLatin1(fall.wert));
        Eingesteckt();
        dialoge->meldungen.clear();

        EXPECT_FALSE(Zeigen());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(QString::fromUtf8(fall.meldung)))
            << dialoge->meldungen[0].text.toStdString();
        EXPECT_FALSE(comm.PortOpen());
    }
}

TEST_P(Direktmodus, a_second_showing_starts_with_BGVerbunden_false)
{
    Eingesteckt();
    ASSERT_TRUE(Zeigen());

    Eingesteckt({{Art::Schweigen, Schritt::Ruf}});
    bool beimZeigen = true;
    EXPECT_FALSE(Zeigen([&](frmWaitForBG*) { beimZeigen = verbindung.BGVerbunden; }));

    EXPECT_TRUE(schrittGelaufen);
    EXPECT_FALSE(beimZeigen);
    EXPECT_FALSE(verbindung.BGVerbunden);
}

INSTANTIATE_TEST_SUITE_P(Varianten, Direktmodus, ::testing::ValuesIn(Plovatestumgebung::Varianten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
