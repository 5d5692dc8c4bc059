// Tests of the light widget fixture, end to end with a small bar bound to the fixture's param: a drag
// changes the param through its control as one gesture, the fill the user sees follows it, a double
// click resets it, a lost capture ends the drag, and the bar's draw calls are recorded.
#include "LightWidgetFixture.h"

#include "Orvik/Core/Command.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/MouseGesture.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::Controls::IParamViewer;
using Orvik::Graphics::CColor;

namespace {

constexpr COLORREF kFixtureBarTrack = RGB(40, 40, 48);
constexpr COLORREF kFixtureBarFill = RGB(230, 160, 30);

// The bar's picture: the track over the whole area and, over it from the left edge, the fill, the
// viewer's position (0 to 1) of the width, rounded. Repaints when the position changes.
class CFixtureBarGraphics : public Orvik::Graphics::C2DGraphicsBase {
public:
    CFixtureBarGraphics(IParamViewer& viewer, const C2DSize& size) : m_viewer(&viewer) {
        SetSize(size);
        viewer.GetPositionChangedEvent().AddListener(m_positionCommand);
    }
    ~CFixtureBarGraphics() override { m_viewer->GetPositionChangedEvent().RemoveListener(&m_positionCommand); }

    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion*) override {
        const C2DRectangle track({}, GetSize());
        const int fillWidth = Orvik::Core::SaturatingTruncateToInt(m_viewer->GetPosition() * track.width + 0.5f);
        const C2DRectangle fill(track.x, track.y, fillWidth, track.height);
        surface.SetFillColor(CColor::FromColorRef(kFixtureBarTrack));
        surface.FillRectangle(track);
        surface.SetFillColor(CColor::FromColorRef(kFixtureBarFill));
        surface.FillRectangle(fill);
    }
    bool HitTest(const C2DPoint& point) override { return C2DRectangle({}, GetSize()).Contains(point); }
    bool IsTransparent() override { return false; }

private:
    IParamViewer* m_viewer;
    Orvik::Core::TCommand<C2DGraphicsBase> m_positionCommand{this, &C2DGraphicsBase::Invalidate};
};

// A horizontal bar that shows a param and sets it from the pointer's column: the press begins the
// param's gesture and sets it, each drag sets it, the release sets it and ends the gesture; a double
// click resets the param to its default as a gesture of its own. Press and release go through the
// shared mouse gesture, as in a product widget.
class CFixtureBar : public Orvik::GUI::CLightWidget {
public:
    CFixtureBar(Orvik::DataModel::Controls::IParamObject& param, const C2DSize& size)
        : m_control(param), m_graphics(m_control, size) {
        ConnectGraphics();
    }
    ~CFixtureBar() override { DisconnectGraphics(); }

    Orvik::Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    Orvik::GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouse; }

private:
    // The host holds the light capture for the bar, so the gesture takes none of its own. The host
    // delivers drags only while its press holds: after a capture loss, moves are no drags.
    class CBarMouse : public Orvik::GUI::CMouseTarget {
    public:
        explicit CBarMouse(CFixtureBar& bar) : m_bar(&bar) {}
        void OnLeftButtonDown(const Orvik::GUI::IMouseEvent& event) override {
            m_gesture.Press(Orvik::GUI::kLeftButton, Orvik::GUI::EGestureCapture::kNone);
            m_bar->m_control.BeginCapture();
            Follow(event);
        }
        void OnMouseDrag(const Orvik::GUI::IMouseEvent& event) override {
            if (m_gesture.IsPressed(Orvik::GUI::kLeftButton))
                Follow(event);
        }
        void OnLeftButtonUp(const Orvik::GUI::IMouseEvent& event) override {
            if (!m_gesture.Release(Orvik::GUI::kLeftButton))
                return;
            Follow(event);
            m_bar->m_control.EndCapture();
        }
        void OnLeftDoubleClick(const Orvik::GUI::IMouseEvent&) override {
            m_bar->m_control.BeginCapture();
            m_bar->m_control.ResetToDefault();
            m_bar->m_control.EndCapture();
        }

    private:
        // The control limits the position to 0 to 1, so a drag past either end stops there.
        void Follow(const Orvik::GUI::IMouseEvent& event) {
            const float width = static_cast<float>(m_bar->GetSize().width);
            m_bar->m_control.SetPosition(static_cast<float>(event.GetPosition().x) / width);
        }

        CFixtureBar* m_bar;
        Orvik::GUI::CMouseGesture m_gesture;
    };

    CParamControl m_control;
    CFixtureBarGraphics m_graphics;
    CBarMouse m_mouse{*this};
};

