/*
 * Overwrites a TauRIS terminal with the master data and pigeons of one or more fanciers over the
 * serial line. TaurisSchreiben first has the terminal identify itself, then sorts out entries the
 * frame cannot hold, repeats the identification for the further fanciers and asks before
 * overwriting. Only then is one binary frame per fancier built and sent. The line is opened and
 * closed anew for these stages, so a step that talks to the terminal relies on an opening just
 * before it. Refusals end the run early; errors thrown on the way are displayed at the outer
 * level, and the result gathered so far is still returned.
 */
#include "TaurisSchreiben.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fortschritt.h"
#include "Geraetebefehl.h"
#include "MsgBox.h"
#include "Programmschnittstelle.h"
#include "RundenGerade.h"
#include "SerielleSchnittstelle.h"
#include "TaurisRingcode.h"
#include "Taurisverbindung.h"
#include "Terminalblock.h"
#include "Texthelfer.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <optional>
#include <utility>

namespace {

constexpr int Namenslänge = 20;
// Pigeons in one run, over all fanciers written.
constexpr int HöchstensTauben = 500;
// The longest the transmit queue may take to drain after one byte: a tenth of a day.
constexpr int Sendewartezeit = 8'640'000;

const QString Erkennung = QStringLiteral("Systemerkennung...");
const QString Senden = QStringLiteral("Daten werden gesendet...");
const QString Erneut =
    QStringLiteral("\nPrüfen Sie alle Anschlüsse und starten Sie den Vorgang erneut!");

// The line is closed however the run ends.
struct Leitungsschluss
{
    // Copying is ruled out below, since a copy's destructor would close the line while the run
    // still needs it.
    Leitungsschluss() = default;
    ~Leitungsschluss() { TaurisPortSchließen(); }
    Leitungsschluss(const Leitungsschluss&) = delete;
    Leitungsschluss& operator=(const Leitungsschluss&) = delete;
};

// A fancier's numbers as the questions show them: "012 05 07 023".
QString Nummerntext(qint64 kv, qint64 rv, qint64 verein, qint64 zNr)
{
    return MitNullen(kv, 3) + QLatin1Char(' ') + MitNullen(rv, 2) + QLatin1Char(' ') +
           MitNullen(verein, 2) + QLatin1Char(' ') + MitNullen(zNr, 3);
}

bool Gefragt(const QString& text, int icon)
{
    // The second button, No, is the default, so a hasty Enter does not overwrite the terminal.
    return MsgBox(text, vbYesNo | icon | vbDefaultButton2) == vbYes;
}

// The fancier's pigeons (only this year's young birds with `nurJungtauben`) in the order of
// the frame: by country, then running number.
Datensatzgruppe Tauben(Datenbankverbindung& db, qint32 züchter, bool nurJungtauben)
{
    // Only the condition text is inserted into the statement; the fancier's ID is bound as a
    // parameter. The columns are the ones Zuordnungssatz reads.
    return db.Abfrage(
        QStringLiteral("SELECT LfdNr, Land, Verband, Geschlecht, Jahrgang, ERing FROM Tauben "
                       "WHERE ZüchterID=?%1 ORDER BY Land, LfdNr")
            .arg(nurJungtauben ? QStringLiteral(" AND Jahrgang=AktuellerJahrgang()") : QString()),
        {züchter});
}

// Their codes; nothing after the encoder's message.
std::optional<QList<QByteArray>> Zuordnungssätze(Datensatzgruppe& tauben)
{
    // An empty list is a valid result for a fancier without pigeons; a single pigeon that cannot
    // be encoded discards the whole list, so no partial frame is built.
    QList<QByteArray> sätze;
    for (; !tauben.Ende(); tauben.ZumNächsten()) {
        QByteArray satz;
        // The record set itself is passed as the field source, so the encoder reads the row it
        // currently stands on.
        if (!TaurisRingKodieren(satz, tauben))
            return std::nullopt;
        sätze.append(satz);
    }
    return sätze;
}

// Sends the frame byte by byte, each followed by its progress and the wait while the transmit
// queue still holds bytes; then one second, the end of the progress and the line closed.
void RahmenSenden(const QByteArray& rahmen)
{
    SerielleSchnittstelle* comm = CommHolen();
    if (!comm)
        throw Fehler(Fehlernummer::ObjektvariableNichtFestgelegt);
    Fortschritt fortschritt(Senden);
    const int sendewartezeit = Zeitdienst::Dauer(Sendewartezeit);
    for (qsizetype i = 1; i <= rahmen.size(); ++i) {
        comm->Output(rahmen.mid(i - 1, 1));
        // Scaled to 99, which the last byte reaches; completion is left to Ende after the final
        // pause.
        fortschritt.Zeigen(static_cast<int>(RundenGerade(double(i) * 99 / double(rahmen.size()))));
        // A new stopwatch for each byte, so the limit applies to one byte and not to the whole
        // frame. Handling events in the loop keeps the window responding meanwhile.
        const Zeitdienst::Stoppuhr warten;
        while (comm->OutBufferCount() > 0 && warten.Vergangen() < sendewartezeit)
            QCoreApplication::processEvents();
    }
    Warten(1000, true);
    fortschritt.Ende();
    TaurisPortSchließen();
}

void Wort(QByteArray& bytes, qint64 wert)
{
    // High byte first: 300 becomes 01 2C in hexadecimal. Only the low 16 bits are kept, so callers
    // must stay below 65536.
    bytes.append(char(wert >> 8 & 0xFF)).append(char(wert & 0xFF));
}

} // namespace

