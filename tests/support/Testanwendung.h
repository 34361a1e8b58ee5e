#pragma once

#include "Fehlerfalle.h"

#include <gtest/gtest.h>

// The program's application for the window suites: an error that escapes every handler is
// still reported as in the program, and fails the test unless the test expects it.
class Testanwendung : public Anwendung
{
public:
    using Anwendung::Anwendung;

    // Set by a test that lets an error escape on purpose.
    static inline bool entkommenErwartet = false;

protected:
    void Entkommen(const QString& prozedur) override
    {
        if (!entkommenErwartet)
            ADD_FAILURE() << "an error escaped every handler of " << prozedur.toStdString();
    }
};
