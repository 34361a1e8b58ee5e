#pragma once

#include "Uebernahmefenster.h"

#include <QString>
#include <QStringList>
#include <optional>

class Datenbankverbindung;

// The take-over of staged read-outs into the race AktFlugnummer: one engine for every reading
// window, whose differences are the switches of a Variante. It walks the staged rows fancier
// by fancier (ordered by `ZüchterID`, within a fancier in staging order) and writes the
// fancier's race record (`Züchterflugdaten`), his clock sets (`Uhren`) and each pigeon's race
// record (`Taubenflugdaten`): pigeon found by its ring, young-bird rule with the race's year,
// arrival from the release date with the night rule, clock number, changed PIN, nominations and
// stakes; each fancier ends with the limit check (`BenennungenPruefen`, with `FlugMedaille`
// set from the race's `Medaille` first, on the settings the run reads at its first check), the line
// "Übernommen: n Tauben, davon m konstatiert.", `TGesetzt` raised by the pigeons new to the race
// (an empty value counting as 0) and 130 hyphens. Every refusal is a protocol line.
//
// Transactions: each row, record or fancier step is one, committed before anything asks the
// clerk, so that no question or message waits while another program could not write; a step
// raises `TGesetzt` by the pigeons it adds to the race, so that what is committed holds its
// count. The limit check, which asks between its writes, runs without one, and the question of a
// changed PIN follows the commit of the step that found it. The error question comes after the
// failing step is rolled back; its answers: Wiederholen runs the step again from its start,
// Ignorieren goes on after it, Abbrechen (and the OK of the OK-only form) keeps every step
// committed before and ends the run.
//
// The staged rows stay (a repeat counts nothing twice); only the rows of a fancier missing from
// `Züchter` are deleted, after a message. The read-out log is confirmed once per call, right
// after the selection is read, and stays confirmed whatever follows. An empty selection ends
// quietly after that.
namespace Uebernahme {

// What the staged rows are.
enum class Quelle {
    Bediengerät, // `PlovaDaten` and `TmpUhr`: pigeon by `RingKey` with the row's fancier,
                 // stakes from the 34 characters of `Wettdaten`
    Terminal,    // `TaurisDaten`: pigeon by the decoded ring on `PrimaryKey`, stakes from the
                 // record's 19 bytes, all rows selected, the argument a flight filter
};

// How a fancier's clock sets come about at his fancier change.
enum class Uhrenwahl {
    Behalten, // one per `TmpUhr` record in staging order, else one default set; an existing
              // clock set 1 keeps every set as it is
    Neubauen, // the same, but an existing clock set 1 first deletes all his sets in the race
    NurEins,  // clock set 1 as the default set when it is missing; nothing else
    Terminal, // the set `UhrNr` of the read-out, faulty times replaced with two lines each
};

// The clock number of a clocked pigeon.
enum class Uhrnummernwahl {
    Transponder, // the fancier's clock set with the row's transponder, else 1
    Eins,        // always 1
    Terminal,    // the read-out's `UhrNr`
};

struct Variante
{
    Quelle quelle = Quelle::Bediengerät;
    // The `Status` values whose rows take part (Zwischendaten::StatusBediengerät or
    // StatusBasisgerät); terminal records take part by their flight.
    QStringList status;
    Uhrenwahl uhren = Uhrenwahl::Behalten;
    Uhrnummernwahl uhrnummer = Uhrnummernwahl::Transponder;
    // Title of the changed-PIN question ("Abweichende Geheimzahl!", "Falsche Ringcodierung!").
    QString geheimzahlTitel;
    // Each text line of the changed-PIN report behind four blanks (else from the left edge).
    bool berichtEingerückt = false;
    // The error question with Abbrechen, Wiederholen and Ignorieren, the protocol line before
    // it; else an OK message, the protocol line after it.
    bool dreiAntworten = true;
    // A fancier missing from `Züchter` still gets his fancier end, with zero counts.
    bool endeFürVerschwundene = true;
    // The limit check writes its confirmed deletions into the protocol.
    bool grenzprüfungProtokoll = false;
};

// The collecting window's control units (`PlovaDaten_uebernehmen`).
Variante PlovaSammeln();
// The real-time window's control units (`frmEZLesen.PlovaDaten_uebernehmen`); its messages and
// questions go to the information frame through its Uebernahmefenster.
Variante PlovaEchtzeit();
// The collecting window's terminals (`TaurisDaten_uebernehmen`).
Variante TaurisSammeln();
// The real-time window's terminals (`frmEZLesen.TaurisDaten_uebernehmen`).
Variante TaurisEchtzeit();
// The two-line reader (`frmKarte.PlovaDaten_uebernehmen`).
Variante Basisgerät();

// Takes the staged rows over into race AktFlugnummer. `argument`: control units "Alle"
// (exactly, case included) for every row, else a site code: the rows with that `OrtsID` (the
// empty code: those without one); terminals "Alle" for every record, else the records whose
// flight byte equals the argument's leading number ("alle" counts as 0). `züchter`: the
// real-time window's fancier filter (the fancier of the device just read); none takes every
// fancier. Reports through the window and throws nothing of its own.
void Uebernehmen(Datenbankverbindung& db, const Variante& variante, const QString& argument,
                 Uebernahmefenster& fenster, std::optional<qint32> züchter = std::nullopt);

} // namespace Uebernahme
