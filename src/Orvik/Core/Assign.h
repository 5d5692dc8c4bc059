// Objects that can take over the state of another object of their own class into the storage
// they already have, so that a holder refreshed again and again (a curve published at the output
// rate) stops allocating once its storage is large enough.
#pragma once

namespace Orvik::Core {

// I is the interface through which the source is seen (a function, a surface).
template <class I> class TIAssign {
public:
    // Copies the source's state into this object and returns true when the source is of exactly
    // this object's class; otherwise returns false and changes nothing. Assigning an object to
    // itself is a successful no-op.
    virtual bool AssignFrom(const I& source) = 0;
    virtual ~TIAssign() = default;
};

} // namespace Orvik::Core
