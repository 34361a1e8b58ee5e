/*
 * Reads one operating unit over the given connection and stages its flight data for one fancier.
 * PlovaBG_auslesen runs a Leser through a chain of steps: version, clock, owner, clock times,
 * flight data; with a line number set, the two clock steps drop out. A step that returns false
 * ends the read-out. What the steps learn is kept in m_gerät, and the owner must be found before
 * rows are written, since his ID keys them. After staging, the rings are checked against Tauben,
 * and a mismatch leads to a rebuild of the allocation table from the unit.
 */
#include "Bediengeraetlesen.h"

#include "Ausleseprotokoll.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fehlernummern.h"
#include "Flugdatensaetze.h"
#include "Geraetebefehl.h"
#include "Leseanzeige.h"
#include "Lesestand.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Ringliste.h"
#include "Tabellenrekonstruktion.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"
#include "Zwischendaten.h"

namespace Bediengeraetlesen {

namespace {

// The status condition shared by the checks and the delete on PlovaDaten; `raute` decides whether
// "#" rows count. The column is unqualified, so it must stay unambiguous in the query that joins
// Tauben.
QString StagingStatus(bool raute)
{
    return raute ? QStringLiteral("Status IN ('*','!','#','V')")
                 : QStringLiteral("Status IN ('*','!','V')");
}

// The two-line reader's messages name the line.
QString Leitungsvorsatz(std::optional<int> leitung)
{
    return leitung ? QStringLiteral("Leitung %1:\n").arg(*leitung) : QString();
}

// A staged ring that is no electronic ring of the fancier's pigeons. NOT EXISTS, because a
// pigeon without an electronic ring (Null) would make NOT IN find nothing.
const QString FremderRing =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM Tauben WHERE Tauben.ZüchterID=PlovaDaten.ZüchterID "
                   "AND Tauben.ERing=PlovaDaten.Ring)");

// The rebuild offered again until it succeeds or the user cancels; cancelling drops the
// fancier's staged rows. A success is told and his ring list printed.
void Rekonstruieren(Datenbankverbindung& db, Leseanzeige& anzeige, qint32 id,
                    const std::function<Tabellenrekonstruktion::Ergebnis()>& versuch,
                    std::optional<int> leitung)
{
    // Each pass calls `versuch` again. Only the outcome Fehler gets past the switch to the
    // question, and only Retry there starts another pass.
    while (true) {
        Tabellenrekonstruktion::Ergebnis ergebnis;
        {
            // The inner block limits `rahmen` to the attempt itself, so it is gone before a
            // message or question appears.
            const Leserahmen rahmen(anzeige,
                                    QStringLiteral("Zuordnungstabelle wird rekonstruiert..."));
            ergebnis = versuch();
        }
        switch (ergebnis.ausgang) {
        case Tabellenrekonstruktion::Ausgang::Rekonstruiert:
            anzeige.Meldung(
                QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\n"
                               "Laut Reiseordnung muß die Zuordnungstabelle jetzt "
                               "ausgedruckt werden.\n"
                               "Bereiten Sie den Drucker für den Druckvorgang vor, und "
                               "klicken Sie dann auf <OK>. "),
                vbExclamation);
            Ringliste::Drucken(db, id, Zweispaltenliste::Taubenauswahl::AlleTauben);
            return;
        // Nothing is told here and the staged rows stay; the second check in Zuordnung_abgleichen
        // then decides about them.
        case Tabellenrekonstruktion::Ausgang::Leer:
            return;
        case Tabellenrekonstruktion::Ausgang::Fehler:
            break;
        }
        // The two-line reader's question keeps its own wording ("wenden").
        if (anzeige.Meldung(Leitungsvorsatz(leitung) + ergebnis.text +
                                QStringLiteral("\nEs wird empfohlen, den Vorgang zu "
                                               "wiederholen.\nWenn Sie jetzt <Abbrechen> "
                                               "wählen,\n") +
                                (leitung ? QStringLiteral("wenden") : QStringLiteral("werden")) +
                                QStringLiteral(" keine Flugdaten von dem Züchter übernommen!"),
                            vbRetryCancel | vbExclamation) != vbRetry) {
            // Takes all staged rows of the fancier whatever their Status, unlike
            // FremdeRingeLöschen, which takes only those with a foreign ring.
            db.Ausführen(QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=?"), {id});
            return;
        }
    }
}

// A block DDMMYYYYHHNNSS as the staged text; anything else, fourteen zeros among it, is no
// date and time: the error trap.
QString Uhrzeittext(const QByteArray& block)
{
    // "24052023143005" splits into "24052023" and "143005", which is 24.05.2023 14:30:05.
    const QDate datum =
        QDate::fromString(QString::fromLatin1(block.left(8)), QStringLiteral("ddMMyyyy"));
    const QTime zeit =
        QTime::fromString(QString::fromLatin1(block.mid(8)), QStringLiteral("hhmmss"));
    const bool ziffern =
        std::all_of(block.begin(), block.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Length and digits are tested apart from the parsing, so the result does not hinge on how
    // leniently QDate and QTime read. Fourteen zeros pass both tests and fail on the date, as
    // there is no day 0.
    if (block.size() != 14 || !ziffern || !datum.isValid() || !zeit.isValid())
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return Zwischendaten::Uhrtext(QDateTime(datum, zeit));
}

// What a unit told in the first steps.
struct Gerät
{
    // Stays false when the version request was answered with an error; the read-out then goes on
    // with `version` as constructed, and the staging is told so.
    bool versionBekannt = false;
    Plovaantworten::Versionsantwort version;
    QString uhr; // "dd.mm.yyyy hh:nn:ss" as the unit sent it
    // PC time taken right after the unit's clock answer; Uhrvergleich gets both.
    QDateTime pc;
    qint32 züchterID = 0; // 0 until the owner step has found him
    QString züchtertext;  // for the read-out log
};

// One read-out of one unit. An object serves for a single Auslesen(), since m_gerät is not reset.
// Whether a line number was given fixes m_basis at construction, and that selects the shorter
// path, the message wording and the device kind passed to the staging. Database, connection,
// display and clock reference are held by reference and must outlive the object.
class Leser
{
public:
    Leser(Datenbankverbindung& db, Plovaverbindung& verbindung, Leseanzeige& anzeige,
          Uhrreferenz& referenz, const Optionen& optionen)
        : m_db(db), m_verbindung(verbindung), m_anzeige(anzeige), m_referenz(referenz),
          m_optionen(optionen), m_basis(optionen.leitung.has_value()),
          m_vorsatz(Leitungsvorsatz(optionen.leitung))
    {
    }

    // The chains stop at the first step that returns false, so a later step can count on the
    // earlier ones: UhrenzeitenSpeichern and FlugdatenLesen both need the owner's ID. An exception
    // from a step passes through to PlovaBG_auslesen.
    void Auslesen()
    {
        if (m_basis) {
            if (VersionLesen() && BesitzerLesen())
                FlugdatenLesen();
            return;
        }
        if (!VersionLesen() || !UhrLesen() || !BesitzerLesen() || !UhrenzeitenSpeichern())
            return;
        FlugdatenLesen();
    }

    // The unit's fancier, once the owner step has found him.
    std::optional<qint32> Gefunden() const
    {
        return m_gerät.züchterID != 0 ? std::optional(m_gerät.züchterID) : std::nullopt;
    }

private:
    void Melden(const QString& text, int stil = vbExclamation) { m_anzeige.Meldung(text, stil); }
    // A message that names the line on the two-line reader.
    void LeitungMelden(const QString& text, int stil = vbExclamation)
    {
        Melden(m_vorsatz + text, stil);
    }
    // The two-line reader's texts put a blank before the closing "!".
    QString Ausruf() const { return m_basis ? QStringLiteral(" !") : QStringLiteral("!"); }

    bool Beurteilen(const QByteArray& antwort, const QString& fehler, const QString& zeit)
    {
        return AntwortBeurteilen(m_anzeige, antwort, fehler, zeit, m_vorsatz);
    }

    // Sends one command; `rahmen` lives until the answer is there, so the status covers the whole
    // wait.
    QByteArray Befehl(quint8 befehl, const QString& status)
    {
        const Leserahmen rahmen(m_anzeige, status);
        return m_verbindung.PlovaBefehl(befehl);
    }

    // True in two cases: the version was recognised, or the unit answered with an error and is
    // read without one. A timeout, an empty answer or an unrecognised version ends the read-out,
    // the empty answer without a message from here.
    bool VersionLesen()
    {
        QByteArray antwort;
        {
            const Leserahmen rahmen(m_anzeige,
                                    QStringLiteral("Version des Plova-BGs wird gelesen..."));
            antwort = m_basis ? m_verbindung.PlovaBefehl(Plova::BefehlVersion2)
                              : Plovaantworten::VersionAbfragen(m_verbindung);
        }
        switch (AntwortEinordnen(antwort)) {
        case Antwortart::Fehler:
            return true; // read all the same, as a unit that told no version
        case Antwortart::Zeitüberschreitung:
            LeitungMelden(QStringLiteral("Zeitüberschreitung bei Versionsabfrage") + Ausruf() +
                          Plovaverbindung::PrüfenBG);
            return false;
        case Antwortart::Leer:
            return false;
        case Antwortart::Erfolg:
            break;
        }
        m_gerät.version = Plovaantworten::VersionsantwortLesen(antwort);
        if (!m_gerät.version.erkannt) {
            LeitungMelden(QStringLiteral("Unbekannte Version von Bediengerät") + Ausruf() +
                          QStringLiteral("\nGerät kann nicht ausgelesen werden."));
            return false;
        }
        m_gerät.versionBekannt = true;
        return true;
    }

    // The unit's clock comes out of the connection answer rather than from a command of its own.
    // Date and time are joined with one blank to the text that Uhrvergleich takes later. An empty
    // answer ends the read-out without a message from here.
    bool UhrLesen()
    {
        QByteArray achtzehn;
        {
            const Leserahmen rahmen(m_anzeige,
                                    QStringLiteral("Uhrzeit des Plova-BGs wird gelesen..."));
            achtzehn = m_verbindung.PlovaVerbinden(false);
            // Taken before any parsing, because a delay here would count as a difference between
            // the two clocks.
            m_gerät.pc = Zeitdienst::Jetzt();
        }
        if (achtzehn.isEmpty())
            return false;
        const auto uhr = Plovaantworten::VerbindungsantwortLesen(achtzehn);
        m_gerät.uhr = QString::fromLatin1(uhr.datum + ' ' + uhr.uhrzeit);
        return true;
    }

    bool BesitzerLesen()
    {
        const QByteArray antwort =
            Befehl(Plova::BefehlZuechternummer, QStringLiteral("Zuchternummer wird gelesen..."));
        if (!Beurteilen(antwort,
                        QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"),
                        QStringLiteral("Zeitüberschreitung beim Lesen der Züchternummer!")))
            return false;
        // Leaves out the first and the last byte: an answer of 13 bytes gives 11 places.
        const QByteArray daten = antwort.mid(1, antwort.size() - 2);
        const auto zahl = [&](qsizetype von, qsizetype länge) {
            return Plovaantworten::ZahlLesen(daten.mid(von, länge));
        };
        // The places are KV (4), RV (2), club (2) and ZNr (3): 01230405678 falls into 0123, 04, 05
        // and 678. The last group is counted from the end.
        const auto züchter = ZüchterSuchen(m_db, zahl(0, 4), zahl(4, 2), zahl(6, 2),
                                           Plovaantworten::ZahlLesen(daten.right(3)));
        if (!züchter) {
            // Eleven zero bytes, not the digit "0", stand for a unit without an owner. They are
            // looked at only after the search has found nobody, to choose the message.
            if (daten == QByteArray(11, '\0'))
                LeitungMelden(
                    QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!"));
            else
                ZüchterFehltMelden(m_anzeige, Nummernmuster(daten), m_vorsatz);
            return false;
        }
        // From here on Gefunden() reports the fancier, even if a later step ends the read-out.
        m_gerät.züchterID = züchter->id;
        m_gerät.züchtertext = Züchtertext(züchter->kv, züchter->rv, züchter->vnr, züchter->znr);
        return true;
    }

    // True without asking the unit when its version has no clock times, false when the control
    // strike is absent. An answer that cannot be read is thrown and ends in the catch of
    // PlovaBG_auslesen.
    bool UhrenzeitenSpeichern()
    {
        if (!m_gerät.version.mitUhrenzeiten)
            return true;
        const auto uhren =
            Plovaantworten::UhrenzeitenLesen(m_verbindung.PlovaBefehl(Plova::BefehlUhrenzeiten));
        if (!uhren)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        if (uhren->ohneKontrollschlag) {
            // A box in the real-time window too: the unit must be struck before it is read.
            MsgBox(QStringLiteral("Fehler: Keine Abschlagzeit im Gerät vorhanden."), vbCritical);
            return false;
        }
        // Stored before the flight data is requested and confirmed in a transaction of its own, so
        // the times remain even if that request fails.
        Uhrenzeiten_ablegen(m_db, m_gerät.züchterID, *uhren, m_gerät.version.transponder,
                            m_gerät.version.versionstext);
        return true;
    }

    // Judges the answer, splits it into records, logs the clock comparison, stages the rows and
    // then checks the rings. The early returns come before the first write, so a failed or empty
    // answer leaves log and staging as they were.
    void FlugdatenLesen()
    {
        const qint32 id = m_gerät.züchterID;
        const QString nummer = ZuechterNummerText(m_db, id, true);
        const QByteArray antwort =
            Befehl(Plova::BefehlFlugdaten, QStringLiteral("Flugdaten von ") + nummer +
                                               QStringLiteral(" werden gelesen..."));
        if (!FlugdatenBeurteilen(m_anzeige, antwort, m_vorsatz))
            return;
        const auto stücke = Plovaantworten::FlugdatenLesen(antwort);
        if (stücke.isEmpty()) {
            LeitungMelden(QStringLiteral("Im Bediengerät des Züchters ") + nummer +
                              QStringLiteral(" sind keine Flugdaten vorhanden!"),
                          vbInformation);
            return;
        }
        // The two-line reader has read no clock, so nothing is compared or logged for it.
        // Otherwise a log row is written only if Uhrvergleich returns an entry.
        if (const auto eintrag =
                m_basis ? std::nullopt : Uhrvergleich(m_referenz, m_gerät.uhr, m_gerät.pc))
            AusleseProtokoll_schreiben(m_db, eintrag->pcTag, eintrag->pcZeit, m_gerät.züchtertext,
                                       eintrag->tage, eintrag->sekunden, eintrag->referenz, true);
        // The braces pass on whether the version is known and, only for a unit with clock times,
        // its transponder code; otherwise the code is empty. The last argument names the kind of
        // device the rows come from.
        Flugdatensaetze::Speichern(
            m_db, id, stücke,
            {m_gerät.versionBekannt,
             m_gerät.version.mitUhrenzeiten ? m_gerät.version.transponder : QByteArray()},
            Zeitdienst::Jetzt(),
            [&](const QByteArray&) { StreifenfehlerMelden(m_anzeige, nummer); },
            m_basis ? Flugdatensaetze::Basisgerät : Flugdatensaetze::Bediengerät);
        // Has to follow the staging, because the check reads PlovaDaten. The lambda requests the
        // unit's table only when the check finds something, and again on each retry, so the unit
        // must stay connected until this call returns.
        Zuordnung_abgleichen(
            m_db, m_anzeige, id, m_optionen.jungtauben,
            [&] {
                Tabellenrekonstruktion::Schalter schalter;
                if (m_basis)
                    schalter = {false, false, m_vorsatz};
                return Tabellenrekonstruktion::AusAntwort(
                    m_db, id, m_verbindung.PlovaBefehl(Plova::BefehlZuordnungstabelle), m_anzeige,
                    schalter);
            },
            m_optionen.leitung);
        // Shown after the ring check, since that can delete staged rows.
        m_anzeige.ZaehlerAnzeigen(id);
        // The request for the next unit is left out on the two-line reader and in direct mode. The
        // real-time wording does not ask for <OK>.
        if (!m_basis && !m_optionen.direktmodus)
            Melden(QStringLiteral("Gerät von ") + nummer +
                       (m_optionen.echtzeit
                            ? QStringLiteral(" wurde ausgelesen. Bitte nächstes anschließen.")
                            : QStringLiteral(" wurde ausgelesen.\n"
                                             "Bitte nächstes Gerät anschließen und mit <OK> "
                                             "fortfahren.")),
                   vbInformation);
        // Reached even when the user cancelled the rebuild, but not after an early return or an
        // exception.
        Lesestand::LetztesAuslesenSchreiben(Zeitdienst::Jetzt());
    }

    Datenbankverbindung& m_db;
    Plovaverbindung& m_verbindung;
    Leseanzeige& m_anzeige;
    Uhrreferenz& m_referenz;
    // A copy, so changes to the caller's options do not reach a running read-out.
    const Optionen m_optionen;
    const bool m_basis;
    const QString m_vorsatz;
    Gerät m_gerät;
};

} // namespace

// Turns a std::exception from a step into a message instead of passing it to the caller. The
// result tells only whether the owner was found: an ID does not mean that flight data was staged.
std::optional<qint32> PlovaBG_auslesen(Datenbankverbindung& db, Plovaverbindung& verbindung,
                                       Leseanzeige& anzeige, Uhrreferenz& referenz,
                                       const Optionen& optionen)
{
    Leser leser(db, verbindung, anzeige, referenz, optionen);
    try {
        leser.Auslesen();
    } catch (const std::exception& fehler) {
        FehlerfalleMelden(anzeige, fehler);
    }
    return leser.Gefunden();
}

bool AntwortBeurteilen(Leseanzeige& anzeige, const QByteArray& antwort, const QString& fehler,
                       const QString& zeit, const QString& vorsatz)
{
    // The leading :: names the global function, which does the judging; this overload adds the
    // prefix and the display.
    return ::AntwortBeurteilen(antwort, fehler, zeit, [&](const QString& text) {
        anzeige.Meldung(vorsatz + text, vbExclamation);
    });
}

// Supplies the two texts for the flight data request. On false the answer must not be parsed, and
// FlugdatenLesen returns at once.
bool FlugdatenBeurteilen(Leseanzeige& anzeige, const QByteArray& antwort, const QString& vorsatz)
{
    return AntwortBeurteilen(
        anzeige, antwort, QStringLiteral("Beim Lesen der Flugdaten ist ein Fehler aufgetreten!"),
        QStringLiteral("Zeitüberschreitung beim Lesen der Flugdaten!"), vorsatz);
}

void StreifenfehlerMelden(Leseanzeige& anzeige, const QString& nummer)
{
    anzeige.Meldung(QStringLiteral("Flugdaten des Züchters: \n") + nummer +
                        QStringLiteral("\nkonnten nicht ordnungsgemäß ausgelesen werden!\n"
                                       "Kontrollieren Sie den Uhrenstreifen!"),
                    vbCritical);
}

void FehlerfalleMelden(Leseanzeige& anzeige, const std::exception& fehler)
{
    anzeige.Meldung(Fehlertext(fehler), vbExclamation);
}

// Cuts a number into groups joined by blanks. With groups of 4, 2, 2 and 3, "01230405678" becomes
// "0123 04 05 678". In "901230405678" one place is too many, so `von` starts at 1 and the first
// group takes "90123".
QString Nummernmuster(const QByteArray& daten, std::initializer_list<qsizetype> gruppen)
{
    // The pattern's places filled from the right; places beyond them go in front.
    qsizetype stellen = 0;
    for (const qsizetype gruppe : gruppen)
        stellen += gruppe;
    // Pads on the left and does not cut, so the text has at least `stellen` places and `von`
    // cannot be negative. "405678" gets five blanks in front, and "678" still lands in the last
    // group.
    const QString text = QString::fromLatin1(daten).rightJustified(stellen, u' ');
    qsizetype von = text.size() - stellen;
    QStringList teile;
    for (const qsizetype gruppe : gruppen) {
        // The first group also takes the places beyond the pattern.
        const qsizetype anfang = teile.isEmpty() ? 0 : von;
        teile << text.mid(anfang, von + gruppe - anfang);
        von += gruppe;
    }
    return teile.join(u' ');
}

// The club may match the fancier's own VNr or his FremdVerein, which is why it is bound twice. Of
// several hits the lowest ID wins. The numbers returned come from the master data, so VNr can
// differ from the club searched for. No hit gives an empty result.
std::optional<Züchterfund> ZüchterSuchen(Datenbankverbindung& db, qint64 kv, qint64 rv,
                                         qint64 verein, qint64 znr)
{
    Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT ID,KV,RV,VNr,ZNr FROM Züchter WHERE KV=? AND RV=? "
                                  "AND (VNr=? OR FremdVerein=?) AND ZNr=? ORDER BY ID LIMIT 1"),
                   {kv, rv, verein, verein, znr});
    if (züchter.Ende())
        return std::nullopt;
    return Züchterfund{static_cast<qint32>(züchter.Zahl("ID")), züchter.Zahl("KV"),
                       züchter.Zahl("RV"), züchter.Zahl("VNr"), züchter.Zahl("ZNr")};
}

