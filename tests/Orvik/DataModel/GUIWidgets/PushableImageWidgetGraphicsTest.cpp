// Tests of the five-state image picture: it shows the image of the state value, repaints only when
// the image changes, takes the largest width and height of its images as its size, and answers hit
// tests and transparency as the image shown.
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Value.h"

#include "../../Graphics/GraphicEventsRecorder.h"
#include "../../Graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::DataModel::GUIWidgets;
using GraphicsTest::CGraphicEventsRecorder;
using ImageDrawTest::MakeTestImage;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace {

// A state value that notifies every write, equal or not, as a state object does not: it shows what
// the picture itself does with a notification that leaves the image as it is.
class CStateValue : public Orvik::Core::TIConstValue<PushableWidget::EStateValue> {
public:
    explicit CStateValue(PushableWidget::EStateValue value) : m_value(value) {}
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_changedEvent; }
    PushableWidget::EStateValue GetValue() const override { return m_value; }
    void SetValue(PushableWidget::EStateValue value) {
        m_value = value;
        m_changedEvent.Notify();
    }

private:
    PushableWidget::EStateValue m_value;
    Orvik::Core::CEventProvider m_changedEvent;
};

} // namespace

TEST(PushableImageWidgetGraphics, ShowsTheStatesImageAndRepaintsOnlyWhenItChanges) {
    CStateValue state(PushableWidget::kStateHover);
    CPushableImageWidgetGraphics graphics(state);
    EXPECT_EQ(graphics.GetCurrentImage(), 3) << "the state's value from the start";
    const auto image = MakeTestImage(8, 6, 0xFF102030u);
    for (int index = 0; index < CPushableImageWidgetGraphics::kImageCount; ++index)
        graphics.SetImage(index, *image, nullptr);
    graphics.FitToImages();

    CGraphicEventsRecorder events(graphics);
    state.SetValue(PushableWidget::kStatePushed);
    EXPECT_EQ(graphics.GetCurrentImage(), 4);
    EXPECT_EQ(events.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 8, 6)});
    state.SetValue(PushableWidget::kStateDisabled);
    EXPECT_EQ(graphics.GetCurrentImage(), 0);
    EXPECT_EQ(events.redraws.size(), 2U);

    state.SetValue(PushableWidget::kStateDisabled); // the image it shows already
    EXPECT_EQ(events.redraws.size(), 2U);
}

TEST(PushableImageWidgetGraphics, FitsTheLargestWidthAndTheLargestHeight) {
    CStateValue state(PushableWidget::kStateNormal);
    CPushableImageWidgetGraphics graphics(state);
    const auto wide = MakeTestImage(20, 4, 0xFF000000u);
    const auto tall = MakeTestImage(6, 15, 0xFF000000u);
    graphics.SetImage(0, *wide, nullptr);
    graphics.SetAlphaImage(4, *tall, nullptr);
    graphics.SetImage(5, *MakeTestImage(99, 99, 0xFF000000u), nullptr); // no sixth state: ignored
    CGraphicEventsRecorder events(graphics);
    graphics.FitToImages();
    EXPECT_EQ(graphics.GetSize(), (C2DSize{20, 15}));
    EXPECT_EQ(events.sizeChanges, 1);
}

TEST(PushableImageWidgetGraphics, HitsAndTransparencyAreTheShownImages) {
    CStateValue state(PushableWidget::kStateNormal);
    CPushableImageWidgetGraphics graphics(state);
    const auto opaque = MakeTestImage(10, 10, 0xFF00FF00u);
    const auto small = MakeTestImage(4, 4, 0x80400000u);
    graphics.SetImage(PushableWidget::kStateNormal, *opaque, nullptr);
    graphics.SetAlphaImage(PushableWidget::kStatePushed, *small, nullptr);
    graphics.FitToImages();

    struct SCase {
        PushableWidget::EStateValue state;
        bool hitsInside;
        bool hitsOutsideSmall;
        bool transparent;
    };
    const SCase cases[] = {
        {PushableWidget::kStateNormal, true, true, false},
        {PushableWidget::kStatePushed, true, false, true},
        {PushableWidget::kStateHover, false, false, true}, // no image: nothing drawn, nothing hit
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.state);
        state.SetValue(test.state);
        EXPECT_EQ(graphics.HitTest({1, 1}), test.hitsInside);
        EXPECT_EQ(graphics.HitTest({8, 8}), test.hitsOutsideSmall);
        EXPECT_EQ(graphics.IsTransparent(), test.transparent);
    }
}
