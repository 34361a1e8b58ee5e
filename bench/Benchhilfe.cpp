/*
 * Groundwork shared by the benchmarks: a database of their own, invented races to fill it,
 * settings, and the reporting of medians. Benchdatenbank comes first, because it sets up the
 * folder, the ini file and the global Datenbank that other helpers here rely on, and it goes after
 * the statements prepared on that connection. Medianbericht collects times while the benchmarks
 * run and is asked for them afterwards. Mitschrift records the SQL of one run of some work and
 * replays the bare statements, as a floor to compare that work with.
 */
#include "Benchhilfe.h"

#include "Datenbank.h"
#include "Datenbankumbau.h"
#include "Einstellungsschluessel.h"
#include "Globale.h"
#include "Installation.h"
#include "Mindestversion.h"
#include "Programmordner.h"
#include "Programmschnittstelle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sqlite3.h>

namespace Benchhilfe {

// Keeps the caller's arguments and adds a default just for a switch not given: with
// "--benchmark_repetitions=3" the count stays 3 and the interleaving is added.
Argumente::Argumente(int argc, char** argv, int wiederholungen)
{
    const auto gegeben = [&](const char* schalter) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], schalter, std::strlen(schalter)) == 0)
                return true;
        return false;
    };
    m_texte.assign(argv, argv + argc);
    if (!gegeben("--benchmark_repetitions"))
        m_texte.push_back("--benchmark_repetitions=" + std::to_string(wiederholungen));
    if (!gegeben("--benchmark_enable_random_interleaving"))
        m_texte.push_back("--benchmark_enable_random_interleaving=true");
    // Pointers are taken once the last text is in place: a growing vector moves its strings, and
    // earlier pointers would dangle.
    for (std::string& text : m_texte)
        m_zeiger.push_back(text.data());
    m_argc = static_cast<int>(m_texte.size());
    m_zeiger.push_back(nullptr);
}

Plovaeinrichtung::Plovaeinrichtung(const QTemporaryDir& ordner, SerielleSchnittstelle& comm,
                                   int port)
{
    ProgrammIni.File(ordner.filePath(QStringLiteral("Brevolux.ini")));
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                            QString::number(port));
    VersionenIni.File(ordner.filePath(QStringLiteral("Versionen.ini")));
    VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Steuergerät,
                             Mindestversion::SteuergerätMinimum);
    DialogdienstSetzen(std::make_shared<Zustimmung>());
    CommSetzen(&comm);
}

// Takes the link and the dialog service out of the globals again; comm belongs to the caller and
// may go right after this.
Plovaeinrichtung::~Plovaeinrichtung()
{
    CommSetzen(nullptr);
    DialogdienstSetzen(nullptr);
}

namespace {

QtMessageHandler vorher = nullptr;

void filtern(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (text.contains(QLatin1String("XDG_RUNTIME_DIR not set")) ||
        text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (vorher)
        vorher(typ, kontext, text);
}

} // namespace

// Installed once a process, here or through FensterVorbereiten, so that vorher holds the handler
// the filter replaced.
void QtHinweiseFiltern()
{
    vorher = qInstallMessageHandler(filtern);
}

// Pins the calling thread to each permitted processor in turn and times one fixed loop there, then
// restores the original mask; otherwise the thread would stay on the last processor measured.
void ProzessorenAusgeben(const char* wann)
{
    cpu_set_t alle;
    if (sched_getaffinity(0, sizeof alle, &alle) != 0)
        return;
    std::printf("%s, the same loop on each processor (ms):", wann);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        cpu_set_t eine;
        CPU_ZERO(&eine);
        CPU_SET(cpu, &eine);
        if (!CPU_ISSET(cpu, &alle) || sched_setaffinity(0, sizeof eine, &eine) != 0)
            continue;
        QElapsedTimer uhr;
        uhr.start();
        // volatile forces a load and a store in each pass, so the compiler cannot drop the loop.
        volatile quint64 summe = 0;
        for (quint64 i = 0; i < 100'000'000; ++i)
            summe = summe + i * i;
        std::printf(" %d:%lld", cpu, static_cast<long long>(uhr.elapsed()));
    }
    sched_setaffinity(0, sizeof alle, &alle);
    std::printf("\n");
}

// Has to run before QApplication is made, which reads the platform at that point. A platform
// already set stays.
void FensterVorbereiten()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtHinweiseFiltern();
}

Benchdatenbank::Benchdatenbank()
{
    Programmordner::Setzen(m_ordner.path());
    // Named before any benchmark: windows and lists read and write it in any order.
    ProgrammIni.File(Programmordner::Datei(QStringLiteral("Brevolux.ini")));
    Installation::DatenbankAnlegen(Programmordner::Datenbankdatei());
    StammdatenbankÖffnen();
    DatenbankKonvertieren(*Datenbank);
}

