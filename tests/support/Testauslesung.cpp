/*
 * Inserts staged read-outs straight into the intermediate tables through the one connection given
 * to the class. Control-unit rows and clock records go in as the caller spells them. A terminal
 * read-out is assembled first: each pigeon's record is built from its row in `Tauben`, the records
 * are joined into one byte block, and the flight list and the two counts are derived on the way.
 * The pigeon rows must therefore exist before a terminal read-out is staged.
 */
#include "Testauslesung.h"

#include "Datenbankverbindung.h"
#include "TaurisRingcode.h"

void Testauslesung::Bediengerät(const Plovazeile& zeile)
{
    m_db.Ausführen(
        QStringLiteral("INSERT INTO PlovaDaten (ZüchterID, Ring, Uhrzeit, Tag, OrtsID, "
                       "Wettdaten, Status, transponder) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {zeile.züchter, zeile.ring, zeile.uhrzeit, zeile.tag, zeile.ortsID, zeile.wettdaten,
         zeile.status, zeile.transponder});
}

void Testauslesung::Uhr(qint32 züchter, const QString& gestellt, const QString& kontrolle,
                        const QString& kontrollschlag, const QString& transponder)
{
    m_db.Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID, UhrGestellt, UhrKontrolle, "
                                  "UhrKontrollschlag, transponder) VALUES (?, ?, ?, ?, ?)"),
                   {züchter, gestellt, kontrolle, kontrollschlag, transponder});
}

QByteArray Testauslesung::Terminalsatz(const Satz& satz, bool lang)
{
    const Terminalsatzvariante form = Satzvariante(!lang);
    Datensatzgruppe taube =
        m_db.Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ID=?"), {satz.taube});
    // In the short form byte 7 is already the flight, so only the first 7 bytes of the assignment
    // record are kept.
    QByteArray bytes = Zuordnungssatz(taube).left(lang ? ZuordnungssatzLänge : 7);
    bytes.resize(form.länge, '\0');
    const int d = form.versatz;
    // With the long form's offset of 8 the flight lands in byte 15 and the stakes in bytes 20 to
    // 38, which fills the 39 bytes; with offset 0 they are byte 7 and bytes 12 to 30 of 31.
    bytes[d + 7] = static_cast<char>(satz.flug);
    // A day needs only the low five bits, so the top bit is free for the flag: day 15 with it set
    // is 0x8F.
    bytes[d + 8] = static_cast<char>(satz.tag | (satz.geheimzahl ? 0x80 : 0));
    bytes[d + 9] = static_cast<char>(satz.stunde);
    bytes[d + 10] = static_cast<char>(satz.minute);
    bytes[d + 11] = static_cast<char>(satz.sekunde);
    // Bytes beyond the nineteenth are dropped, and missing ones stay zero from the resize above.
    for (int i = 0; i < 19 && i < satz.wetten.size(); ++i)
        bytes[d + 12 + i] = satz.wetten.at(i);
    return bytes;
}

void Testauslesung::Terminal(const Terminalzeile& zeile)
{
    QByteArray sätze;
    QString flugIDs;
    int konstatiert = 0;
    for (const Satz& satz : zeile.sätze) {
        sätze += Terminalsatz(satz, zeile.lang);
        // Three digits and a blank give every entry the same width, so the search below matches
        // whole entries only: flights 1, 2, 1 yield "001 002 ".
        const QString flug = QStringLiteral("%1 ").arg(satz.flug, 3, 10, QLatin1Char('0'));
        if (!flugIDs.contains(flug))
            flugIDs += flug;
        konstatiert += satz.tag != 0 ? 1 : 0;
    }
    m_db.Ausführen(
        QStringLiteral("INSERT INTO TaurisDaten (ZüchterID, UhrNr, Gestellt, Kontrolle, "
                       "Kontrollschlag, Taubenflugdaten, FlugIDs, Gesetzt, Konstatiert, Version) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {zeile.züchter, zeile.uhrNr, zeile.gestellt, zeile.kontrolle, zeile.kontrollschlag, sätze,
         flugIDs, static_cast<int>(zeile.sätze.size()), konstatiert,
         Satzvariante(!zeile.lang).version});
}
