/*
 * Holds one assignment-table entry, split into its fields by ZuordnungseintragLesen.
 */
#pragma once

#include <QByteArray>
#include <QString>

struct Zuordnungseintrag
{
    QString land;
    qint64 jahrgang = 0;
    qint64 verband = 0;
    qint64 lfdNr = 0;
    QString geschlecht;
    QString eRing;
};

Zuordnungseintrag ZuordnungseintragLesen(const QByteArray& eintrag);
