#pragma once

#include <QString>
#include <QStringList>

class frmOrtFlug;

// What the reading windows share when they hand staged data to races: the groups staged, the
// picker's caption of a group, the pick itself and the protocol's header of a race.
namespace Flugzuordnung {

// The site codes staged in `PlovaDaten`, in order; rows without one (a unit that told no
// version) are one group, the empty code.
QStringList PlovaOrte();

// The terminal flights staged in `TaurisDaten`: every four-character piece of the distinct
// `FlugIDs` ("012 ") once, in the order of first appearance (rows in ascending order), as the
// flight's number in decimal ("12").
QStringList TaurisFlüge();

// The question whether the staged data of several sites or races (of "PLOVA" or "TauRIS", the
// `geräte`) all belong to one race.
QString EinFlugFrage(const QString& geräte);

// "PLOVA-Auflaßortnummer bzw. Flugnummer: " and 'ALLE ORTE' for "0001", 'OFFEN' for "0002",
// else the code's leading number less 2.
QString Ortsbeschriftung(const QString& code);

// "TauRIS-Auflaßortnummer bzw. Flugnummer: " and the terminal flight's number.
QString Flugbeschriftung(const QString& nummer);

// Shows the picker under the caption; true when a race was picked, which AktFlugnummer then
// holds. Throws the overflow 6 for a race number beyond a byte.
bool FlugWählen(frmOrtFlug& picker, const QString& beschriftung);

// "<geräte>-Flugdaten für den Flug <n>" ("PLOVA" or "TauRIS"), underlined with "=" as long as
// the text before the number, and an empty line.
QStringList Kopf(const QString& geräte, int flug);

} // namespace Flugzuordnung
