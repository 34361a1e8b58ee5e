/*
 * Carries exchange-file commands through their common course: choosing a file, reading and
 * checking it, running an import's work in one transaction, and writing an export in blocks.
 * ImportdateiÖffnen leads through ImportdateiLesen to DateiLesenUndPrüfen, and an empty result
 * tells the caller to stop; the work on the lines is then handed to Importieren. On export each
 * Satz passes as a finished line into the buffer of Blockdatei and from there to the file. An
 * Exportdatei needs Öffnen before Schreiben or Schließen, since its writer does not exist earlier.
 */
#include "Austauschlauf.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Meldungsaufschub.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Vorpruefung.h"

#include <QFile>
#include <QFileInfo>

QString ImportdateiWählen(const QString& titel, const QString& filter)
{
    Dateiwahl wahl;
    wahl.titel = titel;
    wahl.filter = filter;
    return DateiWählen(wahl);
}

Dateiprüfung DateiLesenUndPrüfen(const QString& pfad, const Dateiart& art)
{
    // A large file takes a moment to read and check.
    Sanduhr sanduhr;
    QFile datei(pfad);
    const QByteArray inhalt = datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    Dateiprüfung prüfung{Importzeilen(inhalt), std::nullopt};
    // Without lines the check is skipped, so `grund` stays empty and the caller has to test the
    // lines first.
    if (!prüfung.zeilen.zeilen.isEmpty())
        prüfung.grund = Vorprüfung(inhalt, prüfung.zeilen, art);
    return prüfung;
}

std::optional<Importdatei> ImportdateiLesen(const QString& pfad, const Dateiart& art,
                                            const QString& leertext)
{
    Dateiprüfung prüfung = DateiLesenUndPrüfen(pfad, art);
    const QString name = QFileInfo(pfad).fileName();
    // Comes before the reason, because a file without lines carries none and would otherwise pass
    // as accepted.
    if (prüfung.zeilen.zeilen.isEmpty()) {
        MsgBox(leertext, vbExclamation);
        return std::nullopt;
    }
    if (prüfung.grund) {
        MsgBox(Ablehnungstext(name, *prüfung.grund), vbExclamation);
        return std::nullopt;
    }
    return Importdatei{name, std::move(prüfung.zeilen)};
}

std::optional<Importdatei> ImportdateiÖffnen(const QString& titel, const QString& filter,
                                             const Dateiart& art, const QString& leertext)
{
    const QString pfad = ImportdateiWählen(titel, filter);
    if (pfad.isEmpty())
        return std::nullopt;
    return ImportdateiLesen(pfad, art, leertext);
}

QVariant AktuelleFlugart(Datenbankverbindung& db)
{
    // The number 0 stands for no current race; the database is not asked then.
    if (AktFlugnummer == 0)
        return {};
    return db.Einzelwert(QStringLiteral("SELECT Art FROM Flüge WHERE Nummer=?"), {AktFlugnummer});
}

std::optional<bool> Fremdmodus(Datenbankverbindung& db, const QString& dateiname,
                               const QString& frage)
{
    return Fremdmodus(db, NummernImNamen(dateiname), frage);
}

std::optional<bool> Fremdmodus(Datenbankverbindung& db, const Namensnummern& nummern,
                               const QString& frage, int stil)
{
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr, RVNr FROM RV"));
    // Without a row in RV both numbers count as 0, so only a name that also yields 0 and 0 passes
    // without the question.
    const qint64 kv = rv.Ende() ? 0 : rv.Zahl("KVNr");
    const qint64 nr = rv.Ende() ? 0 : rv.Zahl("RVNr");
    if (nummern.kv == kv && nummern.rv == nr)
        return false;
    switch (MsgBox(QStringLiteral("RegV- oder RV-Nummer im Dateinamen der ausgewählten Datei\r\n"
                                  "stimmt nicht mit RegV- oder RV-Nummer in den Stammdaten "
                                  "überein!\r\n") +
                       frage,
                   vbYesNoCancel | vbExclamation | stil)) {
    case vbYes:
        return true;
    case vbNo:
        return false;
    // Every answer but Yes and No ends here, and the caller must treat the empty result as a
    // cancel, not as false.
    default:
        return std::nullopt;
    }
}

