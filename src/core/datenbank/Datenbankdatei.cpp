#include "Datenbankdatei.h"

#include "Dateioperationen.h"
#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Texthelfer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

struct Freigeben
{
    void operator()(sqlite3_stmt* anweisung) const { sqlite3_finalize(anweisung); }
};
using Vorbereitet = std::unique_ptr<sqlite3_stmt, Freigeben>;

// The statement prepared, null where SQLite cannot prepare it.
Vorbereitet versuchen(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* anweisung = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &anweisung,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(anweisung);
        return {};
    }
    return Vorbereitet(anweisung);
}

Vorbereitet vorbereiten(sqlite3* db, const QString& sql)
{
    Vorbereitet anweisung = versuchen(db, sql);
    if (!anweisung)
        DatenbankfehlerWerfen(db, sqlite3_errcode(db));
    return anweisung;
}

// The step of a statement of the connection that reads with the check of cell sizes. SQLite
// marks a page as taken in before it checks its cells, so a page that failed the check would be
// read unchecked the next time while it stays in the connection's cache: after a failure the
// statement lets go of its pages, and the cache gives up every page nobody holds, so that the
// page fails again. The same file so gives the same rows however often a page is asked for.
int geprüfterSchritt(sqlite3_stmt* anweisung)
{
    const int ergebnis = sqlite3_step(anweisung);
    if (ergebnis != SQLITE_ROW && ergebnis != SQLITE_DONE) {
        sqlite3_reset(anweisung);
        sqlite3_db_release_memory(sqlite3_db_handle(anweisung));
    }
    return ergebnis;
}

// Whether the rows with keys from `ab` on can be read: the first step gives a row or the end.
bool lesbarAb(sqlite3_stmt* lesen, qint64 ab)
{
    sqlite3_reset(lesen);
    sqlite3_bind_int64(lesen, 1, ab);
    const int ergebnis = geprüfterSchritt(lesen);
    return ergebnis == SQLITE_ROW || ergebnis == SQLITE_DONE;
}

// After a damaged stretch that begins behind the key `schlecht`: the first key after it from
// which the rows can be read again, found by probing further and further ahead and then
// narrowing the gap down; nullopt when nothing behind it can be read. Always above `schlecht`.
std::optional<qint64> weiterAb(sqlite3_stmt* lesen, qint64 schlecht)
{
    constexpr qint64 größter = std::numeric_limits<qint64>::max();
    const qint64 basis = schlecht;
    qint64 gut = 0;
    for (qint64 schritt = 1;; schritt *= 2) {
        if (basis > größter - schritt)
            return std::nullopt;
        if (lesbarAb(lesen, basis + schritt)) {
            gut = basis + schritt;
            break;
        }
        schlecht = basis + schritt;
        if (schritt > größter / 2)
            return std::nullopt;
    }
    while (gut - schlecht > 1) {
        const qint64 mitte = schlecht + (gut - schlecht) / 2;
        if (lesbarAb(lesen, mitte))
            gut = mitte;
        else
            schlecht = mitte;
    }
    return gut;
}

// Whether two values read are the same: of one type, with the same bytes.
bool GleicherWert(sqlite3_value* a, sqlite3_value* b)
{
    const int art = sqlite3_value_type(a);
    if (art != sqlite3_value_type(b))
        return false;
    switch (art) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(a);
        const double y = sqlite3_value_double(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        const void* x = art == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a))
                                           : sqlite3_value_blob(a);
        const void* y = art == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b))
                                           : sqlite3_value_blob(b);
        const int länge = sqlite3_value_bytes(a);
        return länge == sqlite3_value_bytes(b) && (länge == 0 || std::memcmp(x, y, länge) == 0);
    }
    }
}

// Whether the row the scan `lesen` stands on is found again by its key with the same values.
// A cell that a spoiled pointer makes of other bytes of its page passes SQLite's check of cell
// sizes now and then; its key does not lead to it (the keys of the pages above it bound the
// page's keys), or the values differ.
bool Wiedergefunden(sqlite3_stmt* lesen, sqlite3_stmt* suchen, int spalten)
{
    sqlite3_reset(suchen);
    sqlite3_bind_int64(suchen, 1, sqlite3_column_int64(lesen, 0));
    if (geprüfterSchritt(suchen) != SQLITE_ROW)
        return false;
    for (int i = 0; i < spalten; ++i)
        if (!GleicherWert(sqlite3_column_value(lesen, i), sqlite3_column_value(suchen, i)))
            return false;
    return true;
}

