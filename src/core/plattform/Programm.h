#pragma once

#include <QString>
#include <QStringList>

namespace Programm {
// The program's name: title of message boxes without a title of their own.
inline const QString Name = QStringLiteral("Brevolux");
// Version as major.minor.patch.
inline const QString Version = QStringLiteral(BREVOLUX_VERSION);

// The program line of printed lists and result pages: "Brevolux (R) V" major.minor, as plain
// digits.
inline QString Kennung()
{
    const QStringList teile = Version.split(QLatin1Char('.'));
    return QStringLiteral("Brevolux (R) V") + QString::number(teile.value(0).toInt()) +
           QLatin1Char('.') + QString::number(teile.value(1).toInt());
}
} // namespace Programm
