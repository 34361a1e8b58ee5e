#include "Hauptfenster.h"

namespace {
Hauptfenster* registriert = nullptr;
}

Hauptfenster* HauptfensterHolen()
{
    return registriert;
}

void HauptfensterSetzen(Hauptfenster* fenster)
{
    registriert = fenster;
}

void LaufMelden(int prozent, const QString& text)
{
    if (registriert)
        registriert->Lauf(prozent, text);
}
