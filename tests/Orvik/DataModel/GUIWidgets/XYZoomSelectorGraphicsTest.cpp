// Tests of the zoom selector's picture: the repaints a new selection asks for (the old frame, then
// the new one), the frame colour's repaint at the frame's place, the draw calls of the frame at its
// position, and the hit area.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorGraphics.h"

#include "../../Graphics/RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::Core::C2DRectangle;
using Orvik::DataModel::GUIWidgets::CGUIXYZoomSelectorGraphics;

namespace {

// Records the rectangles of the graphic's redraw requests.
class CRedrawLog {
public:
    // The listener member is built before this body runs, so it is complete when the event
    // receives it. Repaints asked for before the log is created are not recorded, so a test
    // chooses where recording starts by where it declares the log.
    explicit CRedrawLog(CGUIXYZoomSelectorGraphics& graphics) : m_graphics(&graphics) {
        graphics.GetRedrawEvent().AddListener(m_listener);
    }
    // Unsubscribes while the listener still exists. The graphic must outlive the log, which the
    // tests ensure by declaring the graphic first.
    ~CRedrawLog() { m_graphics->GetRedrawEvent().RemoveListener(&m_listener); }

    std::vector<C2DRectangle> rectangles;

private:
    class CListener : public Orvik::Core::TIArgCommand<const C2DRectangle&> {
    public:
        explicit CListener(CRedrawLog& log) : m_log(&log) {}
        void Execute(const C2DRectangle& rectangle) override { m_log->rectangles.push_back(rectangle); }

    private:
        CRedrawLog* m_log;
    };

    CGUIXYZoomSelectorGraphics* m_graphics;
    CListener m_listener{*this};
};

// The steps run on one graphic, so the first rectangle a step expects is the selection left by the
// step before it. The first step starts from the empty default selection, and selecting the same
// rectangle again asks for no repaint.
TEST(XYZoomSelectorGraphics, ANewSelectionRepaintsTheOldFrameThenTheNew) {
    CGUIXYZoomSelectorGraphics graphics;
    graphics.SetSize({101, 101});
    CRedrawLog log(graphics);
    struct SCase {
        const char* name;
        C2DRectangle selection;
        std::vector<C2DRectangle> repaints;
    };
    const std::vector<SCase> cases{
        {"shown", {10, 20, 1, 1}, {{0, 0, 0, 0}, {10, 20, 1, 1}}},
        {"grown", {10, 20, 30, 40}, {{10, 20, 1, 1}, {10, 20, 30, 40}}},
        {"the same again", {10, 20, 30, 40}, {}},
        {"moved", {5, 20, 30, 40}, {{10, 20, 30, 40}, {5, 20, 30, 40}}},
        {"hidden", {60, 70, 0, 0}, {{5, 20, 30, 40}, {60, 70, 0, 0}}},
    };
    for (const SCase& step : cases) {
        SCOPED_TRACE(step.name);
        log.rectangles.clear();
        graphics.SetSelection(step.selection);
        EXPECT_EQ(log.rectangles, step.repaints);
        EXPECT_EQ(graphics.GetSelection(), step.selection);
    }
}

TEST(XYZoomSelectorGraphics, AColourChangeRepaintsTheFrameWhereItIs) {
    CGUIXYZoomSelectorGraphics graphics;
    graphics.SetSize({101, 101});
    EXPECT_EQ(graphics.GetFrameColor(), Orvik::Graphics::CColor(255, 255, 255));
    graphics.SetSelection({10, 20, 30, 40});
    // Created after the selection is set, so the two repaints of that selection stay out of the
    // log and only the colour's single one remains.
    CRedrawLog log(graphics);
    graphics.SetFrameColor({255, 0, 0});
    EXPECT_EQ(log.rectangles, (std::vector<C2DRectangle>{{10, 20, 30, 40}}));
}

TEST(XYZoomSelectorGraphics, DrawsOnlyTheFrameAtItsPosition) {
    CGUIXYZoomSelectorGraphics graphics;
    graphics.SetSize({101, 101});
    {
        // Without a selection the origin is still saved, moved and restored, but no rectangle is
        // drawn.
        GraphicsTest::CRecordingDrawSurface surface;
        graphics.Draw(surface, nullptr);
        EXPECT_EQ(surface.GetLog(), (std::vector<std::string>{"SaveState", "OffsetOrigin(0, 0)", "RestoreState"}));
    }
    graphics.SetSelection({10, 20, 30, 40});
    GraphicsTest::CRecordingDrawSurface surface;
    graphics.Draw(surface, nullptr);
    const std::vector<std::string>& calls = surface.GetLog();
    // Guards the indexing below, which counts from both ends. Four is the least that holds save,
    // offset, rectangle and restore; calls between the offset and the rectangle are left open.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[1], "OffsetOrigin(10, 20)");
    // The rectangle starts at (0, 0) because the origin has already been moved to the selection's
    // corner.
    EXPECT_EQ(calls[calls.size() - 2], "DrawRectangle(0, 0, 30, 40)");
    EXPECT_EQ(calls.back(), "RestoreState");
}

TEST(XYZoomSelectorGraphics, CatchesTheMouseOverItsWholeArea) {
    CGUIXYZoomSelectorGraphics graphics;
    graphics.SetSize({101, 101});
    // No selection is set here, so the hit area follows from the size alone: 0 to 100 lie inside
    // on each axis, 101 and -1 outside.
    EXPECT_TRUE(graphics.HitTest({0, 0}));
    EXPECT_TRUE(graphics.HitTest({100, 100}));
    EXPECT_FALSE(graphics.HitTest({101, 0}));
    EXPECT_FALSE(graphics.HitTest({0, -1}));
    EXPECT_TRUE(graphics.IsTransparent());
}

} // namespace
