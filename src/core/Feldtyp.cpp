/*
 * Translates between field types and the SQL text SQLite needs for them. Typname and
 * Spaltendefinition turn a field into the column part of a CREATE statement, with help from
 * Bezeichner for the quoted name and SqlLiteral for the default value. FeldtypAusTypname goes the
 * other way and reads a declared type back. The two directions differ at one point: Zähler is
 * written as INTEGER, and INTEGER reads back as Integer.
 */
#include "Feldtyp.h"

#include <QRegularExpression>

QString Typname(Feldtyp typ, int größe)
{
    switch (typ) {
    case Feldtyp::Byte:
        return QStringLiteral("BYTE");
    // SQLite accepts AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the counter
    // must share this type name.
    case Feldtyp::Integer:
    case Feldtyp::Zähler:
        return QStringLiteral("INTEGER");
    case Feldtyp::Long:
        return QStringLiteral("LONG");
    case Feldtyp::Single:
        return QStringLiteral("SINGLE");
    case Feldtyp::Double:
        return QStringLiteral("DOUBLE");
    case Feldtyp::Text:
        // Only text carries its width; 0 or less becomes TEXT(255).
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
    // A counter returns here, so its default value is never written.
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
    // Nothing anchors the end: "text ( 20 ) x" still gives TEXT and 20.
    static const QRegularExpression muster(QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*\))?)"));
    const auto treffer = muster.match(typname);
    const QString name = treffer.captured(1).toUpper();
    // Without a width the capture is empty and toInt gives 0, whatever the type. Text alone
    // replaces that 0, by 255 as in Typname.
    if (größe)
        *größe = treffer.captured(2).toInt();
    if (name == QLatin1String("BYTE"))
        return Feldtyp::Byte;
    if (name == QLatin1String("INTEGER") || name == QLatin1String("SHORT"))
        return Feldtyp::Integer;
    if (name == QLatin1String("LONG"))
        return Feldtyp::Long;
    if (name == QLatin1String("COUNTER"))
        return Feldtyp::Zähler;
    if (name == QLatin1String("SINGLE"))
        return Feldtyp::Single;
    if (name == QLatin1String("DOUBLE"))
        return Feldtyp::Double;
    if (name == QLatin1String("TEXT")) {
        if (größe && *größe == 0)
            *größe = 255;
        return Feldtyp::Text;
    }
    if (name == QLatin1String("LONGTEXT") || name == QLatin1String("MEMO"))
        return Feldtyp::Memo;
    if (name == QLatin1String("DATETIME"))
        return Feldtyp::DatumZeit;
    if (name == QLatin1String("BIT"))
        return Feldtyp::JaNein;
    return Feldtyp::Unbekannt;
}

// Text and other types go into single quotes with inner quotes doubled: O'Neil becomes 'O''Neil'.
// Numbers stay bare, and a null of any type becomes NULL.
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
        return QLatin1Char('\'') +
               wert.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

// The double quotes let a name contain blanks or be an SQL keyword; a"b becomes "a""b".
QString Bezeichner(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}
