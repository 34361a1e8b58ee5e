/*
 * Checks the helpers that the other tests rest on: the environment with its program folder, the
 * guard that resets global hooks, the recording main window, the waiting functions and the write
 * protection. `allesSetzen` and `erwarteUrzustand` work as a pair: the first puts a foreign value
 * into the global hooks and seams, the second calls or reads them and expects the values of a
 * fresh start. They share a call counter, which shows a hook that is still in place even when its
 * result would look right. Hooks are global, so one left behind would reach into later tests.
 */
#include "Testumgebung.h"
#include "Abwarten.h"
#include "Fehler.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "Programmschnittstelle.h"
#include "Prozesse.h"
#include "Schreibschutz.h"
#include "SerielleSchnittstelle.h"
#include "Testeingriffe.h"
#include "Testhauptfenster.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A fixture run by hand, so that the test sees what it leaves behind.
class Probe : public Testumgebung
{
public:
    // gtest leaves `TestBody` pure virtual; without a body here no `Probe` could be made by hand.
    void TestBody() override {}
    using Testumgebung::Datei;
    using Testumgebung::dialoge;
    using Testumgebung::ordner;
    using Testumgebung::SetUp;
    using Testumgebung::TearDown;
};

// At file scope, so that the pointer handed to `CommSetzen` stays valid across the tests that set
// it.
SerielleSchnittstelle comm;

