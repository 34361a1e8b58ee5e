#include "Startpruefung.h"

#include "Dateioperationen.h"
#include "Datenbankdatei.h"
#include "Datenbankfehler.h"
#include "Fehler.h"
#include "Journaldatei.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Schema.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Texthelfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString Stelle = QStringLiteral("Startprüfung");

QString Genannt(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// The rollback journal beside the file.
QString Journal(const QString& stamm)
{
    return stamm + QStringLiteral("-journal");
}

using namespace Startprüfung;

// What the files `dateien` beside the file are: an index of a log alone holds nothing.
Lage Lagebild(const QStringList& dateien)
{
    Lage lage;
    for (const QString& datei : dateien) {
        lage.dateien.append(datei);
        lage.journal = lage.journal || datei.endsWith(QLatin1String("-journal"));
        lage.protokoll = lage.protokoll || datei.endsWith(QLatin1String("-wal"));
    }
    if (!lage.journal && !lage.protokoll)
        lage.dateien.clear();
    return lage;
}

Lage Finden(const QString& stamm)
{
    QStringList da;
    for (const QString& datei : Stammdateien::Begleitdateien(stamm))
        if (QFileInfo::exists(datei))
            da.append(datei);
    return Lagebild(da);
}

// Whether the marks of the file with what lies beside it continue those of the file alone: the
// log of this file's run (begun on it, or already written into it in part or whole by a
// checkpoint), or the journal of a change of it, which holds the file before the change (that
// change may have been the mark itself).
bool Fortsetzung(const Laufmarken& allein, const Laufmarken& mit, const Lage& lage)
{
    return mit.marke == allein.marke || (lage.protokoll && mit.vormarke == allein.marke) ||
           (lage.journal && mit.marke == allein.vormarke);
}

// The base tables that the file lacks.
QStringList Fehlend(Datenbankverbindung& db)
{
    const QStringList tabellen = db.Tabellen();
    QStringList fehlend;
    for (const Tabellendefinition& tabelle : Schema::Basistabellen())
        if (std::none_of(tabellen.begin(), tabellen.end(), [&](const QString& vorhanden) {
                return QString::compare(vorhanden, tabelle.name, Qt::CaseInsensitive) == 0;
            }))
            fehlend.append(tabelle.name);
    return fehlend;
}

// Why the file is not the program's database: the base tables it lacks (`fehlend`), "" when
// none.
QString Fremdschemagrund(const QStringList& fehlend, const QString& name)
{
    if (fehlend.isEmpty())
        return {};
    if (fehlend.size() == Schema::Basistabellen().size())
        return QStringLiteral("Die Datei \"%1\" ist eine Datenbank, aber nicht die dieses "
                              "Programms: Ihr fehlen alle seine Tabellen.")
            .arg(Genannt(name));
    return QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen dieses Programms: %2.")
        .arg(Genannt(name), Aufzählung(fehlend));
}

QString FehlendeTabellen(Datenbankverbindung& db, const QString& name)
{
    return Fremdschemagrund(Fehlend(db), name);
}

// Whether the marks tie the journal to the file for certain: they continue a mark that the
// program wrote into the file, the installation's among them (0 is no mark: a file of an earlier
// version, or of another program, that no run has changed).
bool Zugehörig(const Laufmarken& allein, const Laufmarken& mit)
{
    return (allein.marke != 0 && mit.marke == allein.marke) ||
           (allein.vormarke != 0 && mit.marke == allein.vormarke);
}

// Whether the journal beside the file belongs to it for certain, by its own image of page 1:
// the marks of that image continue a mark that the program wrote into the file, and the file's
// change counter is the image's (the change had not written page 1 yet) or the one after it (a
// change in the rollback mode counts it up once). A journal without that image, of another
// database, or of a copy of the file that has gone its own way since, proves nothing.
bool Belegt(const QString& stamm)
{
    const std::optional<QByteArray> bild = Journaldatei::Seite1Kopf(Journal(stamm));
    QFile datei(stamm);
    if (!bild || !datei.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Datenbankdatei::Kopfstand> allein =
        Datenbankdatei::Kopfdaten(datei.read(bild->size()));
    const std::optional<Datenbankdatei::Kopfstand> mit = Datenbankdatei::Kopfdaten(*bild);
    return allein && mit && Zugehörig(allein->marken, mit->marken) &&
           allein->zähler - mit->zähler <= 1;
}

// Whether the log beside the file is the one the program's run began on it: its first change
// wrote the run's new mark, and the mark the file holds beside it (a mark the program wrote,
// the installation's among them, not the 0 of a file without one). A log of another program,
// or of a copy of the file, writes none. Once a checkpoint (the take-in of a start killed
// meanwhile among them) has begun to write the log into the file, the file holds the log's
// mark, and it is the log that the file is part of the way through: it stays the file's.
bool LogBelegt(const QString& stamm, const Laufmarken& allein, const Laufmarken& mit)
{
    return (allein.marke != 0 && mit.vormarke == allein.marke && mit.marke != allein.marke) ||
           Protokolldatei::ÜbernahmeBegonnen(stamm);
}

// The copy `probe` of the file `stamm` with what lay beside it, opened (which takes that in).
// A journal that surely belongs (`belegt`) belongs whatever the file with it holds: then
// `befund.beschädigt` tells whether the file with it is damaged, and `befund.allein` gets the
// tables it lacks, if any. `befund.geprüft`: the file with it passed SQLite's integrity check.
// `eigenes`: the file with the log of the program's own run is damaged.
Urteil Zusammen(const QString& probe, const QString& stamm, const Lage& lage, bool belegt,
                Befund& befund, bool& eigenes)
{
    const std::optional<Laufmarken> marken = Datenbankdatei::Kopfmarken(stamm);
    std::unique_ptr<Datenbankverbindung> db;
    try {
        db = std::make_unique<Datenbankverbindung>(probe);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
    }
    const bool zurückrollen = lage.journal && !lage.protokoll && belegt;
    if (!db) {
        befund.beschädigt = zurückrollen;
        return zurückrollen ? Urteil::Gehört : Urteil::Fehlerhaft;
    }
    const Laufmarken mit = db->Marken();
    if (!marken || !Fortsetzung(*marken, mit, lage))
        return Urteil::Fremd;
    bool schaden = false;
    try {
        schaden =
            !Datenbankdatei::Schaden(*db, Datenbankdatei::Prüfung::Gründlich, stamm).isEmpty();
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        schaden = true;
    }
    if (schaden) {
        befund.beschädigt = zurückrollen;
        eigenes = lage.protokoll && !lage.journal && LogBelegt(stamm, *marken, mit);
        return zurückrollen ? Urteil::Gehört : Urteil::Fehlerhaft;
    }
    const QString fehlend = FehlendeTabellen(*db, stamm);
    if (fehlend.isEmpty()) {
        befund.geprüft = true;
        return Urteil::Gehört;
    }
    if (!zurückrollen)
        return Urteil::Fremdschema;
    befund.allein = fehlend;
    return Urteil::Gehört;
}

// Removes the copy with whatever SQLite left beside it; a copy that is not there is no failure.
void ProbeEntfernen(const QString& probe)
{
    for (const QString& datei : Stammdateien::Begleitdateien(probe) + QStringList{probe})
        QFile::remove(datei);
}

// What lay beside the file, for the clerk: "ein Protokoll (Stamm.mdb-wal und Stamm.mdb-shm)".
struct Begleiter
{
    QString was;
    bool mehrere = false; // a journal and a log
};

QStringList Namen(const QStringList& dateien)
{
    QStringList namen;
    for (const QString& datei : dateien)
        namen.append(QFileInfo(datei).fileName());
    return namen;
}

Begleiter Beschreiben(const Lage& lage)
{
    const QString art = lage.journal && lage.protokoll
                            ? QStringLiteral("ein Journal und ein Protokoll")
                        : lage.journal ? QStringLiteral("ein Journal")
                                       : QStringLiteral("ein Protokoll");
    return {QStringLiteral("%1 (%2)").arg(art, Aufzählung(Namen(lage.dateien))),
            lage.journal && lage.protokoll};
}

// The name aside of number `nummer`: the file's own and `endung`, with the number from 2 on.
QString Beiseitename(const QString& datei, const QString& endung, int nummer)
{
    return datei + endung + (nummer > 1 ? QString::number(nummer) : QString());
}

// The names the files get aside: all with the same number, the first for which none is taken.
QStringList Fremdnamen(const QStringList& dateien)
{
    for (int nummer = 1;; ++nummer) {
        QStringList namen;
        for (const QString& datei : dateien)
            namen.append(Beiseitename(datei, Fremdendung, nummer));
        if (std::none_of(namen.begin(), namen.end(),
                         [](const QString& name) { return QFileInfo::exists(name); }))
            return namen;
    }
}

// Keeps a copy of the file, on the disk, under the first free name with `endung`; a copy of
// the same bytes that a start killed since has kept is kept once. Returns its name.
QString Aufbewahren(const QString& original, const QString& endung)
{
    QFile datei(original);
    if (!datei.open(QIODevice::ReadOnly))
        DateifehlerWerfen(original);
    const QByteArray inhalt = datei.readAll();
    for (int nummer = 1;; ++nummer) {
        const QString name = Beiseitename(original, endung, nummer);
        QFile vorhanden(name);
        if (vorhanden.open(QIODevice::ReadOnly)) {
            if (vorhanden.readAll() == inhalt)
                return name;
            continue;
        }
        // Whole, or not under its name: a start killed meanwhile finds no half copy there.
        const QString vorläufig = name + QStringLiteral(".neu");
        DateiKopierenWie(original, vorläufig);
        DateiAufDiePlatte(vorläufig);
        if (DateiUmbenennenOhneErsetzen(vorläufig, name))
            return name;
        QFile::remove(vorläufig);
    }
}

// "dd.mm.yyyy hh:mm" of the file's last change.
QString Geändert(const QString& datei)
{
    return QFileInfo(datei).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString Verlustmeldung(const QString& stamm, Protokolldatei::Verlust verlust, const QString& kopie)
{
    const QString protokoll = stamm + QStringLiteral("-wal");
    const QString davor = QStringLiteral(" Sie konnten nicht in die Datenbank übernommen werden, "
                                         "nur die Änderungen davor.");
    // The file alone: what checkpoints wrote into it, up to its last change.
    const QString zeitraum =
        QStringLiteral(" Die Datenbank enthält die Änderungen, die bis zum %1 in sie geschrieben "
                       "wurden; die danach gespeicherten, zuletzt am %2, fehlen ihr.")
            .arg(Geändert(stamm), Geändert(protokoll));
    QString was;
    switch (verlust) {
    case Protokolldatei::Verlust::Gekürzt:
        was = QStringLiteral("unvollständig: Ihm fehlen abgeschlossene Änderungen, die sein "
                             "Index noch verzeichnet.") +
              davor;
        break;
    case Protokolldatei::Verlust::Kopf:
        was = QStringLiteral("beschädigt: Sein Kopf lässt sich nicht lesen, und so konnte keine "
                             "der Änderungen darin übernommen werden.") +
              zeitraum;
        break;
    case Protokolldatei::Verlust::Eingeschrieben:
        was = QStringLiteral("an einer Stelle beschädigt, die schon in die Datenbank geschrieben "
                             "war. Damit ältere Stände nicht über neuere geschrieben werden, hat "
                             "das Programm nichts aus ihm übernommen.") +
              zeitraum;
        break;
    case Protokolldatei::Verlust::Keiner:
    case Protokolldatei::Verlust::Beschädigt:
        was = QStringLiteral("beschädigt: Hinter einer Stelle, die sich nicht lesen lässt, liegen "
                             "noch abgeschlossene Änderungen.") +
              davor;
        break;
    }
    return QStringLiteral("Das Protokoll \"%1\" neben der Datenbank \"%2\" ist %3\nDas "
                          "Protokoll liegt unverändert als \"%4\" im selben Ordner. Prüfen Sie, "
                          "ob zuletzt eingegebene Daten fehlen.")
        .arg(QFileInfo(protokoll).fileName(), Genannt(stamm), was, QFileInfo(kopie).fileName());
}

// Keeps the log byte for byte and tells the clerk what of it could not be taken in, before
// anything is taken in or removed.
void VerlustMelden(const QString& stamm, Protokolldatei::Verlust verlust)
{
    const QString kopie = Aufbewahren(stamm + QStringLiteral("-wal"), Defektendung);
    Eingriff(Stelle, QStringLiteral("aufbewahrt ") + kopie);
    MsgBox(Verlustmeldung(stamm, verlust, kopie), vbOKOnly | vbExclamation);
    Eingriff(Stelle, QStringLiteral("gemeldet"));
}

// Before a journal that nothing ties to the file for certain is played back (the file with it
// read as sound on a copy): the file as it was, kept byte for byte, and the clerk told.
void UnbelegtMelden(const QString& stamm)
{
    const QString kopie = Aufbewahren(stamm, Vorjournalendung);
    Eingriff(Stelle, QStringLiteral("aufbewahrt ") + kopie);
    MsgBox(QStringLiteral("Neben der Datenbank \"%1\" lag ein Journal (%2), das sich ihr nicht "
                          "sicher zuordnen lässt. Mit ihm ist die Datenbank in Ordnung, und das "
                          "Programm hat es übernommen.\nDie Datenbank, wie sie vorher war, liegt "
                          "unverändert als \"%3\" im selben Ordner. Prüfen Sie, ob zuletzt "
                          "eingegebene Daten fehlen.")
               .arg(Genannt(stamm), QFileInfo(stamm + QStringLiteral("-journal")).fileName(),
                    QFileInfo(kopie).fileName()),
           vbOKOnly | vbExclamation);
    Eingriff(Stelle, QStringLiteral("gemeldet"));
}

// The log and its index beside the file.
QStringList Protokoll(const QString& stamm)
{
    return {stamm + QStringLiteral("-wal"), stamm + QStringLiteral("-shm")};
}

// What lies beside the file but `ohne`.
Lage Ohne(const Lage& lage, const QStringList& ohne)
{
    QStringList rest;
    for (const QString& datei : lage.dateien)
        if (!ohne.contains(datei))
            rest.append(datei);
    return Lagebild(rest);
}

// What carries data first, the index of a log last: a start killed in between finds the
// journal or log still beside the file and puts it aside again, or only the index, which holds
// nothing.
void Beiseitelegen(const QStringList& dateien, const QStringList& namen)
{
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        if (!DateiUmbenennenOhneErsetzen(dateien[i], namen[i]))
            throw Fehler(Fehlernummer::PfadDateizugriffsfehler,
                         QStringLiteral("Die Datei \"%1\" gibt es schon; \"%2\" wurde nicht "
                                        "umbenannt.")
                             .arg(Genannt(namen[i]), Genannt(dateien[i])));
        Eingriff(Stelle, QStringLiteral("beiseitegelegt ") + dateien[i]);
    }
}

// "\nNeben ihr liegt …": what lies beside a file that is left as it was; "" when nothing does.
QString NebenIhr(const Lage& lage)
{
    if (lage.dateien.isEmpty())
        return {};
    const Begleiter neben = Beschreiben(lage);
    return (neben.mehrere ? QStringLiteral("\nNeben ihr liegen %1. Das Programm hat alle so "
                                           "gelassen, wie sie waren.")
                          : QStringLiteral("\nNeben ihr liegt %1. Das Programm hat beide so "
                                           "gelassen, wie sie waren."))
        .arg(neben.was);
}

// Why what lay beside the file does not belong, or cannot be tied to it; `beschädigt`: the file
// alone is damaged too.
QString Grund(Urteil urteil, bool mehrere, bool beschädigt)
{
    switch (urteil) {
    case Urteil::Fremd: {
        const QString grund = mehrere ? QStringLiteral("Nach ihren Kennzeichen wurden sie nicht "
                                                       "mit dieser Datenbank geschrieben")
                                      : QStringLiteral("Nach seinem Kennzeichen wurde es nicht "
                                                       "mit dieser Datenbank geschrieben");
        return grund + (beschädigt ? QStringLiteral(".")
                                   : QStringLiteral("; die Datenbank selbst ist in Ordnung."));
    }
    case Urteil::Fremdschema:
        if (beschädigt)
            return mehrere ? QStringLiteral("Mit ihnen fehlten der Datenbank die Tabellen des "
                                            "Programms.")
                           : QStringLiteral("Mit ihm fehlten der Datenbank die Tabellen des "
                                            "Programms.");
        return mehrere ? QStringLiteral("Mit ihnen fehlten der Datenbank die Tabellen des "
                                        "Programms, ohne sie ist sie in Ordnung.")
                       : QStringLiteral("Mit ihm fehlten der Datenbank die Tabellen des "
                                        "Programms, ohne es ist sie in Ordnung.");
    case Urteil::Fehlerhaft:
    case Urteil::Gehört:
        break;
    }
    if (beschädigt)
        return mehrere ? QStringLiteral("Auch mit ihnen ist die Datenbank fehlerhaft.")
                       : QStringLiteral("Auch mit ihm ist die Datenbank fehlerhaft.");
    return mehrere ? QStringLiteral("Mit ihnen war die Datenbank fehlerhaft, ohne sie ist sie in "
                                    "Ordnung.")
                   : QStringLiteral("Mit ihm war die Datenbank fehlerhaft, ohne es ist sie in "
                                    "Ordnung.");
}

// What lay beside the file (`lage`) and does not belong to it, or cannot be tied to it where
// the file alone is damaged too; `namen`: the names it gets aside.
QString Fremdmeldung(const QString& stamm, const Lage& lage, const Befund& befund,
                     const QStringList& namen)
{
    const Begleiter fremd = Beschreiben(lage);
    const QString grund = Grund(befund.urteil, fremd.mehrere, befund.beschädigt);
    const QString beiseite = Aufzählung(Namen(namen));
    // Nothing can be tied to the damaged file for certain: it is kept aside byte for byte, and
    // the file repaired as after a run that broke off.
    if (befund.beschädigt)
        return (fremd.mehrere
                    ? QStringLiteral("Die Datenbank \"%1\" ist beschädigt, und neben ihr lagen %2, "
                                     "die sich ihr nicht sicher zuordnen lassen: %3\nDas Programm "
                                     "hat sie nicht übernommen und repariert die Datenbank. Nach "
                                     "dieser Meldung liegen sie unverändert als %4 im selben "
                                     "Ordner.")
                    : QStringLiteral("Die Datenbank \"%1\" ist beschädigt, und neben ihr lag %2, "
                                     "das sich ihr nicht sicher zuordnen lässt: %3\nDas Programm "
                                     "hat es nicht übernommen und repariert die Datenbank. Nach "
                                     "dieser Meldung liegt es unverändert als %4 im selben "
                                     "Ordner."))
            .arg(Genannt(stamm), fremd.was, grund, beiseite);
    return (fremd.mehrere ? QStringLiteral("Neben der Datenbank \"%1\" lagen %2, die nicht zu ihr "
                                           "gehören: %3\nDas Programm hat sie nicht übernommen "
                                           "und die Datenbank so gelassen, wie sie war. Nach "
                                           "dieser Meldung liegen sie als %4 im selben Ordner.")
                          : QStringLiteral("Neben der Datenbank \"%1\" lag %2, das nicht zu ihr "
                                           "gehört: %3\nDas Programm hat es nicht übernommen und "
                                           "die Datenbank so gelassen, wie sie war. Nach dieser "
                                           "Meldung liegt es als %4 im selben Ordner."))
        .arg(Genannt(stamm), fremd.was, grund, beiseite);
}

// A failure of the check itself (no room): nothing has been changed.
Fehler Unverändert(const Fehler& fehler, const QString& stamm)
{
    if (fehler.Nummer() != Fehlernummer::DatenträgerVoll)
        return fehler;
    return Fehler(fehler.Nummer(), DatenträgerVoll(stamm).Beschreibung() +
                                       QStringLiteral(" Die Datenbank und die Dateien neben ihr "
                                                      "sind unverändert."));
}

// Whose file it is, before the repair may compact it: the tables it lacks, "" when it has
// them or does not open at all (the repair and the opening report that). A damaged file that
// holds some of them lost the others with its damage (their definitions on a page of it): it is
// the program's, repaired or refused as damaged.
QString NichtDesProgramms(const QString& stamm)
{
    try {
        Datenbankverbindung db(stamm);
        const QStringList fehlend = Fehlend(db);
        if (!fehlend.isEmpty() && fehlend.size() < Schema::Basistabellen().size() &&
            !Datenbankdatei::Schaden(db, Datenbankdatei::Prüfung::Gründlich, stamm).isEmpty())
            return {};
        return Fremdschemagrund(fehlend, stamm);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return {};
    }
}

// The file alone checked on the copy `probe`: its damage (`befund.beschädigt`), or the tables
// it lacks (`befund.allein`); `befund.geprüft` when it is sound and the program's.
void AlleinPrüfen(const QString& stamm, const QString& probe, Befund& befund)
{
    DateiKopierenWie(stamm, probe);
    try {
        const auto db =
            Datenbankdatei::GeprüftÖffnen(probe, Datenbankdatei::Prüfung::Gründlich, stamm);
        befund.allein = FehlendeTabellen(*db, stamm);
        befund.geprüft = befund.allein.isEmpty();
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        befund.beschädigt = true;
    }
    Eingriff(Stelle, QStringLiteral("allein geprüft"));
    ProbeEntfernen(probe);
}

// The checks of Beurteilen with the copy `probe`, changing nothing, into `befund`. `ohne`: files
// beside the file that are left out of the copy, and whose presence beside the file keeps it
// from being opened where it lies.
Urteil Urteilen(const QString& stamm, const QString& probe, const Lage& lage, bool belegt,
                const QStringList& ohne, Befund& befund)
{
    if (lage.dateien.isEmpty() && ohne.isEmpty()) {
        befund.allein = NichtDesProgramms(stamm);
        return Urteil::Gehört;
    }
    if (lage.dateien.isEmpty()) {
        AlleinPrüfen(stamm, probe, befund);
        return Urteil::Gehört;
    }
    Datenbankdatei::Kopieren(stamm, probe, ohne);
    Eingriff(Stelle, QStringLiteral("kopiert"));
    bool eigenes = false;
    const Urteil urteil = Zusammen(probe, stamm, lage, belegt, befund, eigenes);
    Eingriff(Stelle, QStringLiteral("zusammen geprüft"));
    ProbeEntfernen(probe);
    if (urteil == Urteil::Gehört)
        return urteil;
    AlleinPrüfen(stamm, probe, befund);
    // The log of the program's own run beside a file that is damaged without it too: its
    // committed changes go in before the repair. Where the file alone is sound, the damage came
    // with the log, and it goes aside.
    return eigenes && befund.beschädigt ? Urteil::Gehört : urteil;
}

} // namespace

namespace Startprüfung {

Befund Beurteilen()
{
    const QString programmdatei = Programmordner::Datenbankdatei();
    // SQLite keeps its journal and log beside the file a link "Stamm.mdb" leads to, named after
    // it: the check looks there, and names the file as SQLite does. The copy is the program's
    // own, in its folder.
    const QString stamm = Stammdateien::Sqlitedatei(programmdatei);
    const QString probe = programmdatei + QStringLiteral(".probe");
    // Left by a start killed during its check; the file and what lies beside it are as they were.
    ProbeEntfernen(probe);
    Befund befund;
    befund.datei = stamm;
    befund.lage = Finden(stamm);
    try {
        // Read before SQLite opens the file with it: where nothing of it may go in, the file is
        // checked without it.
        if (befund.lage.protokoll) {
            const Protokolldatei::Stand stand = Protokolldatei::Beurteilen(stamm);
            befund.verlust = stand.verlust;
            befund.leer = stand.leer;
        }
        // A log that SQLite reads nothing of is none: the file is judged alone.
        QStringList ohne;
        if (Protokolldatei::NichtsÜbernehmen(befund.verlust) || befund.leer)
            ohne += Protokoll(stamm);
        // A journal that SQLite would not play back is none: the file is judged alone.
        const QString journal = Journal(stamm);
        befund.nichtig = befund.lage.journal && !Journaldatei::Wirksam(journal, stamm);
        if (befund.nichtig)
            ohne.append(journal);
        const Lage lage = Ohne(befund.lage, ohne);
        const bool belegt = lage.journal && Belegt(stamm);
        befund.urteil = Urteilen(stamm, probe, lage, belegt, ohne, befund);
        befund.unbelegt = lage.journal && !belegt && befund.urteil == Urteil::Gehört;
    } catch (const Fehler& fehler) {
        ProbeEntfernen(probe);
        throw Unverändert(fehler, programmdatei);
    }
    // What a log that does not belong holds is no loss of this file.
    if (befund.urteil != Urteil::Gehört && !Protokolldatei::NichtsÜbernehmen(befund.verlust))
        befund.verlust = Protokolldatei::Verlust::Keiner;
    return befund;
}

bool Anwenden(const Befund& befund)
{
    const QString& stamm = befund.datei;
    // Nothing moves: every later start finds the same and says the same, and a restore keeps
    // what lies beside the file with the file it replaces.
    if (!befund.allein.isEmpty())
        throw Fehler(Fehlernummer::KeineDatenbank, befund.allein + NebenIhr(befund.lage));
    Lage lage = befund.lage;
    if (befund.nichtig) {
        // SQLite itself passes it over and writes over it with its next change: nothing of it
        // can reach the file, and it goes without a word.
        const QString journal = Journal(stamm);
        DateiEntfernen(journal);
        Eingriff(Stelle, QStringLiteral("entfernt ") + journal);
        lage = Ohne(lage, {journal});
    }
    if (Protokolldatei::NichtsÜbernehmen(befund.verlust) || befund.leer) {
        // Nothing of an empty log can reach the file, and it goes without a word.
        if (!befund.leer)
            VerlustMelden(stamm, befund.verlust);
        // The log first: a start killed in between finds its index alone, which holds nothing.
        for (const QString& datei : Protokoll(stamm)) {
            DateiEntfernen(datei);
            Eingriff(Stelle, QStringLiteral("entfernt ") + datei);
        }
        lage = Ohne(lage, Protokoll(stamm));
    }
    if (lage.dateien.isEmpty())
        return befund.geprüft;
    if (befund.urteil == Urteil::Gehört) {
        // SQLite drops what it cannot read; the log goes when it has been taken in, so it is
        // kept first, and the clerk told before anything is taken in.
        if (befund.verlust != Protokolldatei::Verlust::Keiner && lage.protokoll)
            VerlustMelden(stamm, befund.verlust);
        if (befund.unbelegt)
            UnbelegtMelden(stamm);
        // In place: the file keeps its inode, its permissions and its owner, and a start killed
        // meanwhile finds what SQLite's next opening finishes.
        try {
            Datenbankdatei::Einholen(stamm);
        } catch (const Fehler& fehler) {
            // Taken into a file that then reads as no database: the repair or the checked
            // opening that follows tells what is wrong with it.
            if (befund.geprüft || fehler.Nummer() != Fehlernummer::KeineDatenbank)
                throw;
            return false;
        }
        Eingriff(Stelle, QStringLiteral("übernommen"));
        return befund.geprüft;
    }

    const QStringList namen = Fremdnamen(lage.dateien);
    // Told before the files move, so that a start killed meanwhile tells it again.
    MsgBox(Fremdmeldung(stamm, lage, befund, namen), vbOKOnly | vbExclamation);
    Eingriff(Stelle, QStringLiteral("gemeldet"));
    Beiseitelegen(lage.dateien, namen);
    return befund.geprüft;
}

bool Reparaturfällig(const Befund& befund)
{
    return befund.beschädigt && !befund.lage.dateien.isEmpty();
}

bool Prüfen()
{
    return Anwenden(Beurteilen());
}

} // namespace Startprüfung
