#include "Altstamm.h"
#include "AnderesProgramm.h"
#include "Bedienzeichen.h"
#include "Datensicherung.h"

#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankdatei.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Sicherungsdateien.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Wechsellaufwerk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace Datensicherung {

namespace {

// The copy of the data from before a restore could not become "AltStamm.mdb": where they lie,
// then `nachsatz`.
void LiegengebliebenMelden(const Fehler& fehler, const QString& nachsatz = {})
{
    Beep();
    MsgBox(QStringLiteral("Es ist ein Fehler(Error #%1) aufgetreten.\n%2%3")
               .arg(QString::number(fehler.Nummer()), Altstamm::Liegengeblieben(), nachsatz),
           vbOKOnly | vbExclamation);
}

// One restore run; see DatenZurueckholen.
class Rückhollauf
{
public:
    Rückhollauf(const Rückholwahl& wahl, Wechsellaufwerk& laufwerk, Sicherungsanzeige& anzeige)
        : m_wahl(wahl), m_laufwerk(laufwerk), m_anzeige(anzeige)
    {
    }

    bool Ausführen();

private:
    bool zurückholen();
    bool zusammenfügen(Schreibdatei& neu);
    bool disketteAnfordern(int v, bool wiederholt);
    QString ort() const;
    bool ersetzen();
    void austauschen(bool vorhanden);
    void altEinsetzen();
    void lesefehlerMelden(long nummer);

