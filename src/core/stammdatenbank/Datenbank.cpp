/*
 * Keeps the one shared connection, which both ways of opening first close and then replace with a
 * new one that writes through the write-ahead log.
 */
#include "Datenbank.h"

#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Programmordner.h"

std::unique_ptr<Datenbankverbindung> Datenbank;

Datenbankverbindung& OffeneDatenbank()
{
    if (!Datenbank)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt,
                     QStringLiteral("Objektvariable nicht festgelegt: keine Datenbank geöffnet."));
    return *Datenbank;
}

void StammdatenbankÖffnen()
{
    Datenbank.reset();
    Datenbank = std::make_unique<Datenbankverbindung>(Programmordner::Datenbankdatei());
    Datenbank->VorausprotokollFühren();
}

void StammdatenbankGeprüftÖffnen()
{
    Datenbank.reset();
    // The log mode is set only on a sound file: switching it writes to the file.
    auto geprüft = Datenbankdatei::GeprüftÖffnen(Programmordner::Datenbankdatei(),
                                                 Datenbankdatei::Prüfung::Gründlich);
    geprüft->VorausprotokollFühren();
    // Handed over only after the check and the switch of the log mode have succeeded; if either
    // throws, the local pointer closes its connection and Datenbank stays null.
    Datenbank = std::move(geprüft);
}

void StammdatenbankSchließen()
{
    Datenbankverbindung::Schließen(std::move(Datenbank));
}
