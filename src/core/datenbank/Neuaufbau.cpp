#include "Neuaufbau.h"

#include "Dateioperationen.h"
#include "Datenbankfehler.h"
#include "Feldtyp.h"
#include "Kopierweise.h"
#include "Reparaturzeugen.h"
#include "Seitenbild.h"
#include "Testeingriffe.h"
#include "Zeilenschreiber.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <mutex>

namespace Datenbankdatei {

namespace {

using namespace Reparaturzeugen;

// A definition of the damaged file.
struct Eintrag
{
    QString art, name, tabelle, sql;
};

// The connections that read the damaged file, each named by how it reads; all only read.
struct Lesestellen
{
    // Checks every page's cells from the first page it reads: a page whose cells point outside
    // it gives none of its rows, the same way each time.
    std::unique_ptr<Datenbankverbindung> geprüft;
    // Reads without that check: the witnesses (SQLite's check, dbstat), and the rows of a table
    // that a whole index confirms one by one, also on pages that fail the check of cells.
    std::unique_ptr<Datenbankverbindung> roh;
    // Of a file that ends inside a page: reads the missing bytes as 1, where the others read 0.
    std::unique_ptr<Datenbankverbindung> gegen;
    std::unique_ptr<Seitenleser> seiten;
    Leseart grund; // how they read the file, besides their own marks
};

// The connection that reads `pfad` with the check of cells (Lesestellen::geprüft), as `grund`
// says. Read as far as SQLite gets through them, the table definitions are those the repair
// reads, which the check could end earlier.
std::unique_ptr<Datenbankverbindung> GeprüftÖffnen(const QString& pfad, Leseart grund)
{
    std::unique_ptr<Datenbankverbindung> geprüft;
    if (!(grund & Lesemerkmal::Nachsichtig)) {
        try {
            geprüft = std::make_unique<Datenbankverbindung>(pfad, grund | Lesemerkmal::Zellprüfung);
        } catch (const Fehler& fehler) {
            if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
                throw;
        }
    }
    if (!geprüft) {
        // The pages of the table definitions fail the check: only they are read without it.
        geprüft = std::make_unique<Datenbankverbindung>(pfad, grund);
        geprüft->Ausführen(QStringLiteral("PRAGMA cell_size_check=ON"));
    }
    geprüft->Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
    return geprüft;
}

// Opens another connection that reads as `lesen.geprüft` does.
Öffnen Geprüfte(const Lesestellen& lesen)
{
    return [&lesen] { return GeprüftÖffnen(lesen.geprüft->Pfad(), lesen.grund); };
}

// The connection that reads `pfad` without the check of cells (Lesestellen::roh).
std::unique_ptr<Datenbankverbindung> RohÖffnen(const QString& pfad, Leseart grund)
{
    auto roh = std::make_unique<Datenbankverbindung>(pfad, grund);
    roh->Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
    return roh;
}

// Opens another connection that reads as `lesen.roh` does.
Öffnen Rohe(const Lesestellen& lesen)
{
    return [&lesen] { return RohÖffnen(lesen.roh->Pfad(), lesen.grund); };
}

// How the rebuild reads the file that a connection reading as `art` has open: a file cut short,
// or one with a definition SQLite refuses, as that connection reads it.
Leseart Grund(Leseart art)
{
    return (art & Lesemerkmal::Nachsichtig) | Lesemerkmal::NurLesen;
}

Lesestellen LesestellenÖffnen(const QString& pfad, Leseart grund)
{
    Lesestellen lesen;
    lesen.grund = grund;
    lesen.geprüft = GeprüftÖffnen(pfad, grund);
    lesen.roh = RohÖffnen(pfad, grund);
    if (QFileInfo(pfad).size() %
            lesen.roh->Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong() !=
        0) {
        lesen.gegen = std::make_unique<Datenbankverbindung>(pfad, grund | Lesemerkmal::Zellprüfung |
                                                                      Lesemerkmal::Gegenlesung);
        lesen.gegen->Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
    }
    lesen.seiten = std::make_unique<Seitenleser>(pfad);
    return lesen;
}

// The definitions of the damaged file as far as SQLite reads them, row by row: a damaged page
// of their tree ends the reading there, as it ends SQLite's own reading of them.
struct Schemastand
{
    QList<Eintrag> einträge;
    bool ganz = true; // read to the end
};

Schemastand SchemaLesen(Datenbankverbindung& db)
{
    Schemastand schema;
    Vorbereitet liste =
        Vorbereiten(db.Handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM "
                                                "sqlite_master ORDER BY rowid"));
    int ergebnis;
    while ((ergebnis = sqlite3_step(liste.get())) == SQLITE_ROW) {
        // A child pointer of the tree led astray reads another table's rows as definitions.
        bool text = true;
        for (int i = 0; i < 4; ++i)
            text = text && sqlite3_column_type(liste.get(), i) == SQLITE_TEXT;
        const Eintrag eintrag{Spaltentext(liste.get(), 0), Spaltentext(liste.get(), 1),
                              Spaltentext(liste.get(), 2), Spaltentext(liste.get(), 3)};
        if (text && !eintrag.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            schema.einträge.append(eintrag);
    }
    schema.ganz = ergebnis == SQLITE_DONE;
    return schema;
}

// Logs what the new file lacks because SQLite refused its definition (`was`: its name).
void NichtAngelegt(sqlite3* neu, const QString& was)
{
    qWarning().noquote() << QStringLiteral("%1 nicht neu angelegt: %2")
                                .arg(was, QString::fromUtf8(sqlite3_errmsg(neu)));
}

void RohAusführen(sqlite3* db, const QString& sql)
{
    const int ergebnis = Roh(db, sql);
    if (ergebnis != SQLITE_OK)
        DatenbankfehlerWerfen(db, ergebnis);
}

// The new file, with the damaged file beside it as "alt" to read from: only to read, with the
// check of cells once its definitions are read. Its pages go into the file whenever the small
// cache is full: unsynced, that costs no more than writing them at the commit, and a season's
// file held in memory until then made its commit take a tenth of the rebuild.
std::unique_ptr<Datenbankverbindung> NeuAnlegen(Datenbankverbindung& alt, const QString& ziel)
{
    auto neu = Datenbankverbindung::Anlegen(ziel);
    RechteWie(alt.Pfad(), ziel);
    neu->Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
    // A file of passage: it is checked and written into the database, or removed; a sync of it
    // would keep nothing safe.
    neu->Ausführen(QStringLiteral("PRAGMA synchronous=OFF"));
    // Rows whose related rows were lost are kept all the same.
    neu->Ausführen(QStringLiteral("PRAGMA foreign_keys=OFF"));
    if (alt.Leseweise() & Lesemerkmal::Nachsichtig)
        neu->Ausführen(QStringLiteral("PRAGMA writable_schema=ON"));
    const QString pfad = QFileInfo(alt.Pfad()).absoluteFilePath();
    neu->Ausführen(QStringLiteral("ATTACH ? AS alt"),
                   {QStringLiteral("file:%1?mode=ro")
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(pfad, "/")))});
    // The pragma reads the definitions of "alt", as `alt` reads them: the check of cells, on
    // only afterwards, would end them earlier where SQLite reads them only as far as it can.
    neu->Ausführen(QString::fromLatin1(Kopierweise::kleinerCache)
                       .replace(QStringLiteral("PRAGMA "), QStringLiteral("PRAGMA alt.")));
    neu->Ausführen(QStringLiteral("PRAGMA cell_size_check=ON"));
    return neu;
}

// What the rebuild of one table works with.
struct Tabellenlage
{
    const Lesestellen& lesen;
    sqlite3* neu;
    const Zweifel& zweifel;
    QString tabelle;
    QStringList spalten; // of the table's scan, the key first
    bool sammeln;        // the rows of a table in doubt copied by SQLite itself (Sammellauf)
};

