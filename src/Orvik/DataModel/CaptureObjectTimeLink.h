// Timed links: a single-source link whose transfers start an animation of the destination toward
// the source, stepped by a refresh timer and timed by a clock, so the destination glides instead
// of jumping. The destination's edit gesture lasts until it has reached the source's final value.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/CaptureObjectLink.h"
#include "Orvik/DataModel/ElapsedClock.h"
#include "Orvik/DataModel/TimerRegistration.h"
#include "Orvik/System/TimerProvider.h"

#include <algorithm>

namespace Orvik::DataModel {

// The step command runs on the timer provider's thread, which must be the thread that notifies the
// source and owns the destination. Derived links compute the animation (StartAnimation, ApplyStep)
// and, since the deactivation here does more than the base's, the template deactivates itself in
// its destructor.
template <class S, class D>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<S, D>, public virtual Core::IRefreshTime {
    using Base = TBaseCaptureObjectLink<S, D>;

public:
    static constexpr int kDefaultDuration = 250;   // ms
    static constexpr int kDefaultRefreshTime = 50; // ms

    // No ends, disabled; the step command ticks at 50 ms from now until destruction.
    explicit TCaptureObjectTimeLink(System::ITimerProvider* timers)
        : m_clock(new CPreciseElapsedClock, ClockHolder::kOwned), m_timer(timers, &m_stepCommand) {
        m_timer.SetPeriod(m_refreshTime);
    }
    // The timer first, so no step runs on a half-destroyed link; then the link lets go of both ends,
    // ending at once a capture it holds on the destination.
    ~TCaptureObjectTimeLink() override {
        m_timer.Unregister();
        m_animating = false;
        m_endCapturePending = false;
        this->EndCaptureOnDestination();
        this->Connect(nullptr);
    }

    // A negative duration counts as 0: the destination then jumps within the transfer.
    virtual void SetDuration(int milliseconds) {
        const double duration = std::max(milliseconds, 0);
        if (duration != m_duration)
            m_duration = duration;
    }
    int GetDuration() const { return static_cast<int>(m_duration); }

    // On a change, the same step command goes on at the new period (at least 1 ms with the
    // provider); the value given is what GetRefreshTime returns.
    void SetRefreshTime(int milliseconds) override {
        if (milliseconds == m_refreshTime)
            return;
        m_refreshTime = milliseconds;
        m_timer.SetPeriod(milliseconds);
    }
    int GetRefreshTime() const override { return m_refreshTime; }

    bool IsAnimating() const { return m_animating; }
    // True while a step writes the destination, so that a listener of the destination can tell
    // the animation's own writes from others'.
    bool IsStepping() const { return m_stepping; }

    // Replaces the high-resolution clock (tests drive time by hand); null keeps the current one.
    void SetClock(IElapsedClock* clock, bool takeOwnership) {
        if (clock != nullptr)
            m_clock.SetObject(clock, takeOwnership ? ClockHolder::kOwned : ClockHolder::kNotOwned);
    }

protected:
    // Whether an animation is needed: records where it starts and where it goes.
    virtual bool StartAnimation() = 0;
    // Writes the destination at t (0 to 1) of the way; false ends the animation.
    virtual bool ApplyStep(double t) = 0;

    // Every transfer restarts the clock and the animation, from where the destination is now.
    void Transfer() override {
        m_clock.GetObject()->Restart();
        m_animating = StartAnimation();
        if (!m_animating)
            EndAnimation();
        else if (m_duration <= 0.0)
            Step();
    }

    void OnSourceBeginCapture() override {
        Base::OnSourceBeginCapture();
        m_endCapturePending = false;
    }
    // The destination's gesture ends once it has reached the source's final value: at once when no
    // animation runs, else when the running one ends. A paused link keeps it open until resumed.
    void OnSourceEndCapture() override {
        m_endCapturePending = true;
        if (!m_animating && this->IsEnabled() && !this->IsPaused())
            FinishPendingEnd();
    }
    // Deactivation: the same end, without the enabled and paused tests.
    void CloseDestinationCapture() override {
        m_endCapturePending = true;
        if (!m_animating)
            FinishPendingEnd();
    }
    // A destination replaced or dropped had its capture ended by the base: nothing is pending.
    void OnDestinationConnected() override {
        if (!this->IsDestinationCaptureOpen())
            m_endCapturePending = false;
    }

private:
    using ClockHolder = Core::TOwnership<IElapsedClock>;

    // One timer tick: the elapsed share of the duration, limited to 0..1, applied.
    void Step() {
        if (!m_animating)
            return;
        double t = 1.0;
        if (m_duration > 0.0)
            t = m_clock.GetObject()->GetElapsedMilliseconds() / m_duration;
        t = std::max(std::min(t, 1.0), 0.0);
        m_stepping = true;
        const bool goOn = ApplyStep(t);
        m_stepping = false;
        if (t != 1.0 && goOn)
            return;
        EndAnimation();
    }

    void EndAnimation() {
        m_animating = false;
        if (m_endCapturePending)
            FinishPendingEnd();
    }

    void FinishPendingEnd() {
        m_endCapturePending = false;
        this->EndCaptureOnDestination();
    }

    ClockHolder m_clock;
    bool m_animating = false;
    bool m_stepping = false;
    bool m_endCapturePending = false;
    double m_duration = kDefaultDuration;
    int m_refreshTime = kDefaultRefreshTime;
    Core::TCommand<TCaptureObjectTimeLink> m_stepCommand{this, &TCaptureObjectTimeLink::Step};
    CTimerRegistration m_timer;
};

} // namespace Orvik::DataModel
