#include "Ringantenne.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "ERingLesen.h"
#include "Fehler.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Ringblock.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QThread>

QString LetzteRingInfo;
bool OhneErfolgsmeldung = false;
bool RingUeberschreiben = false;

namespace {

using namespace Plova;

const QString PrüfenESA = QStringLiteral("\nPrüfen Sie die Kommunikation zur ESA.");

constexpr int Echogrenze = 500;
constexpr int Lesegrenze = 500;
constexpr int Schreibgrenze = 5000;

void Status(const QString& text)
{
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->StatusTextSetzen(text);
}

// One attempt of a read; a serial error fails it as silence would.
Ringantenne::Antennenantwort Leseversuch(Plovaverbindung& verbindung)
{
    try {
        if (verbindung.PortComm)
            verbindung.PortComm->Input(); // what waited belongs to no reply of this attempt
        return Ringantenne::Austausch(verbindung, BefehlRingLesen, {});
    } catch (const Fehler& fehler) {
        FehlerProtokollierenAbweisungZeigen(fehler);
        return {{}, true};
    }
}

// The check-byte path of a read: the control unit names the ring that failed twice, which is
// then erased. The unit's query closes the link, so it is opened again for the next attempt
// whatever the query found.
void FehlerhaftenRingLöschen(Plovaverbindung& verbindung)
{
    // A failure here is passed over: the next attempt meets it again and counts it.
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        const QByteArray ring = ERingLesen(verbindung);
        if (verbindung.PlovaPortOeffnen() && !ring.isEmpty())
            RingInfoLoeschen(verbindung);
    });
}

// After a write: the pause, then the control read. True when it confirms `soll`.
bool Kontrolllesen(Plovaverbindung& verbindung, const QString& soll, quint8& ergebnis,
                   QString& gelesen)
{
    Status(QStringLiteral("Ringinformation wird zur Kontrolle gelesen...  "));
    Ringantenne::Pause(verbindung, 1000);
    ergebnis = RingInfoLesen(verbindung, gelesen);
    return ergebnis == Ringantenne::Gelesen && gelesen == soll;
}

void Erfolg(Plovaverbindung& verbindung, Datenbankverbindung& db, const QString& gelesen,
            Sanduhr& sanduhr)
{
    const QByteArray ring = ERingLesen(verbindung);
    if (ring.size() >= 8) {
        // The first pigeon whose electronic ring begins with the unit's eight characters.
        db.Ausführen(QStringLiteral("UPDATE Tauben SET RingInfo=? WHERE ID=(SELECT ID FROM Tauben "
                                    "WHERE substr(ERing, 1, 8)=? COLLATE NOCASE ORDER BY ID "
                                    "LIMIT 1)"),
                     {gelesen, QString::fromLatin1(ring.left(8))});
    }
    LetzteRingInfo = gelesen;
    sanduhr.Freigeben();
    if (OhneErfolgsmeldung)
        Ringantenne::Pause(verbindung, 400);
    else
        MsgBox(QStringLiteral("Ring wurde erfolgreich beschrieben."), vbInformation);
}

// Three writes acknowledged, none confirmed: by the last control result.
void Kontrollfehler(Plovaverbindung& verbindung, quint8 ergebnis, Sanduhr& sanduhr)
{
    sanduhr.Freigeben();
    switch (ergebnis) {
    case Ringantenne::Gelesen:
    case Ringantenne::Prüffehler:
        MsgBox(QStringLiteral("Kontrollfehler beim Beschreiben des Ringes!"), vbCritical);
        RingInfoLoeschen(verbindung);
        break;
    case Ringantenne::Leer:
        MsgBox(QStringLiteral("Kontrollfehler beim Beschreiben des Ringes!"), vbCritical);
        break;
    default:
        MsgBox(QStringLiteral("Die geschriebene Information konnte aufgrund eines Fehlers nicht "
                              "geprüft werden!"),
               vbCritical);
        break;
    }
}

void Schreibfehler(Sanduhr& sanduhr)
{
    sanduhr.Freigeben();
    MsgBox(QStringLiteral("Fehler beim Beschreiben des Ringes!"), vbCritical);
}

} // namespace

