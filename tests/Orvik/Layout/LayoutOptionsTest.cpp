// Tests of the per-child layout options: start values, copies without listeners, and setters that
// notify only on a change (positions: also on their first call).
#include "Orvik/Layout/LayoutOptions.h"

#include "Orvik/Core/Command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Orvik::Layout::CLayoutOptions;
namespace Align = Orvik::Core::Align;

// Checks the options that a group keeps for each child, with a counting listener attached to their
// changed event. The tests compare that count before and after setter calls, so the listener has
// to be attached before the first call that matters. They cover the start values, independence of
// a copy from its original, and the rule that an unchanged value stays silent. Positions and NaN
// need separate tests, because comparing old and new value is not enough to decide for them.
class COptionsChangeCounter : public Orvik::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Position 0 is a valid position, so only the two flags tell that none is set. A width or height
// of -1 means no fraction, and flex 0 takes no share of free space.
TEST(LayoutOptions, StartsCentredUnpositionedAtNaturalSizeWithoutFlex) {
    const CLayoutOptions options;
    EXPECT_EQ(options.GetHorizontalAlignment(), Align::kHCentre);
    EXPECT_EQ(options.GetVerticalAlignment(), Align::kVCentre);
    EXPECT_EQ(options.GetHorizontalPosition(), 0);
    EXPECT_EQ(options.GetVerticalPosition(), 0);
    EXPECT_FALSE(options.IsHorizontalPositionSet());
    EXPECT_FALSE(options.IsVerticalPositionSet());
    EXPECT_EQ(options.GetWidth(), -1.0f);
    EXPECT_EQ(options.GetHeight(), -1.0f);
    EXPECT_FALSE(options.HasWidthFraction());
    EXPECT_FALSE(options.HasHeightFraction());
    EXPECT_EQ(options.GetFlex(), 0.0f);
}

// Gives each property a value other than its start value, so a member left out of the copy would
// show up.
TEST(LayoutOptions, CopyTakesTheValuesButNotTheListeners) {
    CLayoutOptions original;
    COptionsChangeCounter originalListener;
    original.GetChangedEvent().AddListener(originalListener);
    original.SetHorizontalAlignment(Align::kRight);
    original.SetVerticalAlignment(Align::kTop);
    original.SetHorizontalPosition(12);
    original.SetVerticalPosition(-3);
    original.SetWidth(0.25f);
    original.SetHeight(0.75f);
    original.SetFlex(2.0f);
    // Seven setters, each with a real change and so one notification each; this is the baseline
    // for the checks after the copy.
    ASSERT_EQ(originalListener.count, 7);

    CLayoutOptions copy(original);
    EXPECT_EQ(copy.GetHorizontalAlignment(), Align::kRight);
    EXPECT_EQ(copy.GetVerticalAlignment(), Align::kTop);
    EXPECT_EQ(copy.GetHorizontalPosition(), 12);
    // Negative positions are kept as they are, so no negative number could serve as a mark for an
    // unset one.
    EXPECT_EQ(copy.GetVerticalPosition(), -3);
    EXPECT_TRUE(copy.IsHorizontalPositionSet());
    EXPECT_TRUE(copy.IsVerticalPositionSet());
    EXPECT_EQ(copy.GetWidth(), 0.25f);
    EXPECT_EQ(copy.GetHeight(), 0.75f);
    EXPECT_EQ(copy.GetFlex(), 2.0f);

    // A copy that shared the listeners would raise the original's count to 8 here.
    copy.SetFlex(3.0f);
    EXPECT_EQ(originalListener.count, 7);
    COptionsChangeCounter copyListener;
    copy.GetChangedEvent().AddListener(copyListener);
    // The copy starts without listeners but has a working event of its own.
    copy.SetFlex(4.0f);
    EXPECT_EQ(copyListener.count, 1);
    EXPECT_EQ(originalListener.count, 7);
}

// Each case starts with new options, then sets the start value, another value and that other value
// again. The count must go 0, 1, 1.
TEST(LayoutOptions, SettersNotifyOnlyOnAChange) {
    struct Case {
        const char* name;
        std::function<void(CLayoutOptions&)> setDefault; // the start value again
        std::function<void(CLayoutOptions&)> setOther;
    };
    // The height case uses 0 as its other value: a fraction of 0 differs from -1, which means
    // none. Positions are left out because their first call notifies even with the start value.
    const Case cases[] = {
        {"horizontal alignment", [](CLayoutOptions& o) { o.SetHorizontalAlignment(Align::kHCentre); },
         [](CLayoutOptions& o) { o.SetHorizontalAlignment(Align::kLeft); }},
        {"vertical alignment", [](CLayoutOptions& o) { o.SetVerticalAlignment(Align::kVCentre); },
         [](CLayoutOptions& o) { o.SetVerticalAlignment(Align::kBottom); }},
        {"width", [](CLayoutOptions& o) { o.SetWidth(-1.0f); }, [](CLayoutOptions& o) { o.SetWidth(0.5f); }},
        {"height", [](CLayoutOptions& o) { o.SetHeight(-1.0f); }, [](CLayoutOptions& o) { o.SetHeight(0.0f); }},
        {"flex", [](CLayoutOptions& o) { o.SetFlex(0.0f); }, [](CLayoutOptions& o) { o.SetFlex(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutOptions options;
        COptionsChangeCounter listener;
        options.GetChangedEvent().AddListener(listener);
        c.setDefault(options);
        EXPECT_EQ(listener.count, 0);
        c.setOther(options);
        EXPECT_EQ(listener.count, 1);
        c.setOther(options);
        EXPECT_EQ(listener.count, 1);
    }
}

// The first call turns the position from unset to set, which matters to a layout even at 0, so it
// must notify. After that only a new value counts: 0, 0, 5 gives 1, 1, 2.
TEST(LayoutOptions, FirstPositionCallAlwaysSetsAndNotifies) {
    CLayoutOptions options;
    COptionsChangeCounter listener;
    options.GetChangedEvent().AddListener(listener);

    options.SetHorizontalPosition(0); // equal to the start value, but not yet set
    EXPECT_TRUE(options.IsHorizontalPositionSet());
    EXPECT_EQ(listener.count, 1);
    options.SetHorizontalPosition(0);
    EXPECT_EQ(listener.count, 1);
    options.SetHorizontalPosition(5);
    EXPECT_EQ(options.GetHorizontalPosition(), 5);
    EXPECT_EQ(listener.count, 2);

    // The two axes have separate flags, so setting the horizontal position has left the vertical
    // one unset and its first call notifies again.
    EXPECT_FALSE(options.IsVerticalPositionSet());
    options.SetVerticalPosition(0);
    EXPECT_TRUE(options.IsVerticalPositionSet());
    EXPECT_EQ(listener.count, 3);
    options.SetVerticalPosition(0);
    EXPECT_EQ(listener.count, 3);
}

// NaN compares unequal even to itself, so a plain comparison would see a change on each call and
// relay the group out again and again.
TEST(LayoutOptions, RepeatedNaNFractionNotifiesOnce) {
    CLayoutOptions options;
    COptionsChangeCounter listener;
    options.GetChangedEvent().AddListener(listener);
    options.SetWidth(std::nanf(""));
    options.SetWidth(std::nanf(""));
    options.SetFlex(std::nanf(""));
    options.SetFlex(std::nanf(""));
    // One notification for the width and one for the flex; the repeats add nothing.
    EXPECT_EQ(listener.count, 2);
    EXPECT_FALSE(options.HasWidthFraction()); // NaN is no fraction: the child keeps its natural width
}

} // namespace
