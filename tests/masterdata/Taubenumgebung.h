#pragma once

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Globale.h"
#include "Testverband.h"

#include <QStringList>

// Two fanciers of two clubs, the first one current, and the pigeon dialog's presets as at
// program start.
class Taubenumgebung : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler Nord"));
        v.Verein(7, QStringLiteral("Zukunft"));
        hier = v.Züchter(3, 12, QStringLiteral("Müller, Hans"));
        dort = v.Züchter(7, 1, QStringLiteral("Weber"));
        AktZüchterID = hier;
        Zurücksetzen();
    }

    void TearDown() override
    {
        Zurücksetzen();
        AktZüchterID = 0;
        StammdatenTestumgebung::TearDown();
    }

    static void Zurücksetzen()
    {
        LetztesLand = 0;
        LetzterJahrgang.clear();
        LetzterVerband.clear();
        TaubeFormOffen = false;
    }

    qint32 Taube(qint32 züchter, const QString& land, int jahrgang, int verband, qint32 lfdNr,
                 const Felder& weitere = {})
    {
        return Testverband(*Datenbank).Taube(züchter, land, jahrgang, verband, lfdNr, weitere);
    }

    // The fancier's pigeons as "Land Verband Jahrgang LfdNr Geschlecht ERing" ("null" for a
    // Null field), by country and running number.
    QStringList Tauben(qint32 züchter) const
    {
        QStringList zeilen;
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT Land, Verband, Jahrgang, LfdNr, Geschlecht, ERing FROM Tauben "
                           "WHERE ZüchterID=? ORDER BY Land, LfdNr"),
            {züchter});
        for (; !rs.Ende(); rs.ZumNächsten()) {
            QStringList teile;
            for (const char* feld : {"Land", "Verband", "Jahrgang", "LfdNr", "Geschlecht", "ERing"})
                teile << (rs.Wert(feld).isNull() ? QStringLiteral("null")
                                                 : rs.Wert(feld).toString());
            zeilen << teile.join(QLatin1Char(' '));
        }
        return zeilen;
    }

    // The running number of the pigeon with this ID, -1 when there is none.
    qint64 LfdNr(qint32 id) const
    {
        const QVariant wert =
            Datenbank->Einzelwert(QStringLiteral("SELECT LfdNr FROM Tauben WHERE ID=?"), {id});
        return wert.isNull() ? -1 : wert.toLongLong();
    }

    qint32 hier = 0;
    qint32 dort = 0;
};
