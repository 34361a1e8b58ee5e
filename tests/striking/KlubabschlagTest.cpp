#include "Abwarten.h"
#include "Aussenprogramm.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Globale.h"
#include "Klubabschlagumgebung.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Startskript.h"
#include "modKlubabschlag.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <algorithm>

namespace {

using namespace modKlubabschlag;

// One start and the arguments it must produce. An empty list means that the program gets no
// arguments.
struct Startfall
{
    // Also becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    const char* modus;
    bool funkuhr;
    // The stand-in's arguments; "@" stands for the program folder with its blank as "*".
    QStringList argumente;
};

class Programmstart : public Klubabschlagumgebung, public ::testing::WithParamInterface<Startfall>
{
};

// The first three arguments come from the association row 12/34 and port 3 that the fixture sets
// up; then follow the folder, the mode, and 1 or 0 for the radio clock.
TEST_P(Programmstart, starts_the_program_with_its_command_line_then_requests_the_port_and_waits)
{
    const Startfall& fall = GetParam();
    // The expected folder has one "*", for the blank in "Brief tauben". A blank in the temporary
    // path would need another and fail the comparison for no good reason.
    ASSERT_FALSE(ordner.path().contains(QLatin1Char(' ')));
    const QString folder = QDir::cleanPath(ordner.path()) + QStringLiteral("/Brief*tauben");
    zeuge.AntwortVerzögern(std::nullopt);
    // Collected over all passes of the event loop: one pass that sees the request is enough.
    bool anfrageImWarten = false;

    Beobachten(
        [&] { Clubabschlag_starten(*Datenbank, QString::fromUtf8(fall.modus), fall.funkuhr); },
        [&] { anfrageImWarten |= QFile::exists(Übergabe(QStringLiteral("open.port"))); });

    const auto start = zeuge.Aufruf();
    ASSERT_TRUE(start);
    QStringList erwartet = fall.argumente;
    erwartet.replaceInStrings(QStringLiteral("@"), folder);
    EXPECT_EQ(start->argumente, erwartet);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Dateiinhalt(Übergabe(QStringLiteral("open.port"))), QByteArray());
    EXPECT_TRUE(QFile::exists(Übergabe(QStringLiteral("open.port"))));
    // The 11 seconds' wait ran the event loop with the request in place.
    EXPECT_TRUE(anfrageImWarten);
}

// The mode is compared with its letter case: "Normal" starts without arguments, while "normal" is
// passed on as "-normal". The request is placed in all four cases.
INSTANTIATE_TEST_SUITE_P(
    Klubabschlag, Programmstart,
    ::testing::Values(Startfall{"read_out_with_radio_clock",
                                "ab",
                                true,
                                {"-12", "-34", "-3", "-@/Clubabschlag", "-ab", "-1"}},
                      Startfall{"read_out_without_radio_clock",
                                "ab",
                                false,
                                {"-12", "-34", "-3", "-@/Clubabschlag", "-ab", "-0"}},
                      Startfall{"lower_case_normal_is_a_mode_like_any_other",
                                "normal",
                                true,
                                {"-12", "-34", "-3", "-@/Clubabschlag", "-normal", "-1"}},
                      Startfall{"normal_without_arguments", "Normal", true, {}}),
    [](const ::testing::TestParamInfo<Startfall>& info) { return std::string(info.param.name); });

