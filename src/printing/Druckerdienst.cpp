/*
 * Holds the checks and the font set-up that come before a printed list, and the set-up command of
 * the main window. Printer and paper checks talk to the user themselves, so callers need only stop
 * on false or an empty result.
 */
#include "Druckerdienst.h"

#include "Druckdialog.h"
#include "Drucker.h"
#include "Fehleranzeige.h"
#include "MsgBox.h"

namespace Druckerdienst {

bool DruckerPrüfen(Drucker& drucker)
{
    if (drucker.AnzahlDrucker() > 0)
        return DruckzielZulassen(drucker);
    MsgBox(QStringLiteral("Im System ist kein Drucker installiert!"), vbExclamation);
    return false;
}

std::optional<int> ZeilenProSeite(Drucker& drucker)
{
    switch (drucker.Papiercode()) {
    case 9: // A4
        return 50;
    case 40: // German standard fanfold
        return 55;
    default:
        break;
    }
    // No is the default button, so pressing Enter by habit does not start a print on unsuitable
    // paper.
    if (MsgBox(QStringLiteral("Ungültiges Papierformat!\nMöchten Sie trotzdem fortfahren?"),
               vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return std::nullopt;
    return 55;
}

int Seitenzahl(int datensätze, int zeilenProSeite)
{
    // 101 records at 50 lines give 2 + 1 = 3 pages, 100 give 2 and none give 0. The lines per page
    // must not be 0.
    return datensätze / zeilenProSeite + (datensätze % zeilenProSeite != 0 ? 1 : 0);
}

void SchriftEinrichten(Drucker& drucker, double punkte)
{
    if (drucker.SchriftVorhanden(Festbreitschrift))
        drucker.SchriftSetzen(Festbreitschrift, punkte, false);
}

} // namespace Druckerdienst

void mnuDrucker_Click()
{
    try {
        Drucker& drucker = DruckerHolen();
        if (drucker.AnzahlDrucker() == 0) {
            MsgBox(QStringLiteral("In Ihrem System ist noch kein Drucker installiert!"),
                   vbExclamation);
            return;
        }
        DruckdialogHolen().Einrichten(drucker);
    } catch (const Fehler& fehler) {
        // A cancelled dialog is no failure and passes without a word; a dialog that failed
        // took no printer, and the clerk is told.
        Fehler_anzeigen(fehler);
    }
}
