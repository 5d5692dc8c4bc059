// Test helpers for the lookup tables: the three table kinds and tables filled in one call.
#pragma once

#include "Orvik/Core/LookupTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace OrvikTest {

using CNearestTable = Orvik::Core::TLookupTable<float, Orvik::Core::TNearestInterpolator<float, float>>;
using CLinearTable = Orvik::Core::TLookupTable<float, Orvik::Core::TLinearInterpolator<float, float>>;
using CSplineTable = Orvik::Core::TLookupTable<float, Orvik::Core::TConstrainedSplineInterpolator<float, float>>;
using LookupTableKinds = ::testing::Types<CNearestTable, CLinearTable, CSplineTable>;

// Sets the range, then the samples with their guards.
template <class Table> void FillTable(Table& table, const std::vector<float>& values, float min, float max) {
    table.SetMin(min);
    table.SetMax(max);
    table.SetValues(values.data(), static_cast<int>(values.size()));
}

template <class Table> Table MakeTable(const std::vector<float>& values, float min, float max) {
    Table table;
    FillTable(table, values, min, max);
    return table;
}

} // namespace OrvikTest
