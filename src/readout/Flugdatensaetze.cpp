/*
 * Stages one reply by merging its records into the fancier's rows. Speichern reads those rows into
 * a hash once and takes the records in order: an unknown ring goes to Einfügen, a known one to
 * Zusammenführen, which works without the database and returns just the fields to change, and
 * Ändern writes them. Both writers keep the hash in step with the table, so a second record of a
 * ring in the same reply merges against the result of the first. Damaged pieces are only collected
 * on the way and reported after the commit.
 */
#include "Flugdatensaetze.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"

#include <QHash>

namespace Flugdatensaetze {

namespace {

// Staged texts are one character per byte, as the unit sent them.
QVariant Text(const QByteArray& bytes)
{
    // Never Null: an empty value (a unit without transponder) is stored as the empty text.
    const QString text = QString::fromLatin1(bytes);
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray Bytes(const QVariant& wert)
{
    // A Null column comes out as empty bytes, just like an empty text.
    return wert.toString().toLatin1();
}

const QByteArray KeineAnkunftszeit = QByteArrayLiteral("000000");
const QByteArray KeinTag = QByteArrayLiteral("00");

} // namespace

Ankunft Platzhalter(const QDateTime& jetzt)
{
    return {jetzt.time().toString(QStringLiteral("hhmmss")).toLatin1(),
            jetzt.date().addDays(9).toString(QStringLiteral("dd")).toLatin1()};
}

bool WettdatenLeer(const QByteArray& wettdaten)
{
    // Exactly 34 characters are needed: an empty or shorter value doesn't count as empty stakes,
    // so the merge keeps it.
    return wettdaten == QByteArray(34, '0');
}

bool Gewinnt(const Ankunft& neu, const Ankunft& gespeichert)
{
    // On day "12", "141500" replaces "142000"; an arrival of day "13" replaces one of day "12"
    // whatever the times. Equal arrivals don't win, so reading the same record again leaves the
    // stored one.
    if (neu.tag == gespeichert.tag)
        return neu.uhrzeit < gespeichert.uhrzeit;
    return gespeichert.tag < neu.tag;
}

Änderung Zusammenführen(const Plovaantworten::Flugdatensatz& neu, const Zeile& alt,
                        const QByteArray& transponder, const Ankunft& platzhalter,
                        const Variante& variante)
{
    // With `raute` off, "#" belongs to no group: such a record changes nothing, and such a row
    // yields only to a "V" record.
    const auto geklockt = [&](char status) {
        return status == '!' || (variante.raute && status == '#');
    };
    const auto offen = [](char status) { return status == ' ' || status == '$'; };
    const char n = neu.status;
    const char a = alt.status;
    const Ankunft satzankunft{neu.uhrzeit, neu.tag};

    // Starts with nothing set. A pair of statuses that no branch below handles returns it like
    // that, and Speichern then writes nothing.
    Änderung ä;
    const auto ankunft = [&](const Ankunft& wert) {
        ä.uhrzeit = wert.uhrzeit;
        ä.tag = wert.tag;
    };
    const auto mitTransponder = [&] {
        if (variante.transponder)
            ä.transponder = transponder;
    };
    const auto einsatz = [&] { ä.wettdaten = neu.Wettdaten(); };
    // Stakes already stored take precedence over the record's; only 34 zeros are filled in.
    const auto einsatzWennLeer = [&] {
        if (WettdatenLeer(alt.wettdaten))
            einsatz();
    };

    if (n == '*') {
        if (a == '*') {
            ankunft(satzankunft);
            einsatzWennLeer();
            mitTransponder();
        } else if (geklockt(a) || a == 'V') {
            // Arrival and status of a clocked or "V" row stand; a "*" record can only supply
            // stakes the row lacks.
            einsatzWennLeer();
        } else if (offen(a)) {
            ankunft(satzankunft);
            einsatz();
            mitTransponder();
            ä.status = '*';
        }
    } else if (n == 'V') {
        // Without a time the stored transponder stays: it belongs to the arrival kept.
        if (neu.uhrzeit != KeineAnkunftszeit) {
            ankunft(satzankunft);
            mitTransponder();
        } else if (variante.platzhalter) {
            // With the placeholder off, neither arrival field is set and the row keeps its stored
            // arrival.
            ankunft(platzhalter);
        }
        // Applies whatever the stored status is and without looking at the stored stakes, so even
        // 34 zeros in the record replace them.
        einsatz();
        ä.status = 'V';
    } else if (offen(n)) {
        // An open record never sets back a row that is already "*", clocked or "V".
        if (offen(a)) {
            ankunft(satzankunft);
            // A " " record leaves the stored stakes alone; only "$" brings its own.
            if (n == '$')
                einsatz();
            ä.status = n;
            mitTransponder();
        }
    } else if (geklockt(n)) {
        if (geklockt(a)) {
            // Transponder and arrival change together, as they belong to the same clocking. The
            // status isn't touched: a winning "#" record leaves a "!" row at "!".
            if (Gewinnt(satzankunft, {alt.uhrzeit, alt.tag})) {
                ankunft(satzankunft);
                mitTransponder();
            }
            einsatzWennLeer();
        } else if (a == '*' || offen(a)) {
            // A "V" row matches neither case, so a clocked record leaves it unchanged.
            ankunft(satzankunft);
            // An open row takes the record's stakes in any case, a "*" row only when its own are
            // 34 zeros.
            if (a != '*' || WettdatenLeer(alt.wettdaten))
                einsatz();
            ä.status = n;
            mitTransponder();
        }
    }
    return ä;
}

namespace {

// Returns the row as stored.
Zeile Einfügen(Datenbankverbindung& db, qint32 züchterID, const Plovaantworten::Flugdatensatz& satz,
               const Geräteangaben& gerät, const Ankunft& platzhalter, const Variante& variante)
{
    const Ankunft ankunft =
        satz.tag == KeinTag && variante.platzhalter ? platzhalter : Ankunft{satz.uhrzeit, satz.tag};
    // The order must match the six columns that open both INSERT lists; the long form appends its
    // two values behind them.
    const QVariantList gemeinsam{
        züchterID,         Text(satz.ring + "FF"), Text(ankunft.uhrzeit),
        Text(ankunft.tag), Text(satz.Wettdaten()), Text(QByteArray(1, satz.status))};
    const Zeile gespeichert{ankunft.uhrzeit, ankunft.tag, satz.Wettdaten(), satz.status};
    if (gerät.versionBekannt || !variante.ortsIDNurMitVersion) {
        db.Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,Wettdaten,"
                                    "Status,OrtsID,transponder) VALUES (?,?,?,?,?,?,?,?)"),
                     gemeinsam + QVariantList{Text(satz.ortsID),
                                              Text(variante.transponder ? gerät.transponder
                                                                        : QByteArray())});
        return gespeichert;
    }
    db.Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,Wettdaten,"
                                "Status) VALUES (?,?,?,?,?,?)"),
                 gemeinsam);
    return gespeichert;
}

