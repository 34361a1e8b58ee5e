#pragma once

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

// A file written from its start; Schließen puts it on the disk before it closes it.
class Schreibdatei
{
public:
    explicit Schreibdatei(QString pfad);
    ~Schreibdatei();
    Schreibdatei(const Schreibdatei&) = delete;
    Schreibdatei& operator=(const Schreibdatei&) = delete;

    const QString& Pfad() const { return m_pfad; }
    void Schreiben(const QByteArray& bytes);
    void Schließen();

private:
    QString m_pfad;
    int m_datei = -1;
};

// A volume being written. It lies under a passing name until Einsetzen gives it its own, so
// that a run that breaks off leaves no file under a volume's name and has replaced none.
class Volumendatei
{
public:
    explicit Volumendatei(const QString& ziel);
    ~Volumendatei();
    Volumendatei(const Volumendatei&) = delete;
    Volumendatei& operator=(const Volumendatei&) = delete;

    void Schreiben(const QByteArray& bytes) { m_datei->Schreiben(bytes); }
    // On the disk, still under the passing name.
    void Schließen();
    void Einsetzen();
    // Removes what this volume left, under either name.
    void Entfernen();

private:
    QString m_ziel;
    QString m_vorläufig;
    std::unique_ptr<Schreibdatei> m_datei;
    bool m_eingesetzt = false;
};

} // namespace Datensicherung
