/*
 * Exercises three wrappers that catch or report errors, by capturing what they write to standard
 * error. A run-time error ends up in the log and the caller gets false, while a logic_error passes
 * through the two wrappers that run a callable. The third function is handed an exception directly
 * and logs either kind. GoogleTest allows one capture of standard error at a time, so each one is
 * read out before the next starts.
 */
#include "Fehler.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ProtokolliertÜbergehenAbweisungZeigen,
     logs_a_failing_step_with_its_number_and_text_and_goes_on)
{
    int danach = 0;
    testing::internal::CaptureStderr();
    const bool fertig = ProtokolliertÜbergehenAbweisungZeigen([&] {
        // The throw leaves the callable at once, so the increment below it is not reached and the
        // counter must stay 0.
        throw Fehler(3022, QStringLiteral("Doppelter Schlüssel"));
        ++danach;
    });
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(fertig);
    EXPECT_EQ(danach, 0);
    EXPECT_TRUE(protokoll.contains(QStringLiteral("3022"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Doppelter Schlüssel")))
        << protokoll.toStdString();

    // A step that succeeds must leave the log empty. The counter then stands at 1, which shows
    // that this step ran exactly once.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProtokolliertÜbergehenAbweisungZeigen([&] { ++danach; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(danach, 1);
}

TEST(ProtokolliertÜbergehenAbweisungZeigen, passes_on_what_is_not_a_run_time_error)
{
    EXPECT_THROW(
        ProtokolliertÜbergehenAbweisungZeigen([] { throw std::logic_error("Programmfehler"); }),
        std::logic_error);
}

TEST(ProtokolliertPrüfenAbweisungZeigen, a_failing_condition_is_logged_and_counts_as_not_met)
{
    testing::internal::CaptureStderr();
    // The return type is spelled out because a lambda that does nothing but throw would be deduced
    // as void, not as a condition.
    const bool erfüllt = ProtokolliertPrüfenAbweisungZeigen([]() -> bool { throw Fehler(57); });
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(erfüllt);
    EXPECT_TRUE(protokoll.contains(QStringLiteral("57"))) << protokoll.toStdString();

    testing::internal::CaptureStderr();
    // A condition that is simply false also returns false, but without a log entry; the empty
    // capture below tells it apart from a failing one.
    EXPECT_TRUE(ProtokolliertPrüfenAbweisungZeigen([] { return true; }));
    EXPECT_FALSE(ProtokolliertPrüfenAbweisungZeigen([] { return false; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THROW(ProtokolliertPrüfenAbweisungZeigen(
                     []() -> bool { throw std::logic_error("Programmfehler"); }),
                 std::logic_error);
}

TEST(AusnahmeProtokollierenAbweisungZeigen,
     logs_a_run_time_error_by_number_and_any_other_by_its_text)
{
    // One capture spans both calls, so the text of the second error must stand beside the first.
    testing::internal::CaptureStderr();
    AusnahmeProtokollierenAbweisungZeigen(Fehler(3022, QStringLiteral("Doppelter Schlüssel")));
    AusnahmeProtokollierenAbweisungZeigen(std::logic_error("Programmfehler"));
    const QString protokoll = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(protokoll.contains(QStringLiteral("3022"))) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Doppelter Schlüssel")));
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Programmfehler")));
}
