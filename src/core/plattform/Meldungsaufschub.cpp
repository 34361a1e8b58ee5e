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
    // Taken out of the chain wherever it stands: one stopped out of order leaves no holder
    // inside it pointing to it, which may be gone when that one stops.
    for (Meldungsaufschub** platz = &Innerster(); *platz; platz = &(*platz)->m_äußerer)
        if (*platz == this) {
            *platz = m_äußerer;
            break;
        }
    m_äußerer = nullptr;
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
