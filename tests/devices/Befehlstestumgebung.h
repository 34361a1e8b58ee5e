#pragma once

#include "Datenbankverbindung.h"
#include "Plovatestumgebung.h"

#include <initializer_list>
#include <memory>

// The control unit's write commands against the simulator: a database of its own, the minimum
// versions "5.04" and "1.5", the unit's reply time-out of one second (500 ms here) and the
// status line reading "Bereit".
class Befehlstestumgebung : public Plovatestumgebung
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What the program sends for these commands (command byte and data, as the unit reads
    // them), each after its connect and unlock, with link byte 0.
    QByteArray Befehle(std::initializer_list<QByteArray> befehle) const;

    // Direct mode on; the unit plugged in a moment after the connection dialog opened.
    void Direktmodus();
    // The bytes as the unit receives them in direct mode: the wake-up frame as it is, then the
    // confirmation frame and `danach` combined with the link byte of the simulator's seed.
    QByteArray Direktbytes(const QByteArray& danach) const;

    // After a command, whatever its outcome: the port closed, the main window enabled, the
    // status line back, the normal pointer, and no message of the command's own shown under the
    // busy pointer.
    void Aufgeräumt();

    // A fresh upgraded "Stamm.mdb" in the folder as `db`, in the place of one made before.
    void DatenbankAnlegen();

    std::unique_ptr<Datenbankverbindung> db;
};
