// The repair ("Datenbank reparieren", mnuReparieren_Click) of a season database of some 50 MB
// against SQLite's VACUUM INTO of the sound file in the same folder (the floor of any rebuild):
// of the sound file, and of copies damaged in one place each (a flight-data leaf with its count
// of cells raised by 7, the same leaf with its cell pointers three bytes off, the pigeons' root
// page one of their own leaves, and one page of each kind present overwritten with random bytes,
// chosen by the seed). Beside them SQLite's own steps of a rebuild with the largest table in
// doubt, without a check or witness of ours ("SQLite_Schritte"): the floor of the damaged
// copies' repair. Prints the medians' ratios (5 repetitions unless --benchmark_repetitions says
// otherwise, interleaved), and before and after the runs how fast each core runs the same loop.
//
// Options, before Google Benchmark's own:
//   --datei=<file>       the sound season file instead of one built for the run
//   --schaeden=<folder>  only writes the sound file ("heil.mdb") and the damaged copies into the
//                        folder, and ends
//   --zeit=<folder>      only times the repair of each file that --schaeden wrote there against
//                        VACUUM INTO of its "heil.mdb": the same files for a build of another
//                        version of the program
//   --stichprobe=<n>     the sampled sweep instead of the times: n pages of the file chosen at
//                        random, each damaged in one of the ways the tests' sweep damages pages
//                        of its kind and repaired twice; prints every case that breaks what the
//                        repair must keep (the same rows twice, the file sound, no foreign or
//                        altered row, every loss told with the right count, no false alarm)
//   --saat=<n>           the seed of the random choices (129)
//   --mb=<n>             the size of the season file built, in MB (50)

#include "Benchhilfe.h"
#include "Dateioperationen.h"
#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Datenbankverbindung.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Reparaturbefund.h"
#include "Seitenschaden.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct Optionen
{
    QString datei;
    QString schäden;
    QString zeit;
    int stichprobe = 0;
    quint32 saat = 129;
    qint64 länge = 50'000'000;
};

// Our options taken out of the command line, the rest left for Google Benchmark.
Optionen OptionenNehmen(int& argc, char** argv)
{
    Optionen optionen;
    int behalten = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString wert = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1String("--datei=")))
            optionen.datei = wert;
        else if (argument.startsWith(QLatin1String("--schaeden=")))
            optionen.schäden = wert;
        else if (argument.startsWith(QLatin1String("--zeit=")))
            optionen.zeit = wert;
        else if (argument.startsWith(QLatin1String("--stichprobe=")))
            optionen.stichprobe = wert.toInt();
        else if (argument.startsWith(QLatin1String("--saat=")))
            optionen.saat = wert.toUInt();
        else if (argument.startsWith(QLatin1String("--mb=")))
            optionen.länge = wert.toLongLong() * 1'000'000;
        else
            argv[behalten++] = argv[i];
    }
    argc = behalten;
    return optionen;
}

QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size())
        std::abort();
}

// A season of an association (Benchhilfe::SaisonAnlegen) until the file holds `länge` bytes.
void SaisonBauen(const QString& pfad, qint64 länge)
{
    Installation::DatenbankAnlegen(pfad);
    Datenbankverbindung db(pfad);
    Transaktion transaktion(db);
    Benchhilfe::SaisonAnlegen(db, länge);
    transaktion.Bestätigen();
}

