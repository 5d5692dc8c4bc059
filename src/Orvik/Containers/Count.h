// The count views of the framework's collections: every vector, value vector and resizable object
// exposes its number of items through IConstCount, and resizable ones take a new count via ICount.
#pragma once

namespace Orvik::Containers {

class IConstCount {
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
public:
    virtual void SetCount(int count) = 0;
};

} // namespace Orvik::Containers
