/*
 * Plays through the sharing of the serial link between the read-out and the club-striking program,
 * which communicate through files in a common folder: `close.port` asks for the port back,
 * `open.port` hands it over and `altes.bg` marks a unit to be read directly. `zeuge` acts as the
 * program and records the requests it has taken, so the tests can compare their order. A hand-over
 * runs from the release request through the connection dialog and the read to the hand-back, and
 * must restore the own port number whichever step fails. Finished dumps in `org` go through an
 * import callback.
 */
#include "Klubabschlaglesen.h"
#include "Abwarten.h"
#include "Bediengeraetlesen.h"
#include "Clubabschlagzeuge.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Geraetedialoge.h"
#include "Globale.h"
#include "Klubabschlagumgebung.h"
#include "Lesetestumgebung.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Programmordner.h"
#include "Protokollmitschnitt.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Klubabschlagschritte = Klubabschlagumgebung;

// The connection dialog on the club port that no unit answers.
class KeinGerät : public Gerätedialoge
{
public:
    KeinGerät(SerielleSchnittstelle& comm, int port) : m_comm(comm), m_port(port) {}
    bool Direktverbinden(Plovaverbindung& verbindung) override
    {
        verbindung.PortComm = &m_comm;
        // The port number stays changed although no connection comes about, so whoever called the
        // dialog has to set the own port again.
        m_comm.CommPortSetzen(m_port);
        return false;
    }
    void GeheimzahlErfragen(const QString&) override {}

private:
    // Belongs to the fixture, not to the dialog. The tests take the dialog out again before the
    // fixture ends.
    SerielleSchnittstelle& m_comm;
    int m_port;
};

// The connection dialog on the club port that connects a unit at once, or fails with a run-time
// error once it has opened the port (`werfen`).
class Klubverbindung : public Gerätedialoge
{
public:
    Klubverbindung(SerielleSchnittstelle& comm, int port, bool werfen)
        : m_comm(comm), m_port(port), m_werfen(werfen)
    {
    }
    bool Direktverbinden(Plovaverbindung& verbindung) override
    {
        verbindung.PortComm = &m_comm;
        m_comm.CommPortSetzen(m_port);
        // The port is opened before the error is thrown, so a failing dialog leaves an open port
        // behind for the hand-over to close. `BGVerbunden` is set after the throw and stays
        // untouched in that case.
        m_comm.PortOpenSetzen(true);
        if (m_werfen)
            throw Fehler(Fehlernummer::Gerätefehler);
        verbindung.BGVerbunden = true;
        return true;
    }
    void GeheimzahlErfragen(const QString&) override {}

private:
    SerielleSchnittstelle& m_comm;
    int m_port;
    bool m_werfen;
};

} // namespace

TEST_F(Klubabschlagschritte, the_start_removes_stale_requests_and_starts_the_program_to_read_out)
{
    const QStringList alt{"close.port", "open.port", "altes.bg"};
    // An empty name gives the folder itself. It has to exist before the start so that the old
    // files can be put there.
    ASSERT_TRUE(QDir().mkpath(Übergabe({})));
    for (const QString& name : alt)
        DateiSchreiben(Übergabe(name), "");

    Starten();

    EXPECT_EQ(anzeige.status.value(0), QStringLiteral("Starte Clubabschlag..."));
    // The program's record of how it was called. Without it the argument list cannot be checked,
    // hence the assertion first.
    const auto start = zeuge.Aufruf();
    ASSERT_TRUE(start);
    const QString ordnerMitSternen =
        QDir::cleanPath(ordner.path()) + QStringLiteral("/Brief*tauben");
    EXPECT_EQ(
        start->argumente,
        (QStringList{"-12", "-34", "-4", "-" + ordnerMitSternen + "/Clubabschlag", "-ab", "-1"}));
    // Only the fresh request reached the program; the stale ones were gone before it ran.
    for (const QString& name : alt)
        EXPECT_FALSE(QFile::exists(Übergabe(name))) << name.toStdString();
}

