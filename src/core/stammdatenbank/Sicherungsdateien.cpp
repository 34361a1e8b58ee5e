#include "Sicherungsdateien.h"

#include "Dateioperationen.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Testeingriffe.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Datensicherung {

namespace {

[[noreturn]] void systemfehler(const QString& datei)
{
    DateifehlerWerfen(std::error_code(errno, std::generic_category()), datei);
}

} // namespace

qint64 Dateilänge(const QString& pfad)
{
    const QFileInfo info(pfad);
    return info.isFile() ? info.size() : 0;
}

QString DisketteEinlegen(int nummer)
{
    return QStringLiteral("Bitte legen Sie die Diskette Nr. '%1' in Laufwerk 'A:' ein.")
        .arg(nummer);
}

void FehlerMelden(long nummer)
{
    MsgBox(QStringLiteral("Es ist ein Fehler(Error #%1) aufgetreten.").arg(nummer),
           vbOKOnly | vbExclamation);
}

Lesedatei::Lesedatei(QString pfad) : m_pfad(std::move(pfad))
{
    m_datei = ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (m_datei < 0)
        systemfehler(m_pfad);
}

Lesedatei::~Lesedatei()
{
    ::close(m_datei);
}

QByteArray Lesedatei::Lesen(qint64 länge)
{
    Eingriff(QStringLiteral("Datensicherung lesen"), m_pfad);
    QByteArray stück(länge, Qt::Uninitialized);
    qint64 gelesen = 0;
    while (gelesen < länge) {
        const ssize_t n = ::read(m_datei, stück.data() + gelesen, länge - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            systemfehler(m_pfad);
        if (n == 0)
            throw Fehler(Fehlernummer::Gerätefehler,
                         QStringLiteral("Die Datei '%1' endet zu früh.").arg(m_pfad));
        gelesen += n;
    }
    return stück;
}

Schreibdatei::Schreibdatei(QString pfad) : m_pfad(std::move(pfad))
{
    m_datei = ::open(QFile::encodeName(m_pfad).constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_datei < 0)
        systemfehler(m_pfad);
}

Schreibdatei::~Schreibdatei()
{
    if (m_datei >= 0)
        ::close(m_datei);
}

void Schreibdatei::Schreiben(const QByteArray& bytes)
{
    qint64 geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n =
            ::write(m_datei, bytes.constData() + geschrieben, bytes.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            systemfehler(m_pfad);
        geschrieben += n;
    }
}

void Schreibdatei::Schließen()
{
    if (m_datei < 0)
        return;
    // Removable media are taken out right after: every byte must be on the medium.
    int fehler = ::fsync(m_datei) == 0 ? 0 : errno;
    if (::close(m_datei) != 0 && fehler == 0)
        fehler = errno;
    m_datei = -1;
    if (fehler != 0)
        DateifehlerWerfen(std::error_code(fehler, std::generic_category()), m_pfad);
}

Volumendatei::Volumendatei(const QString& ziel) : m_ziel(ziel)
{
    Eingriff(QStringLiteral("Datensicherung Volumen"), ziel);
    m_datei = std::make_unique<Schreibdatei>(ziel + QStringLiteral(".neu"));
    m_vorläufig = m_datei->Pfad();
}

Volumendatei::~Volumendatei()
{
    m_datei.reset();
    if (!m_eingesetzt)
        QFile::remove(m_vorläufig);
}

void Volumendatei::Schließen()
{
    if (m_datei)
        m_datei->Schließen();
}

void Volumendatei::Einsetzen()
{
    Schließen();
    DateiUmbenennen(m_vorläufig, m_ziel);
    m_eingesetzt = true;
}

void Volumendatei::Entfernen()
{
    m_datei.reset();
    QFile::remove(m_eingesetzt ? m_ziel : m_vorläufig);
    m_eingesetzt = false;
}

} // namespace Datensicherung
