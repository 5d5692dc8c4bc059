// Tests of the two-picture bar: which picture each row or column of the bar shows for values,
// margins, directions and the reversed flag, that each segment copies its own part of the picture,
// the hit test of the picture under the point through its mask, transparency, the natural size and
// the repaints of the setters.
#include "Orvik/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using Orvik::Graphics::CDIBBitmap;
using Orvik::Graphics::ISharedImage;

namespace {

constexpr char kBarBackground = 'b';
constexpr char kBarFill = 'f';
constexpr char kBarNothing = '.';

// The picture of kind `kind`: each pixel tells the picture (red) and where in it it lies (green: y,
// blue: x), so a probe shows both what was copied and from where.
std::unique_ptr<ISharedImage> MakeBarPicture(char kind, const C2DSize& size) {
    CDIBBitmap bitmap(size, 32);
    auto* words = static_cast<std::uint32_t*>(bitmap.GetBits());
    const std::uint32_t red = kind == kBarFill ? 0xE0u : 0x40u;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            words[(size.height - 1 - y) * size.width + x] =
                0xFF000000u | red << 16 | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
    return std::unique_ptr<ISharedImage>(bitmap.CreateSharedImage());
}

// A hit mask white where `white` says so.
std::unique_ptr<CDIBBitmap> MakeBarMask(const C2DSize& size, const std::function<bool(int, int)>& white) {
    auto mask = std::make_unique<CDIBBitmap>(size, 32);
    auto* words = static_cast<std::uint32_t*>(mask->GetBits());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            words[(size.height - 1 - y) * size.width + x] = white(x, y) ? 0xFFFFFFFFu : 0xFF000000u;
    return mask;
}

// The picture a drawn pixel shows, after checking that it is the picture's own pixel at that place.
char BarPictureAt(const GraphicsTest::SDibTarget& target, int x, int y) {
    const std::uint32_t word = GraphicsTest::ReadDibValue(target.bitmap, x, y) & 0xFFFFFFu;
    if (word == 0)
        return kBarNothing;
    EXPECT_EQ(word & 0xFFFFu, static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x))
        << "the picture's pixel of the same place, at " << x << ", " << y;
    return (word >> 16) == 0xE0u ? kBarFill : kBarBackground;
}

// A bar whose state 1 holds both pictures of the bar's size (catalog A the background, B the fill).
struct SBar {
    SBar(const C2DSize& size, bool horizontal) {
        drawer.GetBackgroundCatalog().SetCount(2);
        drawer.GetFillCatalog().SetCount(2);
        drawer.GetBackgroundCatalog().SetImage(1, *MakeBarPicture(kBarBackground, size), nullptr);
        drawer.GetFillCatalog().SetImage(1, *MakeBarPicture(kBarFill, size), nullptr);
        drawer.SetStateIndex(1);
        drawer.SetHorizontal(horizontal);
        drawer.UpdateSize();
    }
    // The picture of every row (vertical) or column (horizontal), drawn into a cleared bitmap.
    std::string Draw(const std::string& pngName) {
        const C2DSize size = drawer.GetSize();
        GraphicsTest::SDibTarget target(size.width, size.height, 32);
        drawer.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, pngName, 2);
        std::string pictures;
        const int length = drawer.IsHorizontal() ? size.width : size.height;
        for (int along = 0; along < length; ++along)
            pictures += drawer.IsHorizontal() ? BarPictureAt(target, along, size.height / 2)
                                              : BarPictureAt(target, size.width / 2, along);
        return pictures;
    }

    CMultiBitmapLinearDrawer drawer;
};

// `count` rows or columns of the picture `kind`.
std::string BarRows(int count, char kind) { return std::string(static_cast<std::size_t>(count), kind); }

} // namespace

