#include "Flugdatenimport.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "BenennungenPruefen.h"
#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Flugdatenlauf.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "RundenGerade.h"
#include "Texthelfer.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"
#include "Wanduhr.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

const QString Reihenfolgefehler = QStringLiteral("Falsche Reihenfolge der Datensätze!");

// Ends the run without a message: Cancel at the header's question. No std::exception, so that
// the error trap does not take it for a failure; the transaction goes back as it unwinds.
struct Abbruch
{
};

// The header's release "ddmmyyhhnn": day, month, hour and minute when it is a valid date and
// time in its own two-digit year.
struct Kopfauflass
{
    int tag, monat, stunde, minute;
};
std::optional<Kopfauflass> KopfauflassLesen(QByteArrayView feld)
{
    const auto tag = Zweistellig(feld, 0), monat = Zweistellig(feld, 2),
               jahr = Zweistellig(feld, 4), stunde = Zweistellig(feld, 6),
               minute = Zweistellig(feld, 8);
    if (!tag || !monat || !jahr || !stunde || !minute || *stunde > 23 || *minute > 59 ||
        !QDate(2000 + *jahr, *monat, *tag).isValid())
        return std::nullopt;
    return Kopfauflass{*tag, *monat, *stunde, *minute};
}

} // namespace

QByteArray Aufgefüllt(const QByteArray& zeile, int länge)
{
    QByteArray satz = zeile.left(länge);
    satz.append(länge - satz.size(), '0');
    return satz;
}

const Importdialekt& Wdialekt()
{
    static const Importdialekt dialekt{QStringLiteral("Flugdaten werden übernommen...   ")};
    return dialekt;
}

const Importdialekt& Fernabschlagdialekt()
{
    static const Importdialekt dialekt{
        QStringLiteral("Fernabschlag Flugdaten werden übernommen...   "),
        true,
        false,
        false,
        true,
        Übergabedatei::Züchter::Kurzlänge,
        true,
        false,
        true,
        false,
        true,
        false};
    return dialekt;
}

const Importdialekt& Clubabschlagdialekt()
{
    static const Importdialekt dialekt{
        QString(), false, false, false, true,  Übergabedatei::Züchter::Kurzlänge,
        true,      false, true,  true,  false, false};
    return dialekt;
}

bool ImportW(Datenbankverbindung& db, const QString& pfad)
{
    return FlugdatenImportieren(db, pfad, Wdialekt());
}

bool FlugdatenImportieren(Datenbankverbindung& db, const QString& pfad,
                          const Importdialekt& dialekt, const Importzeilenziel& ziel)
{
    // A path that names no file has no name: its numbers read as 0.
    QFile datei(pfad);
    const bool vorhanden = datei.exists();
    const QString name = vorhanden ? QFileInfo(pfad).fileName() : QString();
    const QByteArray inhalt = datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    const Dateizeilen zeilen = Importzeilen(inhalt);
    if (!zeilen.zeilen.isEmpty()) {
        if (const auto grund = Vorprüfung(inhalt, zeilen, Flugdatendatei(dialekt))) {
            MsgBox(Ablehnungstext(name, *grund), vbExclamation);
            return false;
        }
    }

    const QByteArray namensbytes = name.toLatin1();
    const Namensnummern nummern{static_cast<qint64>(Zahlwert(Spalten(namensbytes, 2, 4))),
                                static_cast<qint64>(Zahlwert(Spalten(namensbytes, 5, 6)))};
    const auto fremd = Fremdmodus(
        db, nummern,
        QStringLiteral("Möchten Sie, daß die Flugdaten fremder Züchter übernommen werden?"),
        vbDefaultButton2);
    if (!fremd)
        return false;
    if (zeilen.zeilen.isEmpty()) {
        if (dialekt.leermeldung)
            MsgBox(QStringLiteral("Übergabedatei ist leer!"), vbExclamation);
        return false;
    }

    QString schlusszeile;
    try {
        const bool fertig = Importieren(db, QStringLiteral("FImport"), [&] {
            qint64 kv = nummern.kv;
            qint64 rv = nummern.rv;
            if (!*fremd) {
                Datensatzgruppe verband = db.Abfrage(QStringLiteral("SELECT KVNr, RVNr FROM RV"));
                if (verband.Ende())
                    throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
                kv = verband.Zahl("KVNr");
                rv = verband.Zahl("RVNr");
            }
            Sanduhr sanduhr;
            Flugdatenlauf lauf(db, zeilen.zeilen, dialekt, ziel, *fremd, kv, rv);
            if (!lauf.Ausführen())
                throw Abbruch{};
            schlusszeile = lauf.Schlusszeile();
        });
        // The closing line tells what is committed.
        if (fertig && dialekt.schlusszeile && ziel)
            ziel(schlusszeile);
        return fertig;
    } catch (const Abbruch&) {
        return false;
    }
}

