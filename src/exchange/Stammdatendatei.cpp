#include "Stammdatendatei.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Satzbeschreibung.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"
#include "ZuechterNummerText.h"
#include "Zuechterangaben.h"

#include <QSet>

namespace {

// The records, columns of the line trimmed of blanks at both ends; the names are OEM. The
// writer pads every number with zeros.
namespace KVSatz { // "1": the regional number
constexpr Feld KVNr{2, 4};
} // namespace KVSatz
namespace RVSatz { // "2 ": the association number and name, as long as the name
constexpr Feld RVNr{3, 4};
constexpr Feld Leer{5, 6};
constexpr Feld Name{7, 36}; // what the reader takes of it
} // namespace RVSatz
namespace Vereinssatz { // "3"
constexpr Feld VNr{2, 3};
constexpr Feld Leer{4, 6};
constexpr Feld Name{7, 36};
constexpr Feld Verband{37, 41};
} // namespace Vereinssatz
namespace Züchtersatz { // "4"
constexpr Feld VNr{2, 3};
constexpr Feld ZNr{4, 6};
constexpr Feld Name{7, 26};
constexpr Feld Breite{27, 34};
constexpr Feld Länge{35, 42, true}; // a western one moves the fields after it
constexpr Feld Leer{43, 52};
// A blank status (1) and a blank membership number leave the line ending earlier once its
// blanks are trimmed: 42 or 53 characters rather than 59.
constexpr Feld Status{53, 53};
constexpr Feld MGNummer{54, 59};
} // namespace Züchtersatz

constexpr auto Zahl = Feldinhalt::Zahl;

// The records as the export writes them and the import reads them: every number padded with
// zeros, which another writer may write as blanks, the names OEM. A blank regional number
// leaves the type alone once the blanks are trimmed; it reads as 0.
const Satzbeschreibung& KVBeschreibung()
{
    static const Satzbeschreibung satz{BisZumTrimm(Satzart("1")), Zahlfeld(KVSatz::KVNr, Zahl)};
    return satz;
}

// The name written whole, of which the reader takes 30 characters.
const Satzbeschreibung& RVBeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("2 "), Zahlfeld(RVSatz::RVNr, Zahl, true), Festfeld(RVSatz::Leer, "  "),
        Restfeld(RVSatz::Name.von, Feldinhalt::Text, RVSatz::Name.bis, Zeichensatz::Oem),
        Restfeld(RVSatz::Name.bis + 1, Feldinhalt::Ungelesen)};
    return satz;
}

// A club without a federation number, or without a name and one, ends earlier once its blanks
// are trimmed; the reader reads what the trim took as 0 or blank.
const Satzbeschreibung& Vereinsbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("3"), BisZumTrimm(Zahlfeld(Vereinssatz::VNr, Zahl)), Leerfeld(Vereinssatz::Leer),
        BisZumTrimm(Textfeld(Vereinssatz::Name, Zeichensatz::Oem, Schreibweise::Links), true),
        Zahlfeld(Vereinssatz::Verband, Zahl)};
    return satz;
}

// Its readers skip the eighth digit of each coordinate. A fancier whose loft is not measured
// yet has blanks there, which read as 0, and with a blank status and membership number his line
// ends after his latitude or his name once its blanks are trimmed.
const Satzbeschreibung& Züchterbeschreibung()
{
    using namespace Züchtersatz;
    static const Satzbeschreibung satz{
        Satzart("4"),
        Zahlfeld(VNr, Zahl),
        BisZumTrimm(Zahlfeld(ZNr, Zahl)),
        BisZumTrimm(Textfeld(Name, Zeichensatz::Oem, Schreibweise::Links), true),
        BisZumTrimm(Koordinatenfeld(Breite, Zahl)),
        Koordinatenfeld(Länge, Zahl, true),
        Leerfeld(Leer),
        Zahlfeld(Status, Zahl, true),
        Inhaltsfeld(MGNummer, Zahl, Schreibweise::Endziffern)};
    return satz;
}

// The record of a trimmed line by its type; a line of any other first character, a digit too,
// is one the reader skips without a word.
const Satzbeschreibung* Beschreibung(QByteArrayView zeile)
{
    const char art = zeile.isEmpty() ? ' ' : zeile.at(0);
    switch (art) {
    case '1':
        return &KVBeschreibung();
    case '2':
        return &RVBeschreibung();
    case '3':
        return &Vereinsbeschreibung();
    case '4':
        return &Züchterbeschreibung();
    default:
        return &Freizeile();
    }
}