void ZüchterFehltMelden(Leseanzeige& anzeige, const QString& nummer, const QString& vorsatz)
{
    anzeige.Meldung(vorsatz + QStringLiteral("Züchter ") + nummer +
                        QStringLiteral(" nicht in Stammdaten gefunden!\n"
                                       "Rekonstruieren Sie evtl. die Daten des Züchters\n"
                                       "und versuchen Sie dann erneut die Flugdaten auszulesen."),
                    vbExclamation);
}

// Keeps a unit's clock times and transponder. Times already stored for the fancier are not
// inserted again, so reading the same unit twice leaves one TmpUhr row. The BGTransponder row for
// fancier and code gets the new version or is added.
void Uhrenzeiten_ablegen(Datenbankverbindung& db, qint32 züchterID,
                         const Plovaantworten::Uhrenzeiten& uhren, const QByteArray& transponder,
                         const QByteArray& version)
{
    // Converted before the transaction begins: a block that is no date and time throws here, with
    // nothing written.
    const QVariantList zeiten{Uhrzeittext(uhren.gestellt), Uhrzeittext(uhren.kontrolle),
                              Uhrzeittext(uhren.kontrollschlag)};
    const QString code = QString::fromLatin1(transponder);
    const QString versionstext = QString::fromLatin1(version);
    Transaktion transaktion(db);
    // The list must follow the order of the placeholders: fancier first, then the three times. The
    // transponder is not compared, so the same times with another code add no row.
    if (db.Einzelwert(QStringLiteral("SELECT Count(*) FROM TmpUhr WHERE ZID=? AND "
                                     "UhrGestellt=? AND UhrKontrolle=? AND UhrKontrollschlag=?"),
                      QVariantList{züchterID} + zeiten)
            .toLongLong() == 0)
        db.Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID,UhrGestellt,UhrKontrolle,"
                                    "UhrKontrollschlag,transponder) VALUES (?,?,?,?,?)"),
                     QVariantList{züchterID} + zeiten + QVariantList{code});
    // Null means there is no row yet. Among duplicates the lowest rowid is the one updated.
    const QVariant rowid =
        db.Einzelwert(QStringLiteral("SELECT rowid FROM BGTransponder WHERE ZID=? AND "
                                     "Transponder=? ORDER BY rowid LIMIT 1"),
                      {züchterID, code});
    if (rowid.isNull())
        db.Ausführen(
            QStringLiteral("INSERT INTO BGTransponder (ZID,Transponder,Version) VALUES (?,?,?)"),
            {züchterID, code, versionstext});
    else
        db.Ausführen(QStringLiteral("UPDATE BGTransponder SET Version=? WHERE rowid=?"),
                     {versionstext, rowid});
    transaktion.Bestätigen();
}

