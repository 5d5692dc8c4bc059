// The mux functions of multiple param links: each combines the sources' values, walked with an
// iterator, into the one value that the link writes ("mux_function" of a multiple param link).
#pragma once

#include "Orvik/Containers/Iterator.h"
#include "Orvik/Core/Value.h"

namespace Orvik::DataModel::Objects {

using IConstFloatValueIterator = Containers::IConstIterator<Core::TIConstValue<float>>;
// Never called with an empty list.
using MuxFunction = float (*)(IConstFloatValueIterator& values);

float MuxMean(IConstFloatValueIterator& values);
// Equal values keep the earlier one.
float MuxMax(IConstFloatValueIterator& values);
float MuxMin(IConstFloatValueIterator& values);
float MuxNegatedMean(IConstFloatValueIterator& values);
float MuxNegatedMax(IConstFloatValueIterator& values);
float MuxNegatedMin(IConstFloatValueIterator& values);

// 1 when every value compares with the next one as named, else 0; a single value gives 1. Each
// test is worded as below, so a NaN passes "=", "<=" and "<" and fails ">=" and ">".
float MuxAllEqual(IConstFloatValueIterator& values);      // no value less or greater than the next
float MuxNonIncreasing(IConstFloatValueIterator& values); // every value >= the next
float MuxDecreasing(IConstFloatValueIterator& values);    // every value > the next
float MuxNonDecreasing(IConstFloatValueIterator& values); // no value > the next
float MuxIncreasing(IConstFloatValueIterator& values);    // no value >= the next

// The function a "mux_function" text names: "max", "min", "-mean", "-max", "-min", "=", ">=", ">",
// "<=", "<"; null, "mean" and any other text give MuxMean.
MuxFunction GetMuxFunction(const char* name);

} // namespace Orvik::DataModel::Objects
