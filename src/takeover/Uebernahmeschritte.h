#pragma once

#include "BenennungenPruefen.h"
#include "Geheimzahlbericht.h"
#include "Nachtregel.h"
#include "Uebernahme.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

// The steps of one take-over run (Uebernahme.h), in the order the driver calls them: the
// fancier's race record and clock sets at his fancier change, then per row or terminal record
// the pigeon, its arrival, its clock number and its stakes with the save. Internal to the
// take-over library.
namespace Uebernahme {

// The argument that takes every row, compared exactly.
inline const QString Alle = QStringLiteral("Alle");

// One staged row of `PlovaDaten`.
struct Bediengerätezeile
{
    qint32 züchterID = 0;
    QVariant ring, uhrzeit, tag, wettdaten, status, transponder;
};

// One staged row of `TaurisDaten`: a terminal read-out.
struct Terminalzeile
{
    qint32 züchterID = 0;
    int uhrNr = 0;
    QVariant gestellt, kontrolle, kontrollschlag;
    QByteArray sätze; // `Taubenflugdaten`, the records as bytes
    QString version;
};

// The counts of the fancier in hand; a step that is rolled back restores them.
struct Zähler
{
    int tauben = 0;      // race records created
    int konstatiert = 0; // of those, with a clock number other than 0
};

// What one run reads once and shares with its steps.
struct Lauf
{
    Lauf(Datenbankverbindung& d, const Variante& v, Uebernahmefenster& f, const QString& a)
        : db(d), variante(v), fenster(f), argument(a)
    {
    }

    Datenbankverbindung& db;
    const Variante& variante;
    Uebernahmefenster& fenster;
    QString argument;
    int flug = 0;
    QDateTime auflaß;   // invalid when the race has none
    QVariant art;       // the race type, Null when none
    int medaille = 0;   // `Flüge`.`Medaille`, for FlugMedaille
    Nachtfenster nacht; // the association's neutral night
    // The limit check's settings, read at the run's first fancier end.
    Benennungseinstellungen benennungen;

    qint32 züchter = -1;
    Zähler zähler;
    // Of the fancier in hand: the first clock number per transponder (upper case).
    QHash<QString, int> transponderUhren;
    // Changed PINs found by the step in hand, asked about (GeheimzahlFragen) once it is
    // committed: no question waits inside its transaction, and no failure of the question or
    // its report runs the committed step again.
    QList<Geheimzahlfund> geheimzahlfunde;
};

// The race and the association's night window.
void Einrichten(Lauf& lauf);

// Whether the fancier is in `Züchter`.
bool ZüchterVorhanden(Lauf& lauf, qint32 züchterID);
// Deletes the staged rows of a fancier missing from `Züchter`.
void StagingLöschen(Lauf& lauf, qint32 züchterID);

// The fancier's race record, created when missing.
void Zuechterflugdaten_anlegen(Lauf& lauf, qint32 züchterID);
// The control-unit clock sets by the variant's Uhrenwahl, then the transponder map.
void Uhren_uebernehmen(Lauf& lauf, qint32 züchterID);
// The clock set `UhrNr` of a terminal read-out.
void TaurisUhr_uebernehmen(Lauf& lauf, const Terminalzeile& zeile);

// One control-unit row whose status takes part; ends with the save of its race record.
void ZeileUebernehmen(Lauf& lauf, const Bediengerätezeile& zeile);
// One record of a terminal read-out: passed over without a line when another flight's.
void SatzUebernehmen(Lauf& lauf, const Terminalzeile& zeile, const QByteArray& satz);

// The limit check of the fancier end, with `FlugMedaille` set from the race and the run's
// settings; a check that fails reads them again when it is repeated.
void Grenzprüfung(Lauf& lauf, qint32 züchterID);
// `TGesetzt` raised by `anzahl` race records created (an empty value counting as 0).
void TGesetztErhöhen(Lauf& lauf, qint32 züchterID, int anzahl);
// The question of a changed PIN: true when the clerk wants its report printed.
bool GeheimzahlFragen(Lauf& lauf, const Geheimzahlfund& fund);
// The report of a changed PIN, when there is a printer (else the window's message).
void GeheimzahlberichtDrucken(Lauf& lauf, const Geheimzahlfund& fund);

} // namespace Uebernahme
