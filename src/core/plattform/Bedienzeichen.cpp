/*
 * Forwards pointer and beep calls through one replaceable set of function pointers.
 */
#include "Bedienzeichen.h"

namespace {
Bedienzeichen eingesetzt;
}

void BedienzeichenSetzen(Bedienzeichen zeichen)
{
    eingesetzt = zeichen;
}

void Mauszeiger(int code)
{
    if (eingesetzt.mauszeiger)
        eingesetzt.mauszeiger(code);
}

void Beep()
{
    if (eingesetzt.beep)
        eingesetzt.beep();
}

Sanduhr::Sanduhr()
{
    Mauszeiger(11);
}

Sanduhr::~Sanduhr()
{
    Freigeben();
}

void Sanduhr::Freigeben()
{
    // After an early release the destructor must not reset a pointer set since.
    if (!m_aktiv)
        return;
    m_aktiv = false;
    Mauszeiger(0);
}
