/*
 * Carries out the single steps of a take-over, all working on one shared Lauf: race data, a
 * fancier's race record and clock sets, one staged row, limit check, changed-PIN report.
 * Einrichten has to come first, since the other steps use the race number, release date, race type
 * and night window it stores. A fancier's clock sets must stand before his control-unit rows,
 * which find their clock number by transponder. A row runs from pigeon lookup through the age rule
 * and a Flugsatz to one INSERT or UPDATE. Refusals become protocol lines and a plain return;
 * failures leave as exceptions.
 */
#include "Uebernahmeschritte.h"

#include "Ankunft.h"
#include "BenennungenPruefen.h"
#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Drucker.h"
#include "FuehrendeZahl.h"
#include "Geheimzahlbericht.h"
#include "Globale.h"
#include "Reiseplan.h"
#include "Ringnummern.h"
#include "Taubenflugdaten.h"
#include "TaurisRingcode.h"
#include "Texthelfer.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"
#include "Zwischendaten.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Uebernahme {

namespace {

// The release date; a race without one fails the step that needs it.
QDate Auflassdatum(const Lauf& lauf)
{
    if (!lauf.auflaß.isValid())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return lauf.auflaß.date();
}

// UTC has no daylight-saving change, so 00:00 exists on every date and is never shifted.
QDateTime Mitternacht(const QDate& datum)
{
    return QDateTime(datum, QTime(0, 0), Qt::UTC);
}

// The time 00:00:00 with the date part zero.
QDateTime NullUhr()
{
    return Mitternacht(Wanduhr::TagNull);
}

// Text of a column that must be filled: Null fails the step, while an empty string is passed on to
// whoever parses it.
QString Pflichttext(const QVariant& wert)
{
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return wert.toString();
}

// A 16-bit count one up; passing 32767 is an overflow.
void Erhöhen(int& zahl)
{
    // Tested before the increment, so the count still stands at 32767 when the overflow is thrown.
    if (zahl == std::numeric_limits<qint16>::max())
        throw Fehler(Fehlernummer::Überlauf);
    ++zahl;
}

// Count(*) yields a row even when nothing matches, so a missing clock set reads as 0 and not as an
// empty result.
bool UhrVorhanden(Lauf& lauf, qint32 züchterID, int uhrnummer)
{
    return lauf.db
               .Einzelwert(QStringLiteral("SELECT Count(*) FROM Uhren WHERE Flugnummer=? AND "
                                          "ZüchterID=? AND Uhrnummer=?"),
                           {lauf.flug, züchterID, uhrnummer})
               .toLongLong() > 0;
}

// Clock set 1 set and checked at 00:00:00 of the release date, its control strike 00:00:00.
void StandarduhrAnlegen(Lauf& lauf, qint32 züchterID)
{
    // Fetched before the INSERT: without a release date this throws and no clock set is written.
    const QDateTime tag = Mitternacht(Auflassdatum(lauf));
    lauf.db.Ausführen(
        QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, "
                       "Gestellt, Kontrolle, Kontrollschlag) VALUES (?, ?, 1, ?, ?, ?)"),
        {lauf.flug, züchterID, tag, tag, NullUhr()});
}

// A staged clock text as the date and time it denotes; Null stays Null, a text of no staged
// form cannot be stored (13).
QVariant Uhrwert(const QVariant& text, const QDate& bezug)
{
    // Null has to be sorted out before the parse, because toString() would turn it into an empty
    // text.
    if (text.isNull())
        return {};
    const auto wert = Zwischendaten::UhrtextLesen(text.toString(), bezug);
    if (!wert)
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return *wert;
}