// Changes the stored row and `zeile`, its copy.
void Ändern(Datenbankverbindung& db, qint32 züchterID, const QByteArray& ring, const Änderung& ä,
            Zeile& zeile)
{
    // Both lists grow together in `setzen`, so each "?" meets its value; the two keys of the WHERE
    // come last.
    QStringList zuweisungen;
    QVariantList werte;
    const auto setzen = [&](const char* feld, const std::optional<QByteArray>& wert) {
        if (!wert)
            return;
        zuweisungen << QString::fromUtf8(feld) + QStringLiteral("=?");
        werte << Text(*wert);
    };
    setzen("Uhrzeit", ä.uhrzeit);
    setzen("Tag", ä.tag);
    setzen("Wettdaten", ä.wettdaten);
    setzen("transponder", ä.transponder);
    if (ä.status)
        setzen("Status", QByteArray(1, *ä.status));
    db.Ausführen(QStringLiteral("UPDATE PlovaDaten SET ") + zuweisungen.join(u',') +
                     QStringLiteral(" WHERE ZüchterID=? AND Ring=?"),
                 werte + QVariantList{züchterID, Text(ring)});
    // Mirrors the UPDATE for later records of this ring. The transponder is missing here because
    // Zeile doesn't hold it and the merge never reads a stored one.
    zeile.uhrzeit = ä.uhrzeit.value_or(zeile.uhrzeit);
    zeile.tag = ä.tag.value_or(zeile.tag);
    zeile.wettdaten = ä.wettdaten.value_or(zeile.wettdaten);
    zeile.status = ä.status.value_or(zeile.status);
}

