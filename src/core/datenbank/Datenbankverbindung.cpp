#include "Datenbankverbindung.h"

#include "Anweisung.h"
#include "Datenbankfehler.h"
#include "Feldwerte.h"
#include "Gegenlesung.h"
#include "Journalpuffer.h"
#include "Sperrwache.h"
#include "Sqlfunktionen.h"
#include "Sqltext.h"
#include "Testeingriffe.h"
#include "Wartewaechter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace {

// A valid SQLite file is at least one page long; SQLite itself takes a shorter file (an empty
// one too) for a new, empty database.
constexpr qint64 mindestgröße = 512;

// The most of a file that mapped reading maps (SQLite's own cap on Linux is 2 GB); beyond it
// SQLite reads.
constexpr qint64 abbildungsgröße = qint64(1) << 30;

// More prepared statements than this and the cache starts afresh.
constexpr qsizetype höchstensAnweisungen = 200;

// How long a statement waits for another connection's lock.
constexpr int warteMs = 5000;

// SQLite's own wait for a lock (sqlite3_busy_timeout), step by step, that says when it begins
// (Testeingriffe: "Datenbank wartet"): a test sees that the program waited for another one
// without timing it.
int Warten(void* verbindung, int versuch)
{
    static constexpr int schritte[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int bisher[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int anzahl = static_cast<int>(std::size(schritte));
    if (versuch == 0) {
        try {
            Eingriff(QStringLiteral("Datenbank wartet"),
                     static_cast<Datenbankverbindung*>(verbindung)->Pfad());
        } catch (...) {
            // Nothing may leave through SQLite: the wait ends as if it had run out.
            return 0;
        }
    }
    const int schritt = schritte[std::min(versuch, anzahl - 1)];
    const int gewartet =
        versuch < anzahl ? bisher[versuch] : bisher[anzahl - 1] + schritt * (versuch - anzahl + 1);
    const int noch = std::min(schritt, warteMs - gewartet);
    if (noch <= 0)
        return 0;
    sqlite3_sleep(noch);
    return 1;
}

// A log of more pages than this is written into the file and started afresh (SQLite's own
// bound for its automatic checkpoints).
constexpr int höchstensProtokollseiten = 1000;
// The bytes a page takes in the log besides its own.
constexpr qint64 protokollkopf = 24;

// SQLite's failure for the log (stderr): nothing is lost by it, the log stays beside the file.
void ProtokollfehlerMelden(sqlite3* db, const char* was, int ergebnis)
{
    qWarning().noquote() << QStringLiteral("%1 (SQLite %2): %3")
                                .arg(QString::fromUtf8(was))
                                .arg(ergebnis)
                                .arg(QString::fromUtf8(sqlite3_errmsg(db)));
}

bool einesVon(const QString& wort, std::initializer_list<const char*> wörter)
{
    return std::any_of(wörter.begin(), wörter.end(),
                       [&](const char* w) { return wort == QLatin1String(w); });
}

// The connections open in this process, asked before the program waits for the user: a
// transaction begun on any of them (ours always to write) must not wait with him.
std::mutex verbindungenSperre;
std::vector<sqlite3*> verbindungen;

bool TransaktionOffen()
{
    const std::lock_guard sperre(verbindungenSperre);
    return std::any_of(verbindungen.begin(), verbindungen.end(),
                       [](sqlite3* db) { return sqlite3_get_autocommit(db) == 0; });
}

void VerbindungAnmelden(sqlite3* db)
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { Wartewaechter::TransaktionsabfrageSetzen(TransaktionOffen); });
    const std::lock_guard sperre(verbindungenSperre);
    verbindungen.push_back(db);
}

void VerbindungAbmelden(sqlite3* db)
{
    const std::lock_guard sperre(verbindungenSperre);
    std::erase(verbindungen, db);
}

} // namespace

Datenbankverbindung::Datenbankverbindung(const QString& pfad) : Datenbankverbindung(pfad, false) {}

