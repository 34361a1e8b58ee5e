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
#include "Testeingriffe.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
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

// The new file that `bauen` builds, checked page by page (SQLite wrote it from rows it read,
// its indexes too): a file that does not pass is removed and Fehler thrown, and "Stamm.mdb"
// stays as it was.
QString geprüftNeu(const char* art, const std::function<void(const QString&)>& bauen)
{
    const auto prüfung = Datenbankdatei::Prüfung::Seiten;
    const QString neu = neueDatei();
    try {
        bauen(neu);
        Eingriff(QStringLiteral("Datenbankpflege ") + QString::fromUtf8(art), neu);
        if (!Datenbankdatei::Intakt(neu, prüfung))
            throw Fehler(Fehlernummer::KeineDatenbank,
                         QStringLiteral("Die neu erstellte Datenbank ist fehlerhaft; \"Stamm.mdb\" "
                                        "bleibt unverändert."));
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
// when it wrote.
bool umschreiben(const std::function<QString(Datenbankverbindung&)>& bauen)
{
    const Vormerkung vormerkung;
    const auto entfernen = qScopeGuard([] { QFile::remove(neueDatei()); });
    return Datenbankdatei::Umschreiben(Programmordner::Datenbankdatei(), bauen);
}

// Who runs the repair: the start, after one that broke off (a repair killed among it), or the
// clerk.
enum class Anlass { Start, Befehl };

// The compacted file of what `leser` reads; without the repair's mark (`vermerkEntfernen`).
QString komprimiert(Datenbankverbindung& leser, bool vermerkEntfernen)
{
    return geprüftNeu("komprimiert", [&](const QString& neu) {
        Datenbankdatei::Komprimieren(leser, neu);
        if (vermerkEntfernen) {
            Datenbankverbindung datei(neu);
            Reparaturvermerk::Entfernen(datei);
            // The pages the mark took, given back: the file is compact again.
            datei.Ausführen(QStringLiteral("VACUUM"));
        }
    });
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

// The repair's work on what `leser` reads: "Copy.mdb" as the file is, then a rebuilt file where
// SQLite's check finds it damaged ("" for a sound one). A rebuild that could not read every row
// carries the mark of what it lost (`vermerkt`); the last state of those rows stays in
// "Copy.mdb". A rebuild of the clerk's that lost nothing drops a mark the damaged file carried,
// as the compaction after it would. `kompakt`: the rebuilt file has no free page, so that no
// compaction needs to follow it. The start's repair keeps the "Copy.mdb" of a repair that left its
// mark while the file is that repair's sound rebuild: the file is already repaired, and "Copy.mdb"
// the only place of what it could not read. A file damaged again is repaired anew.
QString repariert(Datenbankverbindung& leser, Anlass anlass, bool& gesichert, bool& vermerkt,
                  bool& kompakt)
{
    vermerkt = false;
    kompakt = false;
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
    gesichert = behalten || schritt(true, [&leser] { Datenbankdatei::Abbilden(leser, kopie()); });
    QString neu;
    if (gesichert && !behalten)
        schritt(true, [&] {
            if (!schaden)
                schaden = Datenbankdatei::Schaden(leser, Datenbankdatei::Prüfung::Gründlich);
            if (schaden->isEmpty())
                return;
            neu = geprüftNeu("aufgebaut", [&](const QString& datei) {
                const QList<Datenbankdatei::Verlust> verluste =
                    Datenbankdatei::NeuAufbauen(leser, datei, Programmtabellen());
                if (!verluste.isEmpty()) {
                    Reparaturvermerk::Schreiben(datei, verluste);
                    vermerkt = true;
                }
                Datenbankverbindung aufgebaut(datei);
                if (!vermerkt && anlass == Anlass::Befehl &&
                    Reparaturvermerk::Vorhanden(aufgebaut)) {
                    Reparaturvermerk::Entfernen(aufgebaut);
                    aufgebaut.Ausführen(QStringLiteral("VACUUM"));
                }
                kompakt =
                    aufgebaut.Einzelwert(QStringLiteral("PRAGMA freelist_count")).toLongLong() == 0;
            });
        });
    return neu;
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
    bool gesichert = false;
    bool vermerkt = false;
    bool kompakt = false;
    {
        Arbeitsanzeige anzeige(QStringLiteral("Stammdaten-Datenbank wird repariert..."));
        const bool weiter = AnderesProgramm::MitSperre(AnderesProgramm::Vorhaben::Reparieren, [&] {
            // Until the clerk has been told what the rebuild could not read: a run killed
            // before that is followed by the start's repair, which tells it.
            const Vormerkung vormerkung;
            bool aufgebaut = false;
            // The steps' failures are told once the write lock is given back: another
            // program's write would wait for the clerk's OK.
            Meldungsaufschub meldungen;
            try {
                aufgebaut = umschreiben([&](Datenbankverbindung& leser) {
                    return repariert(leser, anlass, gesichert, vermerkt, kompakt);
                });
                meldungen.Zeigen();
            } catch (const Fehler& fehler) {
                meldungen.Zeigen();
                if (fehler.Nummer() == Fehlernummer::Gesperrt)
                    throw;
                // A file that SQLite cannot open at all: no program can use it, so it is copied
                // as it lies, and the repair, which cannot read it either, says why.
                if (!gesichert)
                    gesichert = schritt(true, [] {
                        Datenbankdatei::Kopieren(Programmordner::Datenbankdatei(), kopie());
                    });
                if (gesichert)
                    Fehler_anzeigen(fehler);
                return;
            }
            vermerkt = vermerkt && aufgebaut;
            kompakt = kompakt && aufgebaut;
            VerlustMelden();
        });
        if (!weiter)
            return;
    }
    // A rebuilt file is as compact as the compaction would make it (the repair's compaction
    // empties no table): it is only opened.
    if (kompakt) {
        schritt(false, StammdatenbankÖffnen);
        return;
    }
    // The start never removes the mark: it may follow a kill anywhere after the rebuild.
    reorganisieren(gesichert, anlass == Anlass::Start || vermerkt);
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
