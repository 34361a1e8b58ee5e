#pragma once

#include <QtGlobal>

class Datenbankverbindung;

// "&Flugdaten / &Exportieren": the flight-data files W of race `flug` for the evaluation
// office (Uebergabedatei.h), then the association file S and the pigeon file T (every pigeon,
// or with `nurJungtauben` the young birds) beside the last of them.
//
// Before anything is asked, every race of the schedule must lie in the current year; else
// "Bitte aktualisieren Sie die angelegten Flüge, ..." ends it. Then the race becomes the
// current race (AktFlugnummer), the race manager is picked (none ends it), the race numbered
// one higher is the next race (without one "Ist der ausgewählte Flug der letzte Flug?", No
// ends it) and a race without fanciers ends it with "Flug <n> ist leer!". The fanciers follow
// by club, association and number; each association among them gets its own file through a
// save dialog ("Flugdaten speichern unter", its name proposed), the own file first, whose
// closing records (own fanciers not in the race, next race, clubs, for race 1 the schedule)
// it alone gets. The message window's weather is stored in the race whichever way the window
// closed; only after OK are its records appended to every file and S and T written.
//
// A cancelled save dialog ends the export quietly, the files written so far kept. A fancier
// whose pigeons set differ from his pigeon rows ends it after its message with every file of
// the run deleted. Any other failure asks "Wollen Sie den Vorgang abbrechen?" under the name
// 'ExportF': Yes ends the export, the files kept as written; No skips the one step that failed
// (a record line, a query with its records, a file operation; the lines of a file that could
// not be opened go with it) and goes on.
void ExportW(Datenbankverbindung& db, quint8 flug, bool nurJungtauben);
