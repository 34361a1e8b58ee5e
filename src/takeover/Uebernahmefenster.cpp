/*
 * Shows the take-over's messages and questions as message boxes and turns the button pressed into
 * the answer the run works with; the three kinds of box all pass through Kasten, which a derived
 * window overrides to show them elsewhere.
 */
#include "Uebernahmefenster.h"

#include "Bedienzeichen.h"
#include "Druckerdienst.h"
#include "MsgBox.h"

void Meldungsfenster::Beschäftigt(bool an)
{
    // The take-over's guard (Beschäftigung) pairs on with off however the run ends.
    Mauszeiger(an ? 11 : 0);
}

void Meldungsfenster::Meldung(const QString& text, int symbol)
{
    Kasten(text, vbOKOnly | symbol, {});
}

bool Meldungsfenster::Geheimzahlfrage(const QString& titel, const QString& text)
{
    return Kasten(text, vbYesNo | vbCritical, titel) == vbYes;
}

Fehlerantwort Meldungsfenster::Fehlerfrage(const QString& text, bool dreiAntworten)
{
    if (!dreiAntworten) {
        Kasten(text, vbOKOnly | vbExclamation, {});
        return Fehlerantwort::Abbrechen;
    }
    switch (Kasten(text, vbAbortRetryIgnore | vbExclamation, {})) {
    case vbRetry:
        return Fehlerantwort::Wiederholen;
    case vbIgnore:
        return Fehlerantwort::Ignorieren;
    // Covers vbAbort and whatever else Kasten may return, so an answer that is neither Retry nor
    // Ignore ends the run.
    default:
        return Fehlerantwort::Abbrechen;
    }
}

bool Meldungsfenster::DruckerBereit(Drucker& drucker)
{
    return Druckerdienst::DruckerPrüfen(drucker);
}

int Meldungsfenster::Kasten(const QString& text, int stil, const QString& titel)
{
    return MsgBox(text, stil, titel);
}
