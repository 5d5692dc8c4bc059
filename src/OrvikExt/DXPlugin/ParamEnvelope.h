// One media parameter's envelope: the host's timed curve segments, the value they give at a time,
// the per-sample increments there, and the set / captured state that overrides them.
#pragma once

#include "Platform/Win32.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace OrvikExt::DXPlugin {

// Reference time (100-ns units) to samples and back at a sample rate, rounded to the nearest
// sample / time unit.
std::int64_t ReferenceTimeToSamples(REFERENCE_TIME time, int sampleRate);
REFERENCE_TIME SamplesToReferenceTime(std::int64_t position, int sampleRate);

// Every field of the envelope is read and changed under its own lock; callers that notify
// others about a change do so after the lock is released. The audio path's evaluation and edge
// lookup of an envelope without segments (most parameters, most of the time) take no lock: they
// read whether there are segments from a flag that the lock's holder keeps in step.
class CParamEnvelope : public CCritSec {
public:
    // `withSegments`, when given, counts the envelopes that have segments: this one adds itself
    // while it has some. `sharedChanges`, when given, counts this envelope's changes (as
    // GetChangeCount does) together with those of other envelopes. Both must outlive the envelope.
    explicit CParamEnvelope(const MP_PARAMINFO& description, std::atomic<int>* withSegments = nullptr,
                            std::atomic<std::uint64_t>* sharedChanges = nullptr);

    const MP_PARAMINFO& GetDescription() const { return m_description; }
    // Copies a description in: the envelope value becomes the neutral value, and a parameter that
    // has no segments and is neither set nor captured is set to it.
    void SetDescription(const MP_PARAMINFO& description);

    // The set value while set or captured, else the envelope value.
    float GetCurrentValue();
    // Clamps to the description's range, marks the parameter set and stops any ramp. Returns
    // whether the current value changed.
    bool SetValue(float value);
    void SetCaptured(bool captured);

    // The index of the segment that governs time t, or -1 before the first / without segments.
    int FindSegment(REFERENCE_TIME t);
    // Evaluates the envelope at t. Returns whether the current value changed.
    bool UpdateValueAt(REFERENCE_TIME t, int sampleRate);
    // Adds segments as given (their values clamped to the range), dropping the ones already
    // passed in front of an earlier new start.
    // Throws std::bad_alloc before any change when memory is short.
    void AddSegments(const MP_ENVELOPE_SEGMENT* segments, DWORD count, int sampleRate);
    // Makes room for `count` more segments, so that AddSegments of that many cannot fail.
    void ReserveSegments(DWORD count);
    // Removes the segments that overlap [start, end).
    void Flush(REFERENCE_TIME start, REFERENCE_TIME end);
    // Appends the segment edges that fall in [from, to) as sample positions.
    void AppendEdges(std::int64_t from, std::int64_t to, int sampleRate, std::vector<std::int64_t>& points);

    struct CState {
        float envelopeValue;
        double increment;
        double secondIncrement;
        bool incrementsValid;
        bool set;
        bool captured;
        float setValue;
        REFERENCE_TIME lastTime;
    };
    // A consistent copy of the value fields.
    CState GetState();
    // Counts the changes of the value fields, without a lock: a reader that finds the count as it
    // was before its last GetState knows that GetState would give the same copy again.
    std::uint64_t GetChangeCount() const { return m_changes.load(std::memory_order_acquire); }
    int GetSegmentCount();
    MP_ENVELOPE_SEGMENT GetSegment(int index);

private:
    int FindSegmentLocked(REFERENCE_TIME t) const;
    // The audio path evaluates at sample positions, whose reference times need not be a
    // segment's own: an edge that rounds to the same sample as t counts as reached (t becomes the
    // edge), so that a segment shorter than a sample, a jump point, still takes effect.
    REFERENCE_TIME SnapToEdgeLocked(REFERENCE_TIME t, int sampleRate) const;
    // `value` within the description's range, as SetParam stores it.
    float Clamp(float value) const;
    float CurrentLocked() const { return m_set || m_captured ? m_setValue : m_envelopeValue; }
    // Under the lock, whenever the segments changed.
    void SetHasSegmentsLocked();
    // Under the lock, after the value fields changed.
    void CountChangeLocked() {
        m_changes.fetch_add(1, std::memory_order_release);
        if (m_sharedChanges != nullptr)
            m_sharedChanges->fetch_add(1, std::memory_order_release);
    }

    MP_PARAMINFO m_description;
    std::vector<MP_ENVELOPE_SEGMENT> m_segments;
    // !m_segments.empty(), written under the lock whenever the segments change.
    std::atomic<bool> m_hasSegments{false};
    std::atomic<int>* m_withSegments;            // not owned, may be null
    std::atomic<std::uint64_t>* m_sharedChanges; // not owned, may be null
    float m_envelopeValue = 0.0f;
    double m_increment = 0.0;
    double m_secondIncrement = 0.0;
    bool m_incrementsValid = true;
    bool m_set = false;
    bool m_captured = false;
    float m_setValue = 0.0f;
    REFERENCE_TIME m_lastTime = 0;
    std::atomic<std::uint64_t> m_changes{0};
};

} // namespace OrvikExt::DXPlugin
