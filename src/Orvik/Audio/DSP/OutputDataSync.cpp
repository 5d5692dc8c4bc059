// The default output data synchronisation: period computation and the saturating counter.
#include "Orvik/Audio/DSP/OutputDataSync.h"

#include "Orvik/Core/FloatToInt.h"

#include <climits>

namespace Orvik::Audio::DSP {

namespace {

// Samples between publications. The refresh rate comes from the user's settings, so NaN,
// negative or tiny rates are possible: a NaN or negative quotient publishes on every block (as a
// rate of 0 does), and one beyond the int range waits the longest period an int can count.
int ComputePeriod(double sampleRate, double refreshRate) {
    if (refreshRate == 0.0)
        return 0;
    const double quotient = sampleRate / refreshRate;
    if (quotient >= static_cast<double>(INT_MAX))
        return INT_MAX;
    const int period = Core::TruncateToInt(quotient);
    return period > 0 ? period : 0;
}

} // namespace

void COutputDataSync::SetRefreshRate(double rate) {
    m_refreshRate = rate;
    m_period = ComputePeriod(m_sampleRate, rate);
}

void COutputDataSync::SetSamplingRate(double rate) {
    m_sampleRate = rate;
    m_period = ComputePeriod(rate, m_refreshRate);
    m_elapsed = m_period;
}

void COutputDataSync::AddSamples(int count) {
    if (count > 0 && m_elapsed > INT_MAX - count)
        m_elapsed = INT_MAX;
    else if (count < 0 && m_elapsed < INT_MIN - count)
        m_elapsed = INT_MIN;
    else
        m_elapsed += count;
}

} // namespace Orvik::Audio::DSP