// The first column of the first row of `sql`; nothing where SQLite cannot read it.
std::optional<qint64> Zahl(sqlite3* db, const QString& sql)
{
    const Vorbereitet anweisung = versuchen(db, sql);
    if (!anweisung || geprüfterSchritt(anweisung.get()) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(anweisung.get(), 0);
}

// An index of a table as a witness of its rows. It is asked only when SQLite reads it whole
// with the check of cell sizes (`einträge`): a damaged index vouches for nothing and
// contradicts nothing, so that damage to an index alone loses no row.
struct Indexzeuge
{
    Vorbereitet fragen; // one row by the index's values and its key
    QList<int> spalten; // the scan's column of each value, the key last
    std::optional<qint64> einträge;
};

// The indexes of the table that can witness its rows: every index on its columns (not one on
// expressions, nor a partial one, which holds only some rows), with its entries counted on the
// connection `lesen` reads with.
std::vector<Indexzeuge> Indexzeugen(sqlite3* db, const QString& name, sqlite3_stmt* lesen)
{
    QHash<QString, int> spaltennummer;
    for (int i = 1; i < sqlite3_column_count(lesen); ++i)
        spaltennummer.insert(QString::fromUtf8(sqlite3_column_name(lesen, i)).toLower(), i);
    const auto text = [](sqlite3_stmt* anweisung, int spalte) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(anweisung, spalte)));
    };
    QStringList indexe;
    {
        Vorbereitet liste = vorbereiten(db, QStringLiteral("PRAGMA index_list(%1)").arg(name));
        while (sqlite3_step(liste.get()) == SQLITE_ROW)
            if (sqlite3_column_int(liste.get(), 4) == 0)
                indexe.append(text(liste.get(), 1));
    }
    std::vector<Indexzeuge> zeugen;
    for (const QString& index : indexe) {
        const QString indexname = Bezeichner(index);
        Indexzeuge zeuge;
        QStringList bedingungen;
        bool tauglich = true;
        Vorbereitet spalten =
            vorbereiten(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(indexname));
        while (tauglich && sqlite3_step(spalten.get()) == SQLITE_ROW) {
            if (sqlite3_column_int(spalten.get(), 5) == 0)
                continue; // the key after the index's own columns
            const int spalte = spaltennummer.value(text(spalten.get(), 2).toLower(), -1);
            tauglich = sqlite3_column_int(spalten.get(), 1) >= 0 && spalte > 0;
            bedingungen.append(QStringLiteral("%1 IS ?%2")
                                   .arg(Bezeichner(text(spalten.get(), 2)))
                                   .arg(bedingungen.size() + 1));
            zeuge.spalten.append(spalte);
        }
        if (!tauglich || bedingungen.isEmpty())
            continue;
        bedingungen.append(QStringLiteral("rowid = ?%1").arg(bedingungen.size() + 1));
        zeuge.spalten.append(0);
        // Only the index is read: its entries hold the values and the key. An index of a
        // collation of its own cannot be asked by the column's values.
        zeuge.fragen =
            versuchen(db, QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3")
                              .arg(name, indexname, bedingungen.join(QStringLiteral(" AND "))));
        if (!zeuge.fragen)
            continue;
        // SQLite counts the entries from each page's header, taking in every page of it.
        zeuge.einträge =
            Zahl(db, QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2").arg(name, indexname));
        zeugen.push_back(std::move(zeuge));
    }
    return zeugen;
}

// Whether the indexes that SQLite reads whole say that the row the scan `lesen` stands on is
// no row of this table (another table's rows under a wrong root page, a row made of bytes
// inside another one): more of them lack it than hold it. A damaged entry of one index so costs
// no row while others hold it; a single index is heard only where the table's tree is in doubt
// (`zweifel`: an index holds another number of entries than the tree). An answer that fails
// tells nothing.
bool Widersprochen(std::vector<Indexzeuge>& zeugen, sqlite3_stmt* lesen, bool zweifel)
{
    int fehlt = 0, antworten = 0;
    for (Indexzeuge& zeuge : zeugen) {
        if (!zeuge.einträge)
            continue;
        sqlite3_stmt* fragen = zeuge.fragen.get();
        sqlite3_reset(fragen);
        for (int i = 0; i < zeuge.spalten.size(); ++i)
            sqlite3_bind_value(fragen, i + 1, sqlite3_column_value(lesen, zeuge.spalten[i]));
        const int ergebnis = geprüfterSchritt(fragen);
        if (ergebnis == SQLITE_DONE)
            ++fehlt;
        if (ergebnis == SQLITE_DONE || ergebnis == SQLITE_ROW)
            ++antworten;
    }
    return 2 * fehlt > antworten && (antworten > 1 || zweifel);
}

// The tables whose root page another tree reaches below its own root: their "rows" are that
// tree's (a wrong root page in the table's definition). SQLite's dbstat walks every tree from
// its root as SQLite reads it; a walk that fails tells what it read so far.
QStringList FremdeWurzeln(sqlite3* zeuge)
{
    const auto text = [](sqlite3_stmt* anweisung, int spalte) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(anweisung, spalte)));
    };
    QHash<qint64, QString> wurzeln;
    const Vorbereitet liste = versuchen(
        zeuge, QStringLiteral("SELECT rootpage, name FROM sqlite_master WHERE type='table'"));
    const Vorbereitet seiten =
        versuchen(zeuge, QStringLiteral("SELECT pageno, name FROM dbstat WHERE path <> '/'"));
    if (!liste || !seiten)
        return {};
    while (sqlite3_step(liste.get()) == SQLITE_ROW)
        wurzeln.insert(sqlite3_column_int64(liste.get(), 0), text(liste.get(), 1));
    QStringList fremd;
    while (sqlite3_step(seiten.get()) == SQLITE_ROW) {
        const auto wurzel = wurzeln.constFind(sqlite3_column_int64(seiten.get(), 0));
        if (wurzel != wurzeln.cend() && !fremd.contains(*wurzel) &&
            *wurzel != text(seiten.get(), 1))
            fremd.append(*wurzel);
    }
    return fremd;
}

