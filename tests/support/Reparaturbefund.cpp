/*
 * Judges what a repair kept of a damaged SQLite file by comparing it, byte for byte, with the
 * sound file. BestandLesen turns either file into encoded rows by key, and Verlustmeldung turns
 * the repair's message into tables and counts. LageNachSeite and LageNachWurzel say what the
 * damage excuses; both leave ohneDefinition empty, which OhneDefinition computes from the damaged
 * file. LaufPrüfen brings these together into findings, and Befundtafel sums them over many cases.
 */
#include "Reparaturbefund.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <sqlite3.h>

namespace {

const QString Zähler = QStringLiteral("sqlite_sequence");

// A value's type and bytes: two values are the same only when these are.
void WertAnhängen(QByteArray& zeile, sqlite3_stmt* lesen, int spalte)
{
    // The type is asked first, because sqlite3_column_type is only defined before a value call has
    // converted the column. It also leads the bytes, so integer 1 and real 1.0 differ, and NULL is
    // this one byte alone.
    const int typ = sqlite3_column_type(lesen, spalte);
    zeile.append(static_cast<char>(typ));
    switch (typ) {
    case SQLITE_INTEGER: {
        const qint64 zahl = sqlite3_column_int64(lesen, spalte);
        zeile.append(reinterpret_cast<const char*>(&zahl), sizeof zahl);
        break;
    }
    case SQLITE_FLOAT: {
        const double zahl = sqlite3_column_double(lesen, spalte);
        zeile.append(reinterpret_cast<const char*>(&zahl), sizeof zahl);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The value is fetched before its length, so that sqlite3_column_bytes counts the bytes of
        // that very form. The length goes in front to keep neighbouring values apart: 'ab','c' and
        // 'a','bc' give different rows.
        const void* bytes = typ == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(lesen, spalte))
                                : sqlite3_column_blob(lesen, spalte);
        const int länge = sqlite3_column_bytes(lesen, spalte);
        zeile.append(reinterpret_cast<const char*>(&länge), sizeof länge);
        zeile.append(static_cast<const char*>(bytes), länge);
        break;
    }
    default:
        break;
    }
}

// The rows of one table; nothing where they cannot all be read.
std::optional<Tabellenzeilen> TabelleLesen(sqlite3* db, const QString& tabelle, const QString& ohne)
{
    // Column 0 becomes the row's key, the rest its value. A counter is keyed by its table's name,
    // as its own rowid does not say whose it is. Quotes in a table name are doubled to stay inside
    // the quoted identifier.
    QString sql =
        tabelle == Zähler
            ? QStringLiteral("SELECT name, seq FROM sqlite_sequence")
            : QStringLiteral("SELECT rowid, * FROM \"%1\"")
                  .arg(QString(tabelle).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    if (!ohne.isEmpty())
        sql += QStringLiteral(" WHERE NOT (%1)").arg(ohne);
    sqlite3_stmt* lesen = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &lesen, nullptr) != SQLITE_OK) {
        sqlite3_finalize(lesen);
        return std::nullopt;
    }
    Tabellenzeilen zeilen;
    int schritt;
    while ((schritt = sqlite3_step(lesen)) == SQLITE_ROW) {
        QByteArray zeile;
        for (int spalte = 1; spalte < sqlite3_column_count(lesen); ++spalte)
            WertAnhängen(zeile, lesen, spalte);
        zeilen[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lesen, 0)))] =
            zeile;
    }
    sqlite3_finalize(lesen);
    // Only SQLITE_DONE means that the last row was reached. After any other end, such as a corrupt
    // page, the rows read so far are dropped rather than passed off as the whole table.
    if (schritt != SQLITE_DONE)
        return std::nullopt;
    return zeilen;
}

// The counter's value as stored (the row's only value, an integer).
qint64 Zählerstand(const QByteArray& zeile)
{
    // One type byte and eight value bytes make nine; an empty array (no such counter) or another
    // type leaves 0. The number starts at offset 1, unaligned, hence memcpy.
    qint64 zahl = 0;
    if (zeile.size() == 1 + int(sizeof zahl) && zeile[0] == SQLITE_INTEGER)
        std::memcpy(&zahl, zeile.constData() + 1, sizeof zahl);
    return zahl;
}

