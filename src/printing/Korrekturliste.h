#pragma once

#include "Zweispaltenliste.h"

#include <QList>
#include <QString>
#include <QStringList>

class Datenbankverbindung;
class Feldzugriff;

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

// What every page of the fancier's list shows besides the entries: the header of `rv` and
// `züchter` at `jetzt`, the footer lines as typed.
Zweispaltenliste::Kopf Kopf(const Feldzugriff& rv, const Feldzugriff& züchter,
                            const QString& fußzeile1, const QString& fußzeile2,
                            const QDateTime& jetzt);

} // namespace Korrekturliste
