// One media parameter's envelope: segment lookup, evaluation, adding and flushing segments.
#include "OrvikExt/DXPlugin/ParamEnvelope.h"

#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace OrvikExt::DXPlugin {

namespace {

// Truncation toward zero; NaN and values outside the int64 range give the int64 minimum, as the
// hardware conversion does.
std::int64_t TruncateToInt64(double value) {
    // NaN fails both comparisons. The upper bound is 2^63, one more than the largest int64, and
    // the test keeps the cast from being undefined; -2^63 itself takes the fallback, which is the
    // same value.
    if (value > -9223372036854775808.0 && value < 9223372036854775808.0)
        return static_cast<std::int64_t>(value);
    return std::numeric_limits<std::int64_t>::min();
}

// Samples per 100 ns.
double SamplesPerTimeUnit(int sampleRate) { return sampleRate * 1e-7; }

// Equality is exact, so segments that share their times but differ in a value, curve or flag both
// stay.
bool SameSegment(const MP_ENVELOPE_SEGMENT& a, const MP_ENVELOPE_SEGMENT& b) {
    return a.rtStart == b.rtStart && a.rtEnd == b.rtEnd && a.valStart == b.valStart && a.valEnd == b.valEnd &&
           a.iCurve == b.iCurve && a.flags == b.flags;
}

} // namespace

std::int64_t ReferenceTimeToSamples(REFERENCE_TIME time, int sampleRate) {
    return TruncateToInt64(static_cast<double>(time) * SamplesPerTimeUnit(sampleRate) + 0.5);
}

// A round trip need not return the same time: 1000 units give sample 4, and sample 4 gives 907.
// SnapToEdgeLocked exists to bridge this difference.
REFERENCE_TIME SamplesToReferenceTime(std::int64_t position, int sampleRate) {
    return TruncateToInt64(static_cast<double>(position) / SamplesPerTimeUnit(sampleRate) + 0.5);
}

CParamEnvelope::CParamEnvelope(const MP_PARAMINFO& description, std::atomic<int>* withSegments,
                               std::atomic<std::uint64_t>* sharedChanges)
    : m_description(description), m_withSegments(withSegments), m_sharedChanges(sharedChanges) {
    SetDescription(description);
}

// Called with the lock held after m_segments has changed. Only a switch between empty and not
// empty touches the shared counter, which thus counts envelopes, not segments: adding three
// segments to an empty envelope raises it by 1, adding more leaves it alone.
void CParamEnvelope::SetHasSegmentsLocked() {
    const bool has = !m_segments.empty();
    if (m_hasSegments.load(std::memory_order_relaxed) == has)
        return;
    m_hasSegments.store(has, std::memory_order_release);
    if (m_withSegments != nullptr)
        m_withSegments->fetch_add(has ? 1 : -1, std::memory_order_release);
}

void CParamEnvelope::SetDescription(const MP_PARAMINFO& description) {
    CAutoLock lock(this);
    m_description = description;
    m_envelopeValue = description.mpdNeutralValue;
    // The neutral value becomes the set value only when nothing else determines the parameter: no
    // segment, no earlier set value and no capture.
    if (m_segments.empty() && !m_set && !m_captured) {
        m_setValue = description.mpdNeutralValue;
        m_set = true;
    }
    CountChangeLocked();
}

float CParamEnvelope::GetCurrentValue() {
    CAutoLock lock(this);
    return CurrentLocked();
}

// The increments are zeroed because a set value stands still. The result compares what a reader
// gets before and after, not the argument, so a value clamped back to the current one need not
// count as a change.
bool CParamEnvelope::SetValue(float value) {
    const float clamped = Clamp(value);
    CAutoLock lock(this);
    const float before = CurrentLocked();
    m_set = true;
    m_setValue = clamped;
    m_envelopeValue = clamped;
    m_increment = 0.0;
    m_secondIncrement = 0.0;
    CountChangeLocked();
    return CurrentLocked() != before;
}

void CParamEnvelope::SetCaptured(bool captured) {
    CAutoLock lock(this);
    m_captured = captured;
    CountChangeLocked();
}

