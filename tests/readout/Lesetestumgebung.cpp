/*
 * Builds the bench on which the reading code runs against simulated devices: database, ini,
 * pseudo-terminal ports, serial control and one known fancier. After SetUp a test starts a unit
 * with Gerät or a terminal with Terminal, reads the unit with Auslesen and looks at the staged
 * rows with PlovaZeilen, or does without devices and puts rows in with Stagen. Simulators and
 * master data have to agree on the fancier, so his numbers recur in several methods.
 */
#include "Lesetestumgebung.h"

#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Plovaverbindung.h"
#include "Programmschnittstelle.h"
#include "TaurisRingcode.h"
#include "Testzeile.h"
#include "Zeitdienst.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The parts are joined as they come, so the caller has to pass full widths: 8 + 6 + 2 characters
// for ring, time and day, then 24 + 4 + 14 + 10 + 1, make 69.
QByteArray Flugsatz(const char* ring, const char* zeit, const char* tag, char status,
                    const char* ortsID)
{
    return QByteArray(ring) + zeit + tag + QByteArray(24, '0') + ortsID + QByteArray(14, ' ') +
           QByteArray(10, '0') + status;
}

std::function<void(const QString&)> FremdesEndeSchließt(QWidget& fenster)
{
    return [&fenster](const QString& text) {
        ADD_FAILURE() << text.toStdString();
        // Queued, so the key arrives only after the caller has returned to the event loop; with
        // the window as context, Qt drops the call if the window is gone by then.
        QMetaObject::invokeMethod(
            &fenster, [&fenster] { QTest::keyClick(&fenster, Qt::Key_Escape); },
            Qt::QueuedConnection);
    };
}

void Lesetestumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    Zeitdienst::WartefaktorSetzen(0.5);
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    Einstellen("PlovaCOM", QString::number(PlovaPort));
    Einstellen("TaurisCOM", QStringLiteral("na"));
    ports.Anschließen(PlovaPort);
    ports.Anschließen(TaurisPort);
    CommSetzen(&comm);
    verband = std::make_unique<Testverband>(*Datenbank);
    verband->Verein(5, QStringLiteral("Eigener"));
    züchter = verband->Züchter(5, 7, QStringLiteral("Adler"), {{"KV", 123}, {"RV", 4}});
    // Globals outlive a test, so a fancier or race set by the one before must not leak in.
    AktZüchterID = 0;
    AktFlugnummer = 0;
}

void Lesetestumgebung::TearDown()
{
    gerät.reset();
    terminal.reset();
    PlovaHolen().PortSchließen();
    // The serial control goes with the test: a test that opens no port must not find it.
    PlovaHolen().PortComm = nullptr;
    StammdatenTestumgebung::TearDown();
}

void Lesetestumgebung::Einstellen(const char* schlüssel, const QString& wert)
{
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QString::fromLatin1(schlüssel), wert);
}

Bediengerätsimulator& Lesetestumgebung::Gerät(const QList<QByteArray>& flugdaten,
                                              const std::function<void(Daten&)>& ändern,
                                              std::initializer_list<Störung> störungen, int port)
{
    // The old unit has to be gone before its port is connected again; the assignment below would
    // destroy it only after the new one is built.
    gerät.reset();
    comm.PortOpenSetzen(false);
    gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(port).Master());
    Daten daten;
    // KV 0123, RV 04, club 05 and fancier 007, the numbers SetUp stored for züchter. The clock
    // records have 14 digits each, day first: 17.05.2024 12:00:00, then 18.05.2024 06:00:00 and
    // 06:30:00.
    daten.züchternummer = "01230405007";
    daten.uhrenzeiten = "17052024120000"
                        "18052024060000"
                        "18052024063000";
    daten.flugdaten = flugdaten;
    // Runs after the defaults and the flight records are in place, so it can replace any of them.
    if (ändern)
        ändern(daten);
    gerät->DatenSetzen(daten);
    for (const Störung& störung : störungen)
        gerät->StörungHinzufügen(störung);
    gerät->Starten();
    return *gerät;
}

