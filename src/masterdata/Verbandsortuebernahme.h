#pragma once

#include <QtGlobal>
#include <functional>

// The take-over of a federation release site: every site of Verbandsorte listed in the pick
// dialog (the certified ones marked, their count under the list), the picked one shown in the
// release-site dialog as a new site. A site stored there is measured (`vermessen` with its ID,
// the result unused) and the main list reloaded with it selected; the main window's tag is
// empty afterwards. An empty or unreadable federation list gives "Es sind keine Orte zum
// Importieren verfügbar."; cancelling either dialog ends it without a new site. One site per
// run. Reports no error of its own: a picked site that cannot be read opens an empty dialog.
void VerbandsorteÜbernehmen(const std::function<bool(qint32 ortID)>& vermessen);

// The same, measuring with SchlagvermessungOrt on the open database.
void VerbandsorteÜbernehmen();