// Copies every row of the table that can be read (see NeuAufbauen) from the connection `leser`,
// which checks each page's cells, and reads it the same through `gegen` where that is given (a
// file that ends inside a page, Gegenlesung); `zeuge`, which reads the file without that check,
// counts what the pages hold. What could not be read, or is missing by any witness, is the
// table's loss.
std::optional<Datenbankdatei::Verlust> zeilenKopieren(sqlite3* leser, sqlite3* gegen,
                                                      sqlite3* zeuge, sqlite3* neu,
                                                      const QString& tabelle,
                                                      const QStringList& fremdeWurzeln)
{
    const QString name = Bezeichner(tabelle);
    Vorbereitet lesen = vorbereiten(
        leser, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(name));
    const QString suchsql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(name);
    Vorbereitet suchen = vorbereiten(leser, suchsql);
    Vorbereitet gegensuchen = gegen ? vorbereiten(gegen, suchsql) : Vorbereitet();
    const int spalten = sqlite3_column_count(lesen.get());
    QStringList felder{QStringLiteral("rowid")};
    for (int i = 1; i < spalten; ++i)
        felder.append(Bezeichner(QString::fromUtf8(sqlite3_column_name(lesen.get(), i))));
    Vorbereitet schreiben = vorbereiten(
        neu, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(name, felder.join(QLatin1Char(',')),
                      QStringList(spalten, QStringLiteral("?")).join(QLatin1Char(','))));
    std::vector<Indexzeuge> indexe = Indexzeugen(leser, name, lesen.get());
    const bool verbürgt = std::any_of(indexe.begin(), indexe.end(),
                                      [](const Indexzeuge& zeuge) { return zeuge.einträge; });
    // Where no index can tell the table's rows from another's, its root page tells it.
    const bool fremd = !verbürgt && fremdeWurzeln.contains(tabelle);
    // The pages of the table's tree by their own counts, read without the check (whose damaged
    // pages it could not count).
    const std::optional<qint64> baumzeilen =
        fremd ? std::nullopt
              : Zahl(zeuge, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(name));
    const bool zweifel =
        std::any_of(indexe.begin(), indexe.end(), [&baumzeilen](const Indexzeuge& zeuge) {
            return zeuge.einträge && zeuge.einträge != baumzeilen;
        });

    bool vollständig = !fremd;
    qint64 kopiert = 0;
    // The scan moves strictly forward: a row is taken only above the highest key read so far
    // (a cell out of order is made of other bytes), and after an error it goes on above that
    // key, or above where it last began when it read nothing new since. Where it read nothing
    // new again and again, it leaps ever further ahead: the whole is bounded by the rows the
    // file holds, whatever its damage.
    std::optional<qint64> höchster;
    qint64 ab = std::numeric_limits<qint64>::min();
    int leerläufe = 0;
    while (!fremd) {
        sqlite3_reset(lesen.get());
        sqlite3_bind_int64(lesen.get(), 1, ab);
        bool weiter = false;
        int ergebnis;
        while ((ergebnis = geprüfterSchritt(lesen.get())) == SQLITE_ROW) {
            const qint64 schlüssel = sqlite3_column_int64(lesen.get(), 0);
            if ((höchster && schlüssel <= *höchster) ||
                !Wiedergefunden(lesen.get(), suchen.get(), spalten) ||
                (gegen && !Wiedergefunden(lesen.get(), gegensuchen.get(), spalten))) {
                vollständig = false;
                continue;
            }
            höchster = schlüssel;
            weiter = true;
            if (Widersprochen(indexe, lesen.get(), zweifel)) {
                vollständig = false;
                continue;
            }
            for (int i = 0; i < spalten; ++i)
                sqlite3_bind_value(schreiben.get(), i + 1, sqlite3_column_value(lesen.get(), i));
            const int geschrieben = sqlite3_step(schreiben.get());
            sqlite3_reset(schreiben.get());
            // Damaged values that break a rule of the table are as lost as unreadable ones.
            if ((geschrieben & 0xff) == SQLITE_CONSTRAINT)
                vollständig = false;
            else if (geschrieben != SQLITE_DONE)
                DatenbankfehlerWerfen(neu, geschrieben);
            else
                ++kopiert;
        }
        if (ergebnis == SQLITE_DONE)
            break;
        vollständig = false;
        leerläufe = weiter ? 0 : leerläufe + 1;
        // SQLite gives no keys below 1 unless told to; a scan that failed at once resumes there.
        qint64 basis = weiter ? *höchster : qMax(ab, höchster.value_or(0));
        if (leerläufe > 1) {
            const qint64 sprung = qint64(1) << qMin(leerläufe - 1, 62);
            if (basis > std::numeric_limits<qint64>::max() - sprung)
                break;
            basis += sprung;
        }
        const auto nächster = weiterAb(lesen.get(), basis);
        if (!nächster)
            break;
        ab = *nächster;
    }

    // The witnesses of how many rows the table holds: its tree, and each index SQLite reads
    // whole.
    std::optional<qint64> gesamt;
    const auto bezeugt = [&gesamt](std::optional<qint64> zahl) {
        if (zahl && (!gesamt || *zahl > *gesamt))
            gesamt = zahl;
    };
    bezeugt(baumzeilen);
    for (const Indexzeuge& index : indexe)
        bezeugt(index.einträge);
    if (gesamt && *gesamt > kopiert)
        return Datenbankdatei::Verlust{tabelle, *gesamt - kopiert, *gesamt};
    if (!vollständig)
        return Datenbankdatei::Verlust{tabelle, std::nullopt, std::nullopt};
    return std::nullopt;
}

// The counters go on where they stood, so that no key is given twice. A damaged list of
// counters is read as far as it goes; the others then go on from the highest key copied.
void zählerÜbernehmen(Datenbankverbindung& alt, Datenbankverbindung& neu)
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
        if (neu.Ausführen(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?2) "
                                         "WHERE name=?1"),
                          werte) == 0)
            neu.Ausführen(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                                         "VALUES (?1, ?2)"),
                          werte);
}

