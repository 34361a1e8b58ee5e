#pragma once

#include "Leseanzeige.h"

#include <QStringList>

// A reading window without a window: records what a reader shows, and passes its messages to
// the scripted message boxes.
class Leseaufzeichnung : public Leseanzeige
{
public:
    void StatusSetzen(const QString& text) override { status << text; }
    void AnzeigeSetzen(const QString& text) override { anzeige << text; }
    void BalkenZeigen(bool zeigen) override { balken = zeigen; }
    void BalkenSetzen(int prozent) override { prozente << prozent; }
    void FreigebenSetzen(bool wert) override
    {
        frei = wert;
        freigaben << wert;
    }
    void VerbindungZeigen(Verbindung verbindung) override { verbindungen << verbindung; }
    void SchließenFreigeben() override { schließenFrei = true; }
    void ZaehlerAnzeigen(qint32) override { ++zählungen; }
    void Neuzeichnen() override {}

    QStringList status;
    QStringList anzeige;
    bool balken = false;
    QList<int> prozente;
    bool frei = true;
    QList<bool> freigaben;
    QList<Verbindung> verbindungen;
    bool schließenFrei = false;
    int zählungen = 0;
};
