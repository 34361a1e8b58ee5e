// The reading session without a window: a recording window drives it against the simulators
// and the stand-in of the club-striking program.

#include "Lesesitzung.h"
#include "Abwarten.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Klubabschlaglesen.h"
#include "Klubabschlagumgebung.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "Protokollmitschnitt.h"
#include "Zeigeraufzeichnung.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// A reading window without a window: records what the session asks of it; stops the session
// when `halt` says so; `fehler` throws from the step after the display shows a text starting
// with `fehlerBei`.
class Testfenster : public Lesesitzung::Fenster
{
public:
    // The display is held by reference only, so it must outlive the window. The tests pass the
    // fixture's `störanzeige`, which lives longer than each window built in a loop.
    explicit Testfenster(Leseanzeige& anzeige) : m_anzeige(anzeige) {}

    Leseanzeige& Anzeige() override { return m_anzeige; }
    // Asked anew on each call, so a test can let `halt` depend on what happened meanwhile, such as
    // a pause having begun.
    bool Angehalten() const override { return halt(); }
    Lesemodus Modus() const override { return modus; }
    bool ModusknopfFrei() const override { return true; }
    void ModusbildSetzen(bool eigeneLeitung) override { modusbilder << eigeneLeitung; }
    bool ModusGewechselt() const override { return modusGewechselt; }
    // Clearing the flag is how a test sees that the session regards a switch as settled; while
    // `modusGewechselt` stays true the switch is still pending.
    void UmschaltungErledigt() override { modusGewechselt = false; }
    // Keeps the last value only. A test that expects false at the end thus checks that the session
    // did not leave the switch marked as running.
    void UmschaltungLaeuftSetzen(bool läuft) override { umschaltungLaeuft = läuft; }
    bool ÄltereTerminalversion() const override { return false; }
    void NachBediengerät(std::optional<qint32> züchter) override { geräte << züchter; }
    void NachTerminal(std::optional<qint32> züchter) override
    {
        // Recorded before the hook runs, so the entry is there whatever `nachTerminal` does.
        terminals << züchter;
        if (nachTerminal)
            nachTerminal();
    }
    void KlubabschlagdateienEinlesen() override
    {
        // Counted before `dateifehler` may throw, so an import that fails counts as well: one
        // failing import gives 1, not 0.
        ++dateiimporte;
        if (dateifehler)
            dateifehler();
    }
    void Entladen() override { ++entladen; }

    // The default stops the session after a single pass. Tests that need more passes, or a stop at
    // a certain pause, replace it.
    std::function<bool()> halt = [] { return true; };
    Lesemodus modus = Lesemodus::EigeneLeitung;
    bool modusGewechselt = false;
    bool umschaltungLaeuft = false;
    QList<bool> modusbilder;
    QList<std::optional<qint32>> geräte;
    QList<std::optional<qint32>> terminals;
    std::function<void()> nachTerminal;
    int dateiimporte = 0;
    std::function<void()> dateifehler;
    // A count rather than a flag, so that unloading twice would show as 2 where a test expects 1.
    int entladen = 0;

private:
    Leseanzeige& m_anzeige;
};

// The recording display, throwing `fehler` once when a status starts with `bei`.
class Störanzeige : public Leseaufzeichnung
{
public:
    // Lets a test raise an error from the middle of a session step: the exception leaves through
    // the step that sets the status, as a failing display would make it.
    void StatusSetzen(const QString& text) override
    {
        // The text is recorded first, so the status that sets off the error is found in `status`
        // too.
        Leseaufzeichnung::StatusSetzen(text);
        // Each string starts with the empty one, so an empty `bei` has to be ruled out here or the
        // first status would throw. Without a `fehler` nothing happens and `bei` stays set.
        if (fehler && !bei.isEmpty() && text.startsWith(bei)) {
            // Cleared before the call, because `fehler` normally does not return. Otherwise the
            // same status would throw again, and a test with several cases has to set `bei` anew
            // for each.
            bei.clear();
            fehler();
        }
    }