QString Dateiname(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// "Seite 5, 7 und 9", at most ten of them.
QString Seitenliste(const QList<qint64>& seiten)
{
    constexpr qsizetype höchstens = 10;
    QStringList texte;
    for (qsizetype i = 0; i < qMin(seiten.size(), höchstens); ++i)
        texte.append(QString::number(seiten[i]));
    if (seiten.size() > höchstens)
        texte.append(QStringLiteral("weitere"));
    return QStringLiteral("Seite ") + Aufzählung(texte);
}

// "Die Datei "…" ist nur 400001 Bytes lang, …", "" when the file holds the database's pages.
// Bytes after its last page are no damage: SQLite leaves such files itself (a kill between the
// end of a shrinking change and the file's cut) and reads them as sound.
QString Längenschaden(const QString& name, qint64 dateilänge, qint64 länge)
{
    if (dateilänge >= länge)
        return {};
    return QStringLiteral("Die Datei \"%1\" ist nur %2 Bytes lang, die Datenbank darin "
                          "braucht aber %3 Bytes: Die Datei wurde abgeschnitten.")
        .arg(Dateiname(name))
        .arg(dateilänge)
        .arg(länge);
}

constexpr int kopflänge = 100;

bool DatenbankKopf(const QByteArray& kopf)
{
    return kopf.size() >= kopflänge && kopf.startsWith(QByteArray("SQLite format 3\0", 16));
}

// The big-endian number of `bytes` bytes at `stelle` of the header.
quint32 Kopfzahl(const QByteArray& kopf, int stelle, int bytes)
{
    quint32 wert = 0;
    for (int i = 0; i < bytes; ++i)
        wert = wert << 8 | static_cast<quint8>(kopf[stelle + i]);
    return wert;
}

// The page size the header gives; 1 stands for 65536, which two bytes cannot hold.
qint64 Seitengröße(const QByteArray& kopf)
{
    return Kopfzahl(kopf, 16, 2) == 1 ? 65536 : Kopfzahl(kopf, 16, 2);
}

// The length of the database that the header gives: its page count holds while its change
// counter matches the file's (else SQLite counts the pages the file holds, and so nothing).
std::optional<qint64> Kopflänge(const QByteArray& kopf)
{
    if (Kopfzahl(kopf, 92, 4) != Kopfzahl(kopf, 24, 4) || Kopfzahl(kopf, 28, 4) == 0)
        return std::nullopt;
    return qint64(Kopfzahl(kopf, 28, 4)) * Seitengröße(kopf);
}

QByteArray Kopf(const QString& pfad, qint64* dateilänge = nullptr)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    if (dateilänge)
        *dateilänge = datei.size();
    return datei.read(kopflänge);
}

// Opens the file through SQLite's own file layer, whose descriptor stays open as long as a
// connection of this process holds a lock on the file (closing one of ours would give them up),
// and hands it with its length to `lesen`, which returns SQLite's result. Throws Fehler when it
// cannot be read.
void SqliteLesen(const QString& datei,
                 const std::function<int(sqlite3_file*, sqlite3_int64)>& lesen)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::vector<char> speicher(static_cast<size_t>(vfs->szOsFile));
    auto* offen = reinterpret_cast<sqlite3_file*>(speicher.data());
    // SQLite keeps the name for as long as the file is open, and reads past its end for
    // parameters. Its file layer opens a database only by the name it gives it itself: a link
    // it refuses (SQLITE_CANTOPEN).
    const QByteArray name =
        QFile::encodeName(Stammdateien::Sqlitedatei(datei)) + QByteArray(4, '\0');
    int art = 0;
    int ergebnis =
        vfs->xOpen(vfs, name.constData(), offen, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &art);
    if (ergebnis != SQLITE_OK)
        throw Datenbankfehler(ergebnis, QStringLiteral("%1 nicht lesbar").arg(datei));
    const auto schließen = qScopeGuard([offen] { offen->pMethods->xClose(offen); });
    sqlite3_int64 länge = 0;
    ergebnis = offen->pMethods->xFileSize(offen, &länge);
    if (ergebnis == SQLITE_OK)
        ergebnis = lesen(offen, länge);
    if (ergebnis != SQLITE_OK)
        throw Datenbankfehler(ergebnis, QStringLiteral("%1 nicht lesbar").arg(datei));
}

// Why SQLite could not open the file at `pfad`, from its header, naming it `name`.
QString Unlesbar(const QString& pfad, const QString& name)
{
    qint64 dateilänge = 0;
    const QByteArray kopf = Kopf(pfad, &dateilänge);
    if (!DatenbankKopf(kopf))
        return QStringLiteral("Die Datei \"%1\" ist keine Datenbank, oder ihr Anfang ist "
                              "zerstört.")
            .arg(Dateiname(name));
    const auto byte = [&kopf](int stelle) { return static_cast<quint8>(kopf[stelle]); };
    const qint64 seitengröße = Seitengröße(kopf);
    if (seitengröße < 512 || (seitengröße & (seitengröße - 1)) != 0)
        return QStringLiteral("Die Datei \"%1\" gibt in ihrem Kopf eine Seitengröße von %2 Bytes "
                              "an, die es nicht gibt: Ihr Kopf ist zerstört.")
            .arg(Dateiname(name))
            .arg(seitengröße);
    // The format numbers and the fixed fractions of a page that every SQLite file holds.
    const bool format = byte(18) >= 1 && byte(18) <= 2 && byte(19) >= 1 && byte(19) <= 2;
    if (!format || byte(21) != 64 || byte(22) != 32 || byte(23) != 32 ||
        seitengröße - byte(20) < 480)
        return QStringLiteral("Der Kopf der Datei \"%1\" ist zerstört: Er beschreibt keine "
                              "Datenbank, die sich lesen ließe.")
            .arg(Dateiname(name));
    if (const std::optional<qint64> länge = Kopflänge(kopf)) {
        const QString schaden = Längenschaden(name, dateilänge, *länge);
        if (!schaden.isEmpty())
            return schaden;
    }
    return QStringLiteral("In der Datenbank \"%1\" ist das Verzeichnis ihrer Tabellen zerstört.")
        .arg(Dateiname(name));
}

