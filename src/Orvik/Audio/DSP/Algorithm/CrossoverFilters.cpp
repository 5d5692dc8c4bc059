// The crossover's coefficient design and the per-channel bank of crossovers.
#include "Orvik/Audio/DSP/Algorithm/CrossoverFilters.h"

#include <algorithm>

namespace Orvik::Audio::DSP::Algorithm {

void CCrossoverFilters::SetCrossover(float angle) {
    const double w = SafeCrossoverAngle(angle);
    // One pass over the low-pass's sections writes the all-pass's sections alongside.
    for (int k = 0; k < m_lowPass1.GetSectionsCount(); ++k) {
        // The same terms feed both sections, which is what gives the all-pass the low-pass's
        // poles.
        const SButterworthTerms terms(m_lowPass1.GetStep(), k, w);
        TButterworthFilter<float>::SetLowPassSection(m_lowPass1.GetSection(k), terms);
        // The all-pass can be resized on its own through GetAllPass, so its room is checked first.
        if (k < m_allPass.GetCapacity())
            TButterworthFilter<float>::SetAllPassSection(m_allPass.GetSection(k), terms);
    }
    // An odd order has one real pole outside the conjugate pairs: order 3 is one pair plus this
    // first-order part.
    if (m_lowPass1.IsOdd()) {
        TButterworthFilter<float>::SetLowPassFirstOrder(m_lowPass1.GetFirstOrder(), w);
        TButterworthFilter<float>::SetAllPassFirstOrder(m_allPass.GetFirstOrder(), w);
    }
    // Must come last, once the first low-pass is complete. Each pass has a gain of about 0.707 at
    // the crossover, so the two together give 0.5.
    m_lowPass2.CopyCoefficients(m_lowPass1);
}

void CCrossoverFilters::SetMaxOrder(int order) {
    m_lowPass1.SetMaxOrder(order);
    m_lowPass2.SetMaxOrder(order);
    m_allPass.SetMaxOrder(order);
}

// Butterworth poles depend on the order, so SetCrossover has to run again after a change.
void CCrossoverFilters::SetOrder(int order) {
    m_lowPass1.SetOrder(order);
    m_lowPass2.SetOrder(order);
    m_allPass.SetOrder(order);
}

void CCrossoverFilters::CopyCoefficients(const CCrossoverFilters& source) {
    m_lowPass1.CopyCoefficients(source.m_lowPass1);
    m_lowPass2.CopyCoefficients(source.m_lowPass2);
    m_allPass.CopyCoefficients(source.m_allPass);
}

// The max comes before the cast, since a negative count would wrap to a huge size. Four bands give
// 3 crossovers and 2 all-passes; one band gives none of either. The counts read the vectors'
// sizes, so each vector must stay declared before its count.
CCrossoverBank::CCrossoverBank(int maxOrder, int maxBands)
    : m_crossovers(static_cast<std::size_t>(std::max(maxBands - 1, 0))),
      m_crossoversCount(static_cast<int>(m_crossovers.size())),
      m_allPasses(static_cast<std::size_t>(std::max(maxBands - 2, 0))),
      m_allPassesCount(static_cast<int>(m_allPasses.size())) {
    for (CCrossoverFilters& crossover : m_crossovers) {
        // Room first, then the order that uses it.
        crossover.SetMaxOrder(maxOrder);
        crossover.SetOrder(maxOrder);
    }
    for (TButterworthFilter<float>& allPass : m_allPasses) {
        allPass.SetMaxOrder(maxOrder);
        allPass.SetOrder(maxOrder);
    }
}

void CCrossoverBank::SetCrossoversCount(int count) {
    m_crossoversCount = std::clamp(count, 0, GetCrossoversCapacity());
}

// Independent of the crossovers' count, so a change of bands has to set both.
void CCrossoverBank::SetAllPassesCount(int count) { m_allPassesCount = std::clamp(count, 0, GetAllPassesCapacity()); }

} // namespace Orvik::Audio::DSP::Algorithm
