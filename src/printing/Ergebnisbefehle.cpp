/*
 * Reopens stored results in the preview. The three menu handlers differ only in the kind of page,
 * the message for an empty result and the procedure name for the error report; ErgebnisseZeigen
 * checks first and opens the preview last.
 */
#include "Ergebnisbefehle.h"

#include "Datenbank.h"
#include "Ergebnisseiten.h"
#include "Fehleranzeige.h"
#include "MsgBox.h"
#include "frmVorschau.h"

namespace {

void ErgebnisseZeigen(Vorschauart art, const QString& keineSeiten, const QString& prozedur)
{
    try {
        if (!Ergebnisseiten::Vorhanden(OffeneDatenbank(), art)) {
            MsgBox(keineSeiten, vbInformation);
            return;
        }
    } catch (const Fehler& fehler) { // the database itself failed: say so, show nothing
        Fehler_anzeigen(fehler, prozedur);
        return;
    }
    // Stands outside the try block, so a Fehler thrown by the preview is not reported under this
    // procedure's name.
    VorschauZeigen(art);
}

} // namespace

void mnuVorschau_Click()
{
    ErgebnisseZeigen(Vorschauart::RL, QStringLiteral("Es wurde noch keine Rangliste berechnet!"),
                     QStringLiteral("mnuVorschau_Click"));
}

void mnuZL_Click()
{
    ErgebnisseZeigen(Vorschauart::ZL,
                     QStringLiteral("Es wurden noch keine Züchterzusammenfassung erstellt!"),
                     QStringLiteral("mnuZL_Click"));
}

void mnuZZ_Click()
{
    ErgebnisseZeigen(Vorschauart::ZZ,
                     QStringLiteral("Es wurden noch keine Züchterzettel erstellt!"),
                     QStringLiteral("mnuZZ_Click"));
}
