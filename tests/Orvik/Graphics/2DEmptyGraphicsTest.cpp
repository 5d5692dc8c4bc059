// The empty graphic of the invisible widgets: it draws nothing, shows what lies beneath and catches
// the mouse exactly over its area.
#include "Orvik/Graphics/2DEmptyGraphics.h"

#include "RecordingDrawSurface.h"

#include <gtest/gtest.h>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::Graphics::C2DEmptyGraphics;

// Compares HitTest with a table of sizes and points, then draws onto a recording surface to show
// that the graphic makes no call on it.
TEST(EmptyGraphics, HitsExactlyThePointsOfItsArea) {
    struct SCase {
        C2DSize size;
        C2DPoint point;
        bool hit;
    };
    // The area is half-open: at 10 x 5 it spans x 0 to 9 and y 0 to 4, so (9, 4) hits while (10,
    // 0) and (0, 5) miss. A zero width leaves nothing to hit, whatever the height.
    const SCase cases[] = {
        {{0, 0}, {0, 0}, false},   {{10, 5}, {0, 0}, true},  {{10, 5}, {9, 4}, true},
        {{10, 5}, {10, 0}, false}, {{10, 5}, {0, 5}, false}, {{10, 5}, {-1, 0}, false},
        {{10, 5}, {0, -1}, false}, {{1, 1}, {0, 0}, true},   {{0, 5}, {0, 2}, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.size.width << " x " << test.size.height << " at " << test.point.x
                                        << ", " << test.point.y);
        C2DEmptyGraphics graphic;
        graphic.SetSize(test.size);
        EXPECT_EQ(graphic.HitTest(test.point), test.hit);
    }
}

TEST(EmptyGraphics, DrawsNothingAndIsTransparent) {
    C2DEmptyGraphics graphic;
    graphic.SetSize({10, 5});
    GraphicsTest::CRecordingDrawSurface surface;
    graphic.Draw(surface, nullptr);
    // An empty log also rules out recorded calls that merely set a colour or style.
    EXPECT_TRUE(surface.GetLog().empty());
    EXPECT_TRUE(graphic.IsTransparent());
}