// Checks the rings, offers the rebuild on a finding, then looks for that same finding again and
// calls the delete if it persists. With the rings in order `versuch` is not called. After a
// cancelled rebuild the staged rows are already gone, so the second check finds nothing.
void Zuordnung_abgleichen(Datenbankverbindung& db, Leseanzeige& anzeige, qint32 züchterID,
                          bool jungtauben,
                          const std::function<Tabellenrekonstruktion::Ergebnis()>& versuch,
                          std::optional<int> leitung)
{
    // The base device's "#" rows are left out of the check.
    const bool raute = !leitung;
    const Ringbefund befund = RingePrüfen(db, züchterID, jungtauben, raute);
    if (befund == Ringbefund::InOrdnung)
        return;
    Rekonstruieren(db, anzeige, züchterID, versuch, leitung);
    if (BefundBesteht(db, züchterID, befund, raute))
        FremdeRingeLöschen(db, züchterID, raute);
}

// The foreign ring comes first and hides the other finding: a ring missing from Tauben has no
// Jahrgang to compare. The year is checked only with `jungtauben`.
Ringbefund RingePrüfen(Datenbankverbindung& db, qint32 züchterID, bool jungtauben, bool raute)
{
    if (BefundBesteht(db, züchterID, Ringbefund::FremderRing, raute))
        return Ringbefund::FremderRing;
    if (jungtauben && BefundBesteht(db, züchterID, Ringbefund::KeineJungtaube, raute))
        return Ringbefund::KeineJungtaube;
    return Ringbefund::InOrdnung;
}

