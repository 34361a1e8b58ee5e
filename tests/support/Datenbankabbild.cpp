/*
 * Turns a database's schema and rows into text that tests can compare, and keeps its contents in
 * memory to restore later. The queries fix their order and turn NULL into text, so that a missing
 * value cannot swallow the rest of a line. Datenbankstand uses the same backup routine in both
 * directions.
 */
#include "Datenbankabbild.h"

#include "Datenbankverbindung.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The main database of `von` written over that of `nach`.
void Kopieren(sqlite3* nach, sqlite3* von)
{
    sqlite3_backup* kopie = sqlite3_backup_init(nach, "main", von, "main");
    ASSERT_NE(kopie, nullptr) << sqlite3_errmsg(nach);
    // With -1 all pages are copied in one step; finish comes before the check so that the backup
    // is released on failure too.
    const int schritt = sqlite3_backup_step(kopie, -1);
    sqlite3_backup_finish(kopie);
    EXPECT_EQ(schritt, SQLITE_DONE) << sqlite3_errmsg(nach);
}

} // namespace

QStringList SchemaAbbild(Datenbankverbindung& datenbank)
{
    QStringList abbild;
    // SQLite's automatic indexes have no SQL text; without ifnull their whole line would be NULL.
    auto liste = datenbank.Abfrage(
        "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY name");
    for (; !liste.Ende(); liste.ZumNächsten())
        abbild.append(liste.Wert(0).toString());
    return abbild;
}

QStringList ZeilenAbbild(Datenbankverbindung& datenbank, const QString& tabelle)
{
    QStringList abbild;
    // Row 3 of a table T with the values 1 and NULL becomes "T: 3|1|NULL"; the table must have a
    // rowid.
    QStringList werte{"rowid"};
    for (const Feldinfo& feld : datenbank.Felder(tabelle))
        werte.append(QStringLiteral("quote(%1)").arg(Bezeichner(feld.name)));
    auto zeilen = datenbank.Abfrage(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                        .arg(werte.join(" || '|' || "), Bezeichner(tabelle)));
    for (; !zeilen.Ende(); zeilen.ZumNächsten())
        abbild.append(tabelle + ": " + zeilen.Wert(0).toString());
    return abbild;
}

QStringList ZeilenAbbild(Datenbankverbindung& datenbank)
{
    QStringList abbild;
    for (const QString& tabelle : datenbank.Tabellen())
        abbild += ZeilenAbbild(datenbank, tabelle);
    return abbild;
}

QString Spaltenwerte(Datenbankverbindung& datenbank, const QString& tabelle, const QString& feld)
{
    // group_concat skips NULL, but quote first makes it the text NULL, so missing values keep
    // their place in the list.
    return datenbank
        .Einzelwert(QStringLiteral("SELECT group_concat(w, ',') FROM (SELECT quote(%1) AS w FROM "
                                   "%2 ORDER BY rowid)")
                        .arg(Bezeichner(feld), Bezeichner(tabelle)))
        .toString();
}

QString Felderabbild(Datenbankverbindung& datenbank, const QString& tabelle)
{
    QStringList felder;
    auto zeilen = datenbank.Abfrage(
        "SELECT name || ' ' || type || iif(pk, ' key', '') || ifnull('=' || dflt_value, '') "
        "FROM pragma_table_info(?) ORDER BY cid",
        {tabelle});
    for (; !zeilen.Ende(); zeilen.ZumNächsten())
        felder.append(zeilen.Wert(0).toString());
    return felder.join(QStringLiteral(", "));
}

Datenbankstand::Datenbankstand(Datenbankverbindung& datenbank) : m_datenbank(datenbank)
{
    EXPECT_EQ(sqlite3_open(":memory:", &m_kopie), SQLITE_OK);
    Kopieren(m_kopie, datenbank.Handle());
}

Datenbankstand::~Datenbankstand()
{
    sqlite3_close(m_kopie);
}

// Replaces schema and rows alike. SQLite refuses the backup while the target connection has a
// transaction open, so running queries must be finished first.
void Datenbankstand::Zurücksetzen()
{
    Kopieren(m_datenbank.Handle(), m_kopie);
}
