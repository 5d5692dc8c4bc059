// Lookup tables: a function of one real variable held as N evenly spaced samples over [min, max],
// answered in constant time through a nearest, linear or constrained-spline interpolation policy.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/DynamicVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Orvik::Core {

// Each policy states its guard layout (entries before and after the samples, repeating the end
// samples) and evaluates at a position p in samples, already clamped to [0, upper] where upper
// is below the count. The guards let the rules run without end-of-table tests; `lastIndex`
// (N - 1) only caps the integer index against float rounding of very long tables.

// The nearest sample: steps, a position exactly halfway taking the upper sample.
template <class T, class V> class TNearestInterpolator {
public:
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 0;

    static V Interpolate(const V* s, T p, int lastIndex) {
        const int k = std::min(static_cast<int>(p + T(0.5)), lastIndex);
        return s[k];
    }
};

// The straight line between the two neighbouring samples.
template <class T, class V> class TLinearInterpolator {
public:
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 1;

    static V Interpolate(const V* s, T p, int lastIndex) {
        const int k = std::min(static_cast<int>(p), lastIndex);
        const T f = p - static_cast<T>(k);
        return (s[k + 1] - s[k]) * f + s[k];
    }
};

// The 4-point constrained cubic: through every sample, monotone where the samples are, with a
// zero slope at each local extremum, so it never overshoots. The end slopes are harmonic means of
// the neighbouring chord slopes (0 where they differ in sign). The operations run in this exact
// order in single precision, so that stored curves evaluate identically everywhere.
template <class T, class V> class TConstrainedSplineInterpolator {
public:
    static constexpr int kLeadingGuards = 1;
    static constexpr int kTrailingGuards = 2;

    static V Interpolate(const V* s, T p, int lastIndex) {
        const T q = p + T(1);
        const int k = std::min(static_cast<int>(q), lastIndex + 1);
        const T t = q - static_cast<T>(k);
        const V p0 = s[k - 1];
        const V p1 = s[k];
        const V p2 = s[k + 1];
        const V p3 = s[k + 2];
        const V d = p2 - p1;
        const V e = (p3 - p2) * d;
        const V g = e > V(0) ? (e * V(0.6666667f)) / (p3 - p1) : V(0);
        const V h = (p1 - p0) * d;
        const V l = h > V(0) ? (h * V(0.6666667f)) / (p2 - p0) : V(0);
        const V m = d - (V(2) * l + g);
        const V o = (V(2) * g + l) - d - m;
        return (d - V(3) * m - o) * t + (o * t + V(3) * m) * (t * t) + p1;
    }
};

// T is the type of the samples and of the abscissa (float throughout the system).
//
// The table never reads outside its storage: an empty table answers 0, and a position that is
// NaN, infinite or outside [0, N - 1] (from NaN or infinite bounds, or from finite bounds whose
// span overflows) is clamped into [0, N - 1], NaN to 0. Valid tables are unaffected: their
// positions already lie in that range, up to rounding that the guards absorb.
template <class T, class Interpolator>
class TLookupTable : public virtual Orvik::Containers::ICount, public virtual Orvik::Containers::IConstCount {
public:
    static constexpr int kLeadingGuards = Interpolator::kLeadingGuards;
    static constexpr int kGuards = Interpolator::kLeadingGuards + Interpolator::kTrailingGuards;
    // The most samples a table holds (a larger count is capped): far above any stored block,
    // and low enough that every position plus one stays exact in the index conversions.
    static constexpr int kMaxCount = 1 << 30;

    TLookupTable() : storage(kGuards) { std::fill_n(storage.data, storage.size, T(0)); }

    TLookupTable(const TLookupTable& other)
        : count(other.count), storage(other.storage), min(other.min), max(other.max), scale(other.scale) {}

    TLookupTable& operator=(const TLookupTable& other) {
        if (this != &other) {
            storage = other.storage;
            count = other.count;
            min = other.min;
            max = other.max;
            scale = other.scale;
            ++layoutGeneration;
        }
        return *this;
    }

