#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;
class frmOrtFlug;

// What the reading windows share when they hand staged control-unit data to races and keep the
// protocol: the picker's caption of a site code, the pick itself, the protocol's header of a
// race and the protocol file.
namespace Flugzuordnung {

// The site codes staged in `PlovaDaten`, in order; rows without one (a unit that told no
// version) are one group, the empty code.
QStringList PlovaOrte();

// The question whether the staged data of several sites or races (of "PLOVA" or "TauRIS", the
// `geräte`) all belong to one race.
QString EinFlugFrage(const QString& geräte);

// "PLOVA-Auflaßortnummer bzw. Flugnummer: " and 'ALLE ORTE' for "0001", 'OFFEN' for "0002",
// else the code's leading number less 2.
QString Ortsbeschriftung(const QString& code);

// Shows the picker under the caption; true when a race was picked, which AktFlugnummer then
// holds. Throws the overflow 6 for a race number beyond a byte.
bool FlugWählen(frmOrtFlug& picker, const QString& beschriftung);

// "PLOVA-Flugdaten für den Flug <n>", 29 "=" and an empty line.
QStringList PlovaKopf(int flug);

// The save dialog of a protocol under `titel`: "Protokoll-Dateien (*.log)", the name "P" with
// today's day and month ("P0905.log" on 9 May); the protocol is appended, so an existing file
// raises no question. The chosen path, or "" when cancelled.
QString ProtokolldateiWählen(const QString& titel);

// The texts of a protocol list, in list order.
QStringList Zeilen(const QListWidget& liste);

// Appends the lines to the file (created when missing) in CP1252, each with CR LF; reports the
// percentage before each line. Throws Fehler 75 when the file cannot be written.
void ProtokollAnhängen(const QString& pfad, const QStringList& zeilen,
                       const std::function<void(int prozent)>& fortschritt);

} // namespace Flugzuordnung
