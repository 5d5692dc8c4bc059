// A polyphase IIR half-band low-pass for doubling and halving a signal's sample rate.
#include "PluginsFilters/HalfBandFilter.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace PluginsFilters {

namespace {

// Averages the outputs of two all-pass chains, the second one a sample late, to get a low-pass.
// Every sample goes through Step in both chains; UpSample and DownSample each advance them by two
// samples at the higher rate. The section histories and m_previousB carry over between calls, so
// one object serves one stream in one direction, with samples in order.
constexpr double kBranchA[] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
constexpr double kBranchB[] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

// True when the upper ten bits of the exponent field are 0: |y| below 2^-1021.
bool IsTinyDouble(double y) { return ((std::bit_cast<std::uint64_t>(y) >> 53) & 0x3FFu) == 0; }

// A single-precision value with a zero exponent field (0 or a denormal) becomes 0.
float FlushDenormal(float y) { return (std::bit_cast<std::uint32_t>(y) & 0x7F800000u) == 0 ? 0.0f : y; }

} // namespace

CAllPassCascade::CAllPassCascade() : m_sections(new Section[kCapacity]) {}

CAllPassCascade::CAllPassCascade(const CAllPassCascade& other)
    : m_sections(new Section[kCapacity]), m_count(other.m_count) {
    std::copy(other.m_sections.get(), other.m_sections.get() + kCapacity, m_sections.get());
}

CAllPassCascade& CAllPassCascade::operator=(const CAllPassCascade& other) {
    if (this != &other) {
        std::copy(other.m_sections.get(), other.m_sections.get() + kCapacity, m_sections.get());
        m_count = other.m_count;
    }
    return *this;
}

void CAllPassCascade::SetCoefficients(const double* values, std::size_t count) {
    count = std::min(count, m_capacity);
    // Sections already in use keep their history, so new coefficients don't restart them. Sections
    // from the old count upward may hold values from earlier use and are cleared.
    for (std::size_t i = m_count; i < count; ++i)
        m_sections[i] = Section{};
    m_count = count;
    for (std::size_t i = 0; i < count; ++i)
        m_sections[i].a = values[i];
}

void CAllPassCascade::Reset() {
    for (std::size_t i = 0; i < m_capacity; ++i) {
        const double a = m_sections[i].a;
        m_sections[i] = Section{};
        m_sections[i].a = a;
    }
}

float CAllPassCascade::Step(float x) {
    double v = x;
    for (std::size_t i = 0; i < m_count; ++i) {
        Section& s = m_sections[i];
        s.x2 = s.x1;
        s.x1 = s.x0;
        s.x0 = v;
        s.y2 = s.y1;
        s.y1 = s.y0;
        // After the shift, x2 and y2 are the input and output two samples back, so this is y = a x
        // + x2 - a y2 with one multiplication.
        double y = (v - s.y2) * s.a + s.x2;
        if (IsTinyDouble(y))
            y = 0.0;
        s.y0 = y;
        v = y;
    }
    return FlushDenormal(static_cast<float>(v));
}

void CHalfBandFilter::SetDefaultCoefficients() {
    SetCoefficients(EBranch::A, kBranchA, std::size(kBranchA));
    SetCoefficients(EBranch::B, kBranchB, std::size(kBranchB));
}

void CHalfBandFilter::SetCoefficients(EBranch branch, const double* values, std::size_t count) {
    (branch == EBranch::A ? m_branchA : m_branchB).SetCoefficients(values, count);
}

void CHalfBandFilter::Reset() {
    m_branchA.Reset();
    m_branchB.Reset();
    m_previousB = 0.0;
}

float CHalfBandFilter::HalfBandStep(float x) {
    const float r = static_cast<float>((static_cast<double>(m_branchA.Step(x)) + m_previousB) * 0.5);
    m_previousB = m_branchB.Step(x);
    return r;
}

void CHalfBandFilter::UpSample(float x, float& first, float& second) {
    first = 2.0f * HalfBandStep(x);
    // The stuffed zero still has to pass through both branches. After Reset, x = 1 gives first =
    // 0.0192 (branch A) and second = 0.1206 (branch B, held back one sample).
    second = 2.0f * HalfBandStep(0.0f);
}

float CHalfBandFilter::DownSample(float p, float q) {
    const float y = HalfBandStep(p);
    // Branch A's output for q is dropped, but its history must advance; branch B's is kept for the
    // next pair's p.
    m_branchA.Step(q);
    m_previousB = m_branchB.Step(q);
    return y;
}

} // namespace PluginsFilters
