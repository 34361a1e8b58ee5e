#pragma once

#include "Druckdialog.h"

// The print dialogs of Qt (QPrintDialog) on a QtDrucker; any other printer has none, and the
// dialog counts as cancelled.
class QtDruckdialog : public Druckdialog
{
public:
    bool Drucken(Drucker& drucker, Druckwahl& wahl) override;
    bool Einrichten(Drucker& drucker) override;
};