    QString bei;
    std::function<void()> fehler;
};

class Sitzungstest : public Klubabschlagumgebung
{
protected:
    // The rules of the collecting window. They hold back the switch to the own link until a
    // handed-over unit is dealt with; `starttextBeimUmschalten` is left at its default here.
    static Lesesitzung::Regeln Sammelregeln(bool klubabschlag)
    {
        return {.direkt = false,
                .klubabschlag = klubabschlag,
                .leseoptionen = {},
                .übergabeVorStartVerwerfen = true,
                .eigeneLeitungErstNachÜbergabe = true};
    }
    // The rules of the real-time window: the switch to the own link does not wait for a
    // handed-over unit, and the start text shows when switching to the club-striking program.
    static Lesesitzung::Regeln Echtzeitregeln(bool klubabschlag)
    {
        return {.direkt = false,
                .klubabschlag = klubabschlag,
                .leseoptionen = {false, std::nullopt, true},
                .übergabeVorStartVerwerfen = false,
                .eigeneLeitungErstNachÜbergabe = false,
                .starttextBeimUmschalten = true};
    }

    Störanzeige störanzeige;
};

} // namespace

TEST_F(Sitzungstest,
       the_switch_to_the_own_link_waits_for_a_handed_over_unit_in_the_collecting_window)
{
    Starten();
    struct Fall
    {
        const char* name;
        bool echtzeit;
        bool marker;
        // Whether the switch is expected to happen in this pass. Only the collecting rules
        // together with a marker hold it back.
        bool umgeschaltet;
    };
    for (const Fall fall : {Fall{"collecting, marker", false, true, false},
                            Fall{"collecting, no marker", false, false, true},
                            Fall{"real-time, marker", true, true, true},
                            Fall{"real-time, no marker", true, false, true}}) {
        SCOPED_TRACE(fall.name);
        // The marker file outlives a case, so each case either writes it or removes it. Without
        // the removal the second case would still find the marker of the first.
        const QString marker = Übergabe(QStringLiteral("altes.bg"));
        if (fall.marker)
            DateiSchreiben(marker, "");
        else
            QFile::remove(marker);
        // Requests of the case before must be finished before the count is taken, or a late one
        // would be booked to this case.
        ASSERT_TRUE(zeuge.AufträgeErledigt());
        // `Erledigt` grows over the whole test, so `mid(vorher)` cuts out this case's requests.
        // After `Starten` it holds one entry; the first case adds none, so the second also begins
        // at 1 and finds its `close.port` at index 1, the third begins at 2.
        const qsizetype vorher = zeuge.Erledigt().size();
        // The clerk switched from "Club" to "Esa"; the session stops after this pass.
        Testfenster fenster(störanzeige);
        fenster.modusGewechselt = true;
        störanzeige.status.clear();

        Lesesitzung sitzung(fenster, referenz,
                            fall.echtzeit ? Echtzeitregeln(true) : Sammelregeln(true));
        EXPECT_TRUE(sitzung.Durchlaeufe());

        // A switch held back must stay pending, so that a later pass can still carry it out.
        EXPECT_EQ(!fenster.modusGewechselt, fall.umgeschaltet);
        if (fall.umgeschaltet) {
            EXPECT_TRUE(AbwartenBis([&] { return zeuge.Erledigt().size() > vorher; }));
        }
        EXPECT_EQ(zeuge.Erledigt().mid(vorher),
                  fall.umgeschaltet ? QStringList{"close.port"} : QStringList{});
        EXPECT_EQ(
            störanzeige.status.contains(QStringLiteral("schließe Clubabschlag Verbindung...")),
            fall.umgeschaltet);
        EXPECT_FALSE(fenster.umschaltungLaeuft);
        EXPECT_EQ(fenster.entladen, 0);
    }
}