int CParamEnvelope::FindSegment(REFERENCE_TIME t) {
    CAutoLock lock(this);
    return FindSegmentLocked(t);
}

// Returns -1 before the first start; otherwise the segment found need not contain `t`, which
// callers must check. With segments 0-10 and 20-30, t = 15 gives 0 and t = 30 gives 1. Among equal
// starts the last one wins.
int CParamEnvelope::FindSegmentLocked(REFERENCE_TIME t) const {
    if (m_segments.empty())
        return -1;
    if (t >= m_segments.back().rtEnd)
        return static_cast<int>(m_segments.size()) - 1;
    // The last segment whose start is at or before t, by bisection. Adding looks up while freshly
    // appended segments may still be out of order, so the search must stay defined on any order.
    std::size_t first = 0;
    // In sorted order, everything before `first` starts at or before `t`. `length` shrinks at
    // every turn and first + half stays inside the vector, whatever the order.
    std::size_t length = m_segments.size();
    while (length > 0) {
        const std::size_t half = length / 2;
        if (t < m_segments[first + half].rtStart) {
            length = half;
        } else {
            first += half + 1;
            length -= half + 1;
        }
    }
    return static_cast<int>(first) - 1;
}

// Moves a time that lies outside the segments onto an edge that falls on the same sample. At 44100
// Hz a segment starting at 1000 lies on sample 4, but that sample converts back to 907, just
// before the start; without the snap, the segment would begin only at the next evaluation.
REFERENCE_TIME CParamEnvelope::SnapToEdgeLocked(REFERENCE_TIME t, int sampleRate) const {
    const int index = FindSegmentLocked(t);
    if (index >= 0 && t >= m_segments[static_cast<std::size_t>(index)].rtStart &&
        t <= m_segments[static_cast<std::size_t>(index)].rtEnd)
        return t; // inside a segment already
    const std::int64_t position = ReferenceTimeToSamples(t, sampleRate);
    const auto next = static_cast<std::size_t>(index + 1);
    // The next start is tried before the previous end, so when a gap is shorter than a sample the
    // new segment takes over.
    if (next < m_segments.size() && m_segments[next].rtStart > t &&
        ReferenceTimeToSamples(m_segments[next].rtStart, sampleRate) == position)
        return m_segments[next].rtStart;
    if (index >= 0) {
        const MP_ENVELOPE_SEGMENT& segment = m_segments[static_cast<std::size_t>(index)];
        if (t > segment.rtEnd && segment.rtEnd >= segment.rtStart &&
            ReferenceTimeToSamples(segment.rtEnd, sampleRate) == position)
            return segment.rtEnd;
    }
    return t;
}