Datenbankverbindung::Datenbankverbindung(const QString& pfad, Leseart art)
    : Datenbankverbindung(pfad, false, art)
{
}

std::unique_ptr<Datenbankverbindung> Datenbankverbindung::Anlegen(const QString& pfad)
{
    return std::unique_ptr<Datenbankverbindung>(new Datenbankverbindung(pfad, true));
}

Datenbankverbindung::Datenbankverbindung(const QString& pfad, bool anlegen, Leseart lesart)
    : m_pfad(pfad), m_leseart(lesart)
{
    const QFileInfo datei(pfad);
    if (anlegen && datei.exists())
        throw Fehler(Fehlernummer::DatenbankExistiert,
                     QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(pfad));
    if (!anlegen && (!datei.exists() || datei.isDir()))
        throw Fehler(Fehlernummer::DateiNichtGefunden,
                     QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(pfad));
    if (!anlegen && datei.size() < mindestgröße)
        throw Datenbankfehler(SQLITE_NOTADB, QStringLiteral("file is not a database"));

    // One thread per connection: SQLite need not lock each call.
    const int art =
        (lesart & Lesemerkmal::NurLesen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
        SQLITE_OPEN_NOMUTEX | (anlegen ? SQLITE_OPEN_CREATE : 0);
    // A cut file's reading maps nothing.
    const bool abgebildet =
        (lesart & Lesemerkmal::Abbildung) && !(lesart & Lesemerkmal::Gegenlesung);
    const int ergebnis =
        sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, art,
                        lesart & Lesemerkmal::Gegenlesung     ? Gegenlesung::Name()
                        : abgebildet                          ? Gegenlesung::Abbildungsname()
                        : lesart & Lesemerkmal::Journalpuffer ? Journalpuffer::Name()
                                                              : nullptr);
    try {
        if (ergebnis != SQLITE_OK)
            DatenbankfehlerWerfen(m_db, ergebnis);
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_handler(m_db, Warten, this);
        Sqlfunktionen::Registrieren(m_db);
        // Before anything reads the file: the size of the cache reads its table definitions.
        if (lesart & Lesemerkmal::Zellprüfung)
            Ausführen(QStringLiteral("PRAGMA cell_size_check=ON"));
        if (lesart & Lesemerkmal::Nachsichtig)
            Ausführen(QStringLiteral("PRAGMA writable_schema=ON"));
        if (abgebildet)
            Ausführen(QStringLiteral("PRAGMA mmap_size=%1").arg(abbildungsgröße));
        Ausführen(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A season's database fits in memory: bulk commands (the loft measurement writes a
        // row per fancier and site) would otherwise read its pages again and again.
        Ausführen(QStringLiteral("PRAGMA cache_size=-65536"));
        // SQLite reads the file only now: a file that is no database fails here. Read
        // leniently, the definitions count as far as SQLite reads them: the first must read.
        Einzelwert(lesart & Lesemerkmal::Nachsichtig
                       ? QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")
                       : QStringLiteral("SELECT count(*) FROM sqlite_master"));
        VerbindungAnmelden(m_db);
    } catch (...) {
        AnweisungenVerwerfen();
        sqlite3_close_v2(m_db);
        throw;
    }
}

void Datenbankverbindung::Unterbrechen()
{
    ++m_unterbrechungen;
    sqlite3_interrupt(m_db);
}

void Datenbankverbindung::AbbrechenWenn(std::function<bool()> abbrechen)
{
    m_abbrechen = std::move(abbrechen);
    if (!m_abbrechen) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, 1000,
        [](void* verbindung) {
            return static_cast<Datenbankverbindung*>(verbindung)->m_abbrechen() ? 1 : 0;
        },
        this);
}

Datenbankverbindung::~Datenbankverbindung()
{
    Loslassen();
    sqlite3_close_v2(m_db);
}

