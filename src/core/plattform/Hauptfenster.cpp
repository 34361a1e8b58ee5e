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