// Both rule sets send the program `open.port` and settle the switch. The difference lies in the
// display: only the real-time rules show the start text.
TEST_F(Sitzungstest, only_the_real_time_window_tells_the_switch_to_the_club_striking_program)
{
    Starten();
    for (const bool echtzeit : {false, true}) {
        SCOPED_TRACE(echtzeit ? "real-time" : "collecting");
        ASSERT_TRUE(zeuge.AufträgeErledigt());
        const qsizetype vorher = zeuge.Erledigt().size();
        // The clerk switched from "Esa" to "Club"; the session stops after this pass.
        Testfenster fenster(störanzeige);
        fenster.modus = Lesemodus::Klubabschlag;
        fenster.modusGewechselt = true;
        störanzeige.status.clear();

        Lesesitzung sitzung(fenster, referenz,
                            echtzeit ? Echtzeitregeln(true) : Sammelregeln(true));
        EXPECT_TRUE(sitzung.Durchlaeufe());

        EXPECT_FALSE(fenster.modusGewechselt);
        EXPECT_TRUE(AbwartenBis([&] { return zeuge.Erledigt().size() > vorher; }));
        EXPECT_EQ(zeuge.Erledigt().mid(vorher), QStringList{"open.port"});
        // The collecting window's status stays as it was through the switch's waits.
        EXPECT_EQ(störanzeige.status,
                  echtzeit ? QStringList{"Starte Clubabschlag..."} : QStringList{});
    }
}

TEST_F(Sitzungstest, a_start_failing_once_the_program_took_the_port_leaves_no_switch_pending)
{
    // `Starten` is not called in this test, so the folder for the request files has to be made by
    // hand. With an empty name `Übergabe` gives the folder itself.
    ASSERT_TRUE(QDir().mkpath(Übergabe({})));
    // The program takes the port (its request file goes) but runs no process the search finds,
    // and its start fails on the association row: it takes the request as the switch's wait on
    // it begins, which the time service tells.
    Zeitdienst::WartenBeobachten(
        [this](Zeitdienst::Wartart, int) { QFile::remove(Übergabe(QStringLiteral("open.port"))); });
    // With the table renamed, any statement that names RV fails, which makes the start break off
    // after the port was taken.
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE RV RENAME TO RVWeg"));
    for (const bool echtzeit : {false, true}) {
        SCOPED_TRACE(echtzeit ? "real-time" : "collecting");
        // The clerk switched from "Esa" to "Club"; the session stops after this pass.
        Testfenster fenster(störanzeige);
        fenster.modus = Lesemodus::Klubabschlag;
        fenster.modusGewechselt = true;
        Protokollmitschnitt protokoll;
        Lesesitzung sitzung(fenster, referenz,
                            echtzeit ? Echtzeitregeln(true) : Sammelregeln(true));

        EXPECT_TRUE(sitzung.Durchlaeufe());

        // The switch counts as settled although the start failed; left pending, it would be tried
        // again in the next pass.
        EXPECT_FALSE(fenster.modusGewechselt);
        EXPECT_FALSE(fenster.umschaltungLaeuft);
        EXPECT_EQ(fenster.entladen, 0);
        // The failing start was passed over with a line in the log.
        EXPECT_FALSE(protokoll.Zeilen().filter(QStringLiteral("übergangen")).isEmpty())
            << protokoll.Zeilen().join(u'\n').toStdString();
    }
    // Reached even when an expectation in the loop failed, as EXPECT does not leave the test, so
    // the table has its name back before the fixture is torn down.
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE RVWeg RENAME TO RV"));
}

