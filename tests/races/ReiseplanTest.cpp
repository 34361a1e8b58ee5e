/*
 * Tests how a race of the schedule is checked, saved and shown as text. Altersfremde tells whether
 * a race holds pigeons whose age a race type does not admit; Speichern writes a race over the one
 * stored under a given number and, with true as its last argument, drops such pigeons from it. The
 * fixture supplies the database and a set clock that decides which birds are young, and the tests
 * read the result back with Flugwert and TaubenImFlug. FlugEintragText and Medaillenklasse are
 * tested without a database.
 */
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
    // The race differs from the stored ones in its release and from races 1 and 3 also in its
    // site, so a write can be told from no write. The method's name hides the type Flug, which is
    // why the type carries its namespace.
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

// One pigeon of the wrong age is enough: race 1 holds a young and an old bird, so both restricted
// types give true.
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
    // Replaces the 2025 that SetUp sets before each test. The race saved below is released in July
    // 2025; if that year counted, `jung` would go and `alt` would stay.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
    // Now `alt` (24) is the young bird of race 1 and `jung` (25) counts as old.
    Reiseplan::Speichern(*Datenbank, Flug(1, Herbstreise), 1, true);
    EXPECT_EQ(TaubenImFlug(1), QList<qint32>{jung});
}

TEST_F(ReiseplanTest, removes_the_wrong_age_from_the_edited_race_only)
{
    Reiseplan::Speichern(*Datenbank, Flug(2, Jungtierreise), 2, true);

    // With 25 as the young year, `alt` and `uralt` leave race 2, while race 1 keeps its mix of
    // ages.
    EXPECT_EQ(TaubenImFlug(2), QList<qint32>{jung});
    EXPECT_EQ(TaubenImFlug(1), QList<qint32>({jung, alt}));
    // Only flight data of pigeons is removed: the three pigeons and the fancier's rows for three
    // races remain.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben")), 3);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchterflugdaten")), 3);
    EXPECT_EQ(Flugwert(2, "Art").toInt(), Jungtierreise);
}

// Saving as an autumn race removes `jung` from race 1 before the taken number makes the write
// fail, so error 3022 has to undo that removal as well.
TEST_F(ReiseplanTest, a_taken_number_brings_the_deleted_flight_data_back)
{
    // Race 1 becomes an autumn race under the number of race 3.
    EXPECT_EQ(FehlerBei([&] { Reiseplan::Speichern(*Datenbank, Flug(3, Herbstreise), 1, true); }),
              3022);

    EXPECT_EQ(TaubenImFlug(1), QList<qint32>({jung, alt}));
    EXPECT_EQ(Flugwert(1, "Art").toInt(), Hauptreise);
    // Flug() brings Bordeaux, so Reims shows that race 3 was not overwritten.
    EXPECT_EQ(Flugwert(3, "OrtID").toInt(), reims);
    // The error must leave no transaction open, or later writes would still run inside it.
    EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
}

// The last argument here is the number the race is stored under, flug.nummer the one it gets: 1
// and 9 renumber race 1.
TEST_F(ReiseplanTest, an_edit_changes_the_row_of_the_stored_number_or_adds_one)
{
    Reiseplan::Flug flug = Flug(9, std::nullopt);
    flug.medaille = 4;
    Reiseplan::Speichern(*Datenbank, flug, 1);
    EXPECT_TRUE(Flugwert(1, "Nummer").isNull());
    EXPECT_EQ(Flugwert(9, "OrtID").toInt(), bordeaux);
    // QDateTime equality compares moments rather than wall clocks, so the expected value names its
    // time zone.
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
    // Three races at the start, of which 1 became 9, plus the new 7.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flüge")), 4);
}

// The number has 5 places and the site 20; date, time and race type follow. Longer values push the
// rest to the right, so 123456 touches the site name, and a site name of 20 characters touches the
// date.
TEST(FlugEintragText, number_site_release_and_race_type_in_their_columns_never_cut)
{
    struct Fall
    {
        const char* name;
        QVariant nummer;
        QVariant ort;
        QDateTime auflaß;
        QVariant art;
        QString erwartet;
    };
    const QDateTime mai(QDate(2025, 5, 5), QTime(8, 30), Qt::UTC);
    const QDateTime märz(QDate(2025, 3, 21), QTime(14, 5), Qt::UTC);
    // A null string as opposed to an empty one; both have to leave the 20 places blank.
    const QVariant leer = QVariant(QMetaType::fromType<QString>());
    // clang-format off
    const QList<Fall> fälle{
        {"main race", 3, "Reims", mai, Hauptreise,
         "3    Reims               05. Mai  08:30  Hauptreise"},
        {"autumn race", 12, "Bordeaux", märz, Herbstreise,
         "12   Bordeaux            21. Mrz  14:05  Herbstreise"},
        {"young-bird race", 7, "Reims", mai, Jungtierreise,
         "7    Reims               05. Mai  08:30  Jungtierreise"},
        {"unknown race type", 3, "Reims", mai, 3,
         "3    Reims               05. Mai  08:30"},
        {"negative race type", 3, "Reims", mai, -1,
         "3    Reims               05. Mai  08:30"},
        {"no race type", 3, "Reims", mai, QVariant(),
         "3    Reims               05. Mai  08:30"},
        {"empty site name", 3, "", mai, Hauptreise,
         "3                        05. Mai  08:30  Hauptreise"},
        {"no site name", 3, leer, mai, Hauptreise,
         "3                        05. Mai  08:30  Hauptreise"},
        {"site name of 20", 3, "Saint-Quentin-Nord12", mai, Hauptreise,
         "3    Saint-Quentin-Nord1205. Mai  08:30  Hauptreise"},
        {"site name over 20", 3, "Saint-Quentin-en-Yvelines", mai, Hauptreise,
         "3    Saint-Quentin-en-Yvelines05. Mai  08:30  Hauptreise"},
        {"number of 5 and more", 123456, "Reims", mai, Hauptreise,
         "123456Reims               05. Mai  08:30  Hauptreise"},
    };
    // clang-format on
    for (const Fall& fall : fälle) {
        // With an unknown or missing race type the text ends right after the time, without
        // trailing blanks.
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Reiseplan::FlugEintragText(fall.nummer, fall.ort, fall.auflaß, fall.art),
                  fall.erwartet);
    }
}

// The W import and the take-over both take the race's medal class through this.
TEST(Medaillenklasse, reads_the_stored_value_and_takes_none_for_what_holds_no_number)
{
    // Blanks around a number do not matter and 4.0 counts as 4; null, blanks and letters give 0
    // instead of an error.
    const struct
    {
        QVariant gespeichert;
        int klasse;
    } fälle[] = {
        {QVariant(), 0},  {QVariant(QStringLiteral("  ")), 0},  {QVariant(QStringLiteral("xy")), 0},
        {QVariant(2), 2}, {QVariant(QStringLiteral(" 3 ")), 3}, {QVariant(4.0), 4},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.gespeichert.toString().toStdString());
        EXPECT_EQ(Reiseplan::Medaillenklasse(fall.gespeichert), fall.klasse);
    }
}
