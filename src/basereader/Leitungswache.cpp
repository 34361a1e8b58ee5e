/*
 * Works out the next state of one line and the actions due from a copy of the line, touching
 * neither port nor window. An event that a state has no use for returns the line unchanged and no
 * actions. The regular path leads from the call through the key and the pause to the read, after
 * which the line starts again with an empty buffer.
 */
#include "Leitungswache.h"

#include "Plovabefehle.h"

namespace Leitungswache {

bool EmpfangLesen(Zustand zustand)
{
    return zustand != Zustand::Aktiv;
}

Wechsel Schritt(const Leitung& leitung, Ereignis ereignis, const QByteArray& empfangen,
                bool lesenLaeuft, const QString& status, quint8 maske)
{
    Wechsel ü{leitung, {}};
    Aktionen& a = ü.aktionen;
    switch (leitung.zustand) {
    case Zustand::Wartend:
        // Only the call alone wakes the line; anything else is dropped.
        if (ereignis == Ereignis::Empfang && empfangen == QByteArray(1, Plova::Byte(Plova::Ruf))) {
            a.wecken = true;
            a.status = QStringLiteral("Verbindung zum Bediengerät wird hergestellt...");
            a.intervall = 5000;
            ü.leitung = {Zustand::Geweckt, {}};
        }
        break;
    case Zustand::Geweckt:
        if (ereignis == Ereignis::Takt) {
            a.trennen = true;
            ü.leitung = {};
        } else if (ereignis == Ereignis::Empfang) {
            ü.leitung.puffer += empfangen;
            // The search covers the whole buffer, since mark and key may arrive in separate
            // events. With the mark at index 2, byte 3 is the key: 0x5A under a mask of 0x0F gives
            // the link byte 0x55.
            const qsizetype antwort = ü.leitung.puffer.indexOf(Plova::Byte(Plova::Antwort));
            if (antwort < 0)
                break;
            // The key as the last character: the link byte stays as it was.
            if (antwort + 1 < ü.leitung.puffer.size())
                a.xorByte = static_cast<quint8>(ü.leitung.puffer[antwort + 1]) ^ maske;
            a.pauseStarten = true;
            ü.leitung.zustand = Zustand::Bestaetigen;
        }
        break;
    case Zustand::Bestaetigen:
        // Ticks during the pause change nothing: one key, at most one confirmation.
        if (ereignis == Ereignis::Takt)
            break;
        // The buffer still holds what came with the key, so a request sent before the pause began
        // counts too.
        ü.leitung.puffer += empfangen;
        if (ereignis != Ereignis::PauseVorbei)
            break;
        if (ü.leitung.puffer.contains(Plova::Byte(Plova::Bestaetigungsanfrage))) {
            a.bestätigen = true;
            a.status = Aktivtext;
            a.intervall = 1000;
        } else {
            a.status = QStringLiteral("<PC-Kommunikation> einstellen !");
            a.intervall = 5000;
        }
        ü.leitung.zustand = Zustand::Aktiv;
        break;
    case Zustand::Aktiv:
        if (ereignis != Ereignis::Takt)
            break;
        if (!lesenLaeuft) {
            a.auslesen = true;
            a.trennen = true;
            ü.leitung = {};
        } else if (status == Aktivtext) {
            // Only the plain active text is replaced, so the hint to set the device to PC
            // communication stays visible.
            a.status = QStringLiteral("Verbindung aktiv. Warte auf freie Leitung...");
        }
        break;
    }
    return ü;
}

} // namespace Leitungswache
