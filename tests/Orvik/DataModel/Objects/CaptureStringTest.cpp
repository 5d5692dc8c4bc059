// Tests of live strings: texts compared by content, never null, and the StoreValue hook.
#include "Orvik/DataModel/Objects/CaptureString.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::DataModel::Objects::CCaptureString;
using Orvik::DataModel::Objects::CConstCaptureString;
using OrvikTest::CEventCounter;

// Live strings are written through SetValue and read back, with a counter on the change event to
// tell real changes from repeated writes. SetValue compares the new text with the stored one, and
// a difference leads to StoreValue, which a subclass can override to alter what is kept. The
// object holds its own copy, so neither the caller's buffer nor a null argument shows through
// GetValue.
TEST(CaptureString, FiresOnlyWhenTheTextChanges) {
    struct SStep {
        const char* written;
        const char* stored;
        bool fires;
    };
    // The rows build on each other, starting from an empty text. Null therefore changes nothing in
    // the first row but clears "a" and fires in the fifth.
    const SStep steps[] = {{nullptr, "", false}, {"", "", false},     {"a", "a", true},
                           {"a", "a", false},    {nullptr, "", true}, {"b", "b", true}};
    CCaptureString text;
    CEventCounter counter(text.GetValueChangedEvent());
    int expected = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.written != nullptr ? step.written : "(null)");
        text.SetValue(step.written);
        expected += step.fires ? 1 : 0;
        EXPECT_EQ(counter.count, expected);
        ASSERT_NE(text.GetValue(), nullptr);
        EXPECT_STREQ(text.GetValue(), step.stored);
    }
}

TEST(CaptureString, KeepsItsOwnCopyAndTakesAPartOfItself) {
    char buffer[] = "first";
    CCaptureString text;
    text.SetValue(buffer);
    buffer[0] = 'X';
    EXPECT_STREQ(text.GetValue(), "first");
    // The argument points into the string's own storage, so the new text must be copied before the
    // old one is released or overwritten. Skipping two characters of "first" leaves "rst".
    text.SetValue(text.GetValue() + 2);
    EXPECT_STREQ(text.GetValue(), "rst");
    const CConstCaptureString fixed(nullptr);
    EXPECT_STREQ(fixed.GetValue(), "");
    EXPECT_STREQ(CConstCaptureString("x").GetValue(), "x");
}

TEST(CaptureString, NewTextsGoThroughStoreValue) {
    class CUpperString : public CCaptureString {
    public:
        void StoreValue(const char* text) override {
            // Building a std::string from a null pointer is undefined, so null becomes an empty
            // text here.
            std::string upper = text != nullptr ? text : "";
            for (char& c : upper)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            ++stores;
            CCaptureString::StoreValue(upper.c_str());
        }
        int stores = 0;
    };
    CUpperString text;
    text.SetValue("abc");
    // The comparison is with the stored "ABC", not with the "abc" last passed in, so StoreValue is
    // not reached again and stores stays 1.
    text.SetValue("ABC"); // the stored text: no change
    EXPECT_STREQ(text.GetValue(), "ABC");
    EXPECT_EQ(text.stores, 1);
}
