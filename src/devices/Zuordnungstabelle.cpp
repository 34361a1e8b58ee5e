/*
 * Builds the pigeon-to-ring table of one fancier from his database rows and sends it to the
 * control unit. Zuordnungstabelle_schreiben first recognises a unit; TabelleSenden then turns the
 * rows into entries, joins them into one block and passes it to ZuordnungenSenden, where
 * Übertragen checks version and owner before the send. The block goes out only after every row has
 * given an entry, so a bad ring leaves the unit's table untouched. Both outer functions hold a
 * Portschluss and show run-time errors, so the steps inside them simply return or throw.
 */
#include "Zuordnungstabelle.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehleranzeige.h"
#include "Geraetebefehl.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Ringliste.h"
#include "Ringnummern.h"
#include "Texthelfer.h"
#include "Zuechterdaten.h"

using namespace Plova;

namespace {

// Pads but does not cut: 42 in 4 places gives "0042", while 12345 stays "12345" and moves what
// follows it by one place.
QByteArray Ziffern(qint64 zahl, int stellen)
{
    return QByteArray::number(zahl).rightJustified(stellen, '0');
}

const QByteArray KeinRing = QByteArrayLiteral("FFFFFFFF");

void Melden(const QString& text)
{
    MsgBox(text, vbExclamation);
}

// The version, the owner and the block, each with its messages; the caller closes the port.
void Übertragen(const QByteArray& züchternummer, const QByteArray& block,
                Plovaverbindung& verbindung)
{
    {
        // Lives only for the version query. It is released by hand before the refusal is shown,
        // and otherwise ends with this block, before the owner step begins.
        Sanduhr sanduhr;
        if (const auto mangel = Versionsmangel(verbindung.PlovaBefehl(BefehlVersion))) {
            sanduhr.Freigeben();
            MsgBox(*mangel, vbCritical);
            return;
        }
    }
    // The owner is read before anything is written. When BesitzerAuswerten yields nothing, the
    // transfer ends without a further message from here.
    QByteArray antwort = BefehlImSchritt(verbindung, BefehlZuechternummer, Besitzerabfrage);
    const auto gespeichert = BesitzerAuswerten(antwort);
    if (!gespeichert)
        return;
    const QString wiederholen = QStringLiteral("\nwiederholen Sie dann den Vorgang.");
    if (gespeichert->leer) {
        Melden(QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!\n"
                              "Schreiben Sie erst Züchterdaten ins Bediengerät und") +
               wiederholen);
        return;
    }
    // A byte comparison, so both sides need the zero-padded form of Züchternummernfeld: regional
    // number 12, association 3, club 4 and fancier 5 compare as "00120304005".
    if (gespeichert->nummer != züchternummer) {
        Melden(QStringLiteral("Das angeschlossene Bediengerät gehört\ndem Züchter %1 .\n"
                              "Schreiben Sie evtl. erst die Züchterdaten ins Bediengerät und")
                   .arg(Nummerngruppen(gespeichert->nummer)) +
               wiederholen);
        return;
    }
    {
        // The inner block ends this step before the reply is judged, so no result message opens
        // while it is still alive.
        const Geräteschritt schritt(QStringLiteral("Zuordnungen werden gesendet...  "));
        // The unit acknowledges every character of the frame, the command byte included: so
        // many make 100 per cent (a count of entries would run the panel far past 100).
        antwort = verbindung.PlovaBefehlDaten(BefehlZuordnungenSenden, block,
                                              static_cast<int>(block.size()) + 1);
    }
    // Only the success message depends on ZTSchreibenMarke; an error or a time-out is reported
    // during the combined write as well.
    switch (AntwortEinordnen(antwort)) {
    case Antwortart::Fehler:
        Melden(QStringLiteral("Beim Senden der Zuordnungstabelle ist ein Fehler aufgetreten!"));
        break;
    case Antwortart::Zeitüberschreitung:
        Melden(QStringLiteral("Zeitüberschreitung beim Senden der Zuordnungstabelle!\n"
                              "Entweder muß das Bediengerät gelöscht werden,\n"
                              "oder es besteht keine Verbindung."));
        break;
    case Antwortart::Leer:
        break;
    case Antwortart::Erfolg:
        if (ZTSchreibenMarke.isEmpty())
            MsgBox(QStringLiteral("Zuordnungen wurden gesendet."), vbInformation);
        break;
    }
}

