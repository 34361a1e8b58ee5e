#pragma once

#include <QList>
#include <QString>

class Datenbankverbindung;

// The ace-point evaluation over races the user chose: the pigeon list, the fancier list by ace
// points and the fancier list by prizes, each stored as the text pages of Züchterzettel with
// Kopf1 "ASListe" (Kopf2 to Kopf4 empty), 66 entries a page under the title block and the
// list's heading, every line ending in CR LF. Reads Aspunkte and Punkte as the race
// evaluations left them in Taubenflugdaten; an empty value counts as none. A row with Aspunkte
// above 0 is a prize (every winner has ace points; an association without list parts gives no
// points). Ace points are summed as whole hundredths, so that the total is exact; it shows as
// "000,00" (decimal comma, whatever the locale) right-aligned in 7, a wider value whole.
// Entries with equal sort values come by pigeon ID, then fancier ID. Each list runs in one
// transaction that first deletes every "ASListe" page (Kopf1 without regard to case): a
// failure throws and leaves the pages and the work table as they were. Progress through Lauf
// with "ASpunktlist wird berechnet...   ", which paints the bar itself: no event loop runs
// inside the transaction, so no click starts another command in the middle of a list and no
// other program waits for more than the list's own time.
namespace Aspunktlisten {

// A chosen race: its number and its text in the title block.
struct Flug
{
    int nummer = 0;
    QString text;
};

// The race text of the title block from the race's line in the flight picker: its first 25
// characters (number and site), trimmed, each run of four blanks replaced by one until none is
// left ("3    Reims" gives "3 Reims", "12   Reims" stays).
QString Flugtext(const QString& eintrag);

// True when at least one of the races is found with its release site (Flüge.OrtID = Orte.ID).
bool MitAuflassort(Datenbankverbindung& db, const QList<Flug>& flüge);

// Deletes every "ASListe" page.
void SeitenLöschen(Datenbankverbindung& db);

// The order of the pigeon list and of the counted pigeons and entries of a fancier list: by
// ace points, or by prizes first and ace points second.
enum class Rangfolge { Punkte, Preise };

// [ASPunktbr] ListSort: "Preise" exactly ranks by prizes, any other text by ace points.
Rangfolge RangfolgeAus(const QString& listSort);

// The pigeon list: every pair of pigeon and fancier with a row in the races, with its
// ace-point total (blanks when every row's Aspunkte is empty), its prize count and the
// points of each row by race number ("00", halves away from zero; "--" for none). Ring and
// fancier text come from the pigeon's record and its owner (both empty when one is missing).
// Returns the number of entries; with none no page is stored.
int TaubenlisteSchreiben(Datenbankverbindung& db, const QList<Flug>& flüge, Rangfolge folge);

// A fancier list: of each fancier with rows in the races the best `anzTauben` pigeons he set
// (by the sum of his rows' ace points, or by his rows' prizes first; ties by the smaller
// pigeon ID; fewer than 1 counts none) go with every row of theirs in the races, whoever set
// it, into the work table tmpASAuswertung, each flight-data row once (emptied first, kept
// after the run). Its fanciers that exist in Züchter are ranked by the ace points (by prizes
// first with Rangfolge::Preise) of their work-table rows, each with his pigeons there.
// Returns the number of entries; with none no page is stored.
int ZüchterlisteSchreiben(Datenbankverbindung& db, const QList<Flug>& flüge, int anzTauben,
                          Rangfolge folge);

} // namespace Aspunktlisten
