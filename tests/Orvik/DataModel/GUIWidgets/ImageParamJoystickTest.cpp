// Tests of the image joystick: where the thumb goes for the x and y positions (with margins and the
// thumb's centre), the repaints of a move, the pixel ranges that follow the size and the margins,
// the thumb-only hit test, the disabled axes, and, hosted, a drag across the travel and what the user
// sees of the thumb.
#include "Orvik/DataModel/GUIWidgets/ImageParamJoystick.h"

#include "../../Graphics/RecordingSurface.h"
#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik::DataModel::GUIWidgets;
using namespace SkinWidgetsTest;
using Orvik::Core::C2DRectangle;

namespace {

constexpr std::uint32_t kThumbWord = 0xFFC82828u; // red, opaque
constexpr COLORREF kThumbColor = RGB(0xC8, 0x28, 0x28);
constexpr int kThumbSide = 20;

// Records the rectangles of the graphic's redraw requests.
class CJoystickRedrawLog {
public:
    explicit CJoystickRedrawLog(CImageJoystickGraphics& graphics) : m_graphics(&graphics) {
        graphics.GetRedrawEvent().AddListener(m_listener);
    }
    ~CJoystickRedrawLog() { m_graphics->GetRedrawEvent().RemoveListener(&m_listener); }

    std::vector<C2DRectangle> rectangles;

private:
    class CListener : public Orvik::Core::TIArgCommand<const C2DRectangle&> {
    public:
        explicit CListener(CJoystickRedrawLog& log) : m_log(&log) {}
        void Execute(const C2DRectangle& rectangle) override { m_log->rectangles.push_back(rectangle); }

    private:
        CJoystickRedrawLog* m_log;
    };

    CImageJoystickGraphics* m_graphics;
    CListener m_listener{*this};
};

// Three floats over [0, 1] (default 0.5) and a 200 x 100 joystick on them with margins of 10 and a
// 20 x 20 thumb in every state.
class ImageParamJoystick : public testing::Test {
protected:
    ImageParamJoystick() {
        for (PadObjects::CCaptureParam* param : {&x, &y, &z})
            DescribePadParam(*param, PadObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f);
        LoadThumb(joystick);
        joystick.SetSize({200, 100});
        joystick.GetJoystickGraphics().SetHorizontalMargin(10);
        joystick.GetJoystickGraphics().SetVerticalMargin(10);
    }

    static void LoadThumb(CGUIImageParamJoystick& target) {
        const auto image = ImageDrawTest::MakeTestImage(kThumbSide, kThumbSide, kThumbWord);
        for (int index = 0; index < CImageJoystickGraphics::kImageCount; ++index)
            target.GetJoystickGraphics().SetImage(index, *image, nullptr);
    }

    C2DPoint Thumb() { return joystick.GetJoystickGraphics().GetThumbPosition(); }

    PadObjects::CCaptureParam x;
    PadObjects::CCaptureParam y;
    PadObjects::CCaptureParam z;
    CGUIImageParamJoystick joystick{x, y, z};
};

} // namespace

TEST_F(ImageParamJoystick, PlacesTheThumbByTheTwoPositions) {
    struct SCase {
        float x;
        float y;
        C2DPoint thumb;
    };
    const SCase cases[] = {
        {0.0f, 0.0f, {0, 80}},
        {1.0f, 1.0f, {180, 0}},
        {0.5f, 0.5f, {90, 40}},
        {1.0f, 0.0f, {180, 80}},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.x << ", " << testCase.y);
        x.SetValue(testCase.x);
        y.SetValue(testCase.y);
        EXPECT_EQ(Thumb(), testCase.thumb);
        EXPECT_EQ(joystick.GetJoystickGraphics().ComputeThumbPosition(), testCase.thumb);
    }
    joystick.GetJoystickGraphics().SetThumbCentre({0, 0});
    EXPECT_EQ(Thumb(), (C2DPoint{190, 90})) << "the thumb's top-left corner is its centre now";
}

TEST_F(ImageParamJoystick, AMoveRepaintsTheOldAndTheNewThumbOnly) {
    CJoystickRedrawLog log(joystick.GetJoystickGraphics());
    x.SetValue(1.0f);
    const std::vector<C2DRectangle> expected{{0, 80, kThumbSide, kThumbSide}, {180, 80, kThumbSide, kThumbSide}};
    EXPECT_EQ(log.rectangles, expected);
}

