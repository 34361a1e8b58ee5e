#pragma once

#include "Zweispaltenliste.h"

#include <QList>
#include <QString>
#include <QStringList>

class Datenbankverbindung;
class Feldzugriff;
struct Verbandsangaben;

// The correction list: a fancier's pigeons with running number, ring number, sex, a blank for
// a handwritten mark and the electronic ring, two columns to a page, that the fancier checks
// and corrects by hand; the two footer lines that the race office types are remembered in the
// program ini.
namespace Korrekturliste {

// The list's layout: every line after 3 blanks, the right column 3 blanks after the left
// entry, line 6 cut to 52 characters before "Seite n von m".
extern const Zweispaltenliste::Form Form;
// The places of the electronic ring shown: all of it.
inline constexpr int ERingBreite = 10;
// The most characters a footer line takes.
inline constexpr int FußzeileLänge = 85;

// The footer lines in section `Brevolux` of the program ini: `FussZeile1`, `FussZeile2`.
inline const QString FußzeilenAbschnitt = QStringLiteral("Brevolux");
inline const QString Fußzeile1Schlüssel = QStringLiteral("FussZeile1");
inline const QString Fußzeile2Schlüssel = QStringLiteral("FussZeile2");

// The entry of one pigeon (running number from 1): running number, ring number, the sex, "__ "
// for a handwritten mark and the whole electronic ring; 33 characters.
QString Eintrag(const Feldzugriff& taube, int nummer);

// What every page of the fancier's list shows besides the entries: the header of `verband`
// and `züchter` at `jetzt`, the footer lines as typed.
Zweispaltenliste::Kopf Kopf(const Verbandsangaben& verband, const Feldzugriff& züchter,
                            const QString& fußzeile1, const QString& fußzeile2,
                            const QDateTime& jetzt);

// Prints a correction list for each fancier of `züchter` (`Züchter`.`ID`s, in list order),
// each its own document; with `nurJungtauben` only the pigeons of the year of Zeitdienst's
// today. Without a fancier "Es wurde(n) kein(e) Züchter zum Drucken markiert!" and nothing
// else; then the printer check and the paper check once for all; then frmPrintzeile, whose
// lines are stored as `FussZeile1` and `FussZeile2` before the first list is printed. A fancier
// without pigeons gets a message and no list. AktZüchterID ends as the last fancier whose
// pigeons were read. Passes no failure on: a failing step shows the error report and the
// command goes on; a printer failure ends the command, the lists of the fanciers after it
// included, after one message (Druckauftrag).
void Drucken(Datenbankverbindung& db, const QList<qint32>& züchter, bool nurJungtauben);

} // namespace Korrekturliste
