/*
 * Checks how the choices for the communication settings are made up. Ports finds the ports to
 * offer, Laden turns such a list and the stored values into one selected position for each link,
 * and Timeout turns typed text into seconds or nothing. Laden is given its port list directly, so
 * only the first test needs pseudo ports.
 */
#include "Kommunikationsparameter.h"
#include "PseudoComPorts.h"
#include "Testumgebung.h"

namespace {

using namespace Kommunikationsparameter;

using Portprobe = Testumgebung;

TEST_F(Portprobe, the_lists_offer_the_ports_that_answer_or_com1_to_com10)
{
    // Offered only when no port answers; a single answering port already replaces the whole list.
    const QList<int> ersatz{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Fall
    {
        QList<int> antworten;
        QList<int> ports;
    };
    const QList<Fall> fälle{
        {{2, 5}, {2, 5}},
        {{1, 16}, {1, 16}},
        {{}, ersatz},
        // Beyond the probe's sixteen ports: none answers.
        {{17}, ersatz},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(::testing::PrintToString(fall.antworten));
        // New for each case, so ports attached for the one before no longer answer.
        PseudoComPorts ports;
        for (int n : fall.antworten)
            ports.Anschließen(n);
        EXPECT_EQ(Ports(), fall.ports);
    }
}

// Ports COM2 and COM5: the TauRIS and club lists hold COM2, COM5, "nicht vorhanden" (2).
TEST(Kommunikationsparameter, loading_selects_each_list_by_its_own_rule)
{
    struct Fall
    {
        const char* name;
        // Changes only the fields a case is about; the others keep the defaults of Werte.
        std::function<void(Kommunikation::Werte&)> gespeichert;
        // Positions in the lists, not port numbers: with ports 2 and 5, COM5 is position 1. Where
        // nothing fits, the first three fall back to 0, 0 and 2, so only the club list falls back
        // to "nicht vorhanden".
        int plova, tauris, club, unikon;
        // Text, because loading shows the stored number unchecked; the limits apply only in
        // Timeout.
        const char* timeout;
    };
    const auto leer = [](Kommunikation::Werte&) {};
    const QList<Fall> fälle{
        {"nothing stored", leer, 0, 0, 2, 0, "10"},
        {"stored ports that answer",
         [](auto& w) {
             w.plovaCOM = 5;
             w.taurisCOM = "5";
             w.clubaCOM = "5";
         },
         1, 1, 1, 0, "10"},
        {"ports that do not answer",
         [](auto& w) {
             w.plovaCOM = 3;
             w.taurisCOM = "3";
             w.clubaCOM = "3";
         },
         0, 0, 2, 0, "10"},
        {"none for both",
         [](auto& w) {
             w.taurisCOM = "na";
             w.clubaCOM = "na";
         },
         0, 2, 2, 0, "10"},
        // Only "na" itself marks none; another text names no port.
        {"NA in capitals",
         [](auto& w) {
             w.taurisCOM = "NA";
             w.clubaCOM = "NA";
         },
         0, 0, 2, 0, "10"},
        {"ports with blanks",
         [](auto& w) {
             // The club list is the one that proves blanks are ignored: it gives 0 instead of its
             // fallback 2, while TauRIS would land on 0 either way.
             w.taurisCOM = " 2";
             w.clubaCOM = "2 ";
         },
         0, 0, 0, 0, "10"},
        {"unikon position 2, not port 2", [](auto& w) { w.unikonCOM = 2; }, 0, 0, 2, 1, "10"},
        {"unikon position beyond the list", [](auto& w) { w.unikonCOM = 3; }, 0, 0, 2, 0, "10"},
        {"unikon position below the list", [](auto& w) { w.unikonCOM = -1; }, 0, 0, 2, 0, "10"},
        {"time-out 25", [](auto& w) { w.plovaTimeout = 25; }, 0, 0, 2, 0, "25"},
        {"time-out out of range shown as it is", [](auto& w) { w.plovaTimeout = 999; }, 0, 0, 2, 0,
         "999"},
        {"time-out 1", [](auto& w) { w.plovaTimeout = 1; }, 0, 0, 2, 0, "1"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Kommunikation::Werte werte;
        fall.gespeichert(werte);

        const Auswahl a = Laden({2, 5}, werte);

        EXPECT_EQ(a.plova, fall.plova);
        EXPECT_EQ(a.tauris, fall.tauris);
        EXPECT_EQ(a.club, fall.club);
        EXPECT_EQ(a.unikon, fall.unikon);
        EXPECT_EQ(a.timeout, QString::fromLatin1(fall.timeout));
    }
}

TEST(Kommunikationsparameter, the_time_out_lies_within_2_to_120_seconds)
{
    // Both limits are tested from either side. Leading zeros are allowed and do not mean octal:
    // "010" is 10, not 8.
    const QList<std::pair<QString, std::optional<qint32>>> fälle{
        {"", std::nullopt},    {"0", std::nullopt},
        {"1", std::nullopt},   {"2", 2},
        {"120", 120},          {"121", std::nullopt},
        {"999", std::nullopt}, {"010", 10},
        {"-5", std::nullopt},  {"002", 2},
    };
    for (const auto& [text, sekunden] : fälle) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Timeout(text), sekunden);
    }
}

} // namespace
