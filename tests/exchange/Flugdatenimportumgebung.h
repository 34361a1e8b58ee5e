#pragma once

#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "Zeitdienst.h"

// The small association of the flight-data import's tests: race 1 of 9 May 2026 and Jörg
// Weiß, the records written by hand (CP850 names), and the fixture per dialect.

inline const QByteArray Version = "***Version 1.00 Revision 0 - 20.05.2026";
// Race 1, released 09.05.2026 at 07:30 from Reims.
inline const QByteArray Kopf = "0"
                               "0905260730"
                               "0000"
                               "Reims               "
                               "Champagne           "
                               "49151230"
                               "04021230"
                               "012-2023";
// Jörg Weiß (club 1, fancier 7) with two pigeons set; the name in CP850.
inline const QByteArray Jörg = "101007002J\x94rg Wei\xe1           5101234507123456101000042";
// His clock set 1: set 08.05. 18:30:00, checked 09.05. 20:15:10, control strike 20:15:42.
inline const QByteArray Uhr1 = "2010071080518300009052015422015101";
inline const QByteArray Ohne = QByteArray(52, '0');

// A pigeon record of fancier `schlüssel`: the ring of twelve characters (marker, year,
// federation, running number), sex, clock, arrival "ddmmhhnnss" and from position 31 on `rest`.
inline QByteArray Taube(const QByteArray& schlüssel, const QByteArray& ring,
                        const QByteArray& geschlecht, char uhr, const QByteArray& ankunft,
                        const QByteArray& rest = Ohne + "0A1B2C3D4E")
{
    return "3" + schlüssel + ring + geschlecht + uhr + ankunft + rest;
}

inline const QByteArray Folgeflug = "5"
                                    "160526"
                                    "M\xfchlhausen          "
                                    "SO"
                                    "51023400"
                                    "10283000"
                                    "012-2023 ";

class Flugdatenimporttest : public Austauschtest
{
protected:
    void SetUp() override
    {
        Austauschtest::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 20), QTime(10, 0), Qt::UTC));
        ProgrammIni.File(Pfad(QStringLiteral("Brevolux.ini")));
        Testverband v(*Datenbank);
        v.Verein(1, QStringLiteral("Heimatliebe"));
        v.Verein(100, QStringLiteral("Fremde"));
        const qint32 reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        v.Flug(1, reims, QDateTime(QDate(2026, 5, 9), QTime(7, 30), Qt::UTC),
               {{"Art", 0}, {"Medaille", 2}});
        jörg = v.Züchter(1, 7, QStringLiteral("Jörg Weiß"),
                         {{"KV", 12}, {"RV", 3}, {"Breite", 51012345}, {"Länge", 7123456}});
        AktFlugnummer = 1;
    }

    // Writes the lines (each ended by CR LF) as a file of that name and imports it.
    bool Import(const QList<QByteArray>& zeilen,
                const QString& name = QStringLiteral("W012031926_0017.D00"))
    {
        QByteArray inhalt;
        for (const QByteArray& zeile : zeilen)
            inhalt += zeile + "\r\n";
        return FlugdatenImportieren(*Datenbank, Datei(name, inhalt), *dialekt);
    }

    // A file of Jörg's block with these records after his clock record.
    bool Block(const QList<QByteArray>& sätze)
    {
        return Import(QList<QByteArray>{Version, Kopf, Jörg, Uhr1} + sätze);
    }

    QStringList Abfrage(const QString& sql) { return Zeilen(*Datenbank, sql); }

    Testhauptfenster hauptfenster;
    qint32 jörg = 0;
    const Importdialekt* dialekt = &Wdialekt();
};

// What the flight-data file W and the transfer files of remote and club striking share: each
// case runs in every dialect.
class Dialekttest : public Flugdatenimporttest,
                    public testing::WithParamInterface<const Importdialekt*>
{
protected:
    void SetUp() override
    {
        Flugdatenimporttest::SetUp();
        dialekt = GetParam();
    }

    // The progress reported: none in the club striking's dialect.
    QList<int> Läufe(const QList<int>& läufe) const
    {
        return dialekt->lauftext.isEmpty() ? QList<int>() : läufe;
    }
};

inline std::string Dialektname(const testing::TestParamInfo<const Importdialekt*>& info)
{
    return info.param == &Wdialekt()              ? "W"
           : info.param == &Fernabschlagdialekt() ? "Fernabschlag"
                                                  : "Clubabschlag";
}

inline const QString Fremdfrage =
    QStringLiteral("RegV- oder RV-Nummer im Dateinamen der ausgewählten Datei\r\nstimmt nicht mit "
                   "RegV- oder RV-Nummer in den Stammdaten überein!\r\nMöchten Sie, daß die "
                   "Flugdaten fremder Züchter übernommen werden?");
inline const QString Reihenfolge = QStringLiteral("Falsche Reihenfolge der Datensätze!");
