#include "Datenbankpflege.h"

#include "AnderesProgramm.h"
#include "Bedienzeichen.h"
#include "Dateitests.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "Meldungsaufschub.h"
#include "Programmordner.h"
#include "Reparaturvermerk.h"
#include "Schema.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

namespace {

QString kopie()
{
    return Programmordner::Datei(QStringLiteral("Copy.mdb"));
}

// Where a new "Stamm.mdb" is built before it takes the old one's place.
QString neueDatei()
{
    return Programmordner::Datei(QStringLiteral("Stamm.mdb.neu"));
}

// Busy cursor and a status text for a scope; the earlier text comes back at its end.
class Arbeitsanzeige
{
public:
    explicit Arbeitsanzeige(const QString& text) : m_status(text) {}

private:
    Sanduhr m_sanduhr;
    Statustext m_status;
};

// One step of a command: a failure is shown (`melden`) or passed over, and the command goes on
// either way. Returns whether the step succeeded.
bool schritt(bool melden, const std::function<void()>& aktion)
{
    try {
        aktion();
        return true;
    } catch (const std::exception& fehler) {
        if (melden)
            Fehler_anzeigen(fehler);
        return false;
    }
}

// "False" in the program ini's `Started` while a command writes into the file in place: a run
// killed meanwhile leaves the file the command began with (its journal brings it back), and the
// next start repairs it first, as after a start that broke off. Afterwards the value it had; a
// value that says so already is left alone.
class Vormerkung
{
public:
    Vormerkung()
    {
        if (ProgrammIni.File().isEmpty())
            return;
        const QString vorher =
            ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel);
        if (vorher.toUpper() == Startvermerk::Abgebrochen.toUpper())
            return;
        m_vorher = vorher;
        ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel,
                                Startvermerk::Abgebrochen);
    }
    ~Vormerkung()
    {
        if (m_vorher)
            ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel, *m_vorher);
    }
    Vormerkung(const Vormerkung&) = delete;
    Vormerkung& operator=(const Vormerkung&) = delete;

private:
    std::optional<QString> m_vorher;
};

// The new file that `bauen` builds; where it fails, what is left of the file is removed (a
// step that removed it itself leaves nothing) and the failure thrown.
QString gebaut(const std::function<void(const QString&)>& bauen)
{
    const QString neu = neueDatei();
    try {
        bauen(neu);
    } catch (...) {
        if (QFileInfo::exists(neu))
            QFile::remove(neu);
        throw;
    }
    return neu;
}

// The new file (`art` the way it was made) checked page by page (SQLite wrote it from rows it
// read, its indexes too): a file that does not pass throws Fehler, "Stamm.mdb" stays as it was.
void neuPrüfen(const char* art, const QString& neu)
{
    Eingriff(QStringLiteral("Datenbankpflege ") + QString::fromUtf8(art), neu);
    if (!Datenbankdatei::Intakt(neu, Datenbankdatei::Prüfung::Seiten))
        throw Fehler(Fehlernummer::KeineDatenbank,
                     QStringLiteral("Die neu erstellte Datenbank ist fehlerhaft; \"Stamm.mdb\" "
                                    "bleibt unverändert."));
}

// The new file that `bauen` builds, checked (neuPrüfen); a file that does not pass is removed.
QString geprüftNeu(const char* art, const std::function<void(const QString&)>& bauen)
{
    const QString neu = gebaut(bauen);
    try {
        neuPrüfen(art, neu);
    } catch (...) {
        QFile::remove(neu);
        throw;
    }
    return neu;
}

// Writes what `bauen` makes of "Stamm.mdb" into it in place, under SQLite's write lock
// (Datenbankdatei::Umschreiben): the file keeps its permissions and its owner (another account
// of the office may share it), another program's commit is either read or waits, and a kill
// meanwhile leaves a journal that brings the file back. The new file goes afterwards. True
// when it wrote. `loslassen` waits for what still reads the new file beside the write: the file
// goes only after it, for the next one built under its name would be read as this one, its
// journal taken for this one's and played back.
bool umschreiben(const std::function<QString(Datenbankverbindung&)>& bauen,
                 const std::function<bool()>& freigeben = {},
                 const std::function<void()>& loslassen = {})
{
    const Vormerkung vormerkung;
    const auto entfernen = qScopeGuard([&loslassen] {
        if (loslassen)
            loslassen();
        QFile::remove(neueDatei());
    });
    return Datenbankdatei::Umschreiben(Programmordner::Datenbankdatei(), bauen, freigeben);
}

