// A polyphase IIR half-band low-pass (two parallel branches of second-order all-pass sections) used
// to double a signal's sample rate and to halve it back.
#pragma once

#include <cstddef>
#include <memory>

namespace PluginsFilters {

// One branch: up to six all-pass sections H(z) = (a + z^-2) / (1 + a z^-2) in series, computed in
// double precision. Values below 2^-1021 are flushed to 0 so silence decays to exact zeros.
class CAllPassCascade {
public:
    static constexpr std::size_t kCapacity = 6;

    CAllPassCascade();
    CAllPassCascade(const CAllPassCascade& other);
    CAllPassCascade& operator=(const CAllPassCascade& other);

    // Takes the first min(count, 6) coefficients; sections newly put in use start from silence.
    void SetCoefficients(const double* values, std::size_t count);
    void Reset();
    std::size_t GetCount() const { return m_count; }

    // Passes one sample through every section in use; the result is single precision.
    float Step(float x);

private:
    struct Section {
        double a = 0.0;
        double x0 = 0.0, x1 = 0.0, x2 = 0.0;
        double y0 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    std::unique_ptr<Section[]> m_sections;
    std::size_t m_count = 0;
    std::size_t m_capacity = kCapacity;
};

// The half-band low-pass: branch A and branch B, branch B delayed by one sample.
class CHalfBandFilter {
public:
    enum class EBranch { A, B };

    CHalfBandFilter() = default;

    // Gives both branches the three fixed sections per branch that the equalisers use.
    void SetDefaultCoefficients();
    void SetCoefficients(EBranch branch, const double* values, std::size_t count);
    void Reset();

    // Zero-stuffs x, low-passes it and restores its level: two samples at the doubled rate.
    void UpSample(float x, float& first, float& second);
    // The half-band output at the first sample of the pair (p, q), at the halved rate.
    float DownSample(float p, float q);

private:
    float HalfBandStep(float x);

    CAllPassCascade m_branchA;
    CAllPassCascade m_branchB;
    double m_previousB = 0.0;
};

} // namespace PluginsFilters
