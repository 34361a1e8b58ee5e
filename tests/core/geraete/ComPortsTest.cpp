#include "ComPorts.h"
#include "Portzuordnung.h"
#include "SeriellTestumgebung.h"

#include <QFile>

namespace {

TEST(Portzuordnung, names_ttyS_below_the_number_unless_a_path_is_mapped)
{
    EXPECT_EQ(Portzuordnung::Schlüssel(3), QStringLiteral("COM3Pfad"));
    EXPECT_EQ(Portzuordnung::Pfad(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(Portzuordnung::Pfad(20), QStringLiteral("/dev/ttyS19"));

    Portzuordnung::ZuordnungSetzen([](int n) {
        switch (n) {
        case 3:
            return QStringLiteral(" /dev/ttyUSB0 ");
        case 4:
            return QStringLiteral("  ");
        case 6:
            return QStringLiteral("ttyUSB1");
        case 7:
            return QStringLiteral("./ttyV0");
        case 8:
            return QStringLiteral("../ttyV1");
        default:
            return QString();
        }
    });
    EXPECT_EQ(Portzuordnung::Pfad(3), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(Portzuordnung::Pfad(4), QStringLiteral("/dev/ttyS3")); // blank: not mapped
    EXPECT_EQ(Portzuordnung::Pfad(5), QStringLiteral("/dev/ttyS4"));
    // Where Qt's serial port opens them: a bare name below /dev, "./" and "../" from the
    // working folder.
    EXPECT_EQ(Portzuordnung::Pfad(6), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(Portzuordnung::Pfad(7), QStringLiteral("./ttyV0"));
    EXPECT_EQ(Portzuordnung::Pfad(8), QStringLiteral("../ttyV1"));
    Portzuordnung::ZuordnungSetzen({});
    EXPECT_EQ(Portzuordnung::Pfad(3), QStringLiteral("/dev/ttyS2"));
}

class ComPorts : public SeriellTestumgebung
{
protected:
    void SetUp() override
    {
        SeriellTestumgebung::SetUp();
        ports.Anschließen(1);
        ports.Anschließen(3);
    }

    // Flags for COM1 to COM16, all set beforehand so that clearing shows.
    static QList<bool> geprüfteFlags()
    {
        QList<bool> flags(17, true);
        ComPortsPruefen(flags);
        return flags;
    }

    static QList<bool> nur(std::initializer_list<int> nummern)
    {
        QList<bool> flags(17, false);
        flags[0] = true; // index 0 is not a port and stays as it was
        for (int n : nummern)
            flags[n] = true;
        return flags;
    }
};

TEST_F(ComPorts, probe_flags_exactly_the_ports_present)
{
    EXPECT_EQ(geprüfteFlags(), nur({1, 3}));
}

TEST_F(ComPorts, count_includes_every_port_whose_error_is_not_absent)
{
    SerielleSchnittstelle comm;
    comm.CommPortSetzen(7);

    EXPECT_EQ(AnzahlComPorts(comm), 2);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), 20);
    EXPECT_EQ(VorhandeneComPorts(comm), QList<int>({1, 3}));
}

// The control may hold a port when the count begins: it is closed, and the count stays
// right (an open control would refuse the first port number and so count COM1 blindly).
TEST_F(ComPorts, count_closes_an_open_control_first)
{
    SerielleSchnittstelle comm;
    comm.CommPortSetzen(3);
    comm.PortOpenSetzen(true);
    Portzuordnung::ZuordnungSetzen({}); // now even COM1, COM3 absent

    EXPECT_EQ(AnzahlComPorts(comm), 0);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), 20);
}

// The platform's list leaves network and virtual ports out: a port whose path is set by hand
// counts when it is a terminal, listed or not; a path that is no terminal does not.
TEST_F(ComPorts, ports_set_by_hand_count_when_they_are_terminals_listed_or_not)
{
    Pseudoterminal virtuell;
    const QString datei = Datei(QStringLiteral("keinport"));
    QFile(datei).open(QIODevice::WriteOnly);
    Portzuordnung::ZuordnungSetzen([&](int n) {
        if (n == 5)
            return virtuell.Pfad();
        return n == 6 ? datei : QString();
    });
    Portzuordnung::PortlisteSetzen([] { return QStringList(); });

    EXPECT_EQ(geprüfteFlags(), nur({5}));
    SerielleSchnittstelle comm;
    EXPECT_EQ(VorhandeneComPorts(comm), QList<int>({5}));
}

TEST_F(ComPorts, a_port_in_use_elsewhere_is_cleared_by_the_probe_but_counted)
{
    SerielleSchnittstelle anderesProgramm;
    anderesProgramm.CommPortSetzen(3);
    anderesProgramm.PortOpenSetzen(true);

    EXPECT_EQ(geprüfteFlags(), nur({1}));
    SerielleSchnittstelle comm;
    EXPECT_EQ(AnzahlComPorts(comm), 2); // "already open" is no sign of absence
    EXPECT_TRUE(anderesProgramm.PortOpen());
}

TEST_F(ComPorts, probe_sets_only_the_indexes_the_list_has)
{
    QList<bool> kurz(3, false);
    ComPortsPruefen(kurz);
    EXPECT_EQ(kurz, QList<bool>({false, true, false}));

    QList<bool> leer;
    ComPortsPruefen(leer);
    EXPECT_TRUE(leer.isEmpty());
}

} // namespace
