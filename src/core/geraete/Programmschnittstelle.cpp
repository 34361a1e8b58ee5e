/*
 * Keeps one unowned pointer that CommSetzen replaces and CommHolen hands out.
 */
#include "Programmschnittstelle.h"

namespace {
SerielleSchnittstelle* registriert = nullptr;
}

SerielleSchnittstelle* CommHolen()
{
    return registriert;
}

void CommSetzen(SerielleSchnittstelle* comm)
{
    registriert = comm;
}