// SQLite's check of the open file. Its report (English, one finding a line) goes to the log;
// the clerk reads the damaged pages and the tables whose indexes do not fit their rows.
QString Befund(Datenbankverbindung& db, const QString& name, qint64 seitenzahl)
{
    Vorbereitet prüfen = vorbereiten(db.Handle(), QStringLiteral("PRAGMA integrity_check"));
    QStringList befunde;
    int ergebnis;
    while ((ergebnis = sqlite3_step(prüfen.get())) == SQLITE_ROW)
        befunde.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prüfen.get(), 0)))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    // A check that found damage may stop at it.
    if (ergebnis != SQLITE_DONE && (befunde.isEmpty() || (ergebnis & 0xff) != SQLITE_CORRUPT))
        DatenbankfehlerWerfen(db.Handle(), ergebnis);
    prüfen.reset();
    if (befunde == QStringList{QStringLiteral("ok")})
        return {};
    qWarning().noquote()
        << QStringLiteral("Prüfung von %1:\n%2").arg(name, befunde.join(QLatin1Char('\n')));

    static const QRegularExpression seite(QStringLiteral("\\bpage (\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("\\bindex (\\S+)"));
    QList<qint64> seiten;
    QStringList tabellen;
    for (const QString& befund : befunde) {
        for (auto treffer = seite.globalMatch(befund); treffer.hasNext();) {
            const qint64 nummer = treffer.next().captured(1).toLongLong();
            if (!seiten.contains(nummer))
                seiten.append(nummer);
        }
        const auto treffer = index.match(befund);
        if (!treffer.hasMatch())
            continue;
        const QString tabelle =
            db.Einzelwert(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name=?"),
                          {treffer.captured(1)})
                .toString();
        if (!tabelle.isEmpty() && !tabellen.contains(tabelle))
            tabellen.append(tabelle);
    }
    std::sort(seiten.begin(), seiten.end());
    const QString zerstört =
        seiten.isEmpty()
            ? QString()
            : QStringLiteral("%1 von %2 Seiten zerstört (%3)")
                  .arg(seiten.size() == 1 ? QStringLiteral("ist eine")
                                          : QStringLiteral("sind %1").arg(seiten.size()))
                  .arg(seitenzahl)
                  .arg(Seitenliste(seiten));
    const QString zeilen = tabellen.isEmpty()
                               ? QString()
                               : QStringLiteral("die Zeilen der %1 %2")
                                     .arg(tabellen.size() == 1 ? QStringLiteral("Tabelle")
                                                               : QStringLiteral("Tabellen"),
                                          Aufzählung(tabellen));
    const QString datei = QStringLiteral("In der Datenbank \"%1\" ").arg(Dateiname(name));
    if (!zerstört.isEmpty() && !zeilen.isEmpty())
        return datei + zerstört + QStringLiteral(", und ") + zeilen +
               QStringLiteral(" passen nicht zu ihren Indizes.");
    if (!zerstört.isEmpty())
        return datei + zerstört + QLatin1Char('.');
    if (!zeilen.isEmpty())
        return datei + QStringLiteral("passen ") + zeilen +
               QStringLiteral(" nicht zu ihren Indizes.");
    return datei + QStringLiteral("ist der Inhalt zerstört.");
}

// How often the file changed as this connection has seen it, another program's commits
// included (SQLite's data version of the file, which the connection reads afresh with each
// transaction it begins); nothing when SQLite cannot tell it (said in the log).
std::optional<unsigned int> Datenversion(sqlite3* db, const QString& pfad)
{
    unsigned int version = 0;
    const auto ergebnis = static_cast<int>(
        Eingriffswert(QStringLiteral("Umschreiben Datenversion"), pfad,
                      sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version)));
    if (ergebnis == SQLITE_OK)
        return version;
    qWarning().noquote()
        << QStringLiteral("Datenversion von %1 nicht lesbar (SQLite %2)").arg(pfad).arg(ergebnis);
    return std::nullopt;
}

// Without the data version a commit of another program in the hand-over would be written over
// unseen.
Fehler VersionUnbekannt(const QString& pfad)
{
    return Fehler(Fehlernummer::Datenbankfehler,
                  QStringLiteral("Ob ein anderes Programm die Datenbank \"%1\" eben geändert hat, "
                                 "lässt sich nicht feststellen; sie bleibt unverändert.")
                      .arg(Dateiname(pfad)));
}

// SQLite's locks on Unix: in the database file the bytes from 0x40000000 on (the pending and
// the reserved byte, then 510 bytes for readers); in the log's index one byte for each of its
// eight locks from 120 on, and the byte at 128 that each connection keeps locked while it has
// the index open.
constexpr off_t dateisperren = 0x40000000;
constexpr off_t dateisperrlänge = 512;
constexpr off_t indexsperren = 120;
constexpr off_t indexsperrlänge = 9;

// Whether another process holds a lock on the bytes of the file; false for a file that is not
// there or cannot be read.
bool Gesperrt(const QString& datei, off_t anfang, off_t länge)
{
    const int offen = ::open(QFile::encodeName(datei).constData(), O_RDONLY | O_CLOEXEC);
    if (offen < 0)
        return false;
    struct flock sperre = {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    sperre.l_start = anfang;
    sperre.l_len = länge;
    // Asks only: the locks of this process itself never show.
    const bool gesperrt = ::fcntl(offen, F_GETLK, &sperre) == 0 && sperre.l_type != F_UNLCK;
    ::close(offen);
    return gesperrt;
}

// Writes what of the log no reader still needs into the file (SQLite's passive checkpoint); true
// when the whole log is in the file then, or there is none. It waits for nobody: another
// checkpoint waits the whole busy time for the write lock, which the caller itself may hold
// (the repair under Umschreiben's lock), and for every reader of another program.
bool ProtokollEingeholt(Datenbankverbindung& db)
{
    if (db.Einzelwert(QStringLiteral("PRAGMA journal_mode")).toString() != QLatin1String("wal"))
        return true;
    int protokoll = 0;
    int übertragen = 0;
    const int ergebnis = sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                   &protokoll, &übertragen);
    if (ergebnis == SQLITE_BUSY || ergebnis == SQLITE_LOCKED)
        return false;
    if (ergebnis != SQLITE_OK)
        DatenbankfehlerWerfen(db.Handle(), ergebnis);
    return übertragen == protokoll;
}

// SQLite's own small page cache, for a pass over the whole file. A cache that holds the whole
// file takes a fresh block of memory for every page such a pass reads, which made the integrity
// check of a freshly started program some 1.3 times, the compaction three times and the
// writing into the file twice as slow on a season's database; pages read again come from the
// system's cache for less.
constexpr const char* kleinerCache = "PRAGMA cache_size=-2000";

