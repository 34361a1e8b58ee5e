/*
 * Splits a dump file into raw byte fields by line type and books them for the fancier they name.
 * ClubabschlagDatei_einlesen gets the fields from ZeilenLesen and passes them to Importieren,
 * which looks the fancier up before it opens the transaction for clock and flight records.
 * Messages raised inside that transaction are collected and shown after the commit; only then are
 * the pigeon assignments compared and the time of the last read-out stored.
 */
#include "Klubabschlagdumps.h"

#include "Ausleseprotokoll.h"
#include "Bediengeraetlesen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Flugdatensaetze.h"
#include "Globale.h"
#include "Leseanzeige.h"
#include "Lesestand.h"
#include "Plovaantworten.h"
#include "Tabellenrekonstruktion.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"

#include <QFile>

namespace Klubabschlagdumps {

namespace {

// The messages of the dump's staging, shown once its transaction is committed: a message waits
// for the user, and no other program could write meanwhile. They all take OK only.
class Aufschub : public KeineLeseanzeige
{
public:
    // Answers vbOK before anybody has seen the text, so a question put through here would count as
    // agreed to.
    int Meldung(const QString& text, int stil) override
    {
        m_meldungen.append({text, stil});
        return vbOK;
    }
    void Zeigen(Leseanzeige& anzeige) const
    {
        for (const auto& [text, stil] : m_meldungen)
            anzeige.Meldung(text, stil);
    }

private:
    QList<std::pair<QString, int>> m_meldungen;
};

// The version stored for every dump: a dump tells none.
const QByteArray Dumpversion = QByteArrayLiteral("BRD2.0");

// False when the dump is refused.
bool Importieren(Datenbankverbindung& db, const Dumpzeilen& dump, bool jungtauben,
                 Leseanzeige& anzeige)
{
    // Taken once, so that the date and the time in the log record come from the same moment.
    QDateTime beginn;
    {
        const Leserahmen rahmen(anzeige, QStringLiteral("Version des Plova-BGs wird gelesen..."));
        beginn = Zeitdienst::Jetzt();
    }
    // The type character is already cut off, so index 10 here is character 12 of the line. A
    // number "1230405678" is searched for as "123", "04", "05" and "678".
    const QByteArray nummer = dump.kennung.mid(10, 10);
    const QByteArray transponder = dump.kennung.right(8);
    const auto zahl = [&](qsizetype von, qsizetype länge) {
        return Plovaantworten::ZahlLesen(nummer.mid(von, länge));
    };
    const auto züchter =
        Bediengeraetlesen::ZüchterSuchen(db, zahl(0, 3), zahl(3, 2), zahl(5, 2), zahl(7, 3));
    if (!züchter) {
        // Ten zero bytes, not ten digits "0": a number of digits that is not found gets the other
        // message.
        if (nummer == QByteArray(10, '\0'))
            anzeige.Meldung(
                QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!"),
                vbExclamation);
        else
            Bediengeraetlesen::ZüchterFehltMelden(
                anzeige, Bediengeraetlesen::Nummernmuster(nummer, {3, 2, 2, 3}));
        return false;
    }
    const qint32 id = züchter->id;
    // A global, and not set back here when the import is refused or fails further down.
    AktZüchterID = id;
    anzeige.StatusSetzen(QStringLiteral("Importiere Clubabschlag Daten Züchter %1 %2...")
                             .arg(züchter->vnr, 2, 10, QLatin1Char('0'))
                             .arg(züchter->znr, 3, 10, QLatin1Char('0')));

    const QString name = ZuechterNummerText(db, id, true);
    // Both outlive the transaction block, as they are needed after the commit. If an error leaves
    // the block, the messages collected so far are dropped unseen.
    Aufschub meldungen;
    bool flugdaten = false;
    {
        Transaktion transaktion(db);
        // The times are cut at 0, 14 and 28; a line that is too short gives shorter or empty
        // pieces, not an error.
        Bediengeraetlesen::Uhrenzeiten_ablegen(
            db, id, {dump.uhren.mid(0, 14), dump.uhren.mid(14, 14), dump.uhren.mid(28, 14)},
            transponder, Dumpversion);
        {
            const Leserahmen rahmen(anzeige, QStringLiteral("Flugdaten von ") + name +
                                                 QStringLiteral(" werden gelesen..."));
        }
        // Without flight records the clock records and the transponder are kept.
        flugdaten = Bediengeraetlesen::FlugdatenBeurteilen(meldungen, dump.flugdaten);
        if (flugdaten) {
            // A dump holds no reading of the unit's clock: the unit's time counts as the
            // computer's.
            AusleseProtokoll_schreiben(
                db, beginn.toString(QStringLiteral("dd.MM")),
                beginn.toString(QStringLiteral("hh:mm:ss")),
                Züchtertext(züchter->kv, züchter->rv, züchter->vnr, züchter->znr), 0, 0, true,
                true);
            Flugdatensaetze::Speichern(
                db, id, Plovaantworten::FlugdatenTeilen(dump.flugdaten), {true, transponder},
                Zeitdienst::Jetzt(),
                [&](const QByteArray&) {
                    Bediengeraetlesen::StreifenfehlerMelden(meldungen, name);
                },
                Flugdatensaetze::Klubabschlag);
        }
        transaktion.Bestätigen();
    }
    // Comes before the early return, so that what FlugdatenBeurteilen reported about refused
    // records is still shown.
    meldungen.Zeigen(anzeige);
    if (!flugdaten)
        return false;
    // The rebuild asks the user between its writes: each of them commits on its own.
    Bediengeraetlesen::Zuordnung_abgleichen(db, anzeige, id, jungtauben, [&] {
        return Tabellenrekonstruktion::ClubZuordnungstabelle_rekonstruieren(db, id, dump.zuordnung,
                                                                            anzeige);
    });
    // Reached only when nothing was refused or thrown: otherwise the stored time stays as it was,
    // even if clock records were committed.
    Lesestand::LetztesAuslesenSchreiben(Zeitdienst::Jetzt());
    return true;
}

} // namespace

std::optional<Dumpzeilen> ZeilenLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray inhalt = datei.readAll();
    // readAll gives an empty array after a read error too, so both cases end here.
    if (inhalt.isEmpty())
        return std::nullopt;
    QList<QByteArray> zeilen = inhalt.split('\n');
    // The last piece has no LF behind it and keeps its CR: "0ab\r\n2cd\r" gives "0ab" and "2cd\r".
    for (qsizetype i = 0; i + 1 < zeilen.size(); ++i)
        if (zeilen[i].endsWith('\r'))
            zeilen[i].chop(1);
    Dumpzeilen dump;
    for (const QByteArray& zeile : std::as_const(zeilen)) {
        QByteArray* ziel = nullptr;
        // A file ending in LF leaves an empty last piece, on which front() must not be called; the
        // zero character sends it to the default.
        switch (zeile.isEmpty() ? '\0' : zeile.front()) {
        case '0':
            ziel = &dump.kennung;
            break;
        case '2':
            ziel = &dump.uhren;
            break;
        case '3':
            ziel = &dump.flugdaten;
            break;
        case '4':
            ziel = &dump.zuordnung;
            break;
        // Goes on to the next line, for type "1" as well, so that the assignment below the switch
        // never meets a null target.
        default:
            continue;
        }
        *ziel = zeile.mid(1);
    }
    return dump;
}

bool ClubabschlagDatei_einlesen(Datenbankverbindung& db, const QString& pfad, bool jungtauben,
                                Leseanzeige* anzeige)
{
    KeineLeseanzeige keine;
    Leseanzeige& ziel = anzeige ? *anzeige : keine;
    const auto dump = ZeilenLesen(pfad);
    if (!dump)
        return false;
    try {
        // Unwinding has already ended the transaction when the handler shows its message. An error
        // from the rebuild also gives false, though the staged records are committed by then.
        // Exceptions other than Fehler go on to the caller.
        return Importieren(db, *dump, jungtauben, ziel);
    } catch (const Fehler& fehler) {
        Bediengeraetlesen::FehlerfalleMelden(ziel, fehler);
        return false;
    }
}

} // namespace Klubabschlagdumps
