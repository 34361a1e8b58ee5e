#include "Clubabschlagzeuge.h"

#include "Abwarten.h"
#include "Startzeuge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/types.h>

namespace {

QString Auftragsordner(const QString& pfad)
{
    return pfad + QStringLiteral(".auftraege");
}

} // namespace

Clubabschlagzeuge::Clubabschlagzeuge(QString pfad) : m_pfad(std::move(pfad))
{
    m_angelegt = Startzeuge::Kopieren(QStringLiteral(BREVOLUX_CLUBABSCHLAGZEUGE), m_pfad) &&
                 QDir().mkpath(Auftragsordner(m_pfad));
}

Clubabschlagzeuge::~Clubabschlagzeuge()
{
    const QString programm = QFileInfo(m_pfad).canonicalFilePath();
    if (programm.isEmpty())
        return;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& id : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool zahl = false;
        const pid_t prozess = id.toInt(&zahl);
        if (zahl &&
            QFileInfo(proc.filePath(id + QStringLiteral("/exe"))).symLinkTarget() == programm)
            ::kill(prozess, SIGTERM);
    }
}

std::optional<Clubabschlagzeuge::Start> Clubabschlagzeuge::Aufruf(int höchstensMs) const
{
    std::optional<QStringList> zeilen = Startzeuge::Aufruf(m_pfad, höchstensMs);
    if (!zeilen)
        return std::nullopt;
    Start start;
    start.prozess = zeilen->takeFirst().toUInt();
    start.argumente = *zeilen;
    return start;
}

void Clubabschlagzeuge::AntwortVerzögern(std::optional<int> millisekunden)
{
    Auftrag(QStringLiteral("antwort ") +
            (millisekunden ? QString::number(*millisekunden) : QStringLiteral("nie")));
}

void Clubabschlagzeuge::DateiAblegen(const QString& name, const QString& quelle,
                                     const QDateTime& geändert)
{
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
    QFile erledigt(m_pfad + QStringLiteral(".erledigt"));
    if (!erledigt.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(erledigt.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool Clubabschlagzeuge::AufträgeErledigt(int höchstensMs) const
{
    const QDir aufträge(Auftragsordner(m_pfad));
    return AbwartenBis(
        [&aufträge] { return aufträge.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty(); },
        false, höchstensMs);
}

void Clubabschlagzeuge::Auftrag(const QString& zeile)
{
    // Numbered in order, written under a hidden name and then renamed, so that the copy reads
    // each order whole.
    const QString name = QStringLiteral("%1").arg(++m_aufträge, 6, 10, QLatin1Char('0'));
    const QString ordner = Auftragsordner(m_pfad);
    QFile datei(ordner + QStringLiteral("/.") + name);
    if (datei.open(QIODevice::WriteOnly)) {
        datei.write(zeile.toUtf8());
        datei.close();
        datei.rename(ordner + QLatin1Char('/') + name);
    }
}
