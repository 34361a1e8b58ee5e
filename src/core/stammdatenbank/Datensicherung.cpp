#include "Datensicherung.h"

#include "Bedienhelfer.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankdatei.h"
#include "Datenbankpflege.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Testeingriffe.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace Datensicherung {

namespace {

[[noreturn]] void systemfehler(const QString& datei)
{
    DateifehlerWerfen(std::error_code(errno, std::generic_category()), datei);
}

QString verbinden(const QString& ordner, const QString& name)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

QString dreistellig(int zahl)
{
    return QStringLiteral("%1").arg(zahl, 3, 10, QLatin1Char('0'));
}

// A file read in pieces of a given length.
class Lesedatei
{
public:
    explicit Lesedatei(QString pfad) : m_pfad(std::move(pfad))
    {
        m_datei = ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_CLOEXEC);
        if (m_datei < 0)
            systemfehler(m_pfad);
    }
    ~Lesedatei() { ::close(m_datei); }
    Lesedatei(const Lesedatei&) = delete;
    Lesedatei& operator=(const Lesedatei&) = delete;

    // The next `länge` bytes; a file that ends before them is a read error (57).
    QByteArray Lesen(qint64 länge)
    {
        QByteArray stück(länge, Qt::Uninitialized);
        qint64 gelesen = 0;
        while (gelesen < länge) {
            const ssize_t n = ::read(m_datei, stück.data() + gelesen, länge - gelesen);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                systemfehler(m_pfad);
            if (n == 0)
                throw Fehler(Fehlernummer::Gerätefehler,
                             QStringLiteral("Die Datei '%1' endet zu früh.").arg(m_pfad));
            gelesen += n;
        }
        return stück;
    }

private:
    QString m_pfad;
    int m_datei = -1;
};

// A file written from its start; Schließen puts it on the disk before it closes it.
class Schreibdatei
{
public:
    explicit Schreibdatei(QString pfad) : m_pfad(std::move(pfad))
    {
        m_datei = ::open(QFile::encodeName(m_pfad).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_datei < 0)
            systemfehler(m_pfad);
    }
    ~Schreibdatei()
    {
        if (m_datei >= 0)
            ::close(m_datei);
    }
    Schreibdatei(const Schreibdatei&) = delete;
    Schreibdatei& operator=(const Schreibdatei&) = delete;

    const QString& Pfad() const { return m_pfad; }

    void Schreiben(const QByteArray& bytes)
    {
        qint64 geschrieben = 0;
        while (geschrieben < bytes.size()) {
            const ssize_t n =
                ::write(m_datei, bytes.constData() + geschrieben, bytes.size() - geschrieben);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                systemfehler(m_pfad);
            geschrieben += n;
        }
    }

    void Schließen()
    {
        if (m_datei < 0)
            return;
        // Removable media are taken out right after: every byte must be on the medium.
        int fehler = ::fsync(m_datei) == 0 ? 0 : errno;
        if (::close(m_datei) != 0 && fehler == 0)
            fehler = errno;
        m_datei = -1;
        if (fehler != 0)
            DateifehlerWerfen(std::error_code(fehler, std::generic_category()), m_pfad);
    }

private:
    QString m_pfad;
    int m_datei = -1;
};

// A volume being written. It lies under a passing name until Einsetzen gives it its own, so
// that a run that breaks off leaves no file under a volume's name and has replaced none.
class Volumendatei
{
public:
    explicit Volumendatei(const QString& ziel) : m_ziel(ziel)
    {
        Eingriff(QStringLiteral("Datensicherung Volumen"), ziel);
        m_datei = std::make_unique<Schreibdatei>(ziel + QStringLiteral(".neu"));
        m_vorläufig = m_datei->Pfad();
    }
    ~Volumendatei()
    {
        m_datei.reset();
        if (!m_eingesetzt)
            QFile::remove(m_vorläufig);
    }
    Volumendatei(const Volumendatei&) = delete;
    Volumendatei& operator=(const Volumendatei&) = delete;

    void Schreiben(const QByteArray& bytes) { m_datei->Schreiben(bytes); }
    void Schließen()
    {
        if (m_datei)
            m_datei->Schließen();
    }
    void Einsetzen()
    {
        Schließen();
        DateiUmbenennen(m_vorläufig, m_ziel);
        m_eingesetzt = true;
    }
    // Removes what this volume left, under either name.
    void Entfernen()
    {
        m_datei.reset();
        QFile::remove(m_eingesetzt ? m_ziel : m_vorläufig);
        m_eingesetzt = false;
    }

private:
    QString m_ziel;
    QString m_vorläufig;
    std::unique_ptr<Schreibdatei> m_datei;
    bool m_eingesetzt = false;
};

QString disketteEinlegen(int nummer)
{
    return QStringLiteral("Bitte legen Sie die Diskette Nr. '%1' in Laufwerk 'A:' ein.")
        .arg(nummer);
}

void fehlerMelden(long nummer)
{
    MsgBox(QStringLiteral("Es ist ein Fehler(Error #%1) aufgetreten.").arg(nummer),
           vbOKOnly | vbExclamation);
}