// The rows of one table kept against the sound ones: foreign and altered rows; the keys of
// the sound rows that are missing counted into `fehlend`.
void ZeilenVergleichen(const QString& tabelle, const Tabellenzeilen& heil,
                       const Tabellenzeilen& nachher, qint64& fehlend, QList<Befund>& befunde)
{
    // Foreign and altered rows give one finding per table, with the count and the first key. Keys
    // are sorted as text, so "10" comes before "9". Missing rows are only counted: whether they
    // are a finding depends on what the repair told, which VerlustPrüfen weighs.
    qint64 fremd = 0;
    qint64 verändert = 0;
    QString ersteFremde;
    QString ersteVeränderte;
    for (auto zeile = nachher.cbegin(); zeile != nachher.cend(); ++zeile) {
        const auto gesund = heil.constFind(zeile.key());
        if (gesund == heil.cend()) {
            if (fremd++ == 0)
                ersteFremde = zeile.key();
        } else if (*gesund != zeile.value()) {
            if (verändert++ == 0)
                ersteVeränderte = zeile.key();
        }
    }
    fehlend = 0;
    for (auto zeile = heil.cbegin(); zeile != heil.cend(); ++zeile)
        fehlend += !nachher.contains(zeile.key());
    if (fremd > 0)
        befunde.append({Verstoß::FremdeZeile, QStringLiteral("%1: %2 rows of keys it never had "
                                                             "(first %3)")
                                                  .arg(tabelle)
                                                  .arg(fremd)
                                                  .arg(ersteFremde)});
    if (verändert > 0)
        befunde.append({Verstoß::VeränderteZeile, QStringLiteral("%1: %2 rows altered (first %3)")
                                                      .arg(tabelle)
                                                      .arg(verändert)
                                                      .arg(ersteVeränderte)});
}

void ZählerPrüfen(const Tabellenzeilen& heil, const Tabellenzeilen& nachher, QList<Befund>& befunde)
{
    // Only a drop is a finding. A counter missing from `nachher` reads as 0, so one that stood at
    // 5 is reported as "0, was 5".
    for (auto zähler = heil.cbegin(); zähler != heil.cend(); ++zähler) {
        const qint64 vorher = Zählerstand(zähler.value());
        const qint64 jetzt = Zählerstand(nachher.value(zähler.key()));
        if (jetzt < vorher)
            befunde.append({Verstoß::ZählerZurück, QStringLiteral("counter of %1: %2, was %3")
                                                       .arg(zähler.key())
                                                       .arg(jetzt)
                                                       .arg(vorher)});
    }
}

QString Angabe(const Verlustangabe& angabe)
{
    return angabe.fehlend ? QStringLiteral("%1 (%2 von %3 fehlen)")
                                .arg(angabe.tabelle)
                                .arg(*angabe.fehlend)
                                .arg(*angabe.gesamt)
                          : angabe.tabelle;
}

// Whether the table's loss (`fehlend` of `gesamt`) is told as it must be.
void VerlustPrüfen(const QString& tabelle, qint64 fehlend, qint64 gesamt, const Schadenslage& lage,
                   const QMap<QString, Verlustangabe>& genannt, QList<Befund>& befunde)
{
    const auto angabe = genannt.constFind(tabelle);
    // Naming a table that lost nothing is excused only without a count, and only where the table
    // was hit with no whole index beside it or its definition is gone. A count given here is
    // always a false alarm.
    if (fehlend == 0) {
        const bool ungewiss =
            angabe != genannt.cend() && !angabe->fehlend &&
            ((lage.getroffen.contains(tabelle) && !lage.ganzeZeugen.contains(tabelle)) ||
             lage.ohneDefinition.contains(tabelle));
        if (angabe != genannt.cend() && !ungewiss)
            befunde.append(
                {Verstoß::Fehlalarm,
                 QStringLiteral("%1 lost nothing, told %2").arg(tabelle, Angabe(*angabe))});
        return;
    }
    const QString verlust =
        QStringLiteral("%1 lost %2 of %3").arg(tabelle).arg(fehlend).arg(gesamt);
    // This comes on top of the check of the message: such a loss is a finding even when told
    // correctly.
    if (lage.ohneVerlust)
        befunde.append({Verstoß::VerlustOhneTabelle, verlust});
    // Traced for a loss of 3 of 120: no entry is Verschwiegen, "2 von 120" is ZahlFalsch, and the
    // bare name is ZahlFehlt if an index is whole, otherwise no finding.
    if (angabe == genannt.cend())
        befunde.append({Verstoß::Verschwiegen, verlust + QStringLiteral(", not told")});
    else if (angabe->fehlend && (*angabe->fehlend != fehlend || *angabe->gesamt != gesamt))
        befunde.append(
            {Verstoß::ZahlFalsch, verlust + QStringLiteral(", told ") + Angabe(*angabe)});
    else if (!angabe->fehlend && lage.ganzeZeugen.contains(tabelle))
        befunde.append(
            {Verstoß::ZahlFehlt,
             verlust + QStringLiteral(", told without a count though an index is whole")});
}