constexpr qint64 Fremdverein = 100;

QString Filter(const QString& muster)
{
    return Austauschfilter(QStringLiteral("RV-Stammdaten"), muster);
}

void Schreiben(Datenbankverbindung& db, const QString& pfad, Datensatzgruppe& rv)
{
    Exportdatei datei(QStringLiteral("RV-Stammdaten werden geschrieben..."));
    datei.Öffnen(pfad);
    datei.Schreiben(KVBeschreibung().Schreiben({{KVSatz::KVNr, rv.Wert("KVNr")}}));
    datei.Schreiben(RVBeschreibung().Schreiben(
        {{RVSatz::RVNr, rv.Wert("RVNr")}, {RVSatz::Name, rv.Wert("Name")}}));
    Datensatzgruppe vereine = db.Abfrage(
        QStringLiteral("SELECT VNr, Name, Verband FROM Vereine WHERE VNr<>100 ORDER BY VNr"));
    const int anzahl = vereine.Anzahl();
    for (int k = 1; !vereine.Ende(); vereine.ZumNächsten(), ++k) {
        datei.Schritt(k, anzahl);
        if (vereine.Wert("Name").isNull())
            throw Fehler(Fehlernummer::NullUnzulässig);
        datei.Schreiben(
            Vereinsbeschreibung().Schreiben({{Vereinssatz::VNr, vereine.Wert("VNr")},
                                             {Vereinssatz::Name, vereine.Wert("Name")},
                                             {Vereinssatz::Verband, vereine.Wert("Verband")}}));
        Datensatzgruppe züchter = db.Abfrage(
            QStringLiteral("SELECT VNr, ZNr, Name, Breite, Länge, Aktiv, MGNummer FROM Züchter "
                           "WHERE VNr=? ORDER BY ZNr"),
            {vereine.Wert("VNr")});
        for (; !züchter.Ende(); züchter.ZumNächsten()) {
            using namespace Züchtersatz;
            datei.Schreiben(
                Züchterbeschreibung().Schreiben({{VNr, züchter.Wert("VNr")},
                                                 {ZNr, züchter.Wert("ZNr")},
                                                 {Name, züchter.Wert("Name")},
                                                 {Breite, züchter.Wert("Breite")},
                                                 {Länge, züchter.Wert("Länge")},
                                                 {Status, züchter.Wert("Aktiv")},
                                                 {MGNummer, züchter.Wert("MGNummer")}}));
        }
    }
    datei.Schließen();
}

// A name field of the file: decoded from CP850 and held as the ANSI code page can carry it.
QString Oemtext(const QByteArray& zeile, const Feld& feld)
{
    return Eingabetext(OemZuAnsi(Spaltentext(zeile, feld.von, feld.bis, Zeichensatz::Oem)));
}

// One run of the import in two passes over the trimmed lines: the first reading, before the
// transaction, shows each line's messages in their order and learns the clubs and fanciers of
// the database that the file names, for the questions on those it no longer lists; the second
// writes the lines in the transaction, without a word. Both go by the same rules, so that the
// second takes exactly the lines the first reading told nothing against.
class Stammdatenimport
{
public:
    Stammdatenimport(Datenbankverbindung& db, bool fremd) : m_db(db), m_fremd(fremd) {}

    // The first reading; the second pass begins afresh with the file's numbers.
    void Vorlesen(const QList<QByteArray>& zeilen)
    {
        m_vorlesen = true;
        for (const QByteArray& zeile : zeilen)
            Zeile(zeile);
        m_vorlesen = false;
        m_fremdKV = m_fremdRV = 0;
    }
    // The questions on the clubs and then the fanciers that the file does not list, asked
    // before the transaction; the confirmed ones are removed by Entfernen.
    void VereineFragen();
    void ZüchterFragen();

    // The second pass, line by line.
    void Zeile(const QByteArray& zeile)
    {
        switch (zeile.isEmpty() ? ' ' : zeile.at(0)) {
        case '1':
            Regionalverband(zeile);
            break;
        case '2':
            Verband(zeile);
            break;
        case '3':
            if (!m_fremd)
                Verein(zeile);
            break;
        case '4':
            Züchter(zeile);
            break;
        default:
            break;
        }
    }