TEST_F(Klubabschlagschritte,
       a_unit_left_on_the_marker_is_read_on_the_club_port_and_the_port_given_back)
{
    Starten();
    // The marker is not a request: the program works off `open.port` from the start, while
    // `altes.bg` has to lie there until the hand-over removes it.
    zeuge.AltesBgAblegen();
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    ASSERT_TRUE(QFile::exists(Übergabe(QStringLiteral("altes.bg"))));
    // With the ring on one of the fancier's pigeons the record is staged as it is.
    verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
    Gerät({Flugsatz("00000001", "101010", "18", '!')}, {}, {}, KlubPort);
    gerät->Einstecken();
    QList<bool> bilder;
    int klubportBeimLesen = 0;

    // The qualified name is the hand-over under test; the fixture's own `Übergabe` builds a path
    // in the common folder. The first callback does the read, the second hears true when the own
    // link takes over and false when it is given up.
    Klubabschlaglesen::Übergabe(PlovaHolen(), anzeige,
                                {[&] {
                                     // Noted during the read, because the port number is set back
                                     // before the hand-over returns.
                                     klubportBeimLesen = comm.CommPort();
                                     // The link's limits as long as in the other reading tests.
                                     Zeitdienst::WartefaktorSetzen(0.5);
                                     Bediengeraetlesen::PlovaBG_auslesen(*Datenbank, PlovaHolen(),
                                                                         anzeige, referenz, {});
                                     // Set back at once, so that the longer limits apply to the
                                     // read and not to the waiting that follows it.
                                     Zeitdienst::WartefaktorSetzen(0.25);
                                 },
                                 [&](bool eigeneLeitung) { bilder << eigeneLeitung; }});

    EXPECT_EQ(klubportBeimLesen, KlubPort);
    EXPECT_EQ(PlovaZeilen().size(), 1);
    EXPECT_EQ(bilder, (QList<bool>{true, false}));
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), PlovaPort);
    EXPECT_FALSE(KlubabschlagModus);
    EXPECT_FALSE(QFile::exists(Übergabe(QStringLiteral("altes.bg"))));
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    // The port asked back before the dialog and handed over again after the read.
    EXPECT_TRUE(AbwartenBis([&] { return zeuge.Erledigt().size() == 3; }));
    EXPECT_EQ(zeuge.Erledigt(), (QStringList{"open.port", "close.port", "open.port"}));
}

TEST_F(Klubabschlagschritte, dumps_go_oldest_first_through_the_import_taken_deleted_refused_kept)
{
    const QString org = Übergabe(QStringLiteral("org/"));
    ASSERT_TRUE(QDir().mkpath(org));
    const QDateTime basis(QDate(2024, 5, 18), QTime(12, 0, 0));
    // By time the order is c, b, A, the exact reverse of the order by name, so sorting by the
    // wrong key is noticed. "A.TXT" shows that the case of the ending does not matter, and
    // "notiz.log" lies between them in time but is no dump.
    const struct
    {
        const char* name;
        int sekunden;
    } dumps[] = {{"c.txt", 0}, {"A.TXT", 20}, {"b.txt", 10}, {"notiz.log", 5}};
    for (const auto& dump : dumps) {
        const QString pfad = org + QString::fromLatin1(dump.name);
        // Each file contains its own name, so the import can show that name and content belong
        // together. The time is set afterwards, since writing would change it, and the file is
        // opened without truncating for that.
        DateiSchreiben(pfad, dump.name);
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            datei.setFileTime(basis.addSecs(dump.sekunden), QFileDevice::FileModificationTime));
    }

    // Without the import the dumps wait for it.
    EXPECT_TRUE(Klubabschlaglesen::DumpsEinlesen(anzeige, {}));
    EXPECT_TRUE(QFile::exists(org + QStringLiteral("c.txt")));

    QStringList eingelesen;
    const Klubabschlaglesen::Dumpimport import = [&](const QString& datei, Leseanzeige&) {
        eingelesen << QFileInfo(datei).fileName() + ':' + QString::fromLatin1(Dateiinhalt(datei));
        // Taking a dump is answered with true and deletes it; "b.txt" is refused and has to turn
        // up in `fehler`.
        return !datei.endsWith(QStringLiteral("b.txt"));
    };
    anzeige = {};
    EXPECT_TRUE(Klubabschlaglesen::DumpsEinlesen(anzeige, import));

    EXPECT_EQ(eingelesen, (QStringList{"c.txt:c.txt", "b.txt:b.txt", "A.TXT:A.TXT"}));
    EXPECT_EQ(anzeige.verbindungen,
              (QList<Leseanzeige::Verbindung>{Leseanzeige::Verbindung::DumpsLesen,
                                              Leseanzeige::Verbindung::DumpsGelesen}));
    EXPECT_EQ(QDir(org).entryList(QDir::Files), QStringList{"notiz.log"});
    EXPECT_EQ(Dateiinhalt(Übergabe(QStringLiteral("fehler/b.txt"))), "b.txt");
    // Now there is no dump left, and the result changes to false although "notiz.log" is still in
    // the folder.
    EXPECT_FALSE(Klubabschlaglesen::DumpsEinlesen(anzeige, import));
}

