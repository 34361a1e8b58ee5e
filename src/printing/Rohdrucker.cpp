#include "Rohdrucker.h"

#include "Dateioperationen.h"
#include "Fehler.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Stammdateien.h"

#include <QFileInfo>
#include <QProcess>
#include <optional>

namespace {

// A device node or a file, written line by line as the bytes come.
class Dateidrucker : public Rohdrucker
{
public:
    Dateidrucker(QString pfad, bool gerät) : m_pfad(std::move(pfad)), m_gerät(gerät) {}

    void Öffnen() override
    {
        m_datei =
            std::make_unique<Schreibdatei>(m_pfad, m_gerät ? Schreibart::Gerät : Schreibart::Neu);
        m_verloren.reset();
    }

    void Schreiben(const QByteArray& bytes) override
    {
        if (!m_datei)
            Öffnen();
        m_datei->Schreiben(bytes);
    }

    void Schließen() override
    {
        // Bytes that did not reach the file when it was closed cannot be written again: a
        // second call reports the same failure rather than success.
        if (m_verloren)
            throw *m_verloren;
        if (!m_datei)
            return;
        try {
            m_datei->Schließen();
        } catch (const Fehler& fehler) {
            m_verloren = fehler;
            throw;
        }
        m_datei.reset();
    }

    bool Abbrechen() override
    {
        m_datei.reset();
        return true;
    }

private:
    QString m_pfad;
    bool m_gerät;
    std::unique_ptr<Schreibdatei> m_datei;
    std::optional<Fehler> m_verloren;
};

// A CUPS queue: the job is gathered and handed to `lp` on its standard input when it ends.
class Warteschlangendrucker : public Rohdrucker
{
public:
    explicit Warteschlangendrucker(QString warteschlange)
        : m_warteschlange(std::move(warteschlange))
    {
    }

    void Öffnen() override { m_auftrag.clear(); }
    void Schreiben(const QByteArray& bytes) override { m_auftrag += bytes; }

    void Schließen() override
    {
        // No shell: the queue's name is one argument whatever it holds.
        QProcess lp;
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), m_warteschlange, QStringLiteral("-o"),
                                        QStringLiteral("raw")});
        if (!lp.waitForStarted())
            throw Fehler(Fehlernummer::Druckerfehler,
                         QStringLiteral("Der Befehl lp lässt sich nicht starten (%1).")
                             .arg(lp.errorString()));
        lp.write(m_auftrag);
        lp.closeWriteChannel();
        // A spooler that hangs must not freeze the program for ever.
        if (!lp.waitForFinished(60000)) {
            lp.kill();
            lp.waitForFinished();
            throw Fehler(Fehlernummer::Druckerfehler,
                         QStringLiteral("Der Befehl lp hat nicht geantwortet."));
        }
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            const QString meldung = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
            throw Fehler(
                Fehlernummer::Druckerfehler,
                meldung.isEmpty()
                    ? QStringLiteral("Der Befehl lp endete mit dem Code %1.").arg(lp.exitCode())
                    : meldung);
        }
        m_auftrag.clear();
    }

    bool Abbrechen() override
    {
        m_auftrag.clear();
        return false;
    }

private:
    QString m_warteschlange;
    QByteArray m_auftrag;
};

} // namespace

std::unique_ptr<Rohdrucker> RohdruckerAusEinstellungen()
{
    const QString abschnitt = QStringLiteral("Drucker");
    const QString schlüssel = QStringLiteral("Einsatzliste");
    const QString ziel = ProgrammIni.StringValue(abschnitt, schlüssel);
    const QString cups = QStringLiteral("cups:");
    if (ziel.startsWith(cups, Qt::CaseInsensitive))
        return std::make_unique<Warteschlangendrucker>(ziel.mid(cups.size()));
    if (ziel.isEmpty())
        return std::make_unique<Dateidrucker>(QStringLiteral("/dev/lp0"), true);
    // A device path too: opened as it lies, a file of the database's would be written over.
    const bool gerät = ziel.startsWith(QLatin1String("/dev/"));
    const QString pfad =
        gerät || !QFileInfo(ziel).isRelative() ? ziel : Programmordner::Datei(ziel);
    if (!Stammdateien::EinstellungZulassen(pfad, abschnitt, schlüssel))
        return nullptr;
    return std::make_unique<Dateidrucker>(pfad, gerät);
}
