// The size rule and the two events of the base of every concrete graphic.
#include "Orvik/Graphics/2DGraphicsBase.h"

#include "GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <memory>

using GraphicsTest::CGraphicEventsRecorder;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::C2DGraphicsBase;

namespace {

// Exercises the graphics base through a minimal subclass that supplies just the drawing, hit and
// transparency answers. A recorder attached to the graphic collects size changes and redraw
// rectangles, which the tests compare with what SetSize and Invalidate should raise. A second
// subclass overrides GetSize to show which size Invalidate works from.
class CPlainGraphicForBaseTest : public C2DGraphicsBase {
public:
    void Draw(Orvik::Graphics::IDrawSurface&, const Orvik::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Orvik::Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }
};

// Answers a size of its own, as text and image graphics that size themselves may.
class CFixedSizeGraphicForBaseTest : public CPlainGraphicForBaseTest {
public:
    // The size stored by SetSize is left untouched, so the stored and the answered size can
    // differ.
    C2DSize GetSize() const override { return {40, 12}; }
};

} // namespace

TEST(C2DGraphicsBase, SetSizeStoresNonNegativeSizesAndNotifiesWhenTheGivenSizeDiffers) {
    struct SCase {
        const char* name;
        C2DSize stored;
        C2DSize given;
        C2DSize expected;
        int notifications;
    };
    // Each negative dimension becomes 0 on its own: {-3, 10} over {5, 10} is stored as {0, 10}.
    const SCase cases[] = {
        {"same size", {5, 10}, {5, 10}, {5, 10}, 0},
        {"new size", {5, 10}, {6, 11}, {6, 11}, 1},
        {"negative width", {5, 10}, {-3, 10}, {0, 10}, 1},
        {"negative height", {5, 10}, {5, -1}, {5, 0}, 1},
        // The given size is compared, not the stored one it becomes.
        {"negative over zero", {0, 10}, {-3, 10}, {0, 10}, 1},
        {"zero", {5, 10}, {0, 0}, {0, 0}, 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CPlainGraphicForBaseTest graphic;
        // Set before the recorder is attached, so that this first change is not counted.
        graphic.SetSize(test.stored);
        CGraphicEventsRecorder events(graphic);
        graphic.SetSize(test.given);
        EXPECT_EQ(graphic.GetSize(), test.expected);
        EXPECT_EQ(events.sizeChanges, test.notifications);
        // Listeners read the new size.
        for (const C2DSize& seen : events.sizesSeen)
            EXPECT_EQ(seen, test.expected);
        // A size change alone asks for no redraw.
        EXPECT_TRUE(events.redraws.empty());
    }
}

TEST(C2DGraphicsBase, StartsEmptyAndInvalidatesItsWholeArea) {
    CPlainGraphicForBaseTest graphic;
    EXPECT_EQ(graphic.GetSize(), C2DSize(0, 0));
    CGraphicEventsRecorder events(graphic);
    graphic.Invalidate();
    graphic.SetSize({30, 7});
    graphic.Invalidate();
    // Even an empty graphic raises the event, with an empty rectangle. SetSize between the two
    // calls adds no entry, so exactly two are expected.
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, 0, 0}, {0, 0, 30, 7}}));
}

TEST(C2DGraphicsBase, InvalidateUsesTheSizeADerivedGraphicAnswers) {
    CFixedSizeGraphicForBaseTest graphic;
    CGraphicEventsRecorder events(graphic);
    graphic.Invalidate();
    // The stored size is still 0 x 0 here, so 40 x 12 can only come from the overridden GetSize.
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, 40, 12}}));
}

TEST(C2DGraphicsBase, DestructionDropsListenersWithoutCallingThem) {
    auto graphic = std::make_unique<CPlainGraphicForBaseTest>();
    CGraphicEventsRecorder events(*graphic);
    // Deleted through an interface, as owners do.
    std::unique_ptr<Orvik::Graphics::I2DDrawer> drawer(graphic.release());
    // Deleting through I2DDrawer depends on that interface having a virtual destructor.
    drawer.reset();
    // The graphic no longer exists, so the recorder has to let go of it before its own end.
    events.Forget();
    EXPECT_EQ(events.sizeChanges, 0);
    EXPECT_TRUE(events.redraws.empty());
}
