#include "Befehlstestumgebung.h"

#include "Datenbankumbau.h"
#include "Globale.h"
#include "Installation.h"
#include "Mindestversion.h"

#include <QGuiApplication>

void Befehlstestumgebung::SetUp()
{
    Plovatestumgebung::SetUp();
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                            QStringLiteral("1"));
    VersionenIni.File(Datei(QStringLiteral("Versionen.ini")));
    VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Steuergerät,
                             QStringLiteral("5.04"));
    VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Uhr, QStringLiteral("1.5"));
    const QString datei = Datei(QStringLiteral("Stamm.mdb"));
    Installation::DatenbankAnlegen(datei);
    db = std::make_unique<Datenbankverbindung>(datei);
    DatenbankKonvertieren(*db);
    hauptfenster.statustext = QStringLiteral("Bereit");
}

void Befehlstestumgebung::TearDown()
{
    gerät.reset();
    db.reset();
    Plovatestumgebung::TearDown();
}

QByteArray Befehlstestumgebung::Befehle(std::initializer_list<QByteArray> befehle) const
{
    QByteArray bytes;
    for (const QByteArray& befehl : befehle)
        bytes += Freischaltbytes() + befehl;
    return bytes;
}

void Befehlstestumgebung::Aufgeräumt()
{
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_TRUE(hauptfenster.freigegeben);
    EXPECT_EQ(hauptfenster.statustext, QStringLiteral("Bereit"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The link reports its own failures while it waits, inside the step.
    for (const auto& meldung : dialoge->meldungen) {
        if (!meldung.text.contains(QStringLiteral("Freischalten")) &&
            !meldung.text.contains(QStringLiteral("Verbindung zum PLOVA"))) {
            EXPECT_FALSE(meldung.beschäftigt) << meldung.text.toStdString();
        }
    }
}
