// Tests of param descriptions: texts, bounds, formatter ownership and the info-changed event.
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Orvik::DataModel::Objects::CEnumToText;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CParamValueToText;
using Orvik::DataModel::Objects::IParamInfo;
using OrvikTest::CEventCounter;
using OrvikTest::FormatWith;

namespace {
constexpr float kInfoNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(ParamInfo, TheDefaultFormatterFollowsTheType) {
    struct SCase {
        int type;
        const char* expected;
    };
    // Types 2 and 4 print two decimals. The others, the out-of-range -1 included, print none, so
    // 3.6 is rounded to "4".
    const SCase cases[] = {{0, "4"}, {1, "4"}, {2, "3.60"}, {3, "4"}, {4, "3.60"}, {-1, "4"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        const CParamInfo info(c.type, 0.0f, 10.0f, 0.0f, "p", "", "");
        EXPECT_EQ(FormatWith(info.GetValueToText(), 3.6f), c.expected);
    }
}

// A null text and an empty one are different states. Null given to the constructor is handed back
// as null, while a default-constructed description has an empty name, type 2 and both bounds at 0.
TEST(ParamInfo, KeepsNullTextsAsNull) {
    const CParamInfo unnamed(2, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr);
    EXPECT_EQ(unnamed.GetName(), nullptr);
    EXPECT_EQ(unnamed.GetUnit(), nullptr);
    EXPECT_EQ(unnamed.GetComment(), nullptr);
    const CParamInfo blank;
    EXPECT_STREQ(blank.GetName(), "");
    EXPECT_EQ(blank.GetType(), 2);
    EXPECT_EQ(blank.GetMin(), 0.0f);
    EXPECT_EQ(blank.GetMax(), 0.0f);
}

TEST(ParamInfo, TextSettersAlwaysAnnounceAndStoreDoesNot) {
    CParamInfo info;
    CEventCounter counter(info.GetInfoChangedEvent());
    info.SetUnit("dB");
    // The repeated unit counts too, since text setters do not compare with the old text. That
    // makes four events: two for the unit, one for the name and one for the comment.
    info.SetUnit("dB");
    info.SetName(nullptr);
    info.SetComment("c");
    EXPECT_EQ(counter.count, 4);
    EXPECT_EQ(info.GetName(), nullptr);
    // The Store functions change the text without an event, so a listener does not learn of it
    // from them. Null is stored as null here as well.
    info.StoreName("n");
    info.StoreUnit(nullptr);
    info.StoreComment("d");
    EXPECT_EQ(counter.count, 4);
    EXPECT_STREQ(info.GetName(), "n");
    EXPECT_EQ(info.GetUnit(), nullptr);
}

TEST(ParamInfo, NumberSettersAnnounceChangesAndNeverStoreNaN) {
    CParamInfo info(2, 0.0f, 10.0f, 5.0f);
    CEventCounter counter(info.GetInfoChangedEvent());
    // None of these four calls may fire: the minimum and the type are already set to these values,
    // and NaN is dropped, which leaves 10 and 5 in place.
    info.SetMin(0.0f);
    info.SetMax(kInfoNaN);
    info.SetDefault(kInfoNaN);
    info.SetType(2);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(info.GetMax(), 10.0f);
    EXPECT_EQ(info.GetDefault(), 5.0f);
    // Each of these is a real change and fires once.
    info.SetMin(-1.0f);
    info.SetMax(20.0f);
    info.SetDefault(1.0f);
    info.SetType(1);
    EXPECT_EQ(counter.count, 4);
    EXPECT_EQ(info.GetMin(), -1.0f);
    EXPECT_EQ(info.GetType(), 1);
}

TEST(ParamInfo, ANumberReplacesAStoredNaNOnce) {
    // The setters refuse NaN, so the constructor is used to get it in. This is the state in which
    // a plain "is it different" test misleads, because NaN differs even from itself.
    CParamInfo info(2, kInfoNaN, kInfoNaN, kInfoNaN);
    CEventCounter counter(info.GetInfoChangedEvent());
    // NaN over NaN is no change and stays silent.
    info.SetMin(kInfoNaN);
    EXPECT_EQ(counter.count, 0);
    info.SetMin(1.0f);
    info.SetMax(2.0f);
    info.SetDefault(1.5f);
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(info.GetMin(), 1.0f);
    EXPECT_EQ(info.GetMax(), 2.0f);
    EXPECT_EQ(info.GetDefault(), 1.5f);
    // Once a number has replaced the NaN, the usual rule is back: the same value again fires
    // nothing.
    info.SetMin(1.0f);
    EXPECT_EQ(counter.count, 3);
}

TEST(ParamInfo, CopyFromTakesEverythingWithOneEventAndClonesTheFormatter) {
    // The names start at -2, so the value 0 is the third entry, "c". The NaN default checks that a
    // copy takes even what SetDefault would refuse.
    CParamInfo source(1, -2.0f, 2.0f, kInfoNaN, "Mode", "steps", "comment", new CEnumToText("a;b;c;d;e", -2));
    CParamInfo target;
    CEventCounter counter(target.GetInfoChangedEvent());
    // Listeners see one event for the whole copy, not one for each field.
    target.CopyFrom(source);
    EXPECT_EQ(counter.count, 1);
    EXPECT_STREQ(target.GetName(), "Mode");
    EXPECT_STREQ(target.GetUnit(), "steps");
    EXPECT_STREQ(target.GetComment(), "comment");
    EXPECT_EQ(target.GetType(), 1);
    EXPECT_EQ(target.GetMin(), -2.0f);
    EXPECT_EQ(target.GetMax(), 2.0f);
    EXPECT_TRUE(std::isnan(target.GetDefault()));
    // Different addresses show that the formatter was cloned. If it were shared, it would be tied
    // to the lifetime of both descriptions.
    EXPECT_NE(&target.GetValueToText(), &source.GetValueToText());
    EXPECT_EQ(FormatWith(target.GetValueToText(), 0.0f), "c");
    target.SetDefault(0.0f); // the copied NaN gives way
    EXPECT_EQ(counter.count, 2);
    // Copying onto itself must not release the texts or the formatter before they have been read.
    target.CopyFrom(target);
    EXPECT_STREQ(target.GetName(), "Mode");
    EXPECT_EQ(FormatWith(target.GetValueToText(), 0.0f), "c");
}

TEST(ParamInfo, CopiesAreIndependent) {
    CParamInfo source(2, 0.0f, 1.0f, 0.5f, "a", "u", nullptr);
    const CParamInfo copy(source);
    // The cast selects the constructor that takes the interface. Without it this line would test
    // the ordinary copy constructor a second time.
    const CParamInfo fromInterface(static_cast<const Orvik::DataModel::Objects::IConstParamInfo&>(source));
    // Renaming the source after the copies were made shows that they hold their own text: both
    // still answer "a".
    source.SetName("b");
    for (const CParamInfo* info : {&copy, &fromInterface}) {
        EXPECT_STREQ(info->GetName(), "a");
        EXPECT_STREQ(info->GetUnit(), "u");
        EXPECT_EQ(info->GetComment(), nullptr);
        EXPECT_EQ(info->GetDefault(), 0.5f);
        EXPECT_NE(&info->GetValueToText(), &source.GetValueToText());
    }
}

TEST(ParamInfo, SetValueToTextDeletesOnlyAnOwnedFormatter) {
    CParamValueToText borrowed("%.3f", "{value}");
    {
        CParamInfo info;
        CEventCounter counter(info.GetInfoChangedEvent());
        IParamInfo& writable = info;
        // The flag false means that the description only borrows the formatter. It must then
        // outlive its use there, which is why it is declared outside the block.
        writable.SetValueToText(&borrowed, false);
        EXPECT_EQ(&info.GetValueToText(), &borrowed);
        // This replaces the borrowed formatter, which must not be deleted, by one that the
        // description owns and has to delete itself. Each of the two calls fires one event.
        writable.SetValueToText(new CParamValueToText("%.1f", "{value}"), true);
        EXPECT_EQ(FormatWith(info.GetValueToText(), 1.0f), "1.0");
        EXPECT_EQ(counter.count, 2);
    }
    EXPECT_EQ(FormatWith(borrowed, 1.0f), "1.000"); // still alive after the description went
}