// The bar, 100 x 20, over the fixture's param (0 to 100): a column is a unit of the param.
class LightWidgetFixtureBar : public GUITest::CLightWidgetFixture {
protected:
    LightWidgetFixtureBar() {
        param.SetValue(20.0f);
        Host(new CFixtureBar(param, {100, 20}));
    }
};

} // namespace

TEST_F(LightWidgetFixtureBar, ADragSetsTheParamInOneGestureAndTheFillFollows) {
    // Before: filled up to column 20, the track beyond.
    Capture("light-widget-fixture-bar-before");
    EXPECT_EQ(PixelAt({10, 10}), kFixtureBarFill);
    EXPECT_EQ(PixelAt({19, 10}), kFixtureBarFill);
    EXPECT_EQ(PixelAt({20, 10}), kFixtureBarTrack);
    EXPECT_EQ(PixelAt({60, 10}), kFixtureBarTrack);

    OrvikTest::CEventCounter begun(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ended(param.GetEndCaptureEvent());
    Press({30, 10});
    EXPECT_FLOAT_EQ(param.GetValue(), 30.0f);
    EXPECT_TRUE(param.IsCapturing());
    MoveTo({50, 4}); // the drag alone, without a release, moves the param
    EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);
    Release();
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(param.IsCapturing());

    Drag({50, 10}, {75, 15});
    EXPECT_FLOAT_EQ(param.GetValue(), 75.0f);
    EXPECT_EQ(begun.count, 2);
    EXPECT_EQ(ended.count, 2);
    const Platform::Desktop::SImage image = Capture("light-widget-fixture-bar");
    ASSERT_EQ(image.width, 100);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(image.At(60, 10), kFixtureBarFill); // the probe that was the track
    EXPECT_EQ(image.At(74, 19), kFixtureBarFill);
    EXPECT_EQ(image.At(75, 0), kFixtureBarTrack);
    EXPECT_EQ(image.At(99, 10), kFixtureBarTrack);
}

TEST_F(LightWidgetFixtureBar, ADragPastTheEndsStopsAtTheParamsRange) {
    // The pointer leaves the widget (and the window, on the left): the capture keeps the drag on
    // the bar and the control limits the position.
    const struct {
        C2DPoint to;
        float value;
    } cases[] = {{{100 + kMargin + 40, 10}, 100.0f}, {{-60, 10}, 0.0f}};
    for (const auto& drag : cases) {
        SCOPED_TRACE(drag.to.x);
        Drag({40, 10}, drag.to);
        EXPECT_FLOAT_EQ(param.GetValue(), drag.value);
        EXPECT_FALSE(param.IsCapturing());
    }
    EXPECT_EQ(PixelAt({0, 10}), kFixtureBarTrack);
}

TEST_F(LightWidgetFixtureBar, ADoubleClickResetsToTheDefaultWhereTwoPressesAreTwoDrags) {
    OrvikTest::CEventCounter begun(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ended(param.GetEndCaptureEvent());
    Drag({80, 10}, {80, 10});
    Drag({80, 10}, {90, 10}); // pressed again at once in the same place: a press of its own
    EXPECT_FLOAT_EQ(param.GetValue(), 90.0f);
    DoubleClick({70, 10});
    EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);
    EXPECT_EQ(begun.count, 4); // the double click's first press and the reset are gestures each
    EXPECT_EQ(ended.count, 4);
    const Platform::Desktop::SImage image = Capture("light-widget-fixture-bar-reset");
    EXPECT_EQ(image.At(49, 10), kFixtureBarFill);
    EXPECT_EQ(image.At(50, 10), kFixtureBarTrack);
}

TEST_F(LightWidgetFixtureBar, MovesAfterALostCaptureDragNothing) {
    Press({30, 10});
    EXPECT_EQ(Platform::Desktop::GetCaptureWindowOf(GetCurrentThreadId()), Adapter().GetHandle());
    LoseCapture();
    EXPECT_EQ(Platform::Desktop::GetCaptureWindowOf(GetCurrentThreadId()), nullptr);
    MoveTo({80, 10});
    EXPECT_FLOAT_EQ(param.GetValue(), 30.0f);
}

TEST_F(LightWidgetFixtureBar, RecordTheDrawCallsOfTheBarsGraphics) {
    param.SetValue(42.0f);
    const std::vector<std::string> expected = {
        "SetFillColor(40, 40, 48)",
        "FillRectangle(0, 0, 100, 20)",
        "SetFillColor(230, 160, 30)",
        "FillRectangle(0, 0, 42, 20)",
    };
    EXPECT_EQ(RecordDrawing(), expected);
}
