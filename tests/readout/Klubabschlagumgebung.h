#pragma once

#include "Clubabschlagzeuge.h"
#include "Datenbank.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Lesetestumgebung.h"
#include "Programmordner.h"
#include "Zeitdienst.h"

#include <QDir>

// The club-striking steps of a reading session against the stand-in of the club-striking
// program: the program folder holds a blank, the association is 12/34, the club unit's port is
// a pseudo-terminal of its own.
class Klubabschlagumgebung : public Lesetestumgebung
{
protected:
    static constexpr int KlubPort = 4;

    void DatenbankBereitstellen() override
    {
        ASSERT_TRUE(QDir().mkpath(Programm()));
        Programmordner::Setzen(Programm());
        StammdatenTestumgebung::DatenbankBereitstellen();
    }

    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        // The program's waits (11 s after the start, 5 s for a request) at a quarter.
        Zeitdienst::WartefaktorSetzen(0.25);
        ASSERT_TRUE(zeuge.Angelegt());
        Einstellen("ClubAbsPfad", zeuge.Pfad());
        Einstellen("ClubaCOM", QString::number(KlubPort));
        Einstellen("Klubabschlag_Funkuhr", QStringLiteral("1"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
        verband->Einfügen(QStringLiteral("RV"), {{QStringLiteral("KVNr"), 12},
                                                 {QStringLiteral("RVNr"), 34},
                                                 {QStringLiteral("Name"), "RV Test"}});
        ports.Anschließen(KlubPort);
    }

    void TearDown() override
    {
        KlubabschlagModus = false;
        Lesetestumgebung::TearDown();
    }

    QString Programm() const { return ordner.filePath(QStringLiteral("Brief tauben")); }
    QString Übergabe(const QString& name) const
    {
        return Programm() + QStringLiteral("/Clubabschlag/") + name;
    }

    // The program started for the read-out, its start request answered.
    void Starten()
    {
        Klubabschlaglesen::Starten(*Datenbank, anzeige, true);
        ASSERT_TRUE(zeuge.AufträgeErledigt());
        ASSERT_EQ(zeuge.Erledigt(), QStringList{"open.port"});
    }

    Clubabschlagzeuge zeuge{
        ordner.filePath(QStringLiteral("Brief tauben/PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe"))};
};
