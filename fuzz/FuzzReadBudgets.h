// Shared by the fuzz targets that read skins and models: the read budgets they run with. The
// product's bounds (250 000 elements, 1 000 files, 4 096 model items, a million replayed elements,
// 1 MiB substituted texts and 10 000 entity expansions) cost an input that spends them seconds under coverage
// instrumentation; these cost it milliseconds, and every path to a bound is still taken, at these smaller counts. The
// element budget is a few hundred: libFuzzer counts how often a branch ran only up to 128, so elements past that
// add time, not coverage (a REPEAT replaying up to the budget was half of a skin parser run at 2 000). The
// replays of the corpora run with them too, so a reproducer behaves there as it did in the fuzzer.
#pragma once

#include "Orvik/SkinEngine/ParserLimits.h"

namespace OrvikFuzz {

inline void LowerSkinReadBudgets() {
    Orvik::SkinEngine::SReadBudgets budgets;
    budgets.dispatchedElements = 500;
    budgets.fileReads = 16;
    budgets.modelItems = 4;
    budgets.modelReplayedElements = 1000;
    budgets.substitutedTextBytes = 16384;
    budgets.entityExpansions = 100;
    Orvik::SkinEngine::SetReadBudgets(budgets);
}

} // namespace OrvikFuzz