// The pigeons read, checked and built into the block, which is sent with the fancier's number.
// False when it ended before the send (too many pigeons, the empty table declined, a ring that
// cannot be written, a number that does not fit).
bool TabelleSenden(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben,
                   Plovaverbindung& verbindung)
{
    // The sort order is also the order on the wire, because entries are appended row by row.
    const QString sql =
        nurJungtauben
            ? QStringLiteral("SELECT * FROM Tauben WHERE Jahrgang=AktuellerJahrgang() "
                             "AND ZüchterID=? ORDER BY Land,LfdNr")
            : QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=? ORDER BY Land,LfdNr");
    Datensatzgruppe tauben = db.Abfrage(sql, {züchterID});
    // Counted before any entry is built.
    const int anzahl = tauben.Anzahl();
    // Exactly 1000 pigeons pass, 1001 are refused. The message spells the limit out, so it has to
    // change together with MaxZuordnungen.
    if (anzahl > MaxZuordnungen) {
        Melden(QStringLiteral("Die Anzahl der Zuordnungen ist zu groß (%1 Tauben) !\n"
                              "Es können maximal 1000 Tauben pro Gerät geschrieben werden.")
                   .arg(anzahl));
        return false;
    }
    QList<QByteArray> einträge;
    if (anzahl == 0) {
        // The second button is the default, so pressing Enter declines. After a Yes the entry list
        // stays empty and Zuordnungsblock turns it into a lone EOT.
        const int antwort = MsgBox(QStringLiteral("In Stammdaten sind keine Tauben vorhanden!\n"
                                                  "Wollen Sie die Zuordnungstabelle löschen?"),
                                   vbYesNo | vbCritical | vbDefaultButton2);
        if (antwort != vbYes)
            return false;
    } else {
        Sanduhr sanduhr;
        for (tauben.ZumErsten(); !tauben.Ende(); tauben.ZumNächsten()) {
            auto eintrag = Zuordnungseintrag(tauben);
            // One ring that cannot be written stops the whole table, and the message names that
            // pigeon; the entries built so far are dropped.
            if (!eintrag) {
                sanduhr.Freigeben();
                Melden(QStringLiteral("Bei der Taube %1 darf die laufende Nummer maximal 7 "
                                      "Stellen lang sein!\nÄndern Sie die Nummer und "
                                      "wiederholen Sie dann den Vorgang!")
                           .arg(RingnummerText(tauben)));
                return false;
            }
            einträge.append(*eintrag);
        }
    }
    const Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {züchterID});
    // Built by the same function as the number in the fancier's data, which is what makes the
    // owner comparison in Übertragen meaningful.
    const auto nummer = Züchternummernfeld(züchter);
    if (!nummer) {
        Melden(ZüchternummerPasstNicht);
        return false;
    }
    ZuordnungenSenden(*nummer, Zuordnungsblock(einträge), verbindung);
    // True means only that the send was tried: ZuordnungenSenden reports its failures itself and
    // returns nothing, so the ring list can follow a failed send too.
    return true;
}

// The one-time ring list the fancier asked for, printed for him and no one else.
void RinglisteNachholen(Datenbankverbindung& db, qint32 züchterID)
{
    Datensatzgruppe züchter = db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"),
                                         {züchterID}, Zugriff::Ändern);
    // The end test comes first, so no field is read when the fancier has no row.
    if (züchter.Ende() || !züchter.Wert("ZuordPrint").toBool())
        return;
    {
        const Statustext status(QStringLiteral("Zuordnungsliste wird gedruckt..."));
        Ringliste::Drucken(db, züchterID, Zweispaltenliste::Taubenauswahl::AlleTauben);
    }
    // Reset only after printing has returned. If Drucken throws, ZuordPrint stays set and the list
    // is due again at the next write.
    züchter.Bearbeiten();
    züchter.Setzen("ZuordPrint", false);
    züchter.Speichern();
}

} // namespace

