/*
 * Keeps the losses of a repair in a table inside the database itself, so that they can be told
 * later. Schreiben replaces the table, Ungemeldet reads the rows whose flag is still 0, Meldung
 * turns such a list into the text for the clerk, and Gemeldet then sets the flag. The rows stay
 * after that, so Vorhanden remains true until Entfernen drops the table.
 */
#include "Reparaturvermerk.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"

#include <QStringList>

namespace Reparaturvermerk {

const QString Tabelle = QStringLiteral("Reparaturvermerk");

// Drops and creates the table anew, so no row of an earlier mark mixes with the new ones. With an
// empty list the table is still made: Vorhanden is then true although Ungemeldet yields nothing.
void Schreiben(Datenbankverbindung& db, const QList<Datenbankdatei::Verlust>& verluste)
{
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Tabelle));
    db.Ausführen(QStringLiteral("CREATE TABLE %1 (Tabelle TEXT, Fehlend INTEGER, Gesamt INTEGER, "
                                "Gemeldet INTEGER NOT NULL DEFAULT 0)")
                     .arg(Tabelle));
    for (const Datenbankdatei::Verlust& verlust : verluste) {
        // An earlier mark that the damage reached is no table of the clerk's.
        if (verlust.tabelle.compare(Tabelle, Qt::CaseInsensitive) == 0)
            continue;
        // Gemeldet is left to its default 0, untold. An unknown count goes in as an empty
        // QVariant, which Ungemeldet reads back as an empty optional.
        db.Ausführen(QStringLiteral("INSERT INTO %1 (Tabelle, Fehlend, Gesamt) VALUES (?, ?, ?)")
                         .arg(Tabelle),
                     {verlust.tabelle, verlust.fehlend ? QVariant(*verlust.fehlend) : QVariant(),
                      verlust.gesamt ? QVariant(*verlust.gesamt) : QVariant()});
    }
    // Comes after the last insert, so that a mark with only some of its losses is not confirmed.
    transaktion.Bestätigen();
}

bool Vorhanden(Datenbankverbindung& db)
{
    try {
        return db.Einzelwert(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                            "type='table' AND name=?"),
                             {Tabelle})
                   .toInt() > 0;
    } catch (const Fehler&) {
        return false;
    }
}

QList<Datenbankdatei::Verlust> Ungemeldet(Datenbankverbindung& db)
{
    QList<Datenbankdatei::Verlust> verluste;
    // Without the table the query below would fail; no mark simply means nothing to tell.
    if (!Vorhanden(db))
        return verluste;
    // The rowid order is the order in which Schreiben inserted the losses.
    auto zeilen = db.Abfrage(QStringLiteral("SELECT Tabelle, Fehlend, Gesamt FROM %1 WHERE "
                                            "Gemeldet = 0 ORDER BY rowid")
                                 .arg(Tabelle));
    const auto zahl = [](const QVariant& wert) {
        return wert.isNull() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
    };
    for (; !zeilen.Ende(); zeilen.ZumNächsten())
        verluste.append({zeilen.Wert(0).toString(), zahl(zeilen.Wert(1)), zahl(zeilen.Wert(2))});
    return verluste;
}

void Gemeldet(Datenbankverbindung& db)
{
    db.Ausführen(QStringLiteral("UPDATE %1 SET Gemeldet = 1 WHERE Gemeldet = 0").arg(Tabelle));
}

void Entfernen(Datenbankverbindung& db)
{
    db.Ausführen(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Tabelle));
}

QString Meldung(const QList<Datenbankdatei::Verlust>& verluste)
{
    QStringList tabellen;
    // A loss of 3 out of 120 rows in "Kunden" becomes "Kunden (3 von 120 fehlen)"; without a known
    // number the name stands alone.
    for (const Datenbankdatei::Verlust& verlust : verluste)
        tabellen.append(verlust.fehlend ? QStringLiteral("%1 (%2 von %3 fehlen)")
                                              .arg(verlust.tabelle)
                                              .arg(*verlust.fehlend)
                                              .arg(*verlust.gesamt)
                                        : verlust.tabelle);
    return QStringLiteral("Die Datenbank war beschädigt. Nicht alle Datensätze der Tabellen %1 "
                          "konnten gelesen werden; der Stand vor der Reparatur liegt in "
                          "\"Copy.mdb\".")
        .arg(tabellen.join(QStringLiteral(", ")));
}

} // namespace Reparaturvermerk
