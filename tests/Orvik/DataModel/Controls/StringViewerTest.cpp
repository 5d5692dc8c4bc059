// Tests of string viewers and controls: the pass-through text, Connect's change rule and the
// control's own gestures.
#include "Orvik/DataModel/Controls/StringViewer.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureString.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::DataModel::Controls::CStringControl;
using Orvik::DataModel::Controls::CStringViewer;
using Orvik::DataModel::Controls::IConstStringObject;
using Orvik::DataModel::Objects::CCaptureString;
using Orvik::DataModel::Objects::CConstCaptureString;
using OrvikTest::CEventCounter;

namespace {
// A read-only string whose text may be null, as sources other than the model's strings allow.
class CNullableString : public CConstCaptureString {
public:
    // Whether the text was null is kept in a flag, so GetValue can return null whatever the base
    // class holds for such a text.
    explicit CNullableString(const char* text) : CConstCaptureString(text), m_null(text == nullptr) {}
    const char* GetValue() const override { return m_null ? nullptr : CConstCaptureString::GetValue(); }

private:
    bool m_null;
};
} // namespace

TEST(StringViewer, PassesTheSourceThrough) {
    CCaptureString source;
    source.SetValue("abc");
    CStringViewer viewer(source);
    EXPECT_STREQ(viewer.GetValue(), "abc");
    // The addresses are compared: the viewer hands out the source's own info, not a copy of it.
    EXPECT_EQ(&viewer.GetInfo(), &source.GetInfo());
    CEventCounter changed(viewer.GetValueChangedEvent());
    source.SetValue("abd");
    // Repeating the text raises nothing, so three writes give two events.
    source.SetValue("abd");
    source.SetValue("x");
    EXPECT_EQ(changed.count, 2);
    EXPECT_STREQ(viewer.GetValue(), "x");
}

TEST(StringViewer, ConnectAnnouncesOnlyADifferentText) {
    struct SCase {
        const char* from;
        const char* to;
        int events;
    };
    // Null and the empty text count as the same text in both directions, so those rows expect no
    // event, while going from null to a real text is a change like any other.
    const SCase cases[] = {{"abc", "abc", 0}, {"abc", "abd", 1}, {nullptr, "", 0}, {"", nullptr, 0}, {nullptr, "a", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.from ? c.from : "null") << " -> " << (c.to ? c.to : "null"));
        CNullableString from(c.from);
        // Both sources are declared before the viewer and so are destroyed after it, which keeps
        // the connected one alive for as long as the viewer may refer to it.
        CNullableString to(c.to);
        CStringViewer viewer(from);
        CEventCounter changed(viewer.GetValueChangedEvent());
        viewer.Connect(&to);
        EXPECT_EQ(changed.count, c.events);
        // The count must stay where the first Connect left it: 1 for "abc" to "abd", not 2.
        viewer.Connect(&to); // the same source again
        EXPECT_EQ(changed.count, c.events);
    }
}

TEST(StringViewer, LeavesTheOldSourceAfterConnect) {
    CCaptureString first;
    CCaptureString second;
    CStringViewer viewer(first);
    CEventCounter changed(viewer.GetValueChangedEvent());
    // Both strings still hold their initial text, so Connect has no difference to announce and the
    // zero below covers the switch as well as the write to the old source.
    viewer.Connect(&second);
    first.SetValue("old");
    EXPECT_EQ(changed.count, 0);
    second.SetValue("new");
    EXPECT_EQ(changed.count, 1);
    viewer.Connect(static_cast<IConstStringObject*>(nullptr)); // ignored
    EXPECT_STREQ(viewer.GetValue(), "new");
}

TEST(StringViewer, DoesNotMirrorTheSourcesCaptures) {
    CCaptureString source;
    CStringViewer viewer(source);
    // The control is checked too because captures pass in one direction only: it forwards its own
    // gestures to the source but does not take up those begun there.
    CStringControl control(source);
    source.BeginCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    EXPECT_FALSE(control.IsCapturing());
    source.EndCapture();
}

TEST(StringControl, WritesThroughToTheSource) {
    CCaptureString source;
    source.SetValue("same");
    CStringControl control(source);
    CEventCounter changed(control.GetValueChangedEvent());
    control.SetValue("same");
    EXPECT_EQ(changed.count, 0);
    // The event is counted on the control and the text is read from the source, so one write is
    // checked at both ends.
    control.SetValue("other");
    EXPECT_EQ(changed.count, 1);
    EXPECT_STREQ(source.GetValue(), "other");
}

TEST(StringControl, ForwardsOneBeginAndOneEndPerGesture) {
    CCaptureString source;
    CStringControl control(source);
    CEventCounter sourceBegun(source.GetBeginCaptureEvent());
    CEventCounter sourceEnded(source.GetEndCaptureEvent());
    CEventCounter begun(control.GetBeginCaptureEvent());
    control.BeginCapture();
    // The repeated begin stops at the control: neither its own event nor the source's is raised a
    // second time.
    control.BeginCapture();
    EXPECT_TRUE(control.IsCapturing());
    EXPECT_TRUE(source.IsCapturing());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(sourceBegun.count, 1);
    control.EndCapture();
    // The first end already closed the gesture, since begins are not counted, so this one has
    // nothing left to forward.
    control.EndCapture();
    EXPECT_EQ(sourceEnded.count, 1);
    EXPECT_FALSE(source.IsCapturing());
}

TEST(StringControl, ConnectMovesTheWrites) {
    CCaptureString first;
    CCaptureString second;
    CStringControl control(first);
    control.Connect(&second);
    control.SetValue("to second");
    EXPECT_STREQ(second.GetValue(), "to second");
    EXPECT_STREQ(first.GetValue(), "");
}

TEST(StringControl, DestroyedMidGestureEndsTheSourcesCaptureSilently) {
    CCaptureString source;
    // Held by pointer so that the test can destroy the control in the middle of a gesture while
    // the source lives on to be examined.
    auto control = std::make_unique<CStringControl>(source);
    OrvikTest::SCallCounter ownEnded; // outlives the control's event: never taken off it
    control->GetEndCaptureEvent().AddListener(&ownEnded);
    control->BeginCapture();
    // Destruction has to release the source, which would otherwise stay in a capture that nobody
    // ends, yet it must not raise the control's own end event.
    control.reset();
    EXPECT_FALSE(source.IsCapturing());
    EXPECT_EQ(ownEnded.count, 0);

    // Outside its own gesture it leaves another party's capture alone.
    control = std::make_unique<CStringControl>(source);
    source.BeginCapture();
    // The source reports a capture here just as it did in the first half, so its state alone
    // cannot decide what the destructor does; what counts is whether this control began the
    // gesture.
    control.reset();
    EXPECT_TRUE(source.IsCapturing());
}
