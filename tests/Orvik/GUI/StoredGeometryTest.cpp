// Tests of the geometry a widget or window keeps before its window exists.
#include "Orvik/GUI/StoredGeometry.h"

#include "Platform/Win32.h"

#include <gtest/gtest.h>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;

namespace {

// Stores sizes with and without the unset marker and compares two readings: GetSize turns each
// marked component into 0, while GetSizeAsStored hands the marker back.
TEST(StoredGeometry, StartsWithAnUnsetSizeThatReadsAsZero) {
    const CStoredGeometry geometry;
    EXPECT_EQ(geometry.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(geometry.GetSizeAsStored(), C2DSize(CW_USEDEFAULT, CW_USEDEFAULT));
    EXPECT_EQ(geometry.GetPosition(), C2DPoint(0, 0));
}

TEST(StoredGeometry, ReadsEachUnsetComponentAsZero) {
    CStoredGeometry geometry;
    geometry.SetSize({CStoredGeometry::kUnset, 40});
    EXPECT_EQ(geometry.GetSize(), C2DSize(0, 40));
    // Being negative does not make a component unset: -3 comes back as -3 from both readings.
    geometry.SetSize({-3, CStoredGeometry::kUnset});
    EXPECT_EQ(geometry.GetSize(), C2DSize(-3, 0));
    EXPECT_EQ(geometry.GetSizeAsStored(), C2DSize(-3, CStoredGeometry::kUnset));
}

} // namespace