// The rows of a table as a scan kept them.
struct Zeilenstand
{
    std::vector<qint64> behalten; // the keys, ascending
    bool vollständig = true;      // nothing passed over, nothing failed
};

// What a row must pass to be kept, besides its place in the scan.
struct Zeilenprüfung
{
    sqlite3_stmt* suchen = nullptr;      // its key finds it again with the same values
    sqlite3_stmt* gegensuchen = nullptr; // the second reading of a cut file gives it the same
    const std::vector<Indexzeuge>* zeugen = nullptr; // most whole indexes hold it
    const QSet<qint64>* fremd = nullptr;             // none of these keys
};

// Whether the row the scan `lesen` stands on is found again by its key with the same values.
// A cell that a spoiled pointer makes of other bytes of its page passes SQLite's check of cell
// sizes now and then; its key does not lead to it (the keys of the pages above it bound the
// page's keys), or the values differ.
bool Wiedergefunden(sqlite3_stmt* lesen, sqlite3_stmt* suchen, int spalten)
{
    sqlite3_reset(suchen);
    sqlite3_bind_int64(suchen, 1, sqlite3_column_int64(lesen, 0));
    if (GeprüfterSchritt(suchen) != SQLITE_ROW)
        return false;
    for (int i = 0; i < spalten; ++i)
        if (!GleicherWert(sqlite3_column_value(lesen, i), sqlite3_column_value(suchen, i)))
            return false;
    return true;
}

// Whether most whole indexes hold the row (the scan's, or one read from a page's bytes); asks
// no further once the majority is clear.
template <typename Zeile> bool Bestätigt(const std::vector<Indexzeuge>& zeugen, const Zeile& zeile)
{
    const qint64 ganz = std::count_if(zeugen.begin(), zeugen.end(),
                                      [](const Indexzeuge& zeuge) { return zeuge.ganz; });
    qint64 hält = 0, fehlt = 0;
    for (const Indexzeuge& zeuge : zeugen) {
        if (!zeuge.ganz)
            continue;
        ++(zeuge.Hält(zeile) ? hält : fehlt);
        if (2 * fehlt > ganz)
            return false;
        if (2 * hält >= ganz)
            return true;
    }
    return false;
}

// The row's verdict: whether it is a row of the table's tree at its place (the scan goes on
// above its key), and whether it is kept.
std::pair<bool, bool> Urteil(const Zeilenprüfung& prüfung, sqlite3_stmt* lesen, int spalten)
{
    if (prüfung.gegensuchen && !Wiedergefunden(lesen, prüfung.gegensuchen, spalten))
        return {false, false};
    if (prüfung.zeugen) {
        const bool bestätigt = Bestätigt(*prüfung.zeugen, lesen);
        return {bestätigt, bestätigt && !prüfung.fremd->contains(sqlite3_column_int64(lesen, 0))};
    }
    if (prüfung.suchen && !Wiedergefunden(lesen, prüfung.suchen, spalten))
        return {false, false};
    return {true, !prüfung.fremd || !prüfung.fremd->contains(sqlite3_column_int64(lesen, 0))};
}

// After a damaged stretch that begins behind the key `schlecht`: the first key after it from
// which the rows can be read again, found by probing further and further ahead and then
// narrowing the gap down; nullopt when nothing behind it can be read. Always above `schlecht`.
std::optional<qint64> WeiterAb(sqlite3_stmt* lesen, qint64 schlecht)
{
    constexpr qint64 größter = std::numeric_limits<qint64>::max();
    const auto lesbarAb = [lesen](qint64 ab) {
        sqlite3_reset(lesen);
        sqlite3_bind_int64(lesen, 1, ab);
        const int ergebnis = GeprüfterSchritt(lesen);
        return ergebnis == SQLITE_ROW || ergebnis == SQLITE_DONE;
    };
    const qint64 basis = schlecht;
    qint64 gut = 0;
    for (qint64 schritt = 1;; schritt *= 2) {
        if (basis > größter - schritt)
            return std::nullopt;
        if (lesbarAb(basis + schritt)) {
            gut = basis + schritt;
            break;
        }
        schlecht = basis + schritt;
        if (schritt > größter / 2)
            return std::nullopt;
    }
    while (gut - schlecht > 1) {
        const qint64 mitte = schlecht + (gut - schlecht) / 2;
        (lesbarAb(mitte) ? gut : schlecht) = mitte;
    }
    return gut;
}

// Where the scan resumes after an error: above the highest key of its tree read (`höchster`),
// or above where it last began when it read nothing new since; where it read nothing new again
// and again, ever further ahead, so that the whole is bounded by the rows the file holds.
std::optional<qint64> Wiederaufnahme(sqlite3_stmt* lesen, std::optional<qint64> höchster, qint64 ab,
                                     bool weiter, int leerläufe)
{
    // SQLite gives no keys below 1 unless told to; a scan that failed at once resumes there.
    qint64 basis = weiter ? *höchster : qMax(ab, höchster.value_or(0));
    if (leerläufe > 1) {
        const qint64 sprung = qint64(1) << qMin(leerläufe - 1, 62);
        if (basis > std::numeric_limits<qint64>::max() - sprung)
            return std::nullopt;
        basis += sprung;
    }
    return WeiterAb(lesen, basis);
}

// The rows of the table that the scan `lesen` reads, each handed to `gelesen` with whether
// `prüfung` lets it pass; `anfang` hears where each run of the scan begins. The scan moves
// strictly forward: a row is taken only above the highest key of the tree read so far (a cell
// out of order is made of other bytes), and after an error it resumes further on
// (Wiederaufnahme). The keys kept are the caller's to collect.
template <typename Anfang, typename Gelesen>
Zeilenstand Zeilenlauf(sqlite3_stmt* lesen, const Zeilenprüfung& prüfung, Anfang anfang,
                       Gelesen gelesen)
{
    const int spalten = sqlite3_column_count(lesen);
    Zeilenstand stand;
    std::optional<qint64> höchster;
    qint64 ab = std::numeric_limits<qint64>::min();
    int leerläufe = 0;
    for (;;) {
        anfang(ab);
        sqlite3_reset(lesen);
        sqlite3_bind_int64(lesen, 1, ab);
        bool weiter = false;
        int ergebnis;
        while ((ergebnis = GeprüfterSchritt(lesen)) == SQLITE_ROW) {
            const qint64 schlüssel = sqlite3_column_int64(lesen, 0);
            const auto [echt, behalten] = höchster && schlüssel <= *höchster
                                              ? std::pair(false, false)
                                              : Urteil(prüfung, lesen, spalten);
            if (echt) {
                höchster = schlüssel;
                weiter = true;
            }
            gelesen(lesen, behalten);
            if (!behalten)
                stand.vollständig = false;
        }
        if (ergebnis == SQLITE_DONE)
            break;
        stand.vollständig = false;
        leerläufe = weiter ? 0 : leerläufe + 1;
        const auto nächster = Wiederaufnahme(lesen, höchster, ab, weiter, leerläufe);
        if (!nächster)
            break;
        ab = *nächster;
    }
    return stand;
}

// Zeilenlauf, its rows written into the new file (`schreiben`) one by one beside the scan.
Zeilenstand Einzellauf(sqlite3_stmt* lesen, sqlite3_stmt* schreiben, const Zeilenprüfung& prüfung)
{
    Zeilenschreiber schreiber(schreiben, sqlite3_column_count(lesen));
    Zeilenstand stand = Zeilenlauf(
        lesen, prüfung, [](qint64) {},
        [&schreiber](sqlite3_stmt* zeile, bool behalten) {
            if (behalten)
                schreiber.Aufnehmen(zeile);
        });
    bool alle = true;
    stand.behalten = schreiber.Ende(alle);
    stand.vollständig = stand.vollständig && alle;
    return stand;
}

