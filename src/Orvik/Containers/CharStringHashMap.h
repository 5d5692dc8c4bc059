// Hash maps and sets keyed by text: each holds its own copy of every key, compares keys byte by
// byte (case-sensitive) and hashes them with the framework's text hash. Lookups take a plain
// `const char*` without copying it. The iteration order is the table's and carries no meaning.
//
// They are standard unordered containers: `find`, `emplace`/`insert` (which insert only when the
// key is absent and report in `.second` whether they did; an existing key keeps its entry),
// `erase`, `clear` and iteration work as usual.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/CharEquals.h"
#include "Orvik/CoreUtilities/CharHash.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace Orvik::Containers {

// The text of a key, whichever form it comes in; a null text counts as the empty text.
inline const char* KeyText(const char* text) { return text != nullptr ? text : ""; }
inline const char* KeyText(const Core::CCharString& text) { return text.GetText(); }

class CCharStringHash {
public:
    using is_transparent = void;
    template <class Key> std::size_t operator()(const Key& key) const noexcept {
        return CoreUtilities::HashText(KeyText(key));
    }
};

class CCharStringKeyEquals {
public:
    using is_transparent = void;
    template <class First, class Second> bool operator()(const First& first, const Second& second) const {
        return CoreUtilities::CCharEquals()(KeyText(first), KeyText(second));
    }
};

template <class Value>
using CCharStringHashMap = std::unordered_map<Core::CCharString, Value, CCharStringHash, CCharStringKeyEquals>;

using CCharStringHashSet = std::unordered_set<Core::CCharString, CCharStringHash, CCharStringKeyEquals>;

} // namespace Orvik::Containers
