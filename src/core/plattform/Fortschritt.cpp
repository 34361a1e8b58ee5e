/*
 * Reports a run's progress through LaufMelden, dropping repeated percentages and everything after
 * the end.
 */
#include "Fortschritt.h"

#include "Hauptfenster.h"
#include "RundenGerade.h"

#include <algorithm>

Fortschritt::Fortschritt(const QString& text)
{
    LaufMelden(0, text);
}

Fortschritt::~Fortschritt()
{
    Ende();
}

void Fortschritt::Schritt(double n, double anzahl)
{
    if (!m_offen || anzahl <= 0)
        return;
    // Row 50 of 200 gives 24.5, rounded to 24, plus 1: 25. The last row gives 99.
    Zeigen(std::min(static_cast<int>(RundenGerade(n * 98.0 / anzahl)) + 1, 99));
}

void Fortschritt::Zeigen(int prozent)
{
    if (!m_offen || prozent == m_gezeigt)
        return;
    m_gezeigt = prozent;
    LaufMelden(prozent);
}

void Fortschritt::Ende()
{
    if (!m_offen)
        return;
    m_offen = false;
    LaufMelden(100);
}
