// Tests of the writable value wrapper: writing floats to properties of every type, members of
// virtual bases, its own value-changed event, the three kinds of gesture, Disconnect, and the
// instances over descriptions, enable states, values, params and param controls.
#include "Orvik/DataModel/PropertyValue.h"

#include "Orvik/Core/Enable.h"
#include "Orvik/Core/Value.h"
#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/PropertyValueTarget.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using Orvik::Core::CEventProvider;
using Orvik::DataModel::TCaptureValueWrapper;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using OrvikTest::CDoublingPropertyHolder;
using OrvikTest::CFiredList;
using OrvikTest::CPropertyHolder;
using OrvikTest::CWrapperEventRecord;
using OrvikTest::IPropertyCounted;
using OrvikTest::IPropertyHolder;

namespace {

// Each test puts a wrapper over a target built on the spot, drives it through SetValue,
// BeginCapture and EndCapture, and then checks two things: what reached the target and what the
// wrapper's events fired. The target is passed with pointers to its getter, setter and gesture
// members, and optionally with its own events. Which of these are null decides whether the wrapper
// raises an event itself or passes on the target's. The event log registers with the wrapper on
// construction and leaves on destruction, so it is declared after the wrapper and dies first.
constexpr float kWritableInfinity = std::numeric_limits<float>::infinity();
constexpr float kWritableNaN = std::numeric_limits<float>::quiet_NaN();

// The getter and setter types are separate parameters because a property may be read as one type
// and written as another, as the shade is: read as an enumeration, written as an int.
template <class Target, class GetT, class SetT>
using TWritableParam = TCaptureValueWrapper<Target, IConstParamInfo, CParamInfo, GetT, SetT, CEventProvider>;
template <class GetT, class SetT> using THolderWritable = TWritableParam<IPropertyHolder, GetT, SetT>;

// Counts how often the holder's count setter is reached, through whichever override.
struct SCountWrapper {
    // Both member pointers belong to the virtual base IPropertyCounted. C++ has no conversion from
    // a pointer to a member of a virtual base to one of the derived class, so the wrapper has to
    // accept them with their own class type.
    explicit SCountWrapper(CPropertyHolder& holder)
        : wrapper(&holder, &IPropertyCounted::GetCount, &IPropertyCounted::SetCount, nullptr, nullptr) {}
    THolderWritable<int, int> wrapper;
};

} // namespace

// A plain comparison with zero would turn NaN into true, since NaN compares unequal to everything;
// the expected result is false.
TEST(PropertyValue, WritesBoolAsTrueForEveryValueButZeroAndNaN) {
    struct SCase {
        float value;
        bool expected;
    };
    // 1e-45f rounds to the smallest positive subnormal float, so a test against a small tolerance
    // instead of exact zero would fail here. Minus zero compares equal to zero and has to give
    // false.
    const SCase cases[] = {
        {0.5f, true},  {-1.0f, true},  {kWritableInfinity, true}, {-kWritableInfinity, true}, {1e-45f, true},
        {0.0f, false}, {-0.0f, false}, {kWritableNaN, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        CPropertyHolder holder;
        // Starting from the opposite state makes a write that never arrives fail, whichever result
        // is expected.
        holder.on = !c.expected;
        THolderWritable<bool, bool> wrapper(&holder, &IPropertyHolder::IsOn, &IPropertyHolder::SetOn, nullptr, nullptr);
        wrapper.SetValue(c.value);
        EXPECT_EQ(holder.on, c.expected);
    }
}

// Converting a float outside the range of int is undefined in C++, so the limits and NaN have to
// be handled before the cast. The table goes through an int property and an enumeration written as
// int, and both must agree.
TEST(PropertyValue, WritesIntsAndEnumerationsTruncatedAndSaturatedWithoutClamping) {
    struct SCase {
        float value;
        int expected;
    };
    // Truncation is towards zero: -1.5 gives -1 where rounding down would give -2. Floats just
    // below 2^31 are 128 apart, so 2147483520 is the largest one that still fits an int.
    // 2147483648 is INT_MAX + 1 and saturates. -2147483904 is the first float below INT_MIN.
    const SCase cases[] = {
        {1.99f, 1},
        {2.7f, 2},
        {-0.7f, 0},
        {-0.99f, 0},
        {-1.5f, -1},
        {-2.5f, -2},
        {5.0f, 5}, // outside the description's range 0 to 1: not clamped
        {2147483520.0f, 2147483520},
        {2147483648.0f, INT_MAX},
        {-2147483904.0f, INT_MIN},
        {kWritableInfinity, INT_MAX},
        {-kWritableInfinity, INT_MIN},
        {kWritableNaN, 0},
    };
    const CParamInfo unitRange(Orvik::DataModel::Objects::kParamTypeInteger, 0.0f, 1.0f, 0.0f);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        CPropertyHolder holder;
        SCountWrapper count(holder);
        // The description now says 0 to 1, yet a write of 5 must arrive as 5: the range describes
        // the value and does not limit what SetValue passes on.
        count.wrapper.GetWritableInfo().CopyFrom(unitRange);
        count.wrapper.SetValue(c.value);
        EXPECT_EQ(holder.count, c.expected);

        // The setter stores its int in shadeWritten and leaves shade as it is, so the raw number
        // can be checked even when no enumerator has that value.
        THolderWritable<OrvikTest::EPropertyShade, int> shade(&holder, &IPropertyHolder::GetShade,
                                                              &IPropertyHolder::SetShade, nullptr, nullptr);
        shade.GetWritableInfo().CopyFrom(unitRange);
        shade.SetValue(c.value);
        EXPECT_EQ(holder.shadeWritten, c.expected);
    }
}

