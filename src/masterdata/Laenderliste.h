#pragma once

#include <QString>
#include <QStringList>

// The pigeon dialog's country list: 48 entries in a fixed order, not sorted. The ring code of
// an entry is the two characters in front of its closing parenthesis without blanks
// ("Deutschland (D )" gives "D", "Bosnien H. (BH)" gives "BH"); two entries share "CZ".
const QStringList& Länderliste();

// The ring code of the entry at `index`; "" for no entry (-1 or out of range).
QString Länderkennzeichen(int index);

// Germany or Austria: the first entry, or the entry "Östereich (A )". Only their rings carry a
// federation number, and their running numbers have at most four digits.
bool DeutschOderÖsterreich(int index);

// The first entry, from the top, whose code equals `kennzeichen` without blanks; -1 for none.
int LandSuchen(const QString& kennzeichen);