bool CParamEnvelope::UpdateValueAt(REFERENCE_TIME t, int sampleRate) {
    // A cheap exit without the lock for envelopes that hold no segments. The vector is tested
    // again under the lock, as a flush may have emptied it in between.
    if (!m_hasSegments.load(std::memory_order_acquire))
        return false;
    CAutoLock lock(this);
    if (m_segments.empty())
        return false;
    const float before = CurrentLocked();
    t = SnapToEdgeLocked(t, sampleRate);
    const int index = FindSegmentLocked(t);
    m_incrementsValid = true;
    // Before the first segment the envelope value is kept as it is, and only its slope is cleared.
    if (index < 0) {
        m_increment = 0.0;
        m_secondIncrement = 0.0;
    } else {
        const MP_ENVELOPE_SEGMENT& segment = m_segments[static_cast<std::size_t>(index)];
        // In a gap or after the last segment the end value is held. m_set is not cleared on this
        // path, unlike inside a segment. An end belongs to its segment unless another one starts
        // there, since the lookup prefers the later start.
        if (t < segment.rtStart || t > segment.rtEnd) {
            m_envelopeValue = segment.valEnd;
            m_increment = 0.0;
            m_secondIncrement = 0.0;
        } else {
            m_set = false;
            const double duration = static_cast<double>(segment.rtEnd - segment.rtStart) * 1e-7;
            // A segment of zero length must leave here, because the position within it is a
            // division by its duration.
            if (duration == 0.0 || segment.iCurve == MP_CURVE_JUMP) {
                m_envelopeValue = segment.valStart;
                m_increment = 0.0;
                m_secondIncrement = 0.0;
            } else {
                // `h` runs from 0 at the start to 1 at the end. For a one-second line from 0 to 1
                // at 44100 Hz, t - start = 2 500 000 gives h = 0.25, value 0.25 and an increment
                // of 1/44100 per sample.
                const double h = static_cast<double>(t - segment.rtStart) * 1e-7 / duration;
                const double delta = static_cast<double>(segment.valEnd) - segment.valStart;
                const double samples = duration * sampleRate;
                switch (segment.iCurve) {
                case MP_CURVE_LINEAR:
                    m_envelopeValue = static_cast<float>(segment.valStart + h * delta);
                    m_increment = delta / samples;
                    m_secondIncrement = 0.0;
                    break;
                case MP_CURVE_SQUARE:
                case MP_CURVE_INVSQUARE: {
                    // Both curves are one parabola m × l² from a fixed end: the square one from
                    // the start value, the inverse one from the end value with l from -1 to 0.
                    // From 0 to 1 at h = 0.25 they give 0.0625 and 1 - 0.5625 = 0.4375.
                    const bool square = segment.iCurve == MP_CURVE_SQUARE;
                    const double m = square ? delta : -delta;
                    const double l = square ? h : h - 1.0;
                    m_envelopeValue = static_cast<float>((square ? segment.valStart : segment.valEnd) + m * l * l);
                    // This is the exact difference to the next sample, m × ((l + 1/samples)² -
                    // l²). It grows by the constant second increment at every sample, so the curve
                    // can be followed by additions alone.
                    m_increment = (2.0 * l + 1.0 / samples) * (m / samples);
                    m_secondIncrement = 2.0 * m / (samples * samples);
                    break;
                }
                default:
                    // Any other curve follows half a sine period: from 0 to 1, h = 0.25 gives
                    // about 0.146. Its steps have no constant second difference, so the increments
                    // keep their old values and are marked invalid.
                    m_envelopeValue = static_cast<float>(segment.valStart +
                                                         delta * (1.0 + std::sin((h - 0.5) * std::numbers::pi)) / 2.0);
                    m_incrementsValid = false;
                    break;
                }
            }
        }
    }
    // The latest time evaluated so far, which an evaluation further back does not lower;
    // AddSegments compares new starts with it.
    m_lastTime = std::max(m_lastTime, t);
    CountChangeLocked();
    return CurrentLocked() != before;
}

float CParamEnvelope::Clamp(float value) const {
    return Orvik::DataModel::Objects::ClampToRange(value, m_description.mpdMinValue, m_description.mpdMaxValue);
}