// One clock set per staged clock record of the fancier, numbered from 1 in staging order; one
// default set when there is none.
void UhrenAusZwischendaten(Lauf& lauf, qint32 züchterID)
{
    // Without a release date the staged texts are read against today, so they can still be stored.
    // The default set further down has no such fallback and throws in that case.
    const QDate bezug = lauf.auflaß.isValid() ? lauf.auflaß.date() : Zeitdienst::Heute();
    Datensatzgruppe uhren = lauf.db.Abfrage(
        QStringLiteral("SELECT UhrGestellt, UhrKontrolle, UhrKontrollschlag, transponder FROM "
                       "TmpUhr WHERE ZID=? ORDER BY ID"),
        {züchterID});
    // Doubles as clock number and as the sign of an empty result: two records get the numbers 1
    // and 2 and leave it at 3, none leaves it at 1.
    int nummer = 1;
    for (; !uhren.Ende(); uhren.ZumNächsten(), ++nummer)
        lauf.db.Ausführen(QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, "
                                         "Gestellt, Kontrolle, Kontrollschlag, transponder) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {lauf.flug, züchterID, nummer, Uhrwert(uhren.Wert("UhrGestellt"), bezug),
                           Uhrwert(uhren.Wert("UhrKontrolle"), bezug),
                           Uhrwert(uhren.Wert("UhrKontrollschlag"), bezug),
                           uhren.Wert("transponder")});
    if (nummer == 1)
        StandarduhrAnlegen(lauf, züchterID);
}

// Builds the fancier's table from transponder to clock number, which ZeileUebernehmen consults for
// each clocked pigeon. It reads the stored sets, so they must be complete before the call.
void TransponderLesen(Lauf& lauf, qint32 züchterID)
{
    // The table is shared by the whole run; without emptying it, the previous fancier's
    // transponders would still match.
    lauf.transponderUhren.clear();
    Datensatzgruppe uhren =
        lauf.db.Abfrage(QStringLiteral("SELECT transponder, Uhrnummer FROM Uhren WHERE "
                                       "Flugnummer=? AND ZüchterID=? ORDER BY Uhrnummer"),
                        {lauf.flug, züchterID});
    for (; !uhren.Ende(); uhren.ZumNächsten()) {
        const QVariant transponder = uhren.Wert("transponder");
        // Upper case makes the match independent of case; the lookup in ZeileUebernehmen converts
        // in the same way, and the two must stay alike.
        const QString schlüssel = transponder.toString().toUpper();
        // The first entry wins, and the query sorts by Uhrnummer, so a transponder on sets 2 and 3
        // yields 2. Null is left out because it would become the empty key, and rows without a
        // transponder would then get this set's number instead of 1.
        if (!transponder.isNull() && !lauf.transponderUhren.contains(schlüssel))
            lauf.transponderUhren.insert(schlüssel, static_cast<int>(uhren.Zahl("Uhrnummer")));
    }
}

// A terminal's clock time, or the release date at 00:00:00 with its two lines.
QDateTime Terminaluhr(Lauf& lauf, const QVariant& wert, const QString& name)
{
    const QString text = wert.toString();
    // A readable text is returned at once, even for a race without a release date; only the
    // replacement depends on that date.
    if (const auto zeit = Zwischendaten::UhrtextLesen(
            text, lauf.auflaß.isValid() ? lauf.auflaß.date() : Zeitdienst::Heute()))
        return *zeit;
    // Taken before the two protocol lines, so that a missing release date fails the step before a
    // replacement is announced.
    const QDate auflaß = Auflassdatum(lauf);
    lauf.fenster.Protokoll(QStringLiteral("Fehler: Fehlerhafte ") + name + QLatin1Char(' ') + text +
                           QStringLiteral(" !"));
    lauf.fenster.Protokoll(name + QStringLiteral(" wurde durch ") +
                           DatumFormatieren(lauf.auflaß, u"dd.mm.yy") +
                           QStringLiteral(" 00:00:00 ersetzt!"));
    return Mitternacht(auflaß);
}

// The young-bird rule against the race's year: false, with its line, for a pigeon of the
// wrong age. An empty race type or year never refuses.
bool AlterPasst(Lauf& lauf, const QVariant& jahrgang, const QString& ring)
{
    if (lauf.art.isNull() || jahrgang.isNull())
        return true;
    const int art = lauf.art.toInt();
    // Only the race types 1 and 2 carry an age rule; with any other value every pigeon passes.
    if (art != 1 && art != 2)
        return true;
    // Jahrgang is compared as a two-digit year. For a release in 2024 the remainder is 24: a
    // pigeon of 24 is young and refused in type 1, one of 23 is not young and refused in type 2.
    const bool jung = jahrgang.toInt() == Auflassdatum(lauf).year() % 100;
    if (art == 1 && jung) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube ") + ring +
                               QStringLiteral(" ist eine Jungtaube!"));
        return false;
    }
    if (art == 2 && !jung) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube ") + ring +
                               QStringLiteral(" ist keine Jungtaube!"));
        return false;
    }
    return true;
}