TEST(PropertyValue, WritesFloatsUnchangedAndDoublesWidenedExactly) {
    const float values[] = {0.1f, -3.25e-20f, 1e38f, -0.0f, kWritableInfinity};
    for (float value : values) {
        SCOPED_TRACE(value);
        CPropertyHolder holder;
        holder.level = 1.0f; // the holder takes no write equal to its level, and -0 equals 0
        THolderWritable<float, float> level(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                            nullptr);
        THolderWritable<double, double> ratio(&holder, &IPropertyHolder::GetRatio, &IPropertyHolder::SetRatio, nullptr,
                                              nullptr);
        level.SetValue(value);
        ratio.SetValue(value);
        EXPECT_EQ(holder.level, value);
        // Plus and minus zero compare equal, so the check above cannot tell them apart; the sign
        // bit shows that -0 arrived as -0.
        EXPECT_EQ(std::signbit(holder.level), std::signbit(value));
        // A double holds every float value exactly, so the comparison needs no tolerance, and
        // reading back through the wrapper must return the same float.
        EXPECT_EQ(holder.ratio, static_cast<double>(value));
        EXPECT_EQ(ratio.GetValue(), value);
    }
    // NaN is unequal to itself, so it cannot go through the equality checks of the loop. The
    // holder stores it because its test for an unchanged level is false for NaN.
    CPropertyHolder holder;
    THolderWritable<float, float> level(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                        nullptr);
    level.SetValue(kWritableNaN);
    EXPECT_TRUE(std::isnan(holder.level));
}

TEST(PropertyValue, ReachesTheMostDerivedOverrideOfMembersOfVirtualBases) {
    // Target an interface whose members partly sit in a virtual base.
    CDoublingPropertyHolder doubling;
    SCountWrapper throughInterface(doubling);
    // The doubling override must run in both directions: writing 3 stores 2 * 3 = 6, and reading
    // returns 2 * 6 = 12. Had the calls been bound to the base versions, both numbers would be 3.
    throughInterface.wrapper.SetValue(3.0f);
    EXPECT_EQ(doubling.count, 6);
    EXPECT_EQ(throughInterface.wrapper.GetValue(), 12.0f);

    // Target a concrete class, with members of its interface and of that interface's virtual base.
    CDoublingPropertyHolder concrete;
    // One constructor call mixes member pointers of two classes here, IPropertyCounted for the
    // count and IPropertyHolder for the gesture, while the target type is a third.
    TWritableParam<CPropertyHolder, int, int> count(&concrete, &IPropertyCounted::GetCount, &IPropertyCounted::SetCount,
                                                    &IPropertyHolder::BeginGesture, &IPropertyHolder::EndGesture);
    count.SetValue(5.0f);
    EXPECT_EQ(concrete.count, 10);
    EXPECT_EQ(count.GetValue(), 20.0f);
    count.BeginCapture();
    EXPECT_EQ(concrete.gestureBegins, 1);
}

