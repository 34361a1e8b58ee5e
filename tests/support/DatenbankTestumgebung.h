#pragma once

#include "Testumgebung.h"

#include <functional>

// A fresh program folder whose "Stamm.mdb" holds the base tables, open as the global
// Datenbank for the test.
class DatenbankTestumgebung : public Testumgebung
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture's database file.
    QString Datenbankdatei() const;
};