    const Rückholwahl& m_wahl;
    Wechsellaufwerk& m_laufwerk;
    Sicherungsanzeige& m_anzeige;
    std::optional<Sicherungssatz> m_satz;
    const QString m_neu = Programmordner::Datei(QStringLiteral("NeuStamm.mdb"));
};

bool Rückhollauf::Ausführen()
{
    // A restore killed in its exchange left the data from before it in a copy that this one
    // would write over.
    try {
        Altstamm::Abschließen(Altstamm::Ungewiss::Behalten);
    } catch (const Fehler& fehler) {
        LiegengebliebenMelden(fehler, QStringLiteral(" Vorgang wird abgebrochen."));
        return false;
    }
    bool ersetzt = false;
    try {
        ersetzt = zurückholen();
    } catch (const Fehler& fehler) {
        lesefehlerMelden(fehler.Nummer());
    }
    // Written into "Stamm.mdb", or a run that replaced nothing: nothing is left behind.
    QFile::remove(m_neu);
    return ersetzt;
}

bool Rückhollauf::zurückholen()
{
    // A backup killed while it put its set in place left it half in the folder.
    if (m_wahl.ausOrdner && QFileInfo(m_wahl.ordner).isDir())
        OrdnerAbschließen(m_wahl.ordner);
    {
        // The saved data are no more readable here than the file they replace; a file left by
        // a run that broke off would keep its own permissions, and a journal it left would be
        // played into the new one.
        for (const QString& datei : Stammdateien::Begleitdateien(m_neu) + QStringList{m_neu})
            DateiEntfernen(datei);
        Schreibdatei neu(m_neu, Schreibart::Neu,
                         RechteFürKopie(Programmordner::Datenbankdatei(), m_neu));
        if (!zusammenfügen(neu))
            return false;
        neu.Schließen();
    }
    // Volumes have no checksum: a changed byte shows only in the database's own structure, a
    // last volume of a longer backup in the file's length.
    if (!Datenbankdatei::Intakt(m_neu) || !Datenbankdatei::Genau(m_neu)) {
        Beep();
        MsgBox(QStringLiteral("Die zurückgeholten Daten sind keine fehlerfreie Datenbank. "
                              "Vorgang wird abgebrochen."),
               vbOKOnly | vbExclamation);
        return false;
    }
    return ersetzen();
}

// Where the volumes are looked for now: the folder, or the medium in the drive ("" when the
// drive has none).
QString Rückhollauf::ort() const
{
    if (m_wahl.ausOrdner)
        return m_wahl.ordner;
    try {
        m_laufwerk.Prüfen(false);
        return m_laufwerk.Pfad();
    } catch (const Fehler&) {
        return {};
    }
}

// Appends volume after volume to "NeuStamm.mdb"; false when the run stopped.
bool Rückhollauf::zusammenfügen(Schreibdatei& neu)
{
    bool wiederholt = false;
    for (int v = 1; !m_satz || v <= m_satz->anzahl;) {
        if (!m_wahl.ausOrdner && !disketteAnfordern(v, wiederholt))
            return false;
        wiederholt = false;
        const QString hier = ort();
        QString volumen;
        if (!m_satz) {
            m_satz = hier.isEmpty() ? std::nullopt : SicherungsDatum(hier);
            if (!m_satz && m_wahl.ausOrdner) {
                Beep();
                MsgBox(QStringLiteral("Keine Datensicherungsdateien gefunden!\nVorgang wird "
                                      "abgebrochen."),
                       vbOKOnly | vbExclamation);
                return false;
            }
            if (!m_satz) { // no disk, or the wrong one
                wiederholt = true;
                continue;
            }
            if (::FreierSpeicher(Programmordner::Pfad()) < 2 * m_satz->anzahl * Volumengröße) {
                MsgBox(QStringLiteral("Es ist nicht genügend freier Speicher auf der Festplatte "
                                      "vorhanden."),
                       vbOKOnly | vbExclamation);
                return false;
            }
            volumen = m_satz->erstesVolumen;
        } else {
            const QString name = Volumenname(v, m_satz->anzahl);
            volumen = hier.isEmpty() ? QString() : DateiFinden(PfadVerbinden(hier, name));
            if (volumen.isEmpty() && m_wahl.ausOrdner) {
                Beep();
                MsgBox(QStringLiteral("Die Datei '%1' ist nicht vorhanden. Vorgang wird "
                                      "abgebrochen.")
                           .arg(QDir::toNativeSeparators(PfadVerbinden(hier, name))),
                       vbOKOnly | vbExclamation);
                return false;
            }
            if (volumen.isEmpty()) {
                wiederholt = true;
                continue;
            }
        }
        // A short or overlong volume would give a file that is not the one saved.
        const qint64 länge = Dateilänge(volumen);
        const bool passend =
            v < m_satz->anzahl ? länge == Volumengröße : länge >= 1 && länge <= Volumengröße;
        if (!passend) {
            Beep();
            MsgBox(QStringLiteral("Die Datei '%1' ist %2 Bytes lang und damit keine vollständige "
                                  "Datensicherungsdatei. Vorgang wird abgebrochen.")
                       .arg(QDir::toNativeSeparators(volumen))
                       .arg(länge),
                   vbOKOnly | vbExclamation);
            return false;
        }
        Lesedatei quelle(volumen);
        const QList<qint64> stücke = m_wahl.ausOrdner ? QList<qint64>{länge} : Stücke(länge);
        int fortschritt = 0;
        for (qsizetype i = 0; i < stücke.size(); ++i) {
            if (!m_wahl.ausOrdner && i == 0)
                m_anzeige.Status(
                    QStringLiteral("Diskette %1 von %2 wird gelesen").arg(v).arg(m_satz->anzahl));
            neu.Schreiben(quelle.Lesen(stücke[i]));
            if (!m_wahl.ausOrdner) {
                fortschritt += 100 / static_cast<int>(stücke.size());
                m_anzeige.Fortschritt(fortschritt);
            }
        }
        ++v;
    }
    return true;
}

// Asks for the disk of volume v; false when the user cancelled the run. A prompt that comes
// again because the drive held no fitting volume has Cancel as its default button, so that
// Enter held down ends the run instead of asking for ever.
bool Rückhollauf::disketteAnfordern(int v, bool wiederholt)
{
    for (;;) {
        if (v > 1)
            m_anzeige.Fortschritt(100);
        Beep();
        const int antwort = MsgBox(DisketteEinlegen(v), vbOKCancel | vbInformation |
                                                            (wiederholt ? vbDefaultButton2 : 0));
        m_anzeige.Fortschritt(0);
        if (antwort == vbOK)
            return true;
        if (!m_satz)
            return false;
        if (MsgBox(QStringLiteral("Wollen Sie wirklich abbrechen?"),
                   vbYesNo | vbExclamation | vbDefaultButton2) == vbYes)
            return false;
        wiederholt = false;
    }
}

// The questions and the exchange. The restored file is written into "Stamm.mdb" in place,
// under SQLite's write lock on it from before the previous state is copied (through SQLite,
// with what a journal or log beside the file held) until the file is the restored one:
// another program's commit is in the copy, or waits and lands in the restored file; "Stamm.mdb"
// keeps its inode, its permissions and its owner, and is at every moment the previous database
// or the restored one, also after a kill. The copy becomes "AltStamm.mdb" only then: a restore
// that writes nothing (cancelled while another program holds the lock) leaves the one before.
bool Rückhollauf::ersetzen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    const bool vorhanden = QFileInfo(stamm).isFile();
    if (vorhanden) {
        if (MsgBox(QStringLiteral("Datensicherung vom '%1' wurde erfolgreich zurückgeholt.\nWollen "
                                  "Sie die aktuellen Daten durch diese Daten ersetzen?")
                       .arg(m_satz->datum),
                   vbYesNo | vbQuestion) != vbYes)
            return false;
        if (MsgBox(QStringLiteral("Wollen Sie die aktuellen Daten wirklich durch diese Daten "
                                  "ersetzen?"),
                   vbYesNo | vbExclamation) != vbYes)
            return false;
    }
    // Right before the exchange, after the questions: what another program keeps beside the
    // file is its own, and its later changes would go into the file replaced.
    if (!AnderesProgramm::MitSperre(AnderesProgramm::Vorhaben::Zurückholen,
                                    [&] { austauschen(vorhanden); }))
        return false;
    MsgBox(QStringLiteral("Die Datensicherung vom '%1' wurde erfolgreich zurückgeholt.")
               .arg(m_satz->datum),
           vbOKOnly | vbInformation);
    return true;
}

