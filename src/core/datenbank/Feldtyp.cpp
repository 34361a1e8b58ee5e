/*
 * Turns field definitions into the text of SQLite column definitions, and declared type names back
 * into field types. Spaltendefinition joins the quoted name, the type name and the default
 * literal; FeldtypAusTypname goes the other way and accepts more names than Typname writes. Both
 * directions must agree: a name that Typname writes but the lookup table lacks would read back as
 * Unbekannt.
 */
#include "Feldtyp.h"

#include <QHash>

QString Typname(Feldtyp typ, int größe)
{
    switch (typ) {
    case Feldtyp::Byte:
        return QStringLiteral("BYTE");
    // SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so a counter
    // shares this name and reads back as Integer.
    case Feldtyp::Integer:
    case Feldtyp::Zähler:
        return QStringLiteral("INTEGER");
    case Feldtyp::Long:
        return QStringLiteral("LONG");
    // Not "SINGLE": SQLite would give that name numeric affinity and store 3.0 as 3, so that
    // SQL divides it as a whole number.
    case Feldtyp::Single:
        return QStringLiteral("FLOAT");
    case Feldtyp::Double:
        return QStringLiteral("DOUBLE");
    case Feldtyp::Text:
        return QStringLiteral("TEXT(%1)").arg(größe > 0 ? größe : 255);
    // Not "MEMO": SQLite would give that name numeric affinity and turn "0123" into 123.
    case Feldtyp::Memo:
        return QStringLiteral("LONGTEXT");
    case Feldtyp::DatumZeit:
        return QStringLiteral("DATETIME");
    case Feldtyp::JaNein:
        return QStringLiteral("BIT");
    case Feldtyp::Unbekannt:
        break;
    }
    return {};
}

QString Spaltendefinition(const Felddefinition& feld)
{
    QString def = Bezeichner(feld.name) + QLatin1Char(' ') + Typname(feld.typ, feld.größe);
    // Returns before the default is looked at: a `standard` set on a counter is ignored.
    if (feld.typ == Feldtyp::Zähler)
        return def + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (feld.typ == Feldtyp::Text || feld.typ == Feldtyp::Memo)
        def += QStringLiteral(" COLLATE NOCASE");
    if (!feld.standard.isNull())
        def += QStringLiteral(" DEFAULT ") + SqlLiteral(feld.standard);
    return def;
}

Feldtyp FeldtypAusTypname(const QString& typname, int* größe)
{
    static const QHash<QString, Feldtyp> typen{
        {QStringLiteral("BYTE"), Feldtyp::Byte},
        {QStringLiteral("INTEGER"), Feldtyp::Integer},
        {QStringLiteral("SHORT"), Feldtyp::Integer},
        {QStringLiteral("LONG"), Feldtyp::Long},
        {QStringLiteral("COUNTER"), Feldtyp::Zähler},
        {QStringLiteral("FLOAT"), Feldtyp::Single},
        {QStringLiteral("SINGLE"), Feldtyp::Single},
        {QStringLiteral("DOUBLE"), Feldtyp::Double},
        {QStringLiteral("TEXT"), Feldtyp::Text},
        {QStringLiteral("LONGTEXT"), Feldtyp::Memo},
        {QStringLiteral("MEMO"), Feldtyp::Memo},
        {QStringLiteral("DATETIME"), Feldtyp::DatumZeit},
        {QStringLiteral("BIT"), Feldtyp::JaNein},
    };
    // "NAME" or "NAME(n)".
    const QStringView typ = QStringView(typname).trimmed();
    // Without a bracket this is -1, and left(-1) yields the whole view, so "LONG" is looked up
    // unshortened.
    const qsizetype klammer = typ.indexOf(QLatin1Char('('));
    const Feldtyp ergebnis =
        typen.value(typ.left(klammer).trimmed().toString().toUpper(), Feldtyp::Unbekannt);
    // "text( 20 )" gives Text and 20; a missing or unreadable width gives 0, which becomes 255 for
    // Text alone.
    if (größe) {
        QStringView breite = klammer < 0 ? QStringView() : typ.sliced(klammer + 1);
        *größe = breite.left(breite.indexOf(QLatin1Char(')'))).trimmed().toInt();
        if (ergebnis == Feldtyp::Text && *größe == 0)
            *größe = 255;
    }
    return ergebnis;
}

QString SqlLiteral(const QVariant& wert)
{
    if (wert.isNull())
        return QStringLiteral("NULL");
    switch (wert.typeId()) {
    case QMetaType::Bool:
        return wert.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return wert.toString();
    default:
        // Doubling keeps a quote inside the literal: It's becomes 'It''s'.
        return QLatin1Char('\'') +
               wert.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

// Embedded double quotes are doubled, so a"b becomes "a""b"; quoting also lets reserved words and
// names with spaces serve as identifiers.
QString Bezeichner(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}