// Keeps what a copy writes into an existing file in memory until its commit, up to 256 MB:
// with the small cache alone SQLite would write every few hundred pages into the file ahead of
// the commit, each time after two syncs of the journal (some sixty syncs for a season's file,
// a fifth of the compaction's time). The file is as safe either way: the journal
// holds every page before the file is written. A larger file is written ahead every 256 MB.
void AmStückSchreiben(Datenbankverbindung& db)
{
    constexpr qint64 vorrat = qint64(256) << 20;
    const qint64 seite = db.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong();
    db.Ausführen(QStringLiteral("PRAGMA cache_spill=%1").arg(vorrat / qMax<qint64>(seite, 512)));
}

// Runs the check with the small cache, and sets the connection's own back afterwards.
QString MitKleinemCache(Datenbankverbindung& db, const std::function<QString()>& prüfen)
{
    const qint64 cache = db.Einzelwert(QStringLiteral("PRAGMA cache_size")).toLongLong();
    db.Ausführen(QString::fromLatin1(kleinerCache));
    QString befund;
    try {
        befund = prüfen();
    } catch (...) {
        db.Ausführen(QStringLiteral("PRAGMA cache_size=%1").arg(cache));
        throw;
    }
    db.Ausführen(QStringLiteral("PRAGMA cache_size=%1").arg(cache));
    return befund;
}

} // namespace

namespace Datenbankdatei {

std::optional<QString> AnderswoGeöffnet(const QString& pfad)
{
    if (Gesperrt(pfad, dateisperren, dateisperrlänge))
        return pfad;
    // Beside the file a link leads to, where SQLite keeps it.
    const QString index = Stammdateien::Sqlitedatei(pfad) + QStringLiteral("-shm");
    if (Gesperrt(index, indexsperren, indexsperrlänge))
        return index;
    return std::nullopt;
}

void Einholen(const QString& pfad)
{
    // The opening has played a journal back, which SQLite then removes, and read a log; the
    // checkpoint writes the log into the file, and the last connection to close removes the
    // log and its index.
    Datenbankverbindung db(pfad);
    if (db.Einzelwert(QStringLiteral("PRAGMA journal_mode")).toString() != QLatin1String("wal") ||
        db.Einzelwert(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toInt() == 0)
        return;
    throw Fehler(Fehlernummer::Datenbankfehler,
                 QStringLiteral("Das Protokoll neben der Datenbank \"%1\" konnte nicht in sie "
                                "übernommen werden.")
                     .arg(Dateiname(pfad)));
}

bool Umschreiben(const QString& pfad, const std::function<QString(Datenbankverbindung&)>& bauen)
{
    // A commit of another program in the moment the lock changes hands is rare; one that comes
    // each time is a program that writes without pause, and is told as one.
    constexpr int versuche = 3;
    // A file cut short opens only so: the repair reads of it what can be read.
    const Leseart art{false, Abgeschnitten(pfad)};
    for (int versuch = 1;; ++versuch) {
        Datenbankverbindung nach(pfad, art);
        // In the log mode every page would go through the log once more. Another program that
        // has the file open in it keeps it so; the log serves as well.
        try {
            nach.Einzelwert(QStringLiteral("PRAGMA journal_mode=DELETE"));
        } catch (const Fehler& fehler) {
            if (fehler.Nummer() != Fehlernummer::Gesperrt)
                throw;
        }
        nach.Ausführen(QString::fromLatin1(kleinerCache));
        AmStückSchreiben(nach);
        nach.TransaktionBeginnen();
        QString neu;
        {
            Datenbankverbindung leser(pfad, art);
            leser.Ausführen(QString::fromLatin1(kleinerCache));
            neu = bauen(leser);
        }
        if (neu.isEmpty())
            return false;
        Datenbankverbindung von(neu);
        // The new file is read once, page by page.
        von.Ausführen(QString::fromLatin1(kleinerCache));
        const std::optional<unsigned int> gelesen = Datenversion(nach.Handle(), pfad);
        if (!gelesen)
            throw VersionUnbekannt(pfad);
        // SQLite's backup begins only on a target without a transaction: the lock is given up
        // for as short a moment as can be.
        nach.TransaktionZurücknehmen();
        Eingriff(QStringLiteral("Umschreiben übergeben"), pfad);
        sqlite3_backup* kopie = sqlite3_backup_init(nach.Handle(), "main", von.Handle(), "main");
        if (!kopie)
            DatenbankfehlerWerfen(nach.Handle(), sqlite3_errcode(nach.Handle()));
        // No page yet: the step takes the write lock, waiting as the transaction did.
        int schritt = sqlite3_backup_step(kopie, 0);
        const std::optional<unsigned int> jetzt =
            schritt == SQLITE_OK ? Datenversion(nach.Handle(), pfad) : std::nullopt;
        const bool unverändert = jetzt == gelesen;
        // All pages in one step: one transaction of the target, which its journal undoes after a
        // kill.
        if (unverändert)
            schritt = sqlite3_backup_step(kopie, -1);
        const int ende = sqlite3_backup_finish(kopie);
        if (unverändert && schritt == SQLITE_DONE) {
            Eingriff(QStringLiteral("Umschreiben geschrieben"), pfad);
            return true;
        }
        if (schritt != SQLITE_OK && schritt != SQLITE_DONE)
            DatenbankfehlerWerfen(nach.Handle(), ende != SQLITE_OK ? ende : schritt);
        if (!jetzt)
            throw VersionUnbekannt(pfad);
        if (versuch == versuche)
            throw Fehler(Fehlernummer::Gesperrt);
    }
}

QString Schaden(Datenbankverbindung& db, Prüfung prüfung, const QString& name)
{
    const QString genannt = name.isEmpty() ? db.Pfad() : name;
    try {
        // Pages in a log beside the file are not in it yet: its length tells something only
        // once they are.
        const bool eingeholt = ProtokollEingeholt(db);
        const qint64 seitenzahl = db.Einzelwert(QStringLiteral("PRAGMA page_count")).toLongLong();
        // SQLite's check reads every page: what it finds sound is sound.
        if (prüfung == Prüfung::Gründlich)
            return MitKleinemCache(db, [&] { return Befund(db, genannt, seitenzahl); });
        // While a reader keeps part of the log out of the file the length cannot tell: SQLite
        // decides as it reads.
        if (!eingeholt)
            return {};
        return Längenschaden(genannt, QFileInfo(db.Pfad()).size(),
                             seitenzahl *
                                 db.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong());
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return QStringLiteral("In der Datenbank \"%1\" ist der Inhalt so zerstört, dass ihre "
                              "Prüfung abbrechen musste.")
            .arg(Dateiname(genannt));
    }
}

std::optional<Kopfstand> Kopfdaten(const QByteArray& kopf)
{
    if (kopf.size() < kopflänge)
        return std::nullopt;
    return Kopfstand{
        {static_cast<qint32>(Kopfzahl(kopf, 60, 4)), static_cast<qint32>(Kopfzahl(kopf, 68, 4))},
        Kopfzahl(kopf, 24, 4)};
}

std::optional<Laufmarken> Kopfmarken(const QString& pfad)
{
    const QByteArray kopf = Kopf(pfad);
    if (!DatenbankKopf(kopf))
        return std::nullopt;
    return Kopfdaten(kopf)->marken;
}

void DurchSqliteLesen(const QString& datei, const std::function<void(const QByteArray&)>& stück)
{
    // SQLite keeps the locks on a log's index apart from those on files it opens so: closing
    // the descriptor opened here would give them up.
    const QString echt = QFileInfo(datei).canonicalFilePath();
    if ((echt.isEmpty() ? datei : echt).endsWith(QLatin1String("-shm")))
        throw Fehler(Fehlernummer::NichtUnterstützt,
                     QStringLiteral("Der Index \"%1\" eines Protokolls lässt sich nicht lesen, "
                                    "ohne die Sperren des Programms darauf aufzugeben.")
                         .arg(Dateiname(datei)));
    SqliteLesen(datei, [&](sqlite3_file* offen, sqlite3_int64 länge) {
        constexpr sqlite3_int64 größe = 1 << 20;
        for (sqlite3_int64 stelle = 0; stelle < länge; stelle += größe) {
            QByteArray bytes(static_cast<qsizetype>(qMin(größe, länge - stelle)),
                             Qt::Uninitialized);
            const int ergebnis =
                offen->pMethods->xRead(offen, bytes.data(), static_cast<int>(bytes.size()), stelle);
            if (ergebnis != SQLITE_OK)
                return ergebnis;
            stück(bytes);
        }
        return SQLITE_OK;
    });
}

bool BegleiterÖffnet(const QString& datei)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::vector<char> speicher(static_cast<size_t>(vfs->szOsFile));
    auto* offen = reinterpret_cast<sqlite3_file*>(speicher.data());
    // Without SQLITE_OPEN_CREATE: a name that leads nowhere stays so.
    const QByteArray name = QFile::encodeName(datei) + QByteArray(4, '\0');
    int art = 0;
    const int ergebnis = vfs->xOpen(vfs, name.constData(), offen,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL, &art);
    if (offen->pMethods)
        offen->pMethods->xClose(offen);
    return ergebnis == SQLITE_OK;
}

bool Abgeschnitten(const QString& pfad)
{
    QByteArray kopf;
    sqlite3_int64 dateilänge = 0;
    try {
        SqliteLesen(pfad, [&](sqlite3_file* offen, sqlite3_int64 länge) {
            dateilänge = länge;
            if (länge < kopflänge)
                return SQLITE_OK;
            kopf.resize(kopflänge);
            return offen->pMethods->xRead(offen, kopf.data(), kopflänge, 0);
        });
    } catch (const Fehler&) {
        return false;
    }
    const std::optional<qint64> länge = DatenbankKopf(kopf) ? Kopflänge(kopf) : std::nullopt;
    return länge && *länge > dateilänge;
}

void Kopieren(const QString& quelle, const QString& ziel, const QStringList& ohne)
{
    // Beside the file a link leads to, where SQLite keeps them; the copy is a file of its own.
    const QStringList begleiter = Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(quelle));
    const QStringList zielbegleiter = Stammdateien::Begleitdateien(ziel);
    try {
        DateiKopierenWie(quelle, ziel);
        for (qsizetype i = 0; i < begleiter.size(); ++i) {
            DateiEntfernen(zielbegleiter[i]);
            if (QFile::exists(begleiter[i]) && !ohne.contains(begleiter[i]))
                DateiKopierenWie(begleiter[i], zielbegleiter[i]);
        }
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::DatenträgerVoll)
            throw;
        // What was copied would only take the room that is left, and is no whole copy.
        for (const QString& datei : zielbegleiter + QStringList{ziel})
            QFile::remove(datei);
        throw DatenträgerVoll(ziel);
    }
}