// The pigeon's race record as the steps fill it; only what they set is written.
struct Flugsatz
{
    qint32 taubenID = 0;
    qint32 züchterID = 0;
    // Decides between INSERT and UPDATE in Speichern and whether a clocked pigeon is counted in
    // Konstatieren.
    bool neu = false;
    // This and the two fields below stay empty unless a step sets them; on an UPDATE an empty one
    // leaves its columns as they are.
    std::optional<QDateTime> ankunft;
    std::optional<int> uhrnummer;
    std::optional<Zwischendaten::Wettwerte> wetten;
};

// The record of the pigeon in the race, found or to be created (counted only then).
Flugsatz FlugsatzÖffnen(Lauf& lauf, qint32 taubenID, qint32 züchterID)
{
    // Only looks and counts here; the row itself is written by Speichern, after arrival and stakes
    // have been filled in.
    Flugsatz satz{taubenID, züchterID, false, {}, {}, {}};
    satz.neu = lauf.db
                   .Einzelwert(QStringLiteral("SELECT Count(*) FROM Taubenflugdaten WHERE "
                                              "Flugnummer=? AND TaubenID=?"),
                               {lauf.flug, taubenID})
                   .toLongLong() == 0;
    // A pigeon already recorded in the race is not counted again, which keeps a repeated take-over
    // from raising the totals.
    if (satz.neu)
        Erhöhen(lauf.zähler.tauben);
    return satz;
}

void Speichern(Lauf& lauf, const Flugsatz& satz)
{
    QStringList felder;
    QVariantList werte;
    // Names and values are bound by position, so both lists grow together through this one helper.
    const auto setzen = [&](const QString& feld, const QVariant& wert) {
        felder << feld;
        werte << wert;
    };
    if (satz.ankunft)
        setzen(QStringLiteral("Ankunft"), *satz.ankunft);
    if (satz.uhrnummer)
        setzen(QStringLiteral("Uhrnummer"), *satz.uhrnummer);
    if (const auto& w = satz.wetten) {
        setzen(QStringLiteral("Benennungen"), w->benennungen);
        setzen(QStringLiteral("AktionSK"), w->aktionSK);
        // A special series that was not reported leaves the stored column untouched, whereas
        // Benennungen and AktionSK are written whenever there are stakes.
        if (w->sonderserie)
            setzen(QStringLiteral("Sonderserie"), *w->sonderserie);
        // Writes only as many games as the stakes report: with `spiele` at 2 the columns of games
        // 0 and 1 are set, and those of later games keep what they hold.
        for (int spiel = 0; spiel < w->spiele; ++spiel)
            for (size_t spalte = 0; spalte < Taubenflugdaten::Einsatzspalten.size(); ++spalte)
                setzen(Taubenflugdaten::Einsatzfeld(spiel, spalte), w->einsätze[spiel][spalte]);
    }
    if (satz.neu) {
        // The three key columns go in as a single list entry but with three values, so the
        // placeholders must be counted from `werte`. With arrival and clock number set there are 5
        // values: one "?" in the pattern and 4 repeated.
        felder.prepend(QStringLiteral("Flugnummer, TaubenID, ZüchterID"));
        werte = QVariantList{lauf.flug, satz.taubenID, satz.züchterID} + werte;
        lauf.db.Ausführen(QStringLiteral("INSERT INTO Taubenflugdaten (%1) VALUES (?%2)")
                              .arg(felder.join(QStringLiteral(", ")),
                                   QStringLiteral(", ?").repeated(werte.size() - 1)),
                          werte);
        return;
    }
    // With nothing to set, the join below would yield "SET =?", which is no valid statement.
    if (felder.isEmpty())
        return;
    // The separator closes each name but the last, and the pattern closes that one: Ankunft and
    // Uhrnummer give "SET Ankunft=?, Uhrnummer=?". The two key values come last, matching the
    // WHERE clause.
    lauf.db.Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET %1=? WHERE Flugnummer=? AND "
                                     "TaubenID=?")
                          .arg(felder.join(QStringLiteral("=?, "))),
                      werte + QVariantList{lauf.flug, satz.taubenID});
}

