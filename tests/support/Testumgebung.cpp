/*
 * Gives each test a clean start: the guard resets the global hooks, then the fixture's setup puts
 * a temporary program folder, scripted dialogs and short waits in their place. The setup relies on
 * the guard having run before it, which holds because the guard is a member of the fixture. The
 * free functions below read, write, copy and damage files for the tests and turn a thrown error
 * into its number.
 */
#include "Testumgebung.h"

#include "Aussenprogramm.h"
#include "Einstellungsdatei.h"
#include "Fehler.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "Programmschnittstelle.h"
#include "Prozesse.h"
#include "Testeingriffe.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"

#include <QFile>

Eingriffsschutz::Eingriffsschutz()
{
    Zurücksetzen();
}

Eingriffsschutz::~Eingriffsschutz()
{
    Zurücksetzen();
}

void Eingriffsschutz::Zurücksetzen()
{
    Testeingriffe::Setzen({});
    Testeingriffe::WertSetzen({});
    Zeitdienst::JetztSetzen(std::nullopt);
    Zeitdienst::TaktSetzen(std::nullopt);
    Zeitdienst::WartefaktorSetzen(1.0);
    Zeitdienst::WartenBeobachten({});
    DialogdienstSetzen(nullptr);
    DateidialogOrdnerSetzen(QString());
    HauptfensterSetzen(nullptr);
    Portzuordnung::ZuordnungSetzen({});
    Portzuordnung::PortlisteSetzen({});
    CommSetzen(nullptr);
    WechsellaufwerkSetzen(nullptr);
    ProgrammIni.File(QString());
    VersionenIni.File(QString());
    Einstellungsdatei::Zurücksetzen();
    Außenprogramm::ÖffnerSetzen({});
    Prozesse::EingrenzenAuf(QString());
}

void Testumgebung::SetUp()
{
    ASSERT_TRUE(ordner.isValid());
    Programmordner::Setzen(ordner.path());
    dialoge = std::make_shared<SkriptDialogdienst>();
    DialogdienstSetzen(dialoge);
    Zeitdienst::WartefaktorSetzen(0.01);
    Prozesse::EingrenzenAuf(ordner.path());
}

QString Testumgebung::Datei(const QString& name) const
{
    return Programmordner::Datei(name);
}

long FehlerBei(const std::function<void()>& aktion)
{
    // Only a Fehler is caught; any other exception passes through to the caller.
    try {
        aktion();
    } catch (const Fehler& fehler) {
        return fehler.Nummer();
    }
    return 0;
}

QByteArray Hexbytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QString Testdaten(const QString& name)
{
    return QStringLiteral(BREVOLUX_TESTDATEN "/") + name;
}

void TestdatenKopieren(const QString& name, const QString& ziel)
{
    // QFile::copy refuses to overwrite, so a file already there has to go first.
    QFile::remove(ziel);
    if (!QFile::copy(Testdaten(name), ziel))
        ADD_FAILURE() << "cannot copy " << name.toStdString() << " to " << ziel.toStdString();
    // The copy takes over the permissions of its source, which would leave it read-only when the
    // test data are.
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray Dateiinhalt(const QString& pfad)
{
    QFile datei(pfad);
    // An unreadable file and an empty one give the same result, so a caller that must tell them
    // apart has to check for the file itself.
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

void DateiSchreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile datei(pfad);
    // A failed assertion leaves only this function; the calling test runs on unless it checks for
    // the failure.
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    ASSERT_EQ(datei.write(bytes), bytes.size());
}

void Durchgangsdatei(const QString& ziel, const char* gerät)
{
    // The link itself carries the name ending in ".neu", so opening that name for writing reaches
    // the device. Linking fails when the name is already taken.
    ASSERT_TRUE(QFile::link(QString::fromLatin1(gerät), ziel + QStringLiteral(".neu"))) << gerät;
}

QByteArray BeschädigteVerbandsdatei()
{
    QByteArray datei = Dateiinhalt(Testdaten(QStringLiteral("verbandsorte/vorte-2000.mdb")));
    // Page 31 holds rows of the table; the count is the word at 12.
    datei[31 * 4096 + 12] = '\xff';
    datei[31 * 4096 + 13] = '\xff';
    return datei;
}