int Datenbankverbindung::Loslassen()
{
    if (m_losgelassen)
        return SQLITE_OK;
    m_losgelassen = true;
    VerbindungAbmelden(m_db);
    for (auto* zustand : m_offen)
        Datensatzgruppe::Abtrennen(*zustand);
    AnweisungenVerwerfen();
    if (!m_vorausprotokoll)
        return SQLITE_OK;
    // Refused while another connection has the file open: the log stays beside the file for
    // it, and the last one to close takes the log into the file; the file keeps the log mode
    // then. A failure leaves the log too, for the next opening to take in.
    sqlite3_busy_timeout(m_db, 0);
    const int ergebnis =
        sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (ergebnis == SQLITE_OK || ergebnis == SQLITE_BUSY)
        return SQLITE_OK;
    ProtokollfehlerMelden(m_db, "Protokoll beim Schließen nicht in die Datei übertragen", ergebnis);
    return ergebnis;
}

void Datenbankverbindung::Schließen(std::unique_ptr<Datenbankverbindung> verbindung)
{
    if (!verbindung)
        return;
    const QString datei = QDir::toNativeSeparators(verbindung->m_pfad);
    const int ergebnis = verbindung->Loslassen();
    if (ergebnis == SQLITE_OK)
        return;
    // The failure as the clerk reads it (a full disk names its folder), while SQLite still
    // knows the system's own error.
    const Fehler grund = DatenbankfehlerVon(verbindung->m_db, ergebnis);
    if (grund.Nummer() == Fehlernummer::KeineDatenbank)
        throw Fehler(Fehlernummer::KeineDatenbank,
                     QStringLiteral("Die Datenbank \"%1\" ist beschädigt: Beim Beenden konnte "
                                    "das Programm sie nicht abschließen.\nLassen Sie die Datei "
                                    "und die Dateien neben ihr, wie sie sind. Beim nächsten Start "
                                    "prüft das Programm die Datenbank.")
                         .arg(datei));
    throw Fehler(grund.Nummer(),
                 QStringLiteral("Beim Beenden konnte das Programm das Protokoll der Datenbank "
                                "\"%1\" nicht in die Datei übertragen: %2\nEs bleibt neben "
                                "ihr liegen; der nächste Start nimmt es in die Datei auf.")
                     .arg(datei, grund.Beschreibung()));
}

void Datenbankverbindung::VorausprotokollFühren()
{
    m_protokollFällig = true;
    ProtokollBegrenzen();
}

bool Datenbankverbindung::ProtokollEinschalten()
{
    // A statement of this connection still reading would refuse the switch.
    Einfrieren();
    QVariant modus;
    {
        // No wait: a program that reads the file in its rollback mode may read for long.
        sqlite3_busy_handler(m_db, nullptr, nullptr);
        const auto warten = qScopeGuard([this] { sqlite3_busy_handler(m_db, Warten, this); });
        try {
            modus = Einzelwert(QStringLiteral("PRAGMA journal_mode=WAL"));
        } catch (const Fehler& fehler) {
            if (fehler.Nummer() != Fehlernummer::Gesperrt)
                throw;
            return false;
        }
    }
    // A file system without shared memory keeps the rollback journal; that is no failure.
    m_vorausprotokoll = modus.toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (!m_vorausprotokoll)
        return true;
    // In place of SQLite's own checkpoints, which start a new log at whatever change comes
    // next: ours start it with a mark.
    sqlite3_wal_hook(m_db, &Datenbankverbindung::ProtokollGewachsen, this);
    // The log file is written over from its start each time; one that a long transaction made
    // big is cut back then.
    const qint64 seite = Einzelwert(QStringLiteral("PRAGMA page_size")).toLongLong();
    Ausführen(QStringLiteral("PRAGMA journal_size_limit=%1")
                  .arg(2 * höchstensProtokollseiten * (seite + protokollkopf)));
    // SQLite opens the index and takes its locks with the first read in the log mode.
    Einzelwert(QStringLiteral("PRAGMA schema_version"));
    // SQLite keeps the index beside the file a link leads to, and names it after that file.
    m_sperrwache =
        std::make_unique<Sperrwache>(m_pfad, QFile::decodeName(sqlite3_db_filename(m_db, "main")));
    return true;
}

