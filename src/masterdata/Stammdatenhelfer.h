#pragma once

#include <QString>

class QLineEdit;

// Small pieces that several master-data dialogs share.

// The text of the main list's current row, "" when there is none: the not-found messages of
// the dialogs quote it.
QString Hauptlistenzeile();

// "<art> <bezeichnung> nicht gefunden !" and "Aktualisieren Sie evtl. Ansicht der Liste.": the
// record named by a text (mostly a piece of the main list's row) is gone.
void NichtGefundenMelden(const QString& art, const QString& bezeichnung);

// A text box's text for the database, with blanks around it removed when `getrimmt`: never
// Null, so that an empty box stores ''.
QString Eingabetext(const QLineEdit* feld, bool getrimmt = false);
