#pragma once

#include "Testverband.h"
#include "Vorschauumgebung.h"

// The printed lists' fixture: the recording printer, a main window that records the progress,
// the association record (KVNr 7, RVNr 5, "RV Musterstadt") and "now" fixed at 1 March 2026,
// 09:05.
class Listenumgebung : public Vorschauumgebung
{
protected:
    void SetUp() override;

    std::unique_ptr<Testverband> verband;
};

// The header's lines from the date and time to the name, as every list shows them with column
// R for this fixture's association and time, the NAME line followed by the page text when one
// is given.
QStringList Verbandszeilen(int spalteR, const QString& seitentext = {});
