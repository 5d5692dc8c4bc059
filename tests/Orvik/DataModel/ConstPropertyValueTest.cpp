// Tests of the read-only value wrapper: reading properties as floats and texts, the relay of the
// target's events, the order of its subscriptions, its first description and Disconnect.
#include "Orvik/DataModel/ConstPropertyValue.h"

#include "Orvik/Core/Enable.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/PropertyValueTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

using Orvik::Core::CEventProvider;
using Orvik::DataModel::TConstCaptureValueWrapper;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CStringInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using Orvik::DataModel::Objects::IConstStringInfo;
using OrvikTest::CFiredList;
using OrvikTest::CPropertyHolder;
using OrvikTest::CWrapperEventRecord;
using OrvikTest::EPropertyShade;
using OrvikTest::IPropertyHolder;

namespace {

// GetT is the getter's return type only. For bool, enumeration, int and double getters the wrapper
// still answers a float, as ReadHolder's return type shows.
template <class GetT>
using TConstHolderParam = TConstCaptureValueWrapper<IPropertyHolder, IConstParamInfo, CParamInfo, GetT, CEventProvider>;
using CConstHolderString =
    TConstCaptureValueWrapper<IPropertyHolder, IConstStringInfo, CStringInfo, const char*, CEventProvider>;

// A wrapper over the holder's level that follows all three of its events.
struct SFollowingLevel {
    // The arguments go value, begin, end, although the wrapper subscribes in the order begin, end,
    // value. The wrapper keeps using the holder and its events, so the holder must outlive it
    // unless Disconnect is called first.
    explicit SFollowingLevel(CPropertyHolder& holder)
        : wrapper(&holder, &IPropertyHolder::GetLevel, &holder.changed, &holder.gestureBegin, &holder.gestureEnd) {}
    TConstHolderParam<float> wrapper;
};

// An event that logs its subscriptions under its name into a shared list.
class CLoggingEvent : public CEventProvider {
public:
    CLoggingEvent(const char* name, CFiredList& log) : m_name(name), m_log(log) {}
    Orvik::Core::ICommand* AddListener(Orvik::Core::ICommand* command) override {
        // The entry is logged first and the call is then passed on, so the event still works as a
        // real one and the caller gets the base class's answer.
        m_log.push_back(std::string("add ") + m_name);
        return CEventProvider::AddListener(command);
    }
    void RemoveListener(Orvik::Core::ICommand* command) override {
        m_log.push_back(std::string("remove ") + m_name);
        CEventProvider::RemoveListener(command);
    }

private:
    // Only the pointer is kept, so the name must outlive the event; the tests pass literals. The
    // log is shared by reference and has to be declared before the events that write to it.
    const char* m_name;
    CFiredList& m_log;
};

// The property read through a wrapper of its own type, described as a boolean param of range 0 to
// 1 (the description must play no part).
template <class GetT, class Base> float ReadHolder(CPropertyHolder& holder, GetT (Base::*getter)() const) {
    // Base is deduced apart from the holder's interface, so a getter declared in one of its bases,
    // such as IPropertyCounted::GetCount, can be passed too.
    TConstHolderParam<GetT> wrapper(&holder, getter);
    // This description makes wrong use of the range or type visible: clamping to 0..1 would turn
    // -5 into 0 and 123.456 into 1, and treating the value as a boolean would lose 0.1.
    wrapper.GetWritableInfo().CopyFrom(CParamInfo(Orvik::DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
    return wrapper.GetValue();
}

} // namespace

TEST(ConstPropertyValue, ReadsEveryPropertyTypeAsTheNearestFloatWithoutClamping) {
    struct SCase {
        const char* property;
        std::function<float(CPropertyHolder&)> read;
        float expected;
    };
    // Each case sets one property and reads it back through a wrapper made for that getter's type.
    // The comparison is exact, so each expected value is the float nearest to the property.
    const SCase cases[] = {
        {"bool true",
         [](CPropertyHolder& h) {
             h.on = true;
             return ReadHolder(h, &IPropertyHolder::IsOn);
         },
         1.0f},
        {"bool false",
         [](CPropertyHolder& h) {
             h.on = false;
             return ReadHolder(h, &IPropertyHolder::IsOn);
         },
         0.0f},
        {"enumeration 3",
         [](CPropertyHolder& h) {
             h.shade = EPropertyShade::kBlack;
             return ReadHolder(h, &IPropertyHolder::GetShade);
         },
         3.0f},
        {"int -5",
         [](CPropertyHolder& h) {
             h.count = -5;
             return ReadHolder(h, &OrvikTest::IPropertyCounted::GetCount);
         },
         -5.0f},
        {"int 2^24 + 1",
         [](CPropertyHolder& h) {
             // A float has 24 significant bits, so 16777217 lies halfway between 16777216 and
             // 16777218. The tie goes to the even significand, which gives 16777216.
             h.count = 16777217;
             return ReadHolder(h, &OrvikTest::IPropertyCounted::GetCount);
         },
         16777216.0f},
        {"double 0.1",
         [](CPropertyHolder& h) {
             // The double 0.1 and the literal 0.1f differ as doubles, but narrowing the double to
             // float gives exactly 0.1f, so EXPECT_EQ holds.
             h.ratio = 0.1;
             return ReadHolder(h, &IPropertyHolder::GetRatio);
         },
         0.1f},
        {"float",
         [](CPropertyHolder& h) {
             h.level = 123.456f;
             return ReadHolder(h, &IPropertyHolder::GetLevel);
         },
         123.456f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.property);
        // A fresh holder for each case keeps one case's property from leaking into the next.
        CPropertyHolder holder;
        EXPECT_EQ(c.read(holder), c.expected);
    }
}

TEST(ConstPropertyValue, StringWrapperHandsOnTheTargetsTextOrItsDefault) {
    CPropertyHolder holder;
    CConstHolderString wrapper(&holder, &IPropertyHolder::GetLabel);
    EXPECT_EQ(wrapper.GetValue(), holder.label); // the same pointer: no copy
    const char* other = "another";
    // The wrapper was given no events, so nothing tells it about this change. It reads the new
    // pointer because GetValue calls the getter each time.
    holder.label = other;
    EXPECT_EQ(wrapper.GetValue(), other);

    // From here the target is no longer asked and the text comes from the wrapper's own
    // description. That default is looked up at each read: first "", then "fallback" once the
    // description is replaced, with no reconnecting.
    wrapper.Disconnect();
    ASSERT_NE(wrapper.GetValue(), nullptr);
    EXPECT_STREQ(wrapper.GetValue(), "");
    CStringInfo described;
    described.SetDefault("fallback");
    wrapper.GetWritableInfo().CopyFrom(described);
    EXPECT_STREQ(wrapper.GetValue(), "fallback");
}

TEST(ConstPropertyValue, RelaysEveryFiringOfTheTargetEventsWithTheNewCaptureState) {
    CPropertyHolder holder;
    SFollowingLevel level(holder);
    CWrapperEventRecord record(level.wrapper);

    // Firings are relayed one for one, with no comparison of values and no nesting of captures:
    // two begins give two entries, and a single end clears the state. The digit is the capture
    // state at the time of the event, so it is updated before the relay fires.
    holder.changed.Notify();
    holder.changed.Notify(); // the same value announced again
    holder.gestureBegin.Notify();
    holder.gestureBegin.Notify();
    holder.gestureEnd.Notify();
    EXPECT_EQ(record.fired, (CFiredList{"value", "value", "begin:1", "begin:1", "end:0"}));
    EXPECT_FALSE(level.wrapper.IsCapturing());
}

TEST(ConstPropertyValue, WithoutTargetEventsFiresNothingAndReadsTheNewValue) {
    CPropertyHolder holder;
    TConstHolderParam<float> wrapper(&holder, &IPropertyHolder::GetLevel);
    CWrapperEventRecord record(wrapper);
    // Having no events cuts off only the notifications and the capture state; reading still goes
    // straight to the holder, so 0.75 is seen at once.
    holder.SetLevel(0.75f);
    holder.gestureBegin.Notify();
    EXPECT_TRUE(record.fired.empty());
    EXPECT_EQ(wrapper.GetValue(), 0.75f);
    EXPECT_FALSE(wrapper.IsCapturing());
}

TEST(ConstPropertyValue, SubscribesBeginEndValueAndUnsubscribesInTheSameOrder) {
    CFiredList log;
    CLoggingEvent value("value", log);
    CLoggingEvent begin("begin", log);
    CLoggingEvent end("end", log);
    CPropertyHolder holder;
    {
        TConstHolderParam<float> wrapper(&holder, &IPropertyHolder::GetLevel, &value, &begin, &end);
        // The order is fixed by the wrapper and not by its arguments, which come as value, begin,
        // end.
        EXPECT_EQ(log, (CFiredList{"add begin", "add end", "add value"}));
        log.clear();
        wrapper.Disconnect();
        EXPECT_EQ(log, (CFiredList{"remove begin", "remove end", "remove value"}));
        log.clear();
        // A second Disconnect must not remove the listeners again, and neither must the destructor
        // at the end of this block.
        wrapper.Disconnect();
        EXPECT_TRUE(log.empty());
    }
    EXPECT_TRUE(log.empty()); // nothing left to remove
    {
        // A null event is skipped both when subscribing and when unsubscribing. The log is cleared
        // after construction, so what remains comes from the destructor, which detaches by itself
        // when Disconnect was not called.
        TConstHolderParam<float> wrapper(&holder, &IPropertyHolder::GetLevel, &value, nullptr, &end);
        log.clear();
    }
    EXPECT_EQ(log, (CFiredList{"remove end", "remove value"}));
}

TEST(ConstPropertyValue, AppendsItsRelayAfterTheEventsCurrentListeners) {
    // One event given for all three: the relay runs in subscription order, after earlier listeners.
    CPropertyHolder holder;
    CFiredList order;
    std::unique_ptr<TConstHolderParam<float>> wrapper;
    OrvikTest::CEventCounter earlier(holder.changed, [&] { order.push_back("earlier"); });
    // The wrapper is created only after the earlier listener has subscribed. Passing the same
    // event three times gives three separate subscriptions, so one Notify runs them as begin, end
    // and value, and the capture state goes to 1 and back to 0 before the value is announced.
    wrapper = std::make_unique<TConstHolderParam<float>>(&holder, &IPropertyHolder::GetLevel, &holder.changed,
                                                         &holder.changed, &holder.changed);
    CWrapperEventRecord record(*wrapper);
    holder.changed.Notify();
    EXPECT_EQ(order, CFiredList{"earlier"});
    EXPECT_EQ(record.fired, (CFiredList{"begin:1", "end:0", "value"}));
}

TEST(ConstPropertyValue, StartsWithTheNeutralDescriptionAndFiresNothing) {
    CPropertyHolder holder;
    holder.level = 0.5f;
    SFollowingLevel level(holder);
    const IConstParamInfo& info = level.wrapper.GetInfo();
    // Const and non-const access must give the same description object, not a copy.
    EXPECT_EQ(&info, &std::as_const(level.wrapper).GetInfo());
    EXPECT_EQ(info.GetType(), Orvik::DataModel::Objects::kParamTypeFloat);
    EXPECT_EQ(info.GetMin(), 0.0f);
    // Minimum and maximum are both 0 here, yet the level below still reads 0.5, so an undescribed
    // wrapper does not squeeze its value into that empty range.
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetUnit(), "");
    EXPECT_STREQ(info.GetComment(), "");
    // The neutral description already has a usable formatter, which writes two decimals: 0.5
    // becomes "0.50".
    EXPECT_EQ(OrvikTest::FormatWith(info.GetValueToText(), 0.5f), "0.50");
    EXPECT_FALSE(level.wrapper.IsCapturing());
    EXPECT_EQ(level.wrapper.GetValue(), 0.5f);

    CConstHolderString text(&holder, &IPropertyHolder::GetLabel);
    EXPECT_STREQ(text.GetInfo().GetName(), "");
    EXPECT_STREQ(text.GetInfo().GetDefault(), "");
}

TEST(ConstPropertyValue, DisconnectReadsTheDefaultAndFollowsNothingAnyMore) {
    auto holder = std::make_unique<CPropertyHolder>();
    holder->level = 9.0f;
    auto level = std::make_unique<SFollowingLevel>(*holder);
    // The default of 0.5 differs from the level of 9, so the read after Disconnect shows which of
    // the two was used.
    level->wrapper.GetWritableInfo().CopyFrom(CParamInfo(Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.5f));
    CFiredList fired;
    {
        // The record listens to the wrapper's events, so it is scoped to end before the wrapper is
        // destroyed; its list is copied out for the check after the block.
        CWrapperEventRecord record(level->wrapper);
        holder->gestureBegin.Notify();
        ASSERT_TRUE(level->wrapper.IsCapturing());

        level->wrapper.Disconnect();
        EXPECT_EQ(level->wrapper.GetValue(), 0.5f);
        // Disconnecting in the middle of a gesture drops the capture state silently, so a listener
        // that saw the begin gets no matching end.
        EXPECT_FALSE(level->wrapper.IsCapturing());
        holder->changed.Notify();
        holder->gestureBegin.Notify();
        holder->gestureEnd.Notify();
        level->wrapper.Disconnect();
        fired = record.fired;
    }
    EXPECT_EQ(fired, CFiredList{"begin:1"}); // no end-capture on Disconnect, nothing afterwards
    // The target goes first: the disconnected wrapper's destruction must not reach it.
    holder.reset();
    level.reset();
}

TEST(ConstPropertyValue, FollowsADescriptionsDefaultMinimumAndMaximum) {
    CParamInfo described(Orvik::DataModel::Objects::kParamTypeFloat, -1.0f, 3.0f, 0.5f);
    using CInfoParam = TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, float, CEventProvider>;
    // The target is itself a description here, and each wrapper reads one of its fields as a
    // value. This is separate from the wrapper's own description, which stays neutral.
    CInfoParam defaultParam(&described, &IConstParamInfo::GetDefault, &described.GetInfoChangedEvent());
    CInfoParam minParam(&described, &IConstParamInfo::GetMin, &described.GetInfoChangedEvent());
    // All three wrappers follow the same event, and the relay compares nothing, so a change of one
    // field also makes the wrappers of the other two announce a value.
    CInfoParam maxParam(&described, &IConstParamInfo::GetMax, &described.GetInfoChangedEvent());
    EXPECT_EQ(defaultParam.GetValue(), 0.5f);
    EXPECT_EQ(minParam.GetValue(), -1.0f);
    EXPECT_EQ(maxParam.GetValue(), 3.0f);

    CWrapperEventRecord maxRecord(maxParam);
    described.SetMax(4.0f);
    EXPECT_EQ(maxRecord.fired, CFiredList{"value"});
    EXPECT_EQ(maxParam.GetValue(), 4.0f);
}

TEST(ConstPropertyValue, ReadsAnEnableStateThroughItsVirtualBase) {
    Orvik::Core::CEnable alive(false);
    using CAliveParam =
        TConstCaptureValueWrapper<Orvik::Core::IEnable, IConstParamInfo, CParamInfo, bool, CEventProvider>;
    // The getter belongs to IConstEnable while the target is an IEnable. C++ does not convert a
    // member pointer from a virtual base to the derived class, so the wrapper has to take the
    // getter with its own class type and call it through the target.
    CAliveParam wrapper(&alive, &Orvik::Core::IConstEnable::IsEnabled, &alive.GetEnabledChangedEvent());
    CWrapperEventRecord record(wrapper);
    EXPECT_EQ(wrapper.GetValue(), 0.0f);
    alive.SetEnabled(true);
    // The bool reads as 0 or 1, and the new state is already visible by the time the single value
    // event has been relayed.
    EXPECT_EQ(wrapper.GetValue(), 1.0f);
    EXPECT_EQ(record.fired, CFiredList{"value"});
}
