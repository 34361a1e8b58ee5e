/*
 * Reports a run's progress to the main window, if there is one: 0 with a text at the start, then
 * steps up to 99, and 100 once, from Ende or the destructor.
 */
#include "Fortschritt.h"

#include "Hauptfenster.h"
#include "RundenGerade.h"

#include <algorithm>

namespace {

void Lauf(int prozent, const QString& text = {})
{
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->Lauf(prozent, text);
}

} // namespace

Fortschritt::Fortschritt(const QString& text)
{
    Lauf(0, text);
}

Fortschritt::~Fortschritt()
{
    Ende();
}

void Fortschritt::Schritt(double n, double anzahl)
{
    if (!m_offen || anzahl <= 0)
        return;
    // Step 2 of 4 gives 49 + 1 = 50; the last step gives 99, as 100 is left to Ende.
    const int prozent = std::min(static_cast<int>(RundenGerade(n * 98.0 / anzahl)) + 1, 99);
    if (prozent == m_gezeigt)
        return;
    m_gezeigt = prozent;
    Lauf(prozent);
}

void Fortschritt::Ende()
{
    if (!m_offen)
        return;
    m_offen = false;
    Lauf(100);
}