// The sound file as "heil.mdb" and its damaged copies in `ordner`, each "<what>.mdb".
void VorlagenSchreiben(const QString& heil, const QString& ordner, quint32 saat)
{
    const Seitenplan plan(heil);
    const QByteArray inhalt = Lesen(heil);
    const auto ablegen = [&](const QString& name, const std::optional<QByteArray>& datei) {
        if (datei)
            Schreiben(QDir(ordner).filePath(name + QStringLiteral(".mdb")), *datei);
    };
    ablegen(QStringLiteral("heil"), inhalt);
    const QList<qint64> flugblätter = plan.Blätter(QStringLiteral("Taubenflugdaten"));
    const Seite blatt = plan.Nummer(flugblätter.at(flugblätter.size() / 2));
    ablegen(QStringLiteral("zellzahl"),
            Beschädigt(inhalt, plan, blatt, Seitenschaden::ZellzahlHoch, saat));
    ablegen(QStringLiteral("zeiger"),
            Beschädigt(inhalt, plan, blatt, Seitenschaden::ZeigerUmDrei, saat));
    const QString wurzel = QDir(ordner).filePath(QStringLiteral("wurzel.mdb"));
    Schreiben(wurzel, inhalt);
    WurzelÄndern(wurzel, QStringLiteral("Tauben"),
                 *FalscheWurzel(plan, QStringLiteral("Tauben"), Wurzelschaden::EigenesBlatt));
    QRandomGenerator würfel(saat);
    for (const Seitenart art : {Seitenart::Tabellenblatt, Seitenart::Tabellenknoten,
                                Seitenart::Indexblatt, Seitenart::Indexknoten, Seitenart::Überlauf,
                                Seitenart::Freilistenstamm, Seitenart::Freilistenblatt}) {
        const QList<Seite> seiten = plan.VonArt(art);
        if (!seiten.isEmpty())
            ablegen(QStringLiteral("zufall_") + QString::fromLatin1(Artname(art)),
                    Beschädigt(inhalt, plan, seiten.at(würfel.bounded(seiten.size())),
                               Seitenschaden::Zufallsbytes, würfel.generate()));
    }
}

QString programmdatei(const QString& name)
{
    return Programmordner::Datei(name);
}

// Ends a run's untimed set-up: what the runs before wrote goes onto the disk first, so that each
// run starts as a repair of the office starts, with no other write on its way to the disk
// (the repair syncs, VACUUM INTO does not: writes left over would slow only the repair).
void Beginnen(benchmark::State& state)
{
    ::sync();
    state.ResumeTiming();
}

// The repair of a copy of `vorlage` as "Stamm.mdb" of the program folder; the copy untimed.
void Reparieren(benchmark::State& state, const QString& vorlage)
{
    for (auto _ : state) {
        state.PauseTiming();
        Datenbank.reset();
        for (const char* name : {"Copy.mdb", "Stamm.mdb-journal"})
            QFile::remove(programmdatei(QString::fromLatin1(name)));
        DateiKopieren(vorlage, programmdatei("Stamm.mdb"));
        Beginnen(state);
        mnuReparieren_Click();
        if (!Datenbank)
            state.SkipWithError("the repair left no open database");
    }
}

