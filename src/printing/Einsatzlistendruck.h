#pragma once

#include <QtGlobal>

// "&Einsatzlisten drucken": the basketing list of the fancier `züchterID` (all his pigeons, or
// only this year's young birds) on the raw printer of the settings (Rohdrucker.h), in as many
// copies as the user asks for, after a warning that he answers with Yes. Without pigeons it
// says "Keine Tauben gefunden!"; 0 copies, an empty answer or Cancel end it silently, a
// negative number prints nothing. Every failure asks Abort, Retry or Ignore: Retry runs the
// failed step again (the same line, the same job to the queue), Ignore goes on after it (the
// line is missing; a failed reading ends the command), Abort ends the job and reports the
// pages begun ("Es wurden 3 gedruckt."; 0 when a queue's job was dropped unsent). At the end
// "Es wurden 3 Seiten gedruckt.", the pages begun over all copies.
void EinsatzlisteDrucken(qint32 züchterID, bool nurJungtauben);
