#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;

// What the release-site dialog checks and stores; no widget here.

// What the release-site dialog's boxes hold, as typed.
struct Ortseingabe
{
    QString name;
    QString platz;
    // `txtVID`: the federation site number, filled by loading or by the federation pick.
    QString verbandsnummer;
    // "-" for a site west of Greenwich.
    QString vorzeichen;
    // The digits of the coordinate boxes after their focus-out step.
    QString länge;
    QString breite;
};

// The boxes that a failed check puts the focus into.
enum class Ortsfeld { Ortsname, Länge, Breite };

struct Ortsprüfung
{
    Ortsfeld feld;
    // Empty for a coordinate: KoordinatePruefen has shown its message already.
    QString meldung;
};

// The checks of OK in their order; the first that fails, or none: the name (trimmed) not
// empty, then the longitude and the latitude.
std::optional<Ortsprüfung> OrtPrüfen(const Ortseingabe& eingabe);

// Stores a checked site: a new one when `id` is none, else the site `id`; returns its ID. Name
// and locality trimmed, the federation number 0 when empty, the longitude negative for the sign
// "-". Throws Fehler: 3021 when the site `id` is gone, 3022 when another site has these
// coordinates.
qint64 OrtSpeichern(Datenbankverbindung& db, std::optional<qint32> id, const Ortseingabe& eingabe);

// A federation number is typed: the box, trimmed, holds neither nothing nor "0".
bool MitVerbandsnummer(const Ortseingabe& eingabe);

// After OrtSpeichern refused the coordinates: the site that has them takes the federation
// number.
void VerbandsnummerÜbertragen(Datenbankverbindung& db, const Ortseingabe& eingabe);
