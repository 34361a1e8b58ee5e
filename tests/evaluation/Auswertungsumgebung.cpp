/*
 * Builds the small database that evaluation tests run on and gives them helpers to fill it. SetUp
 * writes the association record, the clubs, the site and race 1, and keeps the site's ID in reims,
 * which Züchter needs for the distance row, so no fancier can be added before it has run. The ID
 * that Züchter returns then goes into the clock and pigeon helpers.
 */
#include "Auswertungsumgebung.h"

#include "Datenbank.h"
#include "Datenbankhilfen.h"

void Auswertungsumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    Testverband v(*Datenbank);
    v.Verein(1, QStringLiteral("Adler"));
    v.Verein(2, QStringLiteral("Blau"));
    v.Verein(100, QStringLiteral("Fremde"));
    v.Einfügen(QStringLiteral("RV"), {{"KVNr", 12},
                                      {"RVNr", 3},
                                      {"Name", QStringLiteral("RV Test")},
                                      {"NZeitvon", QTime(22, 0)},
                                      {"NZeitbis", QTime(6, 0)},
                                      {"Uhrendifferung", 3},
                                      {"Zeitverrechnung", 500},
                                      {"ProzentPreise", 0},
                                      {"Listenteilung", 0}});
    reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230, {{"RVEntfernung", 300}});
    v.Flug(1, reims, Zeit(6, 15, 7, 0));
}

qint32 Auswertungsumgebung::Züchter(int vnr, int znr, const QString& name, qint32 entfernung,
                                    int gesetzt, const Felder& weitere)
{
    Testverband v(*Datenbank);
    const qint32 id = v.Züchter(vnr, znr, name, weitere);
    v.ZüchterImFlug(1, id, gesetzt);
    // The distance belongs to the pair of fancier and site, so it is a row of its own and not a
    // field of the fancier.
    v.Einfügen(QStringLiteral("ZüchterEntfernungen"),
               {{"ZüchterID", id}, {"OrtID", reims}, {"Entfernung", entfernung}});
    return id;
}

void Auswertungsumgebung::Uhr(qint32 züchter, int nummer, const QDateTime& gestellt,
                              const QDateTime& kontrolle, const QDateTime& kontrollschlag, int flug)
{
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("Uhren"), {{"Flugnummer", flug},
                                            {"ZüchterID", züchter},
                                            {"Uhrnummer", nummer},
                                            {"Gestellt", gestellt},
                                            {"Kontrolle", kontrolle},
                                            {"Kontrollschlag", kontrollschlag}});
}

void Auswertungsumgebung::RichtigeUhr(qint32 züchter, int nummer)
{
    // Set and check lie 48 hours apart around the release on 15 June at 07:00. Kontrolle equals
    // Kontrollschlag, so the deviation is 0.
    Uhr(züchter, nummer, Zeit(6, 14, 18, 0), Zeit(6, 16, 18, 0), Zeit(6, 16, 18, 0));
}

qint32 Auswertungsumgebung::Taube(qint32 setzer, qint32 besitzer, qint32 lfdNr,
                                  const QDateTime& ankunft, int uhr, int flug)
{
    Testverband v(*Datenbank);
    // Only lfdNr varies in the ring, so a test must give each pigeon its own number.
    const qint32 id = v.Taube(besitzer, QStringLiteral("D"), 24, 6013, lfdNr);
    // The pigeon row carries the owner, the flight row the setter; the two may differ.
    v.TaubeImFlug(flug, setzer, id, {{"Ankunft", ankunft}, {"Uhrnummer", uhr}});
    return id;
}

void Auswertungsumgebung::Parameter(const Felder& felder)
{
    // A column name cannot be bound, so it goes into the SQL text, while the value is bound. The
    // UPDATE has no WHERE and relies on SetUp having inserted a single association row.
    for (const auto& [feld, wert] : felder)
        Datenbank->Ausführen(QStringLiteral("UPDATE RV SET %1=?").arg(feld), {wert});
}

Wertungsflug Auswertungsumgebung::Flug(int nummer)
{
    return WertungsflugLesen(*Datenbank, nummer);
}

QStringList Auswertungsumgebung::Abfrage(const QString& sql, const QVariantList& parameter)
{
    return Zeilen(*Datenbank, sql, parameter);
}
