/*
 * Carries one pigeon's entry as separate fields, with `verband` left 0 for countries other than
 * "D" and "A".
 */
#pragma once

#include <QByteArray>
#include <QString>

struct Tabelleneintrag
{
    QString land;
    qint64 jahrgang = 0;
    qint64 verband = 0;
    qint64 lfdNr = 0;
    QString geschlecht;
    QString eRing;
};

Tabelleneintrag TabelleneintragLesen(const QByteArray& eintrag);