    // Removes the clubs and fanciers confirmed, with all that hangs on them.
    void Entfernen();
    // The closing message; none when no fancier was taken over.
    void Melden() const;

private:
    void Regionalverband(const QByteArray& zeile);
    void Verband(const QByteArray& zeile);
    void Verein(const QByteArray& zeile);
    void Züchter(const QByteArray& zeile);

    // A line's message: shown in the first reading.
    void Zeilenmeldung(const QString& text, int stil = 0) const
    {
        if (m_vorlesen)
            MsgBox(text, stil);
    }
    bool VereinGespeichert(qint64 vnr);
    // The fancier a record names, the first by ID: in foreign mode among the foreign fanciers of
    // the association `kv`, `rv`.
    Datensatzgruppe ZüchterSuchen(qint64 vnr, qint64 znr, qint64 kv, qint64 rv,
                                  Zugriff zugriff = Zugriff::Lesen);

    Datenbankverbindung& m_db;
    bool m_fremd;
    bool m_vorlesen = false;
    // The numbers of a foreign file as its records "1" and "2" have given them so far in the
    // pass, and the whole file's, for the questions on its fanciers.
    qint64 m_fremdKV = 0;
    qint64 m_fremdRV = 0;
    qint64 m_dateiKV = 0;
    qint64 m_dateiRV = 0;
    // The clubs and the fanciers of the database that the file names.
    QSet<qint64> m_vereine;
    QSet<qint64> m_züchter;
    // A fancier record will be taken over: only then are the fanciers asked about.
    bool m_züchterGelesen = false;
    bool m_züchterpass = true;
    QList<qint64> m_entfernteVereine;
    QList<qint64> m_entfernteZüchter;
    qint64 m_vereinszahl = 0;
    qint64 m_züchterzahl = 0;
};

bool Stammdatenimport::VereinGespeichert(qint64 vnr)
{
    return !m_db.Einzelwert(QStringLiteral("SELECT VNr FROM Vereine WHERE VNr=?"), {vnr}).isNull();
}

Datensatzgruppe Stammdatenimport::ZüchterSuchen(qint64 vnr, qint64 znr, qint64 kv, qint64 rv,
                                                Zugriff zugriff)
{
    if (m_fremd)
        return m_db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE KV=? AND RV=? AND "
                                           "VNr=100 AND FremdVerein=? AND ZNr=? ORDER BY ID"),
                            {kv, rv, vnr, znr}, zugriff);
    return m_db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE VNr=? AND ZNr=? ORDER BY ID"),
                        {vnr, znr}, zugriff);
}

void Stammdatenimport::Regionalverband(const QByteArray& zeile)
{
    const qint64 kv = Ganzzahl(zeile, KVSatz::KVNr);
    if (m_vorlesen)
        m_dateiKV = kv;
    if (m_fremd)
        m_fremdKV = kv;
    else if (kv != 0 && !m_vorlesen)
        m_db.Ausführen(QStringLiteral("UPDATE RV SET KVNr=? WHERE ifnull(KVNr,0)=0"), {kv});
}

void Stammdatenimport::Verband(const QByteArray& zeile)
{
    const qint64 rv = Ganzzahl(zeile, RVSatz::RVNr);
    if (m_vorlesen)
        m_dateiRV = rv;
    if (m_fremd) {
        m_fremdRV = rv;
        return;
    }
    if (m_vorlesen)
        return;
    if (rv != 0)
        m_db.Ausführen(QStringLiteral("UPDATE RV SET RVNr=? WHERE ifnull(RVNr,0)=0"), {rv});
    const QString name = Oemtext(zeile, RVSatz::Name);
    if (!name.isEmpty())
        m_db.Ausführen(QStringLiteral("UPDATE RV SET Name=?"), {name});
}