    // A table of `sampleCount` samples filled from `function` over [min, max]; without a function
    // the range is set and every entry is 0. Linear tables only: others have no use for it.
    TLookupTable(int sampleCount, T (*function)(T), T minimum, T maximum) requires(kLeadingGuards == 0 && kGuards == 1)
        : TLookupTable() {
        SetCount(sampleCount);
        if (function != nullptr) {
            Sample(minimum, maximum, function);
        } else {
            SetMin(minimum);
            SetMax(maximum);
            std::fill_n(storage.data, storage.size, T(0));
        }
    }

    ~TLookupTable() override = default;

    // Takes the other table's samples, guards and range into this table's storage, which is
    // reallocated only when it is too small (never shrunk): copying tables of one size again and
    // again allocates once.
    void AssignFrom(const TLookupTable& other) {
        if (this == &other)
            return;
        storage.SetSize(other.storage.size, false);
        std::copy_n(other.storage.data, other.storage.size, storage.data);
        count = other.count;
        min = other.min;
        max = other.max;
        scale = other.scale;
        ++layoutGeneration;
    }

    // Whether `other` holds as many samples over the same range, bit for bit, so that the two
    // tables differ in their samples alone and may trade them (ExchangeSamplesWith) where a reader
    // expects this table's layout.
    bool HasLayoutOf(const TLookupTable& other) const {
        return count == other.count && SameBits(min, other.min) && SameBits(max, other.max) &&
               SameBits(scale, other.scale);
    }

    // With a table of this layout (HasLayoutOf): trades samples, guards and storage in constant
    // time, allocating nothing, and returns true; the count and range, equal bit for bit, stay.
    // With any other: returns false and changes nothing.
    bool ExchangeSamplesWith(TLookupTable& other) noexcept {
        if (!HasLayoutOf(other))
            return false;
        storage.Swap(other.storage);
        return true;
    }

    // ExchangeSamplesWith for a pair of tables that trade again and again: `seen` holds the two
    // tables' layout generations when they were last found of one layout (a value no generation
    // reaches, such as ~0, before that), so that while neither has changed its layout since,
    // nothing is compared but the generations.
    bool ExchangeSamplesWith(TLookupTable& other, std::uint64_t (&seen)[2]) noexcept {
        if (layoutGeneration != seen[0] || other.layoutGeneration != seen[1]) {
            if (!HasLayoutOf(other))
                return false;
            seen[0] = layoutGeneration;
            seen[1] = other.layoutGeneration;
        }
        storage.Swap(other.storage);
        return true;
    }

    // A count raised by every change that may change the count or the range (SetCount, Resize,
    // SetMin, SetMax, Sample, AssignFrom, assignment), whether or not it does: while it stays, so
    // do they, bit for bit. A table starts at 0, a copy included.
    std::uint64_t GetLayoutGeneration() const { return layoutGeneration; }

    int GetCount() const override { return count; }

    // Keeps the leading entries that fit; entries beyond the old storage start at 0 until the
    // caller writes them. A negative count is taken as 0.
    void SetCount(int n) override { Resize(n, true); }

    // SetCount that keeps the storage's capacity when `shrink` is false, so that a table made
    // smaller and then larger again (up to its old count) allocates nothing.
    void Resize(int n, bool shrink) {
        n = std::clamp(n, 0, kMaxCount);
        const int oldSize = storage.size;
        storage.SetSize(n + kGuards, shrink);
        if (storage.size > oldSize)
            std::fill(storage.data + oldSize, storage.data + storage.size, T(0));
        count = n;
        if (min != max)
            scale = static_cast<T>(count - 1) / (max - min);
        ++layoutGeneration;
    }

    T GetMin() const { return min; }
    T GetMax() const { return max; }
    T GetScale() const { return scale; }

    void SetMin(T value) {
        min = value;
        if (max != value)
            scale = static_cast<T>(count - 1) / (max - value);
        ++layoutGeneration;
    }

    void SetMax(T value) {
        max = value;
        if (min != value)
            scale = static_cast<T>(count - 1) / (value - min);
        ++layoutGeneration;
    }

