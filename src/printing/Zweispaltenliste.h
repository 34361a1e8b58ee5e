#pragma once

#include "Zeilenabbild.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Datenbankverbindung;
class Drucker;
class Feldzugriff;
class Listenfortschritt;
struct Verbandsangaben;

// The page layout shared by the two lists that print a fancier's pigeons two columns to a page
// (the ring list and the correction list). Each page is first built as a grid of text lines,
// numbered from 1 to G: the header in lines 1 to 6, the column caption and its rule in lines 8
// and 9, one entry per pigeon from line 10 on, and two footer lines in G - 1 and G. The left
// column fills downwards first, then the right one beside it on the same lines.
namespace Zweispaltenliste {

// The grid line of a column's first entry.
inline constexpr int ErsteEintragszeile = 10;
// A page with this many entries or more still to print, its own included, gets the
// two-column caption, on every paper (so a fanfold page of 51 to 55 pigeons shows it while
// they all stand on the left).
inline constexpr int ZweiÜberschriftenAb = 51;
// Header lines 3 to 5 are filled with blanks to this many characters before their right-hand
// text (the program line, the date, the time).
inline constexpr int Kopfbreite = 52;

// The pigeons printed: the three entries of "Rin&gliste drucken" in their order; the correction
// list takes all or the young birds.
enum class Taubenauswahl { AlleTauben = 0, AlteUndJährige = 1, Jungtauben = 2 };

// The fancier's pigeons of the selection, ordered by `Land`, then `LfdNr` (then `ID`, so that
// equal rings keep one order). Young birds have the `Jahrgang` of the last two digits of
// `jahr`; old birds and yearlings any other (one without a `Jahrgang` is neither).
QList<Zeilenabbild> Tauben(Datenbankverbindung& db, qint32 züchterID, Taubenauswahl auswahl,
                           int jahr);

// The fancier's `Züchter` row; throws Fehler 3021 when there is none.
Zeilenabbild Züchter(Datenbankverbindung& db, qint32 züchterID);

// What sets one list's layout apart from the other's.
struct Form
{
    // Blanks before every printed grid line.
    int einzug;
    // Blanks between the left entry's last character and the right entry (the left one is not
    // filled up).
    int spaltenabstand;
    // Line 6 on every page: its first characters up to this length, blanks up to it when it is
    // shorter, then the page text.
    int zeile6Länge;
    // Before "Seite n von m" in line 6.
    QString seitentextVorsatz;
    // The caption of one column and its rule; two columns repeat both after the column gap.
    QString überschrift;
    QString linie;
    // The entry of a pigeon by its row and running number (from 1).
    QString (*eintrag)(const Feldzugriff& taube, int nummer);
};

// What every page of one fancier's list shows besides the entries.
struct Kopf
{
    // Lines 1 to 6; line 6 whole, before it is cut for the page text.
    QStringList zeilen;
    // Lines G - 1 and G.
    QString fuß1;
    QString fuß2;
};

// Header lines 1 to 6 of a fancier's list: the title (`titel`, the association's name, `KVNr`
// and `RVNr`), its underline, the fancier's `VNr` with the program line, `ZNr` with the date of
// `jetzt`, `Name` with its time, and "SERIENNR. : " with the ten-place `Seriennummer`. A field
// without a value counts as empty text.
QStringList Kopfzeilen(const QString& titel, const Verbandsangaben& verband,
                       const Feldzugriff& züchter, const QDateTime& jetzt);

// The ring number of a pigeon in 14 places: for `Verband` 0 `Land` left-aligned in 3, the
// `Jahrgang` in 2 digits and a blank, `LfdNr` right-aligned in 8; for `Land` "D" the `Verband`
// in 5 digits and a blank, `Jahrgang`, `LfdNr` in 5; else "A", the `Verband` in 4 digits and a
// blank, `Jahrgang`, `LfdNr` in 5. A longer value is shown whole; a field without a value is
// blank in its places.
QString Ringnummer(const Feldzugriff& taube);
// `Geschlecht` in its one place; a blank for a cock, whose letter is empty.
QString Geschlecht(const Feldzugriff& taube);
// `ERing` in `breite` places: its first ones when it is longer and `kürzen` is set, blanks
// after it when it is shorter or has no value.
QString ElektronischerRing(const Feldzugriff& taube, int breite, bool kürzen);

// The last grid line G for `proSpalte` entries per column: 63 on A4 (50), 68 on other paper
// (55).
int Gitterzeilen(int proSpalte);

// The pages of the entries at `proSpalte` entries per column, each its grid lines 1 to G.
// Every page shows the header and footer lines of `kopf`, line 6 with its own page text.
QList<QStringList> Seiten(const Form& form, const Kopf& kopf, const QStringList& einträge,
                          int proSpalte);

// A page grid as it is printed: one empty line at the top, then every grid line after the
// indent; an empty grid line gives an empty line.
QStringList Seitenzeilen(const Form& form, const QStringList& gitter);

// The printer check, then the paper check: the pigeons per column (50 on A4, 55 on other
// paper), nothing when either ends the command.
std::optional<int> PapierPrüfen(Drucker& drucker);

// The entries of the pigeons in their order, numbered from 1.
QStringList Einträge(const Form& form, const QList<Zeilenabbild>& tauben);

// Prints the pages of the pigeons at `proSpalte` a column under `kopf`, each step a
// Druckschritt (a printer failure is passed on, for Druckauftrag): the progress of each pigeon of a
// page, then the page's lines (Seitenzeilen); a page break after every page but the last, the end
// of the document after it.
void Drucken(Drucker& drucker, const Form& form, const Kopf& kopf,
             const QList<Zeilenabbild>& tauben, int proSpalte, Listenfortschritt& fortschritt);

} // namespace Zweispaltenliste
