#include "SerielleSchnittstelle.h"
#include "Abwarten.h"
#include "Echosimulator.h"
#include "Fehler.h"
#include "Installation.h"
#include "Leitungsparameter.h"
#include "Portzuordnung.h"
#include "SeriellTestumgebung.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

QByteArray alleBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// ---- settings text --------------------------------------------------------------------

struct SettingsFall
{
    const char* name;
    const char* text;
    bool gültig;
    qint32 baud = 0;
    QSerialPort::Parity parität = QSerialPort::NoParity;
    QSerialPort::DataBits datenbits = QSerialPort::Data8;
    QSerialPort::StopBits stoppbits = QSerialPort::OneStop;
};

class Settingstext : public ::testing::TestWithParam<SettingsFall>
{
};

TEST_P(Settingstext, is_read_or_refused_with_error_380)
{
    const auto& fall = GetParam();
    const auto gelesen = Leitungsparameter::Lesen(QString::fromUtf8(fall.text));
    SerielleSchnittstelle comm;
    const long fehler = FehlerBei([&] { comm.SettingsSetzen(QString::fromUtf8(fall.text)); });

    if (!fall.gültig) {
        EXPECT_FALSE(gelesen.has_value());
        EXPECT_EQ(fehler, Fehlernummer::UngültigerEigenschaftswert);
        EXPECT_EQ(comm.Settings(), QStringLiteral("9600,N,8,1")); // unchanged
        return;
    }
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(gelesen->baud, fall.baud);
    EXPECT_EQ(gelesen->parität, fall.parität);
    EXPECT_EQ(gelesen->datenbits, fall.datenbits);
    EXPECT_EQ(gelesen->stoppbits, fall.stoppbits);
    EXPECT_EQ(fehler, 0);
    EXPECT_EQ(comm.Settings(), QString::fromUtf8(fall.text));
}

