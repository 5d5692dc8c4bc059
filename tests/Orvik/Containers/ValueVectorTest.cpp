// Tests of the string value vector behind the output strings of filters.
#include "Orvik/Containers/ValueVector.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvik::Containers;

using CTextVector = TValueVector<const char*, Orvik::Core::CCharString>;

TEST(ValueVector, StartsWithEmptyTextsNeverNull) {
    const CTextVector texts(2);
    ASSERT_EQ(texts.GetCount(), 2);
    // This entry was never set, yet it reads as a real text, so code that uses these vectors can
    // read an unset entry without a null check.
    ASSERT_NE(texts.GetValue(1), nullptr);
    EXPECT_STREQ(texts.GetValue(1), "");
}

TEST(ValueVector, SetValueKeepsACopyAndNullGivesTheEmptyText) {
    CTextVector texts(2);
    char buffer[] = "peak";
    texts.SetValue(0, buffer);
    // "gone" is as long as "peak", so it fits the buffer. An entry that kept the pointer would now
    // read "gone".
    std::strcpy(buffer, "gone");
    EXPECT_STREQ(texts.GetValue(0), "peak");
    texts.SetValue(1, nullptr);
    EXPECT_STREQ(texts.GetValue(1), "");
    // Entry 0 holds "peak" at this point, so null must clear an existing text and not leave it in
    // place.
    texts.SetValue(0, nullptr);
    EXPECT_STREQ(texts.GetValue(0), "");
}

TEST(ValueVector, IsSeenThroughTheValueVectorInterfaces) {
    CTextVector texts(1);
    IValueVector<const char*>& writable = texts;
    writable.SetValue(0, "out");
    const IConstValueVector<const char*>& readable = texts;
    EXPECT_EQ(readable.GetCount(), 1);
    EXPECT_STREQ(readable.GetValue(0), "out");
}
