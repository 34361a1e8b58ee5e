#include "Portumschaltung.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Klubabschlagumgebung.h"
#include "modKlubabschlag.h"

#include <QDir>
#include <QFile>

namespace {

using namespace modKlubabschlag;

// The stand-in started for a read-out, its own request "open.port" answered; nothing pending.
class Portumschaltung : public Klubabschlagumgebung
{
protected:
    void SetUp() override
    {
        Klubabschlagumgebung::SetUp();
        PortWechselZurücksetzen();
        Clubabschlag_starten(*Datenbank, Abschlag, false);
        ASSERT_TRUE(zeuge.Aufruf());
        ASSERT_TRUE(AbwartenBis([this] { return zeuge.Erledigt() == QStringList{"open.port"}; }));
    }
    void TearDown() override
    {
        PortWechselZurücksetzen();
        Klubabschlagumgebung::TearDown();
    }

    bool Liegt(const char* name) const { return QFile::exists(Übergabe(QString::fromUtf8(name))); }

    // The call, with its wait held until the stand-in has carried the request out: the answer
    // then never depends on how fast it was.
    bool Beantwortet(bool öffnen)
    {
        const QStringList vorher = zeuge.Erledigt();
        const QStringList erwartet = vorher + QStringList{öffnen ? QStringLiteral("open.port")
                                                                 : QStringLiteral("close.port")};
        bool erledigt = false;
        bool antwort = false;
        Beobachten([&] { antwort = Port_umschalten(öffnen); },
                   [&] {
                       if (!erledigt)
                           erledigt = AbwartenBis([&] { return zeuge.Erledigt() == erwartet; });
                   });
        EXPECT_TRUE(erledigt);
        return antwort;
    }
};

TEST_F(Portumschaltung, a_request_carried_out_within_the_wait_is_answered_yes)
{
    EXPECT_TRUE(Beantwortet(false));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Keiner);
    EXPECT_TRUE(Beantwortet(true));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Keiner);
}

TEST_F(Portumschaltung, an_unanswered_request_stays_pending_and_a_second_call_writes_nothing)
{
    zeuge.AntwortVerzögern(std::nullopt);
    ASSERT_TRUE(zeuge.AufträgeErledigt());

    EXPECT_FALSE(Port_umschalten(true));
    EXPECT_TRUE(Liegt("open.port"));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Öffnen);

    EXPECT_FALSE(Port_umschalten(true));
    // Gone without the program: the next call of that direction writes nothing and says yes.
    ASSERT_TRUE(QFile::remove(Übergabe(QStringLiteral("open.port"))));
    EXPECT_TRUE(Port_umschalten(true));
    EXPECT_FALSE(Liegt("open.port"));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Keiner);
}

TEST_F(Portumschaltung, the_other_direction_withdraws_an_unanswered_request_and_writes_its_own)
{
    zeuge.AntwortVerzögern(std::nullopt);
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    EXPECT_FALSE(Port_umschalten(true));

    // The program may still hold the port: no yes without its answer to this request.
    EXPECT_FALSE(Port_umschalten(false));
    EXPECT_FALSE(Liegt("open.port"));
    EXPECT_TRUE(Liegt("close.port"));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Schließen);

    // Answered late, it is yes to the next request of that direction.
    zeuge.AntwortVerzögern(0);
    ASSERT_TRUE(AbwartenBis([this] {
        return zeuge.Erledigt() == QStringList({"open.port", "close.port"});
    }));
    EXPECT_TRUE(Beantwortet(true));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Keiner);
}

TEST_F(Portumschaltung, a_request_withdrawn_during_its_wait_is_not_answered_yes)
{
    zeuge.AntwortVerzögern(std::nullopt);
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    bool zweiterGerufen = false;
    bool zweiter = true;

    bool erster = true;
    Beobachten([&] { erster = Port_umschalten(true); },
               [&] {
                   if (zweiterGerufen || !Liegt("open.port"))
                       return;
                   zweiterGerufen = true;
                   zweiter = Port_umschalten(false);
               });

    EXPECT_FALSE(erster);
    EXPECT_FALSE(zweiter);
    EXPECT_TRUE(Liegt("close.port"));
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Schließen);
}

TEST_F(Portumschaltung, a_request_that_cannot_be_written_leaves_nothing_pending)
{
    zeuge.AntwortVerzögern(std::nullopt);
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    ASSERT_TRUE(QDir(Übergabe()).removeRecursively());

    EXPECT_NE(FehlerBei([] { Port_umschalten(true); }), 0);
    EXPECT_EQ(PortWechselAktiv(), Portwechsel::Keiner);

    // Once the folder is back, the request is written and waits for the program.
    ASSERT_TRUE(QDir().mkpath(Übergabe()));
    EXPECT_FALSE(Port_umschalten(true));
    EXPECT_TRUE(Liegt("open.port"));
}

TEST_F(Klubabschlagumgebung, an_old_base_device_is_reported_by_the_programs_marker)
{
    EXPECT_FALSE(AltesBG_vorhanden()); // no folder yet
    Clubabschlag_starten(*Datenbank, Abschlag, false);
    EXPECT_FALSE(AltesBG_vorhanden());

    zeuge.AltesBgAblegen();
    ASSERT_TRUE(zeuge.AufträgeErledigt());

    EXPECT_TRUE(AltesBG_vorhanden());
    ASSERT_TRUE(
        QFile::rename(Übergabe(QStringLiteral("altes.bg")), Übergabe(QStringLiteral("ALTES.BG"))));
    EXPECT_TRUE(AltesBG_vorhanden());
}

} // namespace
