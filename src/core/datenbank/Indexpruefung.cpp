#include "Indexpruefung.h"

#include "Datenbankfehler.h"
#include "Rohanweisung.h"
#include "Sqlfunktionen.h"

#include <QList>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// How far below the caller's priority the parts run: beside the repair's check of the pages and
// the first readings of its rebuild, which need the cores more.
constexpr int nachrang = 10;

// The largest file whose image the parts share in memory; a larger one is checked whole.
constexpr sqlite3_int64 größtesAbbild = sqlite3_int64(1) << 30;

// A table of the file and the indexes of its own (made by CREATE INDEX; those SQLite makes for
// a UNIQUE or PRIMARY KEY of the definition stay with every part, for the definition needs them).
struct Tabelle
{
    QString name;
    QStringList indexe;
};

// Nothing where SQLite cannot read them.
std::optional<QList<Tabelle>> Tabellen(sqlite3* db)
{
    QList<Tabelle> tabellen;
    Vorbereitet liste = Versuchen(
        db, QStringLiteral("SELECT t.name, i.name FROM main.sqlite_master t LEFT JOIN "
                           "main.sqlite_master i ON i.type='index' AND i.tbl_name=t.name AND "
                           "i.sql IS NOT NULL WHERE t.type='table' AND t.rootpage>0 ORDER BY "
                           "t.name, i.name"));
    if (!liste)
        return std::nullopt;
    int schritt;
    while ((schritt = sqlite3_step(liste.get())) == SQLITE_ROW) {
        const QString name = Spaltentext(liste.get(), 0);
        if (tabellen.isEmpty() || tabellen.constLast().name != name)
            tabellen.append({name, {}});
        if (sqlite3_column_type(liste.get(), 1) != SQLITE_NULL)
            tabellen.last().indexe.append(Spaltentext(liste.get(), 1));
    }
    if (schritt != SQLITE_DONE)
        return std::nullopt;
    return tabellen;
}

// The file's pages as `db` reads them now, in a file of memory that each part maps privately:
// what a part changes stays its own. Read through SQLite's own handle of the file, under the
// caller's read transaction: another descriptor of the process on the file would give up
// SQLite's locks as it closes. In the log mode the pages come through SQLite's cache, which
// knows which of them the log holds.
class Abbild
{
public:
    explicit Abbild(sqlite3* db)
    {
        const std::optional<sqlite3_int64> länge = Länge(db);
        if (!länge || *länge <= 0 || *länge > größtesAbbild)
            return;
        m_datei = memfd_create("indexpruefung", MFD_CLOEXEC);
        if (m_datei >= 0 && Lesen(db, m_datei, *länge))
            m_länge = *länge;
    }
    ~Abbild()
    {
        if (m_datei >= 0)
            ::close(m_datei);
    }
    Abbild(const Abbild&) = delete;
    Abbild& operator=(const Abbild&) = delete;

    bool Da() const { return m_datei >= 0 && m_länge > 0; }
    int Datei() const { return m_datei; }
    sqlite3_int64 Länge() const { return m_länge; }

private:
    static std::optional<sqlite3_int64> Länge(sqlite3* db)
    {
        Vorbereitet seiten =
            Versuchen(db, QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), "
                                         "pragma_page_size()"));
        if (!seiten || sqlite3_step(seiten.get()) != SQLITE_ROW)
            return std::nullopt;
        return sqlite3_column_int64(seiten.get(), 0);
    }

    // Writes what it read, a piece at a time: a write into the file of memory costs a fraction
    // of what a mapping of it costs, page by page, to fill.
    static bool Lesen(sqlite3* db, int ziel, sqlite3_int64 länge)
    {
        Vorbereitet modus = Versuchen(db, QStringLiteral("PRAGMA main.journal_mode"));
        if (!modus || sqlite3_step(modus.get()) != SQLITE_ROW)
            return false;
        if (Spaltentext(modus.get(), 0) == QLatin1String("wal")) {
            sqlite3_int64 gelesen = 0;
            unsigned char* seiten = sqlite3_serialize(db, "main", &gelesen, 0);
            const auto freigeben = qScopeGuard([seiten] { sqlite3_free(seiten); });
            return seiten && gelesen == länge && Schreiben(ziel, seiten, länge);
        }
        sqlite3_file* datei = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &datei) != SQLITE_OK ||
            !datei || !datei->pMethods)
            return false;
        constexpr sqlite3_int64 stück = 1 << 20;
        std::vector<unsigned char> puffer(stück);
        for (sqlite3_int64 stelle = 0; stelle < länge; stelle += stück) {
            const sqlite3_int64 menge = std::min(stück, länge - stelle);
            if (datei->pMethods->xRead(datei, puffer.data(), static_cast<int>(menge), stelle) !=
                    SQLITE_OK ||
                !Schreiben(ziel, puffer.data(), menge))
                return false;
        }
        return true;
    }

    static bool Schreiben(int ziel, const unsigned char* daten, sqlite3_int64 menge)
    {
        for (sqlite3_int64 geschrieben = 0; geschrieben < menge;) {
            const ssize_t stück = ::write(ziel, daten + geschrieben, menge - geschrieben);
            if (stück < 0 && errno == EINTR)
                continue;
            if (stück <= 0)
                return false;
            geschrieben += stück;
        }
        return true;
    }

    int m_datei = -1;
    sqlite3_int64 m_länge = 0;
};