QString Spaltenliste(const QStringList& spalten)
{
    QStringList namen;
    for (const QString& spalte : spalten)
        namen.append(spalte == QLatin1String("rowid") ? spalte : Bezeichner(spalte));
    return namen.join(QLatin1Char(','));
}

// The opcodes of SQLite's program for `sql` on `db`; none where SQLite refuses it.
QStringList Programm(sqlite3* db, const QString& sql)
{
    QStringList befehle;
    Vorbereitet erklären = Versuchen(db, QStringLiteral("EXPLAIN ") + sql);
    while (erklären && sqlite3_step(erklären.get()) == SQLITE_ROW)
        befehle.append(Spaltentext(erklären.get(), 1));
    return befehle;
}

// The first value SQLite answers on `db`, nothing where it refuses or answers no row.
std::optional<QString> Wert(sqlite3* db, const QString& sql)
{
    Vorbereitet lesen = Versuchen(db, sql);
    if (!lesen || sqlite3_step(lesen.get()) != SQLITE_ROW)
        return std::nullopt;
    return Spaltentext(lesen.get(), 0);
}

// Whether SQLite's check of the table in the file of `db` finds none of its rows that it cannot
// take: a record it cannot read, a NOT NULL or CHECK broken. Its findings of the table's pages
// and those of its indexes (the first row, in one) are passed over: the witnesses judge those.
bool ZeilenLesbar(sqlite3* db, const QString& tabelle)
{
    Vorbereitet prüfen =
        Versuchen(db, QStringLiteral("PRAGMA quick_check(%1)").arg(Bezeichner(tabelle)));
    if (!prüfen)
        return false;
    int ergebnis;
    while ((ergebnis = sqlite3_step(prüfen.get())) == SQLITE_ROW) {
        const QString befund = Spaltentext(prüfen.get(), 0);
        if (befund != QLatin1String("ok") && !befund.startsWith(QLatin1String("*** in database ")))
            return false;
    }
    return ergebnis == SQLITE_DONE;
}

// The table copied as it reads, in one statement of the new file's connection on the damaged
// file beside it; the number of rows, nothing where SQLite could not read it whole.
std::optional<qint64> Übernehmen(const Tabellenlage& lage)
{
    const QString spalten = Spaltenliste(lage.spalten);
    const int ergebnis = Roh(lage.neu, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM "
                                                      "alt.%1 NOT INDEXED ORDER BY rowid")
                                           .arg(Bezeichner(lage.tabelle), spalten));
    sqlite3_db_release_memory(lage.neu);
    if (ergebnis == SQLITE_OK)
        return sqlite3_changes64(lage.neu);
    if ((ergebnis & 0xff) != SQLITE_CORRUPT && (ergebnis & 0xff) != SQLITE_CONSTRAINT)
        DatenbankfehlerWerfen(lage.neu, ergebnis);
    return std::nullopt;
}

// What came of moving a table's records as they lie (Umlagern).
enum class Umlage {
    Ungeschrieben, // nothing written: the copy row by row follows
    Verworfen,     // to be taken back; the copy row by row follows
    Unlesbar,      // to be taken back: SQLite's check of the table in the damaged file found a
                   // row it cannot take (a record it cannot read, a NOT NULL or CHECK broken);
                   // the table is in doubt, and its rows are read on a connection of their own
                   // (one read through the new file's connection would end its writes)
};

// The table's records moved as they lie (SQLite's transfer of a whole table, as VACUUM moves
// them), its rowids kept, beside SQLite's check of the table's rows in the damaged file on the
// reading connection `roh`; the number of rows, nothing where SQLite would not move them so or
// its check found anything (`umlage` says what then). Where SQLite's plan of the move gives the
// rows new rowids (a table without an INTEGER PRIMARY KEY, or with AUTOINCREMENT), it keeps the
// old ones only while it moves an index beside them: one of the table's indexes that no witness
// doubts is moved, and dropped again; the indexes are made afresh.
std::optional<qint64> Umlagern(const Tabellenlage& lage, const QList<Eintrag>& indexe,
                               Umlage& umlage)
{
    const QString tabelle = Bezeichner(lage.tabelle);
    // An index the definition made itself (UNIQUE) would stay as it was moved.
    if (Wert(lage.neu, QStringLiteral("PRAGMA main.index_list(%1)").arg(tabelle)))
        return std::nullopt;
    const QString umlegen = QStringLiteral("INSERT INTO main.%1 SELECT * FROM alt.%1").arg(tabelle);
    const QStringList programm = Programm(lage.neu, umlegen);
    if (!programm.contains(QLatin1String("RowData")))
        return std::nullopt;
    const auto begleiter = std::find_if(indexe.begin(), indexe.end(), [&](const Eintrag& index) {
        return !lage.zweifel.Bezweifelt(index.name) && !index.sql.isEmpty();
    });
    const bool begleitet = programm.contains(QLatin1String("NewRowid"));
    if (begleitet && begleiter == indexe.end())
        return std::nullopt;
    sqlite3* roh = lage.lesen.roh->Handle();
    std::future<bool> lesbar =
        std::async(std::launch::async, [roh, &lage] { return ZeilenLesbar(roh, lage.tabelle); });
    umlage = Umlage::Verworfen;
    const bool umgelegt = (!begleitet || Roh(lage.neu, begleiter->sql) == SQLITE_OK) &&
                          Roh(lage.neu, umlegen) == SQLITE_OK;
    const qint64 zeilen = sqlite3_changes64(lage.neu);
    // Rowids SQLite gave afresh would be 1 to n: the ends tell them from the old ones. Each
    // end read from the table's own tree (a scan would read the narrowest index, maybe a
    // damaged one, and SQLite would refuse every later write of the transaction).
    const auto ende = [&](const char* wie, const char* datei) {
        return Wert(lage.neu, QStringLiteral("SELECT %1(rowid) FROM %2.%3 NOT INDEXED")
                                  .arg(QLatin1String(wie), QLatin1String(datei), tabelle));
    };
    const bool umgelagert =
        umgelegt && ende("min", "main") == ende("min", "alt") &&
        ende("max", "main") == ende("max", "alt") &&
        (!begleitet ||
         Roh(lage.neu, QStringLiteral("DROP INDEX main.%1").arg(Bezeichner(begleiter->name))) ==
             SQLITE_OK);
    // Before anything reads the moved records through the new file's connection (the making
    // of the indexes): one SQLite cannot read there would end its writes.
    if (!lesbar.get())
        umlage = Umlage::Unlesbar;
    else if (umgelagert)
        return zeilen;
    return std::nullopt;
}

// The rows of a table that no witness doubts, into the new file: moved as they lie, else
// copied row by row; the number of rows, nothing where the table is in doubt after all.
std::optional<qint64> Kopieren(Tabellenlage& lage, const QList<Eintrag>& indexe)
{
    Umlage umlage = Umlage::Ungeschrieben;
    const std::optional<qint64> umgelagert = Umlagern(lage, indexe, umlage);
    if (umgelagert)
        return umgelagert;
    // The copy row by row reads through the new file's connection too.
    if (umlage == Umlage::Ungeschrieben && !ZeilenLesbar(lage.lesen.roh->Handle(), lage.tabelle))
        umlage = Umlage::Unlesbar;
    if (umlage == Umlage::Unlesbar) {
        // SQLite's copy of the rows would read the row it cannot take.
        lage.sammeln = false;
        return std::nullopt;
    }
    if (umlage == Umlage::Verworfen)
        RohAusführen(lage.neu, QStringLiteral("ROLLBACK TO tabelle"));
    return Übernehmen(lage);
}

