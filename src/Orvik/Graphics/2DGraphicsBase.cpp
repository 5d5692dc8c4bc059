// The stored size, the two events and the update area of every concrete graphic.
#include "Orvik/Graphics/2DGraphicsBase.h"

#include "Orvik/Graphics/ISimple2DRegion.h"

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
    InvalidateRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
}

Core::C2DRectangle C2DGraphicsBase::GetUpdateRectangle(const ISimple2DRegion* updateRegion) const {
    return updateRegion != nullptr ? updateRegion->GetBoundingBox() : Core::C2DRectangle({0, 0}, GetSize());
}

} // namespace Orvik::Graphics
