/*
 * Fills and reads the clock, stake and race tables for tests on the race data of a fancier. The
 * inserting helpers take the key columns as arguments and further fields as a list, and the
 * reading helpers turn rows into sorted text, so that a test can compare a whole table section at
 * once. Setting up the base environment comes first, since the helpers work on its database.
 */
#include "Zuechterflugdatenumgebung.h"

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Testverband.h"
#include "Zuechterflugdaten.h"

void Zuechterflugdatenumgebung::SetUp()
{
    Reiseplantestumgebung::SetUp();
    // The clock tolerance in seconds; tests that expect no question depend on it.
    Testverband(*Datenbank).Einfügen(QStringLiteral("RV"), {{"Uhrenkontrolle", 30}});
}

void Zuechterflugdatenumgebung::Uhr(int flug, qint32 züchter, int nummer, const QDateTime& gestellt,
                                    const QDateTime& kontrolle, const QTime& schlag,
                                    const Felder& weitere)
{
    // Transponder and Faktor are written only when passed in weitere. The strike is a time of day,
    // stored on the fixed date 1899-12-30.
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("Uhren"),
                  Felder{{"Flugnummer", flug},
                         {"ZüchterID", züchter},
                         {"Uhrnummer", nummer},
                         {"Gestellt", gestellt},
                         {"Kontrolle", kontrolle},
                         {"Kontrollschlag", QDateTime(QDate(1899, 12, 30), schlag)}} +
                      weitere);
}

void Zuechterflugdatenumgebung::Einsatzzeile(int flug, qint32 züchter, int spiel,
                                             const Felder& felder)
{
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("Geldsätze"),
                  Felder{{"Flugnummer", flug}, {"ZüchterID", züchter}, {"SpielNr", spiel}} +
                      felder);
}

QStringList Zuechterflugdatenumgebung::Uhren(int flug, qint32 züchter) const
{
    // Appending an empty string makes the database return each date as text, so the stored form is
    // compared.
    return Zeilen(*Datenbank,
                  QStringLiteral("SELECT Uhrnummer,Gestellt||'',Kontrolle||'',Kontrollschlag||'',"
                                 "transponder,Faktor FROM Uhren WHERE Flugnummer=? AND "
                                 "ZüchterID=? ORDER BY Uhrnummer"),
                  {flug, züchter});
}

QStringList Zuechterflugdatenumgebung::Geldsätze(int flug, qint32 züchter) const
{
    QStringList zeilen;
    Datensatzgruppe rs = Datenbank->Abfrage(QStringLiteral("SELECT * FROM Geldsätze WHERE "
                                                           "Flugnummer=? AND ZüchterID=? "
                                                           "ORDER BY SpielNr"),
                                            {flug, züchter});
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QString zeile = QStringLiteral("Spiel %1:").arg(rs.Wert("SpielNr").toInt());
        // Zero pools are left out, but the row still yields its "Spiel 2:" prefix, so a leftover
        // all-zero row shows up.
        for (const char* feld : Züchterflugdaten::Geldfeldnamen()) {
            const QVariant wert = rs.Wert(feld);
            if (wert.isNull() || wert.toDouble() != 0)
                zeile += QStringLiteral(" %1=%2").arg(QString::fromLatin1(feld), wert.toString());
        }
        zeilen << zeile;
    }
    return zeilen;
}

QVariant Zuechterflugdatenumgebung::Gesetzt(int flug, qint32 züchter) const
{
    // Returned as a QVariant so that callers can tell null from a stored 0.
    return Datenbank->Einzelwert(
        QStringLiteral("SELECT TGesetzt FROM Züchterflugdaten WHERE Flugnummer=? AND ZüchterID=?"),
        {flug, züchter});
}
