#include "Datenbankdatei.h"

#include "Dateioperationen.h"
#include "Datenbankfehler.h"
#include "Datenbankverbindung.h"
#include "Indexpruefung.h"
#include "Kopierweise.h"
#include "Rohanweisung.h"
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
#include <exception>
#include <fcntl.h>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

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

// Puts what was written into `datei` on the disk, through SQLite's own file layer: its
// descriptor stays open as long as a connection of this process holds a lock on the file. A
// failure is left to the sync of the commit that follows.
void Vorsichern(const QString& datei)
{
    try {
        SqliteLesen(datei, [&datei](sqlite3_file* offen, sqlite3_int64) {
            Eingriff(QStringLiteral("Vorsichern"), datei);
            offen->pMethods->xSync(offen, SQLITE_SYNC_FULL);
            return SQLITE_OK;
        });
    } catch (const Fehler&) {
    }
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

// The findings of SQLite's check `sql` on `db`, one a line; its first row also to `erste` where
// asked. A failure other than stopping at damage it found throws.
QStringList Befunde(sqlite3* db, const QString& sql, QString* erste = nullptr)
{
    Vorbereitet prüfen = Vorbereiten(db, sql);
    QStringList befunde;
    const int ergebnis = Prüfzeilen(prüfen.get(), befunde, erste);
    if (ergebnis != SQLITE_DONE)
        DatenbankfehlerWerfen(db, ergebnis);
    return befunde;
}

// SQLite's whole check of the open file, in parts at once where a table has several indexes;
// whole where the parts cannot run. An interrupt of the connection breaks the parts off too.
QStringList Gründlich(Datenbankverbindung& db)
{
    const int unterbrechungen = db.Unterbrechungen();
    if (!(db.Leseweise() & Lesemerkmal::Nachsichtig))
        if (std::optional<QStringList> befunde =
                Indexprüfung::Befunde(db.Handle(), [&db, unterbrechungen] {
                    return db.Unterbrechungen() != unterbrechungen;
                }))
            return *befunde;
    return Befunde(db.Handle(), QStringLiteral("PRAGMA integrity_check"));
}

// SQLite's check of the open file. Its report (English, one finding a line) goes to the log;
// the clerk reads the damaged pages and the tables whose indexes do not fit their rows. The check
// of pages alone gives its first row, every finding of the b-trees, to `baumbefund` where asked.
QString Befund(Datenbankverbindung& db, const QString& name, qint64 seitenzahl, bool gründlich,
               QString* baumbefund)
{
    const QStringList befunde =
        gründlich ? Gründlich(db)
                  : Befunde(db.Handle(),
                            baumbefund ? QStringLiteral("PRAGMA quick_check(2000000000)")
                                       : QStringLiteral("PRAGMA quick_check"),
                            baumbefund);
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

// Runs the check with the small cache, and sets the connection's own back afterwards.
QString MitKleinemCache(Datenbankverbindung& db, const std::function<QString()>& prüfen)
{
    const qint64 cache = db.Einzelwert(QStringLiteral("PRAGMA cache_size")).toLongLong();
    db.Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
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

// The pages of the backup `kopie` in one transaction of the target, which its journal undoes
// after a kill: with `freigeben`, every page but the last, then the last only once it gives the
// write free (`frei` false where not; what it throws comes back in `fehler`). The last step's
// result.
int AlleSeiten(sqlite3_backup* kopie, const QString& pfad, const std::function<bool()>& freigeben,
               bool& frei, std::exception_ptr& fehler)
{
    frei = true;
    int schritt = SQLITE_OK;
    if (freigeben) {
        schritt = sqlite3_backup_step(kopie, qMax(sqlite3_backup_pagecount(kopie) - 1, 0));
        // While it waits, what is in the file goes onto the disk, so that the commit's sync has
        // little left to do.
        std::future<void> gesichert;
        if (schritt == SQLITE_OK)
            gesichert = std::async(std::launch::async, [&pfad] { Vorsichern(pfad); });
        try {
            frei = schritt != SQLITE_OK || freigeben();
        } catch (...) {
            fehler = std::current_exception();
            frei = false;
        }
    }
    if (frei && schritt == SQLITE_OK)
        schritt = sqlite3_backup_step(kopie, -1);
    return schritt;
}

// Whether SQLite opens the file with every table definition it holds.
bool StrengLesbar(const QString& pfad)
{
    try {
        Datenbankverbindung db(pfad);
        return true;
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return false;
    }
}

// How a file opens to be written anew: a file cut short, or one with a table definition that
// SQLite refuses (a root page past the end), only as far as SQLite reads it, so that the repair
// keeps what can be read; one that SQLite cannot open so either throws as the opening does.
Leseart Umschreibart(const QString& pfad)
{
    if (Datenbankdatei::Abgeschnitten(pfad))
        return Lesemerkmal::Nachsichtig;
    if (StrengLesbar(pfad))
        return {};
    try {
        Datenbankverbindung db(pfad, Lesemerkmal::Nachsichtig);
    } catch (const Fehler&) {
        Datenbankverbindung streng(pfad);
    }
    return Lesemerkmal::Nachsichtig;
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

bool Umschreiben(const QString& pfad, const std::function<QString(Datenbankverbindung&)>& bauen,
                 const std::function<bool()>& freigeben)
{
    // A commit of another program in the moment the lock changes hands is rare; one that comes
    // each time is a program that writes without pause, and is told as one.
    constexpr int versuche = 3;
    const Leseart art = Umschreibart(pfad);
    for (int versuch = 1;; ++versuch) {
        Datenbankverbindung nach(pfad, art | Lesemerkmal::Journalpuffer);
        // In the log mode every page would go through the log once more. Another program that
        // has the file open in it keeps it so; the log serves as well.
        try {
            nach.Einzelwert(QStringLiteral("PRAGMA journal_mode=DELETE"));
        } catch (const Fehler& fehler) {
            if (fehler.Nummer() != Fehlernummer::Gesperrt)
                throw;
        }
        nach.Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
        Kopierweise::AmStückSchreiben(nach);
        nach.TransaktionBeginnen();
        QString neu;
        {
            Datenbankverbindung leser(pfad, art);
            leser.Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
            neu = bauen(leser);
        }
        if (neu.isEmpty())
            return false;
        Datenbankverbindung von(neu);
        // The new file is read once, page by page.
        von.Ausführen(QString::fromLatin1(Kopierweise::kleinerCache));
        const std::optional<unsigned int> gelesen = Datenversion(nach.Handle(), pfad);
        if (!gelesen)
            throw VersionUnbekannt(pfad);
        // SQLite's backup begins only on a target without a transaction: the lock is given up
        // for as short a moment as can be.
        nach.TransaktionZurücknehmen();
        // While the write waits to be given free, its pages go into the file already (the
        // journal holds what they replace), so that the commit is short.
        if (freigeben)
            nach.Ausführen(QStringLiteral("PRAGMA cache_spill=%1").arg(Kopierweise::spillSeiten));
        Eingriff(QStringLiteral("Umschreiben übergeben"), pfad);
        sqlite3_backup* kopie = sqlite3_backup_init(nach.Handle(), "main", von.Handle(), "main");
        if (!kopie)
            DatenbankfehlerWerfen(nach.Handle(), sqlite3_errcode(nach.Handle()));
        // No page yet: the step takes the write lock, waiting as the transaction did.
        int schritt = sqlite3_backup_step(kopie, 0);
        const std::optional<unsigned int> jetzt =
            schritt == SQLITE_OK ? Datenversion(nach.Handle(), pfad) : std::nullopt;
        const bool unverändert = jetzt == gelesen;
        bool frei = true;
        std::exception_ptr freigabefehler;
        if (unverändert)
            schritt = AlleSeiten(kopie, pfad, freigeben, frei, freigabefehler);
        // Ends the transaction: an unfinished copy leaves `pfad` as it was.
        const int ende = sqlite3_backup_finish(kopie);
        if (freigabefehler)
            std::rethrow_exception(freigabefehler);
        if (!frei)
            return false;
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

QString Schaden(Datenbankverbindung& db, Prüfung prüfung, const QString& name, QString* baumbefund)
{
    const QString genannt = name.isEmpty() ? db.Pfad() : name;
    // Read only as far as SQLite reads its definitions: those it refuses are damage.
    if ((db.Leseweise() & Lesemerkmal::Nachsichtig) && !Abgeschnitten(db.Pfad()) &&
        !StrengLesbar(db.Pfad()))
        return Unlesbar(db.Pfad(), genannt);
    try {
        // Pages in a log beside the file are not in it yet: its length tells something only
        // once they are.
        const bool eingeholt = ProtokollEingeholt(db);
        const qint64 seitenzahl = db.Einzelwert(QStringLiteral("PRAGMA page_count")).toLongLong();
        // SQLite's check reads every page: what it finds sound is sound.
        if (prüfung != Prüfung::Öffnen)
            return MitKleinemCache(db, [&] {
                return Befund(db, genannt, seitenzahl, prüfung == Prüfung::Gründlich, baumbefund);
            });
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
        MitKleinemCache(quelle, [&] {
            quelle.Ausführen(QStringLiteral("VACUUM INTO ?"), {ziel});
            return QString();
        });
    } catch (const Fehler& fehler) {
        QFile::remove(ziel);
        // SQLite names the file it compacts, the room is missing for the new one.
        if (fehler.Nummer() == Fehlernummer::DatenträgerVoll)
            throw DatenträgerVoll(ziel);
        throw;
    }
}

void Abbilden(Datenbankverbindung& quelle, const QString& ziel,
              const std::function<void()>& geschrieben)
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
            if (geschrieben)
                geschrieben();
            return;
        }
        Schreibdatei kopie(ziel);
        RechteWie(quelle.Pfad(), ziel);
        DurchSqliteLesen(quelle.Pfad(),
                         [&kopie](const QByteArray& bytes) { kopie.Schreiben(bytes); });
        if (geschrieben)
            geschrieben();
        Eingriff(QStringLiteral("Abbild sichern"), ziel);
        kopie.Schließen();
    } catch (...) {
        QFile::remove(ziel);
        throw;
    }
}

} // namespace Datenbankdatei

namespace Kopierweise {

void AmStückSchreiben(Datenbankverbindung& db)
{
    constexpr qint64 vorrat = qint64(256) << 20;
    const qint64 seite = db.Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong();
    db.Ausführen(QStringLiteral("PRAGMA cache_spill=%1").arg(vorrat / qMax<qint64>(seite, 512)));
}

} // namespace Kopierweise