Benchdatenbank::~Benchdatenbank()
{
    // The body runs before the members go, so the connection closes while m_ordner still exists.
    Datenbank.reset();
}

// Brings the folder to a number of entries, subfolders and hidden files included. With 12 entries
// of its own, a target of 100 adds 88 fillers; a later target of 50 removes those 88 and writes
// 38. A target below 12 leaves 12.
void OrdnerFüllen(int einträge)
{
    const QString präfix = QStringLiteral("Fuellung");
    QDir ordner(Programmordner::Pfad());
    const auto alle = [&] {
        return ordner.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
    };
    QStringList namen = alle();
    if (namen.size() > einträge)
        for (const QString& name : namen)
            if (name.startsWith(präfix) && !ordner.remove(name))
                std::abort();
    namen = alle();
    QSet<QString> vorhanden(namen.cbegin(), namen.cend());
    for (qsizetype nummer = 0; vorhanden.size() < einträge; ++nummer) {
        const QString name = präfix + QStringLiteral("%1.txt").arg(nummer, 5, 10, QLatin1Char('0'));
        if (vorhanden.contains(name))
            continue;
        QFile datei(ordner.filePath(name));
        if (!datei.open(QIODevice::WriteOnly))
            std::abort();
        vorhanden.insert(name);
    }
}

void GrenzenEinstellen(int grenze)
{
    const QString wert = QString::number(grenze);
    for (const Einstellungsschluessel& s : Benennungsschluessel())
        ProgrammIni.StringValue(BenennungenAbschnitt, s.name,
                                s.name.endsWith(QLatin1String("Check")) ? QStringLiteral("1")
                                                                        : wert);
    for (int n = 1; n <= 5; ++n)
        for (const QString& schlüssel :
             {SerienCheckSchluessel, SiegFuerAlleSchluessel, TotoFuerAlleSchluessel,
              Serientauben('A'), Serientauben('B')})
            ProgrammIni.StringValue(
                Geldspielabschnitt(n), schlüssel,
                schlüssel.startsWith(QLatin1String("Tauben")) ? wert : QStringLiteral("1"));
}

// Race 1 without fanciers or pigeons. OrtID 1 is written outright, so Orte has to be empty
// beforehand for Reims to get that id.
void RennenAnlegen()
{
    Datenbankverbindung& db = *Datenbank;
    Transaktion t(db);
    db.Ausführen("INSERT INTO RV (KVNr, RVNr, Name) VALUES (12, 3, 'RV')");
    for (int v = 1; v <= 10; ++v)
        db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)",
                     {v, QStringLiteral("Verein %1").arg(v)});
    db.Ausführen("INSERT INTO Orte (Name, Länge, Breite) VALUES ('Reims', 4021230, 49151230)");
    db.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß, Art, Medaille) VALUES (1, 1, ?, 0, 2)",
                 {QDateTime(QDate(2026, 5, 9), QTime(7, 30), Qt::UTC)});
    t.Bestätigen();
}

// The caller owns the statement and has to finalize it before the database closes. SQL that does
// not compile ends the program.
sqlite3_stmt* Vorbereiten(const char* sql)
{
    sqlite3_stmt* anweisung = nullptr;
    if (sqlite3_prepare_v2(Datenbank->Handle(), sql, -1, &anweisung, nullptr) != SQLITE_OK)
        std::abort();
    return anweisung;
}

int Zustimmung::MsgBox(const QString&, int stil, const QString&)
{
    // The low three bits of the style hold the button set: 36, yes/no with a question mark, gives
    // 36 & 7 = 4 and so Yes.
    return (stil & 7) == vbYesNo || (stil & 7) == vbYesNoCancel ? vbYes : vbOK;
}

