#include "Meldungsaufschub.h"

#include "MsgBox.h"

#include <utility>

namespace {

Meldungsaufschub*& Innerster()
{
    static Meldungsaufschub* innerster = nullptr;
    return innerster;
}

} // namespace

Meldungsaufschub::Meldungsaufschub() : m_äußerer(Innerster())
{
    Innerster() = this;
}

Meldungsaufschub::~Meldungsaufschub()
{
    Anhalten();
}

void Meldungsaufschub::Anhalten()
{
    if (!m_behält)
        return;
    m_behält = false;
    Innerster() = m_äußerer;
}

void Meldungsaufschub::Zeigen()
{
    Anhalten();
    const QList<Meldung> meldungen = std::exchange(m_meldungen, {});
    for (const Meldung& meldung : meldungen)
        MsgBox(meldung.text, meldung.stil, meldung.titel);
}

bool Meldungsaufschub::Behalten(const QString& text, int stil, const QString& titel)
{
    Meldungsaufschub* aufschub = Innerster();
    if (!aufschub)
        return false;
    aufschub->m_meldungen.append({text, stil, titel});
    return true;
}
