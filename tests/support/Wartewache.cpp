#include "Wartewaechter.h"

#include <gtest/gtest.h>

namespace {

// Installed before main: every test of the suite fails at a message, a dialog or a wait with
// events while a database transaction is open, since another program could not write meanwhile.
const bool installiert = [] {
    Wartewaechter::Setzen([](const QString& wo) {
        ADD_FAILURE() << "Wartet bei offener Transaktion: " << wo.toStdString();
    });
    return true;
}();

} // namespace
