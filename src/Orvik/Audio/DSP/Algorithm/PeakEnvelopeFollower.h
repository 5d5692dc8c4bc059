// The peak envelope detector of the level-driven filters: per channel, an envelope that jumps or
// rises towards every larger input magnitude, holds for a number of samples once the input falls
// below it, then decays exponentially towards it. The meter, the limiter and the compressor use it.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/Underflow.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Core/FloatToInt.h"

#include <cmath>
#include <numbers>

namespace Orvik::Audio::DSP::Algorithm {

// A coefficient c keeps the share c of the distance to the input after each sample: 0 jumps at
// once, 10^(-1/t) closes the distance tenfold (20 dB) every t samples. Times are in samples; a
// negative or NaN time counts as 0, so no coefficient exceeds 1 and no envelope diverges.
template <class T> class TPeakEnvelopeFollower {
public:
    using CValues = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier>;
    using CCounters = Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier>;
    using CFlags = Core::TDynamicVector<bool, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    // `channels` channels (a negative count gives none), all zero; coefficients and lengths 0.
    explicit TPeakEnvelopeFollower(int channels = 1)
        : m_holdCounters(channels), m_envelopes(channels), m_overloads(channels), m_channels(m_envelopes.size) {
        Reset();
        ClearOverloads();
    }
    TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
    TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
    virtual ~TPeakEnvelopeFollower() = default;

    // Attack and release from their times, hold length as given; returns the release length,
    // the release time truncated to whole samples.
    int SetTimes(T attackSamples, int holdSamples, T releaseSamples) {
        m_holdLength = holdSamples;
        m_releaseLength = SaturatingLength(NonNegative(releaseSamples));
        m_releaseCoefficient = CoefficientOfTime(releaseSamples);
        m_attackCoefficient = CoefficientOfTime(attackSamples);
        return m_releaseLength;
    }

    // An immediate attack, the hold length as given, and a release that lowers a silent envelope
    // by 20 x dB per sample (coefficient 10^-x; 1, holding for ever, for x = 0). The release
    // length is 1 / x samples, the time of 20 dB. A negative or NaN rate counts as 0.
    void SetFallRate(int holdSamples, T x) {
        const T rate = NonNegative(x);
        m_holdLength = holdSamples;
        m_releaseLength = rate != T(0) ? SaturatingLength(T(1) / rate) : 0;
        m_attackCoefficient = T(0);
        m_releaseCoefficient = rate != T(0) ? std::exp(MinusLn10() * rate) : T(1);
    }

    // One sample per channel.
    void Process(const T* frame) {
        for (int i = 0; i < m_channels; ++i) {
            const T v = std::fabs(frame[i]);
            T& envelope = m_envelopes.data[i];
            int& holdCounter = m_holdCounters.data[i];
            if (envelope < v) {
                holdCounter = 0;
                envelope = (envelope - v) * m_attackCoefficient + v;
            } else if (holdCounter < m_holdLength) {
                ++holdCounter;
            } else {
                envelope = (envelope - v) * m_releaseCoefficient + v;
            }
            m_overloads.data[i] = m_overloads.data[i] || v > T(1);
            envelope = FlushSubnormal(envelope);
        }
    }

    // Every envelope and hold counter back to 0; the overload flags stay.
    void Reset() {
        for (int i = 0; i < m_channels; ++i) {
            m_envelopes.data[i] = T(0);
            m_holdCounters.data[i] = 0;
        }
    }

    void ClearOverloads() {
        for (int i = 0; i < m_channels; ++i)
            m_overloads.data[i] = false;
    }

    int GetChannelsCount() const { return m_channels; }
    T GetEnvelope(int channel) const { return m_envelopes.data[channel]; }
    // The envelopes of all channels, in channel order: a frame for a follower behind this one.
    const T* GetEnvelopes() const { return m_envelopes.data; }
    int GetHoldCounter(int channel) const { return m_holdCounters.data[channel]; }
    bool IsOverloaded(int channel) const { return m_overloads.data[channel]; }
    T GetAttackCoefficient() const { return m_attackCoefficient; }
    T GetReleaseCoefficient() const { return m_releaseCoefficient; }
    int GetHoldLength() const { return m_holdLength; }
    int GetReleaseLength() const { return m_releaseLength; }

private:
    static T MinusLn10() {
        static const T minusLn10 = static_cast<T>(-std::numbers::ln10);
        return minusLn10;
    }
    static T NonNegative(T value) { return value > T(0) ? value : T(0); }
    static T CoefficientOfTime(T samples) {
        const T time = NonNegative(samples);
        return time != T(0) ? std::exp(MinusLn10() / time) : T(0);
    }
    // Whole samples, at most INT_MAX.
    static int SaturatingLength(T samples) {
        return samples >= static_cast<T>(2147483647.0) ? 2147483647 : Core::TruncateToInt(samples);
    }

    T m_releaseCoefficient = T(0);
    T m_attackCoefficient = T(0);
    int m_holdLength = 0;
    int m_releaseLength = 0;
    CCounters m_holdCounters;
    CValues m_envelopes;
    CFlags m_overloads;
    int m_channels;
};

// A follower with one more value per channel that its owner keeps: the meter stores there the
// highest envelope seen.
template <class T> class TMemPeakEnvelopeFollower : public TPeakEnvelopeFollower<T> {
public:
    using typename TPeakEnvelopeFollower<T>::CValues;

    // Two channels by default; the memory starts at 0.
    explicit TMemPeakEnvelopeFollower(int channels = 2) : TPeakEnvelopeFollower<T>(channels), m_memory(channels) {
        ClearMemory();
    }
    TMemPeakEnvelopeFollower(const TMemPeakEnvelopeFollower&) = default;
    TMemPeakEnvelopeFollower& operator=(const TMemPeakEnvelopeFollower&) = default;

    T GetMemory(int channel) const { return m_memory.data[channel]; }
    void SetMemory(int channel, T value) { m_memory.data[channel] = value; }
    void ClearMemory() {
        for (int i = 0; i < m_memory.size; ++i)
            m_memory.data[i] = T(0);
    }

private:
    CValues m_memory;
};

} // namespace Orvik::Audio::DSP::Algorithm