// SQLite's VACUUM INTO of the sound file into the same folder, with SQLite's own cache (the
// program's connections take a larger one, which makes a pass over the whole file slower); the
// connection's opening untimed.
void Verdichten(benchmark::State& state, const QString& heil)
{
    const QString ziel = QFileInfo(heil).dir().filePath(QStringLiteral("Vakuum.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(ziel);
        Datenbankverbindung db(heil);
        db.Ausführen(QStringLiteral("PRAGMA cache_size=-2000"));
        Beginnen(state);
        db.Ausführen(QStringLiteral("VACUUM INTO ?"), {ziel});
    }
    QFile::remove(ziel);
}

// The table of the file with the most rows.
QString GrößteTabelle(const QString& pfad)
{
    Datenbankverbindung db(pfad);
    QString größte;
    qint64 meiste = -1;
    for (auto tabellen = db.Abfrage(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
         !tabellen.Ende(); tabellen.ZumNächsten()) {
        const QString name = tabellen.Wert(0).toString();
        const qint64 zeilen =
            db.Einzelwert(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)).toLongLong();
        if (zeilen > meiste) {
            meiste = zeilen;
            größte = name;
        }
    }
    return größte;
}

// The sound file rebuilt into `neu` by SQLite alone, as the repair rebuilds a file with its
// largest table in doubt, but without any check or witness of ours: each table made and copied
// whole (SQLite copies such a table record by record), the largest (`größte`) row by row through a
// WHERE that keeps every row, as a table in doubt must be copied; its indexes made after its rows;
// the new file committed without a sync.
void SqliteNeuAufbauen(const QString& heil, const QString& größte, const QString& neu)
{
    auto db = Datenbankverbindung::Anlegen(neu);
    db->Ausführen(QStringLiteral("PRAGMA synchronous=OFF"));
    db->Ausführen(QStringLiteral("PRAGMA cache_size=-2000"));
    db->Ausführen(QStringLiteral("PRAGMA foreign_keys=OFF"));
    db->Ausführen(QStringLiteral("ATTACH ? AS alt"), {heil});
    QList<QStringList> tabellen; // name, definition, then the definitions of its indexes
    for (auto liste = db->Abfrage(QStringLiteral(
             "SELECT name, sql FROM alt.sqlite_master WHERE type='table' AND name NOT LIKE "
             "'sqlite%'"));
         !liste.Ende(); liste.ZumNächsten())
        tabellen.append({liste.Wert(0).toString(), liste.Wert(1).toString()});
    for (QStringList& tabelle : tabellen)
        for (auto indexe = db->Abfrage(QStringLiteral("SELECT sql FROM alt.sqlite_master WHERE "
                                                      "type='index' AND tbl_name=? AND sql "
                                                      "IS NOT NULL"),
                                       {tabelle[0]});
             !indexe.Ende(); indexe.ZumNächsten())
            tabelle.append(indexe.Wert(0).toString());
    db->Ausführen(QStringLiteral("BEGIN"));
    for (const QStringList& tabelle : tabellen) {
        db->Ausführen(tabelle[1]);
        const QString name = QStringLiteral("\"%1\"").arg(tabelle[0]);
        if (tabelle[0] == größte) {
            QStringList spalten{QStringLiteral("rowid")};
            for (auto info = db->Abfrage(QStringLiteral("SELECT name FROM pragma_table_info(?, "
                                                        "'alt')"),
                                         {tabelle[0]});
                 !info.Ende(); info.ZumNächsten())
                spalten.append(QStringLiteral("\"%1\"").arg(info.Wert(0).toString()));
            db->Ausführen(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM alt.%1 NOT "
                                         "INDEXED WHERE rowid >= -9223372036854775807")
                              .arg(name, spalten.join(QLatin1Char(','))));
        } else {
            db->Ausführen(QStringLiteral("INSERT INTO main.%1 SELECT * FROM alt.%1").arg(name));
        }
        for (qsizetype i = 2; i < tabelle.size(); ++i)
            db->Ausführen(tabelle[i]);
    }
    db->Ausführen(QStringLiteral("COMMIT"));
}

// SQLite's own steps of a rebuild of the sound file with its largest table in doubt
// (SqliteNeuAufbauen), then the rebuilt file written into a copy of the sound one under its
// journal by SQLite's backup, as the repair writes it: the floor of the repair of the damaged
// copies, without anything of ours. The copy untimed.
void SqliteSchritte(benchmark::State& state, const QString& heil)
{
    const QDir ordner = QFileInfo(heil).dir();
    const QString neu = ordner.filePath(QStringLiteral("Schritte.mdb"));
    const QString ziel = ordner.filePath(QStringLiteral("Schritte-Ziel.mdb"));
    const QString größte = GrößteTabelle(heil);
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& datei : {neu, ziel, ziel + QStringLiteral("-journal")})
            QFile::remove(datei);
        DateiKopieren(heil, ziel);
        Beginnen(state);
        SqliteNeuAufbauen(heil, größte, neu);
        Datenbankverbindung von(neu);
        von.Ausführen(QStringLiteral("PRAGMA cache_size=-2000"));
        Datenbankverbindung nach(ziel);
        nach.Ausführen(QStringLiteral("PRAGMA cache_size=-2000"));
        nach.Ausführen(QStringLiteral("PRAGMA cache_spill=500"));
        sqlite3_backup* kopie = sqlite3_backup_init(nach.Handle(), "main", von.Handle(), "main");
        if (!kopie || sqlite3_backup_step(kopie, -1) != SQLITE_DONE)
            state.SkipWithError("SQLite's backup failed");
        sqlite3_backup_finish(kopie);
    }
    for (const QString& datei : {neu, ziel})
        QFile::remove(datei);
}

