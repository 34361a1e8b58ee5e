#pragma once

#include "Reiseplantestumgebung.h"
#include "Testverband.h"

#include <QTime>

// The race schedule with the association's clock tolerance of 30 seconds, and helpers for the
// clock sets and stakes of a fancier in a race.
class Zuechterflugdatenumgebung : public Reiseplantestumgebung
{
protected:
    void SetUp() override;

    // A clock set; the control strike is stored as a time of day alone.
    void Uhr(int flug, qint32 züchter, int nummer, const QDateTime& gestellt,
             const QDateTime& kontrolle, const QTime& schlag, const Felder& weitere = {});
    // A row of stakes of game `spiel`.
    void Einsatzzeile(int flug, qint32 züchter, int spiel, const Felder& felder);

    // The stored clock sets: number, set, check and control strike as stored, transponder and
    // factor, joined with "|".
    QStringList Uhren(int flug, qint32 züchter) const;
    // The stored stake rows: game and the stakes that are not 0, as "name=value".
    QStringList Geldsätze(int flug, qint32 züchter) const;
    QVariant Gesetzt(int flug, qint32 züchter) const;
};
