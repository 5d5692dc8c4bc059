// The element sink of the skin reader: files are dispatched into it element by element, and
// recorded templates replay themselves into it. Also the row by which a reader names its handlers.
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

// One element of the skin language as a reader handles it: the tag, the member its begin runs and
// the member its end runs (null when the end has nothing to do). A reader keeps one constexpr table
// of rows per pass and registers it with CSkinParser::RegisterElementRows; the results mean what
// IParserElementHandler's do.
template <class Target> struct TElementHandlerRow {
    const char* element;
    bool (Target::*begin)(const Containers::IConstNamedAttributes& attributes);
    bool (Target::*end)();
};

} // namespace Orvik::SkinEngine