qint64 dateilänge(const QString& pfad)
{
    const QFileInfo info(pfad);
    return info.isFile() ? info.size() : 0;
}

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
    bool abbrechenFragen();
    void diskettenteilAufgeben(bool abgebrochen);
    void ordnerteilAufgeben();
    Sicherungsausgang ohneTeilBeenden();
    QString probedatei() const
    {
        return verbinden(m_laufwerk.Pfad(), QStringLiteral("DiskOK.txt"));
    }

    Sicherungswahl& m_wahl;
    Wechsellaufwerk& m_laufwerk;
    Sicherungsanzeige& m_anzeige;
    qint64 m_länge = 0; // of the saved file
    Volumenzahl m_zahl;
    int m_v = 0;
    qint64 m_bedarf = 0; // free bytes the medium of volume v needs
    int m_fortschritt = 0;
    bool m_abgebrochen = false; // the user cancelled the disk part
    bool m_fehler = false;      // an unexpected error ended both parts
    std::unique_ptr<Volumendatei> m_diskette;
    std::vector<std::unique_ptr<Volumendatei>> m_ordner;
};

Sicherungsausgang Sicherungslauf::Ausführen()
{
    const QString stamm = Programmordner::Datenbankdatei();
    m_zahl = DiskettenAnzahl(dateilänge(stamm));
    if (m_zahl.anzahl == 0)
        return ohneTeilBeenden();
    if (!irgendeinTeil())
        return abweisen(ArtWählen);
    if (::FreierSpeicher(Programmordner::Pfad()) <= dateilänge(stamm))
        return abweisen(
            QStringLiteral("Es steht nicht genügend Festplattenspeicher zur Verfügung."));

    Mauszeiger(11);
    DatenbankKomprimieren();
    // Everything from here on counts by the file that is saved: the compacted database.
    const QString gesichert = Programmordner::Datenbankdatei();
    m_länge = dateilänge(gesichert);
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
        fehlerMelden(fehler.Nummer());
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
    Mauszeiger(0);
    return Sicherungsausgang::Beendet;
}

Sicherungsausgang Sicherungslauf::abweisen(const QString& text)
{
    MsgBox(text, vbOKOnly | vbExclamation);
    Mauszeiger(0);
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
        MsgBox(disketteEinlegen(m_v), vbOKOnly | vbInformation);
        m_fortschritt = 0;
        m_anzeige.Fortschritt(0);
        if (!diskettePrüfen())
            return;
        const QString ziel = verbinden(m_laufwerk.Pfad(), Volumenname(m_v, m_zahl.anzahl));
        if (!versuchen(Teil::Diskette, [&] { m_diskette = std::make_unique<Volumendatei>(ziel); }))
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
        Beep();
        if (abbrechenFragen()) {
            diskettenteilAufgeben(true);
            return false;
        }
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
        if (!versuchen(Teil::Ordner, [&] { OrdnerAnlegen(m_wahl.ordner); }))
            return;
    }
    if (erstes) {
        if (!m_ordner.empty() && !versuchen(Teil::Ordner, [&] { m_ordner.back()->Schließen(); }))
            return;
        const QString ziel = verbinden(m_wahl.ordner, Volumenname(m_v, m_zahl.anzahl));
        if (!versuchen(Teil::Ordner,
                       [&] { m_ordner.push_back(std::make_unique<Volumendatei>(ziel)); }))
            return;
    }
    if (m_wahl.inOrdner)
        versuchen(Teil::Ordner, [&] { m_ordner.back()->Schreiben(stück); });
}

// Every volume written gets its name; the folder then holds the whole set, or on a failure
// nothing of this run.
bool Sicherungslauf::ordnerVolumenEinsetzen()
{
    for (auto& volumen : m_ordner)
        if (!versuchen(Teil::Ordner, [&] { volumen->Einsetzen(); }))
            return false;
    return true;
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
            if (MsgBox(disketteEinlegen(m_v), vbOKCancel | vbExclamation) == vbOK)
                continue;
            Beep();
            if (abbrechenFragen()) {
                diskettenteilAufgeben(true);
                return false;
            }
            continue;
        }
        fehlerMelden(nummer);
        diskettenteilAufgeben(false);
        ordnerteilAufgeben();
        m_fehler = true;
        return false;
    }
}

