#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class Datenbankverbindung;

// The commands that remove or reset data in bulk: the season reset, the delete of all pigeons,
// the clean-ups and the ring delete. Each runs in one transaction: it completes, or a failure
// (Fehler thrown) leaves every row as it was. The delete rules of the schema take the
// dependent rows along (Züchterflugdaten -> Taubenflugdaten, Tauben -> Taubenflugdaten).
namespace Bereinigung {

// The release date moved into `jahr`: same day and month, at 00:00; 29 February becomes
// 28 February in a common year. A null (invalid) date stays null.
QDateTime AuflaßImJahr(const QDateTime& auflaß, int jahr);

// Season reset: every row of Züchterflugdaten deleted, and every race's Auflaß moved into
// `jahr` (AuflaßImJahr). Races, clock sets and stakes stay.
void AlleFlügeZurücksetzen(Datenbankverbindung& db, int jahr);

// Deletes every pigeon, or with `nurJungtauben` every pigeon of this year's Jahrgang.
void AlleTaubenLöschen(Datenbankverbindung& db, bool nurJungtauben);

// The pseudo race whose basketing is the pigeon stock.
inline constexpr int Flug99 = 99;

// True when race 99 has pigeon flight data.
bool Flug99Vorhanden(Datenbankverbindung& db);
// Every fancier with pigeon flight data in race 99 loses the pigeons that have no row of his
// there; other fanciers keep all theirs.
void Flug99Abgleichen(Datenbankverbindung& db);

// The fancier's pigeons without an electronic ring (`ERing` = KeinERing), with `nurJungtauben`
// only those of this year's Jahrgang.
void UnberingteLöschen(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben);

// The flight data of one race: its Züchterflugdaten and so its Taubenflugdaten. The race,
// its clock sets and stakes stay.
void FlugZurücksetzen(Datenbankverbindung& db, int flugnummer);

// The pigeon keeps its record but loses its electronic ring: `ERing` = KeinERing, RingInfo empty.
void RingLöschen(Datenbankverbindung& db, qint32 taubenID);

// A line of the pigeon view as the ring delete sees it.
struct Ringzeile
{
    QString text;
    qint32 schlüssel = 0;
    bool markiert = false;
};

// The ring delete over several marked lines: from the last line to the first, reporting each
// position's progress (Zeilenfortschritt) through `lauf`, removes the ring of every marked line
// that shows one (ZeileHatRing). Returns the positions whose ring went, from the last line up.
QList<int> RingeLöschen(Datenbankverbindung& db, const QList<Ringzeile>& zeilen,
                        const std::function<void(int prozent)>& lauf);

// The electronic ring column of a pigeon line (Hauptlistenspalten::ERing) shows a ring that the
// list counts as ringed (Beringt; blanks are none either), so that the count of ringed pigeons
// is only lowered for pigeons it included.
bool ZeileHatRing(const QString& zeile);
// The line without its ring: its end, the ring and ring information columns, becomes KeinERing
// and blanks.
QString ZeileOhneRing(const QString& zeile);
// The line with the electronic ring `ering` and the ring information `ringInfo` in those
// columns, the information shown as the list shows it (NummerMaske).
QString ZeileMitRing(const QString& zeile, const QString& ering, const QString& ringInfo);
// The progress at line position `i` (counting down) of `n` lines: 100 - i / (n / 95), rounded
// to the even neighbour; the ring delete and the delete of marked pigeons report it.
int Zeilenfortschritt(int i, int n);
// The status text with the number after "Beringt: " lowered by `entfernt`; everything before
// "Beringt" stays. A text without "Beringt" is returned as it is.
QString BeringtVermindern(const QString& statustext, int entfernt);

} // namespace Bereinigung
