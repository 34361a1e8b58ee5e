#include "Namensraum.h"

#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

// Suites without windows run under a QCoreApplication: a process that loads no GUI library
// starts in less than half the time, and every test is a process of its own.
#ifdef BREVOLUX_TESTS_OHNE_FENSTER
#include <QCoreApplication>
using Testanwendung = QCoreApplication;
#else
#include "Testanwendung.h"
#endif

namespace {

// One of CTest's entries that run the binary as a whole (Ganzlaeufe.cmake): the cases from
// BREVOLUX_GANZ_VON to BREVOLUX_GANZ_BIS, in the order the binary runs them. False, said on
// stderr, where the two do not name such a run.
bool GanzenAbschnittWählen()
{
    const std::string von = qgetenv("BREVOLUX_GANZ_VON").toStdString();
    const std::string bis = qgetenv("BREVOLUX_GANZ_BIS").toStdString();
    if (von.empty() && bis.empty())
        return true;
    std::string filter;
    bool drin = false;
    bool fertig = false;
    const ::testing::UnitTest& alle = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < alle.total_test_suite_count() && !fertig; ++i) {
        const ::testing::TestSuite& suite = *alle.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count() && !fertig; ++j) {
            const std::string fall = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            drin = drin || fall == von;
            if (drin)
                filter += (filter.empty() ? "" : ":") + fall;
            fertig = drin && fall == bis;
        }
    }
    if (!fertig) {
        std::fprintf(stderr, "no run of cases from \"%s\" to \"%s\" in this binary\n", von.c_str(),
                     bis.c_str());
        return false;
    }
    GTEST_FLAG_SET(filter, filter);
    return true;
}

} // namespace

// Windows run offscreen: test discovery runs these binaries where no display exists.
int main(int argc, char** argv)
{
    // Before any thread starts.
    const QString sperrordner = EigenerSperrordner();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int ergebnis = 2;
    if (GanzenAbschnittWählen()) {
        Testanwendung app(argc, argv);
        ergebnis = RUN_ALL_TESTS();
    }
    if (!sperrordner.isEmpty())
        QDir(sperrordner).removeRecursively();
    return ergebnis;
}
