#pragma once

#include "Dateioperationen.h"

#include <QByteArray>
#include <QString>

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

} // namespace Datensicherung