// A refused file never replaces one that "fehler" keeps from before: the later gets a name of
// its own. A move that fails is told, and the file stays where it was.
TEST_F(Klubabschlagschritte, a_refused_file_is_kept_beside_earlier_ones_and_a_failed_move_told)
{
    const QString org = Übergabe(QStringLiteral("org/"));
    ASSERT_TRUE(QDir().mkpath(org));
    const Klubabschlaglesen::Dumpimport ablehnen = [](const QString&, Leseanzeige&) {
        return false;
    };
    for (const char* inhalt : {"erster", "zweiter", "dritter"}) {
        DateiSchreiben(org + QStringLiteral("B01.txt"), inhalt);
        EXPECT_TRUE(Klubabschlaglesen::DumpsEinlesen(anzeige, ablehnen));
    }

    const QString fehler = Übergabe(QStringLiteral("fehler/"));
    // The hyphen sorts before the dot, which puts B01-2 and B01-3 ahead of B01.txt. The contents
    // checked below show that the first file kept the plain name.
    EXPECT_EQ(QDir(fehler).entryList(QDir::Files, QDir::Name),
              QStringList({"B01-2.txt", "B01-3.txt", "B01.txt"}));
    EXPECT_EQ(Dateiinhalt(fehler + QStringLiteral("B01.txt")), "erster");
    EXPECT_EQ(Dateiinhalt(fehler + QStringLiteral("B01-2.txt")), "zweiter");
    EXPECT_EQ(Dateiinhalt(fehler + QStringLiteral("B01-3.txt")), "dritter");
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    // A file where the folder should be.
    ASSERT_TRUE(QDir(fehler).removeRecursively());
    // A file of this name keeps the folder from being created, so moving the dump must fail.
    DateiSchreiben(Übergabe(QStringLiteral("fehler")), "kein Ordner");
    DateiSchreiben(org + QStringLiteral("B02.txt"), "abgelehnt");

    EXPECT_TRUE(Klubabschlaglesen::DumpsEinlesen(anzeige, ablehnen));

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Die Datei \"%1\" wurde nicht übernommen und konnte nicht in den Ordner "
                       "\"%2\" verschoben werden: ")
            .arg(QDir::toNativeSeparators(org + QStringLiteral("B02.txt")),
                 QDir::toNativeSeparators(Übergabe(QStringLiteral("fehler"))))))
        << dialoge->meldungen[0].text.toStdString();
    EXPECT_TRUE(dialoge->meldungen[0].text.endsWith(QStringLiteral("\nSie bleibt, wo sie ist.")));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_EQ(Dateiinhalt(org + QStringLiteral("B02.txt")), "abgelehnt");
}

