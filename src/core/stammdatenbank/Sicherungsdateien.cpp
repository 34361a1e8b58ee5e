/*
 * Reads backup volumes in exact pieces and writes new ones so that a folder's set changes over as
 * a whole. An Ordnersatz first settles leftovers through OrdnerAbschließen, then takes alternating
 * calls of Volumen and Schreiben, and finally Einsetzen, which renames the working folder and runs
 * OrdnerAbschließen again. A normal finish and the recovery after a killed run therefore share one
 * path, steered only by which of two subfolders exists on the disk.
 */
#include "Sicherungsdateien.h"

#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Testeingriffe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Datensicherung {

namespace {

// These two names are the only record of how far a set got, and a later process reads them from
// the disk. Changing one would leave folders of earlier runs unrecognised.
const QString Neu = QStringLiteral("Datensicherung.neu");
const QString Fertig = QStringLiteral("Datensicherung.fertig");

// The files of the folder whose names match.
QStringList Dateien(const QString& ordner, const QString& muster)
{
    // The filter accepts a match anywhere in a name, so callers must anchor their patterns with ^
    // and $.
    return QDir(ordner)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .filter(QRegularExpression(muster));
}

// The volumes of a set: "D002v003.vtd".
QStringList Satzvolumen(const QString& ordner)
{
    return Dateien(ordner, QStringLiteral("^D\\d{3}v\\d{3}\\.vtd$"));
}

// The folder of a set not made the set, with its volumes; nothing else of the folder it lies in.
void SatzordnerEntfernen(const QString& satzordner)
{
    for (const QString& name : Satzvolumen(satzordner))
        DateiEntfernen(PfadVerbinden(satzordner, name));
    DateiEntfernen(satzordner);
}

// A set made the set: its volumes in their places, the first last.
void SatzEinsetzen(const QString& ordner, const QString& satzordner)
{
    QStringList volumen = Satzvolumen(satzordner);
    QString erstes;
    // Takes volume 1 out of the list. With D001v003, D002v003 and D003v003, the latter two stay in
    // `volumen` and are moved first.
    volumen.removeIf([&erstes](const QString& name) {
        if (!name.startsWith(QLatin1String("D001v")))
            return false;
        erstes = name;
        return true;
    });
    if (!erstes.isEmpty() && !volumen.isEmpty()) {
        // The earlier set's first volume of the same count would be joined with new later ones;
        // a set of one volume replaces it in one rename.
        DateiEntfernen(PfadVerbinden(ordner, erstes));
        OrdnerAufDiePlatte(ordner);
    }
    for (const QString& name : volumen)
        DateiUmbenennen(PfadVerbinden(satzordner, name), PfadVerbinden(ordner, name));
    // The later volumes' names must be on the disk before volume 1 appears, or a power cut could
    // leave a volume 1 without them. A repeated call moves whatever is still in the set's folder.
    OrdnerAufDiePlatte(ordner);
    if (!erstes.isEmpty()) {
        DateiUmbenennen(PfadVerbinden(satzordner, erstes), PfadVerbinden(ordner, erstes));
        OrdnerAufDiePlatte(ordner);
    }
    DateiEntfernen(satzordner);
}

} // namespace

qint64 Dateilänge(const QString& pfad)
{
    const QFileInfo info(pfad);
    // An empty file and a directory give 0 too, so 0 alone does not prove that the file is absent.
    return info.isFile() ? info.size() : 0;
}

QString DisketteEinlegen(int nummer)
{
    return QStringLiteral("Bitte legen Sie die Diskette Nr. '%1' in Laufwerk 'A:' ein.")
        .arg(nummer);
}

void FehlerMelden(long nummer)
{
    MsgBox(QStringLiteral("Es ist ein Fehler(Error #%1) aufgetreten.").arg(nummer),
           vbOKOnly | vbExclamation);
}

Lesedatei::Lesedatei(QString pfad) : m_pfad(std::move(pfad))
{
    m_datei = ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (m_datei < 0)
        DateifehlerWerfen(m_pfad);
}

