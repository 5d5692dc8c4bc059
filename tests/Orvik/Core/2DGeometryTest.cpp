// Tests of the point, size and rectangle records.
#include "Orvik/Core/2DGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Core::SaturatingAdd;
using Orvik::Core::SaturatingSubtract;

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

// Skin-sized rectangles whose far edges lie beyond the int range: the sums are taken in 64 bits
// and every result is clamped to the int range (results in range stay exact).
TEST(Geometry2D, FarEdgesBeyondTheIntRangeAreClampedNotWrapped) {
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    const C2DRectangle huge(maxInt - 5, maxInt - 5, maxInt, maxInt);
    EXPECT_TRUE(huge.Contains(C2DPoint(maxInt, maxInt)));
    EXPECT_FALSE(huge.Contains(C2DPoint(0, 0)));
    EXPECT_EQ(huge.GetRight(), maxInt);
    EXPECT_EQ(C2DRectangle(minInt, 0, -1, 1).GetRight(), minInt);

    struct SOverflowCase {
        C2DRectangle a;
        C2DRectangle b;
        C2DRectangle intersection;
        C2DRectangle aMinusB;
    };
    const SOverflowCase cases[] = {
        // Both reach past the int range: the overlap runs to its end.
        {{maxInt - 5, 0, maxInt, 10},
         {maxInt - 2, 0, maxInt, 10},
         {maxInt - 2, 0, maxInt - 3, 10},
         {maxInt - 5, 0, 3, 10}},
        // A strip from the far left that ends just before a removes nothing.
        {{0, 0, 10, 10}, {minInt, -5, maxInt, 20}, {0, 0, 0, 10}, {0, 0, 10, 10}},
        {{-10, 0, maxInt, 10}, {minInt, 0, maxInt, 10}, {-10, 0, 9, 10}, {-1, 0, maxInt - 9, 10}},
        // Far above and left, ending before a.
        {{0, 0, 10, 10}, {minInt, minInt, maxInt, maxInt}, {0, 0, 0, 0}, {0, 0, 10, 10}},
        // b spans a horizontally and removes its top from far above.
        {{0, 0, 10, 10}, {-5, minInt + 10, maxInt, maxInt}, {0, 0, 10, 9}, {0, 9, 10, 1}},
        // a itself runs past the end; b removes its right part.
        {{maxInt - 1, 0, maxInt, 10}, {maxInt, -5, maxInt, 20}, {maxInt, 0, maxInt - 1, 10}, {maxInt - 1, 0, 1, 10}},
    };
    for (const SOverflowCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " and " + testing::PrintToString(c.b));
        EXPECT_EQ(C2DRectangle::Intersection(c.a, c.b), c.intersection);
        C2DRectangle rest = c.a;
        rest.Subtract(c.b);
        EXPECT_EQ(rest, c.aMinusB);
    }

    C2DRectangle flipped(minInt + 1, 0, minInt, 1);
    flipped.Normalize();
    EXPECT_EQ(flipped, C2DRectangle(minInt, 0, maxInt, 1));
    EXPECT_EQ(C2DRectangle::FromCorners(C2DPoint(minInt, 0), C2DPoint(maxInt, 0)).width, maxInt);
}

// Point sums and differences and rectangle offsets at the ends of the int range stop at the limit,
// each field on its own; results that fit are exact.
TEST(Geometry2D, SaturatingSumsDifferencesAndOffsetsStopAtTheIntLimits) {
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    struct SSaturationCase {
        C2DPoint a;
        C2DPoint b;
        C2DPoint sum;
        C2DPoint difference;
    };
    const SSaturationCase cases[] = {
        {{3, -4}, {10, 20}, {13, 16}, {-7, -24}},
        // Exactly reaching a limit is not yet saturation.
        {{maxInt - 1, minInt + 1}, {1, -1}, {maxInt, minInt}, {maxInt - 2, minInt + 2}},
        {{maxInt, maxInt}, {1, maxInt}, {maxInt, maxInt}, {maxInt - 1, 0}},
        {{minInt, minInt}, {-1, minInt}, {minInt, minInt}, {minInt + 1, 0}},
        // Mixed signs: each field saturates towards its own end.
        {{maxInt, minInt}, {5, -5}, {maxInt, minInt}, {maxInt - 5, minInt + 5}},
        {{-1, 1}, {maxInt, minInt}, {maxInt - 1, minInt + 1}, {minInt, maxInt}},
        {{minInt, maxInt}, {maxInt, minInt}, {-1, -1}, {minInt, maxInt}},
        // Subtracting the smallest int: its negation is not an int, the difference still clamps.
        {{0, -1}, {minInt, minInt}, {minInt, minInt}, {maxInt, maxInt}},
    };
    for (const SSaturationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.x) + ", " + std::to_string(c.a.y) + " with " + std::to_string(c.b.x) + ", " +
                     std::to_string(c.b.y));
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.difference);
        C2DRectangle moved(c.a, C2DSize(7, maxInt));
        moved.SaturatingOffset(c.b);
        EXPECT_EQ(moved, C2DRectangle(c.sum, C2DSize(7, maxInt)));
    }
}
