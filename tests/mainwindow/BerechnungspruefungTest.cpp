// The checks before a race is evaluated, without the main window.

#include "Berechnungspruefung.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Testverein.h"

#include <functional>

namespace {

// Adds the RV association row to the club of the base fixture. Its insert runs after the base
// set-up, so it builds on what that has prepared.
class Berechnungspruefung : public Testverein
{
protected:
    void SetUp() override
    {
        Testverein::SetUp();
        Testverband(*Datenbank).Einfügen(QStringLiteral("RV"), {{"KVNr", 12}, {"RVNr", 3}});
    }

    // Race 1's pigeon from the Netherlands arrives at this time of 3 May (released 07:30).
    void AnkunftNL(const QTime& zeit)
    {
        // The row is found by pigeon alone, so the new time reaches the pigeon's flight data in
        // whatever race it has them.
        Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE "
                                            "TaubenID=?"),
                             {QDateTime(QDate(2026, 5, 3), zeit), taubeNL});
    }
};

struct Fall
{
    const char* name;
    int flug;
    // Runs just before the check. Nothing undoes it between cases, so a change stays in force for
    // the cases that follow.
    std::function<void()> vorher;
    std::optional<Berechnungshindernis::Art> art; // none: the race may be evaluated
    QString meldung;
};

TEST_F(Berechnungspruefung, finds_the_first_hindrance_before_anything_is_computed)
{
    const QString leer = QStringLiteral("Züchter- oder Taubenflugdaten sind leer!");
    // The text ends at the ring number because the pigeon's sex is the part that varies: "m" is
    // appended for the stored sex, nothing for Null.
    const QString vorAuflaß = QStringLiteral("Ankunft der Taube liegt vor dem Auflaß!\nZüchter: "
                                             "03 012 Müller, Hans\nTaube: NL05  1234567");
    using A = Berechnungshindernis::Art;
    // The order counts, since the cases share one database. Each arrival case sets its own time:
    // 07:30:01 is accepted, 07:30:00 equals the release and is refused.
    const QList<Fall> fälle{
        {"race_1", 1, [] {}, {}, {}},
        {"race_without_flight_data", 2, [] {}, A::KeineFlugdaten, leer},
        {"fanciers_without_pigeons", 3,
         [this] { Testverband(*Datenbank).ZüchterImFlug(3, müller); }, A::KeineFlugdaten, leer},
        // the flight data are looked at before the race is read: its missing site is no error
        {"race_without_site_and_flight_data", 8, [] {}, A::KeineFlugdaten, leer},
        {"arrival_a_second_after_the_release", 1, [this] { AnkunftNL(QTime(7, 30, 1)); }, {}, {}},
        {"arrival_at_the_release", 1, [this] { AnkunftNL(QTime(7, 30)); }, A::AnkunftVorAuflaß,
         vorAuflaß + QLatin1Char('m')},
        {"arrival_before_the_release_sex_Null", 1,
         [this] {
             AnkunftNL(QTime(6, 0));
             Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=NULL WHERE ID=?"),
                                  {taubeNL});
         },
         A::AnkunftVorAuflaß, vorAuflaß},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.vorher();

        const auto ergebnis = BerechnungPrüfen(*Datenbank, fall.flug);

        // get_if yields null when the result holds a Wertungsflug. The assertion comes before
        // *fall.art because an empty optional must not be dereferenced.
        if (const auto* hindernis = std::get_if<Berechnungshindernis>(&ergebnis)) {
            ASSERT_TRUE(fall.art.has_value()) << qPrintable(hindernis->meldung);
            EXPECT_EQ(hindernis->art, *fall.art);
            EXPECT_EQ(hindernis->meldung, fall.meldung);
        } else {
            ASSERT_FALSE(fall.art.has_value());
            EXPECT_EQ(std::get<Wertungsflug>(ergebnis).nummer, fall.flug);
            EXPECT_EQ(std::get<Wertungsflug>(ergebnis).ortID, reims);
        }
    }
    // A hindrance is handed back as a value, so the check itself opens no message box.
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Berechnungspruefung, a_race_with_flight_data_but_no_site_fails_when_it_is_read)
{
    // A fancier row alone still counts as no flight data, so the pigeon row is needed too. With
    // both, the check gets as far as reading the race and fails there.
    Testverband(*Datenbank).ZüchterImFlug(8, müller);
    Testverband(*Datenbank).TaubeImFlug(8, müller, taubeD123);
    EXPECT_EQ(FehlerBei([] { BerechnungPrüfen(*Datenbank, 8); }), 3021);
}

} // namespace
