#pragma once

#include "Lesetestumgebung.h"
#include "Zeitdienst.h"

// The reading test set-up with "now" on 25.05.2024 14:03:07 and the fancier's pigeons 1 and 2,
// whose electronic rings are "00000001FF" and "00000002FF".
class Basistestumgebung : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 25), QTime(14, 3, 7)));
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
    }
};
