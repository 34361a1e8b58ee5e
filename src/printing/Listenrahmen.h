#pragma once

#include "Fortschritt.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Datenbankverbindung;
class Drucker;
class Feldzugriff;

// The frame that the printed master-data and flight-data lists share: the standard header
// with its page text, the paging, the progress display, the error report and the run of a list
// command from the printer check to the end of the document. A list is pure text first (the
// lines of its pages, as printed from column 1); the frame hands the lines to the printer.
//
// Lines: every line of a list stands after a 4-blank indent (its first character in column 5);
// the list functions return lines with that indent (Druckzeile), an empty line as "".

// The association record (table `RV`) as the headers show it.
struct Verbandsangaben
{
    QVariant kvNr; // regional number
    QVariant rvNr; // association number
    QString name;
};

// Reads the association record (the first row of `RV`); no row gives empty values. Throws
// Fehler when the database fails.
Verbandsangaben VerbandLesen(Datenbankverbindung& db);

// What a standard header shows besides the list's own constants: the association and the
// moment the command started (Zeitdienst::Jetzt()), taken once per command.
struct Kopfdaten
{
    Verbandsangaben verband;
    QDateTime zeitpunkt;
};

// A list's constants of the standard header.
struct Kopfform
{
    QString titel;              // in capital letters; the underline has as many "="
    int spalteR = 57;           // column of the program line, the date, the time, the page text
    int leerzeilenVorn = 2;     // empty lines above the title
    int leerzeilenNachName = 1; // empty lines between the NAME line and the caption
    QStringList überschrift;    // the column caption, each line from column 5
    int strich = 69;            // length of the rule under the caption
};

// A text from column 5: 4 blanks and the text; an empty text stays an empty line.
QString Druckzeile(const QString& text);

// The header's date "dd.mm.yyyy" and time "hh:nn Uhr" (two digits each).
QString Kopfdatum(const QDateTime& zeitpunkt);
QString Kopfzeit(const QDateTime& zeitpunkt);

// The page text "Seite 2 von 3", the numbers as plain decimals.
QString Seitentext(int seite, int seiten);

// The running number of a record line, or a race's number (the mask "@@@\. "): right-aligned
// in 3, then "." and a blank; a longer number is shown whole and widens the field.
QString Laufnummer(int nummer);

// A stored coordinate (DDMMSSss) as the lists print it: KoordinatenText's DD°MM'SS,t and the
// seconds sign, the hundredths cut off toward zero with `abschneiden`, else rounded half to
// even; no value gives 11 blanks, so that the columns behind it stay in place.
QString Koordinatenspalte(const QVariant& wert, bool abschneiden);

// The standard header's lines, top to bottom: the leading empty lines; the title with the
// program line (Programm::Kennung) from column R; the underline; an empty line; "RegV-NUMMER: "
// with `KVNr` in 3 digits and the date from column R; "RV-NUMMER  : " with `RVNr` in 2 digits
// and the time from column R; "NAME       : " with the association's name, and the page text
// from column R when one is given (the left part cut to fit); the empty lines after it; the
// caption; the rule. A number without a value shows as empty text.
QStringList Standardkopf(const Kopfform& form, const Kopfdaten& daten,
                         const QString& seitentext = {});

// One sheet of a list: its header lines, then one line per record.
struct Listenseite
{
    QStringList kopf;
    QStringList datensätze;
};

// The pages of a paged list printed record by record: `zeilenProSeite` (L) records a page,
// each page under the header that `kopf` gives for its page text ("Seite n von m", m the page
// count of the records at L lines a page). No record gives no page.
QList<Listenseite> Seitenweise(const QStringList& datensätze, int zeilenProSeite,
                               const std::function<QStringList(const QString& seitentext)>& kopf);

// The progress display of a list: Lauf(0, text) when made; before each record the percentage
// (position + 1) / N x 99, rounded half to even, passed to Lauf only when it differs from the
// last passed (so it ends at 99); Lauf(100) at Ende, or when the object goes without it.
class Listenfortschritt
{
public:
    Listenfortschritt(const QString& text, int anzahl);

