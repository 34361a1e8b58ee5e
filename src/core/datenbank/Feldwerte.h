#pragma once

#include "Feldtyp.h"

#include <QDateTime>
#include <QVariant>
#include <limits>
#include <sqlite3.h>

// Conversion between Qt values and the stored form: Date/Time as text "YYYY-MM-DD HH:MM:SS"
// (a time of day alone on 1899-12-30, the old engine's day zero), Boolean as 0/1, Null as a
// null QVariant. A null QString or QByteArray given by the program is Null as well (Qt 6 does
// not call such a QVariant null); an empty but non-null one is the empty text or blob.
namespace Feldwerte {

// The stored text of a date and time; seconds are the finest unit.
QString DatumAlsText(const QDateTime& wert);

// A stored date text as QDateTime with the date and time as stored, tagged Qt::UTC: a
// wall-clock value needs no time zone, and none shifts it (see Wanduhr.h); invalid when the
// text has another form.
QDateTime DatumAusText(QStringView text);

// The value in its stored form: QDateTime, QDate and QTime become date texts (an invalid one
// Null), bool 0/1, a null QString or QByteArray Null.
QVariant Rohwert(const QVariant& wert);

// Binds the value to parameter `index` (1-based) in its stored form.
void Binden(sqlite3_stmt* anweisung, int index, const QVariant& wert);

// A whole number as Lesen gives it for a whole-number type: int, qint64 when wider.
inline QVariant Ganzzahl(qint64 wert)
{
    if (wert >= std::numeric_limits<int>::min() && wert <= std::numeric_limits<int>::max())
        return static_cast<int>(wert);
    return wert;
}

// A type whose whole numbers Lesen gives as whole numbers (Boolean, floating-point and text
// types convert them).
inline bool Ganzzahlig(Feldtyp typ)
{
    switch (typ) {
    case Feldtyp::JaNein:
    case Feldtyp::Single:
    case Feldtyp::Double:
    case Feldtyp::Text:
    case Feldtyp::Memo:
        return false;
    default:
        return true;
    }
}

// The value of an SQLite value as Lesen gives it.
QVariant Wert(sqlite3_value* wert, Feldtyp typ);

// The value of a column (0-based) as the field's type gives it to the program: whole numbers
// as int (qint64 when wider), Single and Double as double, Boolean as bool, Date/Time as
// QDateTime (tagged Qt::UTC, see DatumAusText), texts as QString, Null as null. A value that does
// not fit the type is returned as stored; Feldtyp::Unbekannt returns every value as stored.
// Inline: the common case, a whole number in a whole-number field, is a few instructions.
inline QVariant Lesen(sqlite3_stmt* anweisung, int spalte, Feldtyp typ = Feldtyp::Unbekannt)
{
    // One locked call; the value functions after it need no lock.
    sqlite3_value* wert = sqlite3_column_value(anweisung, spalte);
    if (Ganzzahlig(typ) && sqlite3_value_type(wert) == SQLITE_INTEGER)
        return Ganzzahl(sqlite3_value_int64(wert));
    return Wert(wert, typ);
}

// A value read with Feldtyp::Unbekannt (or given by the program) as Lesen gives it for `typ`.
QVariant Umwandeln(const QVariant& roh, Feldtyp typ);

} // namespace Feldwerte