// A copy of a table in doubt that SQLite makes itself failed (a damaged page, or a value beyond
// those its scan read that SQLite cannot read): SQLite refuses every write of the new file's
// connection after a read of a damaged page in its transaction, so the whole rebuild begins
// afresh, each row handed over on its own.
struct Sammelfehler
{
};

// A stretch of a scan (Zeilenlauf) of a table in doubt: where a statement that reads the same
// rows seeks its first one, and each row the scan read, in the order it read them, with its
// verdict.
struct Scanlauf
{
    qint64 ab = 0;
    std::vector<std::pair<qint64, bool>> gelesen;
};

// SQLite's copy of the stretches of a scan into the new file, from the damaged file beside it
// ("alt"), in one statement for each: its function "brevolux_lauf" gives each row the scan's
// verdict where its key is the one the scan read at that place, and the statement ends with
// the last row kept, so that it reads no row the scan did not read.
class Sammelkopie
{
public:
    explicit Sammelkopie(const Tabellenlage& lage) : m_neu(lage.neu), m_tabelle(lage.tabelle)
    {
        if (sqlite3_create_function_v2(m_neu, "brevolux_lauf", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                       this, Funktion, nullptr, nullptr, nullptr) != SQLITE_OK)
            DatenbankfehlerWerfen(m_neu, sqlite3_errcode(m_neu));
        m_kopieren = Versuchen(
            m_neu, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM alt.%1 NOT INDEXED "
                                  "WHERE rowid >= ?1 AND brevolux_lauf(rowid) ORDER BY rowid "
                                  "LIMIT ?2")
                       .arg(Bezeichner(lage.tabelle), Spaltenliste(lage.spalten)));
    }

    ~Sammelkopie()
    {
        m_kopieren.reset();
        sqlite3_create_function_v2(m_neu, "brevolux_lauf", 1, SQLITE_UTF8, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    }

    Sammelkopie(const Sammelkopie&) = delete;
    Sammelkopie& operator=(const Sammelkopie&) = delete;

    // Copies the rows the scan kept of the stretch; throws Sammelfehler where it does not write
    // exactly those.
    void Kopieren(const Scanlauf& lauf)
    {
        const auto behalten =
            std::count_if(lauf.gelesen.begin(), lauf.gelesen.end(),
                          [](const std::pair<qint64, bool>& zeile) { return zeile.second; });
        if (behalten == 0)
            return;
        int ergebnis = SQLITE_ERROR;
        if (m_kopieren) {
            m_lauf = &lauf;
            m_stelle = 0;
            m_anders = false;
            sqlite3_bind_int64(m_kopieren.get(), 1, lauf.ab);
            sqlite3_bind_int64(m_kopieren.get(), 2, behalten);
            ergebnis = static_cast<int>(Eingriffswert(QStringLiteral("Sammelkopie"), m_tabelle,
                                                      sqlite3_step(m_kopieren.get())));
            sqlite3_reset(m_kopieren.get());
            m_lauf = nullptr;
        }
        if (ergebnis != SQLITE_DONE || m_anders || sqlite3_changes64(m_neu) != behalten)
            throw Sammelfehler();
    }

private:
    static void Funktion(sqlite3_context* kontext, int, sqlite3_value** argumente)
    {
        auto& kopie = *static_cast<Sammelkopie*>(sqlite3_user_data(kontext));
        const std::vector<std::pair<qint64, bool>>& gelesen = kopie.m_lauf->gelesen;
        bool behalten = false;
        if (kopie.m_stelle < gelesen.size() &&
            gelesen[kopie.m_stelle].first == sqlite3_value_int64(argumente[0]))
            behalten = gelesen[kopie.m_stelle++].second;
        else
            kopie.m_anders = true;
        sqlite3_result_int(kontext, behalten ? 1 : 0);
    }

    sqlite3* m_neu;
    QString m_tabelle;
    Vorbereitet m_kopieren;
    const Scanlauf* m_lauf = nullptr; // while it is copied
    size_t m_stelle = 0;              // of the statement's next row in it
    bool m_anders = false;            // the statement read another row than the scan
};

// The stretches of a scan of a table in doubt, handed from the scan's thread to the copy as the
// scan reads them: each run of the scan, cut into pieces where it goes on above every key it
// read before (the copy of the next piece seeks that key, and lands where the scan went on;
// where it does not, in a tree whose keys are out of order, the copy fails).
class Laufband
{
public:
    // The scan ends early: the copy failed.
    struct Abbruch
    {
    };

    void Anfang(qint64 ab)
    {
        Abgeben();
        m_aktuell.ab = ab;
        m_höchster.reset();
    }

    void Gelesen(qint64 schlüssel, bool behalten)
    {
        if (m_abbrechen)
            throw Abbruch();
        const bool weiter = !m_höchster || schlüssel > *m_höchster;
        if (weiter && m_aktuell.gelesen.size() >= stück) {
            Abgeben();
            m_aktuell.ab = schlüssel;
        }
        if (weiter)
            m_höchster = schlüssel;
        m_aktuell.gelesen.emplace_back(schlüssel, behalten);
    }

    void Ende()
    {
        Abgeben();
        const std::lock_guard sperre(m_sperre);
        m_fertig = true;
        m_bereit.notify_one();
    }

    void Abbrechen() { m_abbrechen = true; }

    // The next stretch, as soon as the scan has handed it over; nothing once it has ended.
    std::optional<Scanlauf> Nächster()
    {
        std::unique_lock sperre(m_sperre);
        m_bereit.wait(sperre, [this] { return !m_fertige.empty() || m_fertig; });
        if (m_fertige.empty())
            return std::nullopt;
        Scanlauf lauf = std::move(m_fertige.front());
        m_fertige.pop_front();
        return lauf;
    }

private:
    static constexpr size_t stück = 1024;

    void Abgeben()
    {
        if (m_aktuell.gelesen.empty())
            return;
        const std::lock_guard sperre(m_sperre);
        m_fertige.push_back(std::move(m_aktuell));
        m_aktuell = Scanlauf();
        m_bereit.notify_one();
    }

    Scanlauf m_aktuell;               // the scan's thread's own
    std::optional<qint64> m_höchster; // of the scan's run so far
    std::atomic<bool> m_abbrechen = false;
    std::mutex m_sperre;
    std::condition_variable m_bereit;
    std::deque<Scanlauf> m_fertige;
    bool m_fertig = false;
};

// The rows of a table in doubt as Einzellauf keeps them, but only judged by the scan, which
// writes nothing, in a thread of its own: SQLite copies the rows of each stretch of it itself
// (Sammelkopie) as soon as the scan has read it, several times as fast as a row handed over at
// a time. `danach` follows the scan in its thread, beside the copy, with the keys it kept, which
// are the rows copied: the copy throws where it writes others.
Zeilenstand Sammellauf(const Tabellenlage& lage, sqlite3_stmt* lesen, const Zeilenprüfung& prüfung,
                       const std::function<void(const std::vector<qint64>&)>& danach)
{
    Laufband band;
    auto scan = std::async(std::launch::async, [&] {
        std::vector<qint64> gescannt;
        Zeilenstand stand;
        {
            const auto ende = qScopeGuard([&band] { band.Ende(); });
            stand = Zeilenlauf(
                lesen, prüfung, [&band](qint64 ab) { band.Anfang(ab); },
                [&band, &gescannt](sqlite3_stmt* zeile, bool behalten) {
                    const qint64 schlüssel = sqlite3_column_int64(zeile, 0);
                    band.Gelesen(schlüssel, behalten);
                    if (behalten)
                        gescannt.push_back(schlüssel);
                });
        }
        stand.behalten = std::move(gescannt);
        danach(stand.behalten);
        return stand;
    });
    try {
        Sammelkopie kopie(lage);
        while (std::optional<Scanlauf> lauf = band.Nächster())
            kopie.Kopieren(*lauf);
    } catch (...) {
        band.Abbrechen();
        try {
            scan.get();
        } catch (const Laufband::Abbruch&) {
        }
        throw;
    }
    Zeilenstand stand = scan.get();
    sqlite3_db_release_memory(lage.neu);
    return stand;
}

