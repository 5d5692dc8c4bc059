// Linkwitz-Riley crossovers from Butterworth cascades: per crossover a low-pass run twice (the
// band below) and the all-pass with its poles (from which the band below is subtracted to leave
// the signal above), and per input channel a bank of such crossovers with the all-passes that
// keep the bands already split off in phase with the rest.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FiltersCascade.h"

#include <vector>

namespace Orvik::Audio::DSP::Algorithm {

class CCrossoverFilters {
public:
    // Three cascades of order 0 (nothing runs) until a bank sizes them.
    CCrossoverFilters() : m_lowPass1(0), m_lowPass2(0), m_allPass(0) {}

    // Butterworth low-pass coefficients for the angle w (radians per sample, held within the
    // stable range) into the first low-pass, the all-pass with the same poles into the all-pass,
    // then the first low-pass's coefficients into the second. States are untouched.
    void SetCrossover(float angle);

    // All three cascades.
    void SetMaxOrder(int order);
    void SetOrder(int order);
    // The coefficients of all three from another crossover's.
    void CopyCoefficients(const CCrossoverFilters& source);

    // The band below the crossover: the sample through both low-passes.
    float ProcessLow(float x) { return m_lowPass2.Process(m_lowPass1.Process(x)); }

    TButterworthFilter<float>& GetLowPass1() { return m_lowPass1; }
    const TButterworthFilter<float>& GetLowPass1() const { return m_lowPass1; }
    TButterworthFilter<float>& GetLowPass2() { return m_lowPass2; }
    const TButterworthFilter<float>& GetLowPass2() const { return m_lowPass2; }
    TButterworthFilter<float>& GetAllPass() { return m_allPass; }
    const TButterworthFilter<float>& GetAllPass() const { return m_allPass; }

private:
    TButterworthFilter<float> m_lowPass1;
    TButterworthFilter<float> m_lowPass2; // always holds the first one's coefficients
    TButterworthFilter<float> m_allPass;
};

// The crossovers of one input channel: for up to B bands, B - 1 crossovers and B - 2 compensating
// all-passes (all-pass k - 1 compensates crossover k), each with room for the maximum order M and
// set to it. The counts in use change with the band count; the arrays never do.
class CCrossoverBank {
public:
    CCrossoverBank(int maxOrder, int maxBands);
    // The source's crossovers and all-passes with their coefficients and states.
    CCrossoverBank(const CCrossoverBank&) = default;
    CCrossoverBank& operator=(const CCrossoverBank&) = delete;
    ~CCrossoverBank() = default;

    int GetCrossoversCapacity() const { return static_cast<int>(m_crossovers.size()); }
    int GetCrossoversCount() const { return m_crossoversCount; }
    // Kept within the capacity.
    void SetCrossoversCount(int count);
    int GetAllPassesCapacity() const { return static_cast<int>(m_allPasses.size()); }
    int GetAllPassesCount() const { return m_allPassesCount; }
    void SetAllPassesCount(int count);

    CCrossoverFilters& GetCrossover(int index) { return m_crossovers[static_cast<std::size_t>(index)]; }
    const CCrossoverFilters& GetCrossover(int index) const { return m_crossovers[static_cast<std::size_t>(index)]; }
    TButterworthFilter<float>& GetAllPass(int index) { return m_allPasses[static_cast<std::size_t>(index)]; }
    const TButterworthFilter<float>& GetAllPass(int index) const {
        return m_allPasses[static_cast<std::size_t>(index)];
    }

private:
    std::vector<CCrossoverFilters> m_crossovers;
    int m_crossoversCount;
    std::vector<TButterworthFilter<float>> m_allPasses;
    int m_allPassesCount;
};

} // namespace Orvik::Audio::DSP::Algorithm
