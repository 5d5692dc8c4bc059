// Equality of NUL-terminated texts, byte by byte and case-sensitive: the key comparison of every
// text-keyed map of the framework (attribute sets, dictionaries, handler tables).
#pragma once

#include <cstring>

namespace Orvik::CoreUtilities {

class CCharEquals {
public:
    // Both texts must be non-null. True when they are equal up to and including the NUL.
    virtual bool operator()(const char* first, const char* second) const { return std::strcmp(first, second) == 0; }
};

} // namespace Orvik::CoreUtilities