// A ring as the field compares it (without regard to ASCII case).
QByteArray Ringschlüssel(const QByteArray& ring)
{
    // The keys of the hash all pass through here. Without it, a ring in other letter case would
    // miss its row and be inserted a second time.
    return ring.toUpper();
}

// The fancier's staged rows by ring, read once for a reply.
QHash<QByteArray, Zeile> Gespeichert(Datenbankverbindung& db, qint32 züchterID)
{
    QHash<QByteArray, Zeile> zeilen;
    for (Datensatzgruppe zeile = db.Abfrage(QStringLiteral("SELECT Ring,Uhrzeit,Tag,Wettdaten,"
                                                           "Status FROM PlovaDaten WHERE "
                                                           "ZüchterID=?"),
                                            {züchterID});
         !zeile.Ende(); zeile.ZumNächsten()) {
        const QByteArray schlüssel = Ringschlüssel(Bytes(zeile.Wert("Ring")));
        if (zeilen.contains(schlüssel))
            continue; // the first of two rows of one ring, as a lookup would find it
        const QByteArray status = Bytes(zeile.Wert("Status"));
        // An empty status becomes " ", so the merge treats the row as open.
        zeilen.insert(schlüssel,
                      Zeile{Bytes(zeile.Wert("Uhrzeit")), Bytes(zeile.Wert("Tag")),
                            Bytes(zeile.Wert("Wettdaten")), status.isEmpty() ? ' ' : status[0]});
    }
    return zeilen;
}

} // namespace

int Speichern(Datenbankverbindung& db, qint32 züchterID,
              const QList<Plovaantworten::Flugdatenstück>& stücke, const Geräteangaben& gerät,
              const QDateTime& jetzt,
              const std::function<void(const QByteArray& stück)>& beschädigt,
              const Variante& variante)
{
    const Ankunft platzhalter = Platzhalter(jetzt);
    // Opened before the rows are read, so the hash and the writes based on it belong to one
    // transaction.
    Transaktion transaktion(db);
    QHash<QByteArray, Zeile> zeilen = Gespeichert(db, züchterID);
    int gespeichert = 0;
    QList<QByteArray> fehlerhaft;
    for (const Plovaantworten::Flugdatenstück& stück : stücke) {
        if (!stück.satz) {
            fehlerhaft << stück.text;
            continue;
        }
        const Plovaantworten::Flugdatensatz& satz = *stück.satz;
        const QByteArray ring = satz.ring + "FF";
        const auto alt = zeilen.find(Ringschlüssel(ring));
        if (alt == zeilen.end()) {
            zeilen.insert(Ringschlüssel(ring),
                          Einfügen(db, züchterID, satz, gerät, platzhalter, variante));
        } else {
            // `*alt` is the entry in the hash itself, which Ändern updates in place.
            const Änderung ä = Zusammenführen(satz, *alt, gerät.transponder, platzhalter, variante);
            // An empty change must not reach Ändern: its UPDATE would have no assignment and be
            // invalid SQL.
            if (!ä.Leer())
                Ändern(db, züchterID, ring, ä, *alt);
        }
        // Counts records whose merge changed nothing too; damaged pieces never get here.
        ++gespeichert;
    }
    transaktion.Bestätigen();
    // Told only now: a message waits for the user, and no other program could write meanwhile.
    for (const QByteArray& stück : std::as_const(fehlerhaft))
        beschädigt(stück);
    return gespeichert;
}

} // namespace Flugdatensaetze
