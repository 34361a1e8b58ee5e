#pragma once

#include "Codepage.h"
#include "Listenrekonstruktion.h"

#include <QByteArray>
#include <QDateTime>

// The records of the W and T files that the rebuilt lists read, and the fancier they are
// rebuilt for, at a fixed moment.

inline const QDateTime Jetzt(QDate(2026, 5, 9), QTime(14, 5, 30), Qt::UTC);
inline const Listenrekonstruktion::Züchterangaben Müller{
    QStringLiteral("012"), QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("012"),
    QStringLiteral("Müller, Hans")};

// A fancier record "1" of the W file: key, "000", the name in 20 (CP850) and the rest.
inline QByteArray Züchtersatz(const char* schlüssel, const QString& name = QStringLiteral("Name"))
{
    return QByteArray("1") + schlüssel + "000" + Codepage::AlsOem(name.leftJustified(20)) +
           "5200000005000000100000123";
}

// A pigeon record "3" of fancier 05 012: shape, year and columns 11-18, sex and clock, arrival
// "ddmmhhnnss", the nominations (31-38), AS (39-40) and the stakes.
inline QByteArray Taubensatz(const char* form = "  ", const char* jahr = "26",
                             const char* ring = "12340078", const char* ankunft = "0905140509",
                             const char* benennungen = "VWPMABCD", const char* as = "03")
{
    return QByteArray("305012") + form + jahr + ring + "w1" + ankunft + benennungen + as +
           QByteArray(42, '0');
}

// A pigeon record "0" of the T file: key, shape, year, columns 11-18, sex, electronic ring.
inline QByteArray Ringsatz(const char* form = "D ", const char* jahr = "04",
                           const char* ring = "01230456", const char* geschlecht = "w",
                           const char* eRing = "0A1B2C3D4E", const char* schlüssel = "05012")
{
    return QByteArray("0") + schlüssel + form + jahr + ring + geschlecht + eRing;
}