// The times of the repair of each file in `ordner` against VACUUM INTO of its "heil.mdb".
int Zeitnehmen(const QString& ordner)
{
    const QString heil = QDir(ordner).filePath(QStringLiteral("heil.mdb"));
    if (!QFileInfo::exists(heil)) {
        std::fprintf(stderr, "no heil.mdb in %s\n", qPrintable(ordner));
        return 2;
    }
    const QStringList dateien = QDir(ordner).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    // The program folder beside the files, on the same disk as VACUUM INTO writes.
    const QString programm = QDir(ordner).filePath(QStringLiteral("Programm"));
    QDir().mkpath(programm);
    Programmordner::Setzen(programm);
    benchmark::RegisterBenchmark("VACUUM_INTO", [heil](benchmark::State& state) {
        Verdichten(state, heil);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SQLite_Schritte", [heil](benchmark::State& state) {
        SqliteSchritte(state, heil);
    })->Unit(benchmark::kMillisecond);
    for (const QString& datei : dateien) {
        const QString pfad = QDir(ordner).filePath(datei);
        const std::string name = ("Reparatur/" + QFileInfo(datei).baseName()).toStdString();
        if (datei != QLatin1String("Vakuum.mdb"))
            benchmark::RegisterBenchmark(name.c_str(), [pfad](benchmark::State& state) {
                Reparieren(state, pfad);
            })->Unit(benchmark::kMillisecond);
    }
    std::printf("Database: %lld bytes in %s\n", static_cast<long long>(QFileInfo(heil).size()),
                qPrintable(ordner));
    Benchhilfe::ProzessorenAusgeben("Before");
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    Benchhilfe::ProzessorenAusgeben("After");
    for (const char* nenner : {"VACUUM_INTO", "Reparatur/heil"}) {
        std::printf("\nThe repair against %s (medians):\n", nenner);
        bericht.VerhältnisAusgeben("(SQLite_Schritte)", "SQLite_Schritte", nenner);
        for (const QString& datei : dateien) {
            const QByteArray name = ("Reparatur/" + QFileInfo(datei).baseName()).toUtf8();
            bericht.VerhältnisAusgeben(name.constData() + 10, name.constData(), nenner);
        }
    }
    Datenbank.reset();
    QDir(programm).removeRecursively();
    return 0;
}

// Keeps the texts of the messages, answers every question with Yes.
class Meldungsfang : public Benchhilfe::Zustimmung
{
public:
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        texte.append(text);
        return Zustimmung::MsgBox(text, stil, titel);
    }
    QStringList texte;
};

// One repair of the damaged bytes `datei` in the program folder: the rows it kept (of the
// tables `tabellen`), its messages, and SQLite's check of the rebuilt file.
struct Reparaturlauf
{
    Bestand bestand;
    QStringList meldungen;
    QString prüfung;
};

Reparaturlauf EinmalReparieren(const QByteArray& datei, const QStringList& tabellen,
                               Meldungsfang& fang)
{
    Datenbank.reset();
    QFile::remove(programmdatei("Copy.mdb"));
    Schreiben(programmdatei("Stamm.mdb"), datei);
    fang.texte.clear();
    Reparaturlauf lauf;
    try {
        mnuReparieren_Click();
    } catch (const std::exception& fehler) {
        fang.texte.append(QStringLiteral("thrown: ") + QString::fromUtf8(fehler.what()));
    }
    Datenbank.reset();
    lauf.meldungen = fang.texte;
    lauf.bestand = BestandLesen(programmdatei("Stamm.mdb"), tabellen);
    try {
        lauf.prüfung = Datenbankverbindung(programmdatei("Stamm.mdb"))
                           .Einzelwert(QStringLiteral("PRAGMA quick_check"))
                           .toString();
    } catch (...) {
        lauf.prüfung = QStringLiteral("cannot be opened");
    }
    return lauf;
}

