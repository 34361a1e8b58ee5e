/*
 * Fetches transfer files and clock strips from the configured server, one fancier after another in
 * a single blocking loop. For a fancier the transfer file comes first: it is fetched, judged,
 * stored and handed to the import callback, and only then is the strip requested. A problem with
 * one fancier becomes a line of text and the loop moves on, whereas a refused address ends the
 * run. The timeout flag is the one state carried from fancier to fancier.
 */
#include "Fernabschlagdownload.h"

#include "Austauschdatei.h"
#include "Dateioperationen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Stammdateien.h"
#include "Texthelfer.h"
#include "UrlLesen.h"

#include <QDir>
#include <optional>

namespace {

// Writes the bytes as the file, whole or not at all, so that a failed write keeps the file
// of an earlier download; false when that failed.
bool Speichern(const QString& pfad, const QByteArray& bytes)
{
    // Only Fehler is turned into false; an exception of another type passes through to the caller.
    try {
        Ersatzdatei datei(pfad);
        datei.Öffnen();
        datei.Schreiben(bytes);
        datei.Einsetzen();
        return true;
    } catch (const Fehler&) {
        return false;
    }
}

const QString Abschnitt = QStringLiteral("Brevolux");
const QString Schlüssel = QStringLiteral("FernabschlagServer");

} // namespace

QString FernabschlagServer()
{
    // The file name is joined with its own slash: one typed at the end would double it.
    QString server = ProgrammIni.StringValue(Abschnitt, Schlüssel).trimmed();
    while (server.endsWith(u'/'))
        server.chop(1);
    return server;
}

QString Fernabschlagstamm(qint64 kv, qint64 rv, const QString& woche, qint64 vnr, qint64 znr)
{
    // KV 12, RV 3, week "07", VNr 5 and ZNr 42 give "0120307_05042"; with an empty week text it is
    // "01203_05042".
    return MitNullen(kv, 3) + MitNullen(rv, 2) + woche + u'_' + MitNullen(vnr, 2) +
           MitNullen(znr, 3);
}

void FernabschlagLaden(Datenbankverbindung& db, const QString& server, const QString& woche,
                       int flugart, const std::function<void(const QString&)>& zeile,
                       const std::function<void(const QString& datei)>& importieren)
{
    const QString ordner = Programmordner::VorhandeneDatei(QStringLiteral("fernabschlag"));
    // An address that names a file of the program is refused once, and the run ends.
    const auto abrufen = [&server](const QString& name) -> std::optional<Urlantwort> {
        // An empty optional means the address was refused. A request that failed still yields an
        // Urlantwort, so callers can tell the end of the run from a mere error.
        const QString adresse = server + u'/' + name;
        if (!Stammdateien::AdresseZulassen(adresse, Abschnitt, Schlüssel))
            return std::nullopt;
        return UrlAbrufen(adresse, FernabschlagWartezeitMs);
    };
    bool abgelaufen = false;
    for (Datensatzgruppe züchter = db.Abfrage(QStringLiteral(
             "SELECT KV, RV, VNr, ZNr FROM Züchter WHERE Fernabschlag<>0 ORDER BY VNr, ZNr"));
         !züchter.Ende(); züchter.ZumNächsten()) {
        const QString vorn = MitNullen(züchter.Zahl("VNr"), 2) + QStringLiteral(" / ") +
                             MitNullen(züchter.Zahl("ZNr"), 3) + QStringLiteral(": ");
        const auto melden = [&](const QString& text) {
            zeile(vorn + text + QStringLiteral("\r\n"));
        };
        const QString verbindungsfehler = QStringLiteral("Fehler bei der Internetverbindung!");
        // A server that does not answer must not hold the window for every fancier.
        if (abgelaufen) {
            melden(verbindungsfehler);
            continue;
        }
        const QString stamm = Fernabschlagstamm(züchter.Zahl("KV"), züchter.Zahl("RV"), woche,
                                                züchter.Zahl("VNr"), züchter.Zahl("ZNr"));
        // With the stem "0120307_05042" and flugart 1 this is "w0120307_05042.d01".
        const QString name =
            QStringLiteral("w") + stamm + QStringLiteral(".d0") + QString::number(flugart);
        const auto abgerufen = abrufen(name);
        if (!abgerufen)
            return;
        const Urlantwort& datei = *abgerufen;
        // Set before the answer is judged, so that the flag reaches the next fancier through each
        // `continue` below.
        abgelaufen = datei.zeitüberschreitung;
        try {
            OrdnerAnlegen(ordner);
        } catch (const Fehler&) {
            // Writing the file then fails and says so.
        }
        // Trimmed before the tests, so that an answer of blanks counts as empty; the stored file
        // then ends in exactly one CR LF.
        const QByteArray inhalt = Getrimmt(datei.inhalt);
        // Must stand before the general error test, which would report a 404 as a connection
        // error. The text search covers a server that answers a missing file with a success
        // status.
        if (datei.status == 404 || (datei.Erfolg() && inhalt.contains("Error: File not Found"))) {
            melden(QStringLiteral("Datei von KW ") + woche + QStringLiteral(" nicht Online!"));
            continue;
        }
        if (!datei.Erfolg() || inhalt.isEmpty()) {
            melden(verbindungsfehler);
            continue;
        }
        const QString pfad = QDir(ordner).filePath(name);
        // No import after a failed write: the path may still hold an earlier download, which would
        // be read in as if it were new.
        if (!Speichern(pfad, inhalt + "\r\n")) {
            melden(QStringLiteral("Datei konnte nicht gespeichert werden!"));
            continue;
        }
        // An exception from the import is not caught here and ends the run for the remaining
        // fanciers too.
        importieren(pfad);
        if (abgelaufen)
            continue;
        // Flight type 1 gives "u0120307_05042_d01.pdf", any other "u0120307_05042.pdf".
        const QString streifen = QStringLiteral("u") + stamm +
                                 (flugart == 1 ? QStringLiteral("_d01") : QString()) +
                                 QStringLiteral(".pdf");
        const auto abgerufenerStreifen = abrufen(streifen);
        if (!abgerufenerStreifen)
            return;
        const Urlantwort& pdf = *abgerufenerStreifen;
        abgelaufen = pdf.zeitüberschreitung;
        // A strip of 501 bytes is dropped, one of 502 is kept. A missing strip leaves no line, but
        // its timeout still stops the requests for the fanciers that follow.
        if (pdf.Erfolg() && pdf.inhalt.size() > 501 &&
            Speichern(QDir(ordner).filePath(streifen), pdf.inhalt))
            melden(QStringLiteral("Uhrenstreifen heruntergeladen"));
    }
}
