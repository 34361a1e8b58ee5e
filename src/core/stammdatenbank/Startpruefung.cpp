#include "Startpruefung.h"

#include "Dateioperationen.h"
#include "Datenbankdatei.h"
#include "Datenbankfehler.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Schema.h"
#include "Testeingriffe.h"
#include "Texthelfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Stelle = QStringLiteral("Startprüfung");

QString Genannt(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// What lies beside the file with data of its own. An index of a log (the "-shm") alone holds
// nothing; SQLite builds it afresh.
struct Lage
{
    QStringList dateien; // in the order of Datenbankdatei::Begleitdateien
    bool journal = false;
    bool protokoll = false;
};

Lage Finden(const QString& stamm)
{
    Lage lage;
    for (const QString& datei : Datenbankdatei::Begleitdateien(stamm)) {
        if (!QFileInfo::exists(datei))
            continue;
        lage.dateien.append(datei);
        lage.journal = lage.journal || datei.endsWith(QLatin1String("-journal"));
        lage.protokoll = lage.protokoll || datei.endsWith(QLatin1String("-wal"));
    }
    if (!lage.journal && !lage.protokoll)
        lage.dateien.clear();
    return lage;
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

// Why the file is not the program's database: the base tables it lacks, "" when none.
QString FehlendeTabellen(Datenbankverbindung& db, const QString& name)
{
    const QStringList tabellen = db.Tabellen();
    QStringList fehlend;
    for (const Tabellendefinition& tabelle : Schema::Basistabellen())
        if (std::none_of(tabellen.begin(), tabellen.end(), [&](const QString& vorhanden) {
                return QString::compare(vorhanden, tabelle.name, Qt::CaseInsensitive) == 0;
            }))
            fehlend.append(tabelle.name);
    if (fehlend.isEmpty())
        return {};
    if (fehlend.size() == Schema::Basistabellen().size())
        return QStringLiteral("Die Datei \"%1\" ist eine Datenbank, aber nicht die dieses "
                              "Programms: Ihr fehlen alle seine Tabellen.")
            .arg(Genannt(name));
    return QStringLiteral("Der Datenbank \"%1\" fehlen Tabellen dieses Programms: %2.")
        .arg(Genannt(name), Aufzählung(fehlend));
}

// The damage of the file at `pfad`, or the tables it lacks, named as the file `name`; "" when
// it is sound and the program's.
QString Befund(const QString& pfad, const QString& name)
{
    try {
        auto db = Datenbankdatei::GeprüftÖffnen(pfad, Datenbankdatei::Prüfung::Gründlich, name);
        return FehlendeTabellen(*db, name);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return fehler.Beschreibung();
    }
}

// What became of the file with what lay beside it.
enum class Urteil {
    Gehört,
    Fremd,       // its marks do not continue the file's
    Fehlerhaft,  // the file with it is damaged
    Fremdschema, // the file with it lacks the program's tables
};

// The copy `probe` of the file `stamm` with what lay beside it, opened (which takes that in).
Urteil Zusammen(const QString& probe, const QString& stamm, const Lage& lage)
{
    const std::optional<Laufmarken> allein = Datenbankdatei::Kopfmarken(stamm);
    try {
        Datenbankverbindung db(probe);
        if (!allein || !Fortsetzung(*allein, db.Marken(), lage))
            return Urteil::Fremd;
        if (!Datenbankdatei::Schaden(db, Datenbankdatei::Prüfung::Gründlich, stamm).isEmpty())
            return Urteil::Fehlerhaft;
        return FehlendeTabellen(db, stamm).isEmpty() ? Urteil::Gehört : Urteil::Fremdschema;
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return Urteil::Fehlerhaft;
    }
}

// Removes the copy with whatever SQLite left beside it; a copy that is not there is no failure.
void ProbeEntfernen(const QString& probe)
{
    for (const QString& datei : Datenbankdatei::Begleitdateien(probe) + QStringList{probe})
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

// The names the files get aside: each its own and Fremdendung, all with the same number from 2
// on when one of those names is taken.
QStringList Fremdnamen(const QStringList& dateien)
{
    for (int nummer = 1;; ++nummer) {
        QStringList namen;
        for (const QString& datei : dateien)
            namen.append(datei + Startprüfung::Fremdendung +
                         (nummer > 1 ? QString::number(nummer) : QString()));
        if (std::none_of(namen.begin(), namen.end(),
                         [](const QString& name) { return QFileInfo::exists(name); }))
            return namen;
    }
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

QString Grund(Urteil urteil, bool mehrere)
{
    switch (urteil) {
    case Urteil::Fremd:
        return mehrere ? QStringLiteral("Nach ihren Kennzeichen wurden sie nicht mit dieser "
                                        "Datenbank geschrieben; die Datenbank selbst ist in "
                                        "Ordnung.")
                       : QStringLiteral("Nach seinem Kennzeichen wurde es nicht mit dieser "
                                        "Datenbank geschrieben; die Datenbank selbst ist in "
                                        "Ordnung.");
    case Urteil::Fremdschema:
        return mehrere ? QStringLiteral("Mit ihnen fehlten der Datenbank die Tabellen des "
                                        "Programms, ohne sie ist sie in Ordnung.")
                       : QStringLiteral("Mit ihm fehlten der Datenbank die Tabellen des "
                                        "Programms, ohne es ist sie in Ordnung.");
    case Urteil::Fehlerhaft:
    case Urteil::Gehört:
        break;
    }
    return mehrere ? QStringLiteral("Mit ihnen war die Datenbank fehlerhaft, ohne sie ist sie in "
                                    "Ordnung.")
                   : QStringLiteral("Mit ihm war die Datenbank fehlerhaft, ohne es ist sie in "
                                    "Ordnung.");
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
// them or does not open at all (the repair and the opening report that).
QString NichtDesProgramms(const QString& stamm)
{
    try {
        Datenbankverbindung db(stamm);
        return FehlendeTabellen(db, stamm);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        return {};
    }
}

// What to do with the file and what lies beside it: the checks of Prüfen, changing nothing.
// `allein` is what is wrong with the file alone (its damage, or the tables it lacks) where it
// was checked alone.
Urteil Beurteilen(const QString& stamm, const QString& probe, const Lage& lage, QString& allein)
{
    if (lage.dateien.isEmpty()) {
        allein = NichtDesProgramms(stamm);
        return Urteil::Gehört;
    }
    Datenbankdatei::Kopieren(stamm, probe);
    Eingriff(Stelle, QStringLiteral("kopiert"));
    const Urteil urteil = Zusammen(probe, stamm, lage);
    Eingriff(Stelle, QStringLiteral("zusammen geprüft"));
    if (urteil == Urteil::Gehört)
        return urteil;
    ProbeEntfernen(probe);
    DateiKopieren(stamm, probe);
    allein = Befund(probe, stamm);
    Eingriff(Stelle, QStringLiteral("allein geprüft"));
    ProbeEntfernen(probe);
    return urteil;
}

} // namespace

namespace Startprüfung {

void SchreibbarPrüfen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    // Opened for writing and closed again, which changes nothing: the system answers as it will
    // when the program writes, for root as for anyone.
    const int datei = ::open(QFile::encodeName(stamm).constData(), O_WRONLY | O_CLOEXEC);
    if (datei >= 0) {
        ::close(datei);
        return;
    }
    const int grund = errno;
    if (grund != EACCES && grund != EPERM && grund != EROFS)
        DateifehlerWerfen(stamm);
    throw Fehler(Fehlernummer::Zugriffverweigert,
                 QStringLiteral("Die Datenbank \"%1\" kann nicht beschrieben werden: %2 Das "
                                "Programm hat nichts an ihr geändert.\nHeben Sie den "
                                "Schreibschutz auf, und starten Sie das Programm dann neu.")
                     .arg(Genannt(stamm),
                          grund == EROFS
                              ? QStringLiteral("Sie liegt auf einem schreibgeschützten "
                                               "Datenträger.")
                              : QStringLiteral("Die Datei ist schreibgeschützt, oder Sie haben "
                                               "nicht das Recht, sie zu ändern.")));
}

bool Prüfen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    const QString probe = stamm + QStringLiteral(".probe");
    // Left by a start killed during its check; the file and what lies beside it are as they were.
    ProbeEntfernen(probe);
    const Lage lage = Finden(stamm);
    QString allein;
    Urteil urteil = Urteil::Gehört;
    try {
        urteil = Beurteilen(stamm, probe, lage, allein);
    } catch (const Fehler& fehler) {
        ProbeEntfernen(probe);
        throw Unverändert(fehler, stamm);
    }
    // Nothing moves: every later start finds the same and says the same, and a restore keeps
    // what lies beside the file with the file it replaces.
    if (!allein.isEmpty())
        throw Fehler(Fehlernummer::KeineDatenbank, allein + NebenIhr(lage));
    if (lage.dateien.isEmpty())
        return false;
    if (urteil == Urteil::Gehört) {
        // The checked copy holds what lay beside the file: it takes the file's place in one step,
        // and a start killed before those files are gone finds them written into it already.
        DateiErsetzen(probe, stamm);
        Eingriff(Stelle, QStringLiteral("übernommen"));
        for (const QString& datei : lage.dateien)
            DateiEntfernen(datei);
        ProbeEntfernen(probe);
        return true;
    }

    const Begleiter fremd = Beschreiben(lage);
    const QStringList namen = Fremdnamen(lage.dateien);
    // Told before the files move, so that a start killed meanwhile tells it again.
    MsgBox(
        (fremd.mehrere ? QStringLiteral("Neben der Datenbank \"%1\" lagen %2, die nicht zu ihr "
                                        "gehören: %3\nDas Programm hat sie nicht übernommen "
                                        "und die Datenbank so gelassen, wie sie war. Nach "
                                        "dieser Meldung liegen sie als %4 im selben Ordner.")
                       : QStringLiteral("Neben der Datenbank \"%1\" lag %2, das nicht zu ihr "
                                        "gehört: %3\nDas Programm hat es nicht übernommen und "
                                        "die Datenbank so gelassen, wie sie war. Nach dieser "
                                        "Meldung liegt es als %4 im selben Ordner."))
            .arg(Genannt(stamm), fremd.was, Grund(urteil, fremd.mehrere), Aufzählung(Namen(namen))),
        vbOKOnly | vbExclamation);
    Eingriff(Stelle, QStringLiteral("gemeldet"));
    Beiseitelegen(lage.dateien, namen);
    return true;
}

} // namespace Startprüfung
