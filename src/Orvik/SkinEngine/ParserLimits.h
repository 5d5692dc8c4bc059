// The bounds of one skin read, shared by the parser and the recorders and substitutions it drives,
// so that no skin text can make the reader build unbounded texts or unbounded nesting.
#pragma once

namespace Orvik::SkinEngine {

// The longest text, in bytes without its NUL, that a "$" substitution may build. Each element of a
// skin can double a variable ("$v$$v$"), so without a bound a few dozen elements exhaust memory.
constexpr int kMaximumSubstitutedTextBytes = 1048576;

// The deepest nesting of elements that the parser lets a read reach; recorded template bodies are
// therefore never deeper, and their replay and destruction walk them without recursion anyway.
constexpr int kMaximumElementNesting = 1024;

} // namespace Orvik::SkinEngine