std::unique_ptr<Datenbankverbindung> GeprüftÖffnen(const QString& pfad, Prüfung prüfung,
                                                   const QString& name)
{
    std::unique_ptr<Datenbankverbindung> datenbank;
    try {
        // Opening reads the table definitions already.
        datenbank = std::make_unique<Datenbankverbindung>(pfad);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        throw Fehler(Fehlernummer::KeineDatenbank, Unlesbar(pfad, name.isEmpty() ? pfad : name));
    }
    const QString schaden = Schaden(*datenbank, prüfung, name);
    if (!schaden.isEmpty())
        throw Fehler(Fehlernummer::KeineDatenbank, schaden);
    return datenbank;
}

QString Schaden(const QString& pfad, Prüfung prüfung, const QString& name)
{
    try {
        GeprüftÖffnen(pfad, prüfung, name);
        return {};
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return fehler.Beschreibung();
    }
}

bool Intakt(const QString& pfad, Prüfung prüfung)
{
    try {
        return Schaden(pfad, prüfung).isEmpty();
    } catch (const Fehler&) {
        return false;
    }
}

bool Genau(const QString& pfad)
{
    try {
        Datenbankverbindung db(pfad);
        return db.Einzelwert(QStringLiteral("PRAGMA page_count")).toLongLong() *
                   db.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong() ==
               QFileInfo(pfad).size();
    } catch (const Fehler&) {
        return false;
    }
}

