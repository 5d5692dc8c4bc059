// The mux functions of multiple param links.
#include "Orvik/DataModel/Objects/MuxFunctions.h"

#include <cstring>

namespace Orvik::DataModel::Objects {
namespace {

// Reduces a list of float values to one number by three kinds of walk: a mean, a selection of the
// best value, and a test of neighbouring pairs that answers 1 or 0. The public functions mostly
// supply a comparison to the shared selection or pair walk, and GetMuxFunction picks one of them
// by its text. Each walk rewinds the iterator itself, so the caller may pass it in any position.
float CurrentValue(const IConstFloatValueIterator& values) { return values.GetCurrent()->GetValue(); }

// The value that `better` prefers over every later one; a later value wins only when strictly better.
template <class Better> float Select(IConstFloatValueIterator& values, Better better) {
    values.First();
    float selected = CurrentValue(values);
    for (values.Next(); !values.IsDone(); values.Next()) {
        const float value = CurrentValue(values);
        // A NaN never compares as better, so a later one is skipped, but a NaN in first place is
        // never displaced: for the maximum, 3, NaN, 5 gives 5, while NaN, 3, 5 gives NaN.
        if (better(value, selected))
            selected = value;
    }
    return selected;
}

// 1 when no neighbouring pair fails; stops at the first pair that fails.
template <class Fails> float AllPairsPass(IConstFloatValueIterator& values, Fails fails) {
    values.First();
    float previous = CurrentValue(values);
    for (values.Next(); !values.IsDone(); values.Next()) {
        const float value = CurrentValue(values);
        if (fails(previous, value))
            return 0.0f;
        // Each value is compared only with its direct predecessor, so a list of n values takes at
        // most n - 1 tests.
        previous = value;
    }
    return 1.0f;
}

} // namespace

float MuxMean(IConstFloatValueIterator& values) {
    float sum = 0.0f;
    int count = 0;
    for (values.First(); !values.IsDone(); values.Next()) {
        sum += CurrentValue(values);
        ++count;
    }
    // The list must not be empty, or this divides zero by zero.
    return sum / static_cast<float>(count);
}

float MuxMax(IConstFloatValueIterator& values) {
    return Select(values, [](float value, float selected) { return value > selected; });
}

float MuxMin(IConstFloatValueIterator& values) {
    return Select(values, [](float value, float selected) { return value < selected; });
}

float MuxNegatedMean(IConstFloatValueIterator& values) { return -MuxMean(values); }
// The sign changes after the selection: 1 and 4 give -4, not the -1 that the largest negated value
// would be.
float MuxNegatedMax(IConstFloatValueIterator& values) { return -MuxMax(values); }
float MuxNegatedMin(IConstFloatValueIterator& values) { return -MuxMin(values); }

float MuxAllEqual(IConstFloatValueIterator& values) {
    // Two ordered tests instead of != let a NaN count as equal to its neighbours, so 1, NaN, 2
    // gives 1.
    return AllPairsPass(values, [](float value, float next) { return value < next || value > next; });
}

float MuxNonIncreasing(IConstFloatValueIterator& values) {
    return AllPairsPass(values, [](float value, float next) { return !(value >= next); });
}

float MuxDecreasing(IConstFloatValueIterator& values) {
    return AllPairsPass(values, [](float value, float next) { return !(value > next); });
}

float MuxNonDecreasing(IConstFloatValueIterator& values) {
    return AllPairsPass(values, [](float value, float next) { return value > next; });
}

float MuxIncreasing(IConstFloatValueIterator& values) {
    // Equal neighbours fail, so 1, 2, 2 gives 0 here but 1 in MuxNonDecreasing.
    return AllPairsPass(values, [](float value, float next) { return value >= next; });
}

MuxFunction GetMuxFunction(const char* name) {
    struct SNamedMux {
        const char* name;
        MuxFunction function;
    };
    static constexpr SNamedMux kMuxFunctions[] = {
        {"max", MuxMax},          {"min", MuxMin},      {"-mean", MuxNegatedMean}, {"-max", MuxNegatedMax},
        {"-min", MuxNegatedMin},  {"=", MuxAllEqual},   {">=", MuxNonIncreasing},  {">", MuxDecreasing},
        {"<=", MuxNonDecreasing}, {"<", MuxIncreasing},
    };
    // strcmp must not receive null. The match is exact and case-sensitive, so "MAX" falls through
    // to the mean.
    if (name != nullptr)
        for (const SNamedMux& entry : kMuxFunctions)
            if (std::strcmp(entry.name, name) == 0)
                return entry.function;
    return MuxMean;
}

} // namespace Orvik::DataModel::Objects
