#include "Bediengeraetlesen.h"

#include "Ausleseprotokoll.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Flugdatensaetze.h"
#include "Geraetebefehl.h"
#include "Globale.h"
#include "Leseanzeige.h"
#include "Lesestand.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "Ringliste.h"
#include "Tabellenrekonstruktion.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"
#include "ZuechterNummerText.h"
#include "Zwischendaten.h"

namespace Bediengeraetlesen {

namespace {

const QString PrüfenBG = QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät.");
QString StagingStatus(bool raute)
{
    return raute ? QStringLiteral("Status IN ('*','!','#','V')")
                 : QStringLiteral("Status IN ('*','!','V')");
}

// A staged ring that is no electronic ring of the fancier's pigeons. NOT EXISTS, because a
// pigeon without an electronic ring (Null) would make NOT IN find nothing.
const QString FremderRing =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM Tauben WHERE Tauben.ZüchterID=PlovaDaten.ZüchterID "
                   "AND Tauben.ERing=PlovaDaten.Ring)");

// What a unit told in the first steps.
struct Gerät
{
    bool versionBekannt = false;
    Plovaantworten::Versionsantwort version;
    QString uhr; // "dd.mm.yyyy hh:nn:ss" as the unit sent it
    QDateTime pc;
    qint32 züchterID = 0;
    QString züchtertext; // for the read-out log
};

class Leser
{
public:
    Leser(Datenbankverbindung& db, Plovaverbindung& verbindung, Leseanzeige& anzeige,
          Uhrreferenz& referenz, const Optionen& optionen)
        : m_db(db), m_verbindung(verbindung), m_anzeige(anzeige), m_referenz(referenz),
          m_optionen(optionen), m_basis(optionen.leitung.has_value()),
          m_vorsatz(m_basis ? QStringLiteral("Leitung %1:\n").arg(*optionen.leitung) : QString())
    {
    }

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

private:
    void Melden(const QString& text, int stil = vbExclamation) { m_anzeige.Meldung(text, stil); }
    // A message that names the line on the two-line reader.
    void LeitungMelden(const QString& text, int stil = vbExclamation)
    {
        Melden(m_vorsatz + text, stil);
    }
    // The two-line reader's texts put a blank before the closing "!".
    QString Ausruf() const { return m_basis ? QStringLiteral(" !") : QStringLiteral("!"); }

    // False after the reply's message (none for an empty reply).
    bool Beurteilen(const QByteArray& antwort, const QString& fehler, const QString& zeit)
    {
        switch (AntwortEinordnen(antwort)) {
        case Antwortart::Fehler:
            LeitungMelden(fehler);
            return false;
        case Antwortart::Zeitüberschreitung:
            LeitungMelden(zeit + PrüfenBG);
            return false;
        case Antwortart::Leer:
            return false;
        case Antwortart::Erfolg:
            break;
        }
        return true;
    }

    QByteArray Befehl(quint8 befehl, const QString& status)
    {
        const Leserahmen rahmen(m_anzeige, status);
        return m_verbindung.PlovaBefehl(befehl);
    }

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
                          PrüfenBG);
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

