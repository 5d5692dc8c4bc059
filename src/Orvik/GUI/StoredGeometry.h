// The position and size a native widget or window keeps while it has no window, and applies when
// its window is created. The size starts unset in both components; the position at (0, 0).
#pragma once

#include "Orvik/Core/2DGeometry.h"

#include <cstdint>

namespace Orvik::GUI {

class CStoredGeometry {
public:
    // An unset size component: 0x80000000, which window creation reads as CW_USEDEFAULT.
    static constexpr int kUnset = INT32_MIN;

    // Each unset component reads as 0.
    Core::C2DSize GetSize() const { return {ReadAsSet(m_size.width), ReadAsSet(m_size.height)}; }
    // As stored, unset components included: what window creation is given.
    const Core::C2DSize& GetSizeAsStored() const { return m_size; }
    void SetSize(const Core::C2DSize& size) { m_size = size; }

    const Core::C2DPoint& GetPosition() const { return m_position; }
    void SetPosition(const Core::C2DPoint& position) { m_position = position; }

private:
    static int ReadAsSet(int component) { return component == kUnset ? 0 : component; }

    Core::C2DPoint m_position;
    Core::C2DSize m_size{kUnset, kUnset};
};

} // namespace Orvik::GUI