    // Sets n samples and the guards from the first and last of them. Zero samples (or none
    // given) empty the table and write no guard.
    void SetValues(const T* values, int n) {
        static_cast<Orvik::Containers::ICount&>(*this).SetCount(n);
        if (count == 0 || values == nullptr)
            return;
        std::fill_n(storage.data, kLeadingGuards, values[0]);
        std::copy_n(values, count, storage.data + kLeadingGuards);
        std::fill_n(storage.data + kLeadingGuards + count, kGuards - kLeadingGuards, values[count - 1]);
    }

    // Writes one sample in O(1), without allocation; writing the last one (of two or more) also
    // writes the trailing guards. The leading guard is never written here: only SetValues and
    // copies set it. An index outside [0, N) is ignored.
    void SetValue(int index, T value) {
        if (index < 0 || index >= count)
            return;
        storage.data[kLeadingGuards + index] = value;
        if (index > 0 && index == count - 1)
            std::fill_n(storage.data + kLeadingGuards + count, kGuards - kLeadingGuards, value);
    }

    // Writes the N samples from `values`, as SetValue would one by one: the trailing guards
    // repeat the last of two or more, and the leading guard is left as it is.
    void SetSamples(const T* values) {
        if (count <= 0)
            return;
        std::copy_n(values, count, storage.data + kLeadingGuards);
        if (count > 1)
            std::fill_n(storage.data + kLeadingGuards + count, kGuards - kLeadingGuards, values[count - 1]);
    }

    // The sample i (0 <= i < N), and the samples without their guards.
    T GetSample(int index) const { return storage.data[kLeadingGuards + index]; }
    const T* GetSamples() const { return storage.data + kLeadingGuards; }

    // Fills a linear table from `function`: entry i is function(((max - min) * i) * step + min)
    // with step = 1 / (N - 1), and the guard is function(max). A single sample is function(min)
    // (the general rule would give it a NaN argument).
    void Sample(T minimum, T maximum, T (*function)(T)) requires(kLeadingGuards == 0 && kGuards == 1) {
        min = minimum;
        max = maximum;
        if (min != max)
            scale = static_cast<T>(count - 1) / (max - min);
        ++layoutGeneration;
        if (count == 1) {
            storage.data[0] = function(min);
        } else {
            const T step = T(1) / static_cast<T>(count - 1);
            for (int i = 0; i < count; ++i)
                storage.data[i] = function(((max - min) * static_cast<T>(i)) * step + min);
        }
        storage.data[count] = function(max);
    }

    // x clamped to [min, max] (NaN to min) and interpolated.
    T GetValue(T x) const { return GetValueAtPosition(GetPosition(x)); }

    // The position in samples of x clamped to [min, max]: 0 at min, N - 1 at max.
    T GetPosition(T x) const {
        const T a = x > max ? max : (x >= min ? x : min);
        return (a - min) * scale;
    }

    // The interpolated value at a position in samples, clamped into [0, N - 1].
    T GetValueAtPosition(T p) const {
        if (count <= 0)
            return T(0);
        return Interpolate(p, static_cast<T>(count - 1));
    }

    // The interpolated value at a position clamped into [0, upper], where upper <= N; 0 for an
    // empty table. Readers of the table as a ring use positions up to N, which the trailing
    // guards answer.
    T GetValueAtPosition(T p, T upper) const {
        if (count <= 0)
            return T(0);
        return Interpolate(p, upper);
    }

private:
    static bool SameBits(T first, T second) { return std::memcmp(&first, &second, sizeof(T)) == 0; }

    T Interpolate(T p, T upper) const {
        p = std::min(std::max(T(0), p), upper); // NaN fails 0 < p and becomes 0
        return Interpolator::Interpolate(storage.data, p, count - 1);
    }

    int count = 0;
    TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier> storage; // the samples between their guards
    T min = T(0);
    T max = T(0);
    T scale = T(0);
    std::uint64_t layoutGeneration = 0;
};

} // namespace Orvik::Core