// Who runs the repair: the start, after one that broke off (a repair killed among it), or the
// clerk.
enum class Anlass { Start, Befehl };

// Compacts what `leser` reads into `neu`; without the repair's mark (`vermerkEntfernen`).
void verdichten(Datenbankverbindung& leser, bool vermerkEntfernen, const QString& neu)
{
    Datenbankdatei::Komprimieren(leser, neu);
    if (vermerkEntfernen) {
        Datenbankverbindung datei(neu);
        Reparaturvermerk::Entfernen(datei);
        // The pages the mark took, given back: the file is compact again.
        datei.Ausführen(QStringLiteral("VACUUM"));
    }
}

// The compacted file of what `leser` reads, checked; without the repair's mark.
QString komprimiert(Datenbankverbindung& leser, bool vermerkEntfernen)
{
    return geprüftNeu("komprimiert",
                      [&](const QString& neu) { verdichten(leser, vermerkEntfernen, neu); });
}

// The program's tables, for the rebuild to make what of them the damage took: each as the
// upgrade leaves it, so that the program works with it before the next start. The
// installation makes the base tables; the upgrade's own an older file may lack.
QList<Datenbankdatei::Vorgabe> Programmtabellen()
{
    QList<Datenbankdatei::Vorgabe> vorgaben;
    for (const Tabellendefinition& tabelle : Schema::AktuelleTabellen()) {
        const QStringList anweisungen = Schema::Anweisungen(tabelle);
        Datenbankdatei::Vorgabe vorgabe{tabelle.name, anweisungen.value(0), {}, false};
        for (qsizetype i = 0; i < tabelle.indizes.size(); ++i)
            vorgabe.indexe.append(
                {Datenbankverbindung::Indexname(tabelle.name, tabelle.indizes[i].name),
                 anweisungen.value(i + 1)});
        vorgabe.immer = std::any_of(
            Schema::Basistabellen().begin(), Schema::Basistabellen().end(),
            [&](const Tabellendefinition& basis) { return basis.name == tabelle.name; });
        vorgaben.append(vorgabe);
    }
    return vorgaben;
}

// The repair's first look at the file, all at once, each on a connection of its own in a thread
// of its own: "Copy.mdb" as the file is, and SQLite's check of every row against the indexes on
// that copy (so that the file itself may be written meanwhile); beside it the check of the
// pages alone, which finds damaged pages in a fraction of the time and then breaks the other
// off; and the compacted file that a sound file becomes (`bauen` into the file it is given),
// given once that check has found nothing, then checked; and the first readings of a rebuild
// (Datenbankdatei::Vorlauf), dropped where that check finds nothing. What the file holds decides
// each step, never which thread comes first: damaged pages give no compaction, damage only the
// whole check sees gives a whole one. Each answer waits only for what it needs, and failures are
// shown in the caller's thread. The end waits for every helper.
class Prüflauf
{
public:
    Prüflauf(const Datenbankverbindung& leser,
             const std::function<void(Datenbankverbindung&, const QString&)>& bauen)
        : m_pfad(leser.Pfad()), m_art(leser.Leseweise())
    {
        m_kopie = std::async(std::launch::async, [this] { Abbilden(); }).share();
        m_seiten = std::async(std::launch::async, [this] { return Seitenprüfung(); }).share();
        m_vorlesen = std::async(std::launch::async, [this] { m_vorlauf.Lesen(m_pfad, m_art); });
        m_gründlich = std::async(std::launch::async, [this] { return Gründlich(); });
        m_kompakt = std::async(std::launch::async, [this, bauen] { return Verdichtung(bauen); });
    }

    // Whether "Copy.mdb" was made; a failure is shown.
    bool Gesichert()
    {
        if (!m_gesichert)
            m_gesichert = schritt(true, [this] { m_kopie.get(); });
        return *m_gesichert;
    }