void CParamEnvelope::AddSegments(const MP_ENVELOPE_SEGMENT* segments, DWORD count, int sampleRate) {
    if (count == 0)
        return;
    const double perTimeUnit = SamplesPerTimeUnit(sampleRate);
    REFERENCE_TIME earliest = std::numeric_limits<REFERENCE_TIME>::max();
    for (DWORD i = 0; i < count; ++i) {
        // Each start is moved down to the sample it falls in and back to a time, e.g. 1000 to
        // sample 4 to 907 at 44100 Hz.
        const double onGrid =
            static_cast<double>(TruncateToInt64(static_cast<double>(segments[i].rtStart) * perTimeUnit));
        earliest = std::min(earliest, TruncateToInt64(onGrid / perTimeUnit + 0.5));
    }
    CAutoLock lock(this);
    m_segments.reserve(m_segments.size() + count); // the only step that can fail, before any change
    // A host may send values outside the parameter's range (one envelope for every parameter
    // does): they are clamped as SetParam clamps, so that no curve leaves the range.
    const auto added = m_segments.insert(m_segments.end(), segments, segments + count);
    for (auto segment = added; segment != m_segments.end(); ++segment) {
        segment->valStart = Clamp(segment->valStart);
        segment->valEnd = Clamp(segment->valEnd);
    }
    // The segments already passed are dropped when the new ones start before the last evaluation.
    // The lookup includes the new segments: one that governs its own start replaces the old
    // segment it overlaps instead of leaving both to cut the block.
    const int index = FindSegmentLocked(earliest);
    // The segment found is itself kept. With old segments 0-100 and 100-200, a last evaluation at
    // 150 and a new segment 120-300 whose start lies on a sample, the lookup gives index 2, and
    // both old ones go.
    if (index > 0 && earliest < m_lastTime)
        m_segments.erase(m_segments.begin(), m_segments.begin() + index);
    // The sort is stable so that, among equal starts, the segment added last stays last, where the
    // lookup picks it.
    std::stable_sort(m_segments.begin(), m_segments.end(),
                     [](const MP_ENVELOPE_SEGMENT& a, const MP_ENVELOPE_SEGMENT& b) { return a.rtStart < b.rtStart; });
    // std::unique compares neighbours only, so it has to follow the sort.
    m_segments.erase(std::unique(m_segments.begin(), m_segments.end(), SameSegment), m_segments.end());
    SetHasSegmentsLocked();
    CountChangeLocked();
}

// Changes the capacity alone, so no change is counted.
void CParamEnvelope::ReserveSegments(DWORD count) {
    CAutoLock lock(this);
    m_segments.reserve(m_segments.size() + count);
}

void CParamEnvelope::Flush(REFERENCE_TIME start, REFERENCE_TIME end) {
    CAutoLock lock(this);
    // Segments that overlap the interval are removed whole, not trimmed. Flushing 10 to 20 removes
    // 5-11 and 19-30 but keeps 0-10 and 20-30, which only touch it.
    std::erase_if(m_segments, [start, end](const MP_ENVELOPE_SEGMENT& segment) {
        return segment.rtStart < end && segment.rtEnd > start;
    });
    SetHasSegmentsLocked();
    // With the last time back at 0, segments added before the next evaluation displace none of the
    // remaining ones, unless they start before 0.
    m_lastTime = 0;
    // When the last segment goes, the value the curve had reached becomes the set value, so the
    // parameter stays where it was.
    if (m_segments.empty() && !m_set && !m_captured) {
        m_setValue = m_envelopeValue;
        m_set = true;
    }
    CountChangeLocked();
}

void CParamEnvelope::AppendEdges(std::int64_t from, std::int64_t to, int sampleRate,
                                 std::vector<std::int64_t>& points) {
    if (!m_hasSegments.load(std::memory_order_acquire))
        return;
    CAutoLock lock(this);
    for (const MP_ENVELOPE_SEGMENT& segment : m_segments) {
        for (const REFERENCE_TIME edge : {segment.rtStart, segment.rtEnd}) {
            // The rounding must match that of SnapToEdgeLocked, so that a block cut at this
            // position is then evaluated on the edge itself. Points are added unsorted;
            // GetEnvelopePoints sorts them.
            const std::int64_t position = ReferenceTimeToSamples(edge, sampleRate);
            if (position >= from && position < to)
                points.push_back(position);
        }
    }
}

// All fields are copied under one lock, so value, increments and flags belong to the same
// evaluation.
CParamEnvelope::CState CParamEnvelope::GetState() {
    CAutoLock lock(this);
    return {m_envelopeValue, m_increment, m_secondIncrement, m_incrementsValid,
            m_set,           m_captured,  m_setValue,        m_lastTime};
}

int CParamEnvelope::GetSegmentCount() {
    CAutoLock lock(this);
    return static_cast<int>(m_segments.size());
}

MP_ENVELOPE_SEGMENT CParamEnvelope::GetSegment(int index) {
    CAutoLock lock(this);
    // An index out of range, negative ones included, throws std::out_of_range.
    return m_segments.at(static_cast<std::size_t>(index));
}

} // namespace OrvikExt::DXPlugin
