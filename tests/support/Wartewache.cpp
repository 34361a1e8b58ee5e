#include "Wartewaechter.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#ifndef BREVOLUX_WARTEWACHE_PROZESS
#include <gtest/gtest.h>
#include <string>
#include <utility>
#endif

namespace {

#ifdef BREVOLUX_WARTEWACHE_PROZESS
// A helper process of the tests (one that runs the program's start or its database layer in a
// process of its own) says where it waited on stderr and ends at once with this code, which
// its test takes for a failure.
constexpr int verstoßcode = 4;

void Melden(const QString& wo)
{
    std::fprintf(stderr, "Wartet bei offener Transaktion: %s\n", wo.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(verstoßcode);
}
#else
void Melden(const QString& wo)
{
    // A loop that serves events at each of its steps would fail its test a thousand times:
    // the first ten of a test are listed.
    constexpr int höchstens = 10;
    static std::string test;
    static int anzahl = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string hier = info ? std::string(info->test_suite_name()) + '.' + info->name() : "";
    if (std::exchange(test, hier) != hier)
        anzahl = 0;
    if (++anzahl > höchstens)
        return;
    ADD_FAILURE() << "Wartet bei offener Transaktion: " << wo.toStdString()
                  << (anzahl == höchstens ? " (later ones of this test not listed)" : "");
}
#endif

// Installed before main: a message, a dialog, a wait with events or any event loop while a
// database transaction is open fails, since another program could not write meanwhile.
const bool installiert = [] {
    Wartewaechter::Setzen(Melden);
    return true;
}();

// The event dispatcher exists once the application object does.
void Bewachen()
{
    Wartewaechter::EreignisschleifenBewachen();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Bewachen)
