/*
 * Checks how Warten and Zeitdienst::Ruhen treat pending events, using a zero-delay timer whose
 * call is counted, and which counts Warten accepts.
 */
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

    // The timer is already due, but its call stays queued until the second wait handles events.
    Warten(100, false);
    EXPECT_EQ(aufrufe, 0);
    Warten(100, true);
    EXPECT_EQ(aufrufe, 1);
}

TEST_F(WartenTest, a_rest_serves_events_and_is_told_as_a_pause_of_its_length)
{
    QList<int> pausen;
    Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
        if (art == Zeitdienst::Wartart::Pause)
            pausen << millisekunden;
    });
    int aufrufe = 0;
    const QObject empfänger;
    QTimer::singleShot(0, &empfänger, [&] { ++aufrufe; });

    Zeitdienst::Ruhen(1000);

    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(pausen, QList<int>{1000});
}

TEST_F(WartenTest, takes_a_16_bit_count)
{
    // 32767 is the largest signed 16-bit value, so 32768 is the first to overflow; a negative
    // count raises no error.
    EXPECT_EQ(FehlerBei([] { Warten(32768, false); }), Fehlernummer::Überlauf);
    EXPECT_EQ(FehlerBei([] { Warten(-5, true); }), 0);
}

} // namespace