TEST_F(Sitzungstest, a_program_found_gone_is_started_again_and_a_start_that_fails_told_once)
{
    struct Fall
    {
        const char* name;
        QString pfad; // `ClubAbsPfad`
        bool läuft;
    };
    const Fall fälle[] = {
        {"the program", zeuge.Pfad(), true},
        {"no path", QString(), false},
        {"the file missing", Programm() + QStringLiteral("/fehlt/PLOVAClubabschlag.exe"), false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Closed by its user, crashed or ended by another copy of this program.
        ASSERT_TRUE(zeuge.Beenden());
        Einstellen("ClubAbsPfad", fall.pfad);
        dialoge->meldungen.clear();
        // The call recorded by an earlier case may still be there, so the process is remembered to
        // tell a new start from an old one.
        const auto vorher = zeuge.Aufruf(0);
        // Three passes waiting for the program's files.
        int pausen = 0;
        Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
            if (art == Zeitdienst::Wartart::Frist && millisekunden == 2000)
                ++pausen;
        });
        Testfenster fenster(störanzeige);
        fenster.modus = Lesemodus::Klubabschlag;
        // `pausen` counts the 2000 ms pauses as they are reported, so the session ends with the
        // third of them and has had three chances to start the program again.
        fenster.halt = [&] { return pausen >= 3; };
        störanzeige.status.clear();
        Lesesitzung sitzung(fenster, referenz, Sammelregeln(true));

        EXPECT_TRUE(sitzung.Durchlaeufe());

        // The observer outlives the session and refers to `pausen` of this loop turn, so it must
        // be taken off before that variable goes.
        Zeitdienst::WartenBeobachten({});
        // Started once, as at the start of a read-out, and not again.
        EXPECT_EQ(störanzeige.status.count(Klubabschlaglesen::Starttext), 1);
        EXPECT_EQ(fenster.dateiimporte, 3);
        const auto start = zeuge.Aufruf(0);
        // A start is new if there was no call before or its process differs. In the two failing
        // cases the first case's call may still be found, with the same process, and then counts
        // as no start.
        EXPECT_EQ(start && (!vorher || start->prozess != vorher->prozess), fall.läuft);
        if (fall.läuft && start) {
            // The first four arguments are not compared here. As the rest must equal the list
            // exactly, the call has to have six arguments in all.
            EXPECT_EQ(start->argumente.mid(4), (QStringList{"-ab", "-1"}));
        }
        // The whole list is compared, so over three passes a second message for the same failed
        // start would fail the test.
        EXPECT_EQ(dialoge->texte(),
                  fall.läuft
                      ? QStringList{}
                      : QStringList{QStringLiteral("Fehler beim Programmstart ClubAbschlag")});
    }
}

TEST_F(Sitzungstest, a_switch_that_the_gone_program_cannot_answer_is_told_and_given_up)
{
    ASSERT_TRUE(QDir().mkpath(Übergabe({})));
    // The own link comes first: no program has been started in this test by then, so `Aufruf(0)`
    // can be expected to be empty.
    for (const Lesemodus modus : {Lesemodus::EigeneLeitung, Lesemodus::Klubabschlag}) {
        const bool zumKlubabschlag = modus == Lesemodus::Klubabschlag;
        SCOPED_TRACE(zumKlubabschlag ? "to the program" : "to the own link");
        ASSERT_TRUE(zeuge.Beenden());
        // The clerk switched; the session stops once the switch step's closing pause began.
        bool geschaltet = false;
        Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
            // Once set, the flag stays set, whatever pauses follow. Pauses of other lengths do not
            // stop the session, so it gets through the whole switch step first.
            geschaltet |= art == Zeitdienst::Wartart::Frist && millisekunden == 1000;
        });
        Testfenster fenster(störanzeige);
        fenster.modus = modus;
        fenster.modusGewechselt = true;
        fenster.halt = [&] { return geschaltet; };
        störanzeige.status.clear();
        Lesesitzung sitzung(fenster, referenz, Echtzeitregeln(true));

        EXPECT_TRUE(sitzung.Durchlaeufe());

        Zeitdienst::WartenBeobachten({});

        // Asked once, told, and not pending any more; no request is left for nobody.
        EXPECT_FALSE(fenster.modusGewechselt);
        EXPECT_FALSE(fenster.umschaltungLaeuft);
        EXPECT_EQ(fenster.entladen, 0);
        EXPECT_EQ(störanzeige.status.count(Klubabschlaglesen::Programmweg), 1);
        // A request file left lying would be taken by the next program started, which would then
        // close a port it was just asked to open.
        EXPECT_FALSE(QFile::exists(Übergabe(QStringLiteral("close.port"))));
        // The switch to the program starts it again, its start request answered.
        EXPECT_EQ(zeuge.Aufruf(0).has_value(), zumKlubabschlag);
        if (zumKlubabschlag) {
            EXPECT_TRUE(
                AbwartenBis([&] { return !QFile::exists(Übergabe(QStringLiteral("open.port"))); }));
        }
    }
}