// Looks for a single matching row: LIMIT 1 stops at the first, and a null value means there is
// none.
bool BefundBesteht(Datenbankverbindung& db, qint32 züchterID, Ringbefund befund, bool raute)
{
    switch (befund) {
    case Ringbefund::InOrdnung:
        return false;
    case Ringbefund::FremderRing:
        // FremderRing refers to PlovaDaten by name, so the table must appear here without an
        // alias.
        return !db.Einzelwert(QStringLiteral("SELECT 1 FROM PlovaDaten WHERE ZüchterID=? AND ") +
                                  FremderRing + QStringLiteral(" AND ") + StagingStatus(raute) +
                                  QStringLiteral(" LIMIT 1"),
                              {züchterID})
                    .isNull();
    case Ringbefund::KeineJungtaube:
        // Rings without a counterpart in Tauben drop out of this join; the case above covers them.
        // A Null Jahrgang makes <> yield Null, so such a pigeon is not reported.
        // AktuellerJahrgang() must be known to the database as an SQL function.
        return !db.Einzelwert(QStringLiteral("SELECT 1 FROM PlovaDaten,Tauben WHERE "
                                             "PlovaDaten.ZüchterID=? AND Ring=ERing AND ") +
                                  StagingStatus(raute) +
                                  QStringLiteral(" AND Jahrgang<>AktuellerJahrgang() LIMIT 1"),
                              {züchterID})
                    .isNull();
    }
    // Each case above returns, so only a value without a case gets here.
    return false;
}

// Built from the same two conditions as the foreign ring check in BefundBesteht, so with the same
// `raute` it deletes just the rows that check sees. With `raute` false, "#" rows stay.
void FremdeRingeLöschen(Datenbankverbindung& db, qint32 züchterID, bool raute)
{
    db.Ausführen(QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=? AND ") + FremderRing +
                     QStringLiteral(" AND ") + StagingStatus(raute),
                 {züchterID});
}

} // namespace Bediengeraetlesen
