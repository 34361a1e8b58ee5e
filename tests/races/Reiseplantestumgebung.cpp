/*
 * Fills the test database with a small race schedule and reads values back for the checks. SetUp
 * goes from sites, club and fancier to pigeons and races and ends with the entries that join them,
 * because later steps use the IDs returned by earlier ones.
 */
#include "Reiseplantestumgebung.h"

#include "Datenbank.h"
#include "Testverband.h"
#include "Zeitdienst.h"

void Reiseplantestumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    // Fixed, so that the ages do not depend on the day the tests run.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    Testverband v(*Datenbank);
    reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
    bordeaux = v.Ort(QStringLiteral("Bordeaux"), -573400, 44502100);
    v.Verein(3, QStringLiteral("Adler"));
    müller = v.Züchter(3, 12, QStringLiteral("Müller"));
    // Keep this order: tests expect `jung` before `alt` in lists sorted by ID.
    jung = v.Taube(müller, QStringLiteral("D"), 25, 6013, 1);
    alt = v.Taube(müller, QStringLiteral("D"), 24, 6013, 2);
    uralt = v.Taube(müller, QStringLiteral("D"), 20, 6013, 3);

    v.Flug(1, reims, QDateTime(QDate(2024, 5, 12), QTime(7, 45)),
           {{"Tage", 2}, {"Art", 0}, {"Medaille", 3}});
    v.Flug(2, bordeaux, QDateTime(QDate(2025, 8, 20), QTime(8, 0)),
           {{"Tage", 1}, {"Art", 2}, {"Medaille", 0}});
    v.Flug(3, reims, QDateTime(QDate(2025, 6, 1), QTime(9, 0)), {{"Tage", 3}, {"Art", 0}});
    for (int flug : {1, 2, 3})
        v.ZüchterImFlug(flug, müller, 3);
    v.TaubeImFlug(1, müller, jung);
    v.TaubeImFlug(1, müller, alt);
    v.TaubeImFlug(2, müller, jung);
    v.TaubeImFlug(2, müller, alt);
    v.TaubeImFlug(2, müller, uralt);
    v.TaubeImFlug(3, müller, jung);
}

QVariant Reiseplantestumgebung::Flugwert(int nummer, const char* feld) const
{
    // The field name goes into the SQL text, as a placeholder can stand only for a value; the
    // number is bound.
    return Datenbank->Einzelwert(
        QStringLiteral("SELECT %1 FROM Flüge WHERE Nummer=?").arg(QString::fromUtf8(feld)),
        {nummer});
}

QList<qint32> Reiseplantestumgebung::TaubenImFlug(int nummer) const
{
    QList<qint32> tauben;
    Datensatzgruppe rs = Datenbank->Abfrage(
        QStringLiteral("SELECT TaubenID FROM Taubenflugdaten WHERE Flugnummer=? ORDER BY TaubenID"),
        {nummer});
    for (; !rs.Ende(); rs.ZumNächsten())
        tauben << rs.Wert("TaubenID").toInt();
    return tauben;
}
