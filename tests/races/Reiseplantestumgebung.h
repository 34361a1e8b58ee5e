#pragma once

#include "DatenbankTestumgebung.h"
#include "Testhauptfenster.h"

#include <QDateTime>
#include <QVariant>

// A small race schedule; today is 15 June 2025, so the young birds are of year 25.
// Sites Reims and Bordeaux; fancier Müller with the young bird `jung` (25) and the old birds
// `alt` (24) and `uralt` (20).
// Race 1: main race at Reims, 12 May 2024 07:45, 2 days, gold; holds `jung` and `alt`.
// Race 2: young-bird race at Bordeaux, 20 August 2025 08:00, 1 day; holds `jung`, `alt`,
//         `uralt`.
// Race 3: main race at Reims, 1 June 2025 09:00, 3 days; holds only `jung`.
class Reiseplantestumgebung : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    // A field of race `nummer`; null when there is no such race.
    QVariant Flugwert(int nummer, const char* feld) const;
    // The pigeons with flight data in race `nummer`, by ID.
    QList<qint32> TaubenImFlug(int nummer) const;

    Testhauptfenster hauptfenster;
    qint32 reims = 0, bordeaux = 0;
    qint32 müller = 0;
    qint32 jung = 0, alt = 0, uralt = 0;
};
