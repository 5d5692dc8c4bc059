// Cascades of recursive sections for crossovers: second-order sections in series, followed by
// one first-order stage when the order is odd, and their Butterworth low-pass and all-pass forms.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/Underflow.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace Orvik::Audio::DSP::Algorithm {

// One second-order section: y = b0 x + b1 x1 + b2 x2 + fb1 y1 + fb2 y2 (the feedback coefficients
// carry the sign under which they are added).
struct SCascadeSection {
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double fb1 = 0.0;
    double fb2 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// The first-order stage of an odd order: y = b0 u + b1 x1 + fb y1.
struct SCascadeFirstOrder {
    double b0 = 0.0;
    double b1 = 0.0;
    double fb = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

// The angles at which the Butterworth designs stay stable: above 0 and at most 0.998 pi (0.499 of
// the sampling rate, the biquads' own upper limit), NaN counting as the lowest. At 0, and at pi or
// beyond, the sections' poles reach or leave the unit circle, and at pi the first-order stage
// divides by zero.
inline constexpr double kLowestCrossoverAngle = 1e-5;
inline constexpr double kHighestCrossoverAngle = 0.499 * 2.0 * std::numbers::pi;

inline double SafeCrossoverAngle(float angle) {
    const double w = angle;
    if (!(w >= kLowestCrossoverAngle))
        return kLowestCrossoverAngle;
    return w > kHighestCrossoverAngle ? kHighestCrossoverAngle : w;
}

// A double whose biased exponent is below 2 (magnitude below about 4.5e-308) as 0, so that a
// decaying recursion ends instead of running through denormal arithmetic.
inline double FlushTinyDouble(double value) {
    return ((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7ffu) < 2u ? 0.0 : value;
}

// A cascade of order n: n / 2 second-order sections (at most the capacity) and, for an odd n, a
// first-order stage behind them. Arithmetic is double; samples cross as T. Processing allocates
// nothing and touches only the active sections.
template <class T> class TFiltersCascade {
public:
    // Capacity and active sections n / 2, everything 0. A negative order counts as 0.
    explicit TFiltersCascade(int order) {
        const int n = std::max(order, 0);
        m_capacity = n / 2;
        m_count = m_capacity;
        m_sections = std::make_unique<SCascadeSection[]>(static_cast<std::size_t>(m_capacity));
        m_odd = (n & 1) != 0;
        m_step = StepOf(n);
    }
    TFiltersCascade(const TFiltersCascade& other)
        : m_odd(other.m_odd), m_firstOrder(other.m_firstOrder), m_capacity(other.m_capacity), m_count(other.m_count),
          m_step(other.m_step) {
        m_sections = std::make_unique<SCascadeSection[]>(static_cast<std::size_t>(m_capacity));
        std::copy_n(other.m_sections.get(), m_capacity, m_sections.get());
    }
    TFiltersCascade& operator=(const TFiltersCascade& other) {
        if (this != &other) {
            if (m_capacity != other.m_capacity)
                m_sections = std::make_unique<SCascadeSection[]>(static_cast<std::size_t>(other.m_capacity));
            std::copy_n(other.m_sections.get(), other.m_capacity, m_sections.get());
            m_odd = other.m_odd;
            m_firstOrder = other.m_firstOrder;
            m_capacity = other.m_capacity;
            m_count = other.m_count;
            m_step = other.m_step;
        }
        return *this;
    }
    virtual ~TFiltersCascade() = default;

    // Room for order n: n / 2 sections, freshly zeroed, and the first-order stage zeroed as well
    // (coefficients and states are dropped). The caller follows it with SetOrder.
    void SetMaxOrder(int n) {
        m_capacity = std::max(n, 0) / 2;
        m_sections = std::make_unique<SCascadeSection[]>(static_cast<std::size_t>(m_capacity));
        m_firstOrder = SCascadeFirstOrder{};
        m_count = std::min(m_count, m_capacity);
    }

    // min(capacity, n / 2) sections in use; sections that become active and a first-order stage
    // that is switched on start from silence, while their coefficients stay. The odd flag follows
    // n even when the capacity limits the sections.
    void SetOrder(int order) {
        const int n = std::max(order, 0);
        m_step = StepOf(n);
        const int count = std::min(m_capacity, n / 2);
        for (int k = m_count; k < count; ++k) {
            SCascadeSection& s = m_sections[static_cast<std::size_t>(k)];
            s.x1 = s.x2 = s.y1 = s.y2 = 0.0;
        }
        m_count = count;
        const bool odd = (n & 1) != 0;
        if (odd && !m_odd)
            m_firstOrder.x1 = m_firstOrder.y1 = 0.0;
        m_odd = odd;
    }

    T Process(T x) {
        double u = static_cast<double>(x);
        for (int k = 0; k < m_count; ++k) {
            SCascadeSection& s = m_sections[static_cast<std::size_t>(k)];
            const double y = FlushTinyDouble(s.b0 * u + s.b1 * s.x1 + s.b2 * s.x2 + s.fb1 * s.y1 + s.fb2 * s.y2);
            s.x2 = s.x1;
            s.x1 = u;
            s.y2 = s.y1;
            s.y1 = std::isnan(y) ? 0.0 : y; // a NaN is passed on but does not stay in the state
            u = y;
        }
        if (m_odd) {
            SCascadeFirstOrder& f = m_firstOrder;
            const double y = FlushTinyDouble(f.b0 * u + f.b1 * f.x1 + f.fb * f.y1);
            f.x1 = u;
            f.y1 = std::isnan(y) ? 0.0 : y;
            u = y;
        }
        return FlushSubnormal(static_cast<T>(u));
    }

    // The coefficients of the sections active in both cascades and, when this cascade has a
    // first-order stage, the source's first-order coefficients. States are not copied.
    void CopyCoefficients(const TFiltersCascade& source) {
        const int count = std::min(m_count, source.m_count);
        for (int k = 0; k < count; ++k) {
            SCascadeSection& to = m_sections[static_cast<std::size_t>(k)];
            const SCascadeSection& from = source.m_sections[static_cast<std::size_t>(k)];
            to.b0 = from.b0;
            to.b1 = from.b1;
            to.b2 = from.b2;
            to.fb1 = from.fb1;
            to.fb2 = from.fb2;
        }
        if (m_odd) {
            m_firstOrder.b0 = source.m_firstOrder.b0;
            m_firstOrder.b1 = source.m_firstOrder.b1;
            m_firstOrder.fb = source.m_firstOrder.fb;
        }
    }

    bool IsOdd() const { return m_odd; }
    int GetCapacity() const { return m_capacity; }
    int GetSectionsCount() const { return m_count; }
    // pi / order (0 for order 0): the spacing of the Butterworth pole angles.
    double GetStep() const { return m_step; }
    SCascadeSection& GetSection(int index) { return m_sections[static_cast<std::size_t>(index)]; }
    const SCascadeSection& GetSection(int index) const { return m_sections[static_cast<std::size_t>(index)]; }
    SCascadeFirstOrder& GetFirstOrder() { return m_firstOrder; }
    const SCascadeFirstOrder& GetFirstOrder() const { return m_firstOrder; }

private:
    static double StepOf(int n) { return n > 0 ? std::numbers::pi / n : 0.0; }

    bool m_odd = false;
    std::unique_ptr<SCascadeSection[]> m_sections;
    SCascadeFirstOrder m_firstOrder;
    int m_capacity = 0;
    int m_count = 0;
    double m_step = 0.0;
};

// Section k of a Butterworth design of the cascade's order at angle w (radians per sample): the
// pole angle theta = (k + 0.5) step, with alpha = sin theta sin w, e = 1 / (1 + alpha), c = cos w.
struct SButterworthTerms {
    double alpha;
    double e;
    double c;

    SButterworthTerms(double step, int k, double w)
        : alpha(std::sin((k + 0.5) * step) * std::sin(w)), e(1.0 / (1.0 + alpha)), c(std::cos(w)) {}
};

// The Butterworth form of the cascade (order 4 unless sized otherwise): its low-pass sections are
// the bilinear second-order low-passes with Q = 1 / (2 sin theta), its all-pass has the same poles.
template <class T> class TButterworthFilter : public TFiltersCascade<T> {
public:
    explicit TButterworthFilter(int order = 4) : TFiltersCascade<T>(order) {}

    // All-pass coefficients for the angle w, held within the stable range, into the active
    // sections and, for an odd order, the first-order stage. States are untouched.
    void SetAllPass(float angle) {
        const double w = SafeCrossoverAngle(angle);
        for (int k = 0; k < this->GetSectionsCount(); ++k)
            SetAllPassSection(this->GetSection(k), SButterworthTerms(this->GetStep(), k, w));
        if (this->IsOdd())
            SetAllPassFirstOrder(this->GetFirstOrder(), w);
    }

    static void SetLowPassSection(SCascadeSection& s, const SButterworthTerms& t) {
        s.b0 = (1.0 - t.c) * t.e * 0.5;
        s.b1 = (1.0 - t.c) * t.e;
        s.b2 = s.b0;
        s.fb1 = 2.0 * t.c * t.e;
        s.fb2 = (t.alpha - 1.0) * t.e;
    }
    static void SetAllPassSection(SCascadeSection& s, const SButterworthTerms& t) {
        s.b0 = (1.0 - t.alpha) * t.e;
        s.b1 = -2.0 * t.c * t.e;
        s.b2 = 1.0;
        s.fb1 = 2.0 * t.c * t.e;
        s.fb2 = (t.alpha - 1.0) * t.e;
    }
    static void SetLowPassFirstOrder(SCascadeFirstOrder& f, double w) {
        const double s = std::sin(w);
        const double c = std::cos(w);
        const double d = 1.0 / (1.0 + s + c);
        f.b0 = s * d;
        f.b1 = s * d;
        f.fb = (1.0 + c - s) * d;
    }
    static void SetAllPassFirstOrder(SCascadeFirstOrder& f, double w) {
        const double s = std::sin(w);
        const double c = std::cos(w);
        const double d = 1.0 / (1.0 + s + c);
        f.b0 = (s - c - 1.0) * d;
        f.b1 = 1.0;
        f.fb = (1.0 + c - s) * d;
    }
};

} // namespace Orvik::Audio::DSP::Algorithm
