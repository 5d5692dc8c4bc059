// Tests of the captured text: every write fires, the text is never null, captures as for the
// capture objects.
#include "Orvik/DataModel/CaptureText.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

using Orvik::DataModel::CCaptureText;
using OrvikTest::CEventCounter;

TEST(CaptureText, FiresOnEveryWriteAndNeverReadsNull) {
    CCaptureText text("label");
    EXPECT_STREQ(text.GetValue(), "label");
    CEventCounter counter(text.GetValueChangedEvent());
    // Rewriting the text already held still notifies: this write, the null one and the last write
    // of "" make the 3 expected below.
    text.SetValue("label");
    text.SetValue(nullptr);
    ASSERT_NE(text.GetValue(), nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    text.SetValue("");
    EXPECT_EQ(counter.count, 3);
    EXPECT_STREQ(CCaptureText(nullptr).GetValue(), "");
}

TEST(CaptureText, KeepsItsOwnCopyAndTakesAPartOfItself) {
    char buffer[] = "abc";
    CCaptureText text(buffer);
    // Writes to the caller's buffer after construction must not show; a kept pointer would read
    // "xbc".
    buffer[0] = 'x';
    EXPECT_STREQ(text.GetValue(), "abc");
    // The argument points into the text's own storage, so the new text must be taken before the
    // old one is released or overwritten.
    text.SetValue(text.GetValue() + 1);
    EXPECT_STREQ(text.GetValue(), "bc");
}

TEST(CaptureText, CapturesAreNotNested) {
    CCaptureText text;
    bool seen = true;
    CEventCounter begins(text.GetBeginCaptureEvent());
    // The flag starts true and is sampled inside the end event, so it turns false only if the
    // capture state is cleared before listeners run.
    CEventCounter ends(text.GetEndCaptureEvent(), [&] { seen = text.IsCapturing(); });
    text.EndCapture();
    text.BeginCapture();
    text.BeginCapture();
    text.EndCapture();
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    EXPECT_FALSE(seen);
}