bool Sicherungslauf::abbrechenFragen()
{
    return MsgBox(QStringLiteral("Wollen Sie die Datensicherung wirklich abbrechen?\n <Ja> = "
                                 "Datensicherung abbrechen     \n <Nein> = Datensicherung nicht "
                                 "abbrechen     "),
                  vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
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
    for (auto& volumen : m_ordner)
        volumen->Entfernen();
    m_ordner.clear();
}

Sicherungsausgang Sicherungslauf::ohneTeilBeenden()
{
    if (!m_abgebrochen) {
        Beep();
        MsgBox(QStringLiteral("Die Datensicherung wurde abgebrochen."), vbOKOnly | vbExclamation);
    }
    Mauszeiger(0);
    return Sicherungsausgang::Beendet;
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
    bool zusammenfügen(Schreibdatei& neu);
    bool disketteAnfordern(int v, bool wiederholt);
    QString ort() const;
    bool ersetzen();
    void lesefehlerMelden(long nummer);

    const Rückholwahl& m_wahl;
    Wechsellaufwerk& m_laufwerk;
    Sicherungsanzeige& m_anzeige;
    std::optional<Sicherungssatz> m_satz;
    const QString m_neu = Programmordner::Datei(QStringLiteral("NeuStamm.mdb"));
};

bool Rückhollauf::Ausführen()
{
    Mauszeiger(11);
    try {
        Schreibdatei neu(m_neu);
        if (!zusammenfügen(neu))
            return false;
        neu.Schließen();
        if (!Datenbankdatei::Intakt(m_neu, Datenbankdatei::Prüfung::Öffnen)) {
            Beep();
            MsgBox(QStringLiteral("Die zurückgeholten Daten sind keine fehlerfreie Datenbank. "
                                  "Vorgang wird abgebrochen."),
                   vbOKOnly | vbExclamation);
            QFile::remove(m_neu);
            return false;
        }
        return ersetzen();
    } catch (const Fehler& fehler) {
        lesefehlerMelden(fehler.Nummer());
        QFile::remove(m_neu);
        return false;
    }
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
            volumen = hier.isEmpty() ? QString() : DateiFinden(verbinden(hier, name));
            if (volumen.isEmpty() && m_wahl.ausOrdner) {
                Beep();
                MsgBox(QStringLiteral("Die Datei '%1' ist nicht vorhanden. Vorgang wird "
                                      "abgebrochen.")
                           .arg(QDir::toNativeSeparators(verbinden(hier, name))),
                       vbOKOnly | vbExclamation);
                return false;
            }
            if (volumen.isEmpty()) {
                wiederholt = true;
                continue;
            }
        }
        // A short or overlong volume would give a file that is not the one saved.
        const qint64 länge = dateilänge(volumen);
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
        const int antwort = MsgBox(disketteEinlegen(v), vbOKCancel | vbInformation |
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

// The questions and the exchange: "Stamm.mdb" becomes "AltStamm.mdb" and "NeuStamm.mdb" takes
// its place; when that fails half-way the previous database goes back.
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
        DateiUmbenennen(stamm, Programmordner::VorhandeneDatei(QStringLiteral("AltStamm.mdb")));
    }
    try {
        Eingriff(QStringLiteral("Datensicherung ersetzt"), stamm);
        DateiErsetzen(m_neu, stamm);
    } catch (...) {
        if (vorhanden) {
            try {
                DateiUmbenennen(Programmordner::VorhandeneDatei(QStringLiteral("AltStamm.mdb")),
                                stamm);
            } catch (const Fehler&) {
            }
        }
        throw;
    }
    MsgBox(QStringLiteral("Die Datensicherung vom '%1' wurde erfolgreich zurückgeholt.")
               .arg(m_satz->datum),
           vbOKOnly | vbInformation);
    return true;
}

void Rückhollauf::lesefehlerMelden(long nummer)
{
    Beep();
    if (nummer == Fehlernummer::Gerätefehler)
        MsgBox(QStringLiteral("Es ist ein Fehler beim einlesen der Daten aufgetreten.\n "
                              "Überprüfen Sie die Laufwerksverbindung oder den Datenträger."),
               vbOKOnly | vbCritical);
    else
        fehlerMelden(nummer);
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
    return QStringLiteral("D%1v%2.vtd").arg(dreistellig(nummer), dreistellig(anzahl));
}

QList<qint64> Stücke(qint64 länge)
{
    const int anzahl = länge >= 100 ? 100 : länge >= 10 ? 10 : 1;
    const qint64 teil = länge / anzahl;
    QList<qint64> stücke(anzahl, teil);
    stücke.back() += länge % anzahl;
    return stücke;
}

void DatenbankKomprimieren()
{
    const QString stamm = Programmordner::Datenbankdatei();
    try {
        Datenbankverbindung datenbank(stamm);
        ErgebnistabellenLeeren(datenbank);
    } catch (const Fehler&) {
    }
    const QString kopie = Programmordner::VorhandeneDatei(QStringLiteral("Copy2.mdb"));
    try {
        QFile::remove(kopie);
        DateiKopieren(stamm, kopie);
        if (DateiExistiert(stamm) && DateiExistiert(kopie))
            // SQLite wrote the file itself and reports its own failures; a full check would
            // take longer than the compaction.
            StammdatenbankKomprimieren(kopie, Datenbankdatei::Prüfung::Öffnen);
    } catch (const Fehler&) {
    }
}

Sicherungsausgang DatenSichern(Sicherungswahl& wahl, Wechsellaufwerk& laufwerk,
                               Sicherungsanzeige& anzeige)
{
    return Sicherungslauf(wahl, laufwerk, anzeige).Ausführen();
}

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
    const bool ersetzt = Rückhollauf(wahl, laufwerk, anzeige).Ausführen();
    Mauszeiger(0);
    return ersetzt;
}

} // namespace Datensicherung
