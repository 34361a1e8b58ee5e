#pragma once

#include "Testumgebung.h"

// A fresh program folder whose "Stamm.mdb" holds the base tables, open as the global
// Datenbank for the test.
class DatenbankTestumgebung : public Testumgebung
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture's database file.
    QString Datenbankdatei() const;

    // Puts the test's database file in place before it is opened.
    virtual void DatenbankBereitstellen();
};

// The same with the current schema, as the start-up's upgrade leaves it: what every window
// and command after the start-up works on.
class StammdatenTestumgebung : public DatenbankTestumgebung
{
protected:
    void DatenbankBereitstellen() override;
};
