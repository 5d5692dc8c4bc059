// The process's read budgets: the product's bounds unless a fuzz target or a test lowered them.
#include "Orvik/SkinEngine/ParserLimits.h"

#include <algorithm>
#include <atomic>

namespace Orvik::SkinEngine {

namespace {

// Parsers of several threads take the budgets when they are made; each is read and set whole.
std::atomic<long> readBudgetElements{kMaximumDispatchedElements};
std::atomic<int> readBudgetFiles{kMaximumFileReads};
std::atomic<int> readBudgetModelItems{kMaximumModelItems};
std::atomic<long> readBudgetModelElements{kMaximumModelReplayedElements};
std::atomic<int> readBudgetSubstitutedText{kMaximumSubstitutedTextBytes};
std::atomic<unsigned int> readBudgetEntityExpansions{kMaximumEntityExpansions};

} // namespace

void SetReadBudgets(const SReadBudgets& budgets) {
    readBudgetElements = std::clamp(budgets.dispatchedElements, 0L, kMaximumDispatchedElements);
    readBudgetFiles = std::clamp(budgets.fileReads, 0, kMaximumFileReads);
    readBudgetModelItems = std::clamp(budgets.modelItems, 0, kMaximumModelItems);
    readBudgetModelElements = std::clamp(budgets.modelReplayedElements, 0L, kMaximumModelReplayedElements);
    readBudgetSubstitutedText = std::clamp(budgets.substitutedTextBytes, 0, kMaximumSubstitutedTextBytes);
    readBudgetEntityExpansions = std::min(budgets.entityExpansions, kMaximumEntityExpansions);
}

SReadBudgets GetReadBudgets() {
    SReadBudgets budgets;
    budgets.dispatchedElements = readBudgetElements;
    budgets.fileReads = readBudgetFiles;
    budgets.modelItems = readBudgetModelItems;
    budgets.modelReplayedElements = readBudgetModelElements;
    budgets.substitutedTextBytes = readBudgetSubstitutedText;
    budgets.entityExpansions = readBudgetEntityExpansions;
    return budgets;
}

} // namespace Orvik::SkinEngine
