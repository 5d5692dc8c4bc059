// Action descriptions.
#include "Orvik/DataModel/Objects/ActionInfo.h"

namespace Orvik::DataModel::Objects {

// Turns the flag into the holder's ownership mode, so a picture passed with takeOwnership false is
// not deleted here.
void CActionInfo::SetGraphics(const Graphics::I2DGraphics* graphics, bool takeOwnership) {
    using Holder = Core::TOwnership<const Graphics::I2DGraphics>;
    m_graphics.SetObject(graphics, takeOwnership ? Holder::kOwned : Holder::kNotOwned);
}

} // namespace Orvik::DataModel::Objects
