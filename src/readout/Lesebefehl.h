#pragma once

#include <QString>

// What the reading command decides below the main window.
namespace Lesebefehl {

// [Kommunikation] `Echtzeit` as the reading command reads it: "True" or "False" in any letter
// case, or a number (0 false, any other true); any other text, an empty or missing key
// included, chooses the real-time window.
bool EchtzeitGewählt(const QString& wert);
bool EchtzeitGewählt();

} // namespace Lesebefehl
