#include "Feldwerte.h"

#include "Wanduhr.h"

#include <sqlite3.h>

namespace {

// The number of `n` digits at `pos`, or -1 when a character there is no digit.
template <typename Zeichen> int ziffern(const Zeichen* text, qsizetype pos, int n)
{
    int wert = 0;
    for (int i = 0; i < n; ++i) {
        const Zeichen c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// A date text "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" in UTF-16 or in UTF-8 (a valid one is
// ASCII, so its bytes are its characters), tagged Qt::UTC; invalid in any other form.
template <typename Zeichen> QDateTime datumAus(const Zeichen* text, qsizetype länge)
{
    if (länge != 19 && länge != 10)
        return {};
    if (text[4] != '-' || text[7] != '-')
        return {};
    const int jahr = ziffern(text, 0, 4), monat = ziffern(text, 5, 2), tag = ziffern(text, 8, 2);
    int stunde = 0, minute = 0, sekunde = 0;
    if (länge == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return {};
        stunde = ziffern(text, 11, 2);
        minute = ziffern(text, 14, 2);
        sekunde = ziffern(text, 17, 2);
    }
    const QDate datum(jahr, monat, tag);
    const QTime zeit(stunde, minute, sekunde);
    if (!datum.isValid() || !zeit.isValid())
        return {};
    return QDateTime(datum, zeit, Qt::UTC);
}

// "YYYY-MM-DD HH:MM:SS", written by hand: a formatting call per value costs more than the
// statement that stores it.
QString datumText(const QDate& datum, const QTime& zeit)
{
    if (datum.year() < 0 || datum.year() > 9999)
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", datum.year(), datum.month(),
                                 datum.day(), zeit.hour(), zeit.minute(), zeit.second());
    char16_t zeichen[19];
    const auto stellen = [&zeichen](qsizetype pos, int wert, int n) {
        for (int i = n - 1; i >= 0; --i, wert /= 10)
            zeichen[pos + i] = static_cast<char16_t>(u'0' + wert % 10);
    };
    stellen(0, datum.year(), 4);
    stellen(5, datum.month(), 2);
    stellen(8, datum.day(), 2);
    stellen(11, zeit.hour(), 2);
    stellen(14, zeit.minute(), 2);
    stellen(17, zeit.second(), 2);
    zeichen[4] = zeichen[7] = u'-';
    zeichen[10] = u' ';
    zeichen[13] = zeichen[16] = u':';
    return QString(reinterpret_cast<const QChar*>(zeichen), 19);
}

// The value a variant holds as its own type (typeId() says which).
template <typename T> const T& inhalt(const QVariant& wert)
{
    return *static_cast<const T*>(wert.constData());
}

void textBinden(sqlite3_stmt* anweisung, int index, const QString& text)
{
    sqlite3_bind_text16(anweisung, index, text.utf16(), static_cast<int>(text.size() * 2),
                        SQLITE_TRANSIENT);
}

// Qt 6 does not count a QVariant holding a null QString or QByteArray as null; the database
// does, while an empty one stays the empty text or blob.
bool istNull(const QVariant& wert)
{
    if (wert.isNull())
        return true;
    switch (wert.typeId()) {
    case QMetaType::QString:
        return inhalt<QString>(wert).isNull();
    case QMetaType::QByteArray:
        return inhalt<QByteArray>(wert).isNull();
    default:
        return false;
    }
}

QVariant ganzzahl(qint64 wert, Feldtyp typ)
{
    switch (typ) {
    case Feldtyp::JaNein:
        return wert != 0;
    case Feldtyp::Single:
    case Feldtyp::Double:
        return static_cast<double>(wert);
    case Feldtyp::Text:
    case Feldtyp::Memo:
        return QString::number(wert);
    default:
        return Feldwerte::Ganzzahl(wert);
    }
}

QVariant kommazahl(double wert, Feldtyp typ)
{
    switch (typ) {
    case Feldtyp::JaNein:
        return wert != 0;
    case Feldtyp::Text:
    case Feldtyp::Memo:
        return QString::number(wert, 'g', 15);
    default:
        return wert;
    }
}

QVariant text(const QString& wert, Feldtyp typ)
{
    if (typ == Feldtyp::DatumZeit) {
        const QDateTime datum = Feldwerte::DatumAusText(wert);
        if (datum.isValid())
            return datum;
    }
    return wert;
}

} // namespace

namespace Feldwerte {

QString DatumAlsText(const QDateTime& wert)
{
    return datumText(wert.date(), wert.time());
}

QDateTime DatumAusText(QStringView text)
{
    return datumAus(text.utf16(), text.size());
}

QVariant Rohwert(const QVariant& wert)
{
    if (istNull(wert))
        return {};
    // An invalid date or time (Qt's "no value") is stored as Null.
    switch (wert.typeId()) {
    case QMetaType::QDateTime:
        if (!wert.toDateTime().isValid())
            return {};
        return DatumAlsText(wert.toDateTime());
    case QMetaType::QDate:
        if (!wert.toDate().isValid())
            return {};
        return datumText(wert.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        if (!wert.toTime().isValid())
            return {};
        return datumText(Wanduhr::TagNull, wert.toTime());
    case QMetaType::Bool:
        return static_cast<qint64>(wert.toBool() ? 1 : 0);
    default:
        return wert;
    }
}

void Binden(sqlite3_stmt* anweisung, int index, const QVariant& wert)
{
    if (istNull(wert)) {
        sqlite3_bind_null(anweisung, index);
        return;
    }
    // Read straight from the variant: its conversion functions cost more than the binding.
    switch (wert.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(anweisung, index, inhalt<bool>(wert) ? 1 : 0);
        return;
    case QMetaType::Int:
        sqlite3_bind_int(anweisung, index, inhalt<int>(wert));
        return;
    case QMetaType::UInt:
        sqlite3_bind_int64(anweisung, index, inhalt<uint>(wert));
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(anweisung, index, inhalt<qlonglong>(wert));
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(anweisung, index, wert.toLongLong());
        return;
    case QMetaType::ULongLong:
        sqlite3_bind_int64(anweisung, index, static_cast<qint64>(inhalt<qulonglong>(wert)));
        return;
    case QMetaType::Double:
        sqlite3_bind_double(anweisung, index, inhalt<double>(wert));
        return;
    case QMetaType::Float:
        sqlite3_bind_double(anweisung, index, inhalt<float>(wert));
        return;
    case QMetaType::QByteArray: {
        const auto& daten = inhalt<QByteArray>(wert);
        sqlite3_bind_blob64(anweisung, index, daten.constData(), daten.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        Binden(anweisung, index, Rohwert(wert));
        return;
    case QMetaType::QString:
        textBinden(anweisung, index, inhalt<QString>(wert));
        return;
    default:
        textBinden(anweisung, index, wert.toString());
        return;
    }
}

QVariant Wert(sqlite3_value* wert, Feldtyp typ)
{
    switch (sqlite3_value_type(wert)) {
    case SQLITE_INTEGER:
        return ganzzahl(sqlite3_value_int64(wert), typ);
    case SQLITE_FLOAT:
        return kommazahl(sqlite3_value_double(wert), typ);
    case SQLITE_TEXT: {
        // The byte count keeps characters after an embedded NUL.
        const auto* daten = reinterpret_cast<const char*>(sqlite3_value_text(wert));
        const int länge = sqlite3_value_bytes(wert);
        if (typ == Feldtyp::DatumZeit) {
            // Parsed from the bytes: the QString would cost more than the date. A date text
            // is ASCII, so bytes that do not parse are no date as characters either.
            const QDateTime datum = datumAus(daten, länge);
            if (datum.isValid())
                return datum;
        }
        return QString::fromUtf8(daten, länge);
    }
    case SQLITE_BLOB: {
        const auto* daten = static_cast<const char*>(sqlite3_value_blob(wert));
        return QByteArray(daten, sqlite3_value_bytes(wert));
    }
    default:
        return {};
    }
}

QVariant Umwandeln(const QVariant& roh, Feldtyp typ)
{
    switch (roh.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ganzzahl(roh.toLongLong(), typ);
    case QMetaType::Double:
        return kommazahl(roh.toDouble(), typ);
    case QMetaType::QString:
        return text(roh.toString(), typ);
    default:
        return roh;
    }
}

} // namespace Feldwerte
