#pragma once

#include "Austauschdatei.h"
#include "Dateioperationen.h"
#include "Fortschritt.h"

#include <QString>
#include <functional>
#include <optional>

class Datenbankverbindung;
struct Dateiart;

// The frame of every exchange-file command: the file dialogs, reading and checking a file,
// the import's transaction and error trap, and the writer with its progress.

// The open dialog of an import with its title and filter (Austauschfilter); "" when the user
// cancelled, which ends the command quietly.
QString ImportdateiWählen(const QString& titel, const QString& filter);

// A file chosen for an import, read and checked.
struct Importdatei
{
    QString name;       // without its folder
    Dateizeilen zeilen; // as Importzeilen gives them, empty ones included
};

// A file's lines and, where it has any, why the check refuses it.
struct Dateiprüfung
{
    Dateizeilen zeilen;           // as Importzeilen gives them
    std::optional<QString> grund; // Vorprüfung's reason; nothing for a file without lines
};

// Reads the whole file (a missing or unreadable one as empty) and checks it, under the busy
// pointer, which is gone again before the caller shows anything.
Dateiprüfung DateiLesenUndPrüfen(const QString& pfad, const Dateiart& art);

// Reads the whole file and checks it (DateiLesenUndPrüfen). A file without a line that holds more
// than blanks, a missing or an unreadable one shows `leertext`, a refused file its refusal
// (exclamation icon, both); nothing is returned then.
std::optional<Importdatei> ImportdateiLesen(const QString& pfad, const Dateiart& art,
                                            const QString& leertext);

// The open dialog, then ImportdateiLesen of the chosen file; nothing after a cancel too.
std::optional<Importdatei> ImportdateiÖffnen(const QString& titel, const QString& filter,
                                             const Dateiart& art, const QString& leertext);

// The race type (`Art`) of the current race AktFlugnummer, Null without one: what the prefix
// of an S or T file written beside the flight-data files tells (MitFlugartpraefix).
QVariant AktuelleFlugart(Datenbankverbindung& db);

// The message of the S and T imports for an empty or unreadable file; both name the
// association file.
inline const QString LeereStammdatendatei =
    QStringLiteral("Datei ist keine gültige RV-Stamdatendatei oder sie ist einfach leer!\r\n"
                   "Prüfen Sie evtl. mit einem Editor-Programm das Format dieser Datei. ");

// Whether an S or T file is read in foreign mode: when the numbers in its name
// (NummernImNamen) are not the association's, the question "RegV- oder RV-Nummer im
// Dateinamen der ausgewählten Datei", "stimmt nicht mit RegV- oder RV-Nummer in den Stammdaten
// überein!" and the file kind's `frage` (Yes, No, Cancel): true for Yes, false for No or
// without a question, nothing for Cancel.
std::optional<bool> Fremdmodus(Datenbankverbindung& db, const QString& dateiname,
                               const QString& frage);
// The same for the numbers a file's name carries, with `stil` added to the question's buttons
// and icon (vbDefaultButton2: No preselected).
std::optional<bool> Fremdmodus(Datenbankverbindung& db, const Namensnummern& nummern,
                               const QString& frage, int stil = 0);

// Runs an import's work in one transaction and commits it when the work returns; its messages
// (Meldungsaufschub) follow the commit in their order, so that no message waits for the clerk
// while the transaction keeps other programs from writing. The work asks nothing: an import
// asks its questions before. Any error rolls everything back and shows, instead of the
// messages, "Fehler <n> ist in der Prozedur '<prozedur>' aufgetreten!", its description and "Die
// Datenbank bleibt unverändert."; the pointer and the progress are reset by the work's own
// guards as they go. True when committed.
bool Importieren(Datenbankverbindung& db, const QString& prozedur,
                 const std::function<void()>& arbeit);

// The progress of a reader: Lauf 0 with the text, then for line i of n the whole number
// nearest to i / (n / 98); Lauf 100 at the end or when the object goes.
class Lesefortschritt
{
public:
    Lesefortschritt(const QString& text, qsizetype zeilen);
    void Zeile(qsizetype nummer);
    void Ende() { m_fortschritt.Ende(); }

private:
    Fortschritt m_fortschritt;
    double m_anzahl;
};

// The name of the exchange file with that letter for the association of the database
// (Austauschname of the first row of RV); throws 3021 when RV has no row.
QString Austauschname(Datenbankverbindung& db, QChar buchstabe);

// The save dialog of an export: title, proposed name and filter, opening in `ordner` (the file
// dialogs' folder when empty); Qt's dialog asks before it replaces a file and accepts only an
// existing folder. "" when the user cancelled, which ends the command quietly without a file.
QString ExportdateiWählen(const QString& titel, const QString& dateiname, const QString& filter,
                          const QString& ordner = {});

// A file written in blocks: a system call per line would cost more than forming the lines.
// Lines written before a failure stay in it.
class Blockdatei
{
public:
    explicit Blockdatei(const QString& pfad, Schreibart art = Schreibart::Neu);
    // Writes what is gathered when the run ended early; a failure then is not reported again.
    ~Blockdatei();
    Blockdatei(const Blockdatei&) = delete;
    Blockdatei& operator=(const Blockdatei&) = delete;

    void Schreiben(const QByteArray& bytes);
    // Writes what is gathered and puts the file on the disk.
    void Schließen();

private:
    void Leeren();

    Schreibdatei m_datei;
    QByteArray m_puffer;
};

// An exchange file being written: Lauf 0 with the status text when made, the writers' progress
// per row, Lauf 100 when done or when the object goes. The file is created (an existing one
// emptied) by Öffnen and written in blocks (Blockdatei).
class Exportdatei
{
public:
    explicit Exportdatei(const QString& statustext);
    void Öffnen(const QString& pfad);
    // Before row k (from 1) of n.
    void Schritt(qsizetype k, qsizetype n);
    void Schreiben(const Satz& satz);
    // Puts the file on the disk and ends the progress.
    void Schließen();

private:
    Fortschritt m_fortschritt;
    std::optional<Blockdatei> m_datei;
};
