#include "Datenbank.h"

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
