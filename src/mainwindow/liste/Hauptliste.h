#pragma once

#include "Feldzugriff.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Datenbankverbindung;

// One row of the main list: fixed-width text that other commands read back by column, and
// the key of the record it stands for (0 for a blank separator row).
struct Listenzeile
{
    QString text;
    qint32 schlüssel = 0;

    bool operator==(const Listenzeile&) const = default;
};

// What one view of the main list shows.
struct Listeninhalt
{
    // Caption of the frame around the list; empty: the view leaves the caption as it is.
    QString rahmen;
    QString überschrift;
    QList<Listenzeile> zeilen;
    // The totals line of the status bar.
    QString summenzeile;
    // The row that the hand-over key selects, -1 for none.
    int auswahl = -1;
};

// What a view depends on besides the database.
struct Listenwahl
{
    // "VZ" clubs and fanciers, "T" a fancier's pigeons, "O" release sites, "F" race schedule,
    // "FZ" fanciers of a race, "FT" a fancier's pigeons in a race, "FF" race managers.
    QString ansicht;
    // The current fancier (views "T" and "FT") and race (views "FZ" and "FT").
    qint32 züchterID = 0;
    int flugnummer = 0;
    // Only this year's young birds in view "T" and in the totals of view "VZ".
    bool nurJungtauben = false;
    // The nomination sums of view "FZ".
    bool benanntensummen = false;
    // The selection key of the row to select: "V" and the number for a club heading, else the
    // decimal key.
    QString übergabe;
};

// Progress of a reload, the main window's Lauf.
using Laufmeldung = std::function<void(int prozent, const QString& text)>;

// The heading of view "FZ"'s nomination sums while they are shown.
inline const QString BenanntensummenÜberschrift = QStringLiteral(" V W P M A B C D AS");

// The heading of the foreign fanciers (club 100) in view "VZ".
inline const QString FremdeZüchterKopf = QStringLiteral("FREMDE ZÜCHTER:");

// A fancier's row of view "VZ": it begins with a blank, a club heading does not.
inline bool IstZüchterzeile(const QString& zeile)
{
    return zeile.startsWith(QLatin1Char(' '));
}

// A fancier's row of view "VZ" of one of the association's own clubs: it begins with eight
// blanks, a foreign fancier's (club 100) with one, a club heading with none.
inline bool IstEigeneZüchterzeile(const QString& zeile)
{
    return zeile.startsWith(QLatin1String("  "));
}

// A row of view "VZ" that stands for no record: a blank separator or the foreign fanciers'
// heading.
inline bool OhneDatensatz(const QString& zeile)
{
    return zeile.isEmpty() || zeile == FremdeZüchterKopf;
}

// An electronic ring that counts as one: not empty, not KeinERing nor NullERing.
bool Beringt(const QString& ering);

// Builds the view named in `wahl` with one query (nothing for an unknown view code), reporting
// its progress through `lauf` once it has rows (not in view "FF"), in a transaction that only
// reads, so that the totals count the rows shown. Database errors throw.
std::optional<Listeninhalt> ListeAufbauen(Datenbankverbindung& db, const Listenwahl& wahl,
                                          const Laufmeldung& lauf);

// The row of one record in its view. A fancier row (views "VZ", "FZ") reads `ID`, `VNr`, `KV`,
// `RV`, `FremdVerein`, `ZNr`, `Name`; view "VZ" also `Länge`, `Breite`, `Aktiv`, view "FZ"
// `TGesetzt` (its nomination sums are appended by ListeAufbauen).
QString ZüchterzeileVZ(const Feldzugriff& züchter);
QString ZüchterzeileFZ(const Feldzugriff& züchter);
// A pigeon: `Land`, `Verband`, `Jahrgang`, `LfdNr`, `Geschlecht`, `ERing`, `RingInfo`.
QString TaubenzeileT(const Feldzugriff& taube);
// A release site: `Name`, `Platz`, `VID`, `Länge`, `Breite`, `RVEntfernung`.
QString OrtzeileO(const Feldzugriff& ort);
// A race with its site: `Nummer`, `Name`, `VID`, `Auflaß`, `Art`, `Medaille`.
QString FlugzeileF(const Feldzugriff& flug);
// A pigeon in a race: its ring fields, `Ankunft`, `Uhrnummer`, `Benennungen`, `AktionSK`.
QString TaubenzeileFT(const Feldzugriff& taube);
// A race manager: `Nummer`, `FLName`.
QString FlugleiterzeileFF(const Feldzugriff& flugleiter);
