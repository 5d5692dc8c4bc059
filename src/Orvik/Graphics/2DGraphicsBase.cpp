// The stored size and the two events of every concrete graphic.
#include "Orvik/Graphics/2DGraphicsBase.h"

#include <algorithm>

namespace Orvik::Graphics {

void C2DGraphicsBase::SetSize(const Core::C2DSize& size) {
    if (size == m_size)
        return;
    m_size = Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0));
    m_sizeChangedEvent.Notify();
}

void C2DGraphicsBase::Invalidate() {
    const Core::C2DSize size = GetSize();
    m_redrawEvent.Notify(Core::C2DRectangle(0, 0, size.width, size.height));
}

} // namespace Orvik::Graphics