    // The compacted file, unchecked yet; "" where the check of the pages found damage (then
    // not `versucht`) or it failed.
    QString Kompakt(bool& versucht)
    {
        if (!m_verdichtet)
            m_verdichtet = m_gebaut.get_future().get();
        versucht = m_verdichtet->first;
        return m_verdichtet->second;
    }

    // Until the check of the compacted file has ended.
    void KompaktAbwarten()
    {
        if (!m_kompaktGeprüft)
            m_kompakt.wait();
    }

    // Whether the compacted file passed its check.
    bool KompaktGeprüft()
    {
        if (!m_kompaktGeprüft)
            m_kompaktGeprüft = m_kompakt.get();
        return *m_kompaktGeprüft;
    }

    // What the check of the pages found ("" nothing, or it failed); it has ended then.
    const QString& Seitenbefund()
    {
        if (!m_seitenbefund)
            m_seitenbefund = m_seiten.get();
        return *m_seitenbefund;
    }

    // The rebuild's first readings of the file, made beside the check of the pages; nothing
    // where that check found no damage.
    Datenbankdatei::Vorlauf* Vorgelesen()
    {
        if (Seitenbefund().isEmpty())
            return nullptr;
        m_vorlesen.wait();
        return &m_vorlauf;
    }

    // SQLite's own findings of the b-trees in that check, for the rebuild's witnesses ("" where
    // it did not give them).
    const QString& Baumbefund()
    {
        Seitenbefund();
        return m_baumbefund;
    }

    // Whether SQLite's check finds damage. Damaged pages decide it at once: the whole check,
    // which they break off, would only add what it found before. Else the whole check decides;
    // its failure is shown, and finds none.
    bool Beschädigt()
    {
        if (!Seitenbefund().isEmpty())
            return true;
        if (!m_gründlichBeschädigt) {
            std::optional<QString> gründlich;
            schritt(true, [&] { gründlich = m_gründlich.get(); });
            m_gründlichBeschädigt = gründlich && !gründlich->isEmpty();
        }
        return *m_gründlichBeschädigt;
    }

private:
    // "Copy.mdb"; tells the whole check once its bytes are there (true), or that there is none.
    void Abbilden()
    {
        bool geschrieben = false;
        try {
            Datenbankverbindung eigene(m_pfad, m_art);
            Datenbankdatei::Abbilden(eigene, kopie(), [this, &geschrieben] {
                geschrieben = true;
                m_kopieGeschrieben.set_value(true);
            });
        } catch (...) {
            if (!geschrieben)
                m_kopieGeschrieben.set_value(false);
            throw;
        }
    }

    QString Seitenprüfung()
    {
        QString befund;
        try {
            Datenbankverbindung eigene(m_pfad, m_art);
            befund =
                Datenbankdatei::Schaden(eigene, Datenbankdatei::Prüfung::Seiten, {}, &m_baumbefund);
        } catch (const std::exception&) {
            // The whole check says what failed.
            m_baumbefund.clear();
            befund.clear();
        }
        if (befund.isEmpty()) {
            // A rebuild that follows a finding of the whole check alone reads for itself.
            m_vorlauf.Beenden();
            return befund;
        }
        const std::lock_guard sperre(m_sperre);
        m_beschädigt = true;
        if (m_prüfend)
            m_prüfend->Unterbrechen();
        return befund;
    }

    // The whole check, of the copy where there is one; nullopt where the check of the pages
    // found damage before it began. The copy is read through a mapping of it: nothing else
    // writes it, and SQLite's lookup of every row in each index takes a third less time so. It
    // begins once the copy's bytes are written, while they go onto the disk (a copy that fails
    // there fails the repair before it writes anything).
    std::optional<QString> Gründlich()
    {
        QString pfad = kopie();
        Leseart art = m_art | Lesemerkmal::Abbildung;
        if (!m_kopieLesbar.get()) {
            pfad = m_pfad;
            art = m_art;
        }
        Datenbankverbindung eigene(pfad, art);
        {
            const std::lock_guard sperre(m_sperre);
            if (m_beschädigt)
                return std::nullopt;
            m_prüfend = &eigene;
        }
        const auto abmelden = qScopeGuard([this] {
            const std::lock_guard sperre(m_sperre);
            m_prüfend = nullptr;
        });
        return Datenbankdatei::Schaden(eigene, Datenbankdatei::Prüfung::Gründlich, m_pfad);
    }