// Whether an index of the table that no witness doubts holds entries for more rows than were
// copied, by its pages' own counts: the table's tree lacks rows that the index still knows.
bool IndexWeißMehr(const Tabellenlage& lage, const QList<Eintrag>& indexe, qint64 kopiert)
{
    return std::any_of(indexe.begin(), indexe.end(), [&](const Eintrag& index) {
        return !lage.zweifel.Bezweifelt(index.name) &&
               lage.zweifel.einträge.value(index.name) > kopiert;
    });
}

// What a page's own bytes need to read as a row of the table: which columns SQLite reads as
// floats (a record holds an integral float as an integer), which is the key itself (an
// INTEGER PRIMARY KEY holds nothing in the record), and the default of each column, which
// SQLite gives for a column a record does not hold (one added after the row was written).
struct Spaltenbild
{
    QList<bool> fließ;
    int schlüssel = -1;
    QList<Zellwert> vorgaben;
};

// SQLite's rule of a column's affinity by its declared type: the float's.
bool Fließkomma(const QString& typ)
{
    const QString t = typ.toUpper();
    const auto hat = [&t](const char* teil) { return t.contains(QLatin1String(teil)); };
    return !hat("INT") && !hat("CHAR") && !hat("CLOB") && !hat("TEXT") && !hat("BLOB") &&
           (hat("REAL") || hat("FLOA") || hat("DOUB"));
}

std::optional<Spaltenbild> SpaltenbildLesen(sqlite3* db, const QString& tabelle)
{
    Vorbereitet info =
        Versuchen(db, QStringLiteral("PRAGMA table_info(%1)").arg(Bezeichner(tabelle)));
    Spaltenbild bild;
    int schlüssel = 0;
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
        const QString typ = Spaltentext(info.get(), 2);
        bild.fließ.append(Fließkomma(typ));
        Zellwert vorgabe;
        if (sqlite3_column_type(info.get(), 4) != SQLITE_NULL) {
            Vorbereitet wert =
                Versuchen(db, QStringLiteral("SELECT %1").arg(Spaltentext(info.get(), 4)));
            if (!wert || sqlite3_step(wert.get()) != SQLITE_ROW)
                return std::nullopt;
            vorgabe = ZellwertVon(sqlite3_column_value(wert.get(), 0));
        }
        bild.vorgaben.append(vorgabe);
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++schlüssel;
            bild.schlüssel = typ.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                                 ? bild.fließ.size() - 1
                                 : -1;
        }
    }
    if (schlüssel != 1)
        bild.schlüssel = -1;
    if (bild.fließ.isEmpty())
        return std::nullopt;
    return bild;
}

// A row read from a page's own bytes as the table's scan gives it: the key, then each column.
QList<Zellwert> Zeilenform(Blattzeile&& zeile, const Spaltenbild& bild)
{
    Zellwert schlüssel;
    schlüssel.art = SQLITE_INTEGER;
    schlüssel.ganz = zeile.schlüssel;
    QList<Zellwert> werte;
    werte.reserve(bild.fließ.size() + 1);
    werte.append(schlüssel);
    for (int i = 0; i < bild.fließ.size(); ++i) {
        Zellwert wert = i == bild.schlüssel      ? schlüssel
                        : i < zeile.werte.size() ? std::move(zeile.werte[i])
                                                 : bild.vorgaben[i];
        if (bild.fließ[i] && wert.art == SQLITE_INTEGER) {
            wert.art = SQLITE_FLOAT;
            wert.zahl = static_cast<double>(wert.ganz);
        }
        werte.append(std::move(wert));
    }
    return werte;
}

// What a page may add to the rows of a table in doubt beyond its scan (Fundseiten): its keys,
// and each row read from its bytes that the table's whole indexes confirm, in the order of its
// cells; read ahead of the scan's end (Vorfunde), they include rows the scan kept until
// Fundseiten takes those away.
struct Fundseite
{
    qint64 seite = 0;
    bool genannt = false; // named by the check of the pages
    QList<std::optional<qint64>> schlüssel;
    bool gelesen = false; // its rows read (`zeilen`)
    std::vector<std::pair<qint64, QList<Zellwert>>> zeilen;
};

// Whether the page holds nothing more: the check finds it sound, and `behalten` holds each of
// its keys.
template <typename Behalten> bool Gedeckt(const Fundseite& fund, Behalten behalten)
{
    return !fund.genannt &&
           std::all_of(fund.schlüssel.begin(), fund.schlüssel.end(),
                       [&](const std::optional<qint64>& s) { return s && behalten(*s); });
}

// The rows of the page of `fund` read from its bytes that the table's whole indexes confirm
// and that no witness shows to be another's (`fremd`); an overflow chain only through the
// table's own pages.
void ZeilenLesen(const Tabellenlage& lage, const Spaltenbild& bild,
                 const std::vector<Indexzeuge>& zeugen, const QSet<qint64>& fremd, Fundseite& fund)
{
    const auto überlauf = [&lage](qint64 seite) {
        return lage.zweifel.besitzer.value(seite) == QStringList{lage.tabelle};
    };
    for (Blattzeile& gelesen : Blattzeilen(*lage.lesen.seiten, fund.seite, überlauf)) {
        const qint64 schlüssel = gelesen.schlüssel;
        if (fremd.contains(schlüssel))
            continue;
        QList<Zellwert> zeile = Zeilenform(std::move(gelesen), bild);
        if (zeile.size() == lage.spalten.size() && Bestätigt(zeugen, zeile))
            fund.zeilen.emplace_back(schlüssel, std::move(zeile));
    }
    fund.gelesen = true;
}

// The leaf pages a table in doubt may find rows on beyond its scan, read before the scan has
// ended (nothing here depends on what it keeps), so that it runs beside the scan: those of the
// table's tree and those no tree reaches, each with its keys; the rows of those the scan cannot
// give (named by the check of the pages, or reached by no tree) read (ZeilenLesen).
std::vector<Fundseite> Vorfunde(const Tabellenlage& lage, const Spaltenbild& bild,
                                const std::vector<Indexzeuge>& zeugen, const QSet<qint64>& fremd)
{
    std::vector<Fundseite> funde;
    const QList<qint64>& eigene = lage.zweifel.seiten.value(lage.tabelle);
    const QList<qint64> seiten = eigene + lage.zweifel.verwaist;
    for (qsizetype i = 0; i < seiten.size(); ++i) {
        const qint64 seite = seiten[i];
        Baumseite kopf =
            BaumseiteLesen(lage.lesen.seiten->Seite(seite), seite, lage.lesen.seiten->Nutzbar());
        if (kopf.art != Baumseite::Art::TabelleBlatt)
            continue;
        Fundseite fund{
            seite, lage.zweifel.genannt.contains(seite), std::move(kopf.schlüssel), false, {}};
        if (fund.genannt || i >= eigene.size())
            ZeilenLesen(lage, bild, zeugen, fremd, fund);
        funde.push_back(std::move(fund));
    }
    return funde;
}

