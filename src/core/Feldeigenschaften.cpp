#include "Feldeigenschaften.h"

#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"

#include <QList>

namespace {

// A piece of SQL text: [anfang, ende).
struct Stück
{
    qsizetype anfang = 0;
    qsizetype ende = 0;
};

bool istZitat(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`' || c == u'[';
}

// The end of the quoted name or string that starts at `i` (a doubled quote stays inside).
qsizetype zitatEnde(QStringView sql, qsizetype i)
{
    const QChar schluss = sql[i] == u'[' ? QChar(u']') : sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != schluss)
            continue;
        if (schluss != u']' && j + 1 < sql.size() && sql[j + 1] == schluss) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return sql.size();
}

// The end of the bracket group that starts at `i`, quotes and inner brackets respected.
qsizetype klammerEnde(QStringView sql, qsizetype i)
{
    int tiefe = 0;
    while (i < sql.size()) {
        if (istZitat(sql[i])) {
            i = zitatEnde(sql, i);
            continue;
        }
        if (sql[i] == u'(')
            ++tiefe;
        else if (sql[i] == u')' && --tiefe == 0)
            return i + 1;
        ++i;
    }
    return sql.size();
}

// The column definitions and table constraints of a CREATE TABLE statement.
QList<Stück> spaltenteile(QStringView sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i] != u'(')
        i = istZitat(sql[i]) ? zitatEnde(sql, i) : i + 1;
    const qsizetype ende = klammerEnde(sql, i) - 1;
    QList<Stück> teile;
    qsizetype anfang = i + 1;
    for (++i; i < ende;) {
        if (istZitat(sql[i])) {
            i = zitatEnde(sql, i);
        } else if (sql[i] == u'(') {
            i = klammerEnde(sql, i);
        } else {
            if (sql[i] == u',') {
                teile.append({anfang, i});
                anfang = i + 1;
            }
            ++i;
        }
    }
    teile.append({anfang, ende});
    return teile;
}

// The words of a column definition: bare words, quoted names and strings, bracket groups.
QList<Stück> wörter(QStringView sql, Stück teil)
{
    QList<Stück> liste;
    qsizetype i = teil.anfang;
    while (i < teil.ende) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (istZitat(c)) {
            j = zitatEnde(sql, i);
        } else if (c == u'(') {
            j = klammerEnde(sql, i);
        } else {
            while (j < teil.ende && !sql[j].isSpace() && sql[j] != u'(' && !istZitat(sql[j]))
                ++j;
        }
        liste.append({i, qMin(j, teil.ende)});
        i = j;
    }
    return liste;
}

QString text(QStringView sql, Stück stück)
{
    return sql.sliced(stück.anfang, stück.ende - stück.anfang).toString();
}

// A column's name without its quotes.
QString name(QStringView sql, Stück wort)
{
    QString n = text(sql, wort);
    if (n.size() >= 2 && istZitat(n[0])) {
        const QString zitat = n.left(1);
        n = n.mid(1, n.size() - 2);
        if (zitat != QLatin1String("["))
            n.replace(zitat + zitat, zitat);
    }
    return n;
}

bool istWort(QStringView sql, const QList<Stück>& w, qsizetype i, const char* schlüssel)
{
    return i < w.size() &&
           text(sql, w[i]).compare(QLatin1String(schlüssel), Qt::CaseInsensitive) == 0;
}

// Where a column constraint begins.
bool einschränkung(QStringView sql, const QList<Stück>& w, qsizetype i)
{
    for (const char* schlüssel : {"CONSTRAINT", "PRIMARY", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                  "COLLATE", "REFERENCES", "GENERATED", "AS"})
        if (istWort(sql, w, i, schlüssel))
            return true;
    return istWort(sql, w, i, "NOT") && istWort(sql, w, i + 1, "NULL");
}

// The column definition with NOT NULL, CHECK and DEFAULT left out and the new default added;
// the name with its type and every other constraint keep their wording.
QString neueDefinition(QStringView sql, Stück teil, const QVariant& standard)
{
    const QList<Stück> w = wörter(sql, teil);
    qsizetype i = 1;
    while (i < w.size() && !einschränkung(sql, w, i))
        ++i;
    QString definition = text(sql, {w[0].anfang, w[i - 1].ende});
    qsizetype benannt = -1; // a "CONSTRAINT name" waiting for its constraint
    while (i < w.size()) {
        const qsizetype anfang = i;
        bool weg = false;
        if (istWort(sql, w, i, "CONSTRAINT")) {
            benannt = i;
            i += 2;
            continue;
        }
        if (istWort(sql, w, i, "NOT")) {
            weg = true;
            i += 2;
            if (istWort(sql, w, i, "ON"))
                i += 3; // ON CONFLICT <resolution>
        } else if (istWort(sql, w, i, "CHECK")) {
            weg = true;
            i += 2;
        } else if (istWort(sql, w, i, "DEFAULT")) {
            weg = true;
            i += istWort(sql, w, i + 1, "+") || istWort(sql, w, i + 1, "-") ? 3 : 2;
        } else {
            ++i;
            while (i < w.size() && !einschränkung(sql, w, i))
                ++i;
        }
        i = qMin(i, w.size());
        if (!weg)
            definition += QLatin1Char(' ') +
                          text(sql, {w[benannt >= 0 ? benannt : anfang].anfang, w[i - 1].ende});
        benannt = -1;
    }
    return definition + QStringLiteral(" DEFAULT ") + SqlLiteral(standard);
}

} // namespace

bool FeldEigenschaftenSetzen(Datenbankverbindung& datenbank, const QString& tabelle,
                             const QString& feld, const QVariant& standard)
{
    const QString tabellenname = datenbank.Tabellenname(tabelle);
    QString sql = datenbank
                      .Einzelwert(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                 "type='table' AND name=?"),
                                  {tabellenname})
                      .toString();
    for (const Stück teil : spaltenteile(sql)) {
        const QList<Stück> w = wörter(sql, teil);
        if (w.isEmpty() || name(sql, w[0]).compare(feld, Qt::CaseInsensitive) != 0)
            continue;
        const QString neu = neueDefinition(sql, teil, standard);
        if (neu == text(sql, teil).trimmed())
            return false;
        sql.replace(w[0].anfang, w.back().ende - w[0].anfang, neu);
        // The documented way for changes that leave the stored rows as they are: rewrite the
        // schema entry and raise the schema version so that every connection reads it anew.
        Transaktion transaktion(datenbank);
        const qint64 version =
            datenbank.Einzelwert(QStringLiteral("PRAGMA schema_version")).toLongLong();
        datenbank.Ausführen(QStringLiteral("PRAGMA writable_schema=ON"));
        try {
            datenbank.Ausführen(QStringLiteral("UPDATE sqlite_master SET sql=? WHERE "
                                               "type='table' AND name=?"),
                                {sql, tabellenname});
            datenbank.Ausführen(QStringLiteral("PRAGMA schema_version=%1").arg(version + 1));
        } catch (...) {
            datenbank.Ausführen(QStringLiteral("PRAGMA writable_schema=OFF"));
            throw;
        }
        datenbank.Ausführen(QStringLiteral("PRAGMA writable_schema=OFF"));
        transaktion.Bestätigen();
        return true;
    }
    throw Fehler(
        Fehlernummer::FeldNichtGefunden,
        QStringLiteral("Das Feld '%1' ist nicht in der Tabelle '%2'.").arg(feld, tabellenname));
}
