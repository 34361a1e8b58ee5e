#pragma once

#include <QString>

namespace Programm {
// The program's name: title of message boxes without a title of their own.
inline const QString Name = QStringLiteral("Brevolux");
// Version as major.minor.patch.
inline const QString Version = QStringLiteral(BREVOLUX_VERSION);
} // namespace Programm