    bool UhrLesen()
    {
        QByteArray achtzehn;
        {
            const Leserahmen rahmen(m_anzeige,
                                    QStringLiteral("Uhrzeit des Plova-BGs wird gelesen..."));
            achtzehn = m_verbindung.PlovaVerbinden(false);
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
        const QByteArray daten = antwort.mid(1, antwort.size() - 2);
        const auto zahl = [&](qsizetype von, qsizetype länge) {
            return Plovaantworten::ZahlLesen(daten.mid(von, länge));
        };
        Datensatzgruppe züchter = m_db.Abfrage(
            QStringLiteral("SELECT ID,KV,RV,VNr,ZNr FROM Züchter WHERE KV=? AND RV=? "
                           "AND (VNr=? OR FremdVerein=?) AND ZNr=? ORDER BY ID LIMIT 1"),
            {zahl(0, 4), zahl(4, 2), zahl(6, 2), zahl(6, 2),
             Plovaantworten::ZahlLesen(daten.right(3))});
        if (züchter.Ende()) {
            if (daten == QByteArray(11, '\0'))
                LeitungMelden(
                    QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!"));
            else
                LeitungMelden(QStringLiteral("Züchter ") + Nummernmuster(daten) +
                              QStringLiteral(" nicht in Stammdaten gefunden!\n"
                                             "Rekonstruieren Sie evtl. die Daten des Züchters\n"
                                             "und versuchen Sie dann erneut die Flugdaten "
                                             "auszulesen."));
            return false;
        }
        m_gerät.züchterID = static_cast<qint32>(züchter.Zahl("ID"));
        AktZüchterID = m_gerät.züchterID;
        m_gerät.züchtertext = Züchtertext(züchter.Zahl("KV"), züchter.Zahl("RV"),
                                          züchter.Zahl("VNr"), züchter.Zahl("ZNr"));
        return true;
    }

    // A block DDMMYYYYHHNNSS as the staged text; not a date and time: the error trap.
    static QString Uhrzeittext(const QByteArray& block)
    {
        const QDate datum =
            QDate::fromString(QString::fromLatin1(block.left(8)), QStringLiteral("ddMMyyyy"));
        const QTime zeit =
            QTime::fromString(QString::fromLatin1(block.mid(8)), QStringLiteral("hhmmss"));
        if (block.size() != 14 || !datum.isValid() || !zeit.isValid())
            throw Fehler(Fehlernummer::TypenUnverträglich);
        return Zwischendaten::Uhrtext(QDateTime(datum, zeit));
    }

    bool UhrenzeitenSpeichern()
    {
        if (!m_gerät.version.mitUhrenzeiten)
            return true;
        const auto uhren =
            Plovaantworten::UhrenzeitenLesen(m_verbindung.PlovaBefehl(Plova::BefehlUhrenzeiten));
        if (!uhren)
            throw Fehler(Fehlernummer::TypenUnverträglich);
        if (uhren->ohneKontrollschlag) {
            Melden(QStringLiteral("Fehler: Keine Abschlagzeit im Gerät vorhanden."), vbCritical);
            return false;
        }
        const QVariantList zeiten{Uhrzeittext(uhren->gestellt), Uhrzeittext(uhren->kontrolle),
                                  Uhrzeittext(uhren->kontrollschlag)};
        const QString transponder = QString::fromLatin1(m_gerät.version.transponder);
        const QString version = QString::fromLatin1(m_gerät.version.versionstext);
        const qint32 id = m_gerät.züchterID;
        Transaktion transaktion(m_db);
        if (m_db.Einzelwert(QStringLiteral("SELECT Count(*) FROM TmpUhr WHERE ZID=? AND "
                                           "UhrGestellt=? AND UhrKontrolle=? AND "
                                           "UhrKontrollschlag=?"),
                            QVariantList{id} + zeiten)
                .toLongLong() == 0)
            m_db.Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID,UhrGestellt,UhrKontrolle,"
                                          "UhrKontrollschlag,transponder) VALUES (?,?,?,?,?)"),
                           QVariantList{id} + zeiten + QVariantList{transponder});
        const QVariant rowid = m_db.Einzelwert(
            QStringLiteral("SELECT rowid FROM BGTransponder WHERE ZID=? AND Transponder=? "
                           "ORDER BY rowid LIMIT 1"),
            {id, transponder});
        if (rowid.isNull())
            m_db.Ausführen(QStringLiteral("INSERT INTO BGTransponder (ZID,Transponder,Version) "
                                          "VALUES (?,?,?)"),
                           {id, transponder, version});
        else
            m_db.Ausführen(QStringLiteral("UPDATE BGTransponder SET Version=? WHERE rowid=?"),
                           {version, rowid});
        transaktion.Bestätigen();
        return true;
    }

