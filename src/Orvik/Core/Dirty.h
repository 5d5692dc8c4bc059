// The dirty flag: set when something changed that a reader has not yet taken up (one per filter
// output, per model object ...), cleared by the reader.
#pragma once

namespace Orvik::Core {

class IDirty {
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};

// Clean at construction. Plain enough to be held in arrays and collections by value.
class CDirty : public virtual IDirty {
public:
    virtual void SetDirty() { m_dirty = true; }
    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }

private:
    bool m_dirty = false;
};

} // namespace Orvik::Core
