#pragma once

#include "Ergebnisspalten.h"

#include <QString>

class Datenbankverbindung;
struct Wertungsflug;

// The heading line of the prize list: the wide layout adds the regional and association
// numbers, the points column stands only when the association divides the list into parts.
QString PreislistenÜberschrift(bool breit, bool mitPunkten);

// One pigeon's line of the prize list from its Auswertung row (columns without separators;
// everything after the ring number moves with the ring text's length). A Null sex is listed as
// a cock, so that the ring number never drops out of the list.
QString PreislistenTaubenzeile(const Feldzugriff& zeile, bool breit, bool mitPunkten);

// The line before the first listed pigeon of arrival day `tag` (1 the day of release).
QString Konstatiertagzeile(int tag);

// Writes the prize list during the ranking pass, inside its transaction: hand every row of the
// pass to Zeile (in ranking order, `position` from 1), then call Abschließen before the ranking
// is committed and Einsetzen and AnhaltenMelden after it. The first row empties the table
// Preisliste, chooses the layout (wide when Auswertung holds a row of club 100) and starts the
// text file `datei` (CP1252, CR LF) with the heading and its underline. Pages of 60 pigeons go
// into Preisliste, a page break with the heading again into the file. An arrival more than 255
// calendar days after the release stops the pass (Zeile returns false): the pages so far are
// kept, the heading is not stored, and its message waits for AnhaltenMelden, so that no box
// holds the write lock. The file takes the place of the old one only with Einsetzen, so that
// it always holds the stored pages.
class Preislistenschreiber
{
public:
    Preislistenschreiber(Datenbankverbindung& db, const Wertungsflug& flug, const QString& datei);

    bool Zeile(int position, const Feldzugriff& zeile);
    // The last page (also an empty one), the file on the disk and the heading into
    // RV.Überschrift; after a stop only the file. Throws on any failure.
    void Abschließen();
    // The file in the place of the old one, once the pages are committed.
    void Einsetzen();
    // After a stop, its message "Die Ankunft der Taube … Tage nach dem Auflaß!".
    void AnhaltenMelden();

private:
    void Beginnen();
    void Schreiben(const QString& text);
    void SeiteSpeichern();

    Datenbankverbindung& m_db;
    const Wertungsflug& m_flug;
    Ergebnisdatei m_datei;
    bool m_breit = false;
    bool m_mitPunkten = false;
    QString m_überschrift;
    QString m_unterstrichen; // heading, CR LF, underline
    QString m_seite;
    qint64 m_letzterTag = 0;
    bool m_angehalten = false;
    QString m_haltmeldung;
};
