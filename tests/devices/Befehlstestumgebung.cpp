/*
 * Sets up and clears away what tests of the control unit's commands share: settings, minimum
 * versions and a fresh database. It also works out the bytes the simulator should receive, plain
 * or in direct mode, and checks the state the program must be in after a command.
 */
#include "Befehlstestumgebung.h"

#include "Datenbankumbau.h"
#include "Globale.h"
#include "Installation.h"
#include "Mindestversion.h"
#include "Plovabefehle.h"

#include <QFile>
#include <QGuiApplication>
#include <QTimer>

void Befehlstestumgebung::SetUp()
{
    Plovatestumgebung::SetUp();
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                            QStringLiteral("1"));
    // The file is set before the two versions are written, so that they land in the test's own
    // folder.
    VersionenIni.File(Datei(QStringLiteral("Versionen.ini")));
    VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Steuergerät,
                             QStringLiteral("5.04"));
    VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Uhr, QStringLiteral("1.5"));
    DatenbankAnlegen();
    hauptfenster.statustext = QStringLiteral("Bereit");
}

void Befehlstestumgebung::DatenbankAnlegen()
{
    const QString datei = Datei(QStringLiteral("Stamm.mdb"));
    // The connection is closed first, because an open file cannot be deleted on Windows.
    db.reset();
    QFile::remove(datei);
    Installation::DatenbankAnlegen(datei);
    db = std::make_unique<Datenbankverbindung>(datei);
    DatenbankKonvertieren(*db);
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

void Befehlstestumgebung::Direktmodus()
{
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("Direktmodus"),
                            QStringLiteral("1"));
    // Called while the dialog waits for the unit and serves events; dropped with the unit when
    // the case ends first.
    Bediengerätsimulator* eingesteckt = gerät.get();
    QTimer::singleShot(100, eingesteckt->Kontext(), [eingesteckt] { eingesteckt->Einstecken(); });
}

QByteArray Befehlstestumgebung::Direktbytes(const QByteArray& danach) const
{
    // Seed 0x5B with the variant's mask, worked out by hand.
    const quint8 verbindungsbyte = GetParam().verbindungsmaske == 0xA5 ? 0xFE : 0x67;
    QByteArray verwürfelt = Plova::Bestaetigungsrahmen + danach;
    for (char& zeichen : verwürfelt)
        zeichen = char(quint8(zeichen) ^ verbindungsbyte);
    return Plova::Weckrahmen + verwürfelt;
}

void Befehlstestumgebung::Aufgeräumt()
{
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_TRUE(hauptfenster.freigegeben);
    EXPECT_EQ(hauptfenster.statustext, QStringLiteral("Bereit"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The link reports its own failures while it waits, inside the step.
    for (const auto& meldung : dialoge->meldungen) {
        // Messages are recognised by their wording, so changing either text brings them under the
        // check.
        if (!meldung.text.contains(QStringLiteral("Freischalten")) &&
            !meldung.text.contains(QStringLiteral("Verbindung zum PLOVA"))) {
            EXPECT_FALSE(meldung.beschäftigt) << meldung.text.toStdString();
        }
    }
}
