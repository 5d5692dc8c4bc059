// Hash maps keyed by an owned copy of an identifier text, compared byte for byte and looked up by
// any text without a copy: the maps of the object-factory registry and of dynamic objects.
#pragma once

#include "Orvik/Core/CharString.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace Orvik::Runtime {

inline std::string_view TextKeyView(const Core::CCharString& key) {
    return {key.GetText(), static_cast<std::size_t>(key.GetLength())};
}

struct STextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    std::size_t operator()(const Core::CCharString& key) const { return (*this)(TextKeyView(key)); }
};

struct STextKeyEqual {
    using is_transparent = void;
    static std::string_view View(std::string_view key) { return key; }
    static std::string_view View(const Core::CCharString& key) { return TextKeyView(key); }
    template <class A, class B> bool operator()(const A& first, const B& second) const {
        return View(first) == View(second);
    }
};

template <class Value> using TTextKeyMap = std::unordered_map<Core::CCharString, Value, STextKeyHash, STextKeyEqual>;

} // namespace Orvik::Runtime