Lesedatei::~Lesedatei()
{
    ::close(m_datei);
}

QByteArray Lesedatei::Lesen(qint64 länge)
{
    Eingriff(QStringLiteral("Datensicherung lesen"), m_pfad);
    QByteArray stück(länge, Qt::Uninitialized);
    qint64 gelesen = 0;
    // A read may deliver less than asked: for 10 bytes, a first read of 6 leads to a second for 4
    // at offset 6. An interrupted call is simply repeated.
    while (gelesen < länge) {
        const ssize_t n = ::read(m_datei, stück.data() + gelesen, länge - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            DateifehlerWerfen(m_pfad);
        if (n == 0)
            throw Fehler(Fehlernummer::Gerätefehler,
                         QStringLiteral("Die Datei '%1' endet zu früh.").arg(m_pfad));
        gelesen += n;
    }
    return stück;
}

Volumendatei::Volumendatei(const QString& ziel, int rechte) : Ersatzdatei(ziel, rechte)
{
    Eingriff(QStringLiteral("Datensicherung Volumen"), ziel);
    Öffnen();
}

Ordnersatz::Ordnersatz(QString ordner) : m_ordner(std::move(ordner))
{
    // Has to precede the creation of the working folder, because it removes such a folder left by
    // an earlier run.
    OrdnerAbschließen(m_ordner);
    OrdnerAnlegen(PfadVerbinden(m_ordner, Neu));
}

Ordnersatz::~Ordnersatz()
{
    Entfernen();
}

void Ordnersatz::Volumen(const QString& name, const QString& vorbild)
{
    if (m_volumen)
        m_volumen->Schließen();
    const QString pfad = PfadVerbinden(PfadVerbinden(m_ordner, Neu), name);
    Eingriff(QStringLiteral("Datensicherung Volumen"), pfad);
    m_volumen =
        std::make_unique<Schreibdatei>(pfad, Schreibart::Neu, RechteFürKopie(vorbild, pfad));
}

void Ordnersatz::Schreiben(const QByteArray& bytes)
{
    // Needs a preceding call of Volumen, which creates the file written to here.
    m_volumen->Schreiben(bytes);
}

void Ordnersatz::Einsetzen()
{
    if (!m_festgelegt) {
        if (m_volumen)
            m_volumen->Schließen();
        const QString neu = PfadVerbinden(m_ordner, Neu);
        OrdnerAufDiePlatte(neu);
        DateiUmbenennen(neu, PfadVerbinden(m_ordner, Fertig));
        // Set right after the rename: from here on Entfernen must not delete anything, and a
        // repeated Einsetzen must not look for the old folder name.
        m_festgelegt = true;
        OrdnerAufDiePlatte(m_ordner);
    }
    OrdnerAbschließen(m_ordner);
}

void Ordnersatz::Entfernen()
{
    // Lets go of the open volume before its file is deleted.
    m_volumen.reset();
    if (m_festgelegt)
        return;
    // The run's own failure is the one the clerk reads; the next run clears what stays.
    try {
        const QString neu = PfadVerbinden(m_ordner, Neu);
        if (QFileInfo(neu).isDir())
            SatzordnerEntfernen(neu);
    } catch (const Fehler&) {
    }
}

void VolumenresteEntfernen(const QString& ordner)
{
    for (const QString& name : Dateien(ordner, QStringLiteral("^D\\d{3}v\\d{3}\\.vtd\\.neu$")))
        DateiEntfernen(PfadVerbinden(ordner, name));
}

void OrdnerAbschließen(const QString& ordner)
{
    // The finished set comes first; if placing it throws, the unfinished folder and the passing
    // names stay for the next call.
    const QString fertig = PfadVerbinden(ordner, Fertig);
    if (QFileInfo(fertig).isDir())
        SatzEinsetzen(ordner, fertig);
    const QString neu = PfadVerbinden(ordner, Neu);
    if (QFileInfo(neu).isDir())
        SatzordnerEntfernen(neu);
    VolumenresteEntfernen(ordner);
}

} // namespace Datensicherung