// The rows of a table in doubt that SQLite's scan under the check of cells did not give, read
// from the pages' own bytes where the table's whole indexes hold them: rows on pages that fail
// that check (a raised count of cells), a cell a lowered count hides, rows on pages below an
// interior page it cannot read and so reached by no tree. `vorab`: the pages as Vorfunde read
// them; `gescannt`: the keys the scan kept, ascending. Writes nothing, so that it may run beside
// the copy of the scan's rows; Nachtragen writes them.
std::vector<Fundseite> Fundseiten(const Tabellenlage& lage, const Spaltenbild& bild,
                                  const std::vector<Indexzeuge>& zeugen, const QSet<qint64>& fremd,
                                  std::vector<Fundseite> vorab, const std::vector<qint64>& gescannt)
{
    const auto behalten = [&gescannt](qint64 schlüssel) {
        return std::binary_search(gescannt.begin(), gescannt.end(), schlüssel);
    };
    std::vector<Fundseite> funde;
    for (Fundseite& fund : vorab) {
        if (Gedeckt(fund, behalten))
            continue;
        if (!fund.gelesen)
            ZeilenLesen(lage, bild, zeugen, fremd, fund);
        std::erase_if(fund.zeilen, [&](const auto& zeile) { return behalten(zeile.first); });
        funde.push_back(std::move(fund));
    }
    return funde;
}

// Writes the rows Fundseiten found into the new table, page by page, each key once: a page
// whose keys all were kept by then is passed over. `stand` holds the scan's keys, ascending, and
// those written are added.
void Nachtragen(const std::vector<Fundseite>& funde, sqlite3_stmt* schreiben, Zeilenstand& stand)
{
    const auto gescannt = static_cast<std::ptrdiff_t>(stand.behalten.size());
    QSet<qint64> gefunden;
    const auto behalten = [&](qint64 schlüssel) {
        return std::binary_search(stand.behalten.begin(), stand.behalten.begin() + gescannt,
                                  schlüssel) ||
               gefunden.contains(schlüssel);
    };
    for (const Fundseite& fund : funde) {
        if (Gedeckt(fund, behalten))
            continue;
        for (const auto& [schlüssel, zeile] : fund.zeilen) {
            if (gefunden.contains(schlüssel) ||
                !ZeileSchreiben(schreiben, zeile.constData(), static_cast<int>(zeile.size())))
                continue;
            gefunden.insert(schlüssel);
            stand.behalten.push_back(schlüssel);
        }
    }
    std::sort(stand.behalten.begin() + gescannt, stand.behalten.end());
    std::inplace_merge(stand.behalten.begin(), stand.behalten.begin() + gescannt,
                       stand.behalten.end());
}

