// The hash of NUL-terminated texts used by the text-keyed maps of the framework: h = 5·h + c over
// the bytes, each byte taken as a signed char, in 32-bit unsigned arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvik::CoreUtilities {

// The hash of `text`; 0 for null and for the empty text.
constexpr std::uint32_t HashText(const char* text) noexcept {
    std::uint32_t hash = 0;
    if (text == nullptr)
        return hash;
    for (; *text != '\0'; ++text)
        hash = 5u * hash + static_cast<std::uint32_t>(static_cast<signed char>(*text));
    return hash;
}

class CCharHash {
public:
    std::size_t operator()(const char* text) const noexcept { return HashText(text); }
};

} // namespace Orvik::CoreUtilities
