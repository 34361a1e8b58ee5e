#pragma once

#include "DatenbankTestumgebung.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Wertungsflug.h"

#include <QDateTime>
#include <QStringList>

// Records every call of Lauf: "0:<text>" for the start of a pass, else the percentage.
class Laufprotokoll : public Testhauptfenster
{
public:
    void Lauf(int prozent, const QString& text = {}) override
    {
        aufrufe << (prozent == 0 ? QStringLiteral("0:") + text : QString::number(prozent));
    }
    QStringList aufrufe;
};

// A date and time of 2024, as the tests write them and the database layer hands them out
// (wall-clock time tagged UTC).
inline QDateTime Zeit(int monat, int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(2024, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// Race 1 from the site "Reims" (mean distance 300 km), released on 15 June 2024 at 07:00;
// clubs 1, 2 and 100; the association's parameters: night 22:00 to 06:00, drift limit 3 s a
// day, minimum speed 500 m/min, no prizes and no list parts until a test sets them.
class Auswertungsumgebung : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    // A fancier in race 1 with `gesetzt` pigeons set and his loft distance to Reims.
    qint32 Züchter(int vnr, int znr, const QString& name, qint32 entfernung, int gesetzt = 0,
                   const Felder& weitere = {});
    // A clock set of the fancier in race `flug`.
    void Uhr(qint32 züchter, int nummer, const QDateTime& gestellt, const QDateTime& kontrolle,
             const QDateTime& kontrollschlag, int flug = 1);
    // A clock set that needs no correction: set on 14 June, checked on 16 June without
    // deviation.
    void RichtigeUhr(qint32 züchter, int nummer = 1);
    // A pigeon "D 6013-24-<lfdNr>" of `besitzer`, set by `setzer` in race `flug` and clocked on
    // clock `uhr` at `ankunft` (an invalid time leaves the arrival empty). Returns its ID.
    qint32 Taube(qint32 setzer, qint32 besitzer, qint32 lfdNr, const QDateTime& ankunft,
                 int uhr = 1, int flug = 1);
    qint32 Taube(qint32 züchter, qint32 lfdNr, const QDateTime& ankunft, int uhr = 1)
    {
        return Taube(züchter, züchter, lfdNr, ankunft, uhr);
    }
    // Changes fields of the association record.
    void Parameter(const Felder& felder);

    Wertungsflug Flug(int nummer = 1);

    QStringList Abfrage(const QString& sql, const QVariantList& parameter = {});

    Laufprotokoll hauptfenster;
    qint32 reims = 0;
};
