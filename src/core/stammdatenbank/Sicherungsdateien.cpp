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
        DateifehlerWerfen(m_pfad);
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
            DateifehlerWerfen(m_pfad);
        if (n == 0)
            throw Fehler(Fehlernummer::Gerätefehler,
                         QStringLiteral("Die Datei '%1' endet zu früh.").arg(m_pfad));
        gelesen += n;
    }
    return stück;
}

Volumendatei::Volumendatei(const QString& ziel, int rechte) : Ersatzdatei(ziel, rechte)
{
    Eingriff(QStringLiteral("Datensicherung Volumen"), ziel);
    Öffnen();
}

} // namespace Datensicherung