// Two wrappers share one holder, so each write shows both rules at once. Without a target event
// the wrapper fires after each SetValue; with one it leaves the decision to the target and only
// relays.
TEST(PropertyValue, AnnouncesEveryWriteItselfOnlyWithoutATargetValueEvent) {
    CPropertyHolder holder;
    THolderWritable<float, float> own(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                      nullptr);
    // The last argument is the only difference from the wrapper above: it makes this one follow
    // the holder's changed event.
    THolderWritable<float, float> relayed(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                          nullptr, &holder.changed);
    // The records are declared after the wrappers, because their destructors remove listeners from
    // the wrappers' events and those must still exist then.
    CWrapperEventRecord ownRecord(own);
    CWrapperEventRecord relayedRecord(relayed);

    own.SetValue(0.25f);
    own.SetValue(0.25f); // unchanged: announced again
    EXPECT_EQ(ownRecord.fired, (CFiredList{"value", "value"}));
    // The relayed wrapper was not written to at all. It heard the holder go from 0 to 0.25; the
    // second write left the level alone, so the holder stayed silent.
    EXPECT_EQ(relayedRecord.fired, CFiredList{"value"}); // the holder's own change, relayed once

    ownRecord.fired.clear();
    relayedRecord.fired.clear();
    relayed.SetValue(0.25f); // the holder ignores an unchanged level
    EXPECT_TRUE(relayedRecord.fired.empty());
    relayed.SetValue(0.5f);
    EXPECT_EQ(relayedRecord.fired, CFiredList{"value"});
    EXPECT_TRUE(ownRecord.fired.empty()); // it follows no target event
}

// With both members and events the target decides when a gesture starts and ends. The wrapper
// calls the member and raises its own event only in answer to the target's, otherwise a single
// gesture would be announced twice.
TEST(PropertyValue, GestureOfATargetWithMembersAndEventsIsRelayedOnce) {
    CPropertyHolder holder;
    THolderWritable<float, float> level(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel,
                                        &IPropertyHolder::BeginGesture, &IPropertyHolder::EndGesture, &holder.changed,
                                        &holder.gestureBegin, &holder.gestureEnd);
    CWrapperEventRecord record(level);
    level.BeginCapture();
    level.BeginCapture();
    // Both calls reached the holder, but only the first found it idle and fired its begin event.
    EXPECT_EQ(holder.gestureBegins, 2);
    EXPECT_TRUE(level.IsCapturing());
    level.EndCapture();
    level.EndCapture(); // not capturing: the member is still called, nothing is raised
    EXPECT_EQ(holder.gestureEnds, 2);
    // The digit is the state read inside the handler, so the wrapper has to change its capture
    // state before it tells its listeners.
    EXPECT_EQ(record.fired, (CFiredList{"begin:1", "end:0"}));
}

// Without members the wrapper cannot start a gesture on the target, so it keeps one of its own and
// still relays those of the target. The log therefore holds two begins and two ends, one of each
// pair from either source.
TEST(PropertyValue, GestureOfATargetWithEventsButNoMembersIsAlsoTheWrappersOwn) {
    CPropertyHolder holder;
    THolderWritable<float, float> level(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                        nullptr, &holder.changed, &holder.gestureBegin, &holder.gestureEnd);
    CWrapperEventRecord record(level);
    level.BeginCapture();
    level.BeginCapture();
    // Notifying the event directly bypasses BeginGesture, so the holder's counter stays at 0 and
    // would reveal a call made by the wrapper.
    holder.gestureBegin.Notify(); // the target's own gesture while the wrapper captures
    level.EndCapture();
    level.EndCapture();
    holder.gestureEnd.Notify();
    EXPECT_EQ(record.fired, (CFiredList{"begin:1", "begin:1", "end:0", "end:0"}));
    EXPECT_EQ(holder.gestureBegins, 0);
}

