#pragma once

#include "SkriptDialogdienst.h"
#include "Wechsellaufwerk.h"

#include <QList>
#include <QQueue>
#include <QTemporaryDir>
#include <memory>

// The removable drive in tests: a row of media (folders of a temporary folder), at most one of
// them in the drive. A medium may be write-protected and has a capacity; its free bytes are the
// capacity less the bytes of its files. Disk changes are scripted against the message boxes:
// when a box whose text starts with the given text is shown, the drive takes the given medium
// before the box is answered, as a user changes the disk before pressing OK.
class Testlaufwerk : public Wechsellaufwerk
{
public:
    // A formatted 1.44 MB floppy disk.
    static constexpr qint64 Diskette = 1'457'664;
    static constexpr int Leer = -1;

    Testlaufwerk();

    // A new medium, not in the drive; returns its number (0, 1, ...).
    int MediumAnlegen(bool schreibgeschützt = false, qint64 kapazität = Diskette);
    QString Medienordner(int nummer) const;
    // The names of the files on the medium, in name order.
    QStringList Dateien(int nummer) const;

    // Puts the medium in the drive (Leer: takes it out).
    void Einlegen(int nummer);
    // At the next message box whose text starts with `text` (after the changes queued before),
    // the medium `nummer` goes in.
    void BeiMeldung(const QString& text, int nummer);
    int offeneWechsel() const { return static_cast<int>(m_wechsel.size()); }

    // Becomes the program's drive, and puts a dialog service in front of `dialoge` that makes
    // the scripted changes (Eingriffsschutz undoes both).
    void Einsetzen(const std::shared_ptr<SkriptDialogdienst>& dialoge);

    QString Pfad() const override;
    void Prüfen(bool schreiben) const override;
    qint64 FreierSpeicher() const override;

    // Called for each message box before it is answered.
    void MeldungGesehen(const QString& text);

private:
    struct Medium
    {
        QString ordner;
        bool schreibgeschützt = false;
        qint64 kapazität = Diskette;
    };
    struct Wechsel
    {
        QString text;
        int nummer;
    };
    QTemporaryDir m_basis;
    QList<Medium> m_medien;
    QQueue<Wechsel> m_wechsel;
    int m_eingelegt = Leer;
};
