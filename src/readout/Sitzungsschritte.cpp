/*
 * Provides the timed wait and the terminal probe, which shows its progress while the reply is
 * still coming in and evaluates it only once the port is closed.
 */
#include "Sitzungsschritte.h"

#include "Bedienzeichen.h"
#include "Echtzeitlauf.h"
#include "Leseanzeige.h"
#include "Taurisverbindung.h"
#include "Terminalblock.h"
#include "Terminallesen.h"
#include "Zeitdienst.h"

#include <QElapsedTimer>

void Lesepause(int millisekunden, const std::function<bool()>& angehalten)
{
    QElapsedTimer uhr;
    uhr.start();
    const qint64 grenze = Zeitdienst::Dauer(millisekunden);
    // `<=` makes the pause last longer than the limit, and the stop is asked before each short
    // wait, so a session already stopped does not wait at all.
    while (uhr.elapsed() <= grenze && !angehalten())
        Warten(10, true);
}

void Terminalprobe(Datenbankverbindung& db, Leseanzeige& anzeige, qsizetype sichtbarAb,
                   bool ältereVersion, bool echtzeit)
{
    bool gezeigt = false;
    const QByteArray antwort = TaurisAbfrage(TaurisAuslesen, false, [&](const QByteArray& bisher) {
        // The callback gets the whole reply so far, again and again; `gezeigt` keeps the display
        // from being redrawn each time.
        if (bisher.size() < sichtbarAb || gezeigt)
            return;
        gezeigt = true;
        Mauszeiger(11);
        anzeige.VerbindungZeigen(Leseanzeige::Verbindung::TerminalLiest);
        anzeige.StatusSetzen(Echtzeitlauf::Terminalstatus(bisher));
        anzeige.Neuzeichnen();
    });
    Mauszeiger(0);
    TaurisPortSchließen();
    if (!antwort.isEmpty())
        Terminallesen::TaurisTerminal_auslesen(db, antwort, ältereVersion, anzeige, echtzeit);
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::NachTerminal);
    anzeige.StatusSetzen(QStringLiteral("Warte auf Verbindung..."));
    anzeige.Neuzeichnen();
}