TEST(PropertyValue, GestureWithoutTargetEventsOnlyMovesTheWrappersState) {
    CPropertyHolder holder;
    THolderWritable<float, float> plain(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                        nullptr);
    CWrapperEventRecord plainRecord(plain);
    // An end without a begin must leave no trace, so the log still starts with a begin.
    plain.EndCapture();
    plain.BeginCapture();
    plain.BeginCapture();
    plain.EndCapture();
    plain.EndCapture();
    EXPECT_EQ(plainRecord.fired, (CFiredList{"begin:1", "end:0"}));

    // Members without target events: called every time, the state is still the wrapper's own.
    THolderWritable<float, float> membersOnly(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel,
                                              &IPropertyHolder::BeginGesture, &IPropertyHolder::EndGesture);
    CWrapperEventRecord membersRecord(membersOnly);
    // This idle end reaches the member although the wrapper is not capturing: the holder counts 2
    // ends, while the wrapper announces just the one that closes its gesture.
    membersOnly.EndCapture();
    membersOnly.BeginCapture();
    membersOnly.BeginCapture();
    membersOnly.EndCapture();
    EXPECT_EQ(holder.gestureBegins, 2);
    EXPECT_EQ(holder.gestureEnds, 2);
    EXPECT_EQ(membersRecord.fired, (CFiredList{"begin:1", "end:0"}));
}

// Disconnect comes in the middle of a gesture, the case with the most to undo. Afterwards the
// wrapper goes on working alone: it has no target to read or write, but keeps its events, its
// capture state and its description.
TEST(PropertyValue, DisconnectedWrapperCallsNothingAndAnnouncesEveryWrite) {
    // Both objects are on the heap so that the test can destroy the holder before the wrapper.
    auto holder = std::make_unique<CPropertyHolder>();
    auto level = std::make_unique<THolderWritable<float, float>>(
        holder.get(), &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, &IPropertyHolder::BeginGesture,
        &IPropertyHolder::EndGesture, &holder->changed, &holder->gestureBegin, &holder->gestureEnd);
    // The last number is the default. It is set to 0.5 so that it differs from the holder's level
    // of 0 and from the 0.75 written later, which shows where GetValue takes its result from once
    // disconnected.
    level->GetWritableInfo().CopyFrom(CParamInfo(Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.5f));
    CFiredList fired;
    {
        // The record lives in an inner scope so that it leaves the wrapper's events before the
        // wrapper is deleted; its entries are copied out first.
        CWrapperEventRecord record(*level);
        level->BeginCapture();
        level->Disconnect();
        // Disconnecting drops the capture state silently: the expected log has no end entry
        // between the first begin and the first value.
        EXPECT_FALSE(level->IsCapturing());
        level->SetValue(0.75f);
        level->SetValue(0.75f);
        level->BeginCapture();
        level->BeginCapture();
        level->EndCapture();
        EXPECT_EQ(level->GetValue(), 0.5f);
        fired = record.fired;
    }
    EXPECT_EQ(fired, (CFiredList{"begin:1", "value", "value", "begin:1", "end:0"}));
    EXPECT_EQ(holder->level, 0.0f);
    EXPECT_EQ(holder->gestureBegins, 1);
    // The gesture begun on the holder is not ended there, neither by Disconnect nor by the later
    // EndCapture, which closes the wrapper's own gesture.
    EXPECT_EQ(holder->gestureEnds, 0);
    // The wrapper now outlives its target, so its destructor must not touch the holder's events
    // any more.
    holder.reset();
    level.reset();
}

