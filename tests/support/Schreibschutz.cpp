#include "Schreibschutz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The calling thread's capability sets (both 32-bit words of version 3).
struct Fähigkeiten
{
    __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct daten[_LINUX_CAPABILITY_U32S_3]{};

    bool Lesen() { return syscall(SYS_capget, &kopf, daten) == 0; }
    bool Schreiben() { return syscall(SYS_capset, &kopf, daten) == 0; }
    bool Wirksam(int fähigkeit) const
    {
        return daten[CAP_TO_INDEX(fähigkeit)].effective & CAP_TO_MASK(fähigkeit);
    }
    void WirksamSetzen(int fähigkeit, bool an)
    {
        auto& wirksam = daten[CAP_TO_INDEX(fähigkeit)].effective;
        wirksam = an ? wirksam | CAP_TO_MASK(fähigkeit) : wirksam & ~CAP_TO_MASK(fähigkeit);
    }
};

// Lowers or raises the override of file permissions in the calling thread's effective set (it
// stays in the permitted set, so it can be raised again); true when that changed it.
bool ÜberschreibenSetzen(bool an)
{
    Fähigkeiten f;
    if (!f.Lesen() || f.Wirksam(CAP_DAC_OVERRIDE) == an)
        return false;
    f.WirksamSetzen(CAP_DAC_OVERRIDE, an);
    return f.Schreiben();
}

} // namespace

Schreibschutz::Schreibschutz(const QString& pfad) : m_pfad(pfad), m_rechte(QFile::permissions(pfad))
{
    QFile::setPermissions(m_pfad, QFileInfo(m_pfad).isDir()
                                      ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                      : QFileDevice::ReadOwner);
    m_überschreibenAbgegeben = ÜberschreibenSetzen(false);
}

Schreibschutz::~Schreibschutz()
{
    if (m_überschreibenAbgegeben)
        ÜberschreibenSetzen(true);
    QFile::setPermissions(m_pfad, m_rechte);
}

bool Schreibschutz::Wirksam() const
{
    if (!QFileInfo(m_pfad).isDir()) {
        QFile datei(m_pfad);
        return !datei.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QFile probe(QDir(m_pfad).filePath(QStringLiteral("Schreibprobe")));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}