Flugdatenlauf::Flugdatenlauf(Datenbankverbindung& db, const QList<QByteArray>& zeilen,
                             const Importdialekt& dialekt, const Importzeilenziel& ziel, bool fremd,
                             qint64 kv, qint64 rv)
    : m_db(db), m_zeilen(zeilen), m_dialekt(dialekt), m_ziel(ziel), m_fremd(fremd), m_kv(kv),
      m_rv(rv), m_flug(AktFlugnummer)
{
}

QString Flugdatenlauf::Schlusszeile() const
{
    return QStringLiteral("%1 / %2: %3 Taube(n) eingelesen\r\n")
        .arg(MitNullen(m_vereinsnummer, 2), MitNullen(m_züchternummer, 3))
        .arg(m_tauben);
}

bool Flugdatenlauf::Ausführen()
{
    if (!m_dialekt.lauftext.isEmpty())
        m_fortschritt.emplace(m_dialekt.lauftext);
    const QDateTime auflaß = RennenLesen();
    m_nacht = NachtfensterLesen(m_db);
    if (!Kopfsatz(auflaß))
        return false;
    Schleife();
    Abschluss();
    return true;
}

QDateTime Flugdatenlauf::RennenLesen()
{
    Datensatzgruppe flug = m_db.Abfrage(
        QStringLiteral("SELECT Auflaß, Art, Medaille FROM Flüge WHERE Nummer=?"), {m_flug});
    if (flug.Ende() || flug.Wert("Auflaß").isNull())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    const QDateTime auflaß = flug.Wert("Auflaß").toDateTime();
    m_auflaß = auflaß.date();
    m_reiseart = static_cast<int>(flug.Zahl("Art"));
    FlugMedaille = ::Reiseplan::Medaillenklasse(flug.Wert("Medaille"));
    return auflaß;
}

bool Flugdatenlauf::Kopfsatz(const QDateTime& auflaß)
{
    if (Art() == '*' && Weitere())
        Weiter();
    if (!m_dialekt.kopfPrüfen) {
        if (Art() == '0' && Weitere())
            Weiter();
        return true;
    }
    if (Art() == '0') {
        const QByteArray satz = Zeile();
        const auto kopf = KopfauflassLesen(
            Spaltenansicht(satz, Übergabedatei::Kopf::Auflaß.von, Übergabedatei::Kopf::Auflaß.bis));
        if (kopf) {
            const QDate tag = DatumNaheAuflass(kopf->tag, kopf->monat, m_auflaß);
            const QTime zeit(kopf->stunde, kopf->minute);
            if (tag.isValid() &&
                (tag.day() != auflaß.date().day() || tag.month() != auflaß.date().month() ||
                 zeit.hour() != auflaß.time().hour() || zeit.minute() != auflaß.time().minute())) {
                const QString datei = QStringLiteral("%1.%2 %3:%4")
                                          .arg(kopf->tag, 2, 10, QLatin1Char('0'))
                                          .arg(kopf->monat, 2, 10, QLatin1Char('0'))
                                          .arg(kopf->stunde, 2, 10, QLatin1Char('0'))
                                          .arg(kopf->minute, 2, 10, QLatin1Char('0'));
                switch (MsgBox(QStringLiteral("Auflaßdaten stimmen nicht mit denen aus dem "
                                              "Reiseplan überein!\r\nReiseplan: ") +
                                   auflaß.toString(QStringLiteral("dd.MM HH:mm")) +
                                   QStringLiteral("\r\nDatei: ") + datei +
                                   QStringLiteral("\r\nWollen Sie die Daten aus der Datei "
                                                  "übernehmen?"),
                               vbYesNoCancel | vbExclamation)) {
                case vbYes:
                    m_db.Ausführen(QStringLiteral("UPDATE Flüge SET Auflaß=? WHERE Nummer=?"),
                                   {QDateTime(tag, zeit, Qt::UTC), m_flug});
                    m_auflaß = tag;
                    break;
                case vbNo:
                    break;
                default:
                    return false;
                }
            }
        }
    }
    // The line in the header's place is passed over, whatever it is.
    if (Weitere())
        Weiter();
    return true;
}

void Flugdatenlauf::Fortschreiten()
{
    if (!m_fortschritt)
        return;
    const double anteil =
        static_cast<double>(m_zähler) * 95.0 / static_cast<double>(m_zeilen.size());
    if (static_cast<int>(std::floor(anteil)) == m_gezeigt)
        return;
    m_gezeigt = static_cast<int>(RundenGerade(anteil));
    m_fortschritt->Zeigen(m_gezeigt);
}

void Flugdatenlauf::Überspringen()
{
    while (Weitere()) {
        Weiter();
        ++m_zähler;
        if (Art() == '1')
            return;
    }
}

void Flugdatenlauf::Schleife()
{
    do {
        Fortschreiten();
        if (Art() == '1') {
            Block();
        } else if (m_dialekt.sternzeilenÜbergehen &&
                   (Art() == '*' || GetrimmteAnsicht(Zeile()).isEmpty())) {
            if (Weitere())
                Weiter();
        } else {
            if (Art() != '9' && (Art() != '5' || !m_dialekt.folgeflugsatz))
                MsgBox(Reihenfolgefehler, vbExclamation);
            Überspringen();
        }
    } while (Weitere());
}

