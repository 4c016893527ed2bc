/*
 * Checks the pure step functions behind the panel's scrolling banners and its cycling hover shape.
 */
#include "online/UserPanel.h"

#include <QList>

#include <gtest/gtest.h>

// Moving right adds one and moving left subtracts one; a banner at x = 1056 wraps to -200 and one
// at -200 wraps to 1056, and a stopped banner keeps its x.
TEST(UserPanel, BannersScrollAndComeBackFromTheOtherSide)
{
    struct Row {
        int x;
        bool right;
        bool stopped;
        int next;
    };
    // A banner 200 wide on a panel 1056 wide.
    const Row rows[] = {
        {10, true, false, 11},      {1055, true, false, 1056},  {1056, true, false, -200}, {10, false, false, 9},
        {-199, false, false, -200}, {-200, false, false, 1056}, {10, true, true, 10},      {-200, false, true, -200},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UserPanel::bannerStep(row.x, 200, 1056, row.right, row.stopped), row.next) << row.x;
}

// The counter is fed back into each call; shapes 0 to 8 appear once each, and the tenth call is
// back at 0.
TEST(UserPanel, TheHoverShapeCyclesThroughEveryShape)
{
    int counter = 0;
    QList<int> shapes;
    for (int i = 0; i < 10; ++i) {
        const UserPanel::ShapeStep s = UserPanel::shapeStep(counter);
        counter = s.counter;
        shapes << s.shape;
    }
    EXPECT_EQ(shapes, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
}
