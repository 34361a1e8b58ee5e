/*
 * Checks and composes the certification number of a race manager and reads and writes the stored
 * rows. The text helpers work on box contents alone, with the current date passed in. The database
 * functions share one row reader, so a single row and the full list yield equal entries.
 */
#include "Flugleiter.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"

namespace Flugleiter {

namespace {

Eintrag Lesen(const Datensatzgruppe& rs)
{
    return {static_cast<qint32>(rs.Zahl("ID")), rs.Wert("Nummer").toString(),
            rs.Wert("FLName").toString()};
}

} // namespace

QString NummerfeldText(const QString& nummer)
{
    // toInt gives 0 for text that is no number, so "abc" becomes "1" just like "0" or a blank;
    // "007" stays as typed.
    return nummer.trimmed().isEmpty() || nummer.toInt() == 0 ? QStringLiteral("1") : nummer;
}

bool JahrGültig(const QString& jahr, const QDate& heute)
{
    bool zahl = false;
    const int wert = jahr.toInt(&zahl);
    // The length test rejects "02024", which toInt would read as 2024.
    return jahr.size() == 4 && zahl && wert >= ErstesJahr && wert <= heute.year();
}

QString Jahresmeldung(const QDate& heute)
{
    return QStringLiteral("Bitte geben Sie das Zertifizierungsjahr (%1 - %2) ein!")
        .arg(ErstesJahr)
        .arg(heute.year(), 4, 10, QLatin1Char('0'));
}

QString Zertifizierungsnummer(const QString& nummer, const QString& jahr)
{
    // The widths are minimums: 7 is padded to 007, while 1234 stays 1234.
    return QStringLiteral("%1-%2")
        .arg(nummer.toInt(), 3, 10, QLatin1Char('0'))
        .arg(jahr.toInt(), 4, 10, QLatin1Char('0'));
}

std::optional<Eintrag> Laden(Datenbankverbindung& db, qint32 id)
{
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Flugleiter WHERE ID=?"), {id});
    if (rs.Ende())
        return std::nullopt;
    return Lesen(rs);
}

QList<Eintrag> Alle(Datenbankverbindung& db)
{
    QList<Eintrag> alle;
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Flugleiter ORDER BY ID"));
    for (; !rs.Ende(); rs.ZumNächsten())
        alle.append(Lesen(rs));
    return alle;
}

QString Auswahltext(const Eintrag& eintrag)
{
    return eintrag.nummer + QStringLiteral(" (") + eintrag.name + QLatin1Char(')');
}

std::optional<qint32> MitNummer(Datenbankverbindung& db, const QString& nummer)
{
    const QVariant id = db.Einzelwert(
        QStringLiteral("SELECT ID FROM Flugleiter WHERE Nummer=? ORDER BY ID LIMIT 1"), {nummer});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

void Speichern(Datenbankverbindung& db, std::optional<qint32> id, const QString& nummer,
               const QString& name)
{
    Datensatzgruppe rs = id ? db.Abfrage(QStringLiteral("SELECT * FROM Flugleiter WHERE ID=?"),
                                         {*id}, Zugriff::Ändern)
                            : db.Tabelle(QStringLiteral("Flugleiter"));
    // A new row starts from the whole table; an existing one is fetched by ID first, and a missing
    // row throws here instead of being added silently.
    if (!id) {
        rs.Hinzufügen();
    } else {
        if (rs.Ende())
            throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
        rs.Bearbeiten();
    }
    rs.Setzen("Nummer", nummer);
    rs.Setzen("FLName", name);
    rs.Speichern();
}

} // namespace Flugleiter