Laufmarken Datenbankverbindung::Marken()
{
    // Both of one commit, also while another program writes a new mark.
    Transaktion lesen(*this, Transaktionsart::Lesen);
    const Laufmarken marken{
        static_cast<qint32>(Einzelwert(QStringLiteral("PRAGMA user_version")).toLongLong()),
        static_cast<qint32>(Einzelwert(QStringLiteral("PRAGMA application_id")).toLongLong())};
    lesen.Bestätigen();
    return marken;
}

int Datenbankverbindung::ProtokollGewachsen(void* verbindung, sqlite3*, const char*, int seiten)
{
    auto& db = *static_cast<Datenbankverbindung*>(verbindung);
    // Another connection has begun the log afresh.
    if (seiten < db.m_seitenBeiMarke)
        db.m_seitenBeiMarke = 0;
    db.m_protokollseiten = seiten;
    if (seiten - db.m_seitenBeiMarke < höchstensProtokollseiten || db.m_protokollImDatei)
        return SQLITE_OK;
    db.m_markeFällig = true;
    // Now rather than before the next change, which would wait for a big import's log. Nothing
    // here may throw or change the connection: a failure is tried again before that change.
    const int ergebnis = db.ProtokollÜbertragen();
    db.m_protokollImDatei = ergebnis == SQLITE_OK;
    if (ergebnis != SQLITE_OK && ergebnis != SQLITE_BUSY)
        ProtokollfehlerMelden(db.m_db, "Protokoll nicht in die Datei übertragen", ergebnis);
    return SQLITE_OK;
}

int Datenbankverbindung::ProtokollÜbertragen()
{
    if (!m_vorausprotokoll)
        return SQLITE_OK;
    int protokoll = 0;
    int übertragen = 0;
    const int ergebnis = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                   &protokoll, &übertragen);
    // A statement of this connection still reading holds the log as another reader would.
    if (ergebnis == SQLITE_BUSY || ergebnis == SQLITE_LOCKED ||
        (ergebnis == SQLITE_OK && übertragen < protokoll))
        return SQLITE_BUSY;
    return ergebnis;
}

void Datenbankverbindung::ProtokollBegrenzen()
{
    if (!sqlite3_get_autocommit(m_db))
        return;
    if (m_protokollFällig) {
        // Its own statements must not ask for the switch once more.
        m_protokollFällig = false;
        bool eingeschaltet = false;
        try {
            eingeschaltet = ProtokollEinschalten();
        } catch (...) {
            m_protokollFällig = true;
            throw;
        }
        if (!eingeschaltet) {
            m_protokollFällig = true;
            return;
        }
        // A log that the opening found goes into the file first, so that this run's log
        // begins with its mark.
        m_markeFällig = true;
    }
    if (!m_markeFällig)
        return;
    if (!m_protokollImDatei) {
        // A statement of this connection still reading would hold the log.
        Einfrieren();
        const int ergebnis = ProtokollÜbertragen();
        if (ergebnis == SQLITE_BUSY)
            return;
        if (ergebnis != SQLITE_OK)
            DatenbankfehlerWerfen(m_db, ergebnis);
        m_protokollImDatei = true;
    }
    MarkeSetzen();
}

void Datenbankverbindung::NachÄnderung()
{
    if (!m_markeFällig || !m_protokollImDatei || m_tiefe > 0 || !sqlite3_get_autocommit(m_db))
        return;
    try {
        MarkeSetzen();
    } catch (const Fehler&) {
        // The change has been made; the mark is written, or its failure thrown, before the next.
    }
}