    // Builds the compacted file beside the check of the pages; the file is given (through
    // m_gebaut) only where that check found nothing, and removed else. Where it finds damage
    // the build breaks off, so that the rebuild, which builds under the same name, does not
    // wait for it: only once SQLite's journal of the new file is there, which SQLite removes as
    // it breaks off, so that the files it makes and removes are the same whenever the break
    // comes. Then checks the file given; whether it passed.
    bool Verdichtung(const std::function<void(Datenbankverbindung&, const QString&)>& bauen)
    {
        QString neu;
        try {
            Datenbankverbindung eigene(m_pfad, m_art);
            // SQLite writes the compacted file as safely as the connection writes its own
            // file, which this one only reads: the compacted file is only read back into
            // "Stamm.mdb" under its journal, or dropped, and needs no sync of its own.
            eigene.Ausführen(QStringLiteral("PRAGMA synchronous=OFF"));
            const QString journal = Stammdateien::Begleitdateien(neueDatei()).constFirst();
            eigene.AbbrechenWenn(
                [this, journal] { return m_beschädigt && QFileInfo::exists(journal); });
            neu = gebaut([&](const QString& datei) { bauen(eigene, datei); });
        } catch (...) {
            // Passed over, as the reorganisation passes it over; the answer comes all the same.
        }
        std::pair<bool, QString> ergebnis{false, QString()};
        try {
            ergebnis.first = m_seiten.get().isEmpty();
        } catch (...) {
        }
        if (ergebnis.first)
            ergebnis.second = neu;
        else if (!neu.isEmpty())
            QFile::remove(neu);
        m_gebaut.set_value(ergebnis);
        if (ergebnis.second.isEmpty())
            return false;
        try {
            neuPrüfen("komprimiert", ergebnis.second);
            return true;
        } catch (...) {
            return false;
        }
    }

    const QString m_pfad;
    const Leseart m_art;
    std::mutex m_sperre;
    std::atomic<bool> m_beschädigt = false;   // found by the check of the pages
    Datenbankverbindung* m_prüfend = nullptr; // while the whole check runs
    std::promise<std::pair<bool, QString>> m_gebaut;
    std::optional<bool> m_gesichert;
    std::optional<std::pair<bool, QString>> m_verdichtet;
    std::optional<bool> m_kompaktGeprüft;
    std::optional<QString> m_seitenbefund;
    QString m_baumbefund; // the check of the pages' own, until it has ended
    std::optional<bool> m_gründlichBeschädigt;
    Datenbankdatei::Vorlauf m_vorlauf;
    std::promise<bool> m_kopieGeschrieben;
    std::future<bool> m_kopieLesbar = m_kopieGeschrieben.get_future();
    // Last: they end first, each waiting for its thread.
    std::shared_future<void> m_kopie;
    std::shared_future<QString> m_seiten;
    std::future<std::optional<QString>> m_gründlich;
    std::future<bool> m_kompakt;
    std::future<void> m_vorlesen;
};

// The rebuilt file of the damaged file `leser` reads (NeuAufbauen), unchecked yet, with the
// mark of what it lost (`vermerkt`). A rebuild of the clerk's that lost nothing drops a mark the
// damaged file carried, as the compaction after it would. `kompakt`: the rebuilt file has no
// free page, so that no compaction needs to follow it.
QString aufgebaut(Datenbankverbindung& leser, Anlass anlass, const QString& baumbefund,
                  Datenbankdatei::Vorlauf* vorlauf, bool& vermerkt, bool& kompakt)
{
    return gebaut([&](const QString& datei) {
        const QList<Datenbankdatei::Verlust> verluste =
            Datenbankdatei::NeuAufbauen(leser, datei, Programmtabellen(), baumbefund, vorlauf);
        Datenbankverbindung neu(datei);
        // As the rebuild wrote it: a file of passage, which a sync would keep nothing safe of.
        neu.Ausführen(QStringLiteral("PRAGMA synchronous=OFF"));
        if (!verluste.isEmpty()) {
            Reparaturvermerk::Schreiben(neu, verluste);
            vermerkt = true;
        }
        if (!vermerkt && anlass == Anlass::Befehl && Reparaturvermerk::Vorhanden(neu)) {
            Reparaturvermerk::Entfernen(neu);
            neu.Ausführen(QStringLiteral("VACUUM"));
        }
        kompakt = neu.Einzelwert(QStringLiteral("PRAGMA freelist_count")).toLongLong() == 0;
    });
}