std::optional<QByteArray> Zuordnungseintrag(const Feldzugriff& taube)
{
    // Trimmed before its length is taken, because the number of OEM bytes left selects the layout
    // below.
    const QByteArray land =
        Codepage::AlsOem(NullZuLeer(taube.Wert(QStringLiteral("Land"))).trimmed());
    // A Null converts to 0, so a pigeon without a federation takes the layouts for `Verband` 0.
    const qint64 verband = taube.Wert(QStringLiteral("Verband")).toLongLong();
    const qint64 jahrgang = taube.Wert(QStringLiteral("Jahrgang")).toLongLong();
    const qint64 lfdNr = taube.Wert(QStringLiteral("LfdNr")).toLongLong();
    // With `Jahrgang` 5 and `LfdNr` 42, "B" without a federation gives "B0500000042" and "DE"
    // gives "DE050000042", both 11 characters; "DE" with `Verband` 123 gives "DE0123050042".
    QByteArray eintrag = land;
    if (verband != 0)
        eintrag += Ziffern(verband, 4) + Ziffern(jahrgang, 2) + Ziffern(lfdNr, 4);
    else if (land.size() == 1)
        eintrag += Ziffern(jahrgang, 2) + Ziffern(lfdNr, 8);
    else if (land.size() == 2 && lfdNr > 9999999)
        return std::nullopt;
    else
        eintrag += Ziffern(jahrgang, 2) + Ziffern(lfdNr, 7);

    // A cock's sex is stored as nothing: one blank keeps the unit's fixed places.
    const QByteArray geschlecht =
        Codepage::AlsOem(taube.Wert(QStringLiteral("Geschlecht")).toString());
    eintrag += geschlecht.isEmpty() ? QByteArray(" ") : geschlecht;

    const QString ering = taube.Wert(QStringLiteral("ERing")).toString();
    // A ring beginning "40" is treated like a missing one. Others are cut to eight characters:
    // "1A2B3C4D55" goes out as "1A2B3C4D".
    const bool ohneRing = ering.isEmpty() || ering.startsWith(QLatin1String("40"));
    eintrag += ohneRing ? KeinRing : Codepage::AlsOem(ering.left(8));
    return eintrag;
}

QByteArray Zuordnungsblock(const QList<QByteArray>& einträge)
{
    QByteArray block;
    for (const QByteArray& eintrag : einträge)
        block += eintrag + TAB;
    if (block.isEmpty())
        return QByteArray(1, EOT);
    // Overwrites the last TAB, so two entries A and B become A TAB B EOT. The return above keeps
    // back() from being called on an empty array.
    block.back() = EOT;
    return block;
}

void ZuordnungenSenden(const QByteArray& züchternummer, const QByteArray& block,
                       Plovaverbindung& verbindung)
{
    // In direct mode the connection dialog left the port open.
    if (!Kommunikation::Lesen().direktmodus && !verbindung.PlovaPortOeffnen())
        return;
    try {
        // Created only once the port is open. Because it stands inside the try block, it is
        // destroyed before the handler shows the error.
        const Portschluss schluss(verbindung);
        Übertragen(züchternummer, block, verbindung);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}

bool Zuordnungstabelle_schreiben(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben,
                                 bool kestrum, Plovaverbindung& verbindung)
{
    // Declared outside the try block so that an error after recognition still returns true, while
    // one during recognition returns false.
    bool erkannt = false;
    try {
        // In direct mode this guard covers the port from recognition to the send. The guard in
        // ZuordnungenSenden ends first, so closing has to tolerate being repeated.
        const Portschluss schluss(verbindung);
        if (!PlovaErkennen(verbindung))
            return false;
        erkannt = true;
        // Without direct mode the send opens the port anew.
        if (!Kommunikation::Lesen().direktmodus)
            verbindung.PortSchließen();
        // Whatever the write's outcome, once it was tried.
        if (TabelleSenden(db, züchterID, nurJungtauben, verbindung) && !kestrum)
            RinglisteNachholen(db, züchterID);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
    return erkannt;
}