Terminalsimulator& Lesetestumgebung::Terminal(const QList<Terminalsimulator::Flugsatz>& sätze)
{
    terminal.reset();
    terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(TaurisPort).Master());
    Terminalsimulator::Daten daten;
    daten.kv = 123;
    daten.rv = 4;
    daten.verein = 5;
    daten.zNr = 7;
    daten.gestellt = QDateTime(QDate(2024, 5, 17), QTime(12, 0, 0));
    daten.kontrolle = QDateTime(QDate(2024, 5, 18), QTime(6, 0, 0));
    daten.kontrollschlag = QTime(6, 30, 0);
    daten.flugsätze = sätze;
    terminal->DatenSetzen(daten);
    terminal->Starten();
    return *terminal;
}

Terminalsimulator::Flugsatz Lesetestumgebung::Terminaltaube(int lfdNr)
{
    // Only one digit fits: 3 gives the ten characters 00000003FF, 10 would give eleven.
    const QString ring = QStringLiteral("0000000%1FF").arg(lfdNr);
    verband->Taube(züchter, "D", 24, 123, lfdNr, {{"ERing", ring}});
    Terminalsimulator::Flugsatz satz;
    satz.ring = Zuordnungssatz(Testzeile({{"Land", "D"},
                                          {"Jahrgang", 24},
                                          {"Verband", 123},
                                          {"LfdNr", lfdNr},
                                          {"Geschlecht", ""},
                                          {"ERing", ring}}));
    satz.flugnummer = 1;
    satz.tag = 18;
    satz.ankunft = QTime(10, 0, 0);
    return satz;
}

void Lesetestumgebung::Auslesen(bool jungtauben)
{
    // A failed assertion leaves just this method; the test itself goes on, with AktZüchterID
    // unchanged.
    ASSERT_TRUE(PlovaHolen().PlovaPortOeffnen());
    // The fancier read becomes the current one, as the session makes him.
    if (const auto gelesen = Bediengeraetlesen::PlovaBG_auslesen(
            *Datenbank, PlovaHolen(), anzeige, referenz, {jungtauben, std::nullopt}))
        AktZüchterID = *gelesen;
}

QStringList Lesetestumgebung::PlovaZeilen()
{
    return Zeilen(*Datenbank, QStringLiteral("SELECT Ring,Uhrzeit,Tag,OrtsID,Status,transponder "
                                             "FROM PlovaDaten ORDER BY Ring"));
}

void Lesetestumgebung::Echtzeitflüge(std::initializer_list<int> flüge)
{
    Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 18), QTime(18, 0, 0)));
    // The row inserted next is then the only one in RV.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM RV"));
    verband->Einfügen(QStringLiteral("RV"), {{QStringLiteral("KVNr"), 123},
                                             {QStringLiteral("RVNr"), 4},
                                             {QStringLiteral("Name"), "RV Test"},
                                             {QStringLiteral("ProzentPreise"), 50.0}});
    const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 9435000, 52000000);
    for (int flug : flüge)
        verband->Flug(flug, ort, QDateTime(QDate(2024, 5, 18), QTime(7, 0, 0)));
}

void Lesetestumgebung::Stagen(bool plova, bool tauris)
{
    // The 34 zeros are the 24 and the 10 of Flugsatz put into one column, and the ring has ten
    // characters here, with FF at its end.
    if (plova)
        Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,"
                                            "Tag,OrtsID,Wettdaten,Status,transponder) VALUES "
                                            "(?,'00000001FF','101010','18','0003',?,'!','')"),
                             {züchter, QString(34, u'0')});
    if (tauris)
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO TaurisDaten (ZüchterID,UhrNr,Gesetzt,Konstatiert) "
                           "VALUES (?,1,3,1)"),
            {züchter});
}
