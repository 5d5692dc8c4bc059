// A flag raised for the life of a scope: set when made, cleared however the scope is left.
#pragma once

namespace Orvik::Core {

// Marks "under way" states that a nested call must see (a menu that is open, an operation that is
// running), so that the flag cannot stay raised after an early return or an exception.
class CScopedFlag {
public:
    explicit CScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CScopedFlag() { m_flag = false; }
    CScopedFlag(const CScopedFlag&) = delete;
    CScopedFlag& operator=(const CScopedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace Orvik::Core