void Datenbankverbindung::MarkeSetzen()
{
    // Its own statements must not ask for the mark once more; a mark that fails stays due.
    m_markeFällig = false;
    try {
        MarkeFortsetzen(Marken());
    } catch (...) {
        m_markeFällig = true;
        throw;
    }
    m_protokollImDatei = false;
    m_seitenBeiMarke = m_protokollseiten;
}

void Datenbankverbindung::MarkeFortsetzen(const Laufmarken& vorgänger)
{
    qint32 neu = 0;
    while (neu == 0 || neu == vorgänger.marke || neu == vorgänger.vormarke)
        neu = static_cast<qint32>(QRandomGenerator::system()->generate());
    // Our own numbers: PRAGMA takes no bound parameters.
    Transaktion transaktion(*this);
    Ausführen(QStringLiteral("PRAGMA application_id=%1").arg(vorgänger.marke));
    Ausführen(QStringLiteral("PRAGMA user_version=%1").arg(neu));
    transaktion.Bestätigen();
}

int Datenbankverbindung::Ausführen(const QString& sql, const QVariantList& parameter)
{
    Anweisung anweisung(*this, sql);
    anweisung.Binden(parameter);
    const bool ändernd = anweisung.Ändernd();
    if (ändernd)
        VorÄnderung(anweisung.Wirkung().zurücknehmen);
    while (anweisung.Schritt()) {
    }
    const Art art = anweisung.Wirkung();
    if (art.schema)
        AnweisungenVerwerfen();
    // SQLite's count is that of the last INSERT, UPDATE or DELETE, whatever ran after it.
    const int geändert = art.zeilen ? sqlite3_changes(m_db) : 0;
    if (ändernd)
        NachÄnderung();
    return geändert;
}

QVariant Datenbankverbindung::Einzelwert(const QString& sql, const QVariantList& parameter)
{
    Anweisung anweisung(*this, sql);
    anweisung.Binden(parameter);
    const bool ändernd = anweisung.Ändernd();
    if (ändernd)
        VorÄnderung(anweisung.Wirkung().zurücknehmen);
    QVariant wert;
    if (anweisung.Schritt()) {
        const char* typ = sqlite3_column_decltype(anweisung.Handle(), 0);
        wert =
            Feldwerte::Lesen(anweisung.Handle(), 0,
                             typ ? FeldtypAusTypname(QString::fromUtf8(typ)) : Feldtyp::Unbekannt);
        while (anweisung.Schritt()) {
        }
    }
    if (ändernd)
        NachÄnderung();
    return wert;
}

qint64 Datenbankverbindung::LetzteEingefügteID() const
{
    return sqlite3_last_insert_rowid(m_db);
}

Datensatzgruppe Datenbankverbindung::Abfrage(const QString& sql, const QVariantList& parameter,
                                             Zugriff zugriff)
{
    return Datensatzgruppe::Öffnen(*this, sql, parameter, zugriff);
}

Datensatzgruppe Datenbankverbindung::Tabelle(const QString& name)
{
    return Datensatzgruppe::TabelleÖffnen(*this, name);
}

void Datenbankverbindung::TransaktionBeginnen(Transaktionsart art)
{
    // The outermost level is a plain transaction: under a savepoint SQLite copies every page
    // before its first change, which makes a bulk insert a third slower. It takes the write lock
    // at once: a transaction that read first could not take it later while another program
    // writes (SQLite refuses that at once instead of waiting), and would fail half-way. One
    // that only reads takes it never, and so may not write.
    const bool lesen = art == Transaktionsart::Lesen;
    if (m_tiefe == 0) {
        if (lesen) {
            Ausführen(QStringLiteral("BEGIN DEFERRED"));
        } else {
            SperrenPrüfen();
            ProtokollBegrenzen();
            Ausführen(QStringLiteral("BEGIN IMMEDIATE"));
        }
        m_nurLesen = lesen;
    } else {
        if (m_nurLesen && !lesen)
            NurLesenVerletzt();
        Ausführen(QStringLiteral("SAVEPOINT t%1").arg(m_tiefe + 1));
    }
    ++m_tiefe;
}

