#pragma once

#include <QtGlobal>

class Datenbankverbindung;
class Plovaverbindung;

// Rebuilding a fancier and his pigeons from the device he brings: the owner found (the update
// question) or created with his club when it is missing, his base device's transponder, and
// every pigeon of the device's assignment table found by its ring or added, with questions
// where the pigeon belongs to another fancier or its electronic ring to another pigeon.
//
// The device is read completely and the port closed before the database is written. Every
// question is asked before the rebuild's one transaction (Taubenabgleich), so that no box holds
// the database's write lock and no answer has to undo a write; the list and the closing
// message follow the commit. A run-time failure, and the stop "... nicht mehr aktuell!", leave
// the database as it was (the failure's message says so with "Die Datenbank bleibt
// unverändert."), and the main list is reloaded; a record the user stops at ends the table
// there, the records before it rebuilt. Every value from the device reaches SQL bound. The
// rebuilt fancier becomes AktZüchterID and the main list is reloaded with him selected.

// From a control unit: recognition (direct mode or the port), the owner's number, the version
// (0xF5, then 0xC0), the serial number, for a recognised version the name, serial number and
// coordinates, then the assignment table (0xF3) with Abort, Retry and Ignore for a table not
// properly read (Ignore rebuilds its complete entries only). True once a unit answered, whatever
// happened afterwards; false when none did.
bool Rekonstruieren(Datenbankverbindung& db, Plovaverbindung& verbindung);

// From a TauRIS terminal: its answer to ">3" (owner, count and 15-byte pigeon codes). False
// when no terminal is configured ("na"), the port did not open or fewer than 9 bytes came;
// true from there on. A record that cannot be decoded is asked about; the closing message
// counts the records not rebuilt, and says when the user stopped the run.
bool TaurisRekonstruieren(Datenbankverbindung& db);