    // Before the record at the 0-based position.
    void Datensatz(int position);
    void Ende();

    // The percentage before the record at `position` of `anzahl`, computed exactly.
    static int Prozent(int position, int anzahl);

private:
    Fortschritt m_anzeige;
    int m_anzahl;
};

// The error report of a list command: runs the step; a failure in it shows "Fehler " n
// " ist aufgetreten!", a line break and the description (exclamation icon), sets the normal
// pointer and returns false, so that the command goes on with its next step.
bool MitFehlerbericht(const std::function<void()>& schritt);

// A failure of the printer itself (482: its file cannot be written, the printer is gone) fails
// every further step the same way: it ends the printing of a list after one message, where a
// failure that belongs to one step gets its report and the list goes on.
bool Druckerausfall(const std::exception& fehler);

// A step that touches the printer: as MitFehlerbericht, but a printer failure is passed on, so
// that Druckauftrag ends the list.
bool Druckschritt(const std::function<void()>& schritt);

// Ends the document; a printer failure there is passed on, marked as one after which the job
// is over (AuftragNachAusfallBeenden leaves it).
void DokumentAbschließen(Drucker& drucker);

// After a printer failure: ends the job that the failure left open, so that the next print does
// not add its sheets to it; not when the failure was at the job's end. A further failure is
// only logged: the clerk reads the first.
void AuftragNachAusfallBeenden(Drucker& drucker, const std::exception& ausfall);

// Runs the printing of a list. A printer failure in it ends the list: the job is ended
// (AuftragNachAusfallBeenden), the normal pointer set and the failure shown once; false then.
// Every other exception passes.
bool Druckauftrag(Drucker& drucker, const std::function<void()>& drucken);

// Prints the pages, each step a Druckschritt: each page's header lines, then its
// records, each after its progress (the progress of a page's first record comes before the
// header); a page break after every page but the last, the end of the document after the
// last. A list that gathers a page whole may hand it over as header lines alone, with its own
// progress. A page that no longer fits on a sheet goes on by itself (the printer's own
// carry-over, for unpaged lists).
void SeitenDrucken(Drucker& drucker, const QList<Listenseite>& seiten,
                   Listenfortschritt& fortschritt);

// A list printed record by record, as its command hands it to the frame.
struct Listenauftrag
{
    QString fortschrittstext; // the subject, a verb, "..." and five blanks
    int datensätze = 0;       // N, at least 1: the command says so itself when there is none
    // A paged list: copies reset to 1, the paper check (50 lines on A4, 55 otherwise) and the
    // page text; an unpaged one has none of them and is built with 0 lines per page.
    bool seitenweise = false;
    // The pages for the lines per page and the header data.
    std::function<QList<Listenseite>(int zeilenProSeite, const Kopfdaten& kopf)> seiten;
};

// The frame of a list command after the list's query: printer check ("Im System ist kein
// Drucker installiert!" ends it); for a paged list the copies reset and the paper check (No
// ends it); the progress display started; the busy pointer; the font set-up; the header data
// (the association from `db`, the time from Zeitdienst); the pages printed; the normal pointer;
// the progress display ended. A failing step is reported and the command goes on; a printer
// failure ends it after one message (Druckauftrag).
void ListeDrucken(Datenbankverbindung& db, Drucker& drucker, const Listenauftrag& auftrag);

// An unpaged list printed a row of its query a line.
struct Abfrageliste
{
    QString abfrage;                                  // SQL of the rows, in print order
    std::function<QString(const Feldzugriff&)> zeile; // a row's line
    QString leer;             // the message when there is no row ("Reiseplan ist leer.")
    QString fortschrittstext; // as in Listenauftrag
    Kopfform kopf;
};

// Reads the rows (a failing query is reported and ends the command); without a row shows the
// list's message (information icon) before the printer check; otherwise prints the header
// once and a line per row (ListeDrucken, unpaged).
void AbfragelisteDrucken(Datenbankverbindung& db, Drucker& drucker, const Abfrageliste& liste);
