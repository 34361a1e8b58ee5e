#include "frmLesen.h"

void frmLesen::KlubabschlagStarten() {}
bool frmLesen::AltesBGVorhanden() const
{
    return false;
}
bool frmLesen::KlubabschlagZweige(bool)
{
    return true;
}
void frmLesen::KlubdumpsLöschen() {}
void frmLesen::KlubprogrammBeenden() {}
