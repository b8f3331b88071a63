/*
 * Checks where a saved window position ends up for a given set of screens. A position with enough
 * of the title bar in view stays as saved; others move just far enough to fit the window onto the
 * nearest screen.
 */
#include <gtest/gtest.h>

#include "ui/window_place.h"

TEST(WindowPlace, ASavedPositionOutsideEveryScreenMovesOntoTheNearest) {
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    const QSize window(786, 586);
    struct Case {
        const char* what;
        QPoint saved;
        QList<QRect> screens;
        QPoint expected;
    };
    // At x = -700, 786 - 700 = 86 pixels of title bar show and the window stays; at x = 1900 only
    // 20 show and it moves.
    const Case cases[] = {
        {"on the only screen", {21, 6}, {left}, {21, 6}},
        {"title bar partly visible at the left edge", {-700, 10}, {left}, {-700, 10}},
        {"on the second screen", {2000, 100}, {left, right}, {2000, 100}},
        {"second screen unplugged", {2000, 100}, {left}, {1920 - 786, 100}},
        {"far below", {300, 5000}, {left, right}, {300, 1080 - 586}},
        {"title bar above the screen", {300, -40}, {left}, {300, 0}},
        {"just a sliver of the title bar left", {1900, 10}, {left}, {1920 - 786, 10}},
        {"nearer the right screen", {4000, 500}, {left, right}, {3200 - 786, 1024 - 586}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.saved, window, c.screens), c.expected) << c.what;
    }
    // A window bigger than the screen shows its title bar at the screen's corner.
    EXPECT_EQ(PlaceOnScreens({-5000, -5000}, {3000, 2000}, {left}), QPoint(0, 0));
}