// What the repair has done and found, for the steps after it.
struct Reparaturstand
{
    bool gesichert = false; // "Copy.mdb" made
    bool vermerkt = false;  // the rebuilt file carries the mark of a loss
    // No reorganisation needs to follow: what is written is compact. Holds only once it was
    // written (cleared after the write where nothing was, or it failed).
    bool erledigt = false;
    // The file to be written is the compacted one, written only once SQLite's check (still
    // running) finds the file sound.
    bool vorläufig = false;
    std::optional<Prüflauf> prüflauf;
    // The check of the rebuilt file, which throws what it finds.
    std::future<void> prüfungNeu;

    // Whether the file to be written may be: the rebuilt one once its check has passed (else
    // thrown), the compacted one once it and SQLite's check of the damaged file have passed.
    bool Freigabe()
    {
        if (prüfungNeu.valid())
            prüfungNeu.get();
        return !vorläufig || (prüflauf->KompaktGeprüft() && !prüflauf->Beschädigt());
    }

    // Until the checks of the file to be written have ended, also where the write failed
    // before it asked for the release.
    void Loslassen()
    {
        if (prüfungNeu.valid())
            prüfungNeu.wait();
        if (prüflauf)
            prüflauf->KompaktAbwarten();
    }
};

// The rebuilt file (aufgebaut) of the damaged file `leser` reads, its failure shown; its check
// (neuPrüfen) runs on while it is being written (Reparaturstand::prüfungNeu). `baumbefund`:
// what SQLite's check of the pages found in the file just now, if it ran, and `vorlauf` what
// was read of it beside that check.
QString neuAufgebaut(Datenbankverbindung& leser, Anlass anlass, Reparaturstand& stand,
                     const QString& baumbefund = {}, Datenbankdatei::Vorlauf* vorlauf = nullptr)
{
    QString neu;
    stand.erledigt = false;
    schritt(true, [&] {
        neu = aufgebaut(leser, anlass, baumbefund, vorlauf, stand.vermerkt, stand.erledigt);
    });
    if (!neu.isEmpty())
        stand.prüfungNeu = std::async(std::launch::async, [neu] { neuPrüfen("aufgebaut", neu); });
    return neu;
}

