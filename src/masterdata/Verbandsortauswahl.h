#pragma once

class frmSuchen;

// The pick dialog arranged for the long lines of the federation release sites: as wide as the
// main window and a little wider, a little lower, the list filling it, the buttons under the
// list on the right and the legend `lblzerti` shown under the list. Run after the lines are
// in and before the dialog is shown.
void VerbandsortauswahlAnordnen(frmSuchen& suchen);
