/*
 * Stages one terminal's reply as a new row of `TaurisDaten`. TaurisTerminal_auslesen is only the
 * outer guard: Lesen does the work in one pass, from the check of the block through the search for
 * the fancier and the duplicate test to the insert, the log and the closing message. Refusals show
 * a message and return early, while failures are thrown and become a message in the guard. The
 * fancier's id travels through an out parameter, not a return value, so that it survives an
 * exception thrown after he was found.
 */
#include "Terminallesen.h"

#include "Ausleseprotokoll.h"
#include "Bediengeraetlesen.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Leseanzeige.h"
#include "Lesestand.h"
#include "Terminalblock.h"
#include "Texthelfer.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"

namespace Terminallesen {

namespace {

// `gefunden` takes the fancier as soon as the header has named him.
void Lesen(Datenbankverbindung& db, const QByteArray& antwort, bool ältereVersion, bool echtzeit,
           Leseanzeige& anzeige, std::optional<qint32>& gefunden)
{
    // Must stay first: the result of AuslesungLesen is dereferenced below without a test, so only
    // a block found Gültig may pass.
    const Blockbefund befund = AuslesungPrüfen(antwort, ältereVersion);
    if (befund != Blockbefund::Gültig) {
        // Ignorieren ends the read silently; the other findings tell the user why.
        if (befund != Blockbefund::Ignorieren)
            anzeige.Meldung(Befundmeldung(befund), vbExclamation);
        return;
    }
    // One instant serves the parser's date and both log columns, so they cannot fall on different
    // days.
    const QDateTime jetzt = Zeitdienst::Jetzt();
    const Auslesung auslesung = *AuslesungLesen(antwort, ältereVersion, jetzt.date());
    const Terminalbesitzer& b = auslesung.kopf.besitzer;
    const auto züchter = Bediengeraetlesen::ZüchterSuchen(db, b.kv, b.rv, b.verein, b.zNr);
    if (!züchter) {
        Bediengeraetlesen::ZüchterFehltMelden(anzeige, Besitzernummer(b));
        return;
    }
    const qint32 id = züchter->id;
    // Set before the first step that can still fail, so the caller learns the fancier even then.
    gefunden = id;
    const QString züchtertext = Züchtertext(züchter->kv, züchter->rv, züchter->vnr, züchter->znr);
    // Without rows for this fancier Max gives NULL, which reads as 0, so his first block gets
    // number 1.
    const qint64 uhrNr =
        db.Einzelwert(QStringLiteral("SELECT Max(UhrNr) FROM TaurisDaten WHERE ZüchterID=?"), {id})
            .toLongLong() +
        1;
    // 255 is the highest number accepted; a fancier whose highest is 255 would get 256 and ends
    // here, before anything is written.
    if (uhrNr > 255)
        throw Fehler(Fehlernummer::Überlauf);

    // Normal again before every message, and on the way out of an error.
    Sanduhr sanduhr;
    anzeige.BalkenZeigen(true);
    anzeige.BalkenSetzen(0);
    const Terminalsatzvariante variante = Satzvariante(ältereVersion);
    // The records are already parsed; this loop only moves the bar, by the offset at which each
    // record starts in the reply.
    for (qsizetype k = 0; k < auslesung.sätze.size(); ++k)
        anzeige.BalkenSetzen(
            static_cast<int>((TerminalkopfLänge + k * variante.länge) * 99 / (antwort.size() - 1)));
    // Called before the messages of both regular endings. An exception skips it; the bar is then
    // put away by the catch in TaurisTerminal_auslesen.
    const auto beenden = [&] {
        anzeige.BalkenSetzen(0);
        anzeige.BalkenZeigen(false);
        sanduhr.Freigeben();
    };
    // The block as bytes against the stored bytes: no text collation may call two blocks equal.
    if (!db.Einzelwert(QStringLiteral("SELECT 1 FROM TaurisDaten WHERE Taubenflugdaten=? "
                                      "AND FlugIDs=? LIMIT 1"),
                       {auslesung.flugdaten, auslesung.flugIDs})
             .isNull()) {
        beenden();
        anzeige.Meldung(QStringLiteral("Flugdaten des Terminals wurden bereits ausgelesen!"),
                        vbExclamation);
        return;
    }
    // The values are bound by position, so their order must match the column list.
    db.Ausführen(QStringLiteral("INSERT INTO TaurisDaten (ZüchterID,UhrNr,Gestellt,Kontrolle,"
                                "Kontrollschlag,Taubenflugdaten,FlugIDs,Gesetzt,Konstatiert,"
                                "Version) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                 {id, uhrNr, auslesung.kopf.gestellt, auslesung.kopf.kontrolle,
                  auslesung.kopf.kontrollschlag, auslesung.flugdaten, auslesung.flugIDs,
                  auslesung.kopf.gesetzt, auslesung.konstatiert, variante.version});
    AusleseProtokoll_schreiben(db, jetzt.toString(QStringLiteral("dd.MM.yyyy")),
                               jetzt.toString(QStringLiteral("hh:mm:ss")), züchtertext, 0, 0, false,
                               false);
    beenden();
    anzeige.ZaehlerAnzeigen(id);
    anzeige.Meldung(QStringLiteral("Terminal von ") + ZuechterNummerText(db, id, true) +
                        (echtzeit ? QStringLiteral(" wurde ausgelesen. Bitte nächstes anschließen.")
                                  : QStringLiteral(" wurde erfolgreich ausgelesen.")),
                    vbInformation);
    // The time is taken afresh here, after the closing message, and is not the `jetzt` of the
    // start.
    Lesestand::LetztesAuslesenSchreiben(Zeitdienst::Jetzt());
}

} // namespace

// The numbers 12, 3, 4 and 56 give "012 03 04 056".
QString Besitzernummer(const Terminalbesitzer& besitzer)
{
    return MitNullen(besitzer.kv, 3) + u' ' + MitNullen(besitzer.rv, 2) + u' ' +
           MitNullen(besitzer.verein, 2) + u' ' + MitNullen(besitzer.zNr, 3);
}

std::optional<qint32> TaurisTerminal_auslesen(Datenbankverbindung& db, const QByteArray& antwort,
                                              bool ältereVersion, Leseanzeige& anzeige,
                                              bool echtzeit)
{
    std::optional<qint32> gefunden;
    try {
        Lesen(db, antwort, ältereVersion, echtzeit, anzeige, gefunden);
    } catch (const std::exception& fehler) {
        anzeige.BalkenZeigen(false);
        Bediengeraetlesen::FehlerfalleMelden(anzeige, fehler);
    }
    return gefunden;
}

} // namespace Terminallesen
