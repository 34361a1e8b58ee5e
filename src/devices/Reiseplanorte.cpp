#include "Reiseplanorte.h"

#include "Codepage.h"
#include "Fehleranzeige.h"
#include "Geraetebefehl.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Texthelfer.h"

bool OrteSchreibenAktiv = false;
bool UhrErkannt = false;

namespace {

constexpr int Namensbreite = 9;

// The clock's editions, named by both of its messages.
const QString Uhrausgaben =
    QStringLiteral("Je nach Ausführung nimmt das Zarvex höchstens 2, 10 oder 50 Orte auf.");

QString Ersatz(char32_t zeichen)
{
    static const std::pair<char32_t, const char*> ersetzungen[] = {
        {U'Ä', "Ae"}, {U'ä', "ae"}, {U'Ü', "Ue"}, {U'ü', "ue"},
        {U'Ö', "Oe"}, {U'ö', "oe"}, {U'ß', "ss"},
    };
    for (const auto& [von, nach] : ersetzungen)
        if (zeichen == von)
            return QString::fromLatin1(nach);
    return QString::fromUcs4(&zeichen, 1);
}

// Connects for a step: as every command connects when `dialog`; otherwise in direct mode
// (`Direktmodus` 1) the connection the write command made, false when there is none, and
// without it the port opened afresh, which closes one left open.
bool Verbinden(Plovaverbindung& verbindung, bool dialog)
{
    if (dialog || !Kommunikation::Lesen().direktmodus)
        return PlovaAnschließen(verbindung);
    return verbindung.BGVerbunden;
}

const Schrittangaben Löschen{
    QStringLiteral("Bereits vorhandene Orte werden gelöscht...  "),
    QStringLiteral("Beim Löschen der Reiseplanorte ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Löschen der Reiseplanorte!")};

bool Uhr(const QByteArray& versionsantwort)
{
    return Plovaantworten::VersionsantwortLesen(versionsantwort).uhr;
}

// The replies of the deletion step: the version query's, then the deletion's (or on a clock
// in the delete command the default sites' write) as the one to judge.
QByteArray Löschschritt(Plovaverbindung& verbindung, bool befehl, bool& uhr)
{
    const Geräteschritt schritt(Löschen.status);
    const QByteArray version = verbindung.PlovaBefehl(Plova::BefehlVersion);
    // Silence or a failed link already ends the step here: nothing follows a fault. A refusal
    // counts as a control unit, as in the write command.
    const Antwortart art = AntwortEinordnen(version);
    if (art == Antwortart::Zeitüberschreitung || art == Antwortart::Leer)
        return version;
    uhr = befehl && Uhr(version);
    const QByteArray löschen = verbindung.PlovaBefehl(Plova::BefehlOrteLoeschen);
    if (!uhr || AntwortEinordnen(löschen) != Antwortart::Erfolg)
        return löschen;
    return verbindung.PlovaBefehlDaten(Plova::BefehlOrteSchreiben, Reiseplanorte::Standardorte(),
                                       0);
}

} // namespace

