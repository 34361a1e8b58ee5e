/*
 * Turns a fancier's database row into the fixed-width fields of a control unit and writes them
 * step by step. ZüchterdatenInsBediengerät reads the row and has ZuechterdatenBilden check it, so
 * that unfit data ends in a warning before the port is touched. ZuechterdatenSchreiben then
 * connects, and Übertragen compares the stored owner and sends the fields, stopping at the first
 * step that fails. ZTSchreibenMarke is shared with the rest of the program: it can suppress the
 * overwrite question and the closing message, and it carries the success back.
 */
#include "Zuechterdaten.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehleranzeige.h"
#include "Geraetebefehl.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Texthelfer.h"

#include <optional>

using namespace Plova;

namespace {

const Schrittangaben NummerSchreiben{
    QStringLiteral("Züchternummer wird geschrieben...  "),
    QStringLiteral("Beim Schreiben der Züchternummer ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Schreiben der Züchternummer!")};
const Schrittangaben NameSchreiben{
    QStringLiteral("Züchtername wird geschrieben...  "),
    QStringLiteral("Beim Schreiben des Züchternamen ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Schreiben des Züchternamen!")};
const Schrittangaben SeriennummerSchreiben{
    QStringLiteral("Seriennummer des Bediengeräts wird geschrieben...  "),
    QStringLiteral("Beim Schreiben der Seriennummer ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Schreiben der Seriennummer!")};
const Schrittangaben KoordinatenSchreiben{
    QStringLiteral("Schlagkoordinaten werden geschrieben...  "),
    QStringLiteral("Beim Schreiben der Schlagkoordinaten ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Schreiben der Schlagkoordinaten!")};

const QString Geschrieben = QStringLiteral("Züchterdaten wurden geschrieben.");

// The value's decimal digits zero-padded to `stellen`; nothing when it is negative or needs
// more places (the unit reads its fields by position). Null counts as 0.
std::optional<QByteArray> Ziffern(const QVariant& wert, int stellen)
{
    const qint64 zahl = wert.toLongLong();
    // Too long a number is refused rather than cut, since either a cut or an extra digit would
    // falsify the fields read by position. With 3 places 7 gives "007" and 1000 gives nothing.
    // Text that is no number also counts as 0.
    if (zahl < 0 || QByteArray::number(zahl).size() > stellen)
        return std::nullopt;
    return QByteArray::number(zahl).rightJustified(stellen, '0');
}

// "0" and the first seven of the value's eight zero-padded digits (DDMMSSs, the hundredths
// dropped); nothing for a value of more than eight digits or a negative one.
std::optional<QByteArray> Koordinate(const QVariant& wert)
{
    const auto acht = Ziffern(wert, 8);
    if (!acht)
        return std::nullopt;
    // 7123456 is padded to "07123456", cut to "0712345" and returned as "00712345", so the result
    // has eight characters again.
    return '0' + acht->left(7);
}

QString Änderungsbitte(const QString& was)
{
    return QStringLiteral("\nÄndern Sie %1 und wiederholen Sie den Vorgang.").arg(was);
}

// The first step: the version, then the fancier number stored in the unit; nothing after a
// refusal or a failure that has been shown.
std::optional<Plovaantworten::Zuechternummernantwort> BediengerätLesen(Plovaverbindung& verbindung)
{
    // Declared outside the block so that the step is over before BesitzerAuswerten judges the
    // answer.
    QByteArray antwort;
    {
        Geräteschritt schritt(Besitzerabfrage.status);
        if (const auto mangel = Versionsmangel(verbindung.PlovaBefehl(BefehlVersion))) {
            // Ended by hand because `schritt` would otherwise live until the return, after the
            // message box has been dismissed.
            schritt.Beenden();
            MsgBox(*mangel, vbCritical);
            return std::nullopt;
        }
        antwort = verbindung.PlovaBefehl(BefehlZuechternummer);
    }
    return BesitzerAuswerten(antwort);
}

bool Überschreiben(const QByteArray& gespeichert, const QByteArray& neu)
{
    const QString frage =
        QStringLiteral("Das angeschlossene Bediengerät gehört\ndem Züchter %1 .\n"
                       "Wollen Sie wirklich das Bediengerät jetzt mit den Daten\n"
                       "des Züchters %2 überschreiben?\n"
                       "(Wenn Sie ein Zarvex mit Mehrzüchter angeschlossen haben,\n"
                       "wird dieser Züchter neu angelegt!)")
            .arg(Nummerngruppen(gespeichert), Nummerngruppen(neu));
    // The second button, No, is preselected, so a hasty Enter keeps the stored fancier; anything
    // but Yes counts as a refusal.
    return MsgBox(frage, vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

void Übertragen(const Zuechterdaten& daten, Plovaverbindung& verbindung)
{
    const auto gespeichert = BediengerätLesen(verbindung);
    if (!gespeichert)
        return;
    // The same owner: his number stays, the rest is written again.
    if (gespeichert->nummer != daten.nummer) {
        // The question is skipped for a unit whose number counts as empty and when the mark is
        // "1". If the user declines, nothing has been written and the mark keeps its value.
        const bool ohneFrage = gespeichert->leer || ZTSchreibenMarke == QLatin1String("1");
        if (!ohneFrage && !Überschreiben(gespeichert->nummer, daten.nummer))
            return;
        if (!DatenImSchritt(verbindung, BefehlZuechternummerSchreiben, daten.nummer,
                            NummerSchreiben))
            return;
    }
    // The order is fixed by the short-circuit: the serial number goes out only after the name was
    // accepted. What earlier steps wrote is not taken back when a later one fails.
    if (!DatenImSchritt(verbindung, BefehlZuechternameSchreiben, daten.name, NameSchreiben) ||
        !DatenImSchritt(verbindung, BefehlSeriennummerSchreiben, daten.seriennummer,
                        SeriennummerSchreiben))
        return;
    // A refusal here reports the data as written.
    const QByteArray version = BefehlImSchritt(verbindung, BefehlVersion, Versionsabfrage);
    // This return lies before the coordinates, so a unit that refuses the version command here
    // does not get them.
    if (AntwortEinordnen(version) == Antwortart::Fehler) {
        MsgBox(Geschrieben, vbInformation);
        return;
    }
    // The version answer serves only as a gate: the coordinates are sent once it passes, and its
    // content is not used further.
    if (!AntwortMelden(version, Versionsabfrage) ||
        !DatenImSchritt(verbindung, BefehlKoordinatenSchreiben, daten.koordinaten,
                        KoordinatenSchreiben))
        return;
    // An empty mark means that the user is told directly. Otherwise the run stays silent and
    // leaves "OK" for whoever set the mark; as this replaces a "1", the next write asks before
    // overwriting again.
    if (ZTSchreibenMarke.isEmpty())
        MsgBox(Geschrieben, vbInformation);
    else
        ZTSchreibenMarke = QStringLiteral("OK");
}

} // namespace

// Joins eleven digits: `KV` in 4 places, `RV` in 2, the club in 2 and `ZNr` in 3. `KV` 12, `RV` 3,
// club 45 and `ZNr` 7 give "00120345007". One number that does not fit voids the whole field.
std::optional<QByteArray> Züchternummernfeld(const Feldzugriff& züchter)
{
    // `VNr` 100 marks the pseudo club and would not fit two places; the number in `FremdVerein`
    // takes its place.
    const bool fremd = züchter.Wert(QStringLiteral("VNr")).toLongLong() == 100;
    const auto kv = Ziffern(züchter.Wert(QStringLiteral("KV")), 4);
    const auto rv = Ziffern(züchter.Wert(QStringLiteral("RV")), 2);
    const auto verein =
        Ziffern(züchter.Wert(fremd ? QStringLiteral("FremdVerein") : QStringLiteral("VNr")), 2);
    const auto znr = Ziffern(züchter.Wert(QStringLiteral("ZNr")), 3);
    if (!kv || !rv || !verein || !znr)
        return std::nullopt;
    return *kv + *rv + *verein + *znr;
}

// Gives either the complete data or the text of the first check that failed, in the order foreign
// fancier, name, number, coordinates. The caller must test which of the two it holds.
std::variant<Zuechterdaten, QString> ZuechterdatenBilden(const Feldzugriff& züchter, bool kestrum)
{
    const bool fremd = züchter.Wert(QStringLiteral("VNr")).toLongLong() == 100;
    if (fremd && !kestrum)
        return QStringLiteral("Daten eines Fremdzüchters dürfen nicht geschrieben werden!");

    // The check runs on the OEM bytes because these are what the unit receives. It covers the
    // whole name, so an unfit character beyond the 20 that are written refuses it too; an empty
    // name passes and becomes 20 blanks.
    const QByteArray name = Codepage::AlsOem(züchter.Wert(QStringLiteral("Name")).toString());
    for (const char zeichen : name) {
        if (quint8(zeichen) < 32 || quint8(zeichen) > 126)
            return QStringLiteral("Züchtername enthält Sonderzeichen, die nicht ins "
                                  "Bediengerät geschrieben werden können!") +
                   Änderungsbitte(QStringLiteral("den Züchternamen"));
    }

    const auto nummer = Züchternummernfeld(züchter);
    if (!nummer)
        return ZüchternummerPasstNicht;

    // A missing coordinate counts as 0 and passes as eight zeros, while a negative one or one of
    // nine digits refuses the record.
    const auto länge = Koordinate(züchter.Wert(QStringLiteral("Länge")));
    const auto breite = Koordinate(züchter.Wert(QStringLiteral("Breite")));
    if (!länge || !breite)
        return QStringLiteral("Schlagkoordinaten passen nicht ins Bediengerät!") +
               Änderungsbitte(QStringLiteral("die Schlagkoordinaten"));

    const QString seriennummer = NummerFormatieren(
        NullZuLeer(züchter.Wert(QStringLiteral("Seriennummer"))), QStringLiteral("0000000000"));
    // The unit reads exactly 20 characters.
    return Zuechterdaten{*nummer, name.left(20).leftJustified(20, ' '),
                         Codepage::AlsAnsi(seriennummer), *länge + TAB + *breite + EOT};
}

void ZuechterdatenSchreiben(const Zuechterdaten& daten, Plovaverbindung& verbindung)
{
    // `schluss` belongs to the try block, so after an exception the port is closed before the
    // handler shows the error.
    try {
        // Direct mode leaves the port open even when no unit was connected.
        const Portschluss schluss(verbindung);
        if (!PlovaAnschließen(verbindung))
            return;
        Übertragen(daten, verbindung);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    }
}

void ZüchterdatenInsBediengerät(Datenbankverbindung& db, qint32 züchterID,
                                Plovaverbindung& verbindung)
{
    // Lives outside the try block because it is needed after it; the query itself ends with that
    // block, before the device is addressed. Its initial empty data is never sent, since the
    // handler returns.
    std::variant<Zuechterdaten, QString> daten;
    try {
        auto züchter = db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {züchterID});
        daten = ZuechterdatenBilden(züchter, KestrumGesetzt());
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
        return;
    }
    if (const QString* warnung = std::get_if<QString>(&daten)) {
        MsgBox(*warnung, vbExclamation);
        return;
    }
    ZuechterdatenSchreiben(std::get<Zuechterdaten>(daten), verbindung);
}
