#include "Plovatestumgebung.h"

#include "Globale.h"
#include "Plovaprotokoll.h"
#include "Programmschnittstelle.h"
#include "Zeitdienst.h"

const Plovavariante Plovatestumgebung::Varianten[2] = {
    {"Status0_Versatz48", '0', 'R', 48, 0xA5},
    {"StatusZ_Versatz43", 'Z', '#', 43, 0x3C},
};

void Plovatestumgebung::SetUp()
{
    SeriellTestumgebung::SetUp();
    Zeitdienst::WartefaktorSetzen(Wartefaktor);
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                            QString::number(Port));
    ProgrammIni.LongValue(Plovaprotokoll::Abschnitt, Plovaprotokoll::Zeichenversatz,
                          GetParam().zeichenversatz);
    ProgrammIni.LongValue(Plovaprotokoll::Abschnitt, Plovaprotokoll::Verbindungsmaske,
                          GetParam().verbindungsmaske);
    ports.Anschließen(Port);
    CommSetzen(&comm);
}

Bediengerätsimulator& Plovatestumgebung::Gerät(std::initializer_list<Störung> störungen,
                                               const std::function<void(Daten&)>& ändern)
{
    gerät.reset();
    // The old line's number may go to another process at once: the serial class must not
    // keep its lock on that name.
    comm.PortOpenSetzen(false);
    // A fresh line: nothing of an earlier case is left on it, and a hung-up one is replaced.
    gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(Port).Master());
    Daten daten;
    daten.statuszeichen = GetParam().statuszeichen;
    daten.eringVorzeichen = GetParam().eringVorzeichen;
    daten.zeichenversatz = GetParam().zeichenversatz;
    daten.verbindungsmaske = GetParam().verbindungsmaske;
    if (ändern)
        ändern(daten);
    gerät->DatenSetzen(daten);
    for (const Störung& störung : störungen)
        gerät->StörungHinzufügen(störung);
    gerät->Starten();
    return *gerät;
}

void Plovatestumgebung::Öffnen()
{
    ASSERT_TRUE(verbindung.PlovaPortOeffnen());
}

QByteArray Plovatestumgebung::Empfangen(int anzahl)
{
    EXPECT_TRUE(gerät->AufEmpfangWarten(anzahl)) << gerät->Empfangen().toHex().toStdString();
    gerät->AufEmpfangWarten(anzahl + 1, 50);
    return gerät->Empfangen();
}

QByteArray Plovatestumgebung::Verbindungstext()
{
    return QByteArrayLiteral("18.05.202407:30:05"); // the simulator's clock
}

QByteArray Plovatestumgebung::Handantwort() const
{
    // Per character: its code less the offset, bits 0 to 3 spread over four 18-bit words.
    return GetParam().zeichenversatz == 48 ? QByteArrayLiteral("228110B96420A3409026")
                                           : QByteArrayLiteral("1D7EE291751DDCB2BA12");
}

QByteArray Plovatestumgebung::Freischaltbytes() const
{
    return QByteArrayLiteral("\xF7\xE9") + Handantwort();
}