// Every table with an index but the table whose only index is the tree `baum`.
Schadenslage Lage(const Seitenplan& plan, const QString& baum)
{
    Schadenslage lage;
    for (const QString& tabelle : plan.tabellen) {
        const QStringList indizes = plan.indizes.value(tabelle);
        // With indexes A and B and damage to A, B still vouches for the rows and the table stays
        // in; with A alone it drops out.
        if (!indizes.isEmpty() && indizes != QStringList{baum})
            lage.ganzeZeugen.insert(tabelle);
    }
    return lage;
}

} // namespace

Schadenslage LageNachSeite(const Seitenplan& plan, const std::optional<Seite>& seite)
{
    Schadenslage lage = Lage(plan, seite ? seite->baum : QString());
    if (!seite) {
        lage.ohneVerlust = true;
        return lage;
    }
    // The definitions of the indexes live in the schema, so damage there may take any index from
    // the repair.
    if (seite->art == Seitenart::Schema)
        lage.ganzeZeugen.clear();
    lage.ohneVerlust =
        seite->art == Seitenart::Indexblatt || seite->art == Seitenart::Indexknoten ||
        seite->art == Seitenart::Freilistenstamm || seite->art == Seitenart::Freilistenblatt;
    if (plan.tabellen.contains(seite->baum))
        lage.getroffen.insert(seite->baum);
    return lage;
}

Schadenslage LageNachWurzel(const Seitenplan& plan, const QString& tabelle)
{
    // No index list holds the table's own name, so this strikes out nothing. ohneVerlust stays
    // false, as a wrong root can cost rows.
    Schadenslage lage = Lage(plan, tabelle);
    lage.getroffen.insert(tabelle);
    return lage;
}

QStringList LesbareTabellen(const QString& datei)
{
    QStringList tabellen;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        // Without this, one malformed entry in the schema could make SQLite refuse the whole
        // schema, and no table would be listed.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        // SQLite's own list of the tables it has read the definitions of.
        sqlite3_stmt* liste = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT name FROM pragma_table_list WHERE schema='main' AND "
                               "type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &liste, nullptr) == SQLITE_OK)
            while (sqlite3_step(liste) == SQLITE_ROW)
                tabellen.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(liste, 0))));
        sqlite3_finalize(liste);
    }
    sqlite3_close(db);
    return tabellen;
}

QSet<QString> OhneDefinition(const Bestand& heil, const QString& datei)
{
    // If the file cannot be opened, the list is empty and every table but sqlite_sequence counts
    // as lacking its definition.
    const QStringList lesbar = LesbareTabellen(datei);
    QSet<QString> ohne;
    for (auto tabelle = heil.cbegin(); tabelle != heil.cend(); ++tabelle)
        if (tabelle.key() != Zähler && !lesbar.contains(tabelle.key()))
            ohne.insert(tabelle.key());
    return ohne;
}

Bestand BestandLesen(const QString& datei, const QStringList& tabellen,
                     const QMap<QString, QString>& ohne)
{
    Bestand bestand;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return bestand;
    }
    QStringList namen = tabellen;
    if (namen.isEmpty()) {
        sqlite3_stmt* liste = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &liste,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(liste) == SQLITE_ROW)
                namen.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(liste, 0))));
        sqlite3_finalize(liste);
    }
    // An empty table gets an entry without rows, an unreadable one gets no entry.
    for (const QString& tabelle : namen)
        if (const auto zeilen = TabelleLesen(db, tabelle, ohne.value(tabelle)))
            bestand[tabelle] = *zeilen;
    sqlite3_close(db);
    return bestand;
}

