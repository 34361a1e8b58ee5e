#pragma once

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Listeninhalt.h"
#include "Testhauptfenster.h"
#include "VerbandsorteImportieren.h"

#include <QListWidget>
#include <QStringList>

// A main window that records the tag at each list reload.
class Ladeaufzeichnung : public Testhauptfenster
{
public:
    void Liste_laden() override { neuGeladen << tag; }
    QStringList neuGeladen;
};

// The federation's release sites as the program keeps them.
class Verbandsortumgebung : public StammdatenTestumgebung
{
protected:
    // The small federation file imported: 6 sites, 4 of them certified.
    void KleineListe()
    {
        TestdatenKopieren(QStringLiteral("verbandsorte/vorte-klein.mdb"), Datei("VORTE.MDB"));
        VerbandsorteImportieren(*Datenbank, Datei("VORTE.MDB"));
    }

    static qint32 Verbandsort(const QString& name, const QString& platz, qint32 länge,
                              qint32 breite, bool zertifiziert, const QVariant& verbandsID)
    {
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, "
                                            "Breite, Zertifiziert, VerbandsID) VALUES (?, ?, ?, ?, "
                                            "?, ?)"),
                             {name, platz, länge, breite, zertifiziert, verbandsID});
        return static_cast<qint32>(Datenbank->LetzteEingefügteID());
    }

    // Name, Platz, VID, Länge, Breite of every own site, by ID.
    static QStringList Orte()
    {
        QStringList orte;
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT Name, Platz, VID, Länge, Breite FROM Orte ORDER BY ID"));
        for (; !rs.Ende(); rs.ZumNächsten()) {
            QStringList felder;
            for (const char* feld : {"Name", "Platz", "VID", "Länge", "Breite"})
                felder << rs.Wert(feld).toString();
            orte << felder.join(QLatin1Char('|'));
        }
        return orte;
    }

    Ladeaufzeichnung hauptfenster;
};

// The lines of the small federation file in the order of the names.
inline const QString bordeauxZeile = QStringLiteral(
    "       Bordeaux            Gironde                   -00°57'34,0\"  44°50'21,0\"");
inline const QString bruggeZeile = QStringLiteral(
    "* 2210 Brügge              West-Vlaanderen            03°13'29,0\"  51°12'45,0\"");
inline const QString nordheimZeile = QStringLiteral(
    "       Nordheim Bahnhof Wes                           04°28'45,6\"  51°01'23,4\"");
inline const QString ölmühleZeile = QStringLiteral(
    "* 0990 Ölmühle             Grüne Aue – Straße 5       08°12'34,5\"  50°23'45,6\"");
inline const QString reimsZeile = QStringLiteral(
    "* 4711 Reims               Champagne-Ardenne Ville C  04°02'12,3\"  49°15'12,3\"");
inline const QString würzburgZeile = QStringLiteral(
    "* 1203 Würzburg            Unterfranken, Parkplatz S  09°56'00,0\"  49°47'40,0\"");
