#include "Clubabschlagzeuge.h"

#include "Abwarten.h"
#include "Startzeuge.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString Auftragsordner(const QString& pfad)
{
    return pfad + QStringLiteral(".auftraege");
}

// The program file a process runs, by its id; empty when none runs under that id.
QString Programmdatei(const QByteArray& prozess)
{
    char ziel[4096];
    // readlink writes no closing NUL, so the length has to be passed on. It fails with -1 when the
    // process is gone or may not be looked at, and the result is then empty.
    const ssize_t länge =
        ::readlink(("/proc/" + prozess + "/exe").constData(), ziel, sizeof ziel - 1);
    return länge > 0 ? QString::fromLocal8Bit(ziel, länge) : QString();
}

} // namespace

Clubabschlagzeuge::Clubabschlagzeuge(QString pfad)
    : FremdesEnde([](const QString& text) { ADD_FAILURE() << text.toStdString(); }),
      m_pfad(std::move(pfad)), m_gegenstelle([this] {
          const std::optional<Start> start = Aufruf(0);
          EndePrüfen(start);
          return Zeitdienst::Gegenstelle::Stand{.schuldet = Schuldet(start)};
      })
{
    QFile herr(m_pfad + QStringLiteral(".herr"));
    // Each step runs only if those before it succeeded, so m_angelegt means that copy, order
    // folder and the file with this process's id are all there.
    m_angelegt = Startzeuge::Kopieren(QStringLiteral(BREVOLUX_CLUBABSCHLAGZEUGE), m_pfad) &&
                 QDir().mkpath(Auftragsordner(m_pfad)) && herr.open(QIODevice::WriteOnly) &&
                 herr.write(QByteArray::number(::getpid())) > 0;
    herr.close();
    // Only after the copying: the canonical path of a missing file is empty. It has to be
    // canonical because /proc shows the path with links resolved.
    m_programm = QFileInfo(m_pfad).canonicalFilePath();
}

Clubabschlagzeuge::~Clubabschlagzeuge()
{
    // Does not wait for the copies to end; a test that depends on that calls Beenden.
    for (const pid_t prozess : Prozesse())
        ::kill(prozess, SIGTERM);
}

bool Clubabschlagzeuge::Beenden()
{
    for (const pid_t prozess : Prozesse())
        ::kill(prozess, SIGTERM);
    return AbwartenBis([this] { return Prozesse().isEmpty(); });
}

