/*
 * Checks the totals, the pending count and the reset of staged read-outs. The tests write rows
 * straight into PlovaDaten and TaurisDaten instead of reading a device, then compare what
 * Lesestand makes of both tables. The time of the last read-out is checked together with the rows,
 * because a failed reset has to leave both as they were.
 */
#include "Lesestand.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Globale.h"

namespace {

class Lesestand_ : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    }
    void Plova(qint32 züchter, const char* ring, const char* status)
    {
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Status) VALUES (?,?,?)"),
            {züchter, QString::fromLatin1(ring), QString::fromLatin1(status)});
    }
    void Tauris(qint32 züchter, int gesetzt, int konstatiert)
    {
        Datenbank->Ausführen(QStringLiteral("INSERT INTO TaurisDaten (ZüchterID,Gesetzt,"
                                            "Konstatiert) VALUES (?,?,?)"),
                             {züchter, gesetzt, konstatiert});
    }
    static std::tuple<qint64, qint64, qint64> Stand(const Lesestand::Zähler& z)
    {
        return {z.züchter, z.gesetzt, z.konstatiert};
    }
};

} // namespace

TEST_F(Lesestand_, counts_fanciers_pigeons_set_and_clocked_of_both_kinds)
{
    EXPECT_EQ(Stand(Lesestand::Zählen(*Datenbank)), std::make_tuple(0, 0, 0));
    Tauris(3, 24, 20);
    EXPECT_EQ(Stand(Lesestand::Zählen(*Datenbank)), std::make_tuple(1, 24, 20));
    // "V", " " and "$" count neither as set nor clocked; their fancier counts all the same.
    for (auto [ring, status] :
         {std::pair{"1", "*"}, {"2", "!"}, {"3", "#"}, {"4", "V"}, {"5", " "}, {"6", "$"}})
        Plova(3, ring, status);
    Plova(4, "1", "V");
    // Fancier 3 counts once per table and fancier 4 once, so the first number is 1 + 2 = 3, while
    // ZüchterMitDaten below names each just once. Three of the six statuses add to the 24 set
    // pigeons, two of them to the 20 clocked ones.
    EXPECT_EQ(Stand(Lesestand::Zählen(*Datenbank)), std::make_tuple(3, 27, 22));
    EXPECT_EQ(Lesestand::ZüchterMitDaten(*Datenbank), (QSet<qint32>{3, 4}));
}

TEST_F(Lesestand_, a_reset_empties_the_staging_but_keeps_the_transponders)
{
    Plova(3, "1", "*");
    Tauris(3, 1, 1);
    // The trigger set below fires per deleted row, so without a row here the reset would not fail.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID) VALUES (3)"));
    Datenbank->Ausführen(QStringLiteral("INSERT INTO BGTransponder (ZID) VALUES (3)"));
    Lesestand::LetztesAuslesenSchreiben(QDateTime(QDate(2024, 5, 25), QTime(0, 0, 0)));
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 00:00:00"));

    Störung(*Datenbank, QStringLiteral("DELETE ON TmpUhr"));
    EXPECT_EQ(FehlerBei([] { Lesestand::Zurücksetzen(*Datenbank); }), 3000);
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 1);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 00:00:00"));

    Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Störung"));
    Lesestand::Zurücksetzen(*Datenbank);
    for (const char* tabelle : {"PlovaDaten", "TaurisDaten", "TmpUhr"})
        EXPECT_EQ(Anzahl(*Datenbank, tabelle), 0) << tabelle;
    EXPECT_EQ(Anzahl(*Datenbank, "BGTransponder"), 1);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
}

TEST_F(Lesestand_, a_read_out_is_pending_while_rows_of_either_kind_are_staged)
{
    EXPECT_EQ(Lesestand::Anhängig(*Datenbank), 0);
    // Terminal data alone are pending too.
    Tauris(3, 24, 20);
    EXPECT_EQ(Lesestand::Anhängig(*Datenbank), 1);
    Plova(3, "1", "V");
    Plova(4, "1", "*");
    // Fancier 3 adds one for his terminal and one for his unit, fancier 4 one more: 1 + 2 = 3.
    // Status V is pending too, though it is neither set nor clocked.
    EXPECT_EQ(Lesestand::Anhängig(*Datenbank), 3);
}
