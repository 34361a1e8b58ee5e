#include "Datenbankpflege.h"

#include "AnderesProgramm.h"
#include "Bedienzeichen.h"
#include "Dateitests.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Fehleranzeige.h"
#include "Hauptfenster.h"
#include "Programmordner.h"
#include "Testeingriffe.h"

#include <QFile>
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

// With what SQLite left beside the file after a run that broke off, so that the copy opens as
// the file stood.
void kopieren()
{
    Datenbankdatei::Kopieren(Programmordner::Datenbankdatei(), kopie());
}

// Builds the new file with `bauen`, checks it and writes it into "Stamm.mdb", which stays as it
// was on any failure. In place: the file keeps its permissions and its owner (another account
// of the office may share it), and a kill meanwhile leaves a journal that brings it back.
void ersetzen(const char* art, const std::function<void(const QString&)>& bauen,
              Datenbankdatei::Prüfung prüfung = Datenbankdatei::Prüfung::Gründlich)
{
    const QString neu = neueDatei();
    try {
        bauen(neu);
        Eingriff(QStringLiteral("Datenbankpflege ") + QString::fromUtf8(art), neu);
        if (!Datenbankdatei::Intakt(neu, prüfung))
            throw Fehler(Fehlernummer::KeineDatenbank,
                         QStringLiteral("Die neu erstellte Datenbank ist fehlerhaft; \"Stamm.mdb\" "
                                        "bleibt unverändert."));
        Datenbankdatei::Einsetzen(neu, Programmordner::Datenbankdatei());
    } catch (...) {
        QFile::remove(neu);
        throw;
    }
    QFile::remove(neu);
}

void komprimieren()
{
    StammdatenbankKomprimieren(Programmordner::Datenbankdatei());
}

// A file that passes the integrity check is left alone. A damaged one is rebuilt; rows that
// could not be read are reported, their last state stays in "Copy.mdb".
void reparieren()
{
    if (Datenbankdatei::Intakt(Programmordner::Datenbankdatei()))
        return;
    QStringList unvollständig;
    ersetzen("aufgebaut", [&](const QString& neu) {
        unvollständig = Datenbankdatei::NeuAufbauen(Programmordner::Datenbankdatei(), neu);
    });
    if (!unvollständig.isEmpty())
        throw Fehler(Fehlernummer::KeineDatenbank,
                     QStringLiteral("Die Datenbank war beschädigt. Nicht alle Datensätze der "
                                    "Tabellen %1 konnten gelesen werden; der Stand vor der "
                                    "Reparatur liegt in \"Copy.mdb\".")
                         .arg(unvollständig.join(QStringLiteral(", "))));
}

// The reorganisation. Within the repair (`kopieDerReparatur` set) it takes no copy of its own:
// "Copy.mdb" keeps the file as it was before the repair, damaged or not.
void reorganisieren(std::optional<bool> kopieDerReparatur)
{
    Arbeitsanzeige anzeige(QStringLiteral("Stammdaten-Datenbank wird komprimiert..."));
    if (Datenbank) {
        ErgebnistabellenLeeren(*Datenbank);
        Datenbank.reset();
    }
    // The copy and the compaction work on the file itself: not while another program has it
    // open. The clerk is told so, and "Abbrechen" leaves it as it is.
    if (!AnderesProgramm::Abwarten(AnderesProgramm::Vorhaben::Komprimieren)) {
        schritt(false, StammdatenbankÖffnen);
        return;
    }
    const bool gesichert = kopieDerReparatur ? *kopieDerReparatur : schritt(false, kopieren);
    if (gesichert && DateiExistiert(Programmordner::Datenbankdatei()) && DateiExistiert(kopie()))
        schritt(false, komprimieren);
    schritt(false, StammdatenbankÖffnen);
}

} // namespace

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

void StammdatenbankKomprimieren(const QString& quelle, Datenbankdatei::Prüfung prüfung)
{
    ersetzen(
        "komprimiert", [&quelle](const QString& neu) { Datenbankdatei::Komprimieren(quelle, neu); },
        prüfung);
}

void mnuReorg_Click()
{
    reorganisieren(std::nullopt);
}

void mnuReparieren_Click()
{
    StartReparatur();
    schritt(true, StammdatenbankÖffnen);
}

void StartReparatur()
{
    bool gesichert = false;
    {
        Arbeitsanzeige anzeige(QStringLiteral("Stammdaten-Datenbank wird repariert..."));
        if (!AnderesProgramm::Abwarten(AnderesProgramm::Vorhaben::Reparieren))
            return;
        gesichert = schritt(true, kopieren);
        if (gesichert && DateiExistiert(Programmordner::Datenbankdatei()) &&
            DateiExistiert(kopie()))
            schritt(true, reparieren);
    }
    reorganisieren(gesichert);
}
