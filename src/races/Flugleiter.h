#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Datenbankverbindung;

// The race managers (table Flugleiter) and their certification numbers NNN-YYYY: a three-digit
// number, a hyphen and the four-digit year of certification.
namespace Flugleiter {

// The first certification year accepted.
inline constexpr int ErstesJahr = 2003;

// The number box after it is left: "1" when it is blank or its value is 0, else unchanged.
QString NummerfeldText(const QString& nummer);

// The year box's text is a year from ErstesJahr to the year of `heute`, in four digits.
bool JahrGültig(const QString& jahr, const QDate& heute);

// "Bitte geben Sie das Zertifizierungsjahr (2003 - <year of heute>) ein!"
QString Jahresmeldung(const QDate& heute);

// The certification number of the digits of the two boxes: "007-2024".
QString Zertifizierungsnummer(const QString& nummer, const QString& jahr);

// A race manager as stored.
struct Eintrag
{
    qint32 id = 0;
    QString nummer;
    QString name; // "" for Null
};

// The race manager with this ID; nothing when there is none.
std::optional<Eintrag> Laden(Datenbankverbindung& db, qint32 id);

// Every race manager in order of ID.
QList<Eintrag> Alle(Datenbankverbindung& db);

// The pick list's line: the number, " (", the name and ")".
QString Auswahltext(const Eintrag& eintrag);

// The ID of the first race manager with this number; nothing when none has it.
std::optional<qint32> MitNummer(Datenbankverbindung& db, const QString& nummer);

// Stores number and name (as typed) into the row `id`, or into a new row without one.
// Throws Fehler when the database refuses; the row `id` missing gives 3021.
void Speichern(Datenbankverbindung& db, std::optional<qint32> id, const QString& nummer,
               const QString& name);

} // namespace Flugleiter