void Stammdatenimport::Verein(const QByteArray& zeile)
{
    const qint64 vnr = Ganzzahl(zeile, Vereinssatz::VNr);
    if (vnr == 0) {
        Zeilenmeldung(
            QStringLiteral("Vereinsnummer ist gleich Null!\r\nVerein wird nicht übernommen!"),
            vbExclamation);
        return;
    }
    // A blank federation number, or one the trim took, reads as 0: the stored one stays.
    const qint64 verband = Ganzzahl(zeile, Vereinssatz::Verband);
    QString name = Oemtext(zeile, Vereinssatz::Name);
    if (name.isEmpty()) {
        Zeilenmeldung(QStringLiteral("Vereinsname für den Verein %1 fehlt!\r\nVerein wird mit "
                                     "dem Namen 'Verein%1' übernommen.")
                          .arg(vnr));
        name = QStringLiteral("Verein%1").arg(vnr);
    }
    m_vereine.insert(vnr);
    if (m_vorlesen)
        return;
    Datensatzgruppe verein =
        m_db.Abfrage(QStringLiteral("SELECT * FROM Vereine WHERE VNr=?"), {vnr}, Zugriff::Ändern);
    if (verein.Ende())
        verein.Hinzufügen();
    else
        verein.Bearbeiten();
    verein.Setzen("VNr", vnr);
    if (verband != 0)
        verein.Setzen("Verband", verband);
    verein.Setzen("Name", name);
    verein.Speichern();
    ++m_vereinszahl;
}

void Stammdatenimport::Züchter(const QByteArray& zeile)
{
    const qint64 vnr = Ganzzahl(zeile, Züchtersatz::VNr);
    const qint64 znr = Ganzzahl(zeile, Züchtersatz::ZNr);
    if (vnr == 0 || znr == 0) {
        Zeilenmeldung(QStringLiteral("Vereins- oder Züchternummer ist gleich Null !!!\r\n"
                                     "Züchter wird nicht übernommen!"),
                      vbExclamation);
        return;
    }
    // The club is in the database, or a club record before has brought it: the second pass has
    // written that.
    if (!m_fremd && !(m_vorlesen && m_vereine.contains(vnr)) && !VereinGespeichert(vnr)) {
        Zeilenmeldung(QStringLiteral("Verein %1 für den Züchter %2 nicht gefunden!\r\n"
                                     "Die Übergabedatei hat möglicherweise ein falsches "
                                     "Format!!!\r\nZüchter wird nicht übernommen!")
                          .arg(vnr)
                          .arg(znr),
                      vbExclamation);
        return;
    }
    QString name = Oemtext(zeile, Züchtersatz::Name);
    if (name.isEmpty()) {
        Zeilenmeldung(QStringLiteral("Name für den Züchter %1 fehlt!\r\nZüchter wird mit dem "
                                     "Namen 'Züchter%1' übernommen.")
                          .arg(znr),
                      vbExclamation);
        name = QStringLiteral("Züchter%1").arg(znr);
    }
    // Blank coordinates, or those the trim took, read as 0, which the check refuses.
    const qint32 breite = AlsLong(ZahlwertOhneLetzteStelle(zeile, Züchtersatz::Breite));
    const qint32 länge = AlsLong(
        ZahlwertOhneLetzteStelle(zeile, Züchterbeschreibung().Lage(zeile, Züchtersatz::Länge)));
    const bool koordinaten =
        m_vorlesen ? KoordinatenPruefen(länge, breite,
                                        QStringLiteral("Züchter ") + name + QStringLiteral("\r\n"))
                   : KoordinatenGueltig(länge, breite);
    if (m_vorlesen) {
        m_züchterGelesen = true;
        const Datensatzgruppe gefunden = ZüchterSuchen(vnr, znr, m_fremdKV, m_fremdRV);
        if (!gefunden.Ende())
            m_züchter.insert(gefunden.Zahl("ID"));
        return;
    }
    Datensatzgruppe züchter = ZüchterSuchen(vnr, znr, m_fremdKV, m_fremdRV, Zugriff::Ändern);
    if (züchter.Ende())
        züchter.Hinzufügen();
    else
        züchter.Bearbeiten();
    const QVariant kv =
        m_fremd ? QVariant(m_fremdKV) : m_db.Einzelwert(QStringLiteral("SELECT KVNr FROM RV"));
    const QVariant rv =
        m_fremd ? QVariant(m_fremdRV) : m_db.Einzelwert(QStringLiteral("SELECT RVNr FROM RV"));
    züchter.Setzen("RV", rv);
    züchter.Setzen("KV", kv);
    züchter.Setzen("VNr", m_fremd ? Fremdverein : vnr);
    züchter.Setzen("FremdVerein", m_fremd ? vnr : 0);
    züchter.Setzen("ZNr", znr);
    züchter.Setzen("Name", name);
    if (koordinaten) {
        züchter.Setzen("Breite", breite);
        züchter.Setzen("Länge", länge);
    }
    // A digit or a blank, and a membership number of digits: the check before the import
    // refused anything else.
    const Feld status = Züchterbeschreibung().Lage(zeile, Züchtersatz::Status);
    const Feld mgNummer = Züchterbeschreibung().Lage(zeile, Züchtersatz::MGNummer);
    const QByteArray statuszeichen = Getrimmt(Spaltenansicht(zeile, status.von, status.bis));
    züchter.Setzen("Aktiv", statuszeichen.isEmpty() ? 1 : statuszeichen.at(0) - '0');
    const QVariant mg = züchter.Wert("MGNummer");
    if (zeile.size() >= mgNummer.bis && (mg.isNull() || mg.toDouble() == 0))
        züchter.Setzen("MGNummer", Zahlwert(zeile, mgNummer));
    züchter.Speichern();
    ++m_züchterzahl;
}

