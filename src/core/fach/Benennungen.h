#pragma once

#include "Feldzugriff.h"

#include <QString>

// The nomination letters of a pigeon's race record (fields `Benennungen`, `AktionSK`) as a
// fixed-width column: V, W, P, " M ", A, B, C, D, each a blank when its bit is not set, with
// the separator after V, W, A, B and C ("V W P M A B C D" spacing with " ", 10 characters with
// ""). No nominations give 10 blanks (empty separator) or 15. A special-action code other than
// 0 follows as a blank and at least two digits (" 05").
QString strBenennungen(const Feldzugriff& datensatz, const QString& trenner);