TEST_F(Klubabschlagschritte, the_switches_to_the_own_link_and_back_follow_the_programs_answer)
{
    Starten();
    const auto erster = zeuge.Aufruf();
    ASSERT_TRUE(erster);
    const quint32 prozess = erster->prozess;
    struct Fall
    {
        const char* name;
        bool beantwortet;
    };
    for (const Fall fall : {Fall{"answered", true}, Fall{"unanswered", false}}) {
        SCOPED_TRACE(fall.name);
        // A delay of 0 answers at once; without a value the program takes no request at all, and
        // both switches have to report false.
        zeuge.AntwortVerzögern(fall.beantwortet ? std::optional<int>(0) : std::nullopt);
        ASSERT_TRUE(zeuge.AufträgeErledigt());
        // The list of requests goes on growing over both rounds, so the round looks only at what
        // comes after this count. The wait before it keeps earlier requests from being counted
        // late.
        const qsizetype vorher = zeuge.Erledigt().size();
        anzeige = {};

        EXPECT_EQ(Klubabschlaglesen::ZurEigenenLeitung(anzeige), fall.beantwortet);
        EXPECT_EQ(anzeige.status,
                  QStringList{QStringLiteral("schließe Clubabschlag Verbindung...")});
        ASSERT_TRUE(PlovaHolen().PlovaPortOeffnen());
        EXPECT_EQ(Klubabschlaglesen::ZumKlubabschlag(PlovaHolen()), fall.beantwortet);
        // The own port is closed before the program is asked to take it.
        EXPECT_FALSE(comm.PortOpen());
        const QStringList erwartet =
            fall.beantwortet ? QStringList{"close.port", "open.port"} : QStringList{};
        EXPECT_EQ(zeuge.Erledigt().mid(vorher), erwartet);
        // The program still runs: no second start.
        EXPECT_TRUE(Klubabschlaglesen::ProgrammSicherstellen(*Datenbank, anzeige, true));
        // The same process number as at the beginning proves that the running program was found
        // and not started a second time, even after it left requests unanswered.
        const auto start = zeuge.Aufruf(0);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->prozess, prozess);
    }
}

TEST_F(Klubabschlagschritte, without_a_unit_on_the_club_port_cancel_drops_the_marker_and_gives_back)
{
    Starten();
    zeuge.AltesBgAblegen();
    ASSERT_TRUE(zeuge.AufträgeErledigt());
    // Queued beforehand, because the hand-over asks whether to try again while it runs. Cancel
    // ends the attempt after the first failed connection.
    dialoge->Antworten({vbCancel});
    bool gelesen = false;

    // The connection dialog opens the club port, and no unit answers.
    GerätedialogeSetzen(std::make_shared<KeinGerät>(comm, KlubPort));
    Klubabschlaglesen::Übergabe(PlovaHolen(), anzeige, {[&] { gelesen = true; }, [](bool) {}});
    GerätedialogeSetzen(nullptr);

    EXPECT_FALSE(gelesen);
    EXPECT_EQ(dialoge->meldungen.last().text, QStringLiteral("Kein Bediengerät erkannt"));
    EXPECT_EQ(dialoge->meldungen.last().stil, vbRetryCancel | vbCritical);
    // The marker goes even though nothing was read.
    EXPECT_FALSE(QFile::exists(Übergabe(QStringLiteral("altes.bg"))));
    EXPECT_FALSE(KlubabschlagModus);
    EXPECT_EQ(comm.CommPort(), PlovaPort);
    EXPECT_TRUE(AbwartenBis([&] { return zeuge.Erledigt().size() == 3; }));
    EXPECT_EQ(zeuge.Erledigt(), (QStringList{"open.port", "close.port", "open.port"}));
}

