#include "Startpruefung.h"

#include "Dateioperationen.h"
#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Programmordner.h"
#include "Texthelfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList Namen(const QStringList& dateien)
{
    QStringList namen;
    for (const QString& datei : dateien)
        namen.append(QFileInfo(datei).fileName());
    return namen;
}

// What lay beside the file, for the clerk: "ein Protokoll (Stamm.mdb-wal und Stamm.mdb-shm)".
struct Begleiter
{
    QString was;
    bool mehrere = false; // a journal and a log
};

Begleiter Beschreiben(const QStringList& dateien)
{
    bool journal = false;
    bool protokoll = false;
    for (const QString& datei : dateien)
        (datei.endsWith(QLatin1String("-journal")) ? journal : protokoll) = true;
    const QString art = journal && protokoll ? QStringLiteral("ein Journal und ein Protokoll")
                        : journal            ? QStringLiteral("ein Journal")
                                             : QStringLiteral("ein Protokoll");
    return {QStringLiteral("%1 (%2)").arg(art, Aufzählung(Namen(dateien))), journal && protokoll};
}

// Puts the copy back in the place of the file, and what the copy took along beside it (what lay
// beside the file) under the file's names for it followed by `endung`: "" as it was, Fremdendung
// aside. What opening left beside the file goes. Returns the names given.
QStringList Zurücklegen(const QString& stamm, const QString& kopie, const QString& endung)
{
    const QStringList begleiter = Datenbankdatei::Begleitdateien(stamm);
    const QStringList kopiebegleiter = Datenbankdatei::Begleitdateien(kopie);
    DateiUmbenennen(kopie, stamm);
    for (const QString& datei : begleiter)
        DateiEntfernen(datei);
    QStringList namen;
    for (qsizetype i = 0; i < begleiter.size(); ++i)
        if (QFileInfo::exists(kopiebegleiter[i])) {
            namen.append(begleiter[i] + endung);
            DateiUmbenennen(kopiebegleiter[i], namen.last());
        }
    return namen;
}

} // namespace

namespace Startprüfung {

QString BegleitdateienPrüfen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    QStringList lagen = Datenbankdatei::Begleitdateien(stamm);
    lagen.removeIf([](const QString& datei) { return !QFileInfo::exists(datei); });
    if (lagen.isEmpty())
        return {};

    const auto unverändert = [](const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::DatenträgerVoll)
            return fehler;
        return Fehler(fehler.Nummer(),
                      fehler.Beschreibung() +
                          QStringLiteral(" Die Datenbank und die Dateien neben ihr sind "
                                         "unverändert."));
    };
    // A copy of the file as it stands, with what lies beside it under the copy's names.
    const QString kopie = stamm + QStringLiteral(".vorher");
    try {
        Datenbankdatei::Kopieren(stamm, kopie);
    } catch (const Fehler& fehler) {
        throw unverändert(fehler);
    }
    QString schaden;
    try {
        schaden = Datenbankdatei::Schaden(stamm, Datenbankdatei::Prüfung::Gründlich);
    } catch (const Fehler& fehler) {
        Zurücklegen(stamm, kopie, {});
        throw unverändert(fehler);
    }
    if (schaden.isEmpty()) {
        for (const QString& datei : Datenbankdatei::Begleitdateien(kopie) + QStringList{kopie})
            QFile::remove(datei);
        return {};
    }

    // The file as it was, the journal or log aside.
    const QString wo = Aufzählung(Namen(Zurücklegen(stamm, kopie, Fremdendung)));
    const Begleiter fremd = Beschreiben(lagen);
    const QString allein = Datenbankdatei::Schaden(stamm, Datenbankdatei::Prüfung::Gründlich);
    if (!allein.isEmpty())
        throw Fehler(Fehlernummer::KeineDatenbank,
                     allein + QLatin1Char('\n') +
                         (fremd.mehrere
                              ? QStringLiteral("Neben ihr lagen %1; sie liegen jetzt als %2 im "
                                               "selben Ordner.")
                              : QStringLiteral("Neben ihr lag %1; es liegt jetzt als %2 im "
                                               "selben Ordner."))
                             .arg(fremd.was, wo));
    return (fremd.mehrere
                ? QStringLiteral("Neben der Datenbank \"%1\" lagen %2, die nicht zu ihr gehören: "
                                 "Mit ihnen war die Datenbank fehlerhaft, ohne sie ist sie in "
                                 "Ordnung.\nDas Programm hat sie nicht übernommen und die "
                                 "Datenbank so gelassen, wie sie war. Sie liegen jetzt als %3 im "
                                 "selben Ordner.")
                : QStringLiteral("Neben der Datenbank \"%1\" lag %2, das nicht zu ihr gehört: "
                                 "Mit ihm war die Datenbank fehlerhaft, ohne es ist sie in "
                                 "Ordnung.\nDas Programm hat es nicht übernommen und die "
                                 "Datenbank so gelassen, wie sie war. Es liegt jetzt als %3 im "
                                 "selben Ordner."))
        .arg(QDir::toNativeSeparators(stamm), fremd.was, wo);
}

} // namespace Startprüfung
