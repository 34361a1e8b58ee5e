/*
 * Swaps itself in as the registered main window and puts the former one back at its end, so nested
 * instances must end in reverse order.
 */
#include "Testhauptfenster.h"

Testhauptfenster::Testhauptfenster() : m_vorher(HauptfensterHolen())
{
    HauptfensterSetzen(this);
}

Testhauptfenster::~Testhauptfenster()
{
    HauptfensterSetzen(m_vorher);
}

void Testhauptfenster::StatusTextSetzen(const QString& text)
{
    statustext = text;
    statustexte.append(text);
}