INSTANTIATE_TEST_SUITE_P(
    Fälle, Settingstext,
    ::testing::Values(
        SettingsFall{"plova", "9600,O,8,1", true, 9600, QSerialPort::OddParity},
        SettingsFall{"tauris_klein", "9600,n,8,1", true, 9600},
        SettingsFall{"leser", "19200,O,8,1", true, 19200, QSerialPort::OddParity},
        SettingsFall{"gerade_7_2", "4800,e,7,2", true, 4800, QSerialPort::EvenParity,
                     QSerialPort::Data7, QSerialPort::TwoStop},
        SettingsFall{"mark_5_anderthalb", "1200,M,5,1.5", true, 1200, QSerialPort::MarkParity,
                     QSerialPort::Data5, QSerialPort::OneAndHalfStop},
        SettingsFall{"space_mit_blanks", " 2400 , S , 6 , 1 ", true, 2400, QSerialPort::SpaceParity,
                     QSerialPort::Data6},
        SettingsFall{"leer", "", false}, SettingsFall{"nur_baud", "9600", false},
        SettingsFall{"drei_felder", "9600,O,8", false},
        SettingsFall{"fuenf_felder", "9600,O,8,1,1", false},
        SettingsFall{"paritaet_x", "9600,X,8,1", false},
        SettingsFall{"paritaet_wort", "9600,ODD,8,1", false},
        SettingsFall{"baud_text", "abc,N,8,1", false}, SettingsFall{"baud_null", "0,N,8,1", false},
        SettingsFall{"baud_negativ", "-9600,N,8,1", false},
        SettingsFall{"baud_plus", "+9600,N,8,1", false}, SettingsFall{"baud_leer", ",N,8,1", false},
        SettingsFall{"datenbits_4", "9600,N,4,1", false},
        SettingsFall{"datenbits_9", "9600,N,9,1", false},
        SettingsFall{"stoppbits_3", "9600,N,8,3", false},
        SettingsFall{"semikolon", "9600;N;8;1", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bytes over the line --------------------------------------------------------------

class Schleife : public SeriellTestumgebung, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(Schleife, passes_every_byte_value_unchanged_both_ways)
{
    Echosimulator echo(ports.Anschließen(2).Master());
    echo.Starten();
    SerielleSchnittstelle comm;
    comm.CommPortSetzen(2);
    comm.SettingsSetzen(QString::fromLatin1(GetParam()));
    comm.PortOpenSetzen(true);

    // Flow-control, line-end and NUL bytes first, where a cooked line would eat them.
    QByteArray gesendet = QByteArray::fromHex("11130d000a7f80ff") + alleBytes();
    std::reverse(gesendet.begin() + 8, gesendet.end());
    gesendet += alleBytes();
    comm.Output(gesendet);

    EXPECT_EQ(Sammeln(comm, static_cast<int>(gesendet.size())).toHex(), gesendet.toHex());
    ASSERT_TRUE(echo.AufEmpfangWarten(static_cast<int>(gesendet.size())));
    EXPECT_EQ(echo.Empfangen().toHex(), gesendet.toHex());
    EXPECT_EQ(comm.InBufferCount(), 0);
    EXPECT_EQ(comm.OutBufferCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Geschwindigkeiten, Schleife,
                         ::testing::Values("9600,N,8,1", "9600,O,8,1", "19200,O,8,1",
                                           "19200,N,8,1"));

class Schnittstelle : public SeriellTestumgebung
{
};

TEST_F(Schnittstelle, closes_and_reopens_the_same_port_repeatedly)
{
    Echosimulator echo(ports.Anschließen(1).Master());
    echo.Starten();
    SerielleSchnittstelle comm;
    comm.SettingsSetzen(QStringLiteral("9600,O,8,1"));

    for (char runde = 'a'; runde <= 'e'; ++runde) {
        SCOPED_TRACE(runde);
        comm.PortOpenSetzen(true);
        ASSERT_TRUE(comm.PortOpen());
        comm.Output(QByteArray(1, runde));
        EXPECT_EQ(Sammeln(comm, 1), QByteArray(1, runde));
        comm.PortOpenSetzen(false);
        EXPECT_FALSE(comm.PortOpen());
        comm.PortOpenSetzen(false); // closing a closed port does nothing
    }
    EXPECT_EQ(echo.Empfangen(), QByteArray("abcde"));
}

TEST_F(Schnittstelle, input_takes_at_most_the_input_length)
{
    Echosimulator gerät(ports.Anschließen(1).Master());
    SerielleSchnittstelle comm;
    comm.InputLenSetzen(16);
    comm.PortOpenSetzen(true);
    const QByteArray daten = alleBytes().left(40);
    gerät.Senden(daten);

    ASSERT_TRUE(AbwartenBis([&] { return comm.InBufferCount() >= 40; }));

    const QByteArray erstes = comm.Input();
    const QByteArray zweites = comm.Input();
    const QByteArray drittes = comm.Input();
    EXPECT_EQ(erstes.size(), 16);
    EXPECT_EQ(zweites.size(), 16);
    EXPECT_EQ(drittes.size(), 8);
    EXPECT_EQ(erstes + zweites + drittes, daten);
    EXPECT_TRUE(comm.Input().isEmpty());
}

TEST_F(Schnittstelle, receive_event_comes_from_the_event_loop_only)
{
    Echosimulator gerät(ports.Anschließen(1).Master());
    SerielleSchnittstelle comm;
    comm.RThresholdSetzen(1);
    comm.PortOpenSetzen(true);
    int ereignisse = 0;
    QObject::connect(&comm, &SerielleSchnittstelle::OnComm, [&] { ++ereignisse; });

    gerät.Senden(QByteArray("\x02Z", 2));
    ASSERT_TRUE(AbwartenBis([&] { return comm.InBufferCount() >= 2; }));
    EXPECT_EQ(ereignisse, 0); // taken in by polling: not raised inside the poll
    AbwartenBis([&] { return ereignisse > 0; }, true);

    EXPECT_EQ(ereignisse, 1);
    EXPECT_EQ(comm.Input(), QByteArray("\x02Z", 2));
}

// ---- errors ---------------------------------------------------------------------------

TEST_F(Schnittstelle, refuses_what_the_old_control_refused)
{
    ports.Anschließen(1);
    SerielleSchnittstelle comm;
    EXPECT_EQ(FehlerBei([&] { comm.CommPortSetzen(0); }), Fehlernummer::UngültigePortnummer);
    EXPECT_EQ(FehlerBei([&] { comm.CommPortSetzen(256); }), Fehlernummer::UngültigePortnummer);
    EXPECT_EQ(comm.CommPort(), 1);
    EXPECT_EQ(FehlerBei([&] { comm.InputLenSetzen(-1); }),
              Fehlernummer::UngültigerEigenschaftswert);
    EXPECT_EQ(FehlerBei([&] { comm.RThresholdSetzen(-1); }),
              Fehlernummer::UngültigerEigenschaftswert);

    // Closed: no input, no output.
    EXPECT_EQ(FehlerBei([&] { comm.Input(); }), Fehlernummer::PortNichtGeöffnet);
    EXPECT_EQ(FehlerBei([&] { comm.InBufferCount(); }), Fehlernummer::PortNichtGeöffnet);
    EXPECT_EQ(FehlerBei([&] { comm.OutBufferCount(); }), Fehlernummer::PortNichtGeöffnet);
    EXPECT_EQ(FehlerBei([&] { comm.Output("x"); }), Fehlernummer::PortNichtGeöffnet);

    // Open: no second opening, no other port number.
    comm.PortOpenSetzen(true);
    EXPECT_EQ(FehlerBei([&] { comm.PortOpenSetzen(true); }), Fehlernummer::PortBereitsGeöffnet);
    EXPECT_EQ(FehlerBei([&] { comm.CommPortSetzen(2); }), Fehlernummer::PortBereitsGeöffnet);
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), 1);
}

TEST_F(Schnittstelle, settings_the_line_refuses_leave_the_port_as_it_was)
{
    Echosimulator echo(ports.Anschließen(1).Master());
    echo.Starten();
    SerielleSchnittstelle comm;

    // Linux has no 1.5 stop bits: opening fails and the port stays closed.
    comm.SettingsSetzen(QStringLiteral("9600,N,8,1.5"));
    EXPECT_EQ(FehlerBei([&] { comm.PortOpenSetzen(true); }), Fehlernummer::ParameterNichtGesetzt);
    EXPECT_FALSE(comm.PortOpen());

    // On the open port the refused text is not taken, and the port goes on working.
    comm.SettingsSetzen(QStringLiteral("19200,O,8,1"));
    comm.PortOpenSetzen(true);
    EXPECT_EQ(FehlerBei([&] { comm.SettingsSetzen(QStringLiteral("9600,N,8,1.5")); }),
              Fehlernummer::ParameterNichtGesetzt);
    EXPECT_EQ(comm.Settings(), QStringLiteral("19200,O,8,1"));
    comm.SettingsSetzen(QStringLiteral("9600,E,8,2"));
    comm.Output("ok");
    EXPECT_EQ(Sammeln(comm, 2), QByteArray("ok"));
}

TEST_F(Schnittstelle, opening_a_port_held_by_another_program_fails_with_8005)
{
    ports.Anschließen(3);
    SerielleSchnittstelle anderesProgramm;
    anderesProgramm.CommPortSetzen(3);
    anderesProgramm.PortOpenSetzen(true);
    SerielleSchnittstelle comm;
    comm.CommPortSetzen(3);

    EXPECT_EQ(FehlerBei([&] { comm.PortOpenSetzen(true); }), Fehlernummer::PortBereitsGeöffnet);
    EXPECT_FALSE(comm.PortOpen());

    anderesProgramm.PortOpenSetzen(false);
    comm.PortOpenSetzen(true);
    EXPECT_TRUE(comm.PortOpen());
}

// Another program's lock on the port: a program that has closed the port and drops its lock
// only when told (the club-striking program handing the port back on a busy machine, or the
// old holder of a pseudo-terminal's number), one that still has the port open, one that ended
// without dropping it, and one whose process number a later process has (the lock written
// before that process started). Only the first is awaited, with events running.
TEST_F(Schnittstelle, a_lock_whose_holder_let_go_of_the_port_is_awaited_one_in_use_refused)
{
    const struct
    {
        const char* name;
        // Shell steps of the holder: the device is "$2", fd 3 holds it open.
        const char* halter;
        long fehler;
        bool abgewartet;
    } fälle[] = {
        {"let go", "exec 3>&-; ", 0, true},
        {"in use", "", Fehlernummer::PortBereitsGeöffnet, false},
        {"holder gone", "exec 3>&-; sh -c 'exit 0' & wait; ich=$!; ", 0, false},
        {"number reused", "exec 3>&-; alt=$(($(date +%s) - 5)); ", 0, false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString gerät = ports.Anschließen(3).Pfad();
        const QString sperre = SerielleSchnittstelle::Sperrdatei(gerät);
        ASSERT_FALSE(sperre.isEmpty());
        const QString los = Datei(QStringLiteral("los"));
        QFile::remove(los);
        // The holder writes its lock as QSerialPort does (id, program name, host), as process
        // `ich`, dated `alt` when set; told to, it drops the lock.
        const QString skript = QStringLiteral(
            "exec 3<>\"$2\"; ich=$$; alt=; %1"
            "printf '%s\\n%s\\n%s\\n' $ich \"$(basename \"$(readlink /proc/$$/exe)\")\" "
            "\"$(uname -n)\" > \"$1.neu\" && { [ -z \"$alt\" ] || touch -d @$alt \"$1.neu\"; } "
            "&& mv \"$1.neu\" \"$1\"; "
            "while [ ! -e \"$3\" ]; do sleep 0.01; done; rm -f \"$1\"; exec sleep 60");
        QProcess halter;
        halter.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), skript.arg(QString::fromUtf8(fall.halter)),
                      QStringLiteral("sh"), sperre, gerät, los});
        ASSERT_TRUE(halter.waitForStarted());
        ASSERT_TRUE(AbwartenBis([&] { return QFile::exists(sperre); }));
        // Told to let go once the program waits for the lock, and owing it from then on.
        int pausen = 0;
        Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int) {
            if (art == Zeitdienst::Wartart::Pause && ++pausen == 1) {
                QFile datei(los);
                datei.open(QIODevice::WriteOnly);
            }
        });
        const Zeitdienst::Gegenstelle lässtLos([&] {
            return Zeitdienst::Gegenstelle::Stand{.schuldet =
                                                      QFile::exists(los) && QFile::exists(sperre)};
        });
        SerielleSchnittstelle comm;
        comm.CommPortSetzen(3);

        const long fehler = FehlerBei([&] { comm.PortOpenSetzen(true); });

        Zeitdienst::WartenBeobachten({});
        EXPECT_EQ(fehler, fall.fehler);
        EXPECT_EQ(comm.PortOpen(), fall.fehler == 0);
        EXPECT_EQ(pausen > 0, fall.abgewartet);
        comm.PortOpenSetzen(false);
        halter.kill();
        halter.waitForFinished();
        QFile::remove(sperre);
    }
}