TEST_F(Sitzungstest, the_pauses_of_a_pass_are_time_outs_of_the_time_service)
{
    ASSERT_TRUE(QDir().mkpath(Übergabe({})));
    struct Fall
    {
        const char* name;
        bool klubabschlag;
        Lesemodus modus;
        bool modusGewechselt;
        // The pass is stopped once a pause of this length began (0: from the start).
        int haltNach;
        // The exact pauses in their order. Halted from the start, a polled pass still makes its
        // 500 ms pause but skips the 2000 ms one; halted only once the 2000 ms pause began, it
        // shows both.
        QList<int> fristen;
    };
    const Fall fälle[] = {
        {"polled, stopped at once", false, Lesemodus::EigeneLeitung, false, 0, {500}},
        {"polled", false, Lesemodus::EigeneLeitung, false, 2000, {500, 2000}},
        {"waiting for the program's files", true, Lesemodus::Klubabschlag, false, 2000, {2000}},
        {"a switch held back by the marker", true, Lesemodus::EigeneLeitung, true, 0, {1000}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The marker of a handed-over unit holds the switch back.
        if (fall.modusGewechselt)
            DateiSchreiben(Übergabe(QStringLiteral("altes.bg")), "");
        QList<int> fristen;
        Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
            // Other kinds of waits are left out, so the list holds only the time-outs and can be
            // compared exactly.
            if (art == Zeitdienst::Wartart::Frist)
                fristen << millisekunden;
        });
        Testfenster fenster(störanzeige);
        fenster.modus = fall.modus;
        fenster.modusGewechselt = fall.modusGewechselt;
        // A second pass, which shows its waiting status again, is never waited for.
        störanzeige.status.clear();
        // With `haltNach` 2000 the session runs on until that pause has been reported. The last
        // condition ends it even if the pause never comes: a second status means a second pass,
        // and the comparison below then fails instead of the test hanging.
        fenster.halt = [&] {
            return fall.haltNach == 0 || fristen.contains(fall.haltNach) ||
                   störanzeige.status.size() > 1;
        };
        Lesesitzung sitzung(fenster, referenz, Sammelregeln(fall.klubabschlag));

        EXPECT_TRUE(sitzung.Durchlaeufe());

        Zeitdienst::WartenBeobachten({});
        EXPECT_EQ(fristen, fall.fristen);
    }
}

TEST_F(Sitzungstest, an_error_escaping_a_step_is_logged_and_unloads_only_when_unexpected)
{
    struct Fall
    {
        const char* name;
        // Thrown out of the file import. A `Fehler` is only logged, while another exception is
        // logged and also unloads the window.
        std::function<void()> fehler;
        const char* protokolliert;
        int entladen;
    };
    const Fall fälle[] = {
        {"run-time error", [] { throw Fehler(3022, QStringLiteral("Doppelter Schlüssel")); },
         "3022", 0},
        {"unexpected error", [] { throw std::logic_error("Programmfehler"); }, "Programmfehler", 1},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Club mode without a marker: the pass waits for the club-striking program's files.
        Testfenster fenster(störanzeige);
        fenster.modus = Lesemodus::Klubabschlag;
        fenster.dateifehler = fall.fehler;
        Lesesitzung sitzung(fenster, referenz, Sammelregeln(true));

        testing::internal::CaptureStderr();
        // `Bewacht` is the guard under test: it keeps both exceptions from leaving and calls
        // `Entladen` on the window for the unexpected one. The log is read from the standard error
        // stream, hence the capture around it.
        Lesesitzung::Bewacht(fenster, [&] { sitzung.Durchlaeufe(); });
        const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());

        EXPECT_EQ(fenster.dateiimporte, 1);
        EXPECT_TRUE(protokoll.contains(QString::fromLatin1(fall.protokolliert)))
            << protokoll.toStdString();
        EXPECT_EQ(fenster.entladen, fall.entladen);
    }
}

