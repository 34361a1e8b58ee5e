/*
 * Prepares the folder, settings and association row that the club-striking tests start from, and
 * lets them watch a wait from inside. The program folder is set before the database is provided,
 * and the settings follow once the base set-up is done.
 */
#include "Klubabschlagumgebung.h"

#include "Datenbank.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Testverband.h"

#include <QDir>

void Klubabschlagumgebung::DatenbankBereitstellen()
{
    // The blank is deliberate: it has to survive the command line.
    const QString programmordner = ordner.filePath(QStringLiteral("Brief tauben"));
    ASSERT_TRUE(QDir().mkpath(programmordner));
    Programmordner::Setzen(programmordner);
    StammdatenTestumgebung::DatenbankBereitstellen();
}

void Klubabschlagumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    ASSERT_TRUE(zeuge.Angelegt());
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ClubAbsPfad"),
                            zeuge.Pfad());
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ClubaCOM"),
                            QStringLiteral("3"));
    // Removes what the base may have entered, leaving 12/34 as the only association.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("RV"), {{QStringLiteral("KVNr"), 12},
                                         {QStringLiteral("RVNr"), 34},
                                         {QStringLiteral("Name"), "RV Test"}});
}

// Only builds the path; nothing is created.
QString Klubabschlagumgebung::Übergabe(const QString& name) const
{
    const QString ordner = Datei(QStringLiteral("Clubabschlag"));
    return name.isEmpty() ? ordner : ordner + QLatin1Char('/') + name;
}

void Klubabschlagumgebung::Beobachten(const std::function<void()>& aktion,
                                      const std::function<void()>& prüfen)
{
    QTimer takt;
    // An interval of 0 fires on every pass of the event loop. If `aktion` never lets events run,
    // `prüfen` is not called at all.
    takt.setInterval(0);
    QObject::connect(&takt, &QTimer::timeout, prüfen);
    takt.start();
    aktion();
    takt.stop();
}
