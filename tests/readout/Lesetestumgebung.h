#pragma once

#include "Bediengeraetsimulator.h"
#include "DatenbankTestumgebung.h"
#include "Leseaufzeichnung.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "Terminalsimulator.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"

#include <functional>
#include <memory>

class QWidget;

// A flight record of 69 characters: ring, arrival, day, stakes of "0", site code, nominations
// of "0", status.
QByteArray Flugsatz(const char* ring, const char* zeit, const char* tag, char status,
                    const char* ortsID = "0009");

// For Clubabschlagzeuge::FremdesEnde in a reading window's test: the stand-in of the club
// program ended all the same; the test fails, and the clerk closes the window (Esc).
std::function<void(const QString&)> FremdesEndeSchließt(QWidget& fenster);

// The database with a club and the fancier 05 007 "Adler" (KV 123, RV 4), the program ini, the
// control unit on COM2 and the terminal on COM3 as simulators on pseudo-terminals, the
// program's serial control registered, the main window a recording double. The link's waits
// run at half their length.
class Lesetestumgebung : public StammdatenTestumgebung
{
protected:
    using Daten = Bediengerätsimulator::Daten;
    using Störung = Bediengerätsimulator::Störung;
    using Schritt = Bediengerätsimulator::Schritt;
    using Art = Bediengerätsimulator::Störungsart;

    static constexpr int PlovaPort = 2;
    static constexpr int TaurisPort = 3;

    void SetUp() override;
    void TearDown() override;

    static void Einstellen(const char* schlüssel, const QString& wert);

    // A fresh unit on `port` with the fancier's number, clock records of a current unit and the
    // records given; `ändern` changes the data before it starts.
    Bediengerätsimulator& Gerät(const QList<QByteArray>& flugdaten,
                                const std::function<void(Daten&)>& ändern = {},
                                std::initializer_list<Störung> störungen = {},
                                int port = PlovaPort);
    // A fresh terminal of the fancier with the records given.
    Terminalsimulator& Terminal(const QList<Terminalsimulator::Flugsatz>& sätze);
    // The fancier's pigeon D 24 123 <lfdNr> with the electronic ring "0000000<lfdNr>FF", and
    // its terminal record: race 1, day 18, arrival 10:00:00.
    Terminalsimulator::Flugsatz Terminaltaube(int lfdNr);

    // Reads the unit on the program's link, the port opened as in polling mode.
    void Auslesen(bool jungtauben = false);

    QStringList PlovaZeilen();
    // Stages a clocked record of the fancier's unit and/or one terminal read-out of his.
    void Stagen(bool plova, bool tauris);
    // The real-time window's federation at 18:00 of 18.05.2024: its RV with prize percentage,
    // the release site Hannover and the races `flüge` released there at 07:00.
    void Echtzeitflüge(std::initializer_list<int> flüge);

    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    Testhauptfenster hauptfenster;
    std::unique_ptr<Testverband> verband;
    std::unique_ptr<Bediengerätsimulator> gerät;
    std::unique_ptr<Terminalsimulator> terminal;
    Leseaufzeichnung anzeige;
    Uhrreferenz referenz;
    qint32 züchter = 0;
};

// The reading test set-up with "now" on 25.05.2024 14:03:07 and the fancier's pigeons 1 and 2,
// whose electronic rings are "00000001FF" and "00000002FF".
class Taubentestumgebung : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 25), QTime(14, 3, 7)));
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
    }
};
