#pragma once

#include "Feldzugriff.h"

#include <QByteArray>
#include <QString>

// The 15-byte code of one pigeon in a TauRIS terminal (`Zuordnungssatz`): running number,
// country group, federation number, sex, year, country letters and electronic ring, packed bit
// by bit; multi-byte fields high byte first. Pure functions, no device and no state.

inline constexpr int ZuordnungssatzLänge = 15;

// The request in `ERing` on entry that leaves the electronic ring undecoded.
inline const QString NichtAuswerten = QStringLiteral("nicht auswerten");

// The country group (0 to 8, a 4-bit value) of country letters: the code is trimmed and
// compared exactly, case included; a code in no group and an empty code give 0.
quint8 LandCode(const QString& land);

// The ring fields that a `Zuordnungssatz` carries, as `Tauben` stores them.
struct Terminalring
{
    QString land; // always three characters, blanks kept ("D  ")
    quint8 jahrgang = 0;
    qint16 verband = 0;
    qint32 lfdNr = 0;
    QString geschlecht; // "w" for a hen, else ""
    QString eRing;      // ten upper-case hexadecimal digits; "FFFFFFFFFF" for none
};

// The `Zuordnungssatz` of a `Tauben` row (fields `LfdNr`, `Land`, `Verband`, `Geschlecht`,
// `Jahrgang`, `ERing`). Throws Fehler 94 for a missing value (a missing `Geschlecht` counts as
// no hen), 13 for a character that is no digit where a digit belongs (a minus sign, `ERing`
// that is not ten hexadecimal digits) and 6 for a running number of more than seven
// characters.
QByteArray Zuordnungssatz(const Feldzugriff& taube);

// The `Zuordnungssatz` of the row into `ergebnis`; false after a message, `ergebnis` then
// undefined. A running number of more than seven characters gets the pigeon's own message,
// every other failure the message that names the failure and ends the write.
bool TaurisRingKodieren(QByteArray& ergebnis, const Feldzugriff& taube);

// Decodes the code in the first 15 bytes of `bytes` (a longer array, such as a whole
// read-out record, is allowed). `ring.eRing` holding NichtAuswerten on entry leaves the ring
// undecoded and there; a ring whose bytes 11 to 14 are zero is "FFFFFFFFFF". False without a
// message when a field does not convert or the array is too short; the fields are then set
// as far as decoding got.
bool TaurisRingDekodieren(const QByteArray& bytes, Terminalring& ring);
