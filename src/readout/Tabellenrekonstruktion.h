#pragma once

#include <QByteArray>
#include <QString>

class Datenbankverbindung;
class Leseanzeige;

// Rebuilding a fancier's pigeons from the assignment table of his control unit: every pigeon
// of the table gets the table's electronic ring and sex and moves to the fancier, a pigeon
// missing from `Tauben` is added, and an electronic ring that another pigeon holds is taken
// from it. Used by the readers of control units and of the club-striking program's dumps.
namespace Tabellenrekonstruktion {

// What a reader does differently.
struct Schalter
{
    // A table not properly read (a length that is not a multiple of 21, or an entry that is not
    // complete, Plovaantworten::ZuordnungseintragVollständig): its complete entries are applied
    // (and the failure reported), or nothing is changed. A damaged entry is never applied.
    bool vollständigeAnwenden = true;
    // The ring information moves with an electronic ring taken from another pigeon.
    bool ringInfoMitnehmen = true;
    // Put in front of the empty-table message (the two-line reader's "Leitung n:").
    QString vorsatz;
};

// A dump of the club-striking program: a table not properly read changes nothing, the ring
// information moves with the ring.
inline const Schalter Klubabschlag{
    .vollständigeAnwenden = false, .ringInfoMitnehmen = true, .vorsatz = {}};

enum class Ausgang {
    Rekonstruiert, // every entry applied
    Leer,          // the table was empty: told, the fancier's staged rows deleted
    Fehler,        // the text says what failed
};

struct Ergebnis
{
    Ausgang ausgang = Ausgang::Rekonstruiert;
    QString text;
};

// The table of a reply to 0xF3 as PlovaBefehl returns it: "Fehler", "TimeOut" and the empty
// reply give their failure texts and change nothing.
Ergebnis AusAntwort(Datenbankverbindung& db, qint32 züchterID, const QByteArray& antwort,
                    Leseanzeige& anzeige, const Schalter& schalter = {});

// The assignment line of a club-striking dump (entries of 21 characters): "Fehler", "TimeOut"
// and the empty line give their failure texts and change nothing; one character is an empty
// table; a length that is no multiple of 21, or an entry that is not complete, changes nothing
// and gives the failure text.
Ergebnis ClubZuordnungstabelle_rekonstruieren(Datenbankverbindung& db, qint32 züchterID,
                                              const QByteArray& zeile, Leseanzeige& anzeige);

// The table as text: its entries separated by TAB, without status and end characters. One
// transaction: a run-time failure (an entry cut short beyond the rounding, a database error)
// gives "Laufzeitfehler <n>: <description>" and leaves `Tauben` as it was.
Ergebnis Rekonstruieren(Datenbankverbindung& db, qint32 züchterID, const QByteArray& tabelle,
                        Leseanzeige& anzeige, const Schalter& schalter = {});

} // namespace Tabellenrekonstruktion
