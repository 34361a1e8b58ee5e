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

TEST(ProtokolliertPrüfen, a_failing_condition_is_logged_and_counts_as_not_met)
{
    testing::internal::CaptureStderr();
    const bool erfüllt = ProtokolliertPrüfen([]() -> bool { throw Fehler(57); });
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(erfüllt);
    EXPECT_TRUE(protokoll.contains(QStringLiteral("57"))) << protokoll.toStdString();

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProtokolliertPrüfen([] { return true; }));
    EXPECT_FALSE(ProtokolliertPrüfen([] { return false; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THROW(ProtokolliertPrüfen([]() -> bool { throw std::logic_error("Programmfehler"); }),
                 std::logic_error);
}

TEST(AusnahmeProtokollieren, logs_a_run_time_error_by_number_and_any_other_by_its_text)
{
    testing::internal::CaptureStderr();
    AusnahmeProtokollieren(Fehler(3022, QStringLiteral("Doppelter Schlüssel")));
    AusnahmeProtokollieren(std::logic_error("Programmfehler"));
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(protokoll.contains(QStringLiteral("3022"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Doppelter Schlüssel")));
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Programmfehler")));
}