// Sets every hook and seam that tests set; each call it makes is counted in `aufrufe`.
void allesSetzen(int& aufrufe, Hauptfenster* fenster)
{
    // The hooks keep a reference to the caller's counter, which therefore has to outlive them: the
    // tests declare it outside the scope whose end takes the hooks away.
    CommSetzen(&comm);
    ProgrammIni.File("/daten/Brevolux.ini");
    VersionenIni.File("/daten/Versionen.ini");
    Testeingriffe::Setzen([&](const QString&, const QString&) { ++aufrufe; });
    Testeingriffe::WertSetzen([&](const QString&, const QString&, qint64) -> qint64 {
        ++aufrufe;
        return 0;
    });
    Zeitdienst::JetztSetzen(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    Zeitdienst::WartefaktorSetzen(0.5);
    DialogdienstSetzen(std::make_shared<SkriptDialogdienst>());
    DateidialogOrdnerSetzen("/daten");
    HauptfensterSetzen(fenster);
    Portzuordnung::ZuordnungSetzen([&](int) {
        ++aufrufe;
        return QStringLiteral("/dev/pts/99");
    });
    Portzuordnung::PortlisteSetzen([&] {
        ++aufrufe;
        return QStringList{"/dev/pts/99"};
    });
    Prozesse::EingrenzenAuf("/tmp");
}

// True when the process list shows the test's own process.
bool selbstGelistet()
{
    // `Liste` may give no list at all; that counts as not listed.
    const auto liste = Prozesse::Liste();
    return liste && std::any_of(liste->begin(), liste->end(), [](const Prozesse::Prozess& p) {
               return p.id == QCoreApplication::applicationPid();
           });
}

// True when every hook and seam is as a program that just started has it.
void erwarteUrzustand(const int& aufrufe)
{
    // A hook left in place would raise the counter during the next calls. The value hook would
    // also turn the 7 into its own 0.
    const int vorher = aufrufe;
    Eingriff("Datenbankpflege komprimiert", "/tmp/x");
    EXPECT_EQ(Eingriffswert("Freier Speicher", "/tmp", 7), 7);
    // Port 3 is ttyS2 because the device names count from 0; the mapping set above would give
    // /dev/pts/99.
    EXPECT_EQ(Portzuordnung::Pfad(3), "/dev/ttyS2");
    EXPECT_FALSE(Portzuordnung::Portliste().contains("/dev/pts/99"));
    EXPECT_EQ(aufrufe, vorher);
    EXPECT_NE(Zeitdienst::Heute(), QDate(2001, 2, 3));
    // A leftover factor of 0.5 would give 500.
    EXPECT_EQ(Zeitdienst::Dauer(1000), 1000);
    // Without a dialog service the box answers vbCancel, although vbYesNo offers no such button.
    EXPECT_EQ(MsgBox("ohne Dienst", vbYesNo), vbCancel);
    EXPECT_EQ(DateidialogOrdner(), "");
    EXPECT_EQ(HauptfensterHolen(), nullptr);
    EXPECT_EQ(CommHolen(), nullptr);
    EXPECT_EQ(ProgrammIni.File(), "");
    EXPECT_EQ(VersionenIni.File(), "");
    EXPECT_TRUE(selbstGelistet());
}

TEST(Testumgebung, sets_up_a_program_folder_scripted_boxes_and_short_waits)
{
    // Declared before the probe, so it is destroyed after it and resets the hooks last.
    Eingriffsschutz schutz;
    Probe probe;
    probe.SetUp();

    EXPECT_EQ(Programmordner::Datei("Stamm.mdb"), probe.Datei("Stamm.mdb"));
    EXPECT_EQ(probe.Datei("Stamm.mdb"), probe.ordner.path() + "/Stamm.mdb");
    EXPECT_TRUE(QFileInfo(probe.ordner.path()).isDir());
    EXPECT_EQ(MsgBox("Hallo"), vbOK);
    EXPECT_EQ(probe.dialoge->texte(), QStringList{"Hallo"});
    // The environment shortens waits to a hundredth: 1000 becomes 10.
    EXPECT_EQ(Zeitdienst::Dauer(1000), 10);
    // The test runs from elsewhere: only what it starts from its folder is listed.
    EXPECT_FALSE(selbstGelistet());
    probe.TearDown();
}

TEST(Testumgebung, leaves_every_hook_and_seam_as_a_started_program_has_it)
{
    int aufrufe = 0;
    Testhauptfenster fenster;
    {
        Probe probe;
        probe.SetUp();
        // Set after `SetUp`, so that the teardown has to clear the test's own settings and not
        // just those of the environment.
        allesSetzen(aufrufe, &fenster);
        probe.TearDown();
    }

    erwarteUrzustand(aufrufe);
}

TEST(Eingriffsschutz, resets_every_hook_and_seam_when_it_is_made_and_when_it_ends)
{
    int aufrufe = 0;
    Testhauptfenster fenster;
    allesSetzen(aufrufe, &fenster);
    {
        // Making the guard must already clear what was set before it; what is set again inside the
        // block is left for its end to clear.
        Eingriffsschutz schutz;
        erwarteUrzustand(aufrufe);
        allesSetzen(aufrufe, &fenster);
    }

    erwarteUrzustand(aufrufe);
}

TEST(Testhauptfenster, registers_itself_and_records_status_texts_progress_and_reloads)
{
    {
        Testhauptfenster fenster;
        Hauptfenster* hf = HauptfensterHolen();
        EXPECT_EQ(hf, &fenster);
        hf->StatusTextSetzen("eins");
        hf->StatusTextSetzen("zwei");
        hf->Lauf(15);
        hf->Lauf(100, "fertig");
        hf->Lauf(0);
        hf->Liste_laden();
        hf->Liste_laden();
        // The text passed with `Lauf(100)` does not appear among the status texts.
        EXPECT_EQ(fenster.statustext, "zwei");
        EXPECT_EQ(fenster.statustexte, QStringList({"eins", "zwei"}));
        EXPECT_EQ(fenster.läufe, QList<int>({15, 100, 0}));
        EXPECT_EQ(fenster.listenLadungen, 2);
    }
    EXPECT_EQ(HauptfensterHolen(), nullptr);
}

TEST(FehlerBei, gives_the_number_of_the_error_thrown_or_0)
{
    EXPECT_EQ(FehlerBei([] { throw Fehler(3022, "doppelt"); }), 3022);
    EXPECT_EQ(FehlerBei([] {}), 0);
}

TEST(AbwartenBis, returns_once_the_condition_holds_or_false_at_the_bound)
{
    int abfragen = 0;
    // Polled until it is true and no further: the counter goes 1, 2, 3.
    EXPECT_TRUE(AbwartenBis([&] { return ++abfragen == 3; }));
    EXPECT_EQ(abfragen, 3);

    EXPECT_FALSE(AbwartenBis([] { return false; }, false, 20));
}

TEST(AktivZeigen, shows_the_window_and_returns_once_it_is_the_active_one)
{
    QWidget erstes, zweites;
    EXPECT_TRUE(AktivZeigen(&erstes));
    EXPECT_TRUE(erstes.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &erstes);
    EXPECT_TRUE(AktivZeigen(&zweites));
    EXPECT_EQ(QApplication::activeWindow(), &zweites);
    // The first window has been shown before; now it has to win the activation back from the
    // second.
    EXPECT_TRUE(AktivZeigen(&erstes));
    EXPECT_EQ(QApplication::activeWindow(), &erstes);
}

TEST(AbwartenBis, handles_events_only_when_asked_to)
{
    bool gelaufen = false;
    const QObject empfänger; // a call left over when the test fails goes with it
    // Due at once, but it runs only when events are handled, so the first wait leaves it pending
    // for the second.
    QTimer::singleShot(0, &empfänger, [&] { gelaufen = true; });

    EXPECT_FALSE(AbwartenBis([&] { return gelaufen; }, false, 20));
    EXPECT_TRUE(AbwartenBis([&] { return gelaufen; }, true));
}

TEST(Schreibschutz, a_protected_folder_refuses_a_new_file_for_root_too_until_it_ends)
{
    QTemporaryDir ordner;
    const QString datei = QDir(ordner.path()).filePath(QStringLiteral("Datei"));
    {
        // Permission bits alone do not hold root back, hence the check that the protection is in
        // force before the file is tried.
        const Schreibschutz schutz(ordner.path());
        EXPECT_TRUE(schutz.Wirksam());
        EXPECT_FALSE(QFile(datei).open(QIODevice::WriteOnly));
    }
    QFile danach(datei);
    EXPECT_TRUE(danach.open(QIODevice::WriteOnly));
}

} // namespace