TEST_F(ImageParamJoystick, PixelRangesFollowTheTravelAfterResizesAndMarginChanges) {
    struct SCase {
        Orvik::Core::C2DSize size;
        int hm;
        int vm;
        int xRange;
        int yRange;
    };
    const SCase cases[] = {
        {{200, 100}, 10, 10, 180, 80},
        {{300, 60}, 10, 10, 280, 40},
        {{300, 60}, 25, 5, 250, 50},
        {{40, 30}, 30, 20, 0, 0}, // margins past half the widget: no travel, nothing moves
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.size.width << " x " << testCase.size.height);
        joystick.SetSize(testCase.size);
        joystick.GetJoystickGraphics().SetHorizontalMargin(testCase.hm);
        joystick.GetJoystickGraphics().SetVerticalMargin(testCase.vm);
        EXPECT_EQ(joystick.GetMouseControl().GetXPixelRange(), testCase.xRange);
        EXPECT_EQ(joystick.GetKeyboardControl().GetXPixelRange(), testCase.xRange);
        EXPECT_EQ(joystick.GetMouseControl().GetYPixelRange(), testCase.yRange);
        EXPECT_EQ(joystick.GetKeyboardControl().GetYPixelRange(), testCase.yRange);
        EXPECT_EQ(joystick.GetMouseControl().GetZPixelRange(), 40);
        EXPECT_EQ(joystick.GetKeyboardControl().GetZPixelRange(), 40);
    }
}

TEST_F(ImageParamJoystick, OneArrowMovesTheThumbOnePixelAndADisabledAxisStays) {
    Orvik::GUI::IKeyboardTarget& keyboard = joystick.GetKeyboardTarget();
    keyboard.OnKeyDown(CPadKeyEvent::Key(PadGUI::kKeyUp));
    keyboard.OnKeyUp(CPadKeyEvent::Key(PadGUI::kKeyUp));
    EXPECT_EQ(Thumb(), (C2DPoint{0, 79}));
    EXPECT_NEAR(y.GetValue(), 1.0f / 80.0f, 1e-6f);

    joystick.GetXControl().SetEnabled(false);
    keyboard.OnKeyDown(CPadKeyEvent::Key(PadGUI::kKeyRight, 5));
    keyboard.OnKeyUp(CPadKeyEvent::Key(PadGUI::kKeyRight));
    EXPECT_FLOAT_EQ(x.GetValue(), 0.0f);
    EXPECT_EQ(Thumb(), (C2DPoint{0, 79}));
}

TEST_F(ImageParamJoystick, OnlyTheThumbIsHitAndTheWidgetIsAlwaysTransparent) {
    x.SetValue(0.5f);
    y.SetValue(0.5f); // thumb at (90, 40)
    EXPECT_TRUE(joystick.HitTest({90, 40}));
    EXPECT_TRUE(joystick.HitTest({109, 59}));
    EXPECT_FALSE(joystick.HitTest({89, 40}));
    EXPECT_FALSE(joystick.HitTest({110, 50}));
    EXPECT_FALSE(joystick.HitTest({5, 5}));
    EXPECT_TRUE(joystick.GetGraphics()->IsTransparent());
}

// A joystick whose thumb pictures were never given cannot be grabbed and draws nothing.
TEST_F(ImageParamJoystick, WithoutThumbPicturesNothingIsHitOrDrawn) {
    CGUIImageParamJoystick bare(x, y, z);
    bare.SetSize({200, 100});
    EXPECT_EQ(bare.GetJoystickGraphics().GetThumbSize(), (Orvik::Core::C2DSize{0, 0}));
    EXPECT_FALSE(bare.HitTest({0, 100}));
    EXPECT_FALSE(bare.HitTest({100, 50}));
    ImageDrawTest::SRecordingTarget target(200, 100);
    bare.GetGraphics()->Draw(*target.surface, nullptr);
    EXPECT_TRUE(target.surface->calls.empty());
    EXPECT_TRUE(bare.GetGraphics()->IsTransparent());
}