void Rückhollauf::austauschen(bool vorhanden)
{
    const QString stamm = Programmordner::Datenbankdatei();
    // A journal or log that a run left beside the previous file (no program has it open now)
    // belongs to that file alone: SQLite would play it into the file at its opening. It lies
    // where SQLite keeps it, beside the file a link "Stamm.mdb" leads to.
    const QStringList begleiter = Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(stamm));
    const bool begleitet =
        std::any_of(begleiter.cbegin(), begleiter.cend(), [](const QString& datei) {
            return !datei.endsWith(QLatin1String("-shm")) && QFileInfo::exists(datei);
        });
    bool behalten = false;
    if (vorhanden && !begleitet) {
        try {
            Datenbankdatei::Umschreiben(stamm, [&](Datenbankverbindung& leser) {
                Eingriff(QStringLiteral("Datensicherung ersetzt"), Altstamm::Kopie());
                Datenbankdatei::Abbilden(leser, Altstamm::Kopie());
                behalten = true;
                // Its journal then belongs to the previous file and to the restored one.
                Datenbankverbindung(m_neu).MarkeFortsetzen(leser.Marken());
                Eingriff(QStringLiteral("Datensicherung ersetzt"), stamm);
                return m_neu;
            });
        } catch (const Fehler& fehler) {
            // Written into nothing (another program's lock the clerk does not wait for among
            // them): "AltStamm.mdb" stays as it was.
            QFile::remove(Altstamm::Kopie());
            if (behalten || fehler.Nummer() != Fehlernummer::KeineDatenbank)
                throw;
        }
        if (behalten) {
            altEinsetzen();
            return;
        }
    }
    // No previous file, one with what a run left beside it, or one that SQLite cannot open at
    // all: the files are exchanged as they lie. The previous file keeps what lies beside it
    // until the restored file takes its place in one rename; its copy has the same beside it.
    if (vorhanden) {
        Altstamm::KopierenWieEsLiegt(stamm);
        // Marks that neither are nor continue the previous file's: what lies beside it never
        // counts as the restored file's, and the next start tells which of the two is in place.
        const std::optional<Laufmarken> vorher = Datenbankdatei::Kopfmarken(stamm);
        try {
            Datenbankverbindung(m_neu).MarkeFortsetzen({0, vorher ? vorher->marke : 0});
            Eingriff(QStringLiteral("Datensicherung ersetzt"), stamm);
            DateiErsetzen(m_neu, stamm);
        } catch (...) {
            // Not in its place: "Stamm.mdb" is the previous file, and the copy goes.
            if (QFileInfo::exists(m_neu))
                Altstamm::KopieVerwerfen();
            throw;
        }
    } else {
        // What lies beside a file that is not there belongs to none.
        for (const QString& datei : begleiter)
            DateiEntfernen(datei);
        Eingriff(QStringLiteral("Datensicherung ersetzt"), stamm);
        DateiErsetzen(m_neu, stamm);
    }
    // Beside the restored file the next opening would write the previous file's pages into it.
    // The restored file takes the place of the name, a link among them: what SQLite keeps beside
    // it lies beside it now.
    const QStringList neben = Stammdateien::Begleitdateien(Stammdateien::Sqlitedatei(stamm));
    try {
        for (const QString& datei : neben) {
            if (!QFileInfo::exists(datei))
                continue;
            Eingriff(QStringLiteral("Datensicherung ersetzt"), datei);
            DateiEntfernen(datei);
        }
    } catch (...) {
        // The previous file goes back, with what lay beside it, as it was: the restore has
        // replaced nothing. The copy of the file goes back last, so that a copy that is there
        // still has what belongs to it. Where even that fails, the next start finishes the
        // exchange.
        if (vorhanden) {
            try {
                const QStringList kopiebegleiter = Stammdateien::Begleitdateien(Altstamm::Kopie());
                for (qsizetype i = 0; i < neben.size(); ++i) {
                    if (!QFileInfo::exists(neben[i]) && QFileInfo::exists(kopiebegleiter[i]))
                        DateiUmbenennen(kopiebegleiter[i], neben[i]);
                    else
                        DateiEntfernen(kopiebegleiter[i]);
                }
                DateiUmbenennen(Altstamm::Kopie(), stamm);
            } catch (const Fehler& fehler) { // the exchange's own failure is the one told
                FehlerProtokollieren(fehler);
            }
        }
        throw;
    }
    if (vorhanden)
        altEinsetzen();
}

