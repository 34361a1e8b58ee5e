/*
 * Puts a window into its waiting state and ties the link's receive progress and the disabling of a
 * window to object lifetimes.
 */
#include "Leseanzeige.h"

#include "Plovaverbindung.h"

void Leseanzeige::WartenZeigen(Verbindung verbindung)
{
    VerbindungZeigen(verbindung);
    StatusSetzen(Wartetext);
    Neuzeichnen();
}

Empfangsanmeldung::~Empfangsanmeldung()
{
    if (m_angemeldet)
        Abmelden();
}

void Empfangsanmeldung::Anmelden()
{
    // The callback captures this object, so it must not outlive it; m_angemeldet tells the
    // destructor whether one is still set.
    PlovaHolen().EmpfangsanzeigeSetzen(
        [this](const QString& text) { m_anzeige.AnzeigeSetzen(text); });
    m_angemeldet = true;
}

void Empfangsanmeldung::Abmelden()
{
    PlovaHolen().EmpfangsanzeigeSetzen({});
    m_angemeldet = false;
}

Leserahmen::Leserahmen(Leseanzeige& anzeige, const QString& status) : m_anzeige(anzeige)
{
    m_anzeige.StatusSetzen(status);
    m_anzeige.FreigebenSetzen(false);
}

Leserahmen::~Leserahmen()
{
    m_anzeige.FreigebenSetzen(true);
    m_anzeige.StatusSetzen({});
    m_anzeige.AnzeigeSetzen({});
}