// The element leaves the z axis disabled and fine edit off without a z param: the wheel, the "+"
// key, a double click and "E" then do nothing.
TEST_F(ImageParamJoystick, WithoutAZAxisNeitherTheWheelNorTheDialogReachIt) {
    joystick.GetZControl().SetEnabled(false);
    joystick.DisableFineEdit();
    z.SetValue(0.25f);
    joystick.GetMouseTarget().OnMouseWheel(CPadWheelEvent(3, {}));
    joystick.GetKeyboardTarget().OnKeyDown(CPadKeyEvent::Character('+'));
    joystick.GetMouseTarget().OnLeftDoubleClick(CPadMouseEvent({10, 90}));
    joystick.GetKeyboardTarget().OnKeyDown(CPadKeyEvent::Character('E'));
    EXPECT_FLOAT_EQ(z.GetValue(), 0.25f);
    EXPECT_EQ(joystick.GetMouseControl().GetDialog(), nullptr);
    EXPECT_EQ(joystick.GetKeyboardControl().GetDialog(), nullptr);
}

namespace {

// The joystick hosted over the fixture's param as x ([0, 100]) and y and z over [0, 1]. Nothing
// lies behind the transparent joystick, so what a thumb once covered keeps its colour: the probes
// look at the current thumb and at places no thumb has been.
class ImageParamJoystickHosted : protected SPadParams, public GUITest::CLightWidgetFixture {
protected:
    ImageParamJoystickHosted() {
        DescribePadParam(y, PadObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f);
        DescribePadParam(z, PadObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f);
        auto* created = new CGUIImageParamJoystick(param, y, z);
        const auto image = ImageDrawTest::MakeTestImage(kThumbSide, kThumbSide, kThumbWord);
        created->GetJoystickGraphics().SetImage(PushableWidget::kStateNormal, *image, nullptr);
        created->GetJoystickGraphics().SetImage(PushableWidget::kStateFocus, *image, nullptr);
        created->GetJoystickGraphics().SetImage(PushableWidget::kStateHover, *image, nullptr);
        created->SetSize({200, 100});
        created->GetJoystickGraphics().SetHorizontalMargin(10);
        created->GetJoystickGraphics().SetVerticalMargin(10);
        joystick = &Host(created);
    }

    CGUIImageParamJoystick* joystick = nullptr;
};

} // namespace

TEST_F(ImageParamJoystickHosted, TheUserSeesTheThumbWhereThePositionsPutIt) {
    param.SetValue(50.0f);
    y.SetValue(0.5f); // thumb at (90, 40)
    Platform::Desktop::PumpUntilIdle();
    Capture("joystick-centre");
    EXPECT_EQ(PixelAt({90, 40}), kThumbColor);
    EXPECT_EQ(PixelAt({109, 59}), kThumbColor);
    EXPECT_NE(PixelAt({89, 40}), kThumbColor);
    EXPECT_NE(PixelAt({110, 59}), kThumbColor);

    param.SetValue(0.0f);
    y.SetValue(0.0f); // thumb at (0, 80)
    Platform::Desktop::PumpUntilIdle();
    Capture("joystick-corner");
    EXPECT_EQ(PixelAt({5, 85}), kThumbColor);
    EXPECT_EQ(PixelAt({19, 99}), kThumbColor);
    EXPECT_NE(PixelAt({20, 85}), kThumbColor);
    EXPECT_NE(PixelAt({5, 79}), kThumbColor);
}

TEST_F(ImageParamJoystickHosted, ADragOfTheTravelCoversTheWholeRangeAndOnlyTheThumbGrabs) {
    Drag({110, 80}, {20, 80}); // off the thumb, which sits at (0, 80)
    EXPECT_FLOAT_EQ(param.GetValue(), 0.0f);

    Drag({10, 90}, {190, 10});
    EXPECT_FLOAT_EQ(param.GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(y.GetValue(), 1.0f);
    EXPECT_EQ(joystick->GetJoystickGraphics().GetThumbPosition(), (C2DPoint{180, 0}));
    EXPECT_NE(joystick->GetPushableState().GetValue(), PushableWidget::kStatePushed)
        << "the pushed picture is never shown";
}