// The arrival, the night rule and the clock number of a record that reports an arrival: a
// faulty arrival gets its line and clock number 0, a changed PIN clock number 0 with the
// question, any other the clock number `uhr`, counted when its record is new.
void Konstatieren(Lauf& lauf, Flugsatz& satz, const Ankunft& ankunft, const QString& ring,
                  bool geheimzahlGeändert, const std::function<Geheimzahlfund()>& fund, int uhr)
{
    // `satz.ankunft` stays empty here, so an arrival already stored for the pigeon is not
    // overwritten, although its clock number becomes 0.
    if (!ankunft.zeitpunkt) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube ") + ring +
                               QStringLiteral(" hat fehlerhafte Ankunftsdaten: ") +
                               AnkunftAnzeigen(ankunft.text));
        satz.uhrnummer = 0;
        return;
    }
    // Set before the PIN is looked at, so the arrival is saved even when the changed PIN brings
    // clock number 0.
    satz.ankunft = AnkunftNeutralisieren(*ankunft.zeitpunkt, lauf.nacht);
    if (geheimzahlGeändert) {
        satz.uhrnummer = 0;
        // The finding is built by a callback because it queries the database for the fancier's
        // number; other rows are spared that query.
        const Geheimzahlfund gefunden = fund();
        lauf.fenster.Protokoll(Geheimzahlzeile(gefunden));
        // Only collected here: the question would otherwise wait for the clerk inside the open
        // transaction. GeheimzahlFragen and GeheimzahlberichtDrucken take such a finding later.
        lauf.geheimzahlfunde.append(gefunden);
        return;
    }
    satz.uhrnummer = uhr;
    // Faulty arrivals and changed PINs have returned above, so neither counts as clocked; a record
    // that existed before does not count either.
    if (satz.neu)
        Erhöhen(lauf.zähler.konstatiert);
}

// The printable ring of a decoded terminal ring: country or "0" and the federation, year,
// running number, hen mark.
QString Terminalringtext(const Terminalring& ring)
{
    const QString verband =
        ring.verband == 0 ? ring.land.trimmed() : QStringLiteral("0") + MitNullen(ring.verband, 4);
    return verband + QLatin1Char(' ') + MitNullen(ring.jahrgang, 2) + QLatin1Char(' ') +
           QString::number(ring.lfdNr) + ring.geschlecht;
}

} // namespace

