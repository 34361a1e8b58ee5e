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
void frmLesen::PlovaDaten_uebernehmen(const QString&) {}
void frmLesen::TaurisDaten_uebernehmen(const QString&) {}
