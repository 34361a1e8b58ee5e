#include "Abwarten.h"
#include "Clubabschlagzeuge.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Prozesse.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

// "Einsatzliste (Clubabschlag)" in the menu "&Flugdaten", with `ClubAbsPfad` naming the
// stand-in of the club-striking program, which leaves its port request lying.
class Clubprogramm : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        ASSERT_TRUE(zeuge.Angelegt());
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ClubAbsPfad"),
                                zeuge.Pfad());
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"),
                                QStringLiteral("Klubabschlag_Funkuhr"), QStringLiteral("1"));
        zeuge.AntwortVerzögern(std::nullopt);
    }

    // The processes running from the stand-in.
    static qsizetype Läufe()
    {
        const auto prozesse = Prozesse::Liste();
        return prozesse ? prozesse->size() : -1;
    }

    Clubabschlagzeuge zeuge{
        ordner.filePath(QStringLiteral("PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe"))};
};

TEST_F(Clubprogramm, the_menu_entry_starts_the_program_without_arguments_once_at_a_time)
{
    // Alt+F opens "&Flugdaten"; the entry is clicked where the menu shows it.
    QTest::keyClick(fenster.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(AbwartenBis([] { return QApplication::activePopupWidget() != nullptr; }, true));
    auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menü, fenster->mnuFlugdaten);
    ASSERT_TRUE(fenster->mnuEinsatzClub->isEnabled());
    // The entry chosen again once the start waits with its request in place (the time
    // service tells the wait as it begins; the clerk's click comes within it).
    bool nochmal = false;
    Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart, int) {
        if (nochmal || !QFile::exists(Datei(QStringLiteral("Clubabschlag/open.port"))))
            return;
        nochmal = true;
        QMetaObject::invokeMethod(
            fenster.get(), [this] { fenster->mnuEinsatzClub->trigger(); }, Qt::QueuedConnection);
    });

    QTest::mouseClick(menü, Qt::LeftButton, {},
                      menü->actionGeometry(fenster->mnuEinsatzClub).center());
    Zeitdienst::WartenBeobachten({});

    const auto start = zeuge.Aufruf();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->argumente, QStringList());
    EXPECT_TRUE(nochmal);
    EXPECT_EQ(Läufe(), 1);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
