// A leaf cell for the layout tests: it has a fixed natural size (which it takes again whenever it
// is measured while dirty, as widget cells do) and records how it was measured and arranged.
#pragma once

#include "Orvik/Layout/LayoutCell.h"

namespace Orvik::Layout::Testing {

class CTestLayoutCell : public CLayoutCell {
public:
    explicit CTestLayoutCell(const Core::C2DSize& natural, int* destroyedCount = nullptr)
        : natural(natural), m_destroyedCount(destroyedCount) {}
    ~CTestLayoutCell() override {
        if (m_destroyedCount != nullptr)
            ++*m_destroyedCount;
    }

    void UpdateSize() override {
        ++measureCount;
        if (!IsDirty())
            return;
        SetSize(natural);
        ClearDirty();
    }
    void Arrange(const Core::C2DPoint& origin) override {
        StoreOrigin(origin);
        arranged = origin;
        ++arrangeCount;
    }
    void ClearCells() override { ++clearCount; }
    void SetLayoutEnabled(bool enabled) override {
        // What the parent's flag was when the flag reached this cell: tells the order in which a
        // group passes it down.
        parentEnabledWhenReached = parentSeen != nullptr && parentSeen->IsLayoutEnabled();
        CLayoutCell::SetLayoutEnabled(enabled);
    }
    // Changes the natural size and lays the change out, as a widget whose content changed does.
    void Resize(const Core::C2DSize& size) {
        natural = size;
        UpdateLayout();
    }
    using CLayoutCell::IsDirty;

    Core::C2DSize natural;
    Core::C2DPoint arranged{-9999, -9999}; // never arranged yet
    int arrangeCount = 0;
    int measureCount = 0;
    int clearCount = 0;
    const ILayoutCell* parentSeen = nullptr;
    bool parentEnabledWhenReached = false;

private:
    int* m_destroyedCount;
};

} // namespace Orvik::Layout::Testing
