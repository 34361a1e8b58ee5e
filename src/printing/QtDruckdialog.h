#pragma once

#include "Druckdialog.h"

// The print dialogs of Qt (QPrintDialog) on a QtDrucker; any other printer has none, and the
// dialog counts as cancelled. A file of the database (Stammdateien::Geschützt) chosen to print
// into is refused before Qt tests it, and the dialog stays open.
class QtDruckdialog : public Druckdialog
{
public:
    bool Drucken(Drucker& drucker, Druckwahl& wahl) override;
    bool Einrichten(Drucker& drucker) override;
};
