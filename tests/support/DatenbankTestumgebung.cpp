#include "DatenbankTestumgebung.h"

#include "Datenbank.h"
#include "Fehler.h"
#include "Installation.h"

void DatenbankTestumgebung::SetUp()
{
    Testumgebung::SetUp();
    Installation::DatenbankAnlegen(Datenbankdatei());
    Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
}

void DatenbankTestumgebung::TearDown()
{
    Datenbank.reset();
    Testumgebung::TearDown();
}

QString DatenbankTestumgebung::Datenbankdatei() const
{
    return Datei(QStringLiteral("Stamm.mdb"));
}
