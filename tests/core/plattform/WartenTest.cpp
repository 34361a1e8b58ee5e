#include "Fehler.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QTimer>

namespace {

class WartenTest : public Testumgebung
{
};

TEST_F(WartenTest, handles_events_only_when_asked_to)
{
    int aufrufe = 0;
    const QObject empfänger; // a call left over when the test fails goes with it
    QTimer::singleShot(0, &empfänger, [&] { ++aufrufe; });

    Warten(100, false);
    EXPECT_EQ(aufrufe, 0);
    Warten(100, true);
    EXPECT_EQ(aufrufe, 1);
}

TEST_F(WartenTest, takes_a_16_bit_count)
{
    EXPECT_EQ(FehlerBei([] { Warten(32768, false); }), Fehlernummer::Überlauf);
    EXPECT_EQ(FehlerBei([] { Warten(-5, true); }), 0);
}

} // namespace