// What a statement of SQLite's check reported, and how it ended.
struct Teilbefund
{
    QStringList zeilen; // the findings, without "ok"
    bool unterbrochen = false;
    bool gescheitert = false; // failed otherwise than by finding damage
};

// Runs SQLite's check `sql` on `db` into `befund`. A check that found damage may stop at it.
void Prüfen(sqlite3* db, const QString& sql, Teilbefund& befund)
{
    Vorbereitet prüfen = Versuchen(db, sql);
    if (!prüfen) {
        befund.gescheitert = true;
        return;
    }
    QStringList zeilen;
    const int ergebnis = Prüfzeilen(prüfen.get(), zeilen);
    for (const QString& zeile : zeilen)
        if (zeile != QLatin1String("ok"))
            befund.zeilen.append(zeile);
    if ((ergebnis & 0xff) == SQLITE_INTERRUPT)
        befund.unterbrochen = true;
    else if (ergebnis != SQLITE_DONE)
        befund.gescheitert = true;
}

QString Tabellencheck(const QString& tabelle)
{
    return QStringLiteral("PRAGMA main.integrity_check('%1')")
        .arg(QString(tabelle).replace(QLatin1Char('\''), QStringLiteral("''")));
}

// One part: SQLite's check of each table of `teil` (with the index of its own to keep) on a
// private image of the file whose definitions give the table that index alone, in a
// transaction that is never committed.
Teilbefund Teil(const Abbild& abbild, const QList<std::pair<QString, QString>>& teil,
                bool zellprüfung, const std::function<bool()>& abbrechen)
{
    // The thread is this part's own and ends with it.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nachrang);
    Teilbefund befund;
    befund.gescheitert = true;
    void* bild = ::mmap(nullptr, static_cast<size_t>(abbild.Länge()), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE, abbild.Datei(), 0);
    if (bild == MAP_FAILED)
        return befund;
    const auto entbinden =
        qScopeGuard([bild, &abbild] { ::munmap(bild, static_cast<size_t>(abbild.Länge())); });
    sqlite3* db = nullptr;
    const auto schließen = qScopeGuard([&db] { sqlite3_close_v2(db); });
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_deserialize(db, "main", static_cast<unsigned char*>(bild), abbild.Länge(),
                            abbild.Länge(), 0) != SQLITE_OK)
        return befund;
    sqlite3_extended_result_codes(db, 1);
    Sqlfunktionen::Registrieren(db);
    sqlite3_progress_handler(
        db, 1000,
        [](void* frage) { return (*static_cast<const std::function<bool()>*>(frage))() ? 1 : 0; },
        const_cast<std::function<bool()>*>(&abbrechen));
    if (Roh(db, QStringLiteral("PRAGMA cell_size_check=%1; PRAGMA mmap_size=%2; BEGIN; PRAGMA "
                               "writable_schema=ON")
                    .arg(zellprüfung ? 1 : 0)
                    .arg(größtesAbbild)) != SQLITE_OK)
        return befund;
    Vorbereitet weglassen =
        Versuchen(db, QStringLiteral("DELETE FROM main.sqlite_master WHERE type='index' AND sql "
                                     "IS NOT NULL AND tbl_name=?1 AND name<>?2"));
    if (!weglassen)
        return befund;
    for (const auto& [tabelle, index] : teil) {
        const QByteArray name = tabelle.toUtf8();
        const QByteArray behalten = index.toUtf8();
        sqlite3_bind_text(weglassen.get(), 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(weglassen.get(), 2, behalten.constData(), behalten.size(),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(weglassen.get()) != SQLITE_DONE)
            return befund;
        sqlite3_reset(weglassen.get());
    }
    weglassen.reset();
    if (Roh(db, QStringLiteral("PRAGMA writable_schema=RESET")) != SQLITE_OK)
        return befund;
    befund.gescheitert = false;
    for (const auto& [tabelle, index] : teil) {
        Prüfen(db, Tabellencheck(tabelle), befund);
        if (befund.unterbrochen || befund.gescheitert)
            break;
    }
    Roh(db, QStringLiteral("ROLLBACK"));
    return befund;
}