void Stammdatenimport::VereineFragen()
{
    // A foreign file's clubs are not read: every own club would seem missing.
    if (m_fremd)
        return;
    Datensatzgruppe vereine =
        m_db.Abfrage(QStringLiteral("SELECT VNr, Name FROM Vereine WHERE VNr<>100 ORDER BY rowid"));
    for (; !vereine.Ende(); vereine.ZumNächsten()) {
        const qint64 vnr = vereine.Zahl("VNr");
        if (m_vereine.contains(vnr))
            continue;
        const QString verein =
            QStringLiteral("%1 %2").arg(vnr).arg(NullZuLeer(vereine.Wert("Name")));
        const int antwort = MsgBox(
            QStringLiteral("Verien %1 ist nicht in der Import-Datei vorhanden.\r\nWollen Sie, "
                           "dass dieser Verein mit allen Züchter- und Taubendaten \r\naus den "
                           "Stammdaten gelöscht wird?\r\n\r\nKlicken Sie auf <Abbrechen>, um alle "
                           "in Stammdaten bestehende Daten beizubehalten.")
                .arg(verein),
            vbYesNoCancel | vbQuestion | vbDefaultButton2);
        if (antwort == vbCancel) {
            m_züchterpass = false;
            return;
        }
        if (antwort == vbYes &&
            MsgBox(QStringLiteral("Sind Sie sicher, dass Sie alle Daten vom Verein %1 löschen "
                                  "wollen?")
                       .arg(verein),
                   vbYesNo | vbExclamation | vbDefaultButton2) == vbYes)
            m_entfernteVereine.append(vnr);
    }
}

void Stammdatenimport::ZüchterFragen()
{
    if (!m_züchterpass || !m_züchterGelesen)
        return;
    // The fanciers of the clubs to be removed go with them. A foreign file speaks only for the
    // foreign fanciers of its own association.
    Datensatzgruppe züchter =
        m_fremd ? m_db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE VNr=100 AND KV=? AND "
                                              "RV=? ORDER BY rowid"),
                               {m_dateiKV, m_dateiRV})
                : m_db.Abfrage(QStringLiteral("SELECT * FROM Züchter ORDER BY rowid"));
    for (; !züchter.Ende(); züchter.ZumNächsten()) {
        const qint64 id = züchter.Zahl("ID");
        if (m_züchter.contains(id) || m_entfernteVereine.contains(züchter.Zahl("VNr")))
            continue;
        const QString text = ZuechterNummerText(züchter, true);
        const int antwort = MsgBox(
            QStringLiteral("Züchter %1 ist nicht in der Import-Datei vorhanden.\r\nWollen Sie, "
                           "dass dieser Züchter mit allen Taubendaten \r\naus den Stammdaten "
                           "gelöscht wird?\r\n\r\nKlicken Sie auf <Abbrechen>, um alle in "
                           "Stammdaten bestehende Züchter beizubehalten.")
                .arg(text),
            vbYesNoCancel | vbQuestion | vbDefaultButton2);
        if (antwort == vbCancel)
            return;
        if (antwort == vbYes &&
            MsgBox(QStringLiteral("Sind Sie sicher, dass Sie alle Daten vom Züchter %1 löschen "
                                  "wollen?")
                       .arg(text),
                   vbYesNo | vbExclamation | vbDefaultButton2) == vbYes)
            m_entfernteZüchter.append(id);
    }
}

