#include "Datenbankdatei.h"

#include "Dateioperationen.h"
#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

struct Freigeben
{
    void operator()(sqlite3_stmt* anweisung) const { sqlite3_finalize(anweisung); }
};
using Vorbereitet = std::unique_ptr<sqlite3_stmt, Freigeben>;

Vorbereitet vorbereiten(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* anweisung = nullptr;
    const int ergebnis = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()),
                                            &anweisung, nullptr);
    if (ergebnis != SQLITE_OK) {
        sqlite3_finalize(anweisung);
        DatenbankfehlerWerfen(db, ergebnis);
    }
    return Vorbereitet(anweisung);
}

// Whether the rows with keys from `ab` on can be read: the first step gives a row or the end.
bool lesbarAb(sqlite3_stmt* lesen, qint64 ab)
{
    sqlite3_reset(lesen);
    sqlite3_bind_int64(lesen, 1, ab);
    const int ergebnis = sqlite3_step(lesen);
    return ergebnis == SQLITE_ROW || ergebnis == SQLITE_DONE;
}

// After a damaged stretch that begins behind the key `schlecht`: the first key from which the
// rows can be read again, found by probing further and further ahead and then narrowing the
// gap down; nullopt when nothing behind it can be read.
std::optional<qint64> weiterAb(sqlite3_stmt* lesen, qint64 schlecht)
{
    constexpr qint64 größter = std::numeric_limits<qint64>::max();
    const qint64 basis = schlecht;
    qint64 gut = 0;
    for (qint64 schritt = 1;; schritt *= 2) {
        if (basis > größter - schritt)
            return std::nullopt;
        if (lesbarAb(lesen, basis + schritt)) {
            gut = basis + schritt;
            break;
        }
        schlecht = basis + schritt;
        if (schritt > größter / 2)
            return std::nullopt;
    }
    while (gut - schlecht > 1) {
        const qint64 mitte = schlecht + (gut - schlecht) / 2;
        if (lesbarAb(lesen, mitte))
            gut = mitte;
        else
            schlecht = mitte;
    }
    return gut;
}

// Copies every row of the table that can be read; false when some could not.
bool zeilenKopieren(sqlite3* alt, sqlite3* neu, const QString& tabelle)
{
    const QString name = Bezeichner(tabelle);
    Vorbereitet lesen = vorbereiten(
        alt, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(name));
    const int spalten = sqlite3_column_count(lesen.get());
    QStringList felder{QStringLiteral("rowid")};
    for (int i = 1; i < spalten; ++i)
        felder.append(Bezeichner(QString::fromUtf8(sqlite3_column_name(lesen.get(), i))));
    Vorbereitet schreiben = vorbereiten(
        neu, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(name, felder.join(QLatin1Char(',')),
                      QStringList(spalten, QStringLiteral("?")).join(QLatin1Char(','))));
    bool vollständig = true;
    qint64 ab = std::numeric_limits<qint64>::min();
    for (;;) {
        sqlite3_reset(lesen.get());
        sqlite3_bind_int64(lesen.get(), 1, ab);
        std::optional<qint64> zuletzt;
        int ergebnis;
        while ((ergebnis = sqlite3_step(lesen.get())) == SQLITE_ROW) {
            zuletzt = sqlite3_column_int64(lesen.get(), 0);
            for (int i = 0; i < spalten; ++i)
                sqlite3_bind_value(schreiben.get(), i + 1, sqlite3_column_value(lesen.get(), i));
            const int geschrieben = sqlite3_step(schreiben.get());
            sqlite3_reset(schreiben.get());
            // Damaged values that break a rule of the table are as lost as unreadable ones.
            if ((geschrieben & 0xff) == SQLITE_CONSTRAINT)
                vollständig = false;
            else if (geschrieben != SQLITE_DONE)
                DatenbankfehlerWerfen(neu, geschrieben);
        }
        if (ergebnis == SQLITE_DONE)
            return vollständig;
        vollständig = false;
        // SQLite gives no keys below 1 unless told to; a scan that failed at once resumes there.
        const auto weiter = weiterAb(lesen.get(), zuletzt.value_or(qMax<qint64>(ab, 0)));
        if (!weiter)
            return false;
        ab = *weiter;
    }
}

// The counters go on where they stood, so that no key is given twice. A damaged list of
// counters is read as far as it goes; the others then go on from the highest key copied.
void zählerÜbernehmen(Datenbankverbindung& alt, Datenbankverbindung& neu)
{
    try {
        auto zähler = alt.Abfrage(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        for (; !zähler.Ende(); zähler.ZumNächsten()) {
            const QVariantList werte{zähler.Wert(0), zähler.Wert(1)};
            if (neu.Ausführen(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?2) "
                                             "WHERE name=?1"),
                              werte) == 0)
                neu.Ausführen(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                                             "VALUES (?1, ?2)"),
                              werte);
        }
    } catch (const Fehler&) {
    }
}

} // namespace

namespace Datenbankdatei {

QStringList Begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-journal"), pfad + QStringLiteral("-wal"),
            pfad + QStringLiteral("-shm")};
}

bool Intakt(const QString& pfad, Prüfung prüfung)
{
    try {
        // Opening reads the table definitions already.
        Datenbankverbindung datenbank(pfad);
        const qint64 länge =
            datenbank.Einzelwert(QStringLiteral("PRAGMA page_count")).toLongLong() *
            datenbank.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong();
        if (länge != QFileInfo(pfad).size())
            return false;
        return prüfung == Prüfung::Öffnen ||
               datenbank.Einzelwert(QStringLiteral("PRAGMA integrity_check")).toString() ==
                   QLatin1String("ok");
    } catch (const Fehler&) {
        return false;
    }
}

void Komprimieren(const QString& quelle, const QString& ziel)
{
    DateiEntfernen(ziel);
    Datenbankverbindung datenbank(quelle);
    datenbank.Ausführen(QStringLiteral("VACUUM INTO ?"), {ziel});
}

QStringList NeuAufbauen(const QString& quelle, const QString& ziel)
{
    Datenbankverbindung alt(quelle);
    struct Eintrag
    {
        QString art, name, sql;
    };
    QList<Eintrag> schema;
    auto liste = alt.Abfrage(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (; !liste.Ende(); liste.ZumNächsten())
        schema.append(
            {liste.Wert(0).toString(), liste.Wert(1).toString(), liste.Wert(2).toString()});
    liste.Schließen();

    DateiEntfernen(ziel);
    QStringList unvollständig;
    try {
        auto neu = Datenbankverbindung::Anlegen(ziel);
        // Rows whose related rows were lost are kept all the same.
        neu->Ausführen(QStringLiteral("PRAGMA foreign_keys=OFF"));
        Transaktion transaktion(*neu);
        for (const Eintrag& eintrag : schema)
            if (eintrag.art == QLatin1String("table"))
                neu->Ausführen(eintrag.sql);
        for (const Eintrag& eintrag : schema)
            if (eintrag.art == QLatin1String("table") &&
                !zeilenKopieren(alt.Handle(), neu->Handle(), eintrag.name))
                unvollständig.append(eintrag.name);
        zählerÜbernehmen(alt, *neu);
        // Indexes, triggers and views after the rows, as a load into a new file does.
        for (const Eintrag& eintrag : schema)
            if (eintrag.art != QLatin1String("table"))
                neu->Ausführen(eintrag.sql);
        transaktion.Bestätigen();
    } catch (...) {
        QFile::remove(ziel);
        throw;
    }
    return unvollständig;
}

} // namespace Datenbankdatei
