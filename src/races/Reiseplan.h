#pragma once

#include <QDateTime>
#include <QVariant>
#include <optional>

class Datenbankverbindung;

// The race schedule (table Flüge): storing a race and the age rule of its race type.
namespace Reiseplan {

// Race types (`Flüge.Art`): a main race admits pigeons of every age, an autumn race no young
// birds, a young-bird race young birds only. Young birds are pigeons whose `Jahrgang` is the
// last two digits of the current year (Zeitdienst).
enum Flugart : int { Hauptreise = 0, Herbstreise = 1, Jungtierreise = 2 };

// The text of a race type ("Hauptreise"); empty outside 0 to 2.
QString FlugartText(qint64 art);

// One race as the race lists show it: number in 5, site name in 20, "dd. mmm  ", "hh:nn" and
// the race type after two blanks. An empty number or name is a blank filled to its width; a
// longer value is not cut. The first 25 characters are number and site.
QString FlugEintragText(const QVariant& nummer, const QVariant& ortName, const QVariant& auflaß,
                        const QVariant& art);

// Medal classes (`Flüge.Medaille`): 0 none, 1 bronze, 2 silver, 3 gold, 4 sports clock.
inline constexpr int MedailleKeine = 0;

// A race's stored `Medaille` as the limit check takes it (FlugMedaille): Null, a blank or any
// text without a number MedailleKeine, else its number. The W import and the take-over read it
// so.
quint8 Medaillenklasse(const QVariant& medaille);

// The values of a race as the race dialog writes them.
struct Flug
{
    int nummer = 0;
    qint32 ortID = 0;
    QDateTime auflaß;
    int tage = 0;
    std::optional<int> art;      // nothing: the stored race type stays as it is
    std::optional<int> medaille; // nothing: the medal class is not written
};

// True when race `flugnummer` holds flight data (Taubenflugdaten) of a pigeon whose age race
// type `art` does not admit; always false for a main race.
bool Altersfremde(Datenbankverbindung& db, int flugnummer, int art);

// Stores the race. `bisher` is the number of the race being edited as it is stored (nothing
// for a new race): its row takes the new values, number included; with no such row a new row
// is added. With `altersfremdeEntfernen` the flight data of the pigeons of race `bisher` that
// the race type `flug.art` does not admit are deleted first. Deletion and row go together in
// one transaction: on failure (3022 when the number is taken) everything stays as it was.
void Speichern(Datenbankverbindung& db, const Flug& flug, std::optional<int> bisher,
               bool altersfremdeEntfernen = false);

// Deletes race `nummer` with everything that belongs to it: its pigeons' and fanciers' flight
// data, clock sets and stakes, so that a new race of the same number takes over none of them.
void FlugLöschen(Datenbankverbindung& db, qint32 nummer);

} // namespace Reiseplan
