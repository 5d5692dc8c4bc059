// The element sink of the skin reader: files are dispatched into it element by element, and
// recorded templates replay themselves into it.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"

namespace Orvik::SkinEngine {

// Both calls return true to go on; a false result never stops a read or a replay, it only makes
// the read's result false. The attributes are lent for the length of the call.
class IParserElementHandler {
public:
    virtual bool BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool EndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};

} // namespace Orvik::SkinEngine
