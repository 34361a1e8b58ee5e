#pragma once

#include "Dateioperationen.h"

#include <QByteArray>
#include <QString>
#include <memory>

// File handling shared by the backup and the restore runs (Datensicherung.cpp,
// Rueckholung.cpp); every failure throws Fehler with the old platform's numbers.
namespace Datensicherung {

// The length of a file, 0 when there is none.
qint64 Dateilänge(const QString& pfad);

// "Bitte legen Sie die Diskette Nr. '<n>' in Laufwerk 'A:' ein."
QString DisketteEinlegen(int nummer);

// "Es ist ein Fehler(Error #<n>) aufgetreten.", OK with the exclamation icon.
void FehlerMelden(long nummer);

// A file read in pieces of a given length.
class Lesedatei
{
public:
    explicit Lesedatei(QString pfad);
    ~Lesedatei();
    Lesedatei(const Lesedatei&) = delete;
    Lesedatei& operator=(const Lesedatei&) = delete;

    // The next `länge` bytes; a file that ends before them is a read error (57).
    QByteArray Lesen(qint64 länge);

private:
    QString m_pfad;
    int m_datei = -1;
};

// A volume being written. It lies under a passing name until Einsetzen gives it its own, so
// that a run that breaks off leaves no file under a volume's name and has replaced none.
class Volumendatei : public Ersatzdatei
{
public:
    // `rechte` after the saved file's (RechteFürKopie): a backup of a file only its owner may
    // read is no wider.
    Volumendatei(const QString& ziel, int rechte);
};

// The set of volumes that a backup writes into a folder. Its volumes are written under their
// own names into the folder "Datensicherung.neu" in it; once the last is on the disk, that
// folder becomes "Datensicherung.fertig" in one rename, which makes the new set the folder's,
// and its volumes then take their places in the folder (OrdnerAbschließen). Until that rename
// the folder's set is the earlier one, untouched; from it on, the new one.
class Ordnersatz
{
public:
    // Finishes what an earlier run left in `ordner` first (OrdnerAbschließen).
    explicit Ordnersatz(QString ordner);
    ~Ordnersatz();
    Ordnersatz(const Ordnersatz&) = delete;
    Ordnersatz& operator=(const Ordnersatz&) = delete;

    // Puts the volume before on the disk and begins the volume `name`, no more readable than
    // `vorbild`, the saved file (RechteFürKopie).
    void Volumen(const QString& name, const QString& vorbild);
    void Schreiben(const QByteArray& bytes);
    // Makes the volumes written the folder's set and puts them in place. After a failure a
    // second call goes on from there.
    void Einsetzen();
    // Removes what this run wrote, unless it is the folder's set already.
    void Entfernen();

private:
    QString m_ordner;
    std::unique_ptr<Schreibdatei> m_volumen;
    bool m_festgelegt = false;
};

// Removes the volumes under passing names ("D002v003.vtd.neu") that a killed run left in the
// folder or on the medium. Throws Fehler.
void VolumenresteEntfernen(const QString& ordner);

// Finishes what a backup killed or failing in the folder `ordner` left, before anything else
// reads or writes a set there: a set written whole ("Datensicherung.fertig") takes its place, the
// earlier set's first volume of the same count going first (where the set has later volumes),
// then the later volumes, then its own first volume, so that no listing shows a volume 1 with
// volumes of another set; a set not
// written whole ("Datensicherung.neu") goes, and so do the volumes of VolumenresteEntfernen.
// Nothing else in the folder changes. Throws Fehler; what is done stays done.
void OrdnerAbschließen(const QString& ordner);

} // namespace Datensicherung