void Stammdatenimport::Entfernen()
{
    for (const qint64 vnr : std::as_const(m_entfernteVereine))
        VereinLöschen(m_db, static_cast<qint32>(vnr));
    for (const qint64 id : std::as_const(m_entfernteZüchter))
        ZüchterLöschen(m_db, static_cast<qint32>(id));
}

void Stammdatenimport::Melden() const
{
    if (m_züchterzahl == 0)
        return;
    MsgBox(m_vereinszahl > 0 ? QStringLiteral("%1 Vereine und %2 Züchter wurden übernommen.")
                                   .arg(m_vereinszahl)
                                   .arg(m_züchterzahl)
                             : QStringLiteral("%1 Züchter wurden übernommen.").arg(m_züchterzahl),
           vbInformation);
}

} // namespace

const Dateiart& Stammdatendatei()
{
    static const Dateiart art{
        .bezeichnung = QStringLiteral("RV-Stammdatendatei"),
        .istSatz =
            [](const QByteArray& zeile) {
                const auto leer = [&](const Feld& feld) {
                    return Spalten(zeile, feld.von, feld.bis) == QByteArray(feld.Stellen(), ' ');
                };
                switch (zeile.isEmpty() ? ' ' : zeile.at(0)) {
                case '1':
                    return zeile.size() == KVSatz::KVNr.bis && ZahlImFeld(zeile, KVSatz::KVNr);
                case '2':
                    return zeile.startsWith("2 ") && ZahlImFeld(zeile, RVSatz::RVNr);
                case '3':
                    return ZahlImFeld(zeile, Vereinssatz::VNr) && leer(Vereinssatz::Leer);
                case '4':
                    return ZahlImFeld(zeile, Züchtersatz::VNr) &&
                           ZahlImFeld(zeile, Züchtersatz::ZNr) &&
                           leer(Züchterbeschreibung().Lage(zeile, Züchtersatz::Leer));
                default:
                    return false;
                }
            },
        .lesarten = JeZeile(Beschreibung)};
    return art;
}

void ExportS(Datenbankverbindung& db, const std::optional<QString>& pfad)
{
    MitFehlerfalle(QStringLiteral("ExportS"), [&] {
        Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr,RVNr,Name FROM RV"));
        if (pfad) {
            Schreiben(db, MitFlugartpraefix(*pfad, u'S', AktuelleFlugart(db)), rv);
            return;
        }
        const QString gewählt =
            ExportdateiWählen(QStringLiteral("RV-Stammdatendatei speichern unter"),
                              Austauschname(u'S', rv.Wert("KVNr"), rv.Wert("RVNr")),
                              Filter(QStringLiteral("s?????.*")));
        if (gewählt.isEmpty())
            return;
        Sanduhr sanduhr;
        Schreiben(db, gewählt, rv);
    });
}

bool ImportS(Datenbankverbindung& db)
{
    const auto datei =
        ImportdateiÖffnen(QStringLiteral("Daten aus der RV-Stammdatendatei importieren"),
                          Filter(QStringLiteral("s*.*")), Stammdatendatei(), LeereStammdatendatei);
    if (!datei)
        return false;
    const auto fremd = Fremdmodus(
        db, datei->name,
        QStringLiteral("Möchten Sie, daß alle Züchter aus der Importdatei\r\nals Fremdzüchter "
                       "übernommen werden?"));
    if (!fremd)
        return false;
    QList<QByteArray> zeilen;
    for (const QByteArray& zeile : datei->zeilen.zeilen)
        zeilen << Getrimmt(zeile);
    Stammdatenimport import(db, *fremd);
    // The lines' messages in their order, then every question, before the transaction: from a
    // first reading of the file.
    import.Vorlesen(zeilen);
    import.VereineFragen();
    import.ZüchterFragen();
    const bool fertig = Importieren(db, QStringLiteral("ImportS"), [&] {
        Lesefortschritt fortschritt(QStringLiteral("Datei ") + datei->name +
                                        QStringLiteral(" wird übernommen..."),
                                    zeilen.size());
        {
            Sanduhr sanduhr;
            for (qsizetype i = 0; i < zeilen.size(); ++i) {
                fortschritt.Zeile(i + 1);
                import.Zeile(zeilen[i]);
            }
        }
        import.Entfernen();
    });
    if (!fertig)
        return false;
    import.Melden();
    return true;
}