TEST(PropertyValue, WritesAndCapturesWithoutAllocating) {
    CPropertyHolder holder;
    THolderWritable<float, float> level(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel,
                                        &IPropertyHolder::BeginGesture, &IPropertyHolder::EndGesture, &holder.changed,
                                        &holder.gestureBegin, &holder.gestureEnd);
    // A plain counter listens here because the event record builds strings and grows a vector,
    // which would allocate inside the measured stretch.
    OrvikTest::SCallCounter listener;
    level.GetValueChangedEvent().AddListener(&listener);
    // Counting starts after the wrapper is built and the listener added, so only captures, the
    // write and the read are measured.
    const OrvikTest::CThreadAllocationCounter allocations;
    level.BeginCapture();
    level.SetValue(0.5f);
    EXPECT_EQ(level.GetValue(), 0.5f);
    level.EndCapture();
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(listener.count, 1);
    // The listener is declared after the wrapper and so is destroyed before it; it has to leave
    // the event first.
    level.GetValueChangedEvent().RemoveListener(&listener);
}

TEST(PropertyValue, PublishesTheMaximumOfAWritableDescription) {
    CParamInfo described(Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.5f);
    using IParamInfo = Orvik::DataModel::Objects::IParamInfo;
    // A description is itself the target here. The getter comes from the read-only interface and
    // the setter from the writable one, and the description's info-changed event serves as the
    // value event.
    TWritableParam<IParamInfo, float, float> maxParam(&described, &IConstParamInfo::GetMax, &IParamInfo::SetMax,
                                                      nullptr, nullptr, &described.GetInfoChangedEvent());
    CWrapperEventRecord record(maxParam);
    maxParam.SetValue(2.0f);
    EXPECT_EQ(described.GetMax(), 2.0f);
    EXPECT_EQ(maxParam.GetValue(), 2.0f);
    EXPECT_EQ(record.fired, CFiredList{"value"});
}

TEST(PropertyValue, PublishesAnEnableStateAsDisabledOrEnabled) {
    Orvik::Core::CEnable enable;
    using CEnableParam = TWritableParam<Orvik::Core::IEnable, bool, bool>;
    CEnableParam enabled(&enable, &Orvik::Core::IConstEnable::IsEnabled, &Orvik::Core::IEnable::SetEnabled, nullptr,
                         nullptr, &enable.GetEnabledChangedEvent());
    // The names count from 0, so the value 0 reads as "disabled" and 1 as "enabled", matching
    // false and true.
    Orvik::DataModel::Objects::CEnumToText names("disabled;enabled", 0);
    enabled.GetWritableInfo().CopyFrom(
        CParamInfo(Orvik::DataModel::Objects::kParamTypeInteger, 0.0f, 1.0f, 1.0f, "enabled", "", "", names.Clone()));
    CWrapperEventRecord record(enabled);
    EXPECT_EQ(enabled.GetValue(), 1.0f);
    enabled.SetValue(0.0f);
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(OrvikTest::FormatWith(enabled.GetInfo().GetValueToText(), enabled.GetValue()), "disabled");
    enabled.SetValue(0.0f); // no change: the enable state stays silent, and so does the wrapper
    EXPECT_EQ(record.fired, CFiredList{"value"});
}

TEST(PropertyValue, PublishesBoolAndDoubleValues) {
    Orvik::Core::TValue<bool> flag(false);
    Orvik::Core::TValue<double> amount(1.5);
    // As with the enable state, getter and setter come from different interfaces of the target,
    // and its own event reports changes.
    TWritableParam<Orvik::Core::TValue<bool>, bool, bool> flagParam(&flag, &Orvik::Core::TIConstValue<bool>::GetValue,
                                                                    &Orvik::Core::TIValue<bool>::SetValue, nullptr,
                                                                    nullptr, &flag.GetValueChangedEvent());
    TWritableParam<Orvik::Core::TValue<double>, double, double> amountParam(
        &amount, &Orvik::Core::TIConstValue<double>::GetValue, &Orvik::Core::TIValue<double>::SetValue, nullptr,
        nullptr, &amount.GetValueChangedEvent());
    CWrapperEventRecord flagRecord(flagParam);
    CWrapperEventRecord amountRecord(amountParam);
    EXPECT_EQ(flagParam.GetValue(), 0.0f);
    EXPECT_EQ(amountParam.GetValue(), 1.5f);
    flagParam.SetValue(-2.0f);
    amountParam.SetValue(0.1f);
    EXPECT_TRUE(flag.GetValue());
    // 0.1f widened to double is not the double 0.1, so the expected value has to be widened from
    // the float as well.
    EXPECT_EQ(amount.GetValue(), static_cast<double>(0.1f));
    EXPECT_EQ(flagRecord.fired, CFiredList{"value"});
    EXPECT_EQ(amountRecord.fired, CFiredList{"value"});
}

