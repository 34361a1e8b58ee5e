/*
 * Checks the counts of a race and the set of fanciers marked as read for it. The one test sets up
 * two races from the same release site and adds entries step by step, so that the results show
 * which rows change the counts and which only the marks.
 */
#include "Rennstand.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Testverband.h"

#include <gtest/gtest.h>

namespace {

std::tuple<qint64, qint64, qint64> Stand(const Rennstand::Zähler& z)
{
    return {z.züchter, z.gesetzt, z.konstatiert};
}

} // namespace

class Rennstand_ : public StammdatenTestumgebung
{
};

TEST_F(Rennstand_, counts_the_race_and_marks_fanciers_with_race_or_terminal_data)
{
    Testverband v(*Datenbank);
    v.Verein(1, QStringLiteral("Verein"));
    const qint32 ort = v.Ort(QStringLiteral("Ort"), 0, 0);
    const QDateTime auflass(QDate(2026, 6, 7), QTime(7, 0));
    v.Flug(1, ort, auflass);
    v.Flug(2, ort, auflass);
    const qint32 a = v.Züchter(1, 1, QStringLiteral("A"));
    const qint32 b = v.Züchter(1, 2, QStringLiteral("B"));
    const qint32 c = v.Züchter(1, 3, QStringLiteral("C"));
    const qint32 d = v.Züchter(1, 4, QStringLiteral("D"));
    EXPECT_EQ(Stand(Rennstand::Zählen(*Datenbank, 1)), std::make_tuple(0, 0, 0));
    EXPECT_TRUE(Rennstand::Gelesen(*Datenbank, 1).isEmpty());

    v.ZüchterImFlug(1, a);
    v.TaubeImFlug(1, a, v.Taube(a, QStringLiteral("D"), 24, 1, 1));
    EXPECT_EQ(Stand(Rennstand::Zählen(*Datenbank, 1)), std::make_tuple(1, 1, 0));
    // The arrival, one hour after the release, makes this second pigeon a clocked one; the first
    // has none.
    v.TaubeImFlug(1, a, v.Taube(a, QStringLiteral("D"), 24, 1, 2),
                  {{QStringLiteral("Ankunft"), auflass.addSecs(3600)}});
    // B is in the race without pigeons, D only in another race, C's terminal is staged.
    v.ZüchterImFlug(1, b);
    v.ZüchterImFlug(2, d);
    v.TaubeImFlug(2, d, v.Taube(d, QStringLiteral("D"), 24, 1, 3));
    Datenbank->Ausführen(QStringLiteral("INSERT INTO TaurisDaten (ZüchterID) VALUES (?)"), {c});
    // B has no pigeon in the race and raises no count, yet Gelesen marks him. C's terminal row
    // names no race, so he is marked in both; D is marked only in race 2.
    EXPECT_EQ(Stand(Rennstand::Zählen(*Datenbank, 1)), std::make_tuple(1, 2, 1));
    EXPECT_EQ(Rennstand::Gelesen(*Datenbank, 1), QSet<qint32>({a, b, c}));
    EXPECT_EQ(Rennstand::Gelesen(*Datenbank, 2), QSet<qint32>({c, d}));
}
