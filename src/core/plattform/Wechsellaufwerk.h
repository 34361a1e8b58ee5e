#pragma once

#include <QString>
#include <memory>

// The removable drive of the backup, drive "A:" of the old platform: the folder where a
// removable medium (USB stick, floppy disk) is mounted, named by the program ini's
// [Datensicherung] Wechsellaufwerk. Tests put a scripted stand-in in its place.
class Wechsellaufwerk
{
public:
    virtual ~Wechsellaufwerk() = default;

    // The root folder of the medium in the drive.
    virtual QString Pfad() const = 0;
    // Throws Fehler 71 (drive not ready) when no medium is there, and with `schreiben` Fehler 70
    // when the medium is write-protected.
    virtual void Prüfen(bool schreiben) const = 0;
    // The bytes free on the medium; throws Fehler 71 when no medium is there.
    virtual qint64 FreierSpeicher() const = 0;
};

// The drive that the setting names. Not ready while the setting is empty, the folder is
// missing, or nothing is mounted there: the folder must be a mount point or lie on another file
// system than "/", so that the empty mount-point folder of an unmounted medium does not count
// as a medium. A setting that names the database or a file of it (Stammdateien::Geschützt) is
// refused by Prüfen with Fehler 75 and the refusal naming the setting.
class Ordnerlaufwerk : public Wechsellaufwerk
{
public:
    inline static const QString Abschnitt = QStringLiteral("Datensicherung");
    inline static const QString Schlüssel = QStringLiteral("Wechsellaufwerk");

    QString Pfad() const override;
    void Prüfen(bool schreiben) const override;
    qint64 FreierSpeicher() const override;
};

// Installs the drive the backup uses and returns the one it replaces; null puts the setting's
// drive back.
std::shared_ptr<Wechsellaufwerk> WechsellaufwerkSetzen(std::shared_ptr<Wechsellaufwerk> laufwerk);
Wechsellaufwerk& WechsellaufwerkHolen();
