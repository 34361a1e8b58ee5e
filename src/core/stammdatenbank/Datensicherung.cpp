#include "Datensicherung.h"

#include "AnderesProgramm.h"
#include "Bedienzeichen.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankdatei.h"
#include "Datenbankpflege.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Sicherungsdateien.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Texthelfer.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace Datensicherung {

namespace {

const QString ArtWählen = QStringLiteral("Sie müssen die Art der Datensicherung wählen.");

// One backup run; see DatenSichern.
class Sicherungslauf
{
public:
    Sicherungslauf(Sicherungswahl& wahl, Wechsellaufwerk& laufwerk, Sicherungsanzeige& anzeige)
        : m_wahl(wahl), m_laufwerk(laufwerk), m_anzeige(anzeige)
    {
    }

    Sicherungsausgang Ausführen();

private:
    enum class Teil { Diskette, Ordner };

    bool irgendeinTeil() const { return m_wahl.aufDisketten || m_wahl.inOrdner; }
    Sicherungsausgang abweisen(const QString& text);
    bool volumenSichern(Lesedatei& quelle);
    void diskettenteil(bool erstes, const QByteArray& stück, int schritt);
    bool diskettePrüfen();
    void ordnerteil(bool erstes, const QByteArray& stück);
    bool ordnerVolumenEinsetzen();
    bool versuchen(Teil teil, const std::function<void()>& schritt);
    bool abbrechen();
    void diskettenteilAufgeben(bool abgebrochen);
    void ordnerteilAufgeben();
    Sicherungsausgang ohneTeilBeenden();
    QString probedatei() const
    {
        return PfadVerbinden(m_laufwerk.Pfad(), QStringLiteral("DiskOK.txt"));
    }