void Einrichten(Lauf& lauf)
{
    // The global race number is copied once, and the steps here use the copy, so their writes stay
    // with one race even if the global changes during the run.
    lauf.flug = AktFlugnummer;
    Datensatzgruppe flug = lauf.db.Abfrage(
        QStringLiteral("SELECT Auflaß, Art, Medaille FROM Flüge WHERE Nummer=?"), {lauf.flug});
    if (flug.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    const QVariant auflaß = flug.Wert("Auflaß");
    // A Null date is kept as an invalid QDateTime instead of failing here; the steps that need the
    // date throw through Auflassdatum, the others still run.
    lauf.auflaß = auflaß.isNull() ? QDateTime() : auflaß.toDateTime();
    lauf.art = flug.Wert("Art");
    lauf.medaille = Reiseplan::Medaillenklasse(flug.Wert("Medaille"));
    lauf.nacht = NachtfensterLesen(lauf.db);
}

bool ZüchterVorhanden(Lauf& lauf, qint32 züchterID)
{
    return lauf.db
               .Einzelwert(QStringLiteral("SELECT Count(*) FROM Züchter WHERE ID=?"), {züchterID})
               .toLongLong() > 0;
}

// Deletes by fancier alone, without regard to status or flight filter, so rows not selected for
// this run go as well. His clock records in `TmpUhr` are not touched.
void StagingLöschen(Lauf& lauf, qint32 züchterID)
{
    lauf.db.Ausführen(lauf.variante.quelle == Quelle::Terminal
                          ? QStringLiteral("DELETE FROM TaurisDaten WHERE ZüchterID=?")
                          : QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=?"),
                      {züchterID});
}

// The NOT EXISTS makes a repeat harmless: an existing record keeps its values, TGesetzt among
// them. TGesetztErhöhen only updates, so its count would be lost without this row.
void Zuechterflugdaten_anlegen(Lauf& lauf, qint32 züchterID)
{
    lauf.db.Ausführen(QStringLiteral("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) "
                                     "SELECT ?, ? WHERE NOT EXISTS (SELECT * FROM "
                                     "Züchterflugdaten WHERE Flugnummer=? AND ZüchterID=?)"),
                      {lauf.flug, züchterID, lauf.flug, züchterID});
}

void Uhren_uebernehmen(Lauf& lauf, qint32 züchterID)
{
    // Read once before the switch, because the branches below change the very rows it asks about.
    const bool eins = UhrVorhanden(lauf, züchterID, 1);
    switch (lauf.variante.uhren) {
    case Uhrenwahl::Behalten:
        if (!eins)
            UhrenAusZwischendaten(lauf, züchterID);
        break;
    case Uhrenwahl::Neubauen:
        // The old sets must go first, since the new ones are numbered from 1 again and would stand
        // beside sets with the same numbers.
        if (eins)
            lauf.db.Ausführen(
                QStringLiteral("DELETE FROM Uhren WHERE ZüchterID=? AND Flugnummer=?"),
                {züchterID, lauf.flug});
        UhrenAusZwischendaten(lauf, züchterID);
        break;
    case Uhrenwahl::NurEins:
        if (!eins)
            StandarduhrAnlegen(lauf, züchterID);
        break;
    // Nothing to do at this point: a terminal's clock set comes from its read-out through
    // TaurisUhr_uebernehmen.
    case Uhrenwahl::Terminal:
        break;
    }
    // Has to follow the switch, so that the table holds the sets just written as well as those
    // kept.
    if (lauf.variante.uhrnummer == Uhrnummernwahl::Transponder)
        TransponderLesen(lauf, züchterID);
}

void TaurisUhr_uebernehmen(Lauf& lauf, const Terminalzeile& zeile)
{
    const QDateTime gestellt = Terminaluhr(lauf, zeile.gestellt, QStringLiteral("Stellzeit"));
    const QDateTime kontrolle = Terminaluhr(lauf, zeile.kontrolle, QStringLiteral("Kontrollzeit"));
    const QString schlagtext = zeile.kontrollschlag.toString();
    QDateTime schlag = NullUhr();
    // Only the last eight characters are parsed, the length of hh:mm:ss, so anything in front of
    // the time is dropped. A text that fails leaves `schlag` at 00:00:00 and needs no release
    // date, unlike the two times above.
    if (const auto zeit = Zwischendaten::UhrtextLesen(schlagtext.right(8), Zeitdienst::Heute())) {
        schlag = *zeit;
    } else {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Fehlerhafte Kontrollschlagzeit ") +
                               schlagtext + QStringLiteral(" !"));
        lauf.fenster.Protokoll(QStringLiteral("Kontrollschlagzeit wurde durch 00:00:00 ersetzt!"));
    }
    // Flight, fancier, clock number: the order of the WHERE clause and also of the first three
    // INSERT columns. That is why the list is appended for the UPDATE and put in front for the
    // INSERT.
    const QVariantList schlüssel{lauf.flug, zeile.züchterID, zeile.uhrNr};
    // A read-out taken over again overwrites its clock set instead of adding a second one with the
    // same number.
    if (UhrVorhanden(lauf, zeile.züchterID, zeile.uhrNr))
        lauf.db.Ausführen(QStringLiteral("UPDATE Uhren SET Gestellt=?, Kontrolle=?, "
                                         "Kontrollschlag=? WHERE Flugnummer=? AND ZüchterID=? "
                                         "AND Uhrnummer=?"),
                          QVariantList{gestellt, kontrolle, schlag} + schlüssel);
    else
        lauf.db.Ausführen(QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, "
                                         "Gestellt, Kontrolle, Kontrollschlag) VALUES (?, ?, ?, "
                                         "?, ?, ?)"),
                          schlüssel + QVariantList{gestellt, kontrolle, schlag});
}