QStringList Clubabschlagzeuge::Zeilen(const char* endung) const
{
    QFile datei(m_pfad + QLatin1String(endung));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Clubabschlagzeuge::EndePrüfen(const std::optional<Start>& start)
{
    // A copy whose file is gone still runs until it notices: any program file will do.
    if (m_endeGemeldet || !start || start->prozess == m_eigenesEnde ||
        !Programmdatei(QByteArray::number(start->prozess)).isEmpty())
        return;
    const QString prozess = QString::number(start->prozess);
    // Read only after the process was found gone, so a line it wrote before ending is already
    // there. In the other order, an end between the two looks would pass for a foreign one.
    for (const QString& zeile : Zeilen(".ende")) {
        if (zeile.section(QLatin1Char(' '), 0, 0) == prozess) {
            m_eigenesEnde = start->prozess;
            return;
        }
    }
    // One report is enough: the check runs again at every question of m_gegenstelle.
    m_endeGemeldet = true;
    const QStringList signale = Zeilen(".signale");
    FremdesEnde(QStringLiteral("the stand-in of the club-striking program (process %1) ended, not "
                               "by its test: killed (SIGKILL) or crashed; signals of others: %2")
                    .arg(prozess, signale.isEmpty() ? QStringLiteral("none")
                                                    : signale.join(QStringLiteral("; "))));
}

QList<pid_t> Clubabschlagzeuge::Prozesse() const
{
    QList<pid_t> prozesse;
    // Without this, an empty path would equal that of every process whose link cannot be read, and
    // Beenden would send them SIGTERM.
    if (m_programm.isEmpty())
        return prozesse;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return prozesse;
    while (const dirent* eintrag = ::readdir(proc)) {
        const QByteArray id(eintrag->d_name);
        bool zahl = false;
        const pid_t prozess = id.toInt(&zahl);
        // /proc also holds names that are no process ids, such as "self"; toInt turns them down.
        if (zahl && Programmdatei(id) == m_programm)
            prozesse << prozess;
    }
    ::closedir(proc);
    return prozesse;
}

bool Clubabschlagzeuge::Schuldet(const std::optional<Start>& start) const
{
    const bool aufträge = !AufträgeErledigt(0);
    // Its hand-over folder as it takes it from its fourth argument.
    bool anfrage = false;
    // A copy told never to answer owes nothing for an open request, otherwise it would count as
    // busy for good.
    if (start && start->argumente.size() >= 4 && !m_antwortetNie) {
        // The first character is dropped and '*' stands for a space: "x/tmp/a*b" means the folder
        // "/tmp/a b".
        QString ordner = start->argumente[3].mid(1);
        ordner.replace(QLatin1Char('*'), QLatin1Char(' '));
        anfrage = QFile::exists(ordner + QStringLiteral("/open.port")) ||
                  QFile::exists(ordner + QStringLiteral("/close.port"));
    }
    // A copy that has not written its start record yet has everything still to do.
    if (!aufträge && !anfrage && start)
        return false;
    // Only a running copy does anything; the look for one comes last, as it costs.
    if (start && Programmdatei(QByteArray::number(start->prozess)) == m_programm)
        return true;
    // The recorded process may be gone while another copy runs, so all of /proc is searched before
    // the answer is no.
    return !Prozesse().isEmpty();
}

std::optional<Clubabschlagzeuge::Start> Clubabschlagzeuge::Aufruf(int höchstensMs) const
{
    std::optional<QStringList> zeilen = Startzeuge::Aufruf(m_pfad, höchstensMs);
    if (!zeilen)
        return std::nullopt;
    Start start;
    // takeFirst removes the process id, so argumente starts with the first argument and index 3 is
    // the fourth.
    start.prozess = zeilen->takeFirst().toUInt();
    start.argumente = *zeilen;
    return start;
}

void Clubabschlagzeuge::AntwortVerzögern(std::optional<int> millisekunden)
{
    m_antwortetNie = !millisekunden;
    Auftrag(QStringLiteral("antwort ") +
            (millisekunden ? QString::number(*millisekunden) : QStringLiteral("nie")));
}

void Clubabschlagzeuge::DateiAblegen(const QString& name, const QString& quelle,
                                     const QDateTime& geändert)
{
    // The path is made absolute so that it does not depend on the copy's working directory. Name
    // and path are filled in by one call, so a "%3" within the name stays as it is.
    Auftrag(QStringLiteral("datei %1 %2 %3")
                .arg(geändert.toSecsSinceEpoch())
                .arg(name, QFileInfo(quelle).absoluteFilePath()));
}

void Clubabschlagzeuge::AltesBgAblegen()
{
    Auftrag(QStringLiteral("altesbg"));
}

QStringList Clubabschlagzeuge::Erledigt() const
{
    return Zeilen(".erledigt");
}

bool Clubabschlagzeuge::AufträgeErledigt(int höchstensMs) const
{
    const QDir aufträge(Auftragsordner(m_pfad));
    // An order counts as done once its file has left the folder. Hidden files are not listed, so
    // one still being written does not count yet.
    return AbwartenBis(
        [&aufträge] { return aufträge.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty(); },
        false, höchstensMs);
}

void Clubabschlagzeuge::Auftrag(const QString& zeile)
{
    // Numbered in order, written under a hidden name and then renamed, so that the copy reads
    // each order whole.
    const QString name = QStringLiteral("%1").arg(++m_aufträge, 6, 10, QLatin1Char('0'));
    // The third order is written as ".000003" and becomes "000003"; the leading zeros make the
    // order of names that of the numbers.
    const QString ordner = Auftragsordner(m_pfad);
    QFile datei(ordner + QStringLiteral("/.") + name);
    if (datei.open(QIODevice::WriteOnly)) {
        datei.write(zeile.toUtf8());
        datei.close();
        datei.rename(ordner + QLatin1Char('/') + name);
    }
}