void Flugdatenlauf::Block()
{
    if (!Züchtersatz()) {
        Überspringen();
        return;
    }
    m_neueTaube = false;
    for (;;) {
        Fortschreiten();
        // A file may end with the fancier record itself.
        if (!Weitere())
            break;
        Weiter();
        const QByteArray& zeile = Zeile();
        if (static_cast<qint64>(Zahlwert(Spaltenansicht(zeile, 4, 6))) != m_züchternummer ||
            static_cast<qint64>(Zahlwert(Spaltenansicht(zeile, 2, 3))) != m_vereinsnummer)
            break;
        switch (Art()) {
        case '2':
            Uhrensatz();
            break;
        case '3':
            Taubensatz();
            break;
        case '4':
            Geldsatz();
            break;
        default:
            break;
        }
        ++m_zähler;
        if (Art() == '1' || !Weitere())
            break;
    }
    Blockende();
    if (m_dialekt.folgeflugsatz && Art() == '5')
        Folgeflugsatz();
}

void Flugdatenlauf::Blockende()
{
    const QVariantList wo{m_flug, m_züchterID};
    if (m_neueTaube && m_gesetzt == 0) {
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=(SELECT Count(*) FROM "
                                      "Taubenflugdaten WHERE Flugnummer=?1 AND ZüchterID=?2) "
                                      "WHERE Flugnummer=?1 AND ZüchterID=?2"),
                       wo);
    } else if (m_neueTaube) {
        // The file's figure adds to one already entered.
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=CASE WHEN TGesetzt<>0 "
                                      "THEN TGesetzt+?3 ELSE ?3 END WHERE Flugnummer=?1 AND "
                                      "ZüchterID=?2"),
                       wo + QVariantList{m_gesetzt});
    } else if (m_gesetzt != 0) {
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=?3 WHERE "
                                      "Flugnummer=?1 AND ZüchterID=?2"),
                       wo + QVariantList{m_gesetzt});
    }
}

void Flugdatenlauf::Folgeflugsatz()
{
    const QString nummer = Codepage::AusAnsi(Getrimmt(Zeile())).right(8);
    m_db.Ausführen(QStringLiteral("INSERT INTO Flugleiter (Nummer) SELECT ?1 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM Flugleiter WHERE Nummer=?1)"),
                   {nummer});
}

void Flugdatenlauf::Abschluss()
{
    const QVariantList flug{m_flug};
    // A pigeons set below the pigeon rows is raised to them; an entry without any goes.
    m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=(SELECT Count(*) FROM "
                                  "Taubenflugdaten t WHERE t.Flugnummer=?1 AND t.ZüchterID="
                                  "Züchterflugdaten.ZüchterID) WHERE Flugnummer=?1 AND TGesetzt<"
                                  "(SELECT Count(*) FROM Taubenflugdaten t WHERE t.Flugnummer=?1 "
                                  "AND t.ZüchterID=Züchterflugdaten.ZüchterID)"),
                   flug);
    m_db.Ausführen(
        QStringLiteral("DELETE FROM Züchterflugdaten WHERE Flugnummer=?1 AND TGesetzt=0"), flug);
    if (m_fortschritt)
        m_fortschritt->Zeigen(98);

    const QDateTime tag(m_auflaß, QTime(0, 0), Qt::UTC);
    m_db.Ausführen(QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                                  "Kontrolle, Kontrollschlag) SELECT ?1, ZüchterID, 1, ?2, ?2, ?3 "
                                  "FROM Züchterflugdaten WHERE Flugnummer=?1 AND ZüchterID NOT IN "
                                  "(SELECT ZüchterID FROM Uhren WHERE Flugnummer=?1)"),
                   {m_flug, tag, QDateTime(Wanduhr::TagNull, QTime(0, 0), Qt::UTC)});

    QList<qint64> züchter;
    for (Datensatzgruppe rs = m_db.Abfrage(QStringLiteral("SELECT ZüchterID FROM Züchterflugdaten "
                                                          "WHERE Flugnummer=? ORDER BY ZüchterID"),
                                           flug);
         !rs.Ende(); rs.ZumNächsten())
        züchter.append(rs.Zahl("ZüchterID"));
    const bool fortschritt = m_fortschritt.has_value();
    m_fortschritt.reset();
    if (!züchter.isEmpty()) {
        std::optional<Fortschritt> prüfung;
        if (fortschritt)
            prüfung.emplace(QStringLiteral("Benannte werden geprüft..."));
        for (qsizetype i = 0; i < züchter.size(); ++i) {
            BenennungenPruefen(m_db, züchter[i]);
            if (!prüfung)
                continue;
            // Below 100, which would end the display before the check has ended.
            prüfung->Zeigen(
                std::min(99, static_cast<int>(RundenGerade(static_cast<double>(i + 1) * 100.0 /
                                                           static_cast<double>(züchter.size())))));
        }
    }
}