// Covers a path that does not exist and a file that exists but is no program. Both end in the same
// single message.
TEST_F(Klubabschlagumgebung, a_program_that_does_not_run_gives_the_message_without_request_or_wait)
{
    QList<QUrl> geöffnet;
    // Records the file in place of opening it on the desktop. It reports success, and the start
    // still counts as failed, since no program is running.
    Außenprogramm::ÖffnerSetzen([&geöffnet](const QUrl& datei) {
        geöffnet.append(datei);
        return true;
    });
    const QString anleitung = Datei(QStringLiteral("Anleitung.txt"));
    DateiSchreiben(anleitung, "kein Programm\n");
    for (const QString& pfad : {Datei(QStringLiteral("fehlt/PLOVAClubabschlag.exe")), anleitung}) {
        SCOPED_TRACE(pfad.toStdString());
        dialoge->meldungen.clear();
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ClubAbsPfad"),
                                pfad);
        // Becomes true if the event loop still runs once the message is there, which would mean
        // that the wait was not skipped.
        bool gewartetNachMeldung = false;

        Beobachten([] { Clubabschlag_starten(*Datenbank, Abschlag, true); },
                   [&] { gewartetNachMeldung |= !dialoge->meldungen.isEmpty(); });

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Fehler beim Programmstart ClubAbschlag"));
        EXPECT_EQ(dialoge->meldungen.first().stil, vbOKOnly);
        EXPECT_FALSE(gewartetNachMeldung);
        EXPECT_FALSE(QFile::exists(Übergabe(QStringLiteral("open.port"))));
        // The folder made for the program stays.
        EXPECT_TRUE(QDir(Übergabe()).exists());
    }
    EXPECT_FALSE(zeuge.Aufruf(0));
    // A file that is no program goes to the desktop.
    EXPECT_EQ(geöffnet, QList<QUrl>{QUrl::fromLocalFile(anleitung)});
}

// Only the read-out puts the association's numbers on its command line. A normal start passes no
// arguments and therefore works without the row.
TEST_F(Klubabschlagumgebung, a_read_out_start_needs_the_association_row_the_users_own_start_not)
{
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));

    EXPECT_EQ(FehlerBei([] { Clubabschlag_starten(*Datenbank, Abschlag, false); }),
              Fehlernummer::KeinAktuellerDatensatz);
    // The error comes before the start, so no program is left running with half its arguments.
    EXPECT_FALSE(zeuge.Aufruf(0));

    Clubabschlag_starten(*Datenbank, Normal, false);
    const auto start = zeuge.Aufruf();
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->argumente.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// A folder that differs only in letter case is taken as it is, both for the request and on the
// command line. A second folder beside it would separate the two sides on a file system that tells
// case apart.
TEST_F(Klubabschlagumgebung, an_existing_hand_over_folder_is_used_as_it_is_spelt)
{
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("CLUBABSCHLAG"))));
    zeuge.AntwortVerzögern(std::nullopt);

    Clubabschlag_starten(*Datenbank, Abschlag, false);

    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("CLUBABSCHLAG/open.port"))));
    EXPECT_FALSE(QDir(Übergabe()).exists());
    ASSERT_TRUE(zeuge.Aufruf());
    // The fourth argument is the folder.
    EXPECT_TRUE(zeuge.Aufruf()->argumente.at(3).endsWith(QStringLiteral("/CLUBABSCHLAG")));
}

// `ClubAbsPfad` names a wrapper script that runs the Windows program under its compatibility
// layer. Right after the start only the shell running the script shows: it is the program,
// which takes the request once the script goes on.
TEST_F(Klubabschlagumgebung, a_program_started_through_a_shell_script_is_found_at_once)
{
    Clubabschlagzeuge windows{
        Datei(QStringLiteral("wine/drive_c/PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe"))};
    ASSERT_TRUE(windows.Angelegt());
    // The script takes the place of the program that the setting names, and holds back until it is
    // released.
    Startskript skript(zeuge.Pfad(), windows.Pfad());
    ASSERT_TRUE(skript.Angelegt());

    Clubabschlag_starten(*Datenbank, Abschlag, true);

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_TRUE(QFile::exists(Übergabe(QStringLiteral("open.port"))));
    // Taken while only the shell runs, to be compared with the program's own process later.
    const quint32 gefunden = ProzessID();
    EXPECT_NE(gefunden, 0u);
    EXPECT_FALSE(windows.Aufruf(0));
    skript.Freigeben();
    const auto start = windows.Aufruf();
    ASSERT_TRUE(start);
    // The ids match because the script's process turns into the program and does not start a
    // second one.
    EXPECT_EQ(start->prozess, gefunden);
    EXPECT_TRUE(
        AbwartenBis([this] { return !QFile::exists(Übergabe(QStringLiteral("open.port"))); }));
    EXPECT_EQ(windows.Erledigt(), QStringList{"open.port"});
}

