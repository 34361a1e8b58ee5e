#pragma once

#include <QString>

// The old platform's special folders (the folder of 32-bit programs, number 42, and the like)
// have no counterpart here: each is a setting of the program ini, section "Spezialordner", the
// key being the folder's number ("42=/home/verein/.wine/drive_c/Program Files (x86)").
inline const QString SpezialordnerAbschnitt = QStringLiteral("Spezialordner");

// The folder set for that number, without a closing "/" (the root stays "/"); "" when none is
// set.
QString Spezialordner_ermitteln(qint32 nummer);
