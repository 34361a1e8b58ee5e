/*
 * Turns lists of field names and values into INSERT statements. The methods named after a kind of
 * row put their required fields first, append the caller's further ones and hand the list to the
 * general insert, which runs it and reads back the row's key. Tests build upwards: the keys
 * returned for fancier, pigeon and site are passed to the later calls that refer to them.
 */
#include "Testverband.h"

#include "Datenbankverbindung.h"

#include <QStringList>

qint64 Testverband::Einfügen(const QString& tabelle, const Felder& felder)
{
    QStringList namen;
    QVariantList werte;
    for (const auto& [name, wert] : felder) {
        namen << name;
        werte << wert;
    }
    // Two fields VNr and Name for Vereine give "INSERT INTO Vereine (VNr,Name) VALUES (?,?)".
    // Table and column names become part of the statement's text, while the values are bound in
    // the same order. At least one field is needed, since SQLite does not accept an empty column
    // list.
    m_db.Ausführen(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabelle, namen.join(u','),
                            QStringList(namen.size(), QStringLiteral("?")).join(u',')),
                   werte);
    // Has to follow the insert directly, as another insert on this connection would replace the
    // key.
    return m_db.LetzteEingefügteID();
}

void Testverband::Verein(int vnr, const QString& name)
{
    Einfügen(QStringLiteral("Vereine"), {{"VNr", vnr}, {"Name", name}});
}

qint32 Testverband::Züchter(int vnr, int znr, const QString& name, const Felder& weitere)
{
    // Further fields are appended and replace nothing: naming VNr, ZNr or Name again would list
    // that column twice.
    return static_cast<qint32>(Einfügen(
        QStringLiteral("Züchter"), Felder{{"VNr", vnr}, {"ZNr", znr}, {"Name", name}} + weitere));
}

qint32 Testverband::Taube(qint32 züchterID, const QString& land, int jahrgang, int verband,
                          qint32 lfdNr, const Felder& weitere)
{
    return static_cast<qint32>(Einfügen(QStringLiteral("Tauben"), Felder{{"ZüchterID", züchterID},
                                                                         {"Land", land},
                                                                         {"Jahrgang", jahrgang},
                                                                         {"Verband", verband},
                                                                         {"LfdNr", lfdNr}} +
                                                                      weitere));
}

qint32 Testverband::Ort(const QString& name, qint32 länge, qint32 breite, const Felder& weitere)
{
    return static_cast<qint32>(
        Einfügen(QStringLiteral("Orte"),
                 Felder{{"Name", name}, {"Länge", länge}, {"Breite", breite}} + weitere));
}

void Testverband::Flug(int nummer, qint32 ortID, const QDateTime& auflaß, const Felder& weitere)
{
    // The key of the new row is dropped here, because rows about a race refer to it by the number
    // the test chose.
    Einfügen(QStringLiteral("Flüge"),
             Felder{{"Nummer", nummer}, {"OrtID", ortID}, {"Auflaß", auflaß}} + weitere);
}

void Testverband::ZüchterImFlug(int flug, qint32 züchterID, int gesetzt)
{
    Einfügen(QStringLiteral("Züchterflugdaten"),
             {{"Flugnummer", flug}, {"ZüchterID", züchterID}, {"TGesetzt", gesetzt}});
}

void Testverband::TaubeImFlug(int flug, qint32 züchterID, qint32 taubenID, const Felder& weitere)
{
    Einfügen(QStringLiteral("Taubenflugdaten"),
             Felder{{"Flugnummer", flug}, {"ZüchterID", züchterID}, {"TaubenID", taubenID}} +
                 weitere);
}
