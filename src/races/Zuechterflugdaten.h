#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <variant>

class Datenbankverbindung;

// What a fancier brings to one race: the pigeons set (`Züchterflugdaten.TGesetzt`), his clock
// sets (`Uhren`) and his stakes in the five money games (`Geldsätze`). Loading, the checks of
// the fancier flight-data dialog in their order and the save, free of widgets. Database errors
// throw Fehler.
namespace Züchterflugdaten {

inline constexpr int Uhrenzeilen = 3;
inline constexpr int Spiele = 5;
// The stakes of a game: K1 to K9, Poul1 to Poul4, Sieg1 to Sieg4, Toto, SerieA, SerieB.
inline constexpr int Geldfelder = 20;

// The `Geldsätze` field names in that order.
const std::array<const char*, Geldfelder>& Geldfeldnamen();

struct Uhrensatz
{
    int uhrnummer = 0;
    QDateTime gestellt;
    QDateTime kontrolle;
    // A time of day alone, on the day 1899-12-30.
    QDateTime kontrollschlag;
};

using Geldsatz = std::array<double, Geldfelder>;

struct Flugdaten
{
    int gesetzt = 0;
    // Ordered by clock number.
    QList<Uhrensatz> uhren;
    // Game n at index n - 1; a game whose stakes are all 0 has no row.
    std::array<Geldsatz, Spiele> geldsätze{};
};

// The fancier's data in the race, nothing when he is not in it. An unwritten `TGesetzt` is 0;
// of several `Geldsätze` rows of one game each non-zero stake overwrites the earlier one, rows
// of a game outside 1 to 5 count for nothing.
std::optional<Flugdaten> Laden(Datenbankverbindung& db, int flug, qint32 züchterID);

// Whether a pigeon of the fancier in the race carries this clock number.
bool UhrInBenutzung(Datenbankverbindung& db, int flug, qint32 züchterID, int uhrnummer);

// The texts of the dialog's boxes, as typed.
struct Uhrenzeile
{
    QString nummer;
    QString gestelltD, gestelltZ;
    QString kontrolleD, kontrolleZ;
    QString kontrollschlag;
};

struct Eingabe
{
    QString gesetzt;
    std::array<Uhrenzeile, Uhrenzeilen> uhren;
    // Game n at index n - 1, its boxes in the order of Geldfeldnamen.
    std::array<std::array<QString, Geldfelder>, Spiele> geldsätze;
};

// The box a failed check points to.
enum class Feld {
    TGesetzt,
    Uhrnummer,
    GestelltD,
    GestelltZ,
    KontrolleD,
    KontrolleZ,
    Kontrollschlag
};

// A failed check: the message (empty when the user said No to a question and nothing more is
// shown), its title ("Eingabefehler" or none), the box to focus and its row, and a text to put
// into that box first when there is one.
struct Beanstandung
{
    QString text;
    QString titel;
    Feld feld = Feld::TGesetzt;
    int zeile = 0;
    std::optional<QString> feldtext;
};

// Asks the user (Yes/No) with the given text; true on Yes.
using Frage = std::function<bool(const QString& text)>;

// The checks of OK in their order, the first that fails ends them. A row counts when its clock
// number box holds exactly one character; dates and times are read from "dd.mm" and
// "hh:nn:ss" (also "h:n"), dates in the current year (Zeitdienst). A clock whose check time and
// control strike differ by more than the association's tolerance (`RV.Uhrenkontrolle`, seconds)
// is asked about through `frage`. Returns what is to be stored when every check passes.
std::variant<Flugdaten, Beanstandung> Prüfen(Datenbankverbindung& db, int flug, qint32 züchterID,
                                             const Eingabe& eingabe, const Frage& frage);

// The tolerance of the clock check in seconds, from the first `RV` row: 3021 without one, 94
// for Null, 6 (overflow) outside a signed 16-bit number.
int Uhrentoleranz(Datenbankverbindung& db);

// The absolute difference in seconds between two times of day: no dates, no wrap at midnight
// (23:59:50 and 00:00:10 are 86380 seconds apart).
int Uhrendifferenz(const QTime& kontrolle, const QTime& kontrollschlag);

// Replaces the fancier's pigeons set, clock sets and stakes in the race by `daten`, in one
// transaction: on any failure (3021 when he is not in the race, 3022 for a repeated clock
// number) every stored row stays as it was. Fields of `Uhren` that the dialog does not show
// keep their defaults.
void Speichern(Datenbankverbindung& db, int flug, qint32 züchterID, const Flugdaten& daten);

// Takes the fancier out of the race again (his `Züchterflugdaten` row).
void ZüchterEntfernen(Datenbankverbindung& db, int flug, qint32 züchterID);

} // namespace Züchterflugdaten