TEST_F(Sitzungstest, every_path_of_a_polled_pass_ends_with_the_normal_pointer)
{
    Einstellen("TaurisCOM", QString::number(TaurisPort));
    struct Fall
    {
        const char* name;
        // Thrown while the terminal's fancier shows.
        std::function<void()> fehler;
        // The unit's port fails before the terminal's turn, so this case expects no terminal and
        // an unchanged pointer.
        bool plovaPortFehlt;
        qsizetype terminals;
        int entladen;
    };
    // The second and third case fail at the same place. After the run-time error `NachTerminal` is
    // still called, so 1 terminal and no unloading; the unexpected error skips it and unloads, so
    // 0 and 1.
    const Fall fälle[] = {
        {"a unit and a terminal read", {}, false, 1, 0},
        {"the terminal's display failing", [] { throw Fehler(57); }, false, 1, 0},
        {"an unexpected error in it", [] { throw std::logic_error("Programmfehler"); }, false, 0,
         1},
        {"the unit's port not opening", {}, true, 0, 1},
    };
    const Terminalsimulator::Flugsatz taube = Terminaltaube(4);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A time-out beyond 255 keeps the unit's port shut.
        Einstellen("PlovaTimeout", fall.plovaPortFehlt ? QStringLiteral("300") : QString());
        Gerät({Flugsatz("00000001", "101010", "18", '!')});
        Terminal({taube});
        // Created after the simulators are set up and anew for each case, so the history holds
        // only what this pass does.
        Zeigeraufzeichnung zeiger;
        // Set again in each case, as `störanzeige` empties it when it throws.
        störanzeige.bei = QStringLiteral("Flugdaten vom Züchter");
        störanzeige.fehler = fall.fehler;
        Testfenster fenster(störanzeige);
        Lesesitzung sitzung(fenster, referenz, Echtzeitregeln(false));

        testing::internal::CaptureStderr();
        Lesesitzung::Bewacht(fenster, [&] { sitzung.Durchlaeufe(); });
        // Ends the capture and drops the text; the log is not what this test checks.
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(fenster.terminals.size(), fall.terminals);
        EXPECT_EQ(fenster.entladen, fall.entladen);
        // The busy pointer came and went: the pass ends with the normal one.
        if (fall.plovaPortFehlt) {
            // The failure comes before the pointer is touched at all, so there is no busy pointer
            // to take back.
            EXPECT_TRUE(zeiger.Verlauf().isEmpty());
        } else {
            EXPECT_TRUE(zeiger.NormalNachBeschäftigt()) << zeiger.Verlauf().size();
        }
    }
}