namespace Ringantenne {

Antennenantwort Austausch(Plovaverbindung& verbindung, quint8 befehl, const QByteArray& daten)
{
    const QByteArray befehlsbyte(1, Byte(befehl));
    verbindung.Senden(befehlsbyte);
    // The echo wait serves no events; it ends at the first read of exactly the command byte.
    verbindung.Wartebeginn.Starten();
    while (verbindung.Lesen() != befehlsbyte && !verbindung.Abgelaufen(Echogrenze)) {
    }
    verbindung.Senden('1' + daten + EOT);
    verbindung.Wartebeginn.Starten();
    const int grenze = befehl == BefehlRingLesen ? Lesegrenze : Schreibgrenze;
    Antennenantwort antwort;
    qsizetype vorher = 0;
    while (!antwort.text.endsWith(EOT)) {
        antwort.text += verbindung.Lesen();
        if (antwort.text.size() == vorher && verbindung.Abgelaufen(grenze)) {
            antwort.zeitüberschreitung = true;
            return antwort;
        }
        vorher = antwort.text.size();
        QCoreApplication::processEvents();
    }
    // The echo may have come after the echo wait: positions count from the command byte.
    if (!antwort.text.startsWith(befehlsbyte))
        antwort.text.prepend(befehlsbyte);
    return antwort;
}

void Pause(Plovaverbindung& verbindung, int millisekunden)
{
    const int dauer = Zeitdienst::Dauer(millisekunden);
    const Zeitdienst::Stoppuhr uhr;
    for (qint64 rest = dauer; rest > 0; rest = dauer - uhr.Vergangen()) {
        SerielleSchnittstelle* comm = verbindung.PortComm;
        if (comm && comm->PortOpen() && comm->InBufferCount() == 0)
            comm->EingabeAbwarten(static_cast<int>(std::min<qint64>(rest, 5)));
        else
            QThread::msleep(1);
    }
}

} // namespace Ringantenne

quint8 RingInfoLesen(Plovaverbindung& verbindung, QString& text)
{
    using namespace Ringantenne;
    for (int zähler = 0;; ++zähler) {
        const bool letzter = zähler == 2;
        const Antennenantwort antwort = Leseversuch(verbindung);
        if (antwort.zeitüberschreitung) {
            if (letzter)
                return Zeitüberschreitung;
            continue;
        }
        const QByteArray& r = antwort.text;
        if (r.size() <= 3) {
            // Counted as a malformed reply, so that three such replies end the read.
            if (letzter)
                return Fehlerhaft;
            continue;
        }
        if (r.at(2) == '/')
            return NichtBeschreibbar;
        if (r.at(1) != '1' || r.at(2) != '1' || r.size() != 20) {
            if (letzter)
                return Fehlerhaft;
            continue;
        }
        const QByteArray draht = r.mid(3, 16);
        text = QString::fromLatin1(draht);
        if (draht == Ringblockcodec::LeererText)
            return Leer;
        Ringblock block{};
        HexTextZuBytes(draht, block);
        if (!RingblockGültig(block)) {
            if (letzter)
                return Prüffehler;
            if (zähler == 1)
                FehlerhaftenRingLöschen(verbindung);
            continue;
        }
        text = Ringinformationstext(block);
        return Gelesen;
    }
}

void RingBeschreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, int code, qint64 nummer)
{
    const QByteArray draht = RingblockText(RingblockKodieren(code, nummer));
    const QString soll = Ringinformationstext(code, nummer);
    Sanduhr sanduhr;
    for (int zähler = 0;; ++zähler) {
        const bool letzter = zähler == 2;
        Status(QStringLiteral("Ring wird beschrieben...  "));
        const Ringantenne::Antennenantwort antwort =
            Ringantenne::Austausch(verbindung, BefehlRingSchreiben, draht);
        if (antwort.zeitüberschreitung) {
            sanduhr.Freigeben();
            MsgBox(QStringLiteral("Zeitüberschreitung beim Beschreiben des Ringes!") + PrüfenESA,
                   vbExclamation);
            return;
        }
        const QByteArray& r = antwort.text;
        if (r.size() <= 3) {
            if (!letzter)
                continue;
            sanduhr.Freigeben();
            MsgBox(QStringLiteral("Kommunikationsfehler ist aufgetreten!") + PrüfenESA,
                   vbExclamation);
            RingInfoLoeschen(verbindung);
            return;
        }
        const auto status = static_cast<quint8>(r.at(2));
        quint8 ergebnis = 0;
        QString gelesen;
        if (status == '/') {
            if (Kontrolllesen(verbindung, soll, ergebnis, gelesen))
                return Erfolg(verbindung, db, gelesen, sanduhr);
            if (letzter)
                return Kontrollfehler(verbindung, ergebnis, sanduhr);
        } else if (status == '1') {
            // The antenna asks for the frame again: that counts, so that it cannot ask for ever.
            if (letzter)
                return Schreibfehler(sanduhr);
        } else if (letzter) {
            if (Kontrolllesen(verbindung, soll, ergebnis, gelesen))
                return Erfolg(verbindung, db, gelesen, sanduhr);
            // "0" and letters leave a damaged block; the digits 2 to 9, and what lies below "0",
            // leave the ring as it was.
            if (status == '0' || status > '9')
                RingInfoLoeschen(verbindung);
            return Schreibfehler(sanduhr);
        }
    }
}

void RingInfoLoeschen(Plovaverbindung& verbindung)
{
    // An erase passes every failure over: the caller goes on as before.
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        Ringantenne::Austausch(verbindung, BefehlRingSchreiben, Ringblockcodec::LeererText);
    });
}