void ZeileUebernehmen(Lauf& lauf, const Bediengerätezeile& zeile)
{
    const QString ring = zeile.ring.toString();
    Datensatzgruppe taube = lauf.db.Abfrage(
        QStringLiteral("SELECT ID, ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht FROM "
                       "Tauben WHERE ERing=? AND ZüchterID=?"),
        {zeile.ring, zeile.züchterID});
    // A ring that is known, but under another fancier, also ends here, because the query asks for
    // both.
    if (taube.Ende()) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube mit dem Ring ") + ring +
                               QStringLiteral(" nicht in Stammdaten vorhanden!"));
        return;
    }
    if (taube.Zahl("ZüchterID") != zeile.züchterID) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Der Ring ") + ring +
                               QStringLiteral(" gehört bereits einer Taube vom anderen Züchter!"));
        return;
    }
    const QString ringtext = RingnummerText(taube);
    if (!AlterPasst(lauf, taube.Wert("Jahrgang"), ringtext))
        return;
    // Opened only after the refusals above, because opening already counts a new pigeon.
    Flugsatz satz = FlugsatzÖffnen(lauf, static_cast<qint32>(taube.Zahl("ID")), zeile.züchterID);
    const QString status = zeile.status.toString();
    // A row whose status reports no arrival skips this block and saves its stakes alone; arrival
    // and clock number stay unset.
    if (Zwischendaten::MitAnkunft(status)) {
        // Day and time are required only for rows with an arrival; Null in either fails the step,
        // as does a missing release date.
        const Ankunft ankunft =
            AnkunftAusZeile(Pflichttext(zeile.tag), Pflichttext(zeile.uhrzeit), Auflassdatum(lauf));
        // The second argument of value() is the fallback: a transponder that belongs to none of
        // the fancier's sets gives clock number 1.
        const int uhr = lauf.variante.uhrnummer == Uhrnummernwahl::Transponder
                            ? lauf.transponderUhren.value(zeile.transponder.toString().toUpper(), 1)
                            : 1;
        Konstatieren(
            lauf, satz, ankunft, ringtext, status == Zwischendaten::GeheimzahlGeändert,
            [&] {
                return Geheimzahlfund{ZuechterNummerText(lauf.db, zeile.züchterID, true), ringtext,
                                      ring.left(8), ring, AnkunftAnzeigen(ankunft.text)};
            },
            uhr);
    }
    satz.wetten = Zwischendaten::WettdatenLesen(zeile.wettdaten);
    Speichern(lauf, satz);
}

