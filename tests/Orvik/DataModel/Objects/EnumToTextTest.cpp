// Tests of the enumeration formatter.
#include "Orvik/DataModel/Objects/EnumToText.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using Orvik::DataModel::Objects::CEnumToText;
using OrvikTest::FormatWith;

// The formatter turns a float into a name from a list separated by semicolons. The value is
// rounded to an integer, the first enum value is subtracted, and the result is the index into the
// names; an index outside the list gives a fixed out-of-bounds text. The tests follow these steps
// with values at the edges of rounding, of the list and of the integer range, and then check
// replacing the list, cloning and a very long list.
TEST(EnumToText, ShowsTheNameOfTheValueRoundedHalfAwayFromZero) {
    struct SCase {
        float value;
        const char* expected;
    };
    // Halves move away from zero, so 0.5 becomes 1 and 1.5 becomes 2, while 2.49 stays 2. -0.4
    // still rounds to 0 but -0.7 becomes -1, before the first name. NaN, the infinities and plus
    // or minus 3e9 have no int equivalent, and converting them would be undefined, so they need a
    // check before the conversion. 2147483520 does fit a 32-bit int and is simply far past the
    // last name.
    const SCase cases[] = {
        {0.4f, "Stereo"},
        {1.5f, "Mid-Side"},
        {2.6f, "Out Of Bounds"},
        {-0.4f, "Stereo"},
        {-0.7f, "Out Of Bounds"},
        {-1.6f, "Out Of Bounds"},
        {0.5f, "Mono"},
        {2.49f, "Mid-Side"},
        {std::numeric_limits<float>::quiet_NaN(), "Out Of Bounds"},
        {std::numeric_limits<float>::infinity(), "Out Of Bounds"},
        {-std::numeric_limits<float>::infinity(), "Out Of Bounds"},
        {3e9f, "Out Of Bounds"},
        {-3e9f, "Out Of Bounds"},
        {2147483520.0f, "Out Of Bounds"},
    };
    const CEnumToText formatter("Stereo;Mono;Mid-Side", 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatWith(formatter, c.value), c.expected);
    }
}

TEST(EnumToText, NamesANegativeRangeFromItsFirstValue) {
    const CEnumToText formatter("Low;Mid;High", -2);
    const char* const expected[] = {"Low", "Mid", "High"};
    for (int value = -2; value <= 0; ++value) {
        SCOPED_TRACE(value);
        // With -2 as first value, the index is value + 2: -2 gives 0 and 0 gives 2.
        EXPECT_EQ(FormatWith(formatter, static_cast<float>(value)), expected[value + 2]);
    }
    // -1.6 rounds to -2, the first value. -2.6 rounds to -3, which would be index -1.
    EXPECT_EQ(FormatWith(formatter, -1.6f), "Low");
    EXPECT_EQ(FormatWith(formatter, -2.6f), "Out Of Bounds");
    // A first value far from the rounded value does not overflow the index.
    EXPECT_EQ(FormatWith(CEnumToText("a", std::numeric_limits<int>::min()), 2e9f), "Out Of Bounds");
    // The opposite extreme: -2e9 less the largest int is about -4.1e9, which a 32-bit int cannot
    // hold.
    EXPECT_EQ(FormatWith(CEnumToText("a", std::numeric_limits<int>::max()), -2e9f), "Out Of Bounds");
}

TEST(EnumToText, SplitsNamesAtEverySeparator) {
    struct SCase {
        const char* values;
        std::vector<std::string> names;
    };
    // Each separator adds a name, so three of them in "a;;b;" make four names, two of them empty.
    // An empty or null list has no names at all, not one empty name.
    const SCase cases[] = {
        {"a;;b;", {"a", "", "b", ""}}, {";a", {"", "a"}}, {"one", {"one"}}, {";", {"", ""}}, {"", {}}, {nullptr, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.values != nullptr ? c.values : "(null)");
        const CEnumToText formatter(c.values, 0);
        ASSERT_EQ(formatter.GetNamesCount(), static_cast<int>(c.names.size()));
        for (int i = 0; i < formatter.GetNamesCount(); ++i)
            EXPECT_EQ(formatter.GetName(i), c.names[static_cast<std::size_t>(i)]);
    }
}

TEST(EnumToText, ReplacesItsNamesAndFirstValue) {
    CEnumToText formatter("a;b;c", 0);
    formatter.SetEnumValues("x;y", 5);
    EXPECT_EQ(formatter.GetNamesCount(), 2);
    // 6 - 5 is index 1, "y". The 0 below was valid with the old first value and is now five places
    // before the list.
    EXPECT_EQ(FormatWith(formatter, 6.0f), "y");
    EXPECT_EQ(FormatWith(formatter, 0.0f), "Out Of Bounds");
}

TEST(EnumToText, ACloneHasTheNamesAndFirstValue) {
    CEnumToText formatter("a;b", 1);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<Orvik::DataModel::Objects::IParamValueToText> clone(formatter.Clone());
    formatter.SetEnumValues("z", 0);
    // 2 - 1 is index 1 in the clone's own list, which the later change to the original does not
    // touch.
    EXPECT_EQ(FormatWith(*clone, 2.0f), "b");
}

TEST(EnumToText, ALongListKeepsEveryNameInPlace) {
    std::string values = "n0";
    for (int index = 1; index < 100000; ++index)
        values += ";n" + std::to_string(index);
    CEnumToText formatter(values.c_str(), 0);
    EXPECT_EQ(formatter.GetNamesCount(), 100000);
    for (int index : {0, 1, 4711, 99999})
        EXPECT_EQ(FormatWith(formatter, static_cast<float>(index)), "n" + std::to_string(index));
    formatter.SetEnumValues(";;", 0);
    EXPECT_EQ(formatter.GetNamesCount(), 3);
    // Two separators leave three empty names, so index 2 gives an empty text and not the
    // out-of-bounds one, and nothing of the long list remains.
    EXPECT_EQ(FormatWith(formatter, 2.0f), "");
}