void Komprimieren(Datenbankverbindung& quelle, const QString& ziel)
{
    try {
        // SQLite writes into an empty file as into a new one.
        DateiAnlegenWie(quelle.Pfad(), ziel);
        quelle.Ausführen(QStringLiteral("VACUUM INTO ?"), {ziel});
    } catch (const Fehler& fehler) {
        QFile::remove(ziel);
        // SQLite names the file it compacts, the room is missing for the new one.
        if (fehler.Nummer() == Fehlernummer::DatenträgerVoll)
            throw DatenträgerVoll(ziel);
        throw;
    }
}

void Abbilden(Datenbankverbindung& quelle, const QString& ziel)
{
    for (const QString& datei : Stammdateien::Begleitdateien(ziel) + QStringList{ziel})
        DateiEntfernen(datei);
    try {
        // In the log mode the file alone lacks what the log holds: SQLite's backup copies the
        // pages as it reads them.
        if (quelle.Einzelwert(QStringLiteral("PRAGMA journal_mode")).toString() ==
            QLatin1String("wal")) {
            auto nach = Datenbankverbindung::Anlegen(ziel);
            RechteWie(quelle.Pfad(), ziel);
            sqlite3_backup* kopie =
                sqlite3_backup_init(nach->Handle(), "main", quelle.Handle(), "main");
            if (!kopie)
                DatenbankfehlerWerfen(nach->Handle(), sqlite3_errcode(nach->Handle()));
            const int schritt = sqlite3_backup_step(kopie, -1);
            const int ende = sqlite3_backup_finish(kopie);
            if (schritt != SQLITE_DONE)
                DatenbankfehlerWerfen(nach->Handle(), ende != SQLITE_OK ? ende : schritt);
            return;
        }
        Schreibdatei kopie(ziel);
        RechteWie(quelle.Pfad(), ziel);
        DurchSqliteLesen(quelle.Pfad(),
                         [&kopie](const QByteArray& bytes) { kopie.Schreiben(bytes); });
        kopie.Schließen();
    } catch (...) {
        QFile::remove(ziel);
        throw;
    }
}

QList<Verlust> NeuAufbauen(Datenbankverbindung& alt, const QString& ziel)
{
    // The rows come from a connection of its own on which SQLite checks each page's cells as it
    // takes the page in, from its first page on: a page whose cells point outside it fails as a
    // whole, the same way each time, where SQLite would otherwise read bytes beside it as rows.
    // A page taken in before the check was on would stay unchecked, so the check is never
    // switched on or off on a connection that has read anything. `alt` reads the pages without
    // it, to count what they hold.
    // A file cut short reads as `alt` reads it (Umschreiben opens it so).
    Leseart art{true, alt.Einzelwert(QStringLiteral("PRAGMA writable_schema")).toBool()};
    std::unique_ptr<Datenbankverbindung> leser;
    try {
        leser = std::make_unique<Datenbankverbindung>(alt.Pfad(), art);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        // The pages of the table definitions fail the check: only they are read without it.
        art.zellprüfung = false;
        leser = std::make_unique<Datenbankverbindung>(alt.Pfad(), art);
        leser->Ausführen(QStringLiteral("PRAGMA cell_size_check=ON"));
    }
    struct Eintrag
    {
        QString art, name, sql;
    };
    QList<Eintrag> schema;
    auto liste = alt.Abfrage(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (; !liste.Ende(); liste.ZumNächsten())
        schema.append(
            {liste.Wert(0).toString(), liste.Wert(1).toString(), liste.Wert(2).toString()});
    liste.Schließen();
    const QStringList fremdeWurzeln = FremdeWurzeln(alt.Handle());
    // Where the file ends inside a page, a second reading gives the bytes it lacks as 1: a
    // row is kept only where both read it the same, so none lies partly in what is missing.
    std::unique_ptr<Datenbankverbindung> gegen;
    if (QFileInfo(alt.Pfad()).size() %
            alt.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong() !=
        0) {
        art.gegenlesung = true;
        gegen = std::make_unique<Datenbankverbindung>(alt.Pfad(), art);
    }

    DateiEntfernen(ziel);
    QList<Verlust> verluste;
    try {
        auto neu = Datenbankverbindung::Anlegen(ziel);
        RechteWie(alt.Pfad(), ziel);
        // Written once, page by page, as the compaction's copies are.
        neu->Ausführen(QString::fromLatin1(kleinerCache));
        AmStückSchreiben(*neu);
        // Rows whose related rows were lost are kept all the same.
        neu->Ausführen(QStringLiteral("PRAGMA foreign_keys=OFF"));
        Transaktion transaktion(*neu);
        for (const Eintrag& eintrag : schema)
            if (eintrag.art == QLatin1String("table"))
                neu->Ausführen(eintrag.sql);
        for (const Eintrag& eintrag : schema)
            if (eintrag.art == QLatin1String("table"))
                if (const auto verlust =
                        zeilenKopieren(leser->Handle(), gegen ? gegen->Handle() : nullptr,
                                       alt.Handle(), neu->Handle(), eintrag.name, fremdeWurzeln))
                    verluste.append(*verlust);
        zählerÜbernehmen(alt, *neu);
        // Its marks, so that a journal of its putting in place belongs to the file it replaces.
        const Laufmarken marken = alt.Marken();
        neu->Ausführen(QStringLiteral("PRAGMA application_id=%1").arg(marken.vormarke));
        neu->Ausführen(QStringLiteral("PRAGMA user_version=%1").arg(marken.marke));
        // Indexes, triggers and views after the rows, as a load into a new file does.
        for (const Eintrag& eintrag : schema)
            if (eintrag.art != QLatin1String("table"))
                neu->Ausführen(eintrag.sql);
        transaktion.Bestätigen();
    } catch (...) {
        QFile::remove(ziel);
        throw;
    }
    return verluste;
}

} // namespace Datenbankdatei
