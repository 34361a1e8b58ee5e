#include "Rueckholangebot.h"

#include "Fehler.h"
#include "MsgBox.h"

#include <exception>

namespace {

// "Die Datenbank ist wahrscheinlich beschädigt." + line break + the damage (the description of
// the 3049) + line break + "Wollen Sie die Daten der letzten Datensicherung zurückholen?",
// Yes/No with the stop icon; true for Yes.
bool anbieten(const QString& schaden)
{
    return MsgBox(QStringLiteral("Die Datenbank ist wahrscheinlich beschädigt.\n%1\nWollen Sie "
                                 "die Daten der letzten Datensicherung zurückholen?")
                      .arg(schaden),
                  vbYesNo | vbCritical) == vbYes;
}

} // namespace

namespace Rückholangebot {

bool Ausführen(const std::function<bool()>& befehl, const Aufruf& aufruf)
{
    int fragen = 0;
    for (;;) {
        long nummer = 0;
        QString beschreibung;
        try {
            return befehl();
        } catch (const Fehler& fehler) {
            nummer = fehler.Nummer();
            beschreibung = fehler.Beschreibung();
        } catch (const std::exception& fehler) {
            beschreibung = QString::fromUtf8(fehler.what());
        }
        if (aufruf.beendet())
            return false;
        // Counted, so that a restore that brings back nothing readable (no backup at hand,
        // Enter held down) cannot go round for ever.
        if (nummer == Fehlernummer::KeineDatenbank && fragen < HöchsteFragen) {
            ++fragen;
            if (anbieten(beschreibung)) {
                aufruf.zurückholen();
                if (aufruf.beendet())
                    return false;
                continue;
            }
            if (!aufruf.meldungNachNein)
                return false;
        }
        Startfehler_anzeigen(nummer, beschreibung);
        return false;
    }
}

void Startfehler_anzeigen(long nummer, const QString& beschreibung)
{
    MsgBox(QStringLiteral("Fehler %1 ist beim Programmstart aufgetreten!\n%2")
               .arg(nummer)
               .arg(beschreibung),
           vbOKOnly | vbExclamation);
}

} // namespace Rückholangebot