Terminalzüchter TerminalzüchterLesen(Datenbankverbindung& db, qint32 id)
{
    const Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT KV, RV, VNr, ZNr, Name FROM Züchter WHERE ID=?"), {id});
    // A fancier missing from the table raises an error that ends the whole run, unlike numbers or
    // names that merely do not fit, which only drop the entry.
    if (züchter.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    return {Ganzzahlwert(Pflichtwert(züchter, "KV")), Ganzzahlwert(Pflichtwert(züchter, "RV")),
            Ganzzahlwert(Pflichtwert(züchter, "VNr")), Ganzzahlwert(Pflichtwert(züchter, "ZNr")),
            züchter.Wert("Name").toString()};
}

// Schreibrahmen relies on these limits: `kv` gets two bytes there, the other three numbers one
// byte each. Numbers are tested first, so an entry failing on both counts is reported for its
// numbers.
Eintragsfehler EintragPrüfen(const Terminalzüchter& z)
{
    // A negative number has no place in the frame's unsigned bytes.
    if (z.kv > 999 || z.rv > 99 || z.vNr > 99 || z.zNr > 99 || z.kv < 0 || z.rv < 0 || z.vNr < 0 ||
        z.zNr < 0)
        return Eintragsfehler::Nummern;
    for (const char byte : Codepage::AlsOem(z.name)) {
        const auto code = static_cast<quint8>(byte);
        // Only printable ASCII passes, so a name with an umlaut is refused. The full name is
        // tested, including characters beyond the 20 that are sent.
        if (code < 32 || code > 126)
            return Eintragsfehler::Name;
    }
    return Eintragsfehler::Keiner;
}

QByteArray Schreibrahmen(const Terminalzüchter& züchter, const QList<QByteArray>& sätze,
                         const QDateTime& jetzt)
{
    const qint64 p = sätze.size();
    QByteArray rahmen(">1");
    // Counts the bytes from `kv` to the last pigeon code: 2 + 3 + 20 + 2 = 27, plus 15 per pigeon.
    // Two pigeons give 57; the leading ">1", this length itself and the eight bytes of the time
    // block are not included.
    Wort(rahmen, 27 + 15 * p);
    Wort(rahmen, züchter.kv);
    rahmen.append(char(züchter.rv)).append(char(züchter.vNr)).append(char(züchter.zNr));
    // Cut and then padded to exactly 20 bytes, because the fields behind the name have fixed
    // places. This needs one byte per character, which holds for the ASCII names that
    // EintragPrüfen lets through.
    rahmen += Codepage::AlsOem(züchter.name.left(Namenslänge)).leftJustified(Namenslänge, ' ');
    Wort(rahmen, p);
    for (const QByteArray& satz : sätze)
        rahmen += satz;
    const QDate tag = jetzt.date();
    const QTime zeit = jetzt.time();
    rahmen.append('>').append(char(tag.day())).append(char(tag.month()));
    // Date and time go out as plain byte values, not as digits; 2025 is sent as 25, and the
    // weekday runs from 1 for Monday to 7 for Sunday.
    rahmen.append(char(tag.year() % 100)).append(char(tag.dayOfWeek()));
    return rahmen.append(char(zeit.hour())).append(char(zeit.minute())).append(char(zeit.second()));
}

namespace {

// An accepted entry. The ID is kept beside the data because the pigeons are fetched by it later.
struct Eintrag
{
    qint32 id;
    Terminalzüchter züchter;
};

// The checks of every entry in list order, each message at most once; the refused entries go
// to `abgewählt`.
QList<Eintrag> EinträgePrüfen(Datenbankverbindung& db, const QList<qint32>& einträge,
                              QList<qint32>& abgewählt)
{
    const Geräteschritt schritt;
    QList<Eintrag> gültig;
    bool nummernGemeldet = false;
    bool nameGemeldet = false;
    for (const qint32 id : einträge) {
        const Terminalzüchter züchter = TerminalzüchterLesen(db, id);
        switch (EintragPrüfen(züchter)) {
        case Eintragsfehler::Nummern:
            // std::exchange returns the old value while setting the flag, so only the first entry
            // refused for this reason shows the box; later ones are dropped silently.
            if (!std::exchange(nummernGemeldet, true))
                MsgBox(QStringLiteral("RegV-,RV-,Verein- oder Züchternummer darf bei TauRIS nicht "
                                      "größer als 999 sein!"),
                       vbExclamation);
            abgewählt.append(id);
            break;
        case Eintragsfehler::Name:
            if (!std::exchange(nameGemeldet, true))
                MsgBox(QStringLiteral("Züchtername enthält Sonderzeichen, die nicht ins Terminal "
                                      "geschrieben werden können!\nÄndern Sie den Züchternamen "
                                      "und wiederholen Sie den Vorgang."),
                       vbExclamation);
            abgewählt.append(id);
            break;
        case Eintragsfehler::Keiner:
            gültig.append({id, züchter});
            break;
        }
    }
    return gültig;
}

// Asks ">3" once for every fancier after the first; false after the message when an answer
// is short.
bool WeitereErkennungen(qsizetype anzahl)
{
    {
        const Geräteschritt schritt(Erkennung);
        // Starts at 1 because TaurisSchreiben has already made the first identification. Three
        // fanciers mean two queries here; one or none means no query and success.
        qsizetype i = 1;
        while (i < anzahl && TaurisAbfrage(TaurisErkennung).size() >= 8)
            ++i;
        // Closes the line on success as well, and before the message box, so it is not held open
        // while the user reads.
        TaurisPortSchließen();
        if (i >= anzahl)
            return true;
    }
    MsgBox(QStringLiteral("Die Kommunikation zum Terminal wurde unterbrochen oder ist "
                          "fehlerhaft!") +
               Erneut,
           vbInformation);
    return false;
}

// The question before anything is overwritten: for one fancier only when the terminal belongs
// to another, for several always.
bool ÜberschreibenBestätigt(const Terminalbesitzer& besitzer, const QList<Eintrag>& einträge)
{
    if (einträge.size() > 1)
        return Gefragt(QStringLiteral("Wollen Sie wirklich die Züchterdaten des\nangeschlossenen "
                                      "Terminals überschreiben, bzw. aktualisieren?"),
                       vbQuestion);
    // Needs at least one entry; the caller tests for an empty list before calling.
    const Terminalzüchter& z = einträge.front().züchter;
    if (z.kv == besitzer.kv && z.rv == besitzer.rv && z.vNr == besitzer.verein &&
        z.zNr == besitzer.zNr)
        return true;
    return Gefragt(
        QStringLiteral("Das angeschlossene Terminal gehört dem Züchter %1 .\nWollen Sie wirklich "
                       "das Terminal jetzt mit den Daten des Züchters \n%2 überschreiben?")
            .arg(Nummerntext(besitzer.kv, besitzer.rv, besitzer.verein, besitzer.zNr),
                 Nummerntext(z.kv, z.rv, z.vNr, z.zNr)),
        vbExclamation);
}

// Writes every fancier with his pigeons, one frame each; stops at the first refusal.
void ZüchterSchreiben(Datenbankverbindung& db, const QList<Eintrag>& einträge, bool nurJungtauben)
{
    const Geräteschritt schritt(Senden);
    int geschrieben = 0;
    for (const Eintrag& eintrag : einträge) {
        Datensatzgruppe tauben = Tauben(db, eintrag.id, nurJungtauben);
        // The count is needed before the codes exist, for the limit and for the question about an
        // empty loft.
        const int p = tauben.Anzahl();
        // The limit applies to the running total: after 300 pigeons, a second fancier with 250
        // would make 550 and is stopped. Frames sent before that remain in the terminal.
        if (geschrieben + p > HöchstensTauben) {
            MsgBox(QStringLiteral("Die Anzahl der Zuordnungen ist zu groß (%1 Tauben) !\nEs können "
                                  "maximal 500 Tauben pro Gerät geschrieben werden.")
                       .arg(p),
                   vbExclamation);
            return;
        }
        geschrieben += p;
        // Asked only when a single fancier is written; among several, one without pigeons gets a
        // frame with a pigeon count of 0 and no question.
        if (p == 0 && einträge.size() == 1 &&
            !Gefragt(QStringLiteral("In den Stammdaten sind keine Tauben vorhanden!\nWollen Sie "
                                    "trotzdem fortfahren?"),
                     vbExclamation))
            return;
        const std::optional<QList<QByteArray>> sätze = Zuordnungssätze(tauben);
        if (!sätze)
            return;
        const QByteArray rahmen = Schreibrahmen(eintrag.züchter, *sätze, Zeitdienst::Jetzt());
        // Compares addresses, so the prompt to prepare the terminal appears once, ahead of the
        // first frame. The loop must keep iterating by reference for this to work.
        if (&eintrag == &einträge.front())
            MsgBox(QStringLiteral("Bestätigen Sie jetzt bitte die Codeingabe des Terminals,\nund "
                                  "stellen Sie das Terminal auf PC-Kommunikation!"),
                   vbInformation);
        // Opened per frame, because RahmenSenden closes the line at its end. Encoding is finished
        // by now, so a pigeon that fails there cannot interrupt a frame in transit.
        if (!TaurisPortOeffnen())
            return;
        RahmenSenden(rahmen);
    }
}

} // namespace

Terminalschreiben TaurisSchreiben(Datenbankverbindung& db, const QList<qint32>& einträge,
                                  bool nurJungtauben)
{
    Terminalschreiben ergebnis;
    // Declared outside the try block, so it also covers the early returns and the paths through
    // the handlers.
    const Leitungsschluss leitungsschluss;
    try {
        if (!TaurisPortOeffnen())
            return ergebnis;
        QByteArray erste;
        {
            const Geräteschritt schritt(Erkennung);
            erste = TaurisAbfrage(TaurisErkennung);
            TaurisPortSchließen();
        }
        const std::optional<Terminalzuordnung> zuordnung = TerminalzuordnungLesen(erste);
        if (!zuordnung)
            return ergebnis;
        // Says that a terminal was recognised, not that anything was written; it stays true if the
        // run is refused or fails later.
        ergebnis.terminal = true;

        // The refused IDs go straight into the result, so the caller receives them even when a
        // later step stops the run.
        const QList<Eintrag> gültig = EinträgePrüfen(db, einträge, ergebnis.abgewählt);
        // A line that no longer opens is told in one box, with the opening's failure.
        QString grund;
        // The callback catches the opening's failure text for the combined box; if none is
        // reported, `grund` stays empty and its line is left out.
        if (!TaurisPortOeffnen([&grund](const QString& text) { grund = text; })) {
            MsgBox(QStringLiteral("Die Kommunikation zum Terminal wurde unterbrochen!") +
                       (grund.isEmpty() ? QString() : QLatin1Char('\n') + grund) + Erneut,
                   vbInformation);
            return ergebnis;
        }
        // The order matters: WeitereErkennungen runs first and closes the line just opened, even
        // for an empty list, and the emptiness test shields ÜberschreibenBestätigt, which reads
        // the first entry.
        if (!WeitereErkennungen(gültig.size()) || gültig.isEmpty() ||
            !ÜberschreibenBestätigt(zuordnung->besitzer, gültig))
            return ergebnis;
        ZüchterSchreiben(db, gültig, nurJungtauben);
    } catch (const Fehler& fehler) {
        Fehler_anzeigen(fehler);
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler);
    }
    return ergebnis;
}