    Sicherungswahl& m_wahl;
    Wechsellaufwerk& m_laufwerk;
    Sicherungsanzeige& m_anzeige;
    qint64 m_länge = 0;  // of the saved file
    QString m_gesichert; // the saved file
    Volumenzahl m_zahl;
    int m_v = 0;
    qint64 m_bedarf = 0; // free bytes the medium of volume v needs
    int m_fortschritt = 0;
    bool m_abgebrochen = false; // the user cancelled the disk part
    bool m_fehler = false;      // an unexpected error ended both parts
    std::unique_ptr<Volumendatei> m_diskette;
    std::unique_ptr<Ordnersatz> m_ordner;
};

Sicherungsausgang Sicherungslauf::Ausführen()
{
    // A target in the database's place is refused before anything is prepared: a folder made
    // there would take the place of its log.
    if (m_wahl.inOrdner && Stammdateien::Geschützt(m_wahl.ordner))
        return abweisen(Stammdateien::Abweisung(m_wahl.ordner));
    if (m_wahl.aufDisketten && Stammdateien::Geschützt(m_laufwerk.Pfad()))
        return abweisen(Stammdateien::Abweisung(m_laufwerk.Pfad(), Ordnerlaufwerk::Abschnitt,
                                                Ordnerlaufwerk::Schlüssel));
    const QString stamm = Programmordner::Datenbankdatei();
    m_zahl = DiskettenAnzahl(Dateilänge(stamm));
    if (m_zahl.anzahl == 0)
        return ohneTeilBeenden();
    if (!irgendeinTeil())
        return abweisen(ArtWählen);
    if (::FreierSpeicher(Programmordner::Pfad()) <= Dateilänge(stamm))
        return abweisen(
            QStringLiteral("Es steht nicht genügend Festplattenspeicher zur Verfügung."));

    // Busy until the run's last message has been answered.
    Sanduhr sanduhr;
    QString gesichert;
    try {
        // The compaction writes into the file itself: not while another program has it open or
        // writes it.
        if (!AnderesProgramm::MitSperre(AnderesProgramm::Vorhaben::Sichern,
                                        [&] { gesichert = DatenbankKomprimieren(); }))
            return Sicherungsausgang::Abgewiesen;
    } catch (const Fehler& fehler) {
        // Nothing that could be saved whole.
        FehlerMelden(fehler.Nummer());
        m_wahl.aufDisketten = false;
        m_wahl.inOrdner = false;
        return ohneTeilBeenden();
    }
    // Everything from here on counts by the file that is saved: the compacted copy.
    m_länge = Dateilänge(gesichert);
    m_gesichert = gesichert;
    if (m_wahl.aufDisketten && ::FreierSpeicher(Programmordner::Pfad()) < m_länge + 500) {
        Beep();
        MsgBox(QStringLiteral("Der Festplatttenspeicher reicht nicht aus, ") +
                   QStringLiteral("um auf der Festplatte eine Sicherungskopie zu erstellen."),
               vbOKOnly | vbExclamation,
               QStringLiteral("Nicht genügend freier Festplattenspeicher vorhanden"));
        m_wahl.aufDisketten = false;
    }
    if (!irgendeinTeil())
        return abweisen(ArtWählen);
    m_zahl = DiskettenAnzahl(m_länge);
    m_anzeige.Volumenzahl(m_zahl.anzahl);
    if (m_zahl.anzahl == 0)
        return ohneTeilBeenden();

    m_anzeige.Fortschritt(0);
    try {
        Lesedatei quelle(gesichert);
        for (m_v = 1; m_v <= m_zahl.anzahl; ++m_v) {
            if (!volumenSichern(quelle))
                break;
        }
    } catch (const Fehler& fehler) {
        // The saved file itself could not be read.
        FehlerMelden(fehler.Nummer());
        diskettenteilAufgeben(false);
        ordnerteilAufgeben();
        m_fehler = true;
    }
    if (m_wahl.inOrdner && !m_fehler)
        ordnerVolumenEinsetzen();
    m_diskette.reset();
    if (m_abgebrochen || !irgendeinTeil())
        return ohneTeilBeenden();

    Beep();
    m_anzeige.Fortschritt(100);
    Warten(1000, true);
    QString text = QStringLiteral("Die Datensicherung wurde erfolgreich durchgeführt.");
    if (!m_wahl.aufDisketten)
        text = QStringLiteral("Die Datensicherung in den Ordner wurde erfolgreich durchgeführt.");
    else if (!m_wahl.inOrdner)
        text = QStringLiteral("Die Datensicherung auf Diskette wurde erfolgreich durchgeführt.");
    MsgBox(text, vbOKOnly | vbInformation);
    return Sicherungsausgang::Beendet;
}

Sicherungsausgang Sicherungslauf::abweisen(const QString& text)
{
    MsgBox(text, vbOKOnly | vbExclamation);
    return Sicherungsausgang::Abgewiesen;
}

// Volume m_v, chunk by chunk to each part still chosen; false when the run ends here.
bool Sicherungslauf::volumenSichern(Lesedatei& quelle)
{
    const bool kurzesLetztes = m_v == m_zahl.anzahl && m_zahl.rest > 0;
    const QList<qint64> stücke = Stücke(kurzesLetztes ? m_zahl.rest : Volumengröße);
    const int schritt = 100 / static_cast<int>(stücke.size());
    m_bedarf = kurzesLetztes ? m_zahl.rest : Volumengröße - 1;
    for (qsizetype i = 0; i < stücke.size() && irgendeinTeil(); ++i) {
        const QByteArray stück = quelle.Lesen(stücke[i]);
        if (m_wahl.aufDisketten)
            diskettenteil(i == 0, stück, schritt);
        if (m_wahl.inOrdner)
            ordnerteil(i == 0, stück);
    }
    if (m_wahl.aufDisketten && m_diskette) {
        if (versuchen(Teil::Diskette, [this] { m_diskette->Einsetzen(); }))
            m_diskette.reset();
    }
    if (m_fehler || !irgendeinTeil())
        return false;
    // A cancelled disk part leaves the folder part to go on.
    m_abgebrochen = false;
    return true;
}

void Sicherungslauf::diskettenteil(bool erstes, const QByteArray& stück, int schritt)
{
    if (erstes) {
        if (m_v > 1)
            m_anzeige.Fortschritt(100);
        Beep();
        MsgBox(DisketteEinlegen(m_v), vbOKOnly | vbInformation);
        m_fortschritt = 0;
        m_anzeige.Fortschritt(0);
        if (!diskettePrüfen())
            return;
        const QString ziel = PfadVerbinden(m_laufwerk.Pfad(), Volumenname(m_v, m_zahl.anzahl));
        if (!versuchen(Teil::Diskette, [&] {
                m_diskette =
                    std::make_unique<Volumendatei>(ziel, RechteFürKopie(m_gesichert, ziel));
            }))
            return;
        m_anzeige.Status(
            QStringLiteral("Diskette %1 von %2 wird beschrieben").arg(m_v).arg(m_zahl.anzahl));
    }
    if (!m_wahl.aufDisketten || !m_diskette)
        return;
    if (!versuchen(Teil::Diskette, [&] { m_diskette->Schreiben(stück); }))
        return;
    m_fortschritt += schritt;
    m_anzeige.Fortschritt(m_fortschritt);
}

// The disk test: writable, and room for the volume; false when the disk part ended.
bool Sicherungslauf::diskettePrüfen()
{
    for (;;) {
        qint64 frei = 0;
        const bool geprüft = versuchen(Teil::Diskette, [&] {
            m_laufwerk.Prüfen(true);
            Schreibdatei(probedatei()).Schließen();
            if (!QFile::remove(probedatei()))
                throw Fehler(Fehlernummer::Zugriffverweigert,
                             QStringLiteral("Zugriff verweigert: %1").arg(probedatei()));
            // A volume a killed run left unfinished on the medium takes room and is no volume.
            VolumenresteEntfernen(m_laufwerk.Pfad());
            frei = m_laufwerk.FreierSpeicher();
        });
        if (!geprüft)
            return false;
        if (frei >= m_bedarf)
            return true;
        Beep();
        if (m_v > 1)
            m_anzeige.Fortschritt(100);
        const int antwort =
            MsgBox(QStringLiteral("Die Diskette in Laufwerk 'A:' ist nicht leer.\nBitte legen Sie "
                                  "eine leere Diskette in das Laufwerk ein."),
                   vbOKCancel | vbExclamation | vbDefaultButton2);
        m_anzeige.Fortschritt(0);
        if (antwort == vbOK)
            continue;
        if (abbrechen())
            return false;
    }
}

void Sicherungslauf::ordnerteil(bool erstes, const QByteArray& stück)
{
    if (erstes && m_v == 1) {
        qint64 frei = 0;
        if (!versuchen(Teil::Ordner, [&] { frei = ::FreierSpeicher(m_wahl.ordner); }))
            return;
        if (frei < m_länge + 500) {
            Beep();
            MsgBox(QStringLiteral("Es ist nicht genügend Speicherplatz auf Laufwerk '%1' "
                                  "vorhanden.")
                       .arg(QDir::toNativeSeparators(m_wahl.ordner)),
                   vbOKOnly | vbExclamation);
            ordnerteilAufgeben();
            return;
        }
        if (!versuchen(Teil::Ordner, [&] {
                OrdnerAnlegen(m_wahl.ordner);
                if (!m_ordner)
                    m_ordner = std::make_unique<Ordnersatz>(m_wahl.ordner);
            }))
            return;
    }
    if (erstes && !versuchen(Teil::Ordner, [&] {
            m_ordner->Volumen(Volumenname(m_v, m_zahl.anzahl), m_gesichert);
        }))
        return;
    if (m_wahl.inOrdner)
        versuchen(Teil::Ordner, [&] { m_ordner->Schreiben(stück); });
}

// The volumes written become the folder's set as a whole; on a failure before, the folder
// holds its earlier set.
bool Sicherungslauf::ordnerVolumenEinsetzen()
{
    return m_ordner && versuchen(Teil::Ordner, [&] { m_ordner->Einsetzen(); });
}

// Runs the step; the errors of a backup run as the window handles them. True when the step
// succeeded; false when it did not and the part (or the run) was given up.
bool Sicherungslauf::versuchen(Teil teil, const std::function<void()>& schritt)
{
    for (;;) {
        long nummer = 0;
        try {
            schritt();
            return true;
        } catch (const Fehler& fehler) {
            nummer = fehler.Nummer();
        }
        if (nummer == Fehlernummer::Zugriffverweigert) {
            if (MsgBox(QStringLiteral("Der Datenträger ist Schreibgeschützt. Wollen Sie es erneut "
                                      "versuchen?"),
                       vbYesNo | vbExclamation) == vbYes)
                continue;
            if (teil == Teil::Diskette)
                diskettenteilAufgeben(false);
            else
                ordnerteilAufgeben();
            return false;
        }
        if (nummer == Fehlernummer::LaufwerkNichtBereit && teil == Teil::Diskette) {
            QFile::remove(probedatei());
            Beep();
            if (MsgBox(DisketteEinlegen(m_v), vbOKCancel | vbExclamation) == vbOK)
                continue;
            if (abbrechen())
                return false;
            continue;
        }
        FehlerMelden(nummer);
        diskettenteilAufgeben(false);
        ordnerteilAufgeben();
        m_fehler = true;
        return false;
    }
}

// Asks whether the user cancels the backup; on Yes the disk part is given up and true comes
// back.
bool Sicherungslauf::abbrechen()
{
    Beep();
    if (MsgBox(QStringLiteral("Wollen Sie die Datensicherung wirklich abbrechen?\n <Ja> = "
                              "Datensicherung abbrechen     \n <Nein> = Datensicherung nicht "
                              "abbrechen     "),
               vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return false;
    diskettenteilAufgeben(true);
    return true;
}

void Sicherungslauf::diskettenteilAufgeben(bool abgebrochen)
{
    m_wahl.aufDisketten = false;
    if (abgebrochen)
        m_abgebrochen = true;
    if (m_diskette)
        m_diskette->Entfernen();
    m_diskette.reset();
}

void Sicherungslauf::ordnerteilAufgeben()
{
    m_wahl.inOrdner = false;
    if (m_ordner)
        m_ordner->Entfernen();
    m_ordner.reset();
}

Sicherungsausgang Sicherungslauf::ohneTeilBeenden()
{
    if (!m_abgebrochen) {
        Beep();
        MsgBox(QStringLiteral("Die Datensicherung wurde abgebrochen."), vbOKOnly | vbExclamation);
    }
    return Sicherungsausgang::Beendet;
}

} // namespace

Volumenzahl DiskettenAnzahl(qint64 länge)
{
    if (länge <= 0)
        return {};
    const qint64 rest = länge % Volumengröße;
    return {static_cast<int>(länge / Volumengröße + (rest > 0 ? 1 : 0)), rest};
}

QString Volumenname(int nummer, int anzahl)
{
    return QStringLiteral("D%1v%2.vtd").arg(MitNullen(nummer, 3), MitNullen(anzahl, 3));
}

QList<qint64> Stücke(qint64 länge)
{
    const int anzahl = länge >= 100 ? 100 : länge >= 10 ? 10 : 1;
    const qint64 teil = länge / anzahl;
    QList<qint64> stücke(anzahl, teil);
    stücke.back() += länge % anzahl;
    return stücke;
}

QString DatenbankKomprimieren()
{
    const QString stamm = Programmordner::Datenbankdatei();
    // Result tables that stay only make the backup larger; a refusal here (another program's
    // lock, a full disk) meets the compaction below again, which says so.
    try {
        Datenbankverbindung datenbank(stamm);
        ErgebnistabellenLeeren(datenbank);
    } catch (const Fehler& fehler) {
        FehlerProtokollieren(fehler);
    }
    // A journal that a killed backup left beside the copy belongs to no copy made now.
    SicherungskopieEntfernen();
    const QString kopie = Programmordner::VorhandeneDatei(QStringLiteral("Copy2.mdb"));
    bool kopiert = false;
    try {
        // Under SQLite's write lock from the copy until the compacted copy is in the file: with
        // what a log beside the file still holds, no page that a change made meanwhile tore, and
        // no commit of another program written over (it waits, or is in the copy).
        Datenbankdatei::Umschreiben(stamm, [&](Datenbankverbindung& leser) {
            Datenbankdatei::Komprimieren(leser, kopie);
            kopiert = true;
            Eingriff(QStringLiteral("Datensicherung komprimiert"), kopie);
            // SQLite wrote the copy itself and reports its own failures; a full check would take
            // longer than the compaction.
            return Datenbankdatei::Intakt(kopie, Datenbankdatei::Prüfung::Öffnen) ? kopie
                                                                                  : QString();
        });
    } catch (const Fehler& fehler) {
        // A compaction that failed after the copy leaves the file as it was.
        if (kopiert)
            return kopie;
        if (fehler.Nummer() != Fehlernummer::KeineDatenbank)
            throw;
        // What SQLite cannot read at all is saved as it lies.
        DateiKopierenWie(stamm, kopie);
    }
    return kopie;
}

void SicherungskopieEntfernen()
{
    const QString kopie = Programmordner::VorhandeneDatei(QStringLiteral("Copy2.mdb"));
    for (const QString& datei : Stammdateien::Begleitdateien(kopie) + QStringList{kopie})
        QFile::remove(datei);
}

Sicherungsausgang DatenSichern(Sicherungswahl& wahl, Wechsellaufwerk& laufwerk,
                               Sicherungsanzeige& anzeige)
{
    return Sicherungslauf(wahl, laufwerk, anzeige).Ausführen();
}

} // namespace Datensicherung
