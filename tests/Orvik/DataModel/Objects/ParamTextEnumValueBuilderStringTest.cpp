// Tests of the enumeration builder string: the names of a param's enumeration rebuilt from text.
#include "Orvik/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureStringLink.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::DataModel::Objects;
using OrvikTest::FormatWith;

TEST(ParamTextEnumValueBuilderString, NamesTheValuesFromTheRoundedMinimum) {
    struct SCase {
        float min;
        float value;
        const char* expected;
    };
    // A name's index is the value minus the rounded minimum. With a minimum of 1, the value 3
    // gives index 2, "High", and 4 gives index 3, past the last name. The fractional rows tell
    // rounding from truncation: 0.6 becomes 1, so the value 1 is "Low", while a truncated 0 would
    // make it "Mid".
    const SCase cases[] = {
        {1, 1, "Low"},      {1, 2, "Mid"},   {1, 3, "High"},  {1, 4, "Out Of Bounds"},  {1, 0, "Out Of Bounds"},
        {-2, -2, "Low"},    {-2, -1, "Mid"}, {-2, 0, "High"}, {-2, 1, "Out Of Bounds"}, {0.6f, 1, "Low"},
        {-0.6f, -1, "Low"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " value " << c.value);
        CParamInfo description(1, c.min, 10.0f);
        // The builder works on the description through this pointer, so the description is
        // declared first and destroyed last.
        CParamTextEnumValueBuilderString builder(&description);
        builder.SetValue("Low;Mid;High");
        EXPECT_STREQ(builder.GetValue(), "Low;Mid;High");
        EXPECT_EQ(FormatWith(description.GetValueToText(), c.value), c.expected);
    }
}

TEST(ParamTextEnumValueBuilderString, TheDescriptionKeepsItsNamesAfterTheBuilderIsDestroyed) {
    CParamInfo description(1, 0.0f, 2.0f);
    OrvikTest::CEventCounter infoChanged(description.GetInfoChangedEvent());
    {
        // The block destroys the builder before the checks, so the names can only come from what
        // the description itself holds.
        auto builder = std::make_unique<CParamTextEnumValueBuilderString>(&description);
        builder->SetValue("Stereo;Mono;Mid-Side");
        builder->SetValue("Stereo;Mono;Mid-Side"); // the same text is no change
    }
    EXPECT_EQ(infoChanged.count, 1);
    EXPECT_EQ(FormatWith(description.GetValueToText(), 2.0f), "Mid-Side");
}

TEST(ParamTextEnumValueBuilderString, AStringLinkRenamesTheEntriesAtRunTime) {
    CParamInfo description(1, 0.0f, 1.0f);
    CParamTextEnumValueBuilderString builder(&description);
    builder.SetValue("Off;On");
    Orvik::DataModel::Objects::CCaptureString names;
    // The text is set before the link exists and never changes afterwards. The link must therefore
    // pass on the current text when it is set up, and not wait for the next change event.
    names.SetValue("Aus;An");
    CCaptureStringLink link;
    link.Connect(&names);
    link.ConnectDestination(&builder);
    link.SetEnabled(true);
    EXPECT_EQ(FormatWith(description.GetValueToText(), 1.0f), "An");
}