void Datenbankverbindung::TransaktionBestätigen()
{
    if (m_tiefe == 0)
        throw Fehler(Fehlernummer::KeineTransaktion);
    if (vonSelbstZurückgenommen())
        throw Fehler(Fehlernummer::KeineTransaktion,
                     QStringLiteral("Die Transaktion wurde nach einem Fehler zurückgenommen."));
    const bool geschrieben = !m_nurLesen;
    if (m_tiefe == 1 && geschrieben) {
        try {
            SperrenPrüfen();
        } catch (const Fehler&) {
            TransaktionZurücknehmen();
            throw;
        }
    }
    Ausführen(m_tiefe == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE t%1").arg(m_tiefe));
    --m_tiefe;
    if (geschrieben)
        NachÄnderung();
}

void Datenbankverbindung::TransaktionZurücknehmen()
{
    if (m_tiefe == 0)
        throw Fehler(Fehlernummer::KeineTransaktion);
    if (vonSelbstZurückgenommen())
        return;
    if (m_tiefe == 1) {
        Ausführen(QStringLiteral("ROLLBACK"));
    } else {
        Ausführen(QStringLiteral("ROLLBACK TO t%1").arg(m_tiefe));
        Ausführen(QStringLiteral("RELEASE t%1").arg(m_tiefe));
    }
    --m_tiefe;
    AnweisungenVerwerfen();
}

bool Datenbankverbindung::TransaktionVerloren() const
{
    return m_tiefe > 0 && sqlite3_get_autocommit(m_db);
}

bool Datenbankverbindung::vonSelbstZurückgenommen()
{
    // After some failures (a full disk, an I/O error, OR ROLLBACK) SQLite undoes the whole
    // transaction itself: no savepoint is left.
    if (!TransaktionVerloren())
        return false;
    m_tiefe = 0;
    AnweisungenVerwerfen();
    return true;
}

QStringList Datenbankverbindung::Tabellen()
{
    QStringList namen;
    auto liste = Abfrage(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (; !liste.Ende(); liste.ZumNächsten())
        namen.append(liste.Wert(0).toString());
    return namen;
}

QString Datenbankverbindung::Tabellenname(const QString& name)
{
    for (const QString& tabelle : Tabellen())
        if (QString::compare(tabelle, name, Qt::CaseInsensitive) == 0)
            return tabelle;
    throw Fehler(Fehlernummer::TabelleNichtGefunden,
                 QStringLiteral("Die Tabelle '%1' wurde nicht gefunden.").arg(name));
}

QList<Feldinfo> Datenbankverbindung::Felder(const QString& tabelle)
{
    const QString name = Tabellenname(tabelle);
    const bool zählt =
        Einzelwert(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"),
                   {name})
            .toString()
            .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    QList<Feldinfo> felder;
    auto liste = Abfrage(
        QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"),
        {name});
    for (; !liste.Ende(); liste.ZumNächsten()) {
        Feldinfo feld;
        feld.name = liste.Wert(0).toString();
        feld.typname = liste.Wert(1).toString();
        feld.typ = FeldtypAusTypname(feld.typname, &feld.größe);
        feld.standard = liste.Wert(2).toString();
        if (zählt && feld.typ == Feldtyp::Integer && liste.Wert(3).toInt() == 1) {
            feld.typ = Feldtyp::Zähler;
            feld.typname = QStringLiteral("COUNTER");
        }
        felder.append(feld);
    }
    return felder;
}

void Datenbankverbindung::FeldHinzufügen(const QString& tabelle, const Felddefinition& feld)
{
    if (feld.typ == Feldtyp::Zähler || feld.typ == Feldtyp::Unbekannt)
        throw Fehler(
            Fehlernummer::Datenbankfehler,
            QStringLiteral("Das Feld '%1' kann so nicht hinzugefügt werden.").arg(feld.name));
    const QString name = Bezeichner(Tabellenname(tabelle));
    Transaktion transaktion(*this);
    Ausführen(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, Spaltendefinition(feld)));
    // SQLite gives the rows that exist the default; the old engine leaves them Null.
    if (!feld.standard.isNull())
        Ausführen(QStringLiteral("UPDATE %1 SET %2=NULL").arg(name, Bezeichner(feld.name)));
    transaktion.Bestätigen();
}

void Datenbankverbindung::FeldUmbenennen(const QString& tabelle, const QString& alt,
                                         const QString& neu)
{
    const QString name = Tabellenname(tabelle);
    const auto felder = Felder(name);
    const auto feld = std::find_if(felder.begin(), felder.end(), [&](const Feldinfo& f) {
        return QString::compare(f.name, alt, Qt::CaseInsensitive) == 0;
    });
    if (feld == felder.end())
        throw Fehler(Fehlernummer::FeldNichtGefunden,
                     QStringLiteral("Das Feld '%1' ist nicht in der Tabelle '%2'.").arg(alt, name));
    Ausführen(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                  .arg(Bezeichner(name), Bezeichner(feld->name), Bezeichner(neu)));
}

bool Datenbankverbindung::Gruppierend(const QString& funktion, int argumente)
{
    if (m_gruppierend.isEmpty()) {
        // Aggregates ('a') and those that also serve as window functions ('w'); -1 arguments
        // stands for any number.
        Anweisung liste(*this, QStringLiteral("SELECT name, narg FROM pragma_function_list "
                                              "WHERE type IN ('a', 'w')"));
        while (liste.Schritt())
            m_gruppierend[Feldwerte::Lesen(liste.Handle(), 0).toString().toLower()].append(
                sqlite3_column_int(liste.Handle(), 1));
    }
    const QList<int> arten = m_gruppierend.value(funktion.toLower());
    return arten.contains(argumente) || arten.contains(-1);
}

QString Datenbankverbindung::Indexname(const QString& tabelle, const QString& index)
{
    return tabelle + QLatin1Char('_') + index;
}

Datenbankverbindung::Vorbereitet Datenbankverbindung::Vorbereiten(const QString& sql)
{
    Eintrag* bekannt = nullptr;
    if (m_letzter && sql == m_letzteSql) {
        bekannt = m_letzter;
    } else {
        const auto gefunden = m_anweisungen.find(sql);
        if (gefunden != m_anweisungen.end())
            bekannt = &gefunden->second;
    }
    if (bekannt && bekannt->anweisung) {
        m_letzteSql = sql;
        m_letzter = bekannt;
        return {std::exchange(bekannt->anweisung, nullptr), {bekannt, m_stand}, bekannt->art};
    }
    sqlite3_stmt* anweisung = nullptr;
    const void* rest = nullptr;
    const int ergebnis = sqlite3_prepare16_v3(m_db, sql.utf16(), static_cast<int>(sql.size() * 2),
                                              SQLITE_PREPARE_PERSISTENT, &anweisung, &rest);
    if (ergebnis != SQLITE_OK)
        DatenbankfehlerWerfen(m_db, ergebnis);
    // One statement per call: text after it would silently be ignored.
    const auto* zeichen = static_cast<const char16_t*>(rest);
    const auto* ende = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size();
    const bool nurEine =
        std::all_of(zeichen, ende, [](char16_t c) { return c == u';' || QChar(c).isSpace(); });
    if (!anweisung || !nurEine) {
        sqlite3_finalize(anweisung);
        throw Fehler(Fehlernummer::Datenbankfehler,
                     QStringLiteral("Genau eine SQL-Anweisung erwartet: %1").arg(sql));
    }
    if (bekannt)
        return {anweisung, {bekannt, m_stand}, bekannt->art};
    if (m_anweisungen.size() >= höchstensAnweisungen)
        AnweisungenVerwerfen();
    // The place for the statement when it comes back.
    const QString hauptwort = Sqltext::Hauptwort(sql);
    Art art;
    art.schema = einesVon(hauptwort, {"ALTER", "CREATE", "DROP"});
    art.zeilen = einesVon(hauptwort, {"INSERT", "REPLACE", "UPDATE", "DELETE"});
    art.zurücknehmen = hauptwort == QLatin1String("ROLLBACK");
    Eintrag& platz = m_anweisungen[sql];
    platz.art = art;
    m_letzteSql = sql;
    m_letzter = &platz;
    return {anweisung, {&platz, m_stand}, art};
}

void Datenbankverbindung::Zurückgeben(const Platz& platz, sqlite3_stmt* anweisung)
{
    sqlite3_reset(anweisung);
    sqlite3_clear_bindings(anweisung);
    if (platz.stand != m_stand || platz.eintrag->anweisung) {
        sqlite3_finalize(anweisung);
        return;
    }
    platz.eintrag->anweisung = anweisung;
}

void Datenbankverbindung::AnweisungenVerwerfen()
{
    for (const auto& eintrag : m_anweisungen)
        sqlite3_finalize(eintrag.second.anweisung);
    m_anweisungen.clear();
    m_letzteSql.clear();
    m_letzter = nullptr;
    ++m_stand;
}

void Datenbankverbindung::NurLesenVerletzt()
{
    throw Fehler(Fehlernummer::Datenbankfehler,
                 QStringLiteral("In einer Transaktion, die nur liest, wird nichts geändert."));
}

void Datenbankverbindung::VorÄnderung(bool zurücknehmen)
{
    if (m_tiefe > 0 && m_nurLesen && !zurücknehmen)
        NurLesenVerletzt();
    // A change outside a transaction commits at once.
    if (m_tiefe == 0 && sqlite3_get_autocommit(m_db))
        SperrenPrüfen();
    Einfrieren();
    ProtokollBegrenzen();
}

void Datenbankverbindung::Einfrieren()
{
    for (auto* zustand : m_offen)
        Datensatzgruppe::Einfrieren(*zustand);
}

void Datenbankverbindung::SperrenPrüfen()
{
    if (!m_sperrwache)
        return;
    const QString datei = m_sperrwache->Verloren();
    if (datei.isEmpty())
        return;
    throw Fehler(Fehlernummer::SperreVerloren,
                 QStringLiteral("Die Änderung wurde nicht gespeichert: Das Programm hat seine "
                                "Sperre auf die Datei \"%1\" verloren, so dass ein anderes "
                                "Programm die Datenbank unter ihm neu einrichten könnte. Beenden "
                                "Sie das Programm und starten Sie es neu; alles bis hierher "
                                "Gespeicherte bleibt erhalten.")
                     .arg(datei));
}

void Datenbankverbindung::Anmelden(Datensatzgruppe::Zustand* zustand)
{
    m_offen.push_back(zustand);
}

void Datenbankverbindung::Abmelden(Datensatzgruppe::Zustand* zustand)
{
    m_offen.erase(std::remove(m_offen.begin(), m_offen.end(), zustand), m_offen.end());
}

Transaktion::Transaktion(Datenbankverbindung& datenbank, Transaktionsart art)
    : m_datenbank(datenbank)
{
    m_datenbank.TransaktionBeginnen(art);
}

Transaktion::~Transaktion()
{
    if (!m_offen)
        return;
    try {
        m_datenbank.TransaktionZurücknehmen();
    } catch (...) {
        // A destructor must not throw; the connection reports the failure on its next use.
    }
}

void Transaktion::Bestätigen()
{
    m_datenbank.TransaktionBestätigen();
    m_offen = false;
}