void SatzUebernehmen(Lauf& lauf, const Terminalzeile& zeile, const QByteArray& bytes)
{
    const Terminalsatzvariante form = Zwischendaten::SatzformAusVersion(zeile.version);
    // The reader stores whole records only; a piece cut short cannot be read.
    if (bytes.size() < form.länge)
        throw Fehler(Fehlernummer::IndexAußerhalb);
    // Must stay behind the length check, since the record is read at fixed positions that a
    // shorter piece would not have.
    const Terminalsatz satz = TerminalsatzLesen(bytes, form);
    if (lauf.argument != Alle) {
        // The argument's leading number is cut to a whole one, so 3.7 selects flight 3. Values
        // that are not finite are caught first, because converting them to an integer is
        // undefined. Records of other flights are passed over without a protocol line.
        const double flug = FührendeZahl(lauf.argument);
        if (!std::isfinite(flug) || satz.flugnummer != static_cast<qint64>(std::trunc(flug)))
            return;
    }
    Terminalring ring;
    ring.eRing = NichtAuswerten;
    // Without a decoded ring there is nothing to look the pigeon up by, so the record is refused
    // before any query.
    if (!TaurisRingDekodieren(bytes, ring)) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler beim Ermitteln der Verbandsnummer!"));
        return;
    }
    const QString ringtext = Terminalringtext(ring);
    // The rebuild from a device stores the country trimmed.
    Datensatzgruppe taube = lauf.db.Abfrage(
        QStringLiteral("SELECT ID, ZüchterID, Jahrgang, ERing FROM Tauben WHERE Land=? AND "
                       "Jahrgang=? AND Verband=? AND LfdNr=?"),
        {ring.land.trimmed(), ring.jahrgang, ring.verband, ring.lfdNr});
    if (taube.Ende()) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube ") + ringtext +
                               QStringLiteral(" nicht in Stammdaten vorhanden!"));
        return;
    }
    // The lookup goes by ring alone, so the pigeon found may belong to someone else; this check
    // keeps it from being entered under the fancier of the read-out.
    if (taube.Zahl("ZüchterID") != zeile.züchterID) {
        lauf.fenster.Protokoll(QStringLiteral("Fehler: Taube ") + ringtext +
                               QStringLiteral(" gehört bereits einem anderen Züchter!"));
        return;
    }
    if (!AlterPasst(lauf, taube.Wert("Jahrgang"), ringtext))
        return;
    Flugsatz flugsatz =
        FlugsatzÖffnen(lauf, static_cast<qint32>(taube.Zahl("ID")), zeile.züchterID);
    // Day 0 means that the record reports no arrival; the pigeon is then entered with its stakes
    // only.
    if (satz.tag != 0) {
        const Ankunft ankunft =
            AnkunftAusSatz(satz.tag, satz.stunde, satz.minute, satz.sekunde, Auflassdatum(lauf));
        // The finding's two ring fields are both filled from the master data's ERing, whereas a
        // control-unit row supplies its own staged ring.
        const QString eRing = taube.Wert("ERing").toString();
        Konstatieren(
            lauf, flugsatz, ankunft, ringtext, satz.geheimzahlGeändert,
            [&] {
                return Geheimzahlfund{ZuechterNummerText(lauf.db, zeile.züchterID, true), ringtext,
                                      eRing, eRing, AnkunftAnzeigen(ankunft.text)};
            },
            zeile.uhrNr);
    }
    flugsatz.wetten = Zwischendaten::TerminalwettenLesen(bytes, form);
    Speichern(lauf, flugsatz);
}

void Grenzprüfung(Lauf& lauf, qint32 züchterID)
{
    // The medal limit is the race's own, not the one the last writer left.
    FlugMedaille = static_cast<quint8>(lauf.medaille);
    // Left empty unless the variant wants confirmed deletions in the protocol.
    Protokollziel ziel;
    if (lauf.variante.grenzprüfungProtokoll)
        ziel = [&](const QString& zeile) { lauf.fenster.Protokoll(zeile); };
    try {
        // `lauf.benennungen` carries the settings from one fancier's check to the next, so they
        // are read once per run unless a check fails.
        BenennungenPruefen(lauf.db, züchterID, lauf.benennungen, ziel);
    } catch (...) {
        // Wiederholen runs the check from its start, the settings' reading included.
        lauf.benennungen.Vergessen();
        // Passed on unchanged, so the caller still sees the original error and can put the error
        // question.
        throw;
    }
}

bool GeheimzahlFragen(Lauf& lauf, const Geheimzahlfund& fund)
{
    // The inner Geheimzahlfrage composes the text from the finding; the window's method of the
    // same name shows it and returns true for Yes.
    return lauf.fenster.Geheimzahlfrage(lauf.variante.geheimzahlTitel, Geheimzahlfrage(fund));
}

void GeheimzahlberichtDrucken(Lauf& lauf, const Geheimzahlfund& fund)
{
    Drucker& drucker = DruckerHolen();
    // The window tells the user itself when no printer is available, so the report is then dropped
    // without a further message.
    if (lauf.fenster.DruckerBereit(drucker))
        BerichtDrucken(drucker, Geheimzahlbericht(fund, lauf.flug, Zeitdienst::Jetzt(),
                                                  lauf.variante.berichtEingerückt));
}

void TGesetztErhöhen(Lauf& lauf, qint32 züchterID, int anzahl)
{
    // Adding to NULL gives NULL in SQL, hence the IFNULL: an empty value raised by 3 becomes 3, a
    // 5 becomes 8. With nothing to add the write is skipped, and an empty value stays empty.
    if (anzahl != 0)
        lauf.db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET "
                                         "TGesetzt=IFNULL(TGesetzt, 0)+? WHERE Flugnummer=? AND "
                                         "ZüchterID=?"),
                          {anzahl, lauf.flug, züchterID});
}

} // namespace Uebernahme
