#pragma once

#include <QString>

// Addresses and wording that belong to the program's maker.
namespace Hersteller {

// The maker's web site, shown in the software information window.
inline const QString Webseite = QStringLiteral("www.brevolux.de");
// Where the release-site update can be downloaded by hand (end of the intro notice).
inline const QString Downloadseite = QStringLiteral("www.brevolux.de/download");
// The product's descriptive name under the program's name.
inline const QString Produktbeschreibung =
    QStringLiteral("Verwaltung und Auswertung für Reisevereinigungen");

} // namespace Hersteller