// The device end goes away while the port is open (an unplugged adapter): input and output
// fail with 57 and say what happened.
TEST_F(Schnittstelle, a_line_that_breaks_off_fails_with_57_and_its_description)
{
    Pseudoterminal& leitung = ports.Anschließen(1);
    SerielleSchnittstelle comm;
    comm.PortOpenSetzen(true);
    // Closes the pty master; /dev/null takes its descriptor, which the pty still closes later.
    const int leer = ::open("/dev/null", O_RDWR);
    ASSERT_GE(leer, 0);
    ASSERT_EQ(::dup2(leer, leitung.Master()), leitung.Master());
    ::close(leer);

    const std::pair<const char*, std::function<void()>> schritte[] = {
        {"Output", [&] { comm.Output("x"); }},
        {"InBufferCount", [&] { comm.InBufferCount(); }},
        {"Input", [&] { comm.Input(); }},
        {"EingabeAbwarten", [&] { comm.EingabeAbwarten(5); }},
    };
    for (const auto& [name, schritt] : schritte) {
        SCOPED_TRACE(name);
        try {
            schritt();
            ADD_FAILURE() << "no error";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), Fehlernummer::Gerätefehler);
            EXPECT_EQ(fehler.Beschreibung(), QStringLiteral("Geräte-E/A-Fehler"));
        }
    }
}

