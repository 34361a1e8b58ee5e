#pragma once

#include "Ringnummern.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Datenbankverbindung;

// What the pigeon dialog's boxes hold. The numeric value of a box is the number its digits
// form, 0 for an empty box.
struct Taubeneingabe
{
    // Index into the country list (Laenderliste.h); -1 when none is chosen.
    int land = -1;
    QString verband;
    QString jahrgang;
    QString nummer;
    QString bis;
    // Ticked = hen; none = the multi-edit's grey state, which leaves the sex unchanged.
    std::optional<bool> weibchen = false;
    QString eRing = KeinERing;
};

// The boxes that a failed check puts the focus into.
enum class Taubenfeld { Land, Verband, Jahrgang, Nummer, Bis };

struct Taubenprüfung
{
    Taubenfeld feld;
    QString meldung;
};

// The checks of a single save or a range, in their order; the first that fails, or none. A
// federation number typed for a country other than Germany or Austria is emptied on the way,
// without a message. A range end of zeros only ("0", "00") is refused like a first running
// number 0, with the focus on `bis`: it would give an empty range.
std::optional<Taubenprüfung> TaubePrüfen(Taubeneingabe& eingabe);

// The range before storing: `nummer` and `bis` exchange their texts when `bis` is smaller
// (and not 0); more than 100 pigeons are stored only after the question (No: false, nothing to
// store); an empty `bis` becomes `nummer`, a range of one.
bool BereichVorbereiten(Taubeneingabe& eingabe);

// The create-and-next record of one opening of the dialog.
struct Anlegeprotokoll
{
    // A pigeon was begun with create-and-next.
    bool angelegt = false;
    // The record ID, as text, of the last pigeon stored with create-and-next.
    QString letzteID;
    // The first running number (the text of `nummer`) of the last range stored with it.
    QString ersteNummer;
};

// Country index, year and federation number of the last pigeon saved (LetztesLand,
// LetzterJahrgang, LetzterVerband).
struct Taubenvorgaben
{
    int land = 0;
    QString jahrgang;
    QString verband;
};

// OK after create-and-next runs closes without storing only when nothing new is typed: no
// running number or the first one of the last range again, no range end, and country, year
// and federation number as the last run left them. Otherwise OK saves.
bool OhneSpeichernSchließen(const Anlegeprotokoll& protokoll, const Taubeneingabe& eingabe,
                            const Taubenvorgaben& vorgaben);

enum class Taubenbefehl { OK, AnlegenUndNächste };

// How a run of a save command ended.
enum class Speicherende {
    // Every pigeon stored (or, in the multi-edit, every marked pigeon that still exists).
    Fertig,
    // A failure after pigeons of the range were stored; their count has been shown.
    Teilweise,
    // A failure before any pigeon of the range was stored; in the multi-edit any failure.
    Fehlgeschlagen,
    // The multi-edit ended by Cancel at the question on a running number too long.
    Abgebrochen,
};

struct Speicherergebnis
{
    Speicherende ende = Speicherende::Fertig;
    // The pigeon for the main list to select: the last one stored; in the multi-edit the last
    // one whose store was begun.
    std::optional<qint32> letzteID;
};

struct Taubenauftrag
{
    Taubenbefehl befehl = Taubenbefehl::OK;
    // The current fancier: owner of new pigeons, and the fancier a ring is moved to.
    qint32 züchterID = 0;
    // Edit: the pigeon to change; none: new pigeons.
    std::optional<qint32> taubenID;
    // Checked (TaubePrüfen) and with its range prepared (BereichVorbereiten).
    Taubeneingabe eingabe;
    // After a create-and-next run that stored new pigeons, once for the whole range: the main
    // list reloaded.
    std::function<void()> gespeichert;
};

// Stores the pigeon, or one pigeon per running number from `nummer` to `bis`, in one
// transaction, with the busy pointer; a range shows its progress through Lauf. A ring that exists
// already ends the run with a notice when the current fancier holds it; when another fancier holds
// it, Yes to the question deletes his pigeon and stores this one after all, and the run goes on.
// Any other failure, a failed commit too, is shown as "Fehler <n> ist in der Prozedur
// 'cmdOK_click' aufgetreten!" with its own cause and ends the run. Pigeons stored before a
// failure stay stored, and their count is shown; a failure that SQLite answers by undoing the
// whole transaction (a full disk, an I/O error) takes back those stored since the last box,
// and the count and the record are of the pigeons committed before. Create-and-next sets the
// record's flag for every pigeon it begins and its ID for every one stored, and the first
// running number of a range it completes. Throws Fehler only when the database fails outside a
// store (then nothing of the run stays).
Speicherergebnis TaubenSpeichern(Datenbankverbindung& db, const Taubenauftrag& auftrag,
                                 Anlegeprotokoll& protokoll);

// The multi-edit of the pigeons `ids` (the marked rows, top to bottom), in one transaction:
// each gets the chosen country (for Germany or Austria, a running number above 9999 asks
// first: OK keeps the country, Cancel ends the run), the federation number when its country
// is then D or A, the year and the sex, each only when filled in. Running number and
// electronic ring stay. Missing pigeons are skipped; ring conflicts as for TaubenSpeichern,
// where No ends the run without a count. `züchterID` is the current fancier.
Speicherergebnis MarkierteÄndern(Datenbankverbindung& db, const QList<qint32>& ids,
                                 const Taubeneingabe& eingabe, qint32 züchterID);
