// What the objects over time share: a history of another object's values sampled at a refresh
// period, published as an object of the next dimension whose first axis is time, from -duration
// (oldest) to 0 (newest), in seconds.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/ElapsedClock.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/TimerRegistration.h"
#include "Orvik/System/TimerProvider.h"

#include <algorithm>

namespace Orvik::DataModel::Objects {

// The number of samples a history needs for a duration at a refresh period (ms): the whole
// milliseconds of the duration divided by the period, computed in double and limited to
// 0..16384, so that a huge duration or a tiny period from a skin can neither overflow nor
// allocate without bound (every size the defaults and documented settings give stays below it).
unsigned HistorySampleCount(float durationSeconds, float refreshMilliseconds);

// The time axis of a history: continuous, "time" in "s", from -duration to 0, default 0.
CParamInfo MakeTimeAxis(float durationSeconds);

// Value is the published function interface, InfoI its description interface and Info the
// description class (with a time X axis); History is the ring of samples, SourceI the sampled
// object's interface. The sampling command runs wherever the timer provider runs its commands.
template <class Value, class InfoI, class Info, class History, class SourceI>
class TCaptureObjectOverTime : public virtual TIConstCaptureObjectWrapper<const Value&, InfoI>,
                               public virtual Core::IRefreshTime {
public:
    static constexpr int kDefaultDuration = 10000; // ms

    ~TCaptureObjectOverTime() override = default; // the timer goes with its registration
    TCaptureObjectOverTime(const TCaptureObjectOverTime&) = delete;
    TCaptureObjectOverTime& operator=(const TCaptureObjectOverTime&) = delete;

    // Also with the same duration, the history is resized and emptied; a negative duration
    // counts as 0.
    void SetDuration(int milliseconds) {
        const float seconds = static_cast<float>(std::max(milliseconds, 0) * 0.001);
        m_history.SetDuration(seconds);
        ResizeHistory();
        m_info.GetXInfo().CopyFrom(MakeTimeAxis(seconds));
        OnDurationSet();
    }
    // In whole milliseconds, saturating: the longest durations a skin can give lie beyond the int
    // range once stored in float seconds.
    int GetDuration() const { return Core::SaturatingTruncateToInt(m_history.GetDuration() * 1000.0); }

    // Pausing only stops new samples: the history keeps its samples and time goes on, so the
    // first sample after a pause lands at the real time elapsed.
    void SetPaused(bool paused) { m_running = !paused; }
    bool IsPaused() const { return !m_running; }

    // Stored as at least 1 ms; the same command goes on at that period and the history is
    // resized for it, which empties it.
    void SetRefreshTime(int milliseconds) override {
        m_refreshTime = milliseconds <= 1 ? 1.0f : static_cast<float>(milliseconds);
        m_timer.SetPeriod(GetRefreshTime());
        ResizeHistory();
    }
    int GetRefreshTime() const override { return Core::TruncateToInt(m_refreshTime); }

    // The history: valid as long as the object.
    const Value& GetValue() const override { return m_history; }
    const History& GetHistory() const { return m_history; }
    const InfoI& GetInfo() const override { return m_info; }
    InfoI& GetInfo() override { return m_info; }
    // The creator sets the name and the comment through this.
    Info& GetWritableInfo() { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    // Never raised: a history is not edited.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return false; }

    SourceI* GetSource() const { return m_source; }

    // Replaces the high-resolution clock (tests drive time by hand); the new clock starts now.
    void SetClock(IElapsedClock* clock, bool takeOwnership) {
        if (clock == nullptr)
            return;
        m_clock.SetObject(clock, takeOwnership ? ClockHolder::kOwned : ClockHolder::kNotOwned);
        m_clock.GetObject()->Restart();
    }

protected:
    // Nothing registered yet: the derived constructor connects the source, sets the refresh
    // time (which registers the sampling command) and the duration, then calls StartClock.
    explicit TCaptureObjectOverTime(System::ITimerProvider* timers)
        : m_timer(timers, &m_sampleCommand), m_clock(new CPreciseElapsedClock, ClockHolder::kOwned) {}

    void StartClock() { m_clock.GetObject()->Restart(); }
    // After a new duration; the surface announces it.
    virtual void OnDurationSet() {}

    SourceI* m_source = nullptr;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    History m_history;
    Info m_info;

private:
    using ClockHolder = Core::TOwnership<IElapsedClock>;

    // One sample at seconds since construction, then the value-changed event (also when the
    // history refused a sample that was not later than its newest).
    void Sample() {
        if (!m_running || m_source == nullptr)
            return;
        const float time = static_cast<float>(m_clock.GetObject()->GetElapsedMilliseconds() * 0.001);
        m_history.Add(time, m_source->GetValue());
        m_valueChangedEvent.Notify();
    }

    void ResizeHistory() { m_history.SetSize(HistorySampleCount(m_history.GetDuration(), m_refreshTime)); }

    Core::TCommand<TCaptureObjectOverTime> m_sampleCommand{this, &TCaptureObjectOverTime::Sample};
    CTimerRegistration m_timer;
    float m_refreshTime = 50.0f; // ms, never below 1
    bool m_running = true;
    ClockHolder m_clock;
};

} // namespace Orvik::DataModel::Objects
