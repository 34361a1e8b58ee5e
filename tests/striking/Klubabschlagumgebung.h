#pragma once

#include "Clubabschlagzeuge.h"
#include "DatenbankTestumgebung.h"

#include <QTimer>
#include <functional>

// The current schema in a program folder whose path holds a blank ("Brief tauben"), with the
// association 12/34, the club-striking port 3 and `ClubAbsPfad` naming the stand-in, which lies in
// "PLOVA CLUB-Abschlag" under the program folder.
class Klubabschlagumgebung : public StammdatenTestumgebung
{
protected:
    void DatenbankBereitstellen() override;
    void SetUp() override;

    // The hand-over folder and a file in it.
    QString Übergabe(const QString& name = {}) const;

    // Runs `prüfen` on every pass of the event loop while `aktion` runs: it sees what a wait
    // with events sees.
    static void Beobachten(const std::function<void()>& aktion,
                           const std::function<void()>& prüfen);

    Clubabschlagzeuge zeuge{
        ordner.filePath(QStringLiteral("Brief tauben/PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe"))};
};