void Medianbericht::ReportRuns(const std::vector<Run>& runs)
{
    // A benchmark's repetitions come before its median, which then takes their place.
    for (const Run& run : runs) {
        if (run.error_occurred ||
            (run.run_type != Run::RT_Iteration && run.aggregate_name != "median"))
            continue;
        QString name = QString::fromStdString(run.run_name.function_name);
        // The key is function and argument, such as "BM_Taubenliste/0". Suffixes the library
        // prints, such as "/iterations:1" or "/real_time", are left off, so a lookup does without
        // them.
        if (!run.run_name.args.empty())
            name += QLatin1Char('/') + QString::fromStdString(run.run_name.args);
        // In the unit the benchmark was registered with, so a ratio needs two benchmarks of the
        // same unit.
        m_zeiten[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

// Empty for a benchmark that was filtered out or failed; the two printing methods then print
// nothing.
std::optional<double> Medianbericht::Zeit(const char* name) const
{
    const auto stelle = m_zeiten.constFind(QString::fromUtf8(name));
    return stelle == m_zeiten.cend() ? std::nullopt : std::optional<double>(*stelle);
}

void Medianbericht::VerhältnisAusgeben(const char* was, const char* zähler,
                                       const char* nenner) const
{
    if (const auto oben = Zeit(zähler), unten = Zeit(nenner); oben && unten)
        std::printf("%-32s %.2fx\n", was, *oben / *unten);
}

void Medianbericht::ZeitAusgeben(const char* name) const
{
    if (const auto zeit = Zeit(name))
        std::printf("%-32s %.1f\n", name, *zeit);
}

namespace {

// What the trace hook collects: each statement run with its text, and where each prepared
// statement's latest run is.
struct Aufnahme
{
    std::vector<std::pair<QByteArray, int>> läufe;
    // Indexes rather than pointers, since läufe grows during the recording.
    QHash<void*, size_t> letzterLauf;
};

int aufnehmen(unsigned art, void* ziel, void* anweisung, void*)
{
    auto& aufnahme = *static_cast<Aufnahme*>(ziel);
    // A row is credited to the latest run of its own statement, so another statement run between
    // two rows does not receive it.
    if (art == SQLITE_TRACE_ROW) {
        if (const auto lauf = aufnahme.letzterLauf.constFind(anweisung);
            lauf != aufnahme.letzterLauf.cend())
            ++aufnahme.läufe[*lauf].second;
        return 0;
    }
    // The bound values stand in this text, so a replay needs no binding. SQLite allocates it,
    // hence sqlite3_free, which also accepts null.
    char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(anweisung));
    // The statements of triggers come as comments; they run inside their statement.
    if (text && std::strncmp(text, "--", 2) != 0) {
        // Taken before the run is appended, so the size is the index it is about to get.
        aufnahme.letzterLauf[anweisung] = aufnahme.läufe.size();
        aufnahme.läufe.emplace_back(QByteArray(text), 0);
    }
    sqlite3_free(text);
    return 0;
}

} // namespace

// The work really runs once, with its changes to the tables. Replays repeat the recorded values,
// so the statements have to bear being run again.
Mitschrift::Mitschrift(sqlite3* datenbank, const std::function<void()>& arbeit)
{
    Aufnahme aufnahme;
    sqlite3_trace_v2(datenbank, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, aufnehmen, &aufnahme);
    arbeit();
    // The hook points to the local aufnahme and has to be gone before that ends; the preparations
    // below also stay out of the record.
    sqlite3_trace_v2(datenbank, 0, nullptr, nullptr);
    for (const auto& [sql, zeilen] : aufnahme.läufe) {
        // A new text yields a null entry, which the preparation fills through the reference; a
        // repeated text shares the statement already there.
        sqlite3_stmt*& anweisung = m_vorbereitet[sql];
        if (!anweisung &&
            sqlite3_prepare_v2(datenbank, sql.constData(), -1, &anweisung, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(datenbank));
            std::abort();
        }
        m_läufe.push_back({anweisung, zeilen});
    }
}

void Mitschrift::Messen(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Abspielen());
    state.SetLabel(std::to_string(Anzahl()) + " statements");
}

Mitschrift::~Mitschrift()
{
    // Over the map and not over m_läufe, where a repeated statement stands several times and would
    // be finalized twice.
    for (sqlite3_stmt* anweisung : std::as_const(m_vorbereitet))
        sqlite3_finalize(anweisung);
}

qint64 Mitschrift::Abspielen()
{
    qint64 summe = 0;
    for (const Lauf& lauf : m_läufe) {
        // One step more than rows: an INSERT without rows needs one step to run at all, and a read
        // of 3 rows reaches its end with the fourth.
        for (int zeile = 0; zeile <= lauf.zeilen; ++zeile) {
            if (sqlite3_step(lauf.anweisung) != SQLITE_ROW)
                break;
            for (int i = 0; i < sqlite3_column_count(lauf.anweisung); ++i)
                summe += sqlite3_column_type(lauf.anweisung, i) == SQLITE_TEXT
                             ? *sqlite3_column_text(lauf.anweisung, i) +
                                   sqlite3_column_bytes(lauf.anweisung, i)
                             : sqlite3_column_int64(lauf.anweisung, i);
        }
        // Makes the statement ready for its next run and ends a read that stopped before its last
        // row.
        sqlite3_reset(lauf.anweisung);
    }
    return summe;
}

namespace {

QDateTime Rennzeit(int tag, int sekunden)
{
    return QDateTime(QDate(2024, 6, tag), QTime(0, 0)).addSecs(sekunden);
}

} // namespace

// Eight hexadecimal digits and "FF": number 26 gives "0000001AFF".
QString ElektronischerRing(qint32 lfdNr)
{
    return QStringLiteral("%1FF").arg(lfdNr, 8, 16, QLatin1Char('0')).toUpper();
}

// Adds races of 16,000 pigeon rows until the database has länge bytes or 255 races are in. It
// opens no transaction of its own; that is left to the caller.
void SaisonAnlegen(Datenbankverbindung& db, qint64 länge)
{
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    constexpr int züchter = 400;
    constexpr int tauben = 40;
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        for (int t = 1; t <= tauben; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
                         "VALUES (?, 'DV', 24, 6013, ?)",
                         {z, z * 1000 + t});
    }
    const QDateTime auflass(QDate(2024, 5, 4), QTime(7, 0));
    for (int flug = 1; flug <= 255; ++flug) {
        for (int z = 1; z <= züchter; ++z) {
            db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (?, ?)",
                         {flug, z});
            // Fancier and pigeon ids are computed, not read back, so both tables have to start
            // empty: pigeon 5 of fancier 2 is id 45 and arrives 125 seconds after the release.
            for (int t = 1; t <= tauben; ++t)
                db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                             "Ankunft, Uhrnummer, Benennungen) VALUES (?, ?, ?, ?, 1, ?)",
                             {flug, z, (z - 1) * tauben + t, auflass.addSecs(z * 60 + t), t % 8});
        }
        // Checked after a complete race, so the size can pass länge by up to one race.
        if (db.Einzelwert("PRAGMA page_count").toLongLong() *
                db.Einzelwert("PRAGMA page_size").toLongLong() >=
            länge)
            break;
    }
}

void GroßesRennenAnlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO RV (KVNr, RVNr, Name, NZeitvon, NZeitbis, ProzentPreise, "
                 "Uhrendifferung, Listenteilung, PunkteproTeil, Abstufung, Zusatzpunkte, "
                 "Zeitverrechnung) VALUES (12, 3, 'RV', ?, ?, 25, 3, 4, 40, 10, 1, 500)",
                 {QTime(22, 0), QTime(6, 0)});
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    db.Ausführen("INSERT INTO Orte (Name, Länge, Breite, RVEntfernung) VALUES ('Ort', 4021230, "
                 "49151230, 250)");
    const qint64 ort = db.LetzteEingefügteID();
    db.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß) VALUES (1, ?, ?)",
                 {ort, Rennzeit(15, 7 * 3600)});
    qint32 lfdNr = 0;
    for (int z = 1; z <= GroßesRennenZüchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        const qint32 entfernung = 150000 + z * 800; // 150 to 350 km
        db.Ausführen("INSERT INTO ZüchterEntfernungen (ZüchterID, OrtID, Entfernung) VALUES "
                     "(?, ?, ?)",
                     {id, ort, entfernung});
        db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES "
                     "(1, ?, 30)",
                     {id});
        // Clocks without deviation, fast (flat) and within the limit (rate), by turns.
        const int schlag = z % 3 == 0 ? 0 : (z % 3 == 1 ? 10 : 4);
        db.Ausführen("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, Kontrolle, "
                     "Kontrollschlag) VALUES (1, ?, 1, ?, ?, ?)",
                     {id, Rennzeit(14, 19 * 3600), Rennzeit(16, 19 * 3600),
                      Rennzeit(16, 19 * 3600 + schlag)});
        for (int t = 0; t < GroßesRennenTaubenJeZüchter; ++t) {
            ++lfdNr;
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, ERing) "
                         "VALUES (?, 'D', 24, 6013, ?, ?)",
                         {id, lfdNr, ElektronischerRing(lfdNr)});
            // Read before the next insert, which would replace the last id.
            const qint64 taube = db.LetzteEingefügteID();
            // Speeds from about 1,250 m/min down to below the minimum, some pigeons of a
            // fancier in the same second.
            const int flug = entfernung * 60 / (1250 - (lfdNr * 37 % 900)) + t / 3;
            // The speed divisor lies between 351 and 1,250 and so is never zero. Pigeon 1 flies
            // 150,800 m at 1,213 m/min, which takes 7,459 seconds and puts its arrival at
            // 09:04:19.
            db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, Ankunft, "
                         "Uhrnummer, Benennungen) VALUES (1, ?, ?, ?, 1, ?)",
                         {id, taube, Rennzeit(15, 7 * 3600 + flug), lfdNr % 256});
        }
    }
    transaktion.Bestätigen();
}

} // namespace Benchhilfe
