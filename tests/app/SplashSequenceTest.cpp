/*
 * Steps SplashSequence and FadeIn one tick at a time and checks the alpha at chosen ticks, plus
 * the ticks that show the main window and finish the sequence.
 */
#include "app/SplashSequence.h"

#include <gtest/gtest.h>

TEST(SplashSequence, FadesInHoldsShowsTheMainWindowAndFadesOut)
{
    SplashSequence s;
    int shownAt = -1, finishedAt = -1;
    int alphaAt[51] = {};
    for (int tick = 0; tick < 60 && finishedAt < 0; ++tick) {
        const auto t = s.tick();
        alphaAt[tick] = s.alpha;
        if (t.showMainWindow)
            shownAt = tick;
        if (t.finished)
            finishedAt = tick;
    }
    EXPECT_EQ(shownAt, 30);
    EXPECT_EQ(finishedAt, 49);  // the 50th tick
    EXPECT_EQ(alphaAt[0], 12);
    EXPECT_EQ(alphaAt[19], 240);
    EXPECT_EQ(alphaAt[20], 240);
    EXPECT_EQ(alphaAt[25], 255);
    EXPECT_EQ(alphaAt[30], 255);
    EXPECT_EQ(alphaAt[31], 243);
    // After the hold, alpha falls by 12 per tick from 255: 243 at tick 31, then 255 − 19 × 12 = 27
    // at tick 49.
    EXPECT_EQ(alphaAt[49], 255 - 19 * 12);
}

TEST(SplashSequence, MainWindowFadeInEndsOpaque)
{
    FadeIn f;
    int ticks = 0;
    while (!f.tick())
        ++ticks;
    EXPECT_EQ(ticks, 19);  // 20 steps of 12 pass 230
    EXPECT_EQ(f.alpha, 255);
}