    void FlugdatenLesen()
    {
        const qint32 id = m_gerät.züchterID;
        const QString nummer = ZuechterNummerText(m_db, id, true);
        const QByteArray antwort =
            Befehl(Plova::BefehlFlugdaten, QStringLiteral("Flugdaten von ") + nummer +
                                               QStringLiteral(" werden gelesen..."));
        if (!Beurteilen(antwort,
                        QStringLiteral("Beim Lesen der Flugdaten ist ein Fehler aufgetreten!"),
                        QStringLiteral("Zeitüberschreitung beim Lesen der Flugdaten!")))
            return;
        const auto stücke = Plovaantworten::FlugdatenLesen(antwort);
        if (stücke.isEmpty()) {
            LeitungMelden(QStringLiteral("Im Bediengerät des Züchters ") + nummer +
                              QStringLiteral(" sind keine Flugdaten vorhanden!"),
                          vbInformation);
            return;
        }
        if (const auto eintrag =
                m_basis ? std::nullopt : Uhrvergleich(m_referenz, m_gerät.uhr, m_gerät.pc))
            AusleseProtokoll_schreiben(m_db, eintrag->pcTag, eintrag->pcZeit, m_gerät.züchtertext,
                                       eintrag->tage, eintrag->sekunden, eintrag->referenz, true);
        Flugdatensaetze::Speichern(
            m_db, id, stücke,
            {m_gerät.versionBekannt,
             m_gerät.version.mitUhrenzeiten ? m_gerät.version.transponder : QByteArray()},
            Zeitdienst::Jetzt(),
            [&](const QByteArray&) {
                Melden(QStringLiteral("Flugdaten des Züchters: \n") + nummer +
                           QStringLiteral("\nkonnten nicht ordnungsgemäß ausgelesen werden!\n"
                                          "Kontrollieren Sie den Uhrenstreifen!"),
                       vbCritical);
            },
            m_basis ? Flugdatensaetze::Basisgerät : Flugdatensaetze::Bediengerät);
        RingeAbgleichen();
        m_anzeige.ZaehlerAnzeigen();
        if (!m_basis &&
            ProgrammIni.LongValue(Portzuordnung::Abschnitt, QStringLiteral("Direktmodus")) == 0)
            Melden(QStringLiteral("Gerät von ") + nummer +
                       QStringLiteral(" wurde ausgelesen.\n"
                                      "Bitte nächstes Gerät anschließen und mit <OK> "
                                      "fortfahren."),
                   vbInformation);
        Lesestand::LetztesAuslesenSchreiben(Zeitdienst::Jetzt());
    }

    void RingeAbgleichen()
    {
        const qint32 id = m_gerät.züchterID;
        const bool raute = !m_basis;
        const Ringbefund befund = RingePrüfen(m_db, id, m_optionen.jungtauben, raute);
        if (befund != Ringbefund::InOrdnung)
            Rekonstruieren();
        if (befund != Ringbefund::InOrdnung && BefundBesteht(m_db, id, befund, raute))
            FremdeRingeLöschen(m_db, id, raute);
    }

    void Rekonstruieren()
    {
        const qint32 id = m_gerät.züchterID;
        while (true) {
            Tabellenrekonstruktion::Ergebnis ergebnis;
            {
                const Leserahmen rahmen(m_anzeige,
                                        QStringLiteral("Zuordnungstabelle wird rekonstruiert..."));
                Tabellenrekonstruktion::Schalter schalter;
                if (m_basis)
                    schalter = {false, false, m_vorsatz};
                ergebnis = Tabellenrekonstruktion::AusAntwort(
                    m_db, id, m_verbindung.PlovaBefehl(Plova::BefehlZuordnungstabelle), m_anzeige,
                    schalter);
            }
            switch (ergebnis.ausgang) {
            case Tabellenrekonstruktion::Ausgang::Rekonstruiert:
                Melden(QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\n"
                                      "Laut Reiseordnung muß die Zuordnungstabelle jetzt "
                                      "ausgedruckt werden.\n"
                                      "Bereiten Sie den Drucker für den Druckvorgang vor, und "
                                      "klicken Sie dann auf <OK>. "));
                Ringliste::Drucken(m_db, id, Zweispaltenliste::Taubenauswahl::AlleTauben);
                return;
            case Tabellenrekonstruktion::Ausgang::Leer:
                return;
            case Tabellenrekonstruktion::Ausgang::Fehler:
                break;
            }
            // The two-line reader's question keeps its own wording ("wenden").
            if (m_anzeige.Meldung(
                    m_vorsatz + ergebnis.text +
                        QStringLiteral("\nEs wird empfohlen, den Vorgang zu "
                                       "wiederholen.\nWenn Sie jetzt <Abbrechen> "
                                       "wählen,\n") +
                        (m_basis ? QStringLiteral("wenden") : QStringLiteral("werden")) +
                        QStringLiteral(" keine Flugdaten von dem Züchter übernommen!"),
                    vbRetryCancel | vbExclamation) != vbRetry) {
                m_db.Ausführen(QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=?"), {id});
                return;
            }
        }
    }

