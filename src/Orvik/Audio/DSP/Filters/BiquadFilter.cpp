// The shared part of the biquad filters: the section's sample step, its state, the response
// curves and their descriptions.
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Math/LibraryFunction.h"

#include <cmath>
#include <numbers>

namespace Orvik::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeFloat;

constexpr double kLowestFrequency = 1.0;            // Hz
// Kept below 0.5, where sin w would reach 0 and alpha with it; at 48 kHz the limit is 23952 Hz.
constexpr double kHighestRelativeFrequency = 0.499; // of the sampling rate

} // namespace

const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& CBiquadFilter::GetCurvesInfo() {
    static const CCurvesInfo curves = [] {
        const CParamInfo frequency(kParamTypeFloat, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
        // The linear range 0.01 to 100 covers the same span as the -40 to 40 dB of the next
        // description.
        const CParamInfo gain(kParamTypeFloat, 1e-2f, 1e2f, 1e0f, "Gain", "dB", "");
        const CParamInfo gaindB(kParamTypeFloat, -40.0f, 40.0f, 0.0f, "Gain", "dB", "");
        const CParamInfo phase(kParamTypeFloat, 0.0f, 1.0f, 0.0f, "Phase", "", "");
        CCurvesInfo collection(3);
        collection.GetItems().data[kGainCurve] = CCurveInfo("Frequency Response (Gain)", frequency, gain);
        collection.GetItems().data[kGaindBCurve] = CCurveInfo("Frequency Response (Gain dB)", frequency, gaindB);
        collection.GetItems().data[kPhaseCurve] = CCurveInfo("Frequency Response (Phase)", frequency, phase);
        return collection;
    }();
    return curves;
}

CBiquadFilter::CBiquadFilter() : m_gaindBResponse(2, false), m_dirtyFlags(3), m_curves(3) {
    BindCurves();
    SetOutputCurvesInfo(GetCurvesInfo());
}

// The dB composition is built afresh instead of copied, because it points at a gain response: a
// copied one would go on reading the source's. BindCurves then ties it and the curves vector to
// this object's members.
CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : CBaseCoreDSPFilter(other), m_coefficients(other.m_coefficients), m_x1(other.m_x1), m_x2(other.m_x2),
      m_y1(other.m_y1), m_y2(other.m_y2), m_invSampleRate(other.m_invSampleRate), m_gainResponse(other.m_gainResponse),
      m_gaindBResponse(2, false), m_phaseResponse(other.m_phaseResponse),
      m_coefficientsChanged(other.m_coefficientsChanged), m_dirtyFlags(3), m_curves(3) {
    BindCurves();
}

CBiquadFilter& CBiquadFilter::operator=(const CBiquadFilter& other) {
    if (this != &other) {
        CBaseCoreDSPFilter::operator=(other);
        m_coefficients = other.m_coefficients;
        m_x1 = other.m_x1;
        m_x2 = other.m_x2;
        m_y1 = other.m_y1;
        m_y2 = other.m_y2;
        m_invSampleRate = other.m_invSampleRate;
        m_gainResponse = other.m_gainResponse;
        m_phaseResponse = other.m_phaseResponse;
        // Travels with the coefficients, so a change the source has not yet published stays
        // pending here as well.
        m_coefficientsChanged = other.m_coefficientsChanged;
        // The composition, the flags and the curves stay this filter's own, bound to its members.
    }
    return *this;
}

// Both constructors need this call; assignment does not, since the members keep their addresses.
// Function 0 runs first and feeds function 1, so a gain of 10 comes out as 20 dB.
void CBiquadFilter::BindCurves() {
    m_gaindBResponse.SetFunction(0, &m_gainResponse);
    m_gaindBResponse.SetFunction(1, &Math::GetTodBFunction());
    m_curves.SetPointer(kGainCurve, &m_gainResponse);
    m_curves.SetPointer(kGaindBCurve, &m_gaindBResponse);
    m_curves.SetPointer(kPhaseCurve, &m_phaseResponse);
}

const IProcessInfo& CBiquadFilter::GetProcessInfo() const { return GetOneInOneOutProcessInfo(); }

void CBiquadFilter::ClearState() { m_x1 = m_x2 = m_y1 = m_y2 = 0.0; }

// After a gap the stored samples no longer adjoin the next input, so they are dropped; a count of
// 0 or less leaves the state alone.
void CBiquadFilter::SkipSamples(int samplesCount) {
    if (samplesCount > 0)
        ClearState();
}

// The coefficients and curves stay, so filtering can resume without the parameters being applied
// again.
void CBiquadFilter::Reset() { ClearState(); }

// Coefficients are not redesigned here: those in force still belong to the former rate until
// parameters are next applied. A rate of 0 gives an inverse of 0 instead of a division by zero.
void CBiquadFilter::OnSamplingRateChanged(bool& /*resetParams*/) {
    const double rate = GetSamplingRate();
    m_invSampleRate = rate != 0.0 ? 1.0 / rate : 0.0;
    m_gainResponse.SetInvSampleRate(m_invSampleRate);
    m_phaseResponse.SetInvSampleRate(m_invSampleRate);
}

// However many times a ramp has replaced the coefficients since the last call, only the latest set
// is published.
void CBiquadFilter::UpdateOutputCurves() {
    if (!m_coefficientsChanged)
        return;
    m_coefficientsChanged = false;
    // Applying the same settings again yields equal coefficients, and then no curve is marked as
    // changed.
    if (m_gainResponse.GetCoefficients() != m_coefficients) {
        m_gainResponse.SetCoefficients(m_coefficients);
        m_dirtyFlags.GetItems().data[kGainCurve].SetDirty();
        // The dB curve holds no coefficients of its own; it reads the gain response, so it changes
        // along with it.
        m_dirtyFlags.GetItems().data[kGaindBCurve].SetDirty();
    }
    if (m_phaseResponse.GetCoefficients() != m_coefficients) {
        m_phaseResponse.SetCoefficients(m_coefficients);
        m_dirtyFlags.GetItems().data[kPhaseCurve].SetDirty();
    }
}

// For example, 1000 Hz at 48 kHz gives about 0.1309. The result is deliberately not limited, since
// increments pass through here too and may be negative or tiny.
float AngularFrequency(float frequency, double invSampleRate) {
    return static_cast<float>(static_cast<double>(frequency) * invSampleRate * (2.0 * std::numbers::pi));
}

double LimitedAngularFrequency(float w, double invSampleRate) {
    const double lowest = kLowestFrequency * invSampleRate * (2.0 * std::numbers::pi);
    const double highest = kHighestRelativeFrequency * (2.0 * std::numbers::pi);
    const double angle = w;
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // takes the lower limit.
    if (!(angle >= lowest))
        return lowest;
    // At 48 kHz, 30000 Hz arrives as about 3.927 and is held at about 3.135, just short of pi.
    return angle > highest ? highest : angle;
}

} // namespace Orvik::Audio::DSP::Filters
