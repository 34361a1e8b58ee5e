/*
 * Checks Prozenttext against hand-worked cases: two decimals after a comma, a half rounded up (1
 * of 32 is 3.125, so 3,13%), and 0,00% when the whole is 0.
 */
#include "Ergebnisspalten.h"

#include "QtAusgabe.h"

#include <gtest/gtest.h>

TEST(Prozenttext, RundetAufZweiStellenUndTeiltNieDurchNull)
{
    struct Fall
    {
        qint64 teil, ganzes;
        const char* text;
    };
    const Fall fälle[] = {
        {1, 3, "33,33%"}, {1, 32, "3,13%"}, {3, 7, "42,86%"}, {4, 4, "100,00%"},
        {2, 3, "66,67%"}, {0, 5, "0,00%"},  {2, 0, "0,00%"},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(Prozenttext(fall.teil, fall.ganzes), QString::fromUtf8(fall.text))
            << fall.teil << " von " << fall.ganzes;
}