    Datenbankverbindung& m_db;
    Plovaverbindung& m_verbindung;
    Leseanzeige& m_anzeige;
    Uhrreferenz& m_referenz;
    const Optionen m_optionen;
    const bool m_basis;
    const QString m_vorsatz;
    Gerät m_gerät;
};

} // namespace

void PlovaBG_auslesen(Datenbankverbindung& db, Plovaverbindung& verbindung, Leseanzeige& anzeige,
                      Uhrreferenz& referenz, const Optionen& optionen)
{
    try {
        Leser(db, verbindung, anzeige, referenz, optionen).Auslesen();
    } catch (const Fehler& fehler) {
        anzeige.Meldung(QStringLiteral("Fehler %1 ist aufgetreten!\n%2")
                            .arg(fehler.Nummer())
                            .arg(fehler.Beschreibung()),
                        vbExclamation);
        Mauszeiger(0);
    }
}

QString Nummernmuster(const QByteArray& daten)
{
    // The pattern's 11 places filled from the right; places beyond them go in front.
    const QString text = QString::fromLatin1(daten).rightJustified(11, u' ');
    const qsizetype vorn = text.size() - 11;
    return text.left(vorn + 3) + u' ' + text.mid(vorn + 3, 3) + u' ' + text.mid(vorn + 6, 2) +
           u' ' + text.mid(vorn + 8, 3);
}

Ringbefund RingePrüfen(Datenbankverbindung& db, qint32 züchterID, bool jungtauben, bool raute)
{
    if (BefundBesteht(db, züchterID, Ringbefund::FremderRing, raute))
        return Ringbefund::FremderRing;
    if (jungtauben && BefundBesteht(db, züchterID, Ringbefund::KeineJungtaube, raute))
        return Ringbefund::KeineJungtaube;
    return Ringbefund::InOrdnung;
}

bool BefundBesteht(Datenbankverbindung& db, qint32 züchterID, Ringbefund befund, bool raute)
{
    switch (befund) {
    case Ringbefund::InOrdnung:
        return false;
    case Ringbefund::FremderRing:
        return !db.Einzelwert(QStringLiteral("SELECT 1 FROM PlovaDaten WHERE ZüchterID=? AND ") +
                                  FremderRing + QStringLiteral(" AND ") + StagingStatus(raute) +
                                  QStringLiteral(" LIMIT 1"),
                              {züchterID})
                    .isNull();
    case Ringbefund::KeineJungtaube:
        return !db.Einzelwert(QStringLiteral("SELECT 1 FROM PlovaDaten,Tauben WHERE "
                                             "PlovaDaten.ZüchterID=? AND Ring=ERing AND ") +
                                  StagingStatus(raute) +
                                  QStringLiteral(" AND Jahrgang<>AktuellerJahrgang() LIMIT 1"),
                              {züchterID})
                    .isNull();
    }
    return false;
}

void FremdeRingeLöschen(Datenbankverbindung& db, qint32 züchterID, bool raute)
{
    db.Ausführen(QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=? AND ") + FremderRing +
                     QStringLiteral(" AND ") + StagingStatus(raute),
                 {züchterID});
}

} // namespace Bediengeraetlesen
