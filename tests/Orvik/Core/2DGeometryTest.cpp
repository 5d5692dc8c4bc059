// Tests of the point, size and rectangle records.
#include "Orvik/Core/2DGeometry.h"

#include <gtest/gtest.h>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace Orvik::Core {
// How GoogleTest shows a rectangle in a failure.
void PrintTo(const C2DRectangle& r, std::ostream* out) {
    *out << '{' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << '}';
}
} // namespace Orvik::Core

TEST(Geometry2D, PointsAndSizesAddAndNegateFieldByField) {
    C2DPoint point(1, 2);
    point += C2DPoint(3, -5);
    EXPECT_EQ(point, C2DPoint(4, -3));
    point.Negate();
    EXPECT_EQ(point, C2DPoint(-4, 3));
    C2DSize size;
    EXPECT_EQ(size, C2DSize(0, 0));
    size += C2DSize(2, 3);
    size.Negate();
    EXPECT_NE(size, C2DSize(2, 3));
    EXPECT_EQ(size, C2DSize(-2, -3));
}

TEST(Geometry2D, RectanglesCoverTheirColumnsAndRowsBeforeTheEnd) {
    const C2DRectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(C2DPoint(9, 9)));
    EXPECT_FALSE(r.Contains(C2DPoint(10, 0)));
    EXPECT_FALSE(C2DRectangle(0, 0, 0, 5).Contains(C2DPoint(0, 0)));
    EXPECT_EQ(C2DRectangle::FromCorners(C2DPoint(2, 3), C2DPoint(2, 3)), C2DRectangle(2, 3, 1, 1));
    EXPECT_EQ(C2DRectangle(C2DPoint(1, 2), C2DSize(3, 4)), C2DRectangle(1, 2, 3, 4));
    C2DRectangle flipped(10, 10, -4, 3);
    flipped.Normalize();
    EXPECT_EQ(flipped, C2DRectangle(6, 10, 4, 3));
}

TEST(Geometry2D, IntersectionsOfSeparateRectanglesAreEmptyAtTheLargerCorner) {
    EXPECT_EQ(C2DRectangle::Intersection({0, 0, 10, 10}, {20, 20, 5, 5}), C2DRectangle(20, 20, 0, 0));
    EXPECT_EQ(C2DRectangle::Intersection({0, 0, 10, 10}, {5, -5, 10, 10}), C2DRectangle(5, 0, 5, 5));
}

TEST(Geometry2D, SubtractRemovesOnlyWholeStrips) {
    struct SCase {
        C2DRectangle removed;
        C2DRectangle expected;
    };
    const SCase cases[] = {
        {{5, -5, 20, 20}, {0, 0, 5, 10}}, {{-5, 4, 20, 20}, {0, 0, 10, 4}}, {{3, 3, 2, 2}, {0, 0, 10, 10}},
        {{-5, -5, 8, 20}, {3, 0, 7, 10}}, {{-5, -5, 20, 8}, {0, 3, 10, 7}}, {{5, 2, 20, 3}, {0, 0, 10, 10}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.removed));
        C2DRectangle r(0, 0, 10, 10);
        r.Subtract(c.removed);
        EXPECT_EQ(r, c.expected);
    }
    C2DRectangle covered(0, 0, 10, 10);
    covered.Subtract({-1, -1, 12, 12});
    EXPECT_LE(covered.height, 0);
}
