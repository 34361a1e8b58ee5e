#pragma once

#include "Austauschdatei.h"
#include "Satzbeschreibung.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// The flight-data file W ("Übergabedatei"): the record layouts and their descriptions, one
// place for the writer, the readers and the check, and each record formed as bytes from a row. A
// record is one line ended by CR LF (the message records excepted); position 1 holds its type, the
// fields follow without separators. Numbers have at least their field's width with zeros in front
// and a minus sign before the digits: a signed field (a longitude) takes a column more for it and
// moves every later field. A wider value is written whole and moves every later field of its line,
// which a reader of the fixed positions would misread: the import refuses such a line. A Null
// number is written as zeros of its field's width and a Null text as blanks, so that no field goes
// missing. Everything is ANSI (CP1252) except the fields named OEM (CP850).
namespace Übergabedatei {

// The fancier key of the records "1" to "4": club number (`VNr`, for club 100 the fancier's
// home club `FremdVerein`) and `ZNr`.
inline constexpr Feld Schlüssel{2, 6};
inline constexpr Feld Vereinsnummer{2, 3};
inline constexpr Feld Züchternummer{4, 6};

// Race header "0", the line after the version line of every file: 79 characters with a race
// manager's number of eight.
namespace Kopf {
inline constexpr Feld Auflaß{2, 11};              // release, "ddmmyyhhnn"
inline constexpr Feld Nullen{12, 15};             // "0000"
inline constexpr Feld Ortsname{16, 35};           // OEM, left-aligned, cut to 20
inline constexpr Feld Platz{36, 55};              // OEM, left-aligned, cut to 20
inline constexpr Feld Breite{56, 63};             // DDMMSSss
inline constexpr Feld Länge{64, 71, true};        // DDMMSSss, western negative
inline constexpr Feld Flugleiter{72, OhneGrenze}; // the race manager's number, whole
} // namespace Kopf

// Fancier record "1" of a fancier in the race (54 characters), and the short record of an own
// fancier who is not (its first 45).
namespace Züchter {
inline constexpr Feld Gesetzt{7, 9}; // `TGesetzt`; "000" in the short record
inline constexpr Feld Name{10, 29};  // OEM, left-aligned, cut to 20
inline constexpr Feld Breite{30, 37};
inline constexpr Feld Länge{38, 45, true};    // a western one moves the fields after it
inline constexpr Feld Eins{46, 46};           // "1"
inline constexpr Feld Mitgliedschaft{47, 48}; // youth category, then 1 for a subscriber
inline constexpr Feld MGNummer{49, 54};
inline constexpr int Kurzlänge = 45;
inline constexpr int Satzlänge = 54;
} // namespace Züchter

// Clock record "2" (34 characters): the strike time comes before the check time.
namespace Uhr {
inline constexpr Feld Uhrnummer{7, 7};
inline constexpr Feld Gestellt{8, 17};        // "ddmmhhnnss"
inline constexpr Feld Kontrolltag{18, 21};    // `Kontrolle`, "ddmm"
inline constexpr Feld Kontrollschlag{22, 27}; // "hhnnss"
inline constexpr Feld Kontrollzeit{28, 33};   // `Kontrolle`, "hhnnss"
inline constexpr Feld Fernabschlag{34, 34};   // the fancier's, "1" or "0"
inline constexpr int Satzlänge = 34;
} // namespace Uhr

// Pigeon record "3" (92 characters, 82 without an electronic ring). The ring has three
// shapes: "  " for a German ring or "A " for any other with a federation number, then
// `Jahrgang`, `Verband` and `LfdNr`; without a federation number the country right-aligned in
// two, `Jahrgang` and an eight-digit `LfdNr`.
namespace Taube {
inline constexpr Feld Ring{7, 18};
inline constexpr Feld Kennung{7, 8};
inline constexpr Feld Jahrgang{9, 10};
inline constexpr Feld Verband{11, 14};
inline constexpr Feld LfdNr{15, 18};
inline constexpr Feld LfdNrOhneVerband{11, 18};
inline constexpr Feld Geschlecht{19, 19};
inline constexpr Feld Uhrnummer{20, 20};
inline constexpr Feld Ankunft{21, 30}; // "ddmmhhnnss", zeros when not clocked
inline constexpr Feld Benennungen{31, 38};
inline constexpr Feld AktionSK{39, 40};
inline constexpr Feld Sonderserie{41, 42};
inline constexpr Feld ERing{83, 92};
inline constexpr int Satzlänge = 92;
// The nomination letters of positions 31 to 38 and their bits in `Benennungen`: the medal M,
// the highest bit, stands fourth.
inline constexpr std::array<char, 8> Benennungsbuchstaben{'V', 'W', 'P', 'M', 'A', 'B', 'C', 'D'};
inline constexpr std::array<int, 8> Benennungsbits{1, 2, 4, 128, 8, 16, 32, 64};
// The stake of game `spiel` (0 to 4) in column `spalte` of Taubenflugdaten::Einsatzspalten
// (`Klasse`, `Poul`, `Sieg`, `Toto` one digit each, `SerieA`, `SerieB` two).
constexpr Feld Einsatz(int spiel, int spalte)
{
    const int anfang = 43 + 8 * spiel + (spalte < 4 ? spalte : 4 + 2 * (spalte - 4));
    return {anfang, anfang + (spalte < 4 ? 0 : 1)};
}
} // namespace Taube

// Stake record "4" (67 characters): the game number, then the twenty amounts in the order of
// Züchterflugdaten::Geldfeldnamen.
namespace Geld {
inline constexpr Feld SpielNr{7, 7};
constexpr Feld Betrag(int index)
{
    return {8 + 3 * index, 10 + 3 * index};
}
inline constexpr int Satzlänge = 67;
} // namespace Geld

// Next-race record "5" (53 characters with a race manager's number of eight).
namespace Folgeflug {
inline constexpr Feld Auflaß{2, 7};    // "ddmmyy"
inline constexpr Feld Ortsname{8, 27}; // left-aligned, cut to 20
inline constexpr Feld Richtung{28, 29};
inline constexpr Feld Breite{30, 37};
inline constexpr Feld Länge{38, 45, true};
inline constexpr Feld Flugleiter{46, OhneGrenze}; // the race manager's number, whole
} // namespace Folgeflug

// Club record "8" (41 characters).
namespace Verein {
inline constexpr Feld VNr{2, 3};
inline constexpr Feld Leer{4, 6};
inline constexpr Feld Name{7, 36}; // left-aligned, cut to 30
inline constexpr Feld Verband{37, 41};
inline constexpr int Satzlänge = 41;
} // namespace Verein

// Race-schedule record "F" (46 characters), in the export of race 1 only.
namespace Reiseplan {
inline constexpr Feld Nummer{2, 3};
inline constexpr Feld Auflaß{4, 9};     // "ddmmyy"
inline constexpr Feld Ortsname{10, 29}; // left-aligned, cut to 20
inline constexpr Feld Breite{30, 37};
inline constexpr Feld Länge{38, 45, true};
inline constexpr Feld Medaille{46, 46};
inline constexpr int Satzlänge = 46;
} // namespace Reiseplan

// The weather, complaint-deadline and message records: "6" and "7" carry the first 100
// characters of the weather at the release site and at home, "90" and "91" the whole texts,
// "92" the complaint deadline, "93" one line of the message each.
inline constexpr int Wetterkurz = 100;

// The records as the export writes them and the W file's reader takes them: what it reads of
// each field and what may stand there. The readers of the transfer files take them a little
// otherwise (Flugdatendatei). The club record "8" and the race-schedule record "F" are written
// only: no reader reads them.
const Satzbeschreibung& Kopfbeschreibung();
const Satzbeschreibung& Züchterbeschreibung();
const Satzbeschreibung& Uhrbeschreibung();
// In the shape of the ring: with a federation number (RingMitVerband) or without.
const Satzbeschreibung& Taubenbeschreibung(bool mitVerband);
const Satzbeschreibung& Geldbeschreibung();
const Satzbeschreibung& Folgeflugbeschreibung();
const Satzbeschreibung& Vereinsbeschreibung();
const Satzbeschreibung& Reiseplanbeschreibung();

// The first line of every file: "***Version 3.07 Revision 12 - 15.06.2024" from the version
// "major.minor.revision" and the day of the export.
QByteArray Versionszeile(const QString& version, const QDate& heute);

// The race joined with its release site.
struct Kopfdaten
{
    QVariant auflaß;
    QVariant ortsname;
    QVariant platz;
    QVariant breite;
    QVariant länge;
    QString flugleiter;
};
QByteArray Kopfsatz(const Kopfdaten& kopf);

// A fancier's row; `gesetzt` is his `TGesetzt` in the race.
struct Züchterdaten
{
    QVariant vnr;
    QVariant fremdVerein;
    QVariant znr;
    QVariant gesetzt;
    QVariant name;
    QVariant breite;
    QVariant länge;
    QVariant aktiv;
    QVariant mgNummer;
};
// The five characters of the key (more when a number is wider).
QByteArray Züchterschlüssel(const Züchterdaten& züchter);
// The membership code of `Aktiv`: "01", "00", "11" to "41", "10" to "40"; "00" for any other.
QByteArray Mitgliedscode(const QVariant& aktiv);
QByteArray Züchtersatz(const Züchterdaten& züchter);
// The short record of an own fancier without an entry in the race.
QByteArray Kurzsatz(const Züchterdaten& züchter);

struct Uhrendaten
{
    QVariant uhrnummer;
    QVariant gestellt;
    QVariant kontrolle;
    QVariant kontrollschlag;
};
QByteArray Uhrensatz(const QByteArray& schlüssel, const Uhrendaten& uhr, bool fernabschlag);

// A pigeon's master row joined with its flight data in the race; `einsätze[game][column]` in
// the order of Taubenflugdaten::Einsatzspalten.
struct Taubendaten
{
    QVariant land;
    QVariant jahrgang;
    QVariant verband;
    QVariant lfdNr;
    QVariant geschlecht;
    QVariant uhrnummer;
    QVariant ankunft;
    QVariant benennungen;
    QVariant aktionSK;
    QVariant sonderserie;
    std::array<std::array<QVariant, 6>, 5> einsätze;
    QVariant eRing;
};
QByteArray Taubensatz(const QByteArray& schlüssel, const Taubendaten& taube);

// A row of `Geldsätze`: the game and the twenty amounts in the order of Geldfeldnamen.
struct Geldsatzdaten
{
    QVariant spielNr;
    std::array<QVariant, 20> beträge;
};
QByteArray Geldsatz(const QByteArray& schlüssel, const Geldsatzdaten& geld);

// A race joined with its release site, for the records "5" and "F".
struct Flugdaten
{
    QVariant nummer;
    QVariant auflaß;
    QVariant ortsname;
    QVariant breite;
    QVariant länge;
    QVariant medaille;
};
// With the next race, or without one (the exported race is the last); `richtung` is the
// stored travel direction, of which the first two characters are written.
QByteArray Folgeflugsatz(const std::optional<Flugdaten>& folgeflug, const QString& richtung,
                         const QString& flugleiter);
QByteArray Reiseplansatz(const Flugdaten& flug);

struct Vereinsdaten
{
    QVariant vnr;
    QVariant name;
    QVariant verband;
};
QByteArray Vereinssatz(const Vereinsdaten& verein);

// The weather, complaint-deadline and message records of what the message window was
// confirmed with, each only when its text is not empty, the texts as they stand. The lines of
// the message (separated by "\n", as the window hands them) become one record "93" each; the
// last one has no line end, so the file ends with the message's last character.
QByteArray Mitteilungssätze(const QString& wetterA, const QString& wetterH,
                            const QString& reklamation, const QString& mitteilung);

// "W", the group's `KV` with three digits and `RV` with two, the race week of the release
// (Kalenderwoche) with two, the release year's last two digits, "_", the site's `VID` with
// four, ".D00": 19 characters while every part fits. No release date gives no name.
QString Dateiname(const QVariant& kv, const QVariant& rv, const QDate& auflaß, const QVariant& vid);
inline constexpr int Namenslänge = 19;

} // namespace Übergabedatei
