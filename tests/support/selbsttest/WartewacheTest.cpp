#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Fehlschlaege.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests' gate under the windows' application, whose event dispatcher is the window
// system's own: a window's exec and a bare processEvents inside a transaction, written or only
// read, each fail the test that runs them; outside one they pass.
class Wartewache : public DatenbankTestumgebung
{
};

void FensterZeigen()
{
    QDialog fenster;
    QTimer::singleShot(0, &fenster, &QDialog::accept);
    fenster.exec();
}

// The failures that `was` reports.
QStringList Abgefangen(const std::function<void()>& was)
{
    const Fehlschläge fehlschläge;
    was();
    return fehlschläge.Texte();
}

struct Fall
{
    const char* name;
    std::function<void()> laufen;
    Transaktionsart art;
};

TEST_F(Wartewache, a_window_or_processEvents_inside_a_transaction_fails_the_test)
{
    const Fall fälle[] = {
        {"Fenster", FensterZeigen, Transaktionsart::Schreiben},
        {"processEvents", [] { QCoreApplication::processEvents(); }, Transaktionsart::Lesen},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Abgefangen(fall.laufen), QStringList());
        const QStringList fehler = Abgefangen([&] {
            Transaktion transaktion(*Datenbank, fall.art);
            fall.laufen();
        });
        ASSERT_FALSE(fehler.isEmpty());
        EXPECT_EQ(fehler.filter(QStringLiteral("Wartet bei offener Transaktion: "
                                               "Ereignisschleife")),
                  fehler);
    }
}

} // namespace