TEST_F(Klubabschlagschritte, a_hand_over_failing_at_any_step_leaves_everything_as_before_it_began)
{
    // No program takes the requests: each one stays in the folder.
    ASSERT_TRUE(QDir().mkpath(Übergabe({})));
    struct Fall
    {
        const char* name;
        // A request made a folder: that request cannot be written.
        const char* ordner;
        bool dialogfehler;
        bool lesefehler;
        bool plovaCOM;
        QList<bool> bilder;
        bool zurückgegeben; // an "open.port" request hands the port back
    };
    // The pictures tell how far a case got: none when it fails before the read, {true, false} from
    // the read on, also when the read itself throws. The last case is the one where no request can
    // give the port back, since its name is taken by a folder.
    const Fall fälle[] = {
        {"the release request", "close.port", false, false, true, {}, true},
        {"the connection dialog", nullptr, true, false, true, {}, true},
        {"the read", nullptr, false, true, true, {true, false}, true},
        {"the own port set back without PlovaCOM",
         nullptr,
         false,
         false,
         false,
         {true, false},
         true},
        {"the hand-back request", "open.port", false, false, true, {true, false}, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (const char* name : {"close.port", "open.port"}) {
            const QString pfad = Übergabe(QString::fromLatin1(name));
            // The round before may have left either a folder or a file under this name. The first
            // call removes the one, the second the other, and whichever does not apply does
            // nothing.
            QDir(pfad).removeRecursively();
            QFile::remove(pfad);
        }
        if (fall.ordner) {
            ASSERT_TRUE(QDir().mkpath(Übergabe(QString::fromLatin1(fall.ordner))));
        }
        DateiSchreiben(Übergabe(QStringLiteral("altes.bg")), "");
        modKlubabschlag::PortWechselZurücksetzen();
        Einstellen("PlovaCOM", QString::number(PlovaPort));
        // The own port's number before the hand-over; the club-striking program has the port.
        ASSERT_TRUE(PlovaHolen().PlovaPortOeffnen());
        PlovaHolen().PortSchließen();
        // Emptied only after the port was opened and closed with it, so `comm` already has the own
        // number. That number has to be restored although the setting no longer gives it.
        if (!fall.plovaCOM)
            Einstellen("PlovaCOM", QString());
        GerätedialogeSetzen(std::make_shared<Klubverbindung>(comm, KlubPort, fall.dialogfehler));
        QList<bool> bilder;
        // Set up before the hand-over, so that the message about its failure is among the recorded
        // lines.
        Protokollmitschnitt protokoll;

        ProtokolliertÜbergehenAbweisungZeigen([&] {
            Klubabschlaglesen::Übergabe(PlovaHolen(), anzeige,
                                        {[&] {
                                             if (fall.lesefehler)
                                                 throw Fehler(Fehlernummer::Datenbankfehler);
                                         },
                                         [&](bool eigeneLeitung) { bilder << eigeneLeitung; }});
        });
        GerätedialogeSetzen(nullptr);

        EXPECT_FALSE(comm.PortOpen());
        EXPECT_EQ(comm.CommPort(), PlovaPort);
        EXPECT_FALSE(KlubabschlagModus);
        EXPECT_FALSE(PlovaHolen().BGVerbunden);
        EXPECT_FALSE(QFile::exists(Übergabe(QStringLiteral("altes.bg"))));
        EXPECT_EQ(bilder, fall.bilder);
        // Asks for a file and not for mere existence: in the last case there is a folder of this
        // name, which would otherwise pass for a request.
        EXPECT_EQ(QFileInfo(Übergabe(QStringLiteral("open.port"))).isFile(), fall.zurückgegeben);
        EXPECT_TRUE(protokoll.Zeilen().join(u'\n').contains(
            QStringLiteral("Übergabe des Bediengeräts fehlgeschlagen")))
            << protokoll.Zeilen().join(u'\n').toStdString();
    }
}