// The rows of a table in doubt: confirmed by its whole indexes where it has one, else as its
// tree reads them under the check of cells and no witness shows them to be another's.
Zeilenstand Bezweifelt(const Tabellenlage& lage, const std::vector<Indexzeuge>& zeugen)
{
    const bool bezeugt =
        std::any_of(zeugen.begin(), zeugen.end(), [](const Indexzeuge& z) { return z.ganz; });
    const QString name = lage.tabelle;
    static const QSet<qint64> keine;
    QSet<qint64> fremd = lage.zweifel.gebrochen.value(name, keine);
    if (!bezeugt)
        fremd.unite(lage.zweifel.geteilt.value(name, keine));
    // Where no index can tell the table's rows from another's, its root page tells it.
    if (!bezeugt && lage.zweifel.fremdeWurzel.contains(name))
        return {{}, false};
    sqlite3* leser = lage.lesen.geprüft->Handle();
    // A cut file's rows are copied as its second reading confirms them, one by one.
    const bool sammeln = lage.sammeln && bezeugt && !lage.lesen.gegen;
    // Where SQLite copies the rows itself, the scan reads of each only what the witnesses judge
    // it by: a fraction of the time of every column, so that the scan keeps ahead of the copy.
    Vorbereitet lesen =
        Versuchen(leser, sammeln ? Zeugenscan(name, lage.spalten, zeugen) : Zeilenanweisung(name));
    Vorbereitet schreiben = Vorbereiten(
        lage.neu,
        QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
            .arg(Bezeichner(name), Spaltenliste(lage.spalten),
                 QStringList(lage.spalten.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    // A cut file's rows each need the second reading, which a page's own bytes do not give.
    const std::optional<Spaltenbild> bild =
        bezeugt && !lage.lesen.gegen ? SpaltenbildLesen(leser, name) : std::nullopt;
    std::optional<std::vector<Fundseite>> funde;
    std::future<std::vector<Fundseite>> vorfunde;
    if (bild)
        vorfunde =
            std::async(std::launch::async, [&] { return Vorfunde(lage, *bild, zeugen, fremd); });
    const auto nachlesen = [&](const std::vector<qint64>& gescannt) {
        if (bild)
            funde = Fundseiten(lage, *bild, zeugen, fremd, vorfunde.get(), gescannt);
    };
    Zeilenstand stand{{}, false};
    if (lesen) {
        Vorbereitet suchen = bezeugt ? Vorbereitet() : Vorbereiten(leser, Suchanweisung(name));
        Vorbereitet gegensuchen = lage.lesen.gegen
                                      ? Vorbereiten(lage.lesen.gegen->Handle(), Suchanweisung(name))
                                      : Vorbereitet();
        const Zeilenprüfung prüfung{suchen.get(), gegensuchen.get(), bezeugt ? &zeugen : nullptr,
                                    &fremd};
        stand = sammeln ? Sammellauf(lage, lesen.get(), prüfung, nachlesen)
                        : Einzellauf(lesen.get(), schreiben.get(), prüfung);
    }
    if (bild) {
        if (!funde)
            nachlesen(stand.behalten);
        Nachtragen(*funde, schreiben.get(), stand);
    }
    return stand;
}

// Removes the rows of the new table that break the unique index `index` of the damaged file
// (all but the first of each value, by key), before it is made again; returns their keys.
// Nothing where the index's columns cannot be named.
std::optional<QList<qint64>> DoppelteEntfernen(const Tabellenlage& lage, const QString& index)
{
    Vorbereitet info = Versuchen(lage.lesen.geprüft->Handle(),
                                 QStringLiteral("PRAGMA index_xinfo(%1)").arg(Bezeichner(index)));
    QStringList ordnung, gleich;
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
        if (sqlite3_column_int(info.get(), 5) == 0)
            continue;
        if (sqlite3_column_int(info.get(), 1) < 0)
            return std::nullopt; // an expression
        const QString spalte = Bezeichner(Spaltentext(info.get(), 2));
        const QString folge =
            QStringLiteral("COLLATE %1").arg(Bezeichner(Spaltentext(info.get(), 4)));
        ordnung.append(spalte + QLatin1Char(' ') + folge);
        gleich.append(QStringLiteral("%1 = lag(%1) OVER w %2").arg(spalte, folge));
    }
    if (gleich.isEmpty())
        return std::nullopt;
    Vorbereitet löschen = Vorbereiten(
        lage.neu,
        QStringLiteral("DELETE FROM main.%1 WHERE rowid IN (SELECT k FROM (SELECT rowid AS k, %2 "
                       "AS doppelt FROM main.%1 WINDOW w AS (ORDER BY %3, rowid)) WHERE doppelt) "
                       "RETURNING rowid")
            .arg(Bezeichner(lage.tabelle), gleich.join(QStringLiteral(" AND ")),
                 ordnung.join(QLatin1Char(','))));
    QList<qint64> schlüssel;
    int ergebnis;
    while ((ergebnis = sqlite3_step(löschen.get())) == SQLITE_ROW)
        schlüssel.append(sqlite3_column_int64(löschen.get(), 0));
    if (ergebnis != SQLITE_DONE)
        DatenbankfehlerWerfen(lage.neu, ergebnis);
    return schlüssel;
}

// Makes the table's indexes again. Rows that break a unique index are removed and returned
// (where its columns cannot be named, all rows); an index SQLite cannot make at all is left out
// (said in the log), the rows kept.
QList<qint64> IndexeAnlegen(const Tabellenlage& lage, const QList<Eintrag>& indexe)
{
    QList<qint64> entfernt;
    for (const Eintrag& index : indexe) {
        int ergebnis = Roh(lage.neu, index.sql);
        if ((ergebnis & 0xff) == SQLITE_CONSTRAINT) {
            const auto doppelte = DoppelteEntfernen(lage, index.name);
            if (doppelte) {
                entfernt.append(*doppelte);
            } else {
                Vorbereitet alle =
                    Vorbereiten(lage.neu, QStringLiteral("DELETE FROM main.%1 RETURNING rowid")
                                              .arg(Bezeichner(lage.tabelle)));
                while (sqlite3_step(alle.get()) == SQLITE_ROW)
                    entfernt.append(sqlite3_column_int64(alle.get(), 0));
            }
            ergebnis = Roh(lage.neu, index.sql);
        }
        if (ergebnis != SQLITE_OK)
            NichtAngelegt(lage.neu, QStringLiteral("Index ") + index.name);
    }
    return entfernt;
}

// The loss of a table: what its best whole index holds and the rebuild lacks, of all it holds;
// without a count where it has no whole index and a witness doubts it, or rows were passed over.
std::optional<Verlust> Verlustrechnung(const QString& tabelle, Zeilenstand stand,
                                       const std::vector<Indexzeuge>& zeugen,
                                       const QList<qint64>& entfernt, bool bezweifelt)
{
    const Indexzeuge* bester = nullptr;
    for (const Indexzeuge& zeuge : zeugen)
        if (zeuge.ganz && (!bester || zeuge.Zeilen() > bester->Zeilen()))
            bester = &zeuge;
    if (!entfernt.isEmpty()) {
        const QSet<qint64> weg(entfernt.begin(), entfernt.end());
        std::erase_if(stand.behalten, [&weg](qint64 s) { return weg.contains(s); });
        stand.vollständig = false;
    }
    if (!bester) {
        if (bezweifelt || !stand.vollständig)
            return Verlust{tabelle, std::nullopt, std::nullopt};
        return std::nullopt;
    }
    // Both ordered by key: one pass over each.
    qint64 fehlend = 0;
    std::optional<qint64> vorige;
    auto gehalten = stand.behalten.cbegin();
    for (const auto& [schlüssel, summe] : bester->einträge) {
        if (vorige == schlüssel)
            continue;
        vorige = schlüssel;
        while (gehalten != stand.behalten.cend() && *gehalten < schlüssel)
            ++gehalten;
        if (gehalten == stand.behalten.cend() || *gehalten != schlüssel)
            ++fehlend;
    }
    if (fehlend == 0)
        return std::nullopt;
    return Verlust{tabelle, fehlend, bester->Zeilen()};
}

// Rebuilds one table in the new file: its definition, its rows, its indexes; its loss.
std::optional<Verlust> TabelleAufbauen(const Lesestellen& lesen, sqlite3* neu,
                                       const Zweifel& zweifel, Zeugenvorrat& vorrat,
                                       const Eintrag& tabelle, const QList<Eintrag>& indexe,
                                       bool sammeln)
{
    const QStringList spalten = Scanspalten(lesen.geprüft->Handle(), tabelle.name);
    Tabellenlage lage{lesen, neu, zweifel, tabelle.name, spalten, sammeln};
    if (lage.spalten.isEmpty() || Roh(neu, tabelle.sql) != SQLITE_OK)
        return Verlust{tabelle.name, std::nullopt, std::nullopt};
    RohAusführen(neu, QStringLiteral("SAVEPOINT tabelle"));
    bool bezweifelt = zweifel.Bezweifelt(tabelle.name);
    // A cut file's rows each need the second reading.
    if (!bezweifelt && !lesen.gegen) {
        const std::optional<qint64> kopiert = Kopieren(lage, indexe);
        bezweifelt = !kopiert || IndexWeißMehr(lage, indexe, *kopiert);
        if (bezweifelt)
            RohAusführen(neu, QStringLiteral("ROLLBACK TO tabelle"));
    }
    Zeilenstand stand;
    std::vector<Indexzeuge> zeugen;
    if (bezweifelt || lesen.gegen) {
        zeugen = Indexzeugen(lesen.geprüft->Handle(), Geprüfte(lesen), tabelle.name, lage.spalten,
                             zweifel, vorrat);
        stand = Bezweifelt(lage, zeugen);
    }
    const QList<qint64> entfernt = IndexeAnlegen(lage, indexe);
    RohAusführen(neu, QStringLiteral("RELEASE tabelle"));
    return Verlustrechnung(tabelle.name, std::move(stand), zeugen, entfernt, bezweifelt);
}

// The counters go on where they stood, so that no key is given twice. A damaged list of
// counters is read as far as it goes; the others then go on from the highest key copied.
void ZählerÜbernehmen(Datenbankverbindung& alt, Datenbankverbindung& neu)
{
    QList<QVariantList> gelesen;
    try {
        auto zähler = alt.Abfrage(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        for (; !zähler.Ende(); zähler.ZumNächsten())
            gelesen.append({zähler.Wert(0), zähler.Wert(1)});
    } catch (const Fehler& fehler) {
        // Only the damaged file's reading ends here; a failure to write the new one (a full
        // disk) ends the rebuild.
        FehlerProtokollieren(fehler);
    }
    for (const QVariantList& werte : gelesen)
        if (neu.Ausführen(QStringLiteral("UPDATE main.sqlite_sequence SET seq=max(seq, ?2) "
                                         "WHERE name=?1"),
                          werte) == 0)
            neu.Ausführen(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                         "VALUES (?1, ?2)"),
                          werte);
}

// The tree of the table definitions, doubted by the witnesses as every other tree.
const QString schemabaum = QStringLiteral("sqlite_schema");

// Whether the new file holds a table or an index (`art`) of that name, compared as SQLite
// compares names.
bool Vorhanden(sqlite3* neu, const char* art, const QString& name)
{
    Vorbereitet suchen = Vorbereiten(neu, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE "
                                                         "type=?1 AND name=?2 COLLATE NOCASE"));
    const QByteArray bytes = name.toUtf8();
    sqlite3_bind_text(suchen.get(), 1, art, -1, SQLITE_STATIC);
    sqlite3_bind_text(suchen.get(), 2, bytes.constData(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return sqlite3_step(suchen.get()) == SQLITE_ROW;
}

// What of `vorgaben` the new file lacks, made: a table lost with its definition is made empty
// and told without a count (a table told already is not told twice), an index lost with its
// definition made from the rows kept. Where the definitions were read whole (`ganz`) only the
// tables held always, which an older file cannot lack by right.
void VorgabenAnlegen(sqlite3* neu, const QList<Vorgabe>& vorgaben, bool ganz,
                     QList<Verlust>& verluste)
{
    for (const Vorgabe& vorgabe : vorgaben) {
        if (ganz && !vorgabe.immer)
            continue;
        if (!Vorhanden(neu, "table", vorgabe.name)) {
            RohAusführen(neu, vorgabe.anlegen);
            if (std::none_of(verluste.begin(), verluste.end(), [&](const Verlust& verlust) {
                    return QString::compare(verlust.tabelle, vorgabe.name, Qt::CaseInsensitive) ==
                           0;
                }))
                verluste.append({vorgabe.name, std::nullopt, std::nullopt});
        }
        for (const auto& [name, sql] : vorgabe.indexe)
            if (!Vorhanden(neu, "index", name) && Roh(neu, sql) != SQLITE_OK)
                NichtAngelegt(neu, QStringLiteral("Index ") + name);
    }
}

// The trees of the file that `roh` reads, with the tree of the definitions.
QList<Baum> AlleBäume(sqlite3* roh)
{
    QList<Baum> bäume = Bäume(roh);
    bäume.append({schemabaum, schemabaum, 1, false});
    return bäume;
}

} // namespace

// What a Vorlauf read.
struct Vorlauf::Stand
{
    Lesestellen lesen;
    QList<Baum> bäume; // AlleBäume
    std::optional<Zeugenvorrat> vorrat;
    Seitenkarte karte;
};

namespace {

// Every table with its rows and indexes, the tables of `vorgaben` it lacks, then the counters,
// the marks, the triggers and views. `vorab`: what was read of the file before (Vorlauf).
QList<Verlust> Aufbauen(Datenbankverbindung& alt, const Lesestellen& lesen,
                        Datenbankverbindung& neu, const QList<Vorgabe>& vorgaben,
                        const QString& baumbefund, bool sammeln, Vorlauf::Stand* vorab)
{
    const Schemastand schema = SchemaLesen(alt);
    if (std::none_of(schema.einträge.begin(), schema.einträge.end(),
                     [](const Eintrag& e) { return e.art == QLatin1String("table"); }))
        throw Fehler(Fehlernummer::KeineDatenbank,
                     QStringLiteral("In der Datenbank \"%1\" ist das Verzeichnis ihrer Tabellen "
                                    "zerstört.")
                         .arg(QDir::toNativeSeparators(alt.Pfad())));
    const QList<Baum> bäume = vorab ? vorab->bäume : AlleBäume(lesen.roh->Handle());
    // The witnesses of the large tables are read while the others are asked.
    std::optional<Zeugenvorrat> eigener;
    Zeugenvorrat& vorrat =
        vorab && vorab->vorrat
            ? *vorab->vorrat
            : eigener.emplace(lesen.geprüft->Handle(), Geprüfte(lesen), bäume, *lesen.seiten);
    const Zweifel zweifel = Bezweifeln(lesen.roh->Handle(), *lesen.seiten, bäume, baumbefund,
                                       vorab ? &vorab->karte : nullptr);
    vorrat.Beschränken(
        [&](const QString& tabelle) { return lesen.gegen || zweifel.Bezweifelt(tabelle); });
    QList<Verlust> verluste;
    RohAusführen(neu.Handle(), QStringLiteral("BEGIN"));
    auto zurücknehmen = qScopeGuard([&neu] { Roh(neu.Handle(), QStringLiteral("ROLLBACK")); });
    for (const Eintrag& eintrag : schema.einträge) {
        if (eintrag.art != QLatin1String("table"))
            continue;
        QList<Eintrag> indexe;
        for (const Eintrag& index : schema.einträge)
            if (index.art == QLatin1String("index") && index.tabelle == eintrag.name)
                indexe.append(index);
        if (const auto verlust =
                TabelleAufbauen(lesen, neu.Handle(), zweifel, vorrat, eintrag, indexe, sammeln))
            verluste.append(*verlust);
    }
    VorgabenAnlegen(neu.Handle(), vorgaben, schema.ganz && !zweifel.Bezweifelt(schemabaum),
                    verluste);
    ZählerÜbernehmen(alt, neu);
    // Its marks, so that a journal of its putting in place belongs to the file it replaces.
    const Laufmarken marken = alt.Marken();
    neu.Ausführen(QStringLiteral("PRAGMA main.application_id=%1").arg(marken.vormarke));
    neu.Ausführen(QStringLiteral("PRAGMA main.user_version=%1").arg(marken.marke));
    for (const Eintrag& eintrag : schema.einträge)
        if (eintrag.art != QLatin1String("table") && eintrag.art != QLatin1String("index") &&
            Roh(neu.Handle(), eintrag.sql) != SQLITE_OK)
            NichtAngelegt(neu.Handle(), eintrag.name);
    RohAusführen(neu.Handle(), QStringLiteral("COMMIT"));
    zurücknehmen.dismiss();
    return verluste;
}

} // namespace

Vorlauf::Vorlauf() = default;

Vorlauf::~Vorlauf() = default;

void Vorlauf::Lesen(const QString& pfad, Leseart art)
{
    auto stand = std::make_unique<Stand>();
    // Before `stand` goes: Beenden reaches it only while it is there.
    const auto abmelden = qScopeGuard([this] {
        const std::lock_guard sperre(m_sperre);
        m_lesend = nullptr;
    });
    try {
        stand->lesen = LesestellenÖffnen(pfad, Grund(art));
        stand->bäume = AlleBäume(stand->lesen.roh->Handle());
        Datenbankverbindung& roh = *stand->lesen.roh;
        // Beenden interrupts `roh`: the further walks end with it.
        const int unterbrechungen = roh.Unterbrechungen();
        {
            const std::lock_guard sperre(m_sperre);
            if (m_beendet)
                return;
            stand->vorrat.emplace(stand->lesen.geprüft->Handle(), Geprüfte(stand->lesen),
                                  stand->bäume, *stand->lesen.seiten);
            m_lesend = stand.get();
        }
        stand->karte =
            Kartieren(roh.Handle(), stand->bäume, *stand->lesen.seiten, Rohe(stand->lesen),
                      [&roh, unterbrechungen] { return roh.Unterbrechungen() != unterbrechungen; });
        const std::lock_guard sperre(m_sperre);
        m_lesend = nullptr;
        if (!m_beendet)
            m_stand = std::move(stand);
    } catch (const std::exception&) {
        // The rebuild reads for itself.
    }
}

void Vorlauf::Beenden()
{
    const std::lock_guard sperre(m_sperre);
    m_beendet = true;
    if (m_lesend)
        m_lesend->lesen.roh->Unterbrechen();
    // A rebuild begun afresh has dropped the witnesses read ahead.
    if (Stand* stand = m_lesend ? m_lesend : m_stand.get(); stand && stand->vorrat)
        stand->vorrat->Beschränken([](const QString&) { return false; });
    m_stand.reset();
}

Vorlauf::Stand* Vorlauf::Gelesen()
{
    const std::lock_guard sperre(m_sperre);
    return m_stand.get();
}

QList<Verlust> NeuAufbauen(Datenbankverbindung& alt, const QString& ziel,
                           const QList<Vorgabe>& vorgaben, const QString& baumbefund,
                           Vorlauf* vorlauf)
{
    // Its connections end with the rebuild, as its own do, before the file is written.
    const auto beenden = qScopeGuard([vorlauf] {
        if (vorlauf)
            vorlauf->Beenden();
    });
    const Leseart grund = Grund(alt.Leseweise());
    Vorlauf::Stand* vorab = vorlauf ? vorlauf->Gelesen() : nullptr;
    if (vorab && (vorab->lesen.geprüft->Pfad() != alt.Pfad() || vorab->lesen.grund != grund))
        vorab = nullptr;
    Lesestellen eigene;
    if (!vorab)
        eigene = LesestellenÖffnen(alt.Pfad(), grund);
    const Lesestellen& lesen = vorab ? vorab->lesen : eigene;
    DateiEntfernen(ziel);
    try {
        for (const bool sammeln : {true, false}) {
            auto neu = NeuAnlegen(alt, ziel);
            try {
                QList<Verlust> verluste =
                    Aufbauen(alt, lesen, *neu, vorgaben, baumbefund, sammeln, vorab);
                neu->Ausführen(QStringLiteral("DETACH alt"));
                return verluste;
            } catch (const Sammelfehler&) {
                qWarning().noquote() << QStringLiteral("Neuaufbau ohne Sammelkopie wiederholt");
            }
            // Afresh: the witnesses read ahead were taken.
            if (vorab)
                vorab->vorrat.reset();
            neu.reset();
            DateiEntfernen(ziel);
        }
        Q_UNREACHABLE();
    } catch (...) {
        QFile::remove(ziel);
        throw;
    }
}

} // namespace Datenbankdatei
