// The real-time session's steps without the window: a unit read on the program's link, taken
// over into the race for its own fancier only, then the live update.

#include "Echtzeitlauf.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Lesetestumgebung.h"
#include "Schlagvermessung.h"
#include "Testauslesung.h"
#include "Uebernahmeumgebung.h"
#include "Zeitdienst.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from one race, one fancier with two ringed pigeons, and the globals the
// session reads. The tests then stage rows, take them over and update, in that order, because the
// update counts only what was taken over.
class Echtzeitlauf_ : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        // The clock stands on the race day after the arrivals used below, so results do not depend
        // on when the test runs.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 18), QTime(18, 0, 0)));
        // Clearing the table first leaves a single RV row, whose 50 percent decides the number of
        // prizes expected later.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        verband->Einfügen(QStringLiteral("RV"), {{QStringLiteral("KVNr"), 123},
                                                 {QStringLiteral("RVNr"), 4},
                                                 {QStringLiteral("ProzentPreise"), 50.0}});
        const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 9435000, 52000000);
        verband->Flug(1, ort, QDateTime(QDate(2024, 5, 18), QTime(7, 0, 0)));
        // This reaches only fanciers that exist by now; one added inside a test must bring its own
        // coordinates.
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET Länge=8000000,Breite=51000000"));
        // The stored ring has ten characters, while the unit's records carry the first eight:
        // "00000001" finds "00000001FF".
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        AktFlugnummer = 1;
        EZLesenAktiv = true;
    }
    void TearDown() override
    {
        // The flag is global and would otherwise stay set for the next test.
        EZLesenAktiv = false;
        Lesetestumgebung::TearDown();
    }
    Echtzeitlauf::Livestand Aktualisieren()
    {
        // The race is fixed to number 1, matching AktFlugnummer from SetUp.
        return Echtzeitlauf::Aktualisieren(
            *Datenbank, 1, [](qint32 ortID) { return SchlagvermessungOrt(*Datenbank, ortID); });
    }
    // Collects the texts shown in the frame; an empty list proves a step asked and reported
    // nothing.
    Rahmenfenster fenster;
};

} // namespace

TEST_F(Echtzeitlauf_, a_race_without_data_updates_in_silence_to_empty_lists)
{
    const auto stand = Aktualisieren();
    EXPECT_EQ(stand.zähler.gesetzt, 0);
    EXPECT_TRUE(stand.gelesen.isEmpty());
    EXPECT_TRUE(stand.listen.flugdaten.isEmpty());
    EXPECT_TRUE(stand.listen.letzten.isEmpty());
    EXPECT_TRUE(fenster.rahmen.isEmpty());
}

TEST_F(Echtzeitlauf_, a_read_unit_is_taken_over_for_its_fancier_and_the_race_evaluated_afresh)
{
    // Another fancier's rows staged earlier stay staged.
    const qint32 anderer =
        verband->Züchter(5, 8, QStringLiteral("Bussard"),
                         {{"KV", 123}, {"RV", 4}, {"Länge", 8000000}, {"Breite", 51000000}});
    verband->Taube(anderer, "D", 24, 123, 3, {{"ERing", "00000003FF"}});
    Testauslesung::Plovazeile gesetzt;
    gesetzt.züchter = anderer;
    gesetzt.ring = QStringLiteral("00000003");
    gesetzt.status = Zwischendaten::Gesetzt;
    Testauslesung(*Datenbank).Bediengerät(gesetzt);
    // False means nothing was pending for this fancier; the other fancier's staged row does not
    // count.
    EXPECT_FALSE(Echtzeitlauf::BediengerätÜbernehmen(*Datenbank, fenster, züchter));

    // The second record has no time and '*' in place of '!', so its pigeon counts as set but not
    // clocked: two set, one clocked.
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001"),
           Flugsatz("00000002", "000000", "00", '*', "0001")});
    Auslesen();
    // The takeover below is given this global, so a wrong value must stop the test here.
    ASSERT_EQ(AktZüchterID, züchter);
    EXPECT_TRUE(Echtzeitlauf::BediengerätÜbernehmen(*Datenbank, fenster, AktZüchterID));
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1"), 2);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", QStringLiteral("ZüchterID=%1").arg(anderer)),
              0);

    const auto stand = Aktualisieren();
    EXPECT_EQ(std::make_tuple(stand.zähler.züchter, stand.zähler.gesetzt, stand.zähler.konstatiert),
              std::make_tuple(1, 2, 1));
    EXPECT_EQ(stand.gelesen, QSet<qint32>({züchter}));
    EXPECT_EQ(Anzahl(*Datenbank, "Auswertung"), 1);
    // 2 set at 50 %: one prize, the clocked pigeon.
    ASSERT_EQ(stand.listen.flugdaten.size(), 1);
    EXPECT_TRUE(stand.listen.flugdaten[0].startsWith(QStringLiteral("0001  Adler")));
    EXPECT_TRUE(stand.listen.flugdaten[0].contains(QStringLiteral("D0123.24.0001")));
    EXPECT_TRUE(stand.listen.flugdaten[0].contains(QStringLiteral("10:10:10")));
    EXPECT_TRUE(stand.listen.letzten.isEmpty());
    EXPECT_TRUE(fenster.rahmen.isEmpty()) << fenster.rahmen.join('\n').toStdString();

    // The continuation takes over every pending fancier.
    EXPECT_TRUE(Echtzeitlauf::BediengerätÜbernehmen(*Datenbank, fenster, std::nullopt));
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", QStringLiteral("ZüchterID=%1").arg(anderer)),
              1);
    // The second fancier counts as read although his only pigeon is set and not clocked.
    EXPECT_EQ(Aktualisieren().gelesen, QSet<qint32>({züchter, anderer}));
}

// Byte 0 is skipped, bytes 1 and 2 form one number, and the next three stand alone: 01 02 0c 22 ff
// gives 1*256+2=258, then 12, 34 and 255. A reply cut short after "00007b" shows zeros for the
// absent bytes.
TEST(Echtzeitlauf, terminal_status_names_the_fancier_of_the_reply_header)
{
    const struct
    {
        QByteArray antwort;
        const char* züchter;
    } fälle[] = {
        // KV 123 high byte first, RV 4, club 5, fancier 7: not the codes of bytes 1 to 4.
        {QByteArray::fromHex("00007b040507"), "123 04 05 007"},
        {QByteArray::fromHex("0001020c22ff"), "258 12 34 255"},
        {QByteArray::fromHex("00007b"), "123 00 00 000"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.züchter);
        EXPECT_EQ(Echtzeitlauf::Terminalstatus(f.antwort),
                  QStringLiteral("Flugdaten vom Züchter ") + QString::fromLatin1(f.züchter) +
                      QStringLiteral(" werden gelesen..."));
    }
}
