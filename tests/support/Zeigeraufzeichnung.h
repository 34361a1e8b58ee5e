#pragma once

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"

#include <QList>

// The mouse pointer as Mauszeiger sets it, in order, while this lives; then the Qt pointer
// again.
class Zeigeraufzeichnung
{
public:
    Zeigeraufzeichnung()
    {
        s_verlauf.clear();
        BedienzeichenSetzen({&Aufzeichnen, nullptr});
    }
    ~Zeigeraufzeichnung() { BedienzeichenSetzen(QtBedienzeichen()); }
    Zeigeraufzeichnung(const Zeigeraufzeichnung&) = delete;
    Zeigeraufzeichnung& operator=(const Zeigeraufzeichnung&) = delete;

    QList<int>& Verlauf() { return s_verlauf; }
    // True when the pointer was busy at some time and is normal at the end.
    bool NormalNachBeschäftigt() const { return s_verlauf.contains(11) && s_verlauf.last() == 0; }

private:
    static void Aufzeichnen(int code) { s_verlauf << code; }
    static inline QList<int> s_verlauf;
};