TEST_F(Sitzungstest, every_way_out_of_a_terminal_read_closes_its_port)
{
    Einstellen("TaurisCOM", QString::number(TaurisPort));
    struct Fall
    {
        const char* name;
        // While the terminal's fancier shows.
        std::function<void()> fehler;
        int entladen;
        // The terminal's line told gone.
        bool getrennt = false;
    };
    // The hang-up last: the terminal's line is gone for good then.
    const Fall fälle[] = {
        {"read to its end", {}, 0},
        {"the display failing", [] { throw Fehler(57); }, 0},
        {"an unexpected error", [] { throw std::logic_error("Programmfehler"); }, 1},
        {"the terminal hanging up", [this] { terminal->Auflegen(); }, 0, true},
    };
    const Terminalsimulator::Flugsatz taube = Terminaltaube(4);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Terminal({taube});
        // The message expected for a lost line, with the port's number and the path it is mapped
        // to.
        const QString weg =
            QStringLiteral("Fehler 57 ist aufgetreten!\nGeräte-E/A-Fehler (COM%1: %2)")
                .arg(TaurisPort)
                .arg(Portzuordnung::Pfad(TaurisPort));
        dialoge->meldungen.clear();
        Zeigeraufzeichnung zeiger;
        störanzeige.bei = QStringLiteral("Flugdaten vom Züchter");
        störanzeige.fehler = fall.fehler;
        Testfenster fenster(störanzeige);
        // Three outcomes: empty when `NachTerminal` was never reached, otherwise whether the port
        // was open at that moment.
        std::optional<bool> offenNachTerminal;
        // Looked at inside the call, because the port must already be closed when the window gets
        // its turn, not just at the end of the pass.
        fenster.nachTerminal = [&] { offenNachTerminal = comm.PortOpen(); };
        Lesesitzung sitzung(fenster, referenz, Echtzeitregeln(false));

        testing::internal::CaptureStderr();
        Lesesitzung::Bewacht(fenster, [&] { sitzung.Durchlaeufe(); });
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(fenster.entladen, fall.entladen);
        // Where nothing unloads, `NachTerminal` must have been reached with the port closed. After
        // the unexpected error it must not have been reached, and the check below covers the port
        // there.
        EXPECT_EQ(offenNachTerminal, fall.entladen == 0 ? std::optional(false) : std::nullopt);
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_TRUE(zeiger.NormalNachBeschäftigt()) << zeiger.Verlauf().size();
        // Compared both ways: the message must appear after the hang-up and must not appear in the
        // other cases, where the line was still there.
        EXPECT_EQ(dialoge->texte().contains(weg), fall.getrennt)
            << dialoge->texte().join(u'|').toStdString();
    }
}

TEST_F(Sitzungstest, the_passes_close_the_line_however_they_end)
{
    struct Fall
    {
        const char* name;
        bool direkt;
        // A unit calls on the direct link.
        bool gerät;
        // Thrown when the pass waits for a unit.
        std::function<void()> fehler;
        int entladen;
    };
    const Fall fälle[] = {
        {"direct, stopped", true, false, {}, 0},
        {"direct, a unit read", true, true, {}, 0},
        {"polled without a terminal, stopped", false, false, {}, 0},
        {"direct, an unexpected error", true, false,
         [] { throw std::logic_error("Programmfehler"); }, 1},
    };
    Einstellen("PlovaTimeout", QStringLiteral("1"));
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        if (fall.gerät)
            Gerät({Flugsatz("00000001", "101010", "18", '!')},
                  [](Daten& d) { d.rufabstandMs = 100000; }); // one call only
        störanzeige.bei = Leseanzeige::Wartetext;
        störanzeige.fehler = fall.fehler;
        Testfenster fenster(störanzeige);
        // A copy of the collecting rules without club-striking; only the kind of link changes from
        // case to case.
        Lesesitzung::Regeln regeln = Sammelregeln(false);
        regeln.direkt = fall.direkt;
        Lesesitzung sitzung(fenster, referenz, regeln);

        testing::internal::CaptureStderr();
        Lesesitzung::Bewacht(fenster, [&] {
            // An ASSERT failing in here leaves only the lambda. The capture is still ended and the
            // checks below still run.
            ASSERT_TRUE(sitzung.Verbinden());
            if (fall.gerät) {
                gerät->Einstecken();
                // The session makes one pass only, so the unit's call must already lie in the
                // input buffer when it begins; otherwise the pass could end without having read
                // the unit.
                ASSERT_TRUE(AbwartenBis([&] { return comm.InBufferCount() > 0; }));
            }
            sitzung.Durchlaeufe();
        });
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(fenster.entladen, fall.entladen);
        EXPECT_EQ(fenster.geräte.size(), fall.gerät ? 1 : 0);
        // The port and the connection flag are checked separately: a closed port with
        // `BGVerbunden` still set would let later code believe a unit is connected.
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_FALSE(PlovaHolen().BGVerbunden);
    }
}
