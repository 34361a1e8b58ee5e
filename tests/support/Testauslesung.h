#pragma once

#include "Zwischendaten.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Datenbankverbindung;

// Staged read-outs for tests, written as the readers write them (Zwischendaten): control-unit
// rows, clock records, and terminal read-outs whose records carry a pigeon's ring built with
// the ring codec's encoder.
class Testauslesung
{
public:
    explicit Testauslesung(Datenbankverbindung& db) : m_db(db) {}

    // A row of `PlovaDaten`.
    struct Plovazeile
    {
        qint32 züchter = 0;
        QString ring;
        QString status = Zwischendaten::Konstatiert;
        QString tag = QStringLiteral("15");
        QString uhrzeit = QStringLiteral("123000");
        QString wettdaten = Zwischendaten::KeineWettdaten;
        QString ortsID = QStringLiteral("0001");
        QString transponder;
    };
    void Bediengerät(const Plovazeile& zeile);

    // A clock record of `TmpUhr` (texts as the readers write them).
    void Uhr(qint32 züchter, const QString& gestellt, const QString& kontrolle,
             const QString& kontrollschlag, const QString& transponder = {});

    // One pigeon record of a terminal read-out.
    struct Satz
    {
        qint32 taube = 0; // the `Tauben` row whose ring the record carries
        quint8 flug = 1;
        quint8 tag = 0; // day of the arrival, 0 = none
        bool geheimzahl = false;
        quint8 stunde = 0, minute = 0, sekunde = 0;
        QByteArray wetten; // the 19 bytes of nominations and stakes, zeros where missing
    };
    // The record's bytes: long (39, the ring code in bytes 0 to 14, data from byte 8) or short
    // (31, data from byte 0, so that bytes 7 to 9 are flight, day and hour).
    QByteArray Terminalsatz(const Satz& satz, bool lang = true);

    // A row of `TaurisDaten`: one terminal read-out.
    struct Terminalzeile
    {
        qint32 züchter = 0;
        int uhrNr = 1;
        QString gestellt = QStringLiteral("14.05.26 06:00:00");
        QString kontrolle = QStringLiteral("16.05.26 18:00:00");
        QString kontrollschlag = QStringLiteral("18:00:05");
        QList<Satz> sätze;
        bool lang = true;
    };
    void Terminal(const Terminalzeile& zeile);

private:
    Datenbankverbindung& m_db;
};
