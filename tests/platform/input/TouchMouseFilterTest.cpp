#include "platform/input/TouchMouseFilter.hpp"

#include <gtest/gtest.h>

using namespace Platform;

// The browser reports a tap as a touch and then as a mouse click at the same spot.
TEST(TouchMouseFilter, DropsTheMouseEchoOfATouchOnly) {
    struct Case {
        const char* name;
        glm::vec2 mouseAt;
        double mouseTime;
        bool accepted;
    };
    const Case cases[] = {
        {"echo at once at the same spot", {100, 200}, 1.05, false},
        {"echo a little off within the window", {120, 215}, 1.45, false},
        {"too late to be an echo", {100, 200}, 1.6, true},
        {"too far to be an echo", {300, 200}, 1.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchMouseFilter filter;
        EXPECT_TRUE(filter.AcceptDown({100, 200}, true, 1.0));
        EXPECT_TRUE(filter.AcceptUp({100, 200}, true, 1.02));
        EXPECT_EQ(filter.AcceptDown(c.mouseAt, false, c.mouseTime), c.accepted);
        EXPECT_EQ(filter.AcceptMove(false), c.accepted);
        EXPECT_EQ(filter.AcceptUp(c.mouseAt, false, c.mouseTime + 0.01), c.accepted);
        // The next real click is never mistaken for an echo once the window has passed.
        EXPECT_TRUE(filter.AcceptDown({100, 200}, false, 3.0));
        EXPECT_TRUE(filter.AcceptUp({100, 200}, false, 3.1));
    }
}

TEST(TouchMouseFilter, IgnoresTheMouseWhileAFingerIsDown) {
    TouchMouseFilter filter;
    EXPECT_TRUE(filter.AcceptDown({10, 10}, true, 0.0));
    EXPECT_FALSE(filter.AcceptDown({500, 500}, false, 5.0));
    EXPECT_FALSE(filter.AcceptUp({500, 500}, false, 5.1));
    EXPECT_TRUE(filter.AcceptUp({10, 10}, true, 5.2));
}