// Vertical bars read top to bottom, horizontal ones left to right.
TEST(MultiBitmapLinearDrawer, ShowsEachSegmentsPicture) {
    const struct {
        const char* name;
        bool horizontal;
        int length;
        int marginBefore;
        int marginAfter;
        bool reversed;
        float value;
        std::string pictures;
    } cases[] = {
        {"half, with margins", false, 100, 10, 20, false, 0.5f, BarRows(55, kBarBackground) + BarRows(45, kBarFill)},
        {"full: the end margin fills", false, 100, 10, 20, false, 1.0f, BarRows(100, kBarFill)},
        {"empty: the start margin too is background", false, 100, 10, 20, false, 0.0f, BarRows(100, kBarBackground)},
        {"just short of full", false, 100, 10, 20, false, 0.999f, BarRows(20, kBarBackground) + BarRows(80, kBarFill)},
        {"horizontal, 50.5 rounds up", true, 101, 0, 0, false, 0.5f,
         BarRows(51, kBarFill) + BarRows(50, kBarBackground)},
        {"horizontal, with margins", true, 100, 10, 20, false, 0.5f,
         BarRows(45, kBarFill) + BarRows(55, kBarBackground)},
        {"reversed", false, 100, 0, 0, true, 0.25f, BarRows(75, kBarFill) + BarRows(25, kBarBackground)},
        {"reversed with margins", false, 100, 10, 20, true, 0.5f, BarRows(55, kBarFill) + BarRows(45, kBarBackground)},
        {"margins longer than the bar", false, 20, 15, 15, false, 0.5f,
         BarRows(5, kBarBackground) + BarRows(15, kBarFill)},
        {"negative margins count as none", true, 10, -5, -5, false, 0.3f,
         BarRows(3, kBarFill) + BarRows(7, kBarBackground)},
        {"above 1 draws as 1", false, 10, 2, 2, false, 7.0f, BarRows(10, kBarFill)},
        {"NaN draws as 0", false, 10, 2, 2, false, std::numeric_limits<float>::quiet_NaN(),
         BarRows(10, kBarBackground)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SBar bar(test.horizontal ? C2DSize{test.length, 30} : C2DSize{30, test.length}, test.horizontal);
        bar.drawer.SetMarginBefore(test.marginBefore);
        bar.drawer.SetMarginAfter(test.marginAfter);
        bar.drawer.SetReversed(test.reversed);
        bar.drawer.SetValue(test.value);
        EXPECT_EQ(bar.Draw(std::string("LinearBar-") + test.name), test.pictures);
    }
}

// Only what lies in the update region is drawn; a state without pictures draws nothing.
TEST(MultiBitmapLinearDrawer, DrawsInsideTheUpdateRegionAndNothingWithoutPictures) {
    SBar bar({20, 40}, false);
    bar.drawer.SetValue(0.5f);
    GraphicsTest::SDibTarget target(20, 40, 32);
    const Orvik::Graphics::CSimple2DRegion region(C2DRectangle(0, 10, 20, 20));
    bar.drawer.Draw(*target.surface, &region);
    EXPECT_EQ(BarPictureAt(target, 5, 9), kBarNothing);
    EXPECT_EQ(BarPictureAt(target, 5, 10), kBarBackground);
    EXPECT_EQ(BarPictureAt(target, 5, 29), kBarFill);
    EXPECT_EQ(BarPictureAt(target, 5, 30), kBarNothing);

    bar.drawer.SetStateIndex(0);
    EXPECT_EQ(bar.Draw("LinearBarWithoutPictures"), BarRows(40, kBarNothing));
}

// Both pictures have masks: the background's white on its left half, the fill's on its right half.
// A point hits what the segment under it shows, margins and reversal included.
TEST(MultiBitmapLinearDrawer, HitsThePictureOfTheSegmentUnderThePoint) {
    const C2DSize size{40, 100};
    SBar bar(size, false);
    const auto leftHalf = MakeBarMask(size, [](int x, int) { return x < 20; });
    const auto rightHalf = MakeBarMask(size, [](int x, int) { return x >= 20; });
    bar.drawer.GetBackgroundCatalog().SetImage(1, *MakeBarPicture(kBarBackground, size), leftHalf.get());
    bar.drawer.GetFillCatalog().SetImage(1, *MakeBarPicture(kBarFill, size), rightHalf.get());
    bar.drawer.SetMarginBefore(10);
    bar.drawer.SetMarginAfter(20);
    bar.drawer.SetValue(0.5f); // background rows 0 to 54, fill rows 55 to 99

    const struct {
        const char* name;
        bool reversed;
        int y;
        bool hitsLeft;
        bool hitsRight;
    } cases[] = {
        {"top margin: background", false, 5, true, false},
        {"unfilled part: background", false, 54, true, false},
        {"filled part: fill", false, 55, false, true},
        {"bottom margin: fill", false, 95, false, true},
        {"reversed, top: the fill catalog", true, 5, false, true},
        {"reversed, bottom: the background catalog", true, 95, true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        bar.drawer.SetReversed(test.reversed);
        EXPECT_EQ(bar.drawer.HitTest({5, test.y}), test.hitsLeft);
        EXPECT_EQ(bar.drawer.HitTest({30, test.y}), test.hitsRight);
    }
    EXPECT_FALSE(bar.drawer.HitTest({5, 100})) << "below the bar";
    EXPECT_FALSE(bar.drawer.HitTest({-1, 50})) << "beside the bar";
}

TEST(MultiBitmapLinearDrawer, IsOpaqueOnlyWithTwoOpaquePictures) {
    enum EBarPicture { kEmpty, kOpaque, kAlpha };
    const struct {
        const char* name;
        EBarPicture background;
        EBarPicture fill;
        bool transparent;
    } cases[] = {
        {"both opaque", kOpaque, kOpaque, false},      {"no fill", kOpaque, kEmpty, true},
        {"no background", kEmpty, kOpaque, true},      {"blended fill", kOpaque, kAlpha, true},
        {"blended background", kAlpha, kOpaque, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CMultiBitmapLinearDrawer drawer;
        const auto picture = MakeBarPicture(kBarFill, {4, 4});
        drawer.GetBackgroundCatalog().SetCount(1);
        drawer.GetFillCatalog().SetCount(1);
        const auto put = [&](Orvik::Graphics::CDynamicImageCatalog& catalog, EBarPicture kind) {
            if (kind == kOpaque)
                catalog.SetImage(0, *picture, nullptr);
            else if (kind == kAlpha)
                catalog.SetAlphaImage(0, *picture, nullptr);
        };
        put(drawer.GetBackgroundCatalog(), test.background);
        put(drawer.GetFillCatalog(), test.fill);
        EXPECT_EQ(drawer.IsTransparent(), test.transparent);
    }
}

// The accessors follow the reversed flag; the natural size spans both catalogs.
TEST(MultiBitmapLinearDrawer, SizesToTheLargestPictureOfEitherCatalog) {
    CMultiBitmapLinearDrawer drawer;
    Orvik::Graphics::CDynamicImageCatalog& first = drawer.GetBackgroundCatalog();
    Orvik::Graphics::CDynamicImageCatalog& second = drawer.GetFillCatalog();
    drawer.SetReversed(true);
    EXPECT_EQ(&drawer.GetBackgroundCatalog(), &second);
    EXPECT_EQ(&drawer.GetFillCatalog(), &first);
    first.SetCount(4);
    second.SetCount(4);
    first.SetImage(0, *MakeBarPicture(kBarBackground, {12, 5}), nullptr);
    second.SetImage(3, *MakeBarPicture(kBarFill, {7, 30}), nullptr);
    GraphicsTest::CGraphicEventsRecorder events(drawer);
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), (C2DSize{12, 30}));
    EXPECT_EQ(events.sizeChanges, 1);
}

TEST(MultiBitmapLinearDrawer, RepaintsTheWholeBarOnlyForARealChange) {
    const struct {
        const char* name;
        std::function<void(CMultiBitmapLinearDrawer&)> set;
    } setters[] = {
        {"value", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetValue(0.5f); }},
        {"reversed", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetReversed(true); }},
        {"state index", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetStateIndex(1); }},
        {"margin before", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetMarginBefore(3); }},
        {"margin after", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetMarginAfter(3); }},
        {"horizontal", [](CMultiBitmapLinearDrawer& drawer) { drawer.SetHorizontal(true); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        CMultiBitmapLinearDrawer drawer;
        drawer.SetSize({8, 50});
        GraphicsTest::CGraphicEventsRecorder events(drawer);
        setter.set(drawer);
        setter.set(drawer);
        EXPECT_EQ(events.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 8, 50)});
    }
}
