#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class Datenbankverbindung;
class Plovaverbindung;

// What the main window's ring commands decide without the list: the settings they read, the
// fancier's identification, the messages by read result, the write after a read, the ring
// numbers refused, and the database steps of an assignment. The list work stays the window's.
namespace Ringbefehle {

// [Kommunikation] RingKontrolle read as a number: non-zero checks a ring's information before
// it is assigned.
bool RingKontrolle();
// [Kommunikation] ZuordnenRingInfo taken as a truth value: "True" and "False" in any case, or a
// number (non-zero true). A missing key and any other text are false, as the settings dialog
// shows them unchecked.
bool ZuordnenRingInfo();

// The fancier's number written into rings: KV * 10^7 + RV * 10^5 + VNr * 1000 + ZNr of the
// fancier `züchterID`. Nothing after a warning: the fancier is missing ("Unerwarteter Fehler:
// Züchter nicht gefunden!"), belongs to club 100 (refused for the write, or with `zuordnen`
// for the assignment), or his number does not fit the block's 34 bits.
std::optional<qint64> Zuechterkennzahl(Datenbankverbindung& db, qint32 züchterID, bool zuordnen);

// The fancier's ring information text: "049" and the number in ten digits.
QString Züchtertext(qint64 kennzahl);

// The message of the read command for a result of RingInfoLesen and its text.
void LeseergebnisMelden(quint8 ergebnis, const QString& text);

// The write command after its read (result and text of RingInfoLesen) on the open link: the
// fancier's own text is left alone, another one erased and rewritten under RingUeberschreiben
// or after the question, an empty ring written after a second's pause; the failures are
// reported. RingBeschreiben reports the writes itself.
void NachLesenSchreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, quint8 ergebnis,
                        const QString& text, qint64 kennzahl);

// False for a ring number that may not be assigned: one beginning with "40", and one in the
// reserved range of the link's constants (Plovaprotokoll) when that is set.
bool RingZulässig(const QByteArray& ring);
// True for a ring of the family (Plovaprotokoll, when set) whose information must be readable
// before it is assigned.
bool InformationPflicht(const QByteArray& ring);

// What an assignment did: the pigeons of fancier `aktZüchterID` that lost the ring to it (their
// lines to be patched), and whether the selected pigeon got it.
struct Zuordnung
{
    QList<qint32> geräumt;
    bool zugeordnet = false;
};

// Assigns the ring (8 characters, stored with "FF") and the information `text` (16 zeros are
// stored empty) to the pigeon `taubenID`, after asking for every other pigeon that holds the ring
// (any fancier) whether it is to be taken away; Yes takes it (ERing none, RingInfo empty), No
// ends there with nothing assigned and the rings taken so far taken. One transaction: a
// database failure (thrown) leaves every row as it was.
Zuordnung RingZuordnen(Datenbankverbindung& db, const QByteArray& ring, qint32 taubenID,
                       qint32 aktZüchterID, const QString& text);

} // namespace Ringbefehle
