#include "Fehler.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ProtokolliertÜbergehen, logs_a_failing_step_with_its_number_and_text_and_goes_on)
{
    int danach = 0;
    testing::internal::CaptureStderr();
    const bool fertig = ProtokolliertÜbergehen([&] {
        throw Fehler(3022, QStringLiteral("Doppelter Schlüssel"));
        ++danach;
    });
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(fertig);
    EXPECT_EQ(danach, 0);
    EXPECT_TRUE(protokoll.contains(QStringLiteral("3022"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Doppelter Schlüssel")))
        << protokoll.toStdString();

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProtokolliertÜbergehen([&] { ++danach; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(danach, 1);
}

TEST(ProtokolliertÜbergehen, passes_on_what_is_not_a_run_time_error)
{
    EXPECT_THROW(ProtokolliertÜbergehen([] { throw std::logic_error("Programmfehler"); }),
                 std::logic_error);
}
