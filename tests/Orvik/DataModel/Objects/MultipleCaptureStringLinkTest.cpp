// Tests of the multiple string link and of the plain string and curve links.
#include "Orvik/DataModel/Objects/MultipleCaptureStringLink.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureCurveLink.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/CaptureStringLink.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvik::DataModel::Objects;
using OrvikTest::CEventCounter;

// The joining link concatenates the texts of its sources in the order they were added, with a
// separator between neighbours, and writes the result to every destination. It runs when enabled,
// when a source changes and when the separator really changes. A destination may also be a source,
// and then each run takes in its earlier output. The last two tests cover the links with one
// source, where the destination must end up with its own copy of the text or function.
TEST(MultipleCaptureStringLink, JoinsTheSourcesWithTheSeparator) {
    struct SCase {
        std::vector<const char*> texts;
        const char* expected;
    };
    // Empty texts keep their place: two empty sources still give one separator. With no sources
    // the result is an empty text.
    const SCase cases[] = {
        {{"a", "", "c"}, "a, , c"},
        {{"a"}, "a"},
        {{}, ""},
        {{"", ""}, ", "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // Held by pointer so that the addresses given to the link stay valid when the vector
        // grows. Declared before the link, the sources also outlive it.
        std::vector<std::unique_ptr<CCaptureString>> sources;
        CCaptureString destination;
        // A text that no case expects, so even the empty result proves that a write took place.
        destination.SetValue("old");
        CMultipleCaptureStringLink link;
        link.SetSeparator(", ");
        for (const char* text : c.texts) {
            sources.push_back(std::make_unique<CCaptureString>());
            sources.back()->SetValue(text);
            link.AddSource(sources.back().get());
        }
        link.AddObject(&destination);
        link.SetEnabled(true);
        EXPECT_STREQ(destination.GetValue(), c.expected);
    }
}

TEST(MultipleCaptureStringLink, ASourceChangeRewritesEveryDestinationAndTheSameSeparatorWritesNothing) {
    CCaptureString first;
    CCaptureString second;
    first.SetValue("x");
    second.SetValue("y");
    CMultipleCaptureStringLink link;
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddObject(&second); // a destination that is also a source receives the joined text
    link.SetSeparator("-");
    link.SetEnabled(true);
    EXPECT_STREQ(second.GetValue(), "x-y");
    first.SetValue("z");
    // The second source still holds "x-y" when the texts are joined, so "z" goes in front of it.
    // The link's own write to that source does not start another round, or the text would keep
    // growing.
    EXPECT_STREQ(second.GetValue(), "z-x-y");
    CEventCounter changed(second.GetValueChangedEvent());
    // Another run would be visible, since the text would grow to "z-z-x-y".
    link.SetSeparator("-");
    // Null acts as an empty separator and differs from "-", so the link runs once: "z" and "z-x-y"
    // give "zz-x-y".
    link.SetSeparator(nullptr);
    EXPECT_STREQ(second.GetValue(), "zz-x-y");
    // Equal to the null separator already in place, so the count stays at 1.
    link.SetSeparator("");
    EXPECT_EQ(changed.count, 1);
}

TEST(CaptureStringLink, CopiesTheTextIntoTheDestinationsOwnStorage) {
    CCaptureString source;
    CCaptureString destination;
    source.SetValue("left");
    CCaptureStringLink link;
    link.Connect(&source);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    EXPECT_STREQ(destination.GetValue(), "left");
    // Different addresses show that the destination does not share the source's buffer, which the
    // source is free to replace on its next write.
    EXPECT_NE(destination.GetValue(), source.GetValue());
    source.SetValue("right");
    EXPECT_STREQ(destination.GetValue(), "right");
}

TEST(CaptureCurveLink, CopiesTheFunctionIntoTheDestination) {
    CCaptureCurve source;
    CCaptureCurve destination;
    source.SetValue(Orvik::Math::GetSquareFunction());
    CCaptureCurveLink link;
    link.Connect(&source);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    // The square gives 9 at 3, whereas a curve that was never written would give 3.
    EXPECT_FLOAT_EQ(destination.GetValue().GetValue(3.0f), 9.0f);
    EXPECT_NE(&destination.GetValue(), &source.GetValue());
}
