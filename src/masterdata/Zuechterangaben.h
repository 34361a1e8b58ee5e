#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Datenbankverbindung;

// What the fancier dialog shows, checks and stores; no widget here.

// The membership status lines; a line's index is the stored `Aktiv` code (0 to 9).
const QStringList& Mitgliedsstatus();

// A line of the fancier's loft distances: two blanks, the metres left-aligned in six places
// (a longer figure widens the column), " m     " and the first 20 characters of the site name.
QString Entfernungszeile(const QVariant& meter, const QString& ortsname);

// An e-mail address as the dialog accepts it (the text trimmed): empty, or with its first "@"
// at the second place or later and a "." among its last four characters.
bool EmailZulässig(const QString& email);

// True when the regional and association numbers typed for a fancier are the association
// record's own (`RV`.`KVNr`, `RVNr`), compared as numbers ("007" is 7, an empty box 0); false
// when there is no association record. A foreign fancier must not carry them.
bool EigeneVerbandsnummern(Datenbankverbindung& db, const QString& kv, const QString& rv);

// What the fancier dialog's boxes hold, as typed; a number box is read as the number its
// digits form, 0 when empty.
struct Züchtereingabe
{
    // `VNummer`: the fancier's club, for a foreign fancier his own club outside the association.
    QString verein;
    QString züchter;
    QString mitglied;
    QString name;
    // The chosen membership status line: the stored `Aktiv`.
    int status = 0;
    QString seriennummer;
    bool fernabschlag = false;
    QString email;
    bool fremd = false;
    QString kv;
    QString rv;
    // The digits of the coordinate boxes after their focus-out step.
    QString länge;
    QString breite;
};

// The boxes that a failed check puts the focus into.
enum class Züchterfeld { ZName, txtEmail, VNummer, ZNummer, Länge, Breite, Fremd };

struct Züchterprüfung
{
    Züchterfeld feld;
    // Empty for a coordinate: KoordinatePruefen has shown its message already.
    QString meldung;
};

// The checks of OK in their order; the first that fails, or none: the name (trimmed) not
// empty, the e-mail, the club and fancier numbers not 0, the longitude and the latitude, and a
// foreign fancier not carrying the association's own numbers (EigeneVerbandsnummern).
std::optional<Züchterprüfung> ZüchterPrüfen(Datenbankverbindung& db, const Züchtereingabe& eingabe);

// Stores a checked fancier: a new one when `id` is none, else the fancier `id`; returns his ID.
// Moving a fancier to another club (the number differs from his stored `VNr` and
// `FremdVerein`) asks first; No stores nothing and returns none. Name, e-mail and serial number
// are stored as typed; a foreign fancier goes into club 100 with his club in `FremdVerein`.
// Throws Fehler: 3021 when the fancier `id` is gone, 3022 for a fancier with the same numbers,
// 3201 for a club that does not exist.
std::optional<qint64> ZüchterSpeichern(Datenbankverbindung& db, std::optional<qint32> id,
                                       const Züchtereingabe& eingabe);

// Deletes the rows of the fanciers picked by `welche` (a condition on Züchter such as
// " WHERE ID=?" with its `werte`, empty for all) that no delete rule of the schema takes along:
// clock sets, stakes, distances, control-unit serial numbers and transponders.
void ZüchterdatenLöschen(Datenbankverbindung& db, const QString& welche,
                         const QVariantList& werte = {});

// Deletes the fancier with his pigeons, flight data and the rows of ZüchterdatenLöschen.
void ZüchterLöschen(Datenbankverbindung& db, qint32 id);

// Deletes the club with its fanciers and all that hangs on them.
void VereinLöschen(Datenbankverbindung& db, qint32 vnr);