// The repair's work on what `leser` reads: "Copy.mdb" as the file is, then a rebuilt file where
// SQLite's check finds it damaged (aufgebaut), else the compacted file, as the reorganisation
// makes it after the repair, which may come before the check's end (Reparaturstand::vorläufig). A
// rebuild that could not read every row carries the mark of what it lost; the last state of those
// rows stays in "Copy.mdb". The start's repair keeps the "Copy.mdb" of a repair that left its mark
// while the file is that repair's sound rebuild: the file is already repaired, and "Copy.mdb" the
// only place of what it could not read. A file damaged again is repaired anew.
QString repariert(Datenbankverbindung& leser, Anlass anlass, Reparaturstand& stand)
{
    // Each try of the write starts afresh.
    stand.prüfungNeu = {};
    stand.prüflauf.reset();
    stand.vermerkt = stand.erledigt = stand.vorläufig = false;
    std::optional<QString> schaden;
    bool behalten =
        anlass == Anlass::Start && Reparaturvermerk::Vorhanden(leser) && DateiExistiert(kopie());
    if (behalten) {
        schritt(true, [&] {
            schaden = Datenbankdatei::Schaden(leser, Datenbankdatei::Prüfung::Gründlich);
        });
        // A check that failed finds no new damage to set the copy aside for.
        behalten = !schaden || schaden->isEmpty();
    }
    QString neu;
    if (behalten) {
        stand.gesichert = true;
        stand.erledigt = true;
        // The start never removes the mark: it may follow a kill anywhere after the rebuild.
        schritt(false, [&] { neu = komprimiert(leser, false); });
        return neu;
    }
    stand.prüflauf.emplace(leser, [anlass](Datenbankverbindung& eigene, const QString& neu) {
        verdichten(eigene, anlass == Anlass::Befehl && Reparaturvermerk::Vorhanden(eigene), neu);
    });
    // Its helpers end before the file is given back, unless the compacted file they still
    // check is handed on: none may read the file or build beside it after that, and a failure
    // is shown once they have.
    const auto beenden = qScopeGuard([&stand] {
        if (!stand.vorläufig)
            stand.prüflauf.reset();
    });
    Prüflauf& prüflauf = *stand.prüflauf;
    stand.gesichert = prüflauf.Gesichert();
    if (!stand.gesichert)
        return {};
    neu = prüflauf.Kompakt(stand.erledigt);
    // Another program that has opened the file since the repair looked is asked about by the
    // reorganisation's own look.
    if (!neu.isEmpty() && Datenbankdatei::AnderswoGeöffnet(leser.Pfad())) {
        QFile::remove(neu);
        neu.clear();
    }
    if (!neu.isEmpty()) {
        stand.vorläufig = true;
        return neu;
    }
    if (!prüflauf.Beschädigt())
        return {};
    return neuAufgebaut(leser, anlass, stand, prüflauf.Baumbefund(), prüflauf.Vorgelesen());
}

// Tells the loss that the mark in "Stamm.mdb" holds and the clerk has not been told yet (of this
// repair, or of one killed before it could tell it), then notes it as told. A failure to note it
// is shown, and the next repair tells it again.
void VerlustMelden()
{
    QList<Datenbankdatei::Verlust> verluste;
    schritt(true, [&verluste] {
        Datenbankverbindung datei(Programmordner::Datenbankdatei());
        verluste = Reparaturvermerk::Ungemeldet(datei);
    });
    if (verluste.isEmpty())
        return;
    Fehler_anzeigen(Fehler(Fehlernummer::KeineDatenbank, Reparaturvermerk::Meldung(verluste)));
    schritt(true, [] {
        Datenbankverbindung datei(Programmordner::Datenbankdatei());
        Reparaturvermerk::Gemeldet(datei);
    });
}

// The reorganisation. Within the repair (`kopieDerReparatur` set) it takes no copy of its own:
// "Copy.mdb" keeps the file as it was before the repair, damaged or not. The compacted file
// keeps the repair's mark where `vermerkBehalten`; a command of the clerk's that replaced the
// "Copy.mdb" the mark kept removes it.
void reorganisieren(std::optional<bool> kopieDerReparatur, bool vermerkBehalten)
{
    Arbeitsanzeige anzeige(QStringLiteral("Stammdaten-Datenbank wird komprimiert..."));
    if (Datenbank) {
        ErgebnistabellenLeeren(*Datenbank);
        Datenbank.reset();
    }
    // The copy and the compaction work on the file itself: not while another program has it
    // open or writes it. The clerk is told so, and "Abbrechen" leaves it as it is.
    schritt(false, [&] {
        AnderesProgramm::MitSperre(AnderesProgramm::Vorhaben::Komprimieren, [&] {
            umschreiben([&](Datenbankverbindung& leser) -> QString {
                const bool gesichert =
                    kopieDerReparatur
                        ? *kopieDerReparatur
                        : schritt(false, [&leser] { Datenbankdatei::Abbilden(leser, kopie()); });
                if (!gesichert || !DateiExistiert(kopie()))
                    return {};
                return komprimiert(leser, !vermerkBehalten && Reparaturvermerk::Vorhanden(leser));
            });
        });
    });
    schritt(false, StammdatenbankÖffnen);
}