TEST_F(Schnittstelle, a_transmit_queue_that_the_broken_line_no_longer_takes_fails_with_57)
{
    Pseudoterminal& leitung = ports.Anschließen(1);
    SerielleSchnittstelle comm;
    comm.PortOpenSetzen(true);
    // Nobody reads the device end: the line fills up and the rest waits in the queue.
    comm.Output(QByteArray(1 << 20, 'x'));
    ASSERT_GT(comm.OutBufferCount(), 0);
    const int leer = ::open("/dev/null", O_RDWR);
    ASSERT_GE(leer, 0);
    ASSERT_EQ(::dup2(leer, leitung.Master()), leitung.Master());
    ::close(leer);

    // The event loop tries to pass the queue on, fails, and the count says so for good.
    EXPECT_TRUE(AbwartenBis(
        [&] { return FehlerBei([&] { comm.OutBufferCount(); }) == Fehlernummer::Gerätefehler; },
        true));
    EXPECT_EQ(FehlerBei([&] { comm.OutBufferCount(); }), Fehlernummer::Gerätefehler);
}

// A path set by hand is the port the user wants: it opens when it is a terminal, whether the
// port list names it or not (the platform's list leaves network and virtual ports out). Any
// other path is no serial port, and the description names it. A port on its default path needs
// the list.
TEST_F(Schnittstelle, a_path_set_by_hand_opens_when_it_is_a_terminal_listed_or_not)
{
    Pseudoterminal ungelistet;
    const QString datei = Datei(QStringLiteral("keinport"));
    QFile(datei).open(QIODevice::WriteOnly);
    const QString ordner = Datei(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const std::map<int, QString> pfade = {
        {4, QStringLiteral("/dev/gibtesnicht")},
        {5, datei},
        {6, QStringLiteral("/dev/null")}, // a device, but no terminal
        {7, ungelistet.Pfad()},
        {8, ordner},
    };
    // The fixture's PseudoComPorts returns the platform's mapping and list at its end.
    Portzuordnung::ZuordnungSetzen([&](int n) { return pfade.count(n) ? pfade.at(n) : QString(); });
    Portzuordnung::PortlisteSetzen([] {
        return QStringList{QStringLiteral("/dev/gibtesnicht"), QStringLiteral("/dev/null")};
    });

    {
        SerielleSchnittstelle comm;
        comm.CommPortSetzen(7);
        comm.PortOpenSetzen(true);
        ASSERT_TRUE(comm.PortOpen());
        ASSERT_EQ(::write(ungelistet.Master(), "x", 1), 1);
        EXPECT_EQ(Sammeln(comm, 1), QByteArray("x"));
    }

    const QString keine = QStringLiteral(" ist keine serielle Schnittstelle");
    const std::map<int, QString> beschreibungen = {
        {3, Fehlertext(Fehlernummer::PortNichtVorhanden) + QStringLiteral(" (COM3: /dev/ttyS2)")},
        {4, QStringLiteral("Der Pfad /dev/gibtesnicht (COM4Pfad)") + keine +
                QStringLiteral(": es gibt ihn nicht")},
        {5, QStringLiteral("Der Pfad %1 (COM5Pfad)").arg(datei) + keine},
        {6, QStringLiteral("Der Pfad /dev/null (COM6Pfad)") + keine},
        {8, QStringLiteral("Der Pfad %1 (COM8Pfad)").arg(ordner) + keine},
    };
    for (const auto& [nummer, beschreibung] : beschreibungen) {
        SCOPED_TRACE(nummer);
        SerielleSchnittstelle comm;
        comm.CommPortSetzen(nummer);
        try {
            comm.PortOpenSetzen(true);
            ADD_FAILURE() << "opened";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), Fehlernummer::PortNichtVorhanden);
            EXPECT_EQ(fehler.Beschreibung(), beschreibung);
        }
        EXPECT_FALSE(comm.PortOpen());
    }
}

// A port path set by hand that names the database or a file beside it is refused by its name:
// opening it to find that it is no terminal would give up this process's locks on it.
TEST_F(Schnittstelle, a_path_set_by_hand_to_a_file_of_the_database_is_refused_before_it_is_opened)
{
    const QString stamm = Datei(QStringLiteral("Stamm.mdb"));
    Installation::DatenbankAnlegen(stamm);
    Datenbankverbindung db(stamm);
    db.Einzelwert(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.Ausführen(QStringLiteral("CREATE TABLE Probe (Wert)"));
    ASSERT_TRUE(EigeneSperre(stamm + "-shm"));
    Portzuordnung::ZuordnungSetzen([&](int n) { return n == 5 ? stamm + "-shm" : QString(); });
    SerielleSchnittstelle comm;
    comm.CommPortSetzen(5);
    try {
        comm.PortOpenSetzen(true);
        ADD_FAILURE() << "opened";
    } catch (const Fehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), Fehlernummer::PortNichtVorhanden);
        EXPECT_EQ(fehler.Beschreibung(),
                  Stammdateien::Abweisung(stamm + "-shm", "Kommunikation", "COM5Pfad"));
    }
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_TRUE(EigeneSperre(stamm + "-shm"));
}

} // namespace
