#include "Altstamm.h"

#include "Dateioperationen.h"
#include "Datenbankdatei.h"
#include "Programmordner.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace {

const QString Stelle = QStringLiteral("Datensicherung ersetzt");

// Whether a file or a link lies under the name.
bool Da(const QString& pfad)
{
    return QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink();
}

// Whether both files hold the same bytes; false where either cannot be read.
bool Gleich(const QString& a, const QString& b)
{
    QFile eins(a);
    QFile zwei(b);
    if (!eins.open(QIODevice::ReadOnly) || !zwei.open(QIODevice::ReadOnly) ||
        eins.size() != zwei.size())
        return false;
    constexpr qint64 stück = 1 << 20;
    while (!eins.atEnd()) {
        if (eins.read(stück) != zwei.read(stück))
            return false;
    }
    return true;
}

// What lies beside the copy, removed as it lies; the copy itself last, so that a copy that is
// there always has what belongs to it.
void KopieEntfernen()
{
    for (const QString& datei : Stammdateien::Begleitdateien(Altstamm::Kopie()))
        DateiEntfernen(datei);
    DateiEntfernen(Altstamm::Kopie());
}

// The restored file that a killed restore left where it joined the volumes, with what SQLite
// left beside it: of use only while the copy waits (Ersetzt reads whether it is still there).
// One that stays takes room only: the next restore removes it before it writes, or says why not.
void NeuStammEntfernen()
{
    const QString neu = Programmordner::Datei(QStringLiteral("NeuStamm.mdb"));
    for (const QString& datei : Stammdateien::Begleitdateien(neu) + QStringList{neu})
        QFile::remove(datei);
}

bool GleicheMarken(const Laufmarken& a, const Laufmarken& b)
{
    return a.marke == b.marke && a.vormarke == b.vormarke;
}

// Whether "Stamm.mdb" holds the restored file: true, false, or nothing where a journal or log
// beside it will still undo or complete a write of it. The restored file never has the marks of
// the file it replaces (the restore gives it a new one first).
std::optional<bool> Ersetzt(const QString& stamm)
{
    const std::optional<Laufmarken> kopie = Datenbankdatei::Kopfmarken(Altstamm::Kopie());
    const std::optional<Laufmarken> datei = Datenbankdatei::Kopfmarken(stamm);
    // Page 1 unchanged: nothing written, or a journal beside it undoes what was.
    if (kopie && datei && GleicheMarken(*datei, *kopie))
        return false;
    if (!Da(Programmordner::Datei(QStringLiteral("NeuStamm.mdb"))))
        return true; // put in its place by a rename, or written and the run ended after it
    // A copy without a header: the run was killed before anything could be written.
    if (!kopie)
        return false;
    bool begleitet = false;
    for (const QString& begleiter : Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(stamm)))
        begleitet = begleitet || (!begleiter.endsWith(QLatin1String("-shm")) && Da(begleiter));
    // Written in place: the restored file carries a new mark that continues the copy's.
    if (datei && datei->vormarke == kopie->marke && !begleitet)
        return true;
    return std::nullopt;
}

} // namespace

namespace Altstamm {

QString Kopie()
{
    return Programmordner::Datei(QStringLiteral("AltStamm.mdb.neu"));
}

QString Datei()
{
    return Programmordner::VorhandeneDatei(QStringLiteral("AltStamm.mdb"));
}

void KopierenWieEsLiegt(const QString& stamm)
{
    const QStringList begleiter = Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(stamm));
    const QStringList kopiebegleiter = Stammdateien::Begleitdateien(Kopie());
    try {
        Eingriff(Stelle, Kopie());
        DateiKopierenWie(stamm, Kopie());
        DateiAufDiePlatte(Kopie());
        for (qsizetype i = 0; i < begleiter.size(); ++i) {
            if (!Da(begleiter[i]))
                continue;
            Eingriff(Stelle, kopiebegleiter[i]);
            DateiKopierenWie(begleiter[i], kopiebegleiter[i]);
            DateiAufDiePlatte(kopiebegleiter[i]);
        }
    } catch (...) {
        KopieVerwerfen();
        throw;
    }
}

void KopieVerwerfen()
{
    for (const QString& datei : Stammdateien::Begleitdateien(Kopie()) + QStringList{Kopie()})
        QFile::remove(datei);
}

void Einsetzen()
{
    const QString alt = Datei();
    if (Da(Kopie())) {
        for (const QString& datei : Stammdateien::Begleitdateien(alt))
            DateiEntfernen(datei);
        Eingriff(Stelle, alt);
        DateiAufDiePlatte(Kopie());
        DateiUmbenennen(Kopie(), alt);
    }
    const QStringList von = Stammdateien::Begleitdateien(Kopie());
    const QStringList nach = Stammdateien::Begleitdateien(alt);
    for (qsizetype i = 0; i < von.size(); ++i) {
        if (!Da(von[i]))
            continue;
        Eingriff(Stelle, nach[i]);
        DateiUmbenennen(von[i], nach[i]);
    }
}

void Abschließen(Ungewiss ungewiss)
{
    bool begonnen = Da(Kopie());
    for (const QString& datei : Stammdateien::Begleitdateien(Kopie()))
        begonnen = begonnen || Da(datei);
    if (!begonnen) {
        NeuStammEntfernen();
        return;
    }
    // What lies beside the copy without it: Einsetzen had put the copy in place.
    if (!Da(Kopie())) {
        Einsetzen();
        NeuStammEntfernen();
        return;
    }
    const QString stamm = Programmordner::Datenbankdatei();
    const std::optional<bool> ersetzt = Ersetzt(stamm);
    if (ersetzt == false) {
        KopieEntfernen();
        NeuStammEntfernen();
        return;
    }
    if (!ersetzt && ungewiss == Ungewiss::Abwarten)
        return;
    if (ersetzt) {
        // The previous file's journal or log stayed beside it until the restored file took its
        // place; beside the restored file the next opening would write their pages into it.
        const QStringList begleiter =
            Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(stamm));
        const QStringList kopiebegleiter = Stammdateien::Begleitdateien(Kopie());
        for (qsizetype i = 0; i < begleiter.size(); ++i)
            if (Da(begleiter[i]) && Gleich(begleiter[i], kopiebegleiter[i]))
                DateiEntfernen(begleiter[i]);
    }
    Einsetzen();
    NeuStammEntfernen();
}

QString Liegengeblieben()
{
    // The copy, or "AltStamm.mdb" once the copy has its name, with what still lies beside the
    // copy.
    QStringList dateien{Da(Kopie()) ? Kopie() : Datei()};
    for (const QString& datei : Stammdateien::Begleitdateien(Kopie()))
        if (Da(datei))
            dateien.append(datei);
    for (QString& datei : dateien)
        datei = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(datei));
    return QStringLiteral("Die Daten von vor dem Zurückholen liegen in %1; sie konnten nicht "
                          "unter dem Namen \"%2\" abgelegt werden. Das Programm versucht es beim "
                          "nächsten Start noch einmal.")
        .arg(dateien.join(QStringLiteral(" und ")), QDir::toNativeSeparators(Datei()));
}

} // namespace Altstamm
