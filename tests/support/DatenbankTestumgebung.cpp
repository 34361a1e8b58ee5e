/*
 * Gives each test a database file of its own, opened as the global Datenbank once
 * DatenbankBereitstellen has put the file in place, a step that the second fixture replaces with a
 * copy.
 */
#include "DatenbankTestumgebung.h"

#include "Datenbank.h"
#include "Datenbankumbau.h"
#include "Fehler.h"
#include "Installation.h"

#include <QFile>

void DatenbankTestumgebung::SetUp()
{
    Testumgebung::SetUp();
    DatenbankBereitstellen();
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

void DatenbankTestumgebung::DatenbankBereitstellen()
{
    Installation::DatenbankAnlegen(Datenbankdatei());
}

void StammdatenTestumgebung::DatenbankBereitstellen()
{
    // The upgrade runs once per test process; each test gets a copy of its result.
    static QTemporaryDir vorlagenordner;
    // Leaving the lambda closes db, so this connection is gone when the template is copied; the
    // folder is declared first because the lambda writes into it.
    static const QString vorlage = [] {
        const QString datei = vorlagenordner.filePath(QStringLiteral("Stamm.mdb"));
        Installation::DatenbankAnlegen(datei);
        Datenbankverbindung db(datei);
        DatenbankKonvertieren(db);
        return datei;
    }();
    ASSERT_TRUE(QFile::copy(vorlage, Datenbankdatei()));
    QFile(Datenbankdatei()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
