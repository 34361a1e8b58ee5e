#include "Reiseplan.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Reiseplantestumgebung.h"
#include "Zeitdienst.h"

using Reiseplan::Hauptreise;
using Reiseplan::Herbstreise;
using Reiseplan::Jungtierreise;

namespace {

class ReiseplanTest : public Reiseplantestumgebung
{
protected:
    Reiseplan::Flug Flug(int nummer, std::optional<int> art) const
    {
        Reiseplan::Flug flug;
        flug.nummer = nummer;
        flug.ortID = bordeaux;
        flug.auflaß = QDateTime(QDate(2025, 7, 4), QTime(6, 30));
        flug.tage = 2;
        flug.art = art;
        return flug;
    }
};

} // namespace

TEST_F(ReiseplanTest, finds_pigeons_that_the_race_type_does_not_admit)
{
    struct Fall
    {
        int flug;
        int art;
        bool erwartet;
    };
    const QList<Fall> fälle{
        {1, Herbstreise, true},                              // a young bird
        {1, Jungtierreise, true},                            // an old bird
        {1, Hauptreise, false},                              // admits every age
        {3, Herbstreise, true},   {3, Jungtierreise, false}, // young birds only
        {4, Herbstreise, false},                             // no such race, no pigeons
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(testing::Message() << "race " << fall.flug << ", type " << fall.art);
        EXPECT_EQ(Reiseplan::Altersfremde(*Datenbank, fall.flug, fall.art), fall.erwartet);
    }
}

TEST_F(ReiseplanTest, the_young_birds_are_those_of_the_current_year)
{
    Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
    // Now `alt` (24) is the young bird of race 1 and `jung` (25) counts as old.
    Reiseplan::Speichern(*Datenbank, Flug(1, Herbstreise), 1, true);
    EXPECT_EQ(TaubenImFlug(1), QList<qint32>{jung});
}

TEST_F(ReiseplanTest, removes_the_wrong_age_from_the_edited_race_only)
{
    Reiseplan::Speichern(*Datenbank, Flug(2, Jungtierreise), 2, true);

    EXPECT_EQ(TaubenImFlug(2), QList<qint32>{jung});
    EXPECT_EQ(TaubenImFlug(1), QList<qint32>({jung, alt}));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben")), 3);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchterflugdaten")), 3);
    EXPECT_EQ(Flugwert(2, "Art").toInt(), Jungtierreise);
}

TEST_F(ReiseplanTest, a_taken_number_brings_the_deleted_flight_data_back)
{
    // Race 1 becomes an autumn race under the number of race 3.
    EXPECT_EQ(FehlerBei([&] { Reiseplan::Speichern(*Datenbank, Flug(3, Herbstreise), 1, true); }),
              3022);

    EXPECT_EQ(TaubenImFlug(1), QList<qint32>({jung, alt}));
    EXPECT_EQ(Flugwert(1, "Art").toInt(), Hauptreise);
    EXPECT_EQ(Flugwert(3, "OrtID").toInt(), reims);
    EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
}

TEST_F(ReiseplanTest, an_edit_changes_the_row_of_the_stored_number_or_adds_one)
{
    Reiseplan::Flug flug = Flug(9, std::nullopt);
    flug.medaille = 4;
    Reiseplan::Speichern(*Datenbank, flug, 1);
    EXPECT_TRUE(Flugwert(1, "Nummer").isNull());
    EXPECT_EQ(Flugwert(9, "OrtID").toInt(), bordeaux);
    EXPECT_EQ(Flugwert(9, "Auflaß").toDateTime(),
              QDateTime(QDate(2025, 7, 4), QTime(6, 30), Qt::UTC));
    EXPECT_EQ(Flugwert(9, "Tage").toInt(), 2);
    EXPECT_EQ(Flugwert(9, "Art").toInt(), Hauptreise); // no type given: the stored one stays
    EXPECT_EQ(Flugwert(9, "Medaille").toInt(), 4);
    // the race's fanciers and pigeons move with it
    EXPECT_EQ(TaubenImFlug(1), QList<qint32>());
    EXPECT_EQ(TaubenImFlug(9), QList<qint32>({jung, alt}));

    // the edited race has vanished meanwhile: a new row
    Reiseplan::Speichern(*Datenbank, Flug(7, Herbstreise), 5);
    EXPECT_EQ(Flugwert(7, "Art").toInt(), Herbstreise);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flüge")), 4);
}