// The copy in the place of "AltStamm.mdb", once the restored file is in place; the clerk learns
// where the previous data lie if it cannot get its name, and the next start tries again.
void Rückhollauf::altEinsetzen()
{
    try {
        Altstamm::Einsetzen();
    } catch (const Fehler& fehler) {
        LiegengebliebenMelden(fehler);
    }
}

void Rückhollauf::lesefehlerMelden(long nummer)
{
    Beep();
    if (nummer == Fehlernummer::Gerätefehler)
        MsgBox(QStringLiteral("Es ist ein Fehler beim einlesen der Daten aufgetreten.\n "
                              "Überprüfen Sie die Laufwerksverbindung oder den Datenträger."),
               vbOKOnly | vbCritical);
    else
        FehlerMelden(nummer);
}

} // namespace

std::optional<Sicherungssatz> SicherungsDatum(const QString& ordner)
{
    const QDir verzeichnis(ordner);
    std::optional<Sicherungssatz> neuester;
    QDateTime neuesteZeit;
    const QFileInfoList kandidaten = verzeichnis.entryInfoList(
        {QStringLiteral("D001v*.vtd")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : kandidaten) {
        bool zahl = false;
        const int anzahl = info.fileName().chopped(4).right(3).toInt(&zahl);
        if (!zahl || anzahl < 1 || info.fileName().size() != 12)
            continue;
        const QDateTime zeit = info.lastModified();
        if (neuester && zeit <= neuesteZeit)
            continue;
        neuesteZeit = zeit;
        neuester = Sicherungssatz{info.filePath(), anzahl,
                                  zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm"))};
    }
    return neuester;
}

bool DatenZurueckholen(const Rückholwahl& wahl, Wechsellaufwerk& laufwerk,
                       Sicherungsanzeige& anzeige)
{
    Sanduhr sanduhr;
    return Rückhollauf(wahl, laufwerk, anzeige).Ausführen();
}

} // namespace Datensicherung