TEST(PropertyValue, PublishesAParamWithItsThreeEvents) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(1.0f);
    using CParamValue = TWritableParam<Orvik::DataModel::Objects::CCaptureParam, float, float>;
    // A param has the same gesture members and events as the wrapper, so calls go down to the
    // param and its events come back up.
    CParamValue value(&param, &Orvik::Core::TIConstValue<float>::GetValue, &Orvik::Core::TIValue<float>::SetValue,
                      &Orvik::Core::ICapture::BeginCapture, &Orvik::Core::ICapture::EndCapture,
                      &param.GetValueChangedEvent(), &param.GetBeginCaptureEvent(), &param.GetEndCaptureEvent());
    CWrapperEventRecord record(value);
    value.BeginCapture();
    EXPECT_TRUE(param.IsCapturing());
    value.SetValue(0.25f);
    value.SetValue(0.25f);
    value.EndCapture();
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(value.GetValue(), 0.25f);
    // The second write of 0.25 changes nothing, so the param stays silent and the log has a single
    // value.
    EXPECT_EQ(record.fired, (CFiredList{"begin:1", "value", "end:0"}));
}

TEST(PropertyValue, PublishesAParamControlsPositionAndUserGesture) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(10.0f);
    using Orvik::DataModel::Controls::CParamControl;
    using Orvik::DataModel::Controls::IParamControl;
    using Orvik::DataModel::Controls::IParamViewer;
    CParamControl control(param);
    // The gesture members sit on the control, but the matching events belong to its user capture
    // object, so the two are taken from different places.
    TWritableParam<CParamControl, float, float> position(
        &control, &IParamViewer::GetPosition, &IParamControl::SetPosition, &IParamControl::BeginUserCapture,
        &IParamControl::EndUserCapture, &control.GetPositionChangedEvent(),
        &control.GetUserCapture().GetBeginCaptureEvent(), &control.GetUserCapture().GetEndCaptureEvent());
    CWrapperEventRecord record(position);
    position.BeginCapture();
    EXPECT_TRUE(control.GetUserCapture().IsCapturing());
    position.SetValue(0.5f);
    position.EndCapture();
    // The position is a fraction of the param's range: 0.5 with a maximum of 10 sets the param to
    // 5, while the wrapper still reads 0.5.
    EXPECT_EQ(param.GetValue(), 5.0f);
    EXPECT_EQ(position.GetValue(), 0.5f);
    EXPECT_EQ(record.fired, (CFiredList{"begin:1", "value", "end:0"}));
}

TEST(PropertyValue, OwnerDeletesTheWrapperThroughTheModelsInterfaceAndItLetsTheTargetGo) {
    CPropertyHolder holder;
    using IWritableParam = Orvik::DataModel::TICaptureObjectWrapper<float, IConstParamInfo>;
    IWritableParam* wrapper =
        new THolderWritable<float, float>(&holder, &IPropertyHolder::GetLevel, &IPropertyHolder::SetLevel, nullptr,
                                          nullptr, &holder.changed, &holder.gestureBegin, &holder.gestureEnd);
    OrvikTest::SCallCounter listener;
    wrapper->GetValueChangedEvent().AddListener(&listener);
    holder.changed.Notify();
    // Deleting the adapter destroys the wrapper with it. The listener is still registered at this
    // point; the event it was on goes away together with the wrapper.
    delete new Orvik::CoreUtilities::TDestroyAdapter<IWritableParam>(wrapper);
    // The relay left the holder's events: firing them reaches nothing freed (ASan).
    holder.changed.Notify();
    holder.gestureBegin.Notify();
    holder.gestureEnd.Notify();
    // The one call came from the notification before the deletion; the one after it reached
    // nobody.
    EXPECT_EQ(listener.count, 1);
}
