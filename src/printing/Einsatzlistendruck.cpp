/*
 * Carries out the print command from reading the data to the closing message. Steps that may fail
 * run through Schritt, whose answer decides whether the command goes on, and abbrechen is the
 * common exit for Abort. The order is reading, number of copies, warning, opening, writing,
 * closing, so the printer is not opened before the user has agreed.
 */
#include "Einsatzlistendruck.h"

#include "Datenbank.h"
#include "Einsatzliste.h"
#include "Einstellungsschluessel.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Rohdrucker.h"
#include "RundenGerade.h"
#include "Testeingriffe.h"

#include <functional>

namespace {

// After most steps only Abgebrochen is tested, so a step passed over counts like one that
// succeeded; reading is the exception.
enum class Ausgang { Erledigt, Übergangen, Abgebrochen };

// Runs one step of the job. A failure shows the report: Retry runs the step again, Ignore
// passes over it, Abort ends the job.
Ausgang Schritt(const std::function<void()>& schritt)
{
    // Only Retry comes round again, and it runs the whole step from its start.
    for (;;) {
        try {
            schritt();
            return Ausgang::Erledigt;
        } catch (const std::exception& fehler) {
            // An exception that is not a Fehler has no number and is shown with 0 and its what()
            // text.
            const auto* f = dynamic_cast<const Fehler*>(&fehler);
            const QString text =
                QStringLiteral("Fehler %1 ist aufgetreten!\n%2\nVorgang abbrechen?")
                    .arg(f ? f->Nummer() : 0)
                    .arg(f ? f->Beschreibung() : QString::fromUtf8(fehler.what()));
            switch (MsgBox(text, vbAbortRetryIgnore | vbExclamation)) {
            case vbRetry:
                continue;
            case vbIgnore:
                return Ausgang::Übergangen;
            default:
                return Ausgang::Abgebrochen;
            }
        }
    }
}

const QString Warnung = QStringLiteral(
    "ACHTUNG!!! \n"
    "Einsatzlisten werden direkt über die Parallele Schnittstelle LPT1 gedruck!\n"
    "Achten Sie bitte darauf, daß sich unter Windows keine Druckaufträge vorhanden sind!\n"
    "Warten Sie ggf. bis alle Druckaufträge erledigt sind.\n"
    "\n"
    "Vergewissern Sie sich, daß der Drucker an LPT1 angeschlossen und bereit ist.\n"
    "Wollen Sie jetzt Fortfahren?");

} // namespace

void EinsatzlisteDrucken(qint32 züchterID, bool nurJungtauben)
{
    int seiten = 0;
    std::unique_ptr<Rohdrucker> drucker;
    // Captures by reference, so it sees the printer chosen later. Until then there is nothing to
    // cancel and seiten is still 0.
    const auto abbrechen = [&] {
        const bool gedruckt = !drucker || drucker->Abbrechen();
        MsgBox(QStringLiteral("Es wurden %1 gedruckt.").arg(gedruckt ? seiten : 0), vbInformation);
    };

    Einsatzliste::Daten daten;
    QList<Iniabschnitt> spiele;
    // Both readings form one step: passing over a failure of either returns, so spiele has its
    // sections when it is used below.
    switch (Schritt([&] {
        daten = Einsatzliste::Lesen(OffeneDatenbank(), züchterID, nurJungtauben);
        spiele = ProgrammIni.Abschnitte({Geldspielabschnitt(1), Geldspielabschnitt(2)});
    })) {
    case Ausgang::Abgebrochen:
        return abbrechen();
    case Ausgang::Übergangen: // nothing was read: there is nothing to print
        return;
    case Ausgang::Erledigt:
        break;
    }
    if (daten.tauben.isEmpty()) {
        MsgBox(QStringLiteral("Keine Tauben gefunden!"), vbInformation);
        return;
    }

    qint16 exemplare = 0;
    // If this fails and is passed over, exemplare keeps its 0 and the next test ends the command.
    if (Schritt([&] {
            exemplare = AlsInteger(
                FührendeZahl(InputBox(QStringLiteral("Geben Sie die Anzahl der Exemplare ein:"),
                                      QStringLiteral("Exemplare"), QStringLiteral("1"))));
        }) == Ausgang::Abgebrochen)
        return abbrechen();
    // A negative number gets past this test: the warning appears and the printer is opened and
    // closed, but the copy loop does not run.
    if (exemplare == 0)
        return;
    if (MsgBox(Warnung, vbYesNo | vbExclamation) != vbYes)
        return;

    drucker = RohdruckerAusEinstellungen();
    if (!drucker)
        return;
    if (Schritt([&] { drucker->Öffnen(); }) == Ausgang::Abgebrochen)
        return abbrechen();
    const QList<Einsatzliste::Schritt> exemplar =
        Einsatzliste::Exemplar(daten, spiele.at(0), spiele.at(1));
    // Runs on over all copies. One pigeon makes 7 + 45 + 1 = 53 writes, so the second copy starts
    // with 54.
    int nummer = 0;
    for (int kopie = 1; kopie <= exemplare; ++kopie) {
        for (const Einsatzliste::Schritt& schritt : exemplar) {
            ++nummer;
            if (Schritt([&] {
                    Eingriff(QStringLiteral("Einsatzliste schreiben"), QString::number(nummer));
                    drucker->Schreiben(schritt.bytes);
                }) == Ausgang::Abgebrochen)
                return abbrechen();
            // Counted after the write, also when its failure was passed over. Two copies of 61
            // pigeons make 4 pages.
            if (schritt.seiteBegonnen)
                ++seiten;
        }
    }
    if (Schritt([&] { drucker->Schließen(); }) == Ausgang::Abgebrochen)
        return abbrechen();
    MsgBox(QStringLiteral("Es wurden %1 Seiten gedruckt.").arg(seiten), vbInformation);
}
