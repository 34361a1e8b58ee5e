// Printing from the preview: the print dialog, then the chosen pages, one per sheet.

#include "Bedienzeichen.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Fehleranzeige.h"
#include "Listenrahmen.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Seitennavigator.h"
#include "Vorschaublatt.h"
#include "frmVorschau.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {

// One step of printing. A printer failure (482) ends the command with its message; any other
// failure shows its message and printing goes on with the next step, so a page that fails is
// missing while the others are printed.
template <typename Aktion> void Schritt(Aktion aktion)
{
    try {
        aktion();
    } catch (const std::exception& fehler) {
        if (Druckerausfall(fehler))
            throw;
        Fehler_anzeigen(fehler);
    }
}

} // namespace

void frmVorschau::cmdDrucken_Click()
{
    Drucker& drucker = DruckerHolen();
    if (!DruckzielZulassen(drucker))
        return;
    Druckwahl wahl;
    wahl.ersteSeite = 1;
    wahl.letzteSeite = Data->Anzahl();
    wahl.seitenbereichWählbar = Data->Anzahl() != 1;
    int gemerkt = Data->Position();
    try {
        bool gewählt = true;
        Schritt([&] { gewählt = DruckdialogHolen().Drucken(drucker, wahl); });
        if (!gewählt)
            return;
        QCoreApplication::processEvents();
        Sanduhr sanduhr;
        SeitenDrucken(drucker, wahl, gemerkt);
    } catch (const Fehler& fehler) { // the printer failed (482): back to the page
        AuftragNachAusfallBeenden(drucker, fehler);
        try {
            drucker.KopienSetzen(1);
        } catch (const Fehler& wieder) { // the clerk reads the first failure
            FehlerProtokollieren(wieder);
        }
        Balke->hide();
        Data->Bewegen(gemerkt);
        // Nothing else tells the clerk that the pages were not printed (a file that cannot be
        // written, a printer gone).
        Fehler_anzeigen(fehler);
    }
}

void frmVorschau::SeitenDrucken(Drucker& drucker, const Druckwahl& wahl, int& gemerkt)
{
    Schritt([&] {
        gemerkt = Data->Position();
        Data->Bewegen(0);
    });
    int anzahl = Data->Anzahl();
    if (wahl.seitenbereich) {
        Schritt([&] {
            while (Data->Position() + 1 < wahl.von && Data->Position() + 1 < Data->Anzahl())
                Data->Bewegen(Data->Position() + 1);
        });
        anzahl = wahl.bis - wahl.von + 1;
    }
    Schritt([&] { repaint(); });
    Schritt([&] { drucker.KopienSetzen(wahl.kopien); });
    Schritt([&] { Druckerdienst::SchriftEinrichten(drucker, 8.9); });
    Schritt([&] {
        if (drucker.Schriftname() != Festbreitschrift)
            MsgBox(QStringLiteral("Die Schriftart \"Courier New\" wird von dem ausgewählten "
                                  "Drucker nicht unterstüzt!\nDarstellung kann möglicherweise "
                                  "nicht dem Ausdruck entsprechen."),
                   vbInformation);
    });
    Schritt([&] { drucker.Beginnen(); });
    Schritt([&] { Balke->show(); });
    for (int i = 1; i <= anzahl; ++i) {
        Schritt([&] {
            const int position = Data->Position();
            const auto art = Art();
            if (art && position >= 0)
                drucker.Drucken(Papiertext(*art, m_seiten.at(position), position + 1, Titel));
        });
        if (i < anzahl) {
            Schritt([&] { drucker.NeueSeite(); });
            // The window shows each page while it is sent.
            Schritt([&] {
                Data->Bewegen(Data->Position() + 1);
                ScrollPicture->repaint();
            });
        }
        Schritt([&] {
            Balke->setValue(static_cast<int>(RundenGerade(i / (anzahl / 100.0))));
            Balke->repaint();
        });
    }
    Schritt([&] { DokumentAbschließen(drucker); });
    Schritt([&] { drucker.KopienSetzen(1); });
    Schritt([&] { Balke->hide(); });
    Schritt([&] { Data->Bewegen(gemerkt); });
}
