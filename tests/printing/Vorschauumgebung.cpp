/*
 * Points ProgrammIni at a test file and writes result pages into RV, Preisliste and Züchterzettel
 * through Datenbank. Pages and slips are inserted without clearing, so repeated calls add rows.
 */
#include "Vorschauumgebung.h"

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"

void Vorschauumgebung::SetUp()
{
    StammdatenTestumgebung::SetUp();
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
}

void Vorschauumgebung::RanglisteSpeichern(const QString& titel, const QStringList& seiten)
{
    // The UPDATE below changes existing rows and would store no title in an empty RV.
    if (Anzahl(*Datenbank, QStringLiteral("RV")) == 0)
        Datenbank->Ausführen(QStringLiteral("INSERT INTO RV (Name) VALUES ('RV Nord')"));
    Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Überschrift=?"), {titel});
    for (const QString& seite : seiten)
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES (?)"),
                             {seite});
}

void Vorschauumgebung::ZettelSpeichern(const QVariant& kopf1, const QString& zettel,
                                       const QStringList& köpfe)
{
    // Headings missing from köpfe go in as value()'s default, a null string.
    Datenbank->Ausführen(
        QStringLiteral(
            "INSERT INTO Züchterzettel (Kopf1, Kopf2, Kopf3, Kopf4, Zettel) VALUES (?,?,?,?,?)"),
        {kopf1, köpfe.value(0), köpfe.value(1), köpfe.value(2), zettel});
}