std::optional<QList<Verlustangabe>> Verlustmeldung(const QString& text)
{
    // Anchored at both ends: further text around the message makes it no loss message, save the
    // line of error 3049 in front.
    static const QRegularExpression meldung(
        QStringLiteral("^(?:Fehler 3049 ist aufgetreten!\\n)?Die Datenbank war beschädigt\\. "
                       "Nicht alle Datensätze der Tabellen (.*) konnten gelesen werden; der Stand "
                       "vor der Reparatur liegt in \"Copy\\.mdb\"\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The name is matched lazily so that a count goes to its own groups: "Kunden (3 von 120
    // fehlen)" gives Kunden, 3 and 120, "Kunden" alone leaves both numbers unset.
    static const QRegularExpression eintrag(
        QStringLiteral("^(.+?)(?: \\((\\d+) von (\\d+) fehlen\\))?$"));
    const QRegularExpressionMatch treffer = meldung.match(text);
    if (!treffer.hasMatch())
        return std::nullopt;
    QList<Verlustangabe> angaben;
    for (const QString& teil : treffer.captured(1).split(QStringLiteral(", "))) {
        const QRegularExpressionMatch t = eintrag.match(teil);
        Verlustangabe angabe{t.captured(1), std::nullopt, std::nullopt};
        if (t.hasCaptured(2)) {
            angabe.fehlend = t.captured(2).toLongLong();
            angabe.gesamt = t.captured(3).toLongLong();
        }
        angaben.append(angabe);
    }
    return angaben;
}

const char* Verstoßname(Verstoß art)
{
    // Indexed by the enum's value, so the order must be that of Verstoß. The size follows the
    // enum: a kind added there without a name here leaves a null pointer.
    static const char* const namen[Verstoßarten] = {"start_did_not_come_up",
                                                    "rebuilt_file_not_sound",
                                                    "two_runs_differ",
                                                    "foreign_row_kept",
                                                    "altered_row_kept",
                                                    "counter_lowered",
                                                    "loss_untold",
                                                    "wrong_count",
                                                    "count_missing",
                                                    "false_alarm",
                                                    "loss_from_index_or_freelist_damage",
                                                    "copy_not_the_damaged_file",
                                                    "third_start_not_silent",
                                                    "third_start_other_rows",
                                                    "other_message"};
    return namen[static_cast<int>(art)];
}

QList<Befund> LaufPrüfen(const Bestand& heil, const Schadenslage& lage, const Bestand& nachher,
                         const QStringList& meldungen)
{
    QList<Befund> befunde;
    QMap<QString, Verlustangabe> genannt;
    int verlustmeldungen = 0;
    for (const QString& text : meldungen) {
        const auto angaben = Verlustmeldung(text);
        // The counter rises only for a text that parses as a loss message. The first is used; a
        // second is reported as AndereMeldung and its tables are not noted.
        if (!angaben || ++verlustmeldungen > 1) {
            befunde.append({Verstoß::AndereMeldung, text});
            continue;
        }
        for (const Verlustangabe& angabe : *angaben)
            genannt[angabe.tabelle] = angabe;
    }
    for (auto tabelle = heil.cbegin(); tabelle != heil.cend(); ++tabelle) {
        // A table missing from `nachher` compares as empty: all its rows count as lost.
        const Tabellenzeilen kept = nachher.value(tabelle.key());
        if (tabelle.key() == Zähler) {
            ZählerPrüfen(tabelle.value(), kept, befunde);
            continue;
        }
        qint64 fehlend = 0;
        ZeilenVergleichen(tabelle.key(), tabelle.value(), kept, fehlend, befunde);
        VerlustPrüfen(tabelle.key(), fehlend, tabelle.value().size(), lage, genannt, befunde);
    }
    for (auto angabe = genannt.cbegin(); angabe != genannt.cend(); ++angabe)
        if (!heil.contains(angabe.key()))
            befunde.append({Verstoß::Fehlalarm,
                            QStringLiteral("%1 named, no table of the file").arg(angabe.key())});
    return befunde;
}

void Befundtafel::Hinzufügen(const QString& fall, const QList<Befund>& befunde)
{
    ++m_fälle;
    // Reset for each case: three altered tables in one case raise the kind's number by 1, not 3.
    // The example stays that of the first case showing the kind.
    bool gezählt[Verstoßarten] = {};
    for (const Befund& befund : befunde) {
        const int art = static_cast<int>(befund.art);
        if (gezählt[art])
            continue;
        gezählt[art] = true;
        if (m_zahl[art]++ == 0)
            m_beispiel[art] = fall + QStringLiteral(": ") + befund.text;
    }
}

QString Befundtafel::Tafel(const QString& vorsatz) const
{
    QString tafel;
    // The example is put in last, so a "%4" inside it is not taken for a place still to be filled.
    // Its line breaks become blanks to keep one line per kind.
    for (int art = 0; art < Verstoßarten; ++art)
        if (m_zahl[art] > 0)
            tafel +=
                QStringLiteral("%1%2 %3 of %4 cases, e.g. %5\n")
                    .arg(vorsatz, QString::fromLatin1(Verstoßname(static_cast<Verstoß>(art))))
                    .arg(m_zahl[art])
                    .arg(m_fälle)
                    .arg(QString(m_beispiel[art]).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return tafel;
}