// The tables of each part: the n-th part checks each table with several indexes of its own
// against its n-th.
std::vector<QList<std::pair<QString, QString>>> Teile(const QList<Tabelle>& tabellen)
{
    std::vector<QList<std::pair<QString, QString>>> teile;
    for (const Tabelle& tabelle : tabellen) {
        if (tabelle.indexe.size() < 2)
            continue;
        if (teile.size() < static_cast<size_t>(tabelle.indexe.size()))
            teile.resize(static_cast<size_t>(tabelle.indexe.size()));
        for (qsizetype i = 0; i < tabelle.indexe.size(); ++i)
            teile[static_cast<size_t>(i)].append({tabelle.name, tabelle.indexe[i]});
    }
    return teile;
}

} // namespace

namespace Indexprüfung {

std::optional<QStringList> Befunde(sqlite3* db, const std::function<bool()>& abbrechen)
{
    const std::optional<QList<Tabelle>> tabellen = Tabellen(db);
    if (!tabellen)
        return std::nullopt;
    const std::vector<QList<std::pair<QString, QString>>> teile = Teile(*tabellen);
    if (teile.empty())
        return std::nullopt;
    // One read of the file for the image and the checks on the file itself: a statement held
    // open keeps it, without a transaction of the connection's own (which a message shown
    // meanwhile would find open).
    Vorbereitet lesung = Versuchen(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    if (!lesung || sqlite3_step(lesung.get()) != SQLITE_ROW)
        return std::nullopt;
    Vorbereitet frage = Versuchen(db, QStringLiteral("PRAGMA main.cell_size_check"));
    if (!frage || sqlite3_step(frage.get()) != SQLITE_ROW)
        return std::nullopt;
    const bool zellprüfung = sqlite3_column_int(frage.get(), 0) != 0;
    frage.reset();
    const Abbild abbild(db);
    if (!abbild.Da())
        return std::nullopt;
    std::vector<std::future<Teilbefund>> läufe;
    for (const auto& teil : teile)
        läufe.push_back(std::async(std::launch::async, [&abbild, &teil, zellprüfung, &abbrechen] {
            return Teil(abbild, teil, zellprüfung, abbrechen);
        }));
    // Beside them, on the file itself: every page, and the tables with one index or none.
    Teilbefund eigener;
    Prüfen(db, QStringLiteral("PRAGMA main.quick_check"), eigener);
    for (const Tabelle& tabelle : *tabellen)
        if (tabelle.indexe.size() < 2 && !eigener.unterbrochen && !eigener.gescheitert)
            Prüfen(db, Tabellencheck(tabelle.name), eigener);
    std::vector<Teilbefund> befunde{eigener};
    for (auto& lauf : läufe)
        befunde.push_back(lauf.get());
    QStringList zeilen;
    bool gescheitert = false;
    for (const Teilbefund& befund : befunde) {
        if (befund.unterbrochen)
            throw Datenbankfehler(SQLITE_INTERRUPT,
                                  QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)));
        gescheitert = gescheitert || befund.gescheitert;
        zeilen.append(befund.zeilen);
    }
    if (gescheitert)
        return std::nullopt;
    if (zeilen.isEmpty())
        zeilen.append(QStringLiteral("ok"));
    return zeilen;
}

} // namespace Indexprüfung
