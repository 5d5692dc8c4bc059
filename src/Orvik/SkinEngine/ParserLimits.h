// The bounds of one skin read, shared by the parser and the recorders and substitutions it drives,
// so that no skin text can make the reader build unbounded texts, unbounded nesting or unbounded
// work. Every file a read takes in is written by anyone; each bound below is one it cannot pass.
#pragma once

namespace Orvik::SkinEngine {

// The longest text, in bytes without its NUL, that a "$" substitution may build. Each element of a
// skin can double a variable ("$v$$v$"), so without a bound a few dozen elements exhaust memory.
constexpr int kMaximumSubstitutedTextBytes = 1048576;

// The deepest nesting of elements that the parser lets a read reach; recorded template bodies are
// therefore never deeper, and their replay and destruction walk them without recursion anyway.
constexpr int kMaximumElementNesting = 1024;

// Open elements in one file at which its reader stops: everything beyond kMaximumElementNesting is
// ignored anyway, and the XML library looks up namespace prefixes through every open element, so
// each element costs time in proportion to its depth.
constexpr int kMaximumFileNesting = 2048;

// Nested instances of one template that run at once: a template that instantiates itself ends here.
constexpr unsigned int kMaximumTemplateRecursion = 256;

// Elements one read dispatches, replays included: a body holding two instances of its own template
// would otherwise replay 2^256 elements from a few bytes.
constexpr long kMaximumDispatchedElements = 250000;

// Bytes of element names and attribute names and values one read dispatches, for the same reason
// with large attributes instead of many elements.
constexpr long long kMaximumDispatchedTextBytes = 64LL * 1024 * 1024;

// Links of a definition chain followed for one element; definitions read from a stream are not
// checked for cycles, and no real skin builds one name on 64 others.
constexpr int kMaximumDefinitionLinks = 64;

// Files open at once in a chain of includes; a file that includes itself through another path
// (such as "sub/../self.xml") is stopped here.
constexpr int kMaximumIncludeNesting = 32;

// Files one read opens, the root included: includes in a replayed template body repeat.
constexpr int kMaximumFileReads = 1000;

// Entity expansions the XML library performs for one file; the predefined entities and character
// references do not count. Skins name constants with variables, so a small number suffices and an
// entity bomb stops at once.
constexpr unsigned int kMaximumEntityExpansions = 10000;

// Bytes of names and values all variables of one read hold at once: "$v$$v$" doubles a value per
// element, and each value stays below kMaximumSubstitutedTextBytes, but without this bound many
// such variables would still take all memory.
constexpr long long kMaximumVariableTextBytes = 16LL * 1024 * 1024;

// What the items of one model may hold at a time, all its collections and the collections inside
// their items together: items, and elements replayed to build them.
constexpr int kMaximumModelItems = 4096;
constexpr long kMaximumModelReplayedElements = 1000000;

// The budgets of the work a read may do in this process: the bounds above unless lowered. Fuzz
// targets lower them, so that an input which spends a budget costs milliseconds under coverage
// instrumentation instead of seconds, while every path to a bound is still taken at a smaller
// count. The bounds are the product's: no budget can be set above its bound.
struct SReadBudgets {
    long dispatchedElements = kMaximumDispatchedElements;
    int fileReads = kMaximumFileReads;
    int modelItems = kMaximumModelItems;
    long modelReplayedElements = kMaximumModelReplayedElements;
    int substitutedTextBytes = kMaximumSubstitutedTextBytes;
    unsigned int entityExpansions = kMaximumEntityExpansions;
};

// Each budget is kept within 0 .. its bound. Parsers take the budgets when they are constructed;
// set them before any read starts (a fuzz target in its initialisation, a test in its set-up).
void SetReadBudgets(const SReadBudgets& budgets);
SReadBudgets GetReadBudgets();

} // namespace Orvik::SkinEngine