bool Importieren(Datenbankverbindung& db, const QString& prozedur,
                 const std::function<void()>& arbeit)
{
    try {
        // Declared outside the inner block so that it outlives the transaction: the messages
        // gathered by the work are shown only once that block has been left.
        Meldungsaufschub meldungen;
        {
            // When the work throws, this object goes without Bestätigen, before the handler below
            // shows its message.
            Transaktion transaktion(db);
            arbeit();
            transaktion.Bestätigen();
        }
        meldungen.Zeigen();
        return true;
    } catch (const std::exception& fehler) {
        // A Fehler keeps its own number and description; any other standard exception is shown
        // with number 0 and its what() text read as UTF-8.
        const auto* f = dynamic_cast<const Fehler*>(&fehler);
        const QString beschreibung = f ? f->Beschreibung() : QString::fromUtf8(fehler.what());
        Fehler_anzeigen(
            Fehler(f ? f->Nummer() : 0,
                   beschreibung + QStringLiteral("\nDie Datenbank bleibt unverändert.")),
            prozedur);
        return false;
    }
}

Lesefortschritt::Lesefortschritt(const QString& text, qsizetype zeilen)
    : m_fortschritt(text), m_anzahl(static_cast<double>(zeilen))
{
}

void Lesefortschritt::Zeile(qsizetype nummer)
{
    m_fortschritt.Zeigen(
        static_cast<int>(RundenGerade(static_cast<double>(nummer) / (m_anzahl / 98.0))));
}

QString Austauschname(Datenbankverbindung& db, QChar buchstabe)
{
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr,RVNr,Name FROM RV"));
    return Austauschname(buchstabe, rv.Wert("KVNr"), rv.Wert("RVNr"));
}

QString ExportdateiWählen(const QString& titel, const QString& dateiname, const QString& filter,
                          const QString& ordner)
{
    Dateiwahl wahl;
    wahl.speichern = true;
    wahl.titel = titel;
    wahl.dateiname = dateiname;
    wahl.filter = filter;
    wahl.ordner = ordner;
    return DateiWählen(wahl);
}

namespace {

constexpr qsizetype Blockgröße = 64 * 1024;

} // namespace

Blockdatei::Blockdatei(const QString& pfad, Schreibart art) : m_datei(pfad, art) {}

Blockdatei::~Blockdatei()
{
    // An exception leaving a destructor would end the program, so a failed write stops here.
    try {
        Leeren();
    } catch (const Fehler&) {
    }
}

void Blockdatei::Leeren()
{
    // Kept until written: a retry after a failed write writes the same block again.
    m_datei.Schreiben(m_puffer);
    m_puffer.clear();
}

void Blockdatei::Schreiben(const QByteArray& bytes)
{
    // The buffer is emptied before the new bytes go in: with 65000 held and 600 to come, the sum
    // exceeds 65536, so the 65000 are written and the 600 stay. A single piece larger than a block
    // is held whole until the next emptying.
    if (m_puffer.size() + bytes.size() > Blockgröße)
        Leeren();
    m_puffer += bytes;
}

void Blockdatei::Schließen()
{
    // Must come before the closing, or the last block would miss the file. If it throws, the bytes
    // stay in the buffer and the destructor tries them once more.
    Leeren();
    m_datei.Schließen();
}

Exportdatei::Exportdatei(const QString& statustext) : m_fortschritt(statustext) {}

void Exportdatei::Öffnen(const QString& pfad)
{
    // Builds the writer in place, as a Blockdatei cannot be copied. A second call would first
    // destroy the earlier writer, which writes out what it still holds.
    m_datei.emplace(pfad);
}

void Exportdatei::Schritt(qsizetype k, qsizetype n)
{
    m_fortschritt.Schritt(static_cast<double>(k), static_cast<double>(n));
}

void Exportdatei::Schreiben(const Satz& satz)
{
    m_datei->Schreiben(satz.Zeile());
}

void Exportdatei::Schließen()
{
    m_datei->Schließen();
    // Reached only when the file was closed without an error; otherwise the progress ends with the
    // object.
    m_fortschritt.Ende();
}