// The repair of `mnuReparieren_Click` and of the start (`anlass`), up to the reorganisation
// that follows it.
void reparieren(Anlass anlass)
{
    const QString repariertText = QStringLiteral("Stammdaten-Datenbank wird repariert...");
    Reparaturstand stand;
    {
        // The compacted file's writing shows as the reorganisation shows.
        std::optional<Arbeitsanzeige> anzeige(std::in_place, repariertText);
        const auto zeigen = [&anzeige](const QString& text) {
            anzeige.reset();
            anzeige.emplace(text);
        };
        const bool weiter = AnderesProgramm::MitSperre(AnderesProgramm::Vorhaben::Reparieren, [&] {
            // Until the clerk has been told what the rebuild could not read: a run killed
            // before that is followed by the start's repair, which tells it.
            const Vormerkung vormerkung;
            bool geschrieben = false;
            // Where nothing was written, also after a failure, the reorganisation follows.
            const auto nurGeschrieben =
                qScopeGuard([&] { stand.erledigt = stand.erledigt && geschrieben; });
            // The steps' failures are told once the write lock is given back: another
            // program's write would wait for the clerk's OK.
            Meldungsaufschub meldungen;
            try {
                geschrieben = umschreiben(
                    [&](Datenbankverbindung& leser) {
                        const QString neu = repariert(leser, anlass, stand);
                        if (stand.vorläufig)
                            zeigen(QStringLiteral("Stammdaten-Datenbank wird komprimiert..."));
                        return neu;
                    },
                    [&stand] { return stand.Freigabe(); }, [&stand] { stand.Loslassen(); });
                // The compacted file was given up: the check found damage after it was made.
                if (!geschrieben && stand.vorläufig && stand.prüflauf->Beschädigt()) {
                    stand.vorläufig = false;
                    zeigen(repariertText);
                    geschrieben = umschreiben(
                        [&](Datenbankverbindung& leser) {
                            return neuAufgebaut(leser, anlass, stand);
                        },
                        [&stand] { return stand.Freigabe(); }, [&stand] { stand.Loslassen(); });
                }
                meldungen.Zeigen();
            } catch (const Fehler& fehler) {
                meldungen.Zeigen();
                if (fehler.Nummer() == Fehlernummer::Gesperrt)
                    throw;
                // A file that SQLite cannot open at all: no program can use it, so it is copied
                // as it lies, and the repair, which cannot read it either, says why.
                if (!stand.gesichert)
                    stand.gesichert = schritt(true, [] {
                        Datenbankdatei::Kopieren(Programmordner::Datenbankdatei(), kopie());
                    });
                if (stand.gesichert)
                    Fehler_anzeigen(fehler);
                return;
            }
            stand.vermerkt = stand.vermerkt && geschrieben;
            VerlustMelden();
        });
        if (!weiter)
            return;
    }
    // A file compacted by the repair, or rebuilt as compact as the compaction would make it
    // (the repair's compaction empties no table), is only opened.
    if (stand.erledigt) {
        schritt(false, StammdatenbankÖffnen);
        return;
    }
    // The start never removes the mark: it may follow a kill anywhere after the rebuild.
    reorganisieren(stand.gesichert, anlass == Anlass::Start || stand.vermerkt);
}

} // namespace

namespace Startvermerk {
const QString Abschnitt = QStringLiteral("Brevolux");
const QString Schlüssel = QStringLiteral("Started");
const QString Abgebrochen = QStringLiteral("False");
} // namespace Startvermerk

void ErgebnistabellenLeeren(Datenbankverbindung& db)
{
    // One transaction: a run that breaks off between the tables leaves all three as they were.
    schritt(false, [&db] {
        Transaktion transaktion(db);
        for (const char* tabelle : {"Auswertung", "Preisliste", "Züchterzettel"})
            schritt(false, [&db, tabelle] {
                const QString name = QString::fromUtf8(tabelle);
                db.Ausführen(QStringLiteral("DELETE FROM %1").arg(name));
                Eingriff(QStringLiteral("Ergebnistabelle geleert"), name);
            });
        transaktion.Bestätigen();
    });
}

void mnuReorg_Click()
{
    reorganisieren(std::nullopt, false);
}

void mnuReparieren_Click()
{
    reparieren(Anlass::Befehl);
    schritt(true, StammdatenbankÖffnen);
}

void StartReparatur()
{
    reparieren(Anlass::Start);
}
