#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

// Small pieces that several master-data dialogs share.

// The text of the main list's current row, "" when there is none: the not-found messages of
// the dialogs quote it.
QString Hauptlistenzeile();
// The keys of the main list's marked rows; none when there is no main window.
QList<qint32> HauptlisteMarkiert();

// "<art> <bezeichnung> nicht gefunden !" and "Aktualisieren Sie evtl. Ansicht der Liste.": the
// record named by a text (mostly a piece of the main list's row) is gone.
void NichtGefundenMelden(const QString& art, const QString& bezeichnung);

// A text box with its object name (the control's name), at most `länge` characters when
// `länge` is above 0.
QLineEdit* Textfeld(QWidget* eltern, const QString& name, int länge = 0);
// A text box that takes at most `länge` digits "0" to "9" (Datenmaske::NurZiffern).
QLineEdit* Ziffernfeld(QWidget* eltern, const QString& name, int länge);
// Sizes a digit box for as many digits as it takes (Feldbreite), at least `twips` wide.
void Ziffernbreite(QLineEdit* feld, int twips = 0);

// Tab (and so Enter) moves through the controls in this order.
void TabreihenfolgeSetzen(const QList<QWidget*>& reihenfolge);