namespace Reiseplanorte {

QByteArray Ortsname(const QString& zeile)
{
    const QList<uint> zeichen = zeile.toUcs4();
    QString name;
    for (qsizetype i = 5; i < zeichen.size() && name.size() < Namensbreite; ++i) {
        name += Ersatz(zeichen[i]);
        // A pair that meets the ninth place keeps its first letter.
        name.truncate(Namensbreite);
    }
    return Codepage::AlsAnsi(name.leftJustified(Namensbreite, QLatin1Char(' ')));
}

QByteArray Ortscode(qint32 nummer)
{
    return NummerFormatieren(nummer + 2, QStringLiteral("0000")).toLatin1();
}

QByteArray Ortsblock(const QList<Flugzeile>& zeilen)
{
    QByteArray block;
    for (const Flugzeile& zeile : zeilen)
        block += Ortsname(zeile.text) + '\0' + Ortscode(zeile.nummer) + Plova::TAB;
    if (!block.isEmpty())
        block.back() = Plova::EOT;
    return block;
}

QByteArray Standardorte()
{
    QByteArray block;
    for (int n = 1; n <= 9; ++n)
        block += QByteArray("1-").append(char('0' + n)).leftJustified(Namensbreite, ' ') + '\0' +
                 "000" + char('0' + n) + Plova::TAB;
    block.back() = Plova::EOT;
    return block;
}

void OrteSchreiben(Plovaverbindung& verbindung, const QList<Flugzeile>& markiert)
{
    OrteSchreibenAktiv = true;
    UhrErkannt = false;
    // A connection dialog that found no unit leaves the port open as well.
    const Portschluss schluss(verbindung);
    if (!Verbinden(verbindung, true))
        return;
    // A step of its own, so that no second command starts while the link serves events; it has
    // no status text of its own and leaves the caption.
    const QByteArray version = BefehlImSchritt(verbindung, Plova::BefehlVersion, {});
    // The link failed and has said so.
    if (version.isEmpty())
        return;
    UhrErkannt = Uhr(version);
    if (markiert.size() > HöchstensBediengerät && !UhrErkannt) {
        MsgBox(QStringLiteral("Es konnen maximal 19 Orte ins Bediengerät geschrieben werden!"),
               vbInformation);
        return;
    }
    if (markiert.size() > HöchstensUhr && UhrErkannt) {
        MsgBox(QStringLiteral("Es konnen maximal 50 Orte ins Zarvex geschrieben werden!\n") +
                   Uhrausgaben,
               vbInformation);
        return;
    }
    if (markiert.isEmpty()) {
        MsgBox(QStringLiteral("Keine markierten Flüge gefunden!"), vbExclamation);
        return;
    }
    const QByteArray block = Ortsblock(markiert);
    if (ReiseplanorteLoeschen(verbindung, false))
        ReiseplanorteSchreiben(verbindung, block);
}

void OrteLöschen(Plovaverbindung& verbindung)
{
    OrteSchreibenAktiv = false;
    const Portschluss schluss(verbindung);
    ReiseplanorteLoeschen(verbindung, true);
}

} // namespace Reiseplanorte

bool ReiseplanorteLoeschen(Plovaverbindung& verbindung, bool befehl)
{
    if (!Verbinden(verbindung, !OrteSchreibenAktiv))
        return false;
    bool uhr = false;
    QByteArray antwort;
    try {
        antwort = Löschschritt(verbindung, befehl, uhr);
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler);
        verbindung.PortSchließen();
        return false;
    }
    if (!AntwortMelden(antwort, Löschen))
        return false;
    // A clock's default sites are acknowledged by TABs; a deletion by "1" after the status.
    if (!uhr && antwort.mid(1, 1) != "1") {
        MsgBox(QStringLiteral("Reiseplanorte konnten nicht gelöscht werden,\n"
                              "da das Bediengerät noch Flugdaten enthält!"),
               vbExclamation);
        return false;
    }
    if (befehl)
        MsgBox(QStringLiteral("Reiseplanorte wurden erfolgreich gelöscht."), vbInformation);
    return true;
}

void ReiseplanorteSchreiben(Plovaverbindung& verbindung, const QByteArray& block)
{
    // In direct mode the write command has shown the dialog.
    if (!Verbinden(verbindung, false))
        return;
    const Schrittangaben schritt{
        QStringLiteral("Reiseplanorte werden geschrieben...  "),
        UhrErkannt
            ? QStringLiteral("Das Zarvex hat die Reiseplanorte nicht angenommen!\n") + Uhrausgaben
            : QStringLiteral("Beim Schreiben der Reiseplanorte ist ein Fehler aufgetreten!"),
        QStringLiteral("Zeitüberschreitung beim Schreiben der Reiseplanorte!")};
    bool geschrieben = false;
    try {
        geschrieben = DatenImSchritt(verbindung, Plova::BefehlOrteSchreiben, block, schritt);
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler);
        verbindung.PortSchließen();
        return;
    }
    if (geschrieben)
        MsgBox(QStringLiteral("Reiseplanorte wurden erfolgreich geschrieben."), vbInformation);
}
