/*
 * Builds the surroundings for tests that talk to a terminal: short waits, a program ini that names
 * the port, the registered serial control and a started simulator at the other end of the line.
 * Tests call Terminal() again for a fresh partner and Empfangen() to see what reached it.
 */
#include "Taurisumgebung.h"

#include "Globale.h"
#include "Programmschnittstelle.h"
#include "Zeitdienst.h"

void Taurisumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    Zeitdienst::WartefaktorSetzen(Wartefaktor);
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    TaurisCOM(QString::number(Port));
    CommSetzen(&comm);
    hauptfenster.statustext = QStringLiteral("Bereit");
    Terminal();
}

Terminalsimulator::Daten Taurisumgebung::Besitzerdaten()
{
    Terminalsimulator::Daten daten;
    daten.kv = 12;
    daten.rv = 5;
    daten.verein = 7;
    daten.zNr = 23;
    daten.tauben = {Beispielcode()};
    return daten;
}

Terminalsimulator& Taurisumgebung::Terminal(const Terminalsimulator::Daten& daten)
{
    // The old simulator goes before its line is replaced, so references from earlier calls are
    // dead afterwards.
    terminal.reset();
    // A fresh line: nothing of an earlier case is left on it, and a hung-up one is replaced.
    terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(Port).Master());
    terminal->DatenSetzen(daten);
    terminal->Starten();
    return *terminal;
}

void Taurisumgebung::TaurisCOM(const QString& wert)
{
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"), wert);
}

QByteArray Taurisumgebung::Empfangen(int anzahl)
{
    EXPECT_TRUE(terminal->AufEmpfangWarten(anzahl)) << terminal->Empfangen().toHex().toStdString();
    // Normally runs into its time limit, so the result is ignored.
    terminal->AufEmpfangWarten(anzahl + 1, 50);
    return terminal->Empfangen();
}

QByteArray Beispielcode()
{
    return Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
}
