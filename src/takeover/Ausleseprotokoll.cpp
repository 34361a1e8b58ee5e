/*
 * Keeps the read-out log in the table LaufzeitBerechnungen. A record is written open, then either
 * confirmed or discarded, and old ones are removed by date. Every statement goes through
 * Ausführen, which gives it a transaction of its own and swallows the failure, so callers get no
 * sign of success. The date, the two texts and the two deviations are converted before the insert,
 * each with a substitute value when that fails.
 */
#include "Ausleseprotokoll.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "TextCodieren.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"
#include "Zwischendaten.h"

#include <QRegularExpression>
#include <limits>

namespace {

qint64 Tagesnummer(const QDate& datum)
{
    return datum.toJulianDay() - Wanduhr::TagNull.toJulianDay();
}

// "dd.mm" in the current year, or "dd.mm.yyyy" ("dd.mm.yy" in the century nearest to today);
// nothing readable gives 0.
qint64 Bogen(const QString& datum)
{
    // Day and month may have one digit, so "5.3" is read; a closing dot as in "05.03." or a year
    // of three digits is not, and gives 0.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d\d?)\.(\d\d?)(?:\.(\d\d|\d\d\d\d))?$)"));
    const auto treffer = form.match(datum.trimmed());
    if (!treffer.hasMatch())
        return 0;
    const int heute = Zeitdienst::Heute().year();
    int jahr = treffer.capturedLength(3) > 0 ? treffer.captured(3).toInt() : heute;
    if (treffer.capturedLength(3) == 2)
        jahr = Zwischendaten::JahrNahe(jahr, heute);
    // The pattern checks only the digits; a date such as 31.02. is caught by isValid and gives 0
    // as well.
    const QDate tag(jahr, treffer.captured(2).toInt(), treffer.captured(1).toInt());
    return tag.isValid() ? Tagesnummer(tag) : 0;
}

qint32 Skaliert(qint32 wert)
{
    // Multiplied in 64 bits because the product may overflow 32: 715827882 gives 2147483646 and
    // still fits, 715827883 gives 0.
    const qint64 ergebnis = qint64(wert) * Protokollfaktor;
    if (ergebnis > std::numeric_limits<qint32>::max() ||
        ergebnis < std::numeric_limits<qint32>::min())
        return 0;
    return static_cast<qint32>(ergebnis);
}

QString Codiert(const QString& text)
{
    try {
        // When coding fails the field stays empty and the record is written all the same.
        return TextCodieren(text, Protokollschlüssel, true, 1, true);
    } catch (const Fehler& fehler) {
        FehlerProtokollierenAbweisungZeigen(fehler);
        return {};
    }
}

// Runs one statement of the log; a failure changes nothing, also inside a caller's
// transaction (the statement's own savepoint is undone).
void Ausführen(Datenbankverbindung& db, const QString& sql, const QVariantList& parameter = {})
{
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        Transaktion transaktion(db);
        db.Ausführen(sql, parameter);
        transaktion.Bestätigen();
    });
}

} // namespace

void AusleseProtokoll_schreiben(Datenbankverbindung& db, const QString& datum, const QString& zeit,
                                const QString& züchter, qint32 tage, qint32 sekunden, bool bezug,
                                bool bediengerät)
{
    // For a terminal `bezug` has no influence.
    const int art = !bediengerät ? 2 : (bezug ? 1 : 0);
    // UeberlaufB is not set here: the new record relies on the column's default to count as open.
    Ausführen(db,
              QStringLiteral("INSERT INTO LaufzeitBerechnungen (Bogen, RegisterA, RegisterB, "
                             "Satz, Potenz, UeberlaufA) VALUES (?, ?, ?, ?, ?, ?)"),
              {double(Bogen(datum)), Codiert(zeit), Codiert(züchter), Skaliert(tage),
               Skaliert(sekunden), art});
}

void AusleseProtokoll_bestaetigen(Datenbankverbindung& db)
{
    Ausführen(db,
              QStringLiteral("UPDATE LaufzeitBerechnungen SET UeberlaufB=1 WHERE UeberlaufB=0"));
}

void AusleseProtokoll_verwerfen(Datenbankverbindung& db)
{
    // The condition names no device or window, so open records of every caller in this database
    // go; confirmed ones stay.
    Ausführen(db, QStringLiteral("DELETE FROM LaufzeitBerechnungen WHERE UeberlaufB=0"));
}

void AusleseProtokoll_bereinigen(Datenbankverbindung& db)
{
    // Yesterday's records stay, those of the day before go. A record whose date was unreadable
    // carries 0 and goes too, as long as yesterday's number is above 0.
    Ausführen(db, QStringLiteral("DELETE FROM LaufzeitBerechnungen WHERE Bogen<?"),
              {double(Tagesnummer(Zeitdienst::Heute().addDays(-1)))});
}
