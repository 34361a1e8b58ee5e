#include "Leseanzeige.h"

#include "Bedienzeichen.h"

Leserahmen::Leserahmen(Leseanzeige& anzeige, const QString& status) : m_anzeige(anzeige)
{
    Mauszeiger(11);
    m_anzeige.StatusSetzen(status);
    m_anzeige.FreigebenSetzen(false);
}

Leserahmen::~Leserahmen()
{
    m_anzeige.FreigebenSetzen(true);
    m_anzeige.StatusSetzen({});
    m_anzeige.AnzeigeSetzen({});
    Mauszeiger(0);
}
