// Tests of the clip region over a GDI region handle.
#include "Orvik/Graphics/Simple2DRegion.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CSimple2DRegion;
using Orvik::Graphics::ISimple2DRegion;
using Orvik::Graphics::IsRegionEmpty;
using Platform::Desktop::CountGdiObjects;

// Boxes are given as x, y, width and height. The sequence sets the read-only query,
// GetIntersectionBox, against Intersect, which changes the region itself.
TEST(Simple2DRegion, BoxesIntersectionsCopiesAndOffsets) {
    EXPECT_TRUE(CSimple2DRegion(C2DRectangle(5, 5, 0, 10)).IsEmpty());

    CSimple2DRegion region(C2DRectangle(5, 5, 10, 10));
    EXPECT_FALSE(region.IsEmpty());
    // Half-open edges: the region spans 5 to 15 and the box 0 to 10 on both axes, so they share 5
    // to 10, a 5 x 5 box.
    EXPECT_EQ(region.GetIntersectionBox({0, 0, 10, 10}), C2DRectangle(5, 5, 5, 5));
    EXPECT_EQ(region.GetBoundingBox(), C2DRectangle(5, 5, 10, 10));

    std::unique_ptr<ISimple2DRegion> copy(region.CreateCopy());
    copy->Offset({-5, 1});
    EXPECT_EQ(copy->GetBoundingBox(), C2DRectangle(0, 6, 10, 10));
    EXPECT_EQ(region.GetBoundingBox(), C2DRectangle(5, 5, 10, 10));
    // The region spans x 5 to 15, and cutting it at 8 leaves a width of 3; the y range 0 to 100
    // covers it whole, so the height stays 10.
    region.Intersect({0, 0, 8, 100});
    EXPECT_EQ(region.GetBoundingBox(), C2DRectangle(5, 5, 3, 10));
    EXPECT_EQ(copy->GetBoundingBox(), C2DRectangle(0, 6, 10, 10));
    region.Intersect({100, 100, 1, 1});
    EXPECT_TRUE(region.IsEmpty());
}

TEST(Simple2DRegion, HandlesAreOwnedOnlyWhenSaidAndBadHandlesReadEmpty) {
    // Baseline for the leak checks: each later count is compared with it.
    const int regions = CountGdiObjects(OBJ_REGION);
    HRGN handle = CreateRectRgn(1, 2, 4, 8);
    {
        CSimple2DRegion borrowed(handle, false);
        EXPECT_EQ(borrowed.GetBoundingBox(), C2DRectangle(1, 2, 3, 6));
        std::unique_ptr<ISimple2DRegion> copy(borrowed.CreateCopy());
        borrowed.GetIntersectionBox({0, 0, 2, 2});
        borrowed.Intersect({0, 0, 3, 3});
    }
    // Only the handle made above may remain: the borrower must not delete it, while the copy and
    // whatever the two intersection calls made must be gone.
    EXPECT_EQ(CountGdiObjects(OBJ_REGION), regions + 1);
    EXPECT_FALSE(IsRegionEmpty(handle));
    { CSimple2DRegion owned(handle, true); }
    EXPECT_EQ(CountGdiObjects(OBJ_REGION), regions);

    // A deleted or missing handle: GetRgnBox fails, the box is {0, 0, 0, 0}.
    EXPECT_TRUE(IsRegionEmpty(handle));
    EXPECT_TRUE(IsRegionEmpty(nullptr));
    // Built as a borrower, so its destructor does not delete the dead handle a second time.
    CSimple2DRegion stale(handle, false);
    EXPECT_EQ(stale.GetBoundingBox(), C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(stale.IsEmpty());
    { CSimple2DRegion huge(C2DRectangle(2147483000, 0, 2147483000, 5)); }
    // In the box above x + width exceeds the largest 32-bit int, 2147483647; what is checked is
    // that no region stays behind.
    EXPECT_EQ(CountGdiObjects(OBJ_REGION), regions);
}