// Copies of the stand-in started from the test's folder under other names.
class Prozesssuche : public Klubabschlagumgebung
{
protected:
    // Starts a copy and returns its process id. The checks are EXPECT, as GoogleTest's ASSERT
    // cannot be used in a function that returns a value.
    quint32 Starten(const QString& name)
    {
        kopien.push_back(std::make_unique<Clubabschlagzeuge>(Datei(name)));
        EXPECT_TRUE(kopien.back()->Angelegt());
        qint64 id = 0;
        EXPECT_TRUE(QProcess::startDetached(kopien.back()->Pfad(), {}, {}, &id));
        // Running once it has recorded its start.
        EXPECT_TRUE(kopien.back()->Aufruf());
        return static_cast<quint32>(id);
    }

    std::vector<std::unique_ptr<Clubabschlagzeuge>> kopien;
};

// The first copy has other letter case and text on both sides of the program's name, and still
// counts as a match.
TEST_F(Prozesssuche, finds_the_program_in_any_letter_case_inside_a_longer_name_lowest_id_first)
{
    const quint32 alt = Starten(QStringLiteral("alt/Kopie von plovaclubabschlag.EXE.bak"));
    const quint32 neu = Starten(QStringLiteral("neu/PLOVAClubabschlag.exe"));

    EXPECT_TRUE(Prozess_suchen(Kommunikation::Clubprogramm));
    // The system need not hand out rising ids, so the start order does not tell which is lower.
    EXPECT_EQ(ProzessID(), std::min(alt, neu));
    // The folder is no part of the program file's name.
    EXPECT_FALSE(Prozess_suchen(QStringLiteral("neu")));
    // A search without a match resets the id, so an earlier result cannot be ended by mistake.
    EXPECT_EQ(ProzessID(), 0u);
}

// With two programs running, ending one must leave the other alone.
TEST_F(Prozesssuche, the_found_program_is_ended)
{
    const quint32 alt = Starten(QStringLiteral("alt/PLOVAClubabschlag.exe"));
    const quint32 neu = Starten(QStringLiteral("neu/PLOVAClubabschlag.exe"));
    ASSERT_TRUE(Prozess_suchen(Kommunikation::Clubprogramm));

    Prozess_beenden(ProzessID());

    // The other one goes on; it is found next and ended too.
    EXPECT_TRUE(AbwartenBis([&] {
        // The ended process may still be listed for a moment, and the search would return its
        // lower id again; so this repeats until another id appears.
        return Prozess_suchen(Kommunikation::Clubprogramm) && ProzessID() != std::min(alt, neu);
    }));
    EXPECT_EQ(ProzessID(), std::max(alt, neu));
    Prozess_beenden(ProzessID());
    EXPECT_TRUE(AbwartenBis([] { return !Prozess_suchen(Kommunikation::Clubprogramm); }));
    EXPECT_EQ(ProzessID(), 0u);
}

// Ties the start to the search: the id found must be that of the program just started.
TEST_F(Klubabschlagumgebung, the_program_started_for_a_read_out_is_found_and_ended)
{
    Clubabschlag_starten(*Datenbank, Abschlag, true);
    const auto start = zeuge.Aufruf();
    ASSERT_TRUE(start);

    ASSERT_TRUE(Prozess_suchen(Kommunikation::Clubprogramm));
    EXPECT_EQ(ProzessID(), start->prozess);
    Prozess_beenden(ProzessID());
    EXPECT_TRUE(AbwartenBis([] { return !Prozess_suchen(Kommunikation::Clubprogramm); }));
}

} // namespace