// The sampled sweep (--stichprobe).
int Stichprobe(const QString& heil, int zahl, quint32 saat, Meldungsfang& fang)
{
    const Seitenplan plan(heil);
    const QByteArray inhalt = Lesen(heil);
    const Bestand gesund = BestandLesen(heil);
    QRandomGenerator würfel(saat);
    Befundtafel tafel;
    for (int fall = 0; fall < zahl;) {
        const Seite seite = plan.seiten.at(würfel.bounded(plan.seiten.size()));
        const QList<Seitenschaden> schäden = Schäden(seite.art);
        const Seitenschaden schaden = schäden.at(würfel.bounded(schäden.size()));
        const auto datei = Beschädigt(inhalt, plan, seite, schaden, würfel.generate());
        if (!datei)
            continue;
        ++fall;
        const QString name = QStringLiteral("page %1 (%2 of %3) %4")
                                 .arg(seite.nummer)
                                 .arg(Artname(seite.art), seite.baum, Schadensname(schaden));
        Schadenslage lage = LageNachSeite(plan, seite);
        Datenbank.reset();
        Schreiben(programmdatei("Stamm.mdb"), *datei);
        lage.ohneDefinition = OhneDefinition(gesund, programmdatei("Stamm.mdb"));
        const Reparaturlauf erster = EinmalReparieren(*datei, gesund.keys(), fang);
        const Reparaturlauf zweiter = EinmalReparieren(*datei, gesund.keys(), fang);
        QList<Befund> befunde = LaufPrüfen(gesund, lage, erster.bestand, erster.meldungen);
        if (erster.prüfung != QLatin1String("ok"))
            befunde.append({Verstoß::Ungeprüft, erster.prüfung.left(200)});
        if (zweiter.bestand != erster.bestand || zweiter.meldungen != erster.meldungen)
            befunde.append(
                {Verstoß::LäufeVerschieden, QStringLiteral("the second repair differs")});
        tafel.Hinzufügen(name, befunde);
        std::printf("%s: %s\n", qPrintable(name), befunde.isEmpty() ? "ok" : "BROKEN");
        for (const Befund& befund : befunde)
            std::printf("  %s: %s\n", Verstoßname(befund.art), qPrintable(befund.text));
        std::fflush(stdout);
    }
    std::printf("\n%d cases\n%s", tafel.Fälle(), qPrintable(tafel.Tafel(QString())));
    Datenbank.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    const Optionen optionen = OptionenNehmen(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    QTemporaryDir ordner;
    Programmordner::Setzen(ordner.path());
    auto fang = std::make_shared<Meldungsfang>();
    DialogdienstSetzen(fang);
    if (!optionen.zeit.isEmpty())
        return Zeitnehmen(optionen.zeit);
    QString heil = optionen.datei;
    if (heil.isEmpty()) {
        heil = ordner.filePath("Ursprung.mdb");
        SaisonBauen(heil, optionen.länge);
    }
    if (optionen.stichprobe > 0)
        return Stichprobe(heil, optionen.stichprobe, optionen.saat, *fang);
    const QString vorlagen =
        optionen.schäden.isEmpty() ? ordner.filePath("Vorlagen") : optionen.schäden;
    QDir().mkpath(vorlagen);
    VorlagenSchreiben(heil, vorlagen, optionen.saat);
    if (!optionen.schäden.isEmpty())
        return 0;
    const int ergebnis = Zeitnehmen(vorlagen);
    benchmark::Shutdown();
    return ergebnis;
}
