/*
 * Checks the texts and the flight list used when read-out data are assigned to a flight.
 * TaurisFlüge collects the flight numbers from the staged rows of TaurisDaten, so its test needs
 * the database. The headers and the fancier's line are made from the values passed in and are
 * compared as plain text.
 */
#include "Flugzuordnung.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Zuechterzeile.h"

#include "Testzeile.h"

namespace {

using Flugzuordnung_ = StammdatenTestumgebung;

} // namespace

TEST_F(Flugzuordnung_, the_terminal_flights_are_each_piece_of_the_flight_lists_once)
{
    struct Fall
    {
        const char* name;
        QStringList flugIDs; // one staged terminal read-out each
        QStringList flüge;
    };
    // Each flight takes four characters, the number and a blank, and comes back without leading
    // zeros. In the last case 12 comes before 13, although 013 stands in the row inserted first.
    const Fall fälle[] = {
        {"none staged", {}, {}},
        {"lists without flights", {"", ""}, {}},
        {"one flight twice", {"007 ", "007 "}, {"7"}},
        {"shared and own flights in first appearance",
         {"013 ", "012 013 250 "},
         {"12", "13", "250"}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // All cases share one database, so the rows of the case before have to go.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TaurisDaten"));
        for (const QString& liste : fall.flugIDs)
            Datenbank->Ausführen(
                QStringLiteral("INSERT INTO TaurisDaten (ZüchterID,FlugIDs) VALUES (1,?)"),
                {liste});
        EXPECT_EQ(Flugzuordnung::TaurisFlüge(), fall.flüge);
    }
}

// "PLOVA-Flugdaten für den Flug " has 29 characters with its last blank, the TauRIS text 30. The
// digits of the number do not count.
TEST(Flugzuordnungstexte, the_headers_are_underlined_as_long_as_their_text_before_the_number)
{
    EXPECT_EQ(Flugzuordnung::Kopf(QStringLiteral("PLOVA"), 7),
              (QStringList{"PLOVA-Flugdaten für den Flug 7", QString(29, u'='), QString()}));
    EXPECT_EQ(Flugzuordnung::Kopf(QStringLiteral("TauRIS"), 12),
              (QStringList{"TauRIS-Flugdaten für den Flug 12", QString(30, u'='), QString()}));
    EXPECT_EQ(Flugzuordnung::Flugbeschriftung(QStringLiteral("12")),
              QStringLiteral("TauRIS-Auflaßortnummer bzw. Flugnummer: 12"));
}

// Club 5 is written as 05 after the given indent. Club 100 shows association, region and foreign
// club instead, 012 03 45, and ignores the indent of 8.
TEST(Zuechterzeile, a_fanciers_line_has_his_number_the_name_in_25_places_and_the_marker)
{
    struct Fall
    {
        const char* name;
        qint64 vnr;
        QVariant name_;
        qsizetype einzug;
        QString zeile;
    };
    const auto name = [](const char* text) { return QString::fromUtf8(text).leftJustified(25); };
    const Fall fälle[] = {
        {"own club, collecting window", 5, "Adler", 8,
         QString(8, u' ') + "05 007 " + name("Adler") + "--"},
        {"own club, real-time window", 5, "Adler", 1, " 05 007 " + name("Adler") + "--"},
        {"a long name is cut", 5, "Brieftaubenzüchterverein West", 1,
         " 05 007 Brieftaubenzüchterverein --"},
        {"no name", 5, QVariant(), 1, " 05 007 " + name("") + "--"},
        {"club 100 after one blank in either window", 100, "Bussa", 8,
         " 012 03 45 007 " + name("Bussa") + "--"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Testzeile züchter{{"VNr", fall.vnr}, {"ZNr", 7},          {"KV", 12},
                                {"RV", 3},         {"FremdVerein", 45}, {"Name", fall.name_}};
        EXPECT_EQ(Züchterzeile(züchter, fall.einzug), fall.zeile);
    }
}
