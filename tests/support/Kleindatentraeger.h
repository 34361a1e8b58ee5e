#pragma once

#include <QString>

// A file system of its own (tmpfs) of `größe` bytes on the folder `ordner`, for the object's
// lifetime: a disk that really runs full, with the system's own "no space left" (ENOSPC) for
// every write that finds no room. It is mounted in a mount namespace of the calling thread, so
// that no one else sees it and a test that dies leaves no mount behind; the processes that
// thread starts see it too. As root it needs nothing more; otherwise it takes a user namespace
// first, which works only while the process has a single thread.
class Kleindatenträger
{
public:
    Kleindatenträger(QString ordner, qint64 größe);
    ~Kleindatenträger();
    Kleindatenträger(const Kleindatenträger&) = delete;
    Kleindatenträger& operator=(const Kleindatenträger&) = delete;

    // Empty when it is mounted; else why not.
    const QString& Fehler() const { return m_fehler; }

    // Fills the file system with the file "Füllung" until only `frei` bytes are left (in
    // whole blocks of the file system, at most what was free).
    void Füllen(qint64 frei);
    // The bytes that are free.
    qint64 Frei() const;

private:
    QString m_ordner;
    QString m_fehler;
    bool m_eingehängt = false;
};
