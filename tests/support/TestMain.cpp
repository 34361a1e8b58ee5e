#include "Namensraum.h"

#include <QDir>
#include <gtest/gtest.h>

// Suites without windows run under a QCoreApplication: a process that loads no GUI library
// starts in less than half the time, and every test is a process of its own.
#ifdef BREVOLUX_TESTS_OHNE_FENSTER
#include <QCoreApplication>
using Testanwendung = QCoreApplication;
#else
#include "Testanwendung.h"
#endif

// Windows run offscreen: test discovery runs these binaries where no display exists.
int main(int argc, char** argv)
{
    // Before any thread starts.
    const QString sperrordner = EigenerSperrordner();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int ergebnis = 0;
    {
        Testanwendung app(argc, argv);
        ergebnis = RUN_ALL_TESTS();
    }
    if (!sperrordner.isEmpty())
        QDir(sperrordner).removeRecursively();
    return ergebnis;
}
