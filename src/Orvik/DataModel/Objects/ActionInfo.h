// Action descriptions: the name, comment and optional picture that widgets and menus show for an
// action. The data model never draws the picture; it only hands it out.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/ObjectInfo.h"
#include "Orvik/Graphics/2DGraphics.h"

namespace Orvik::DataModel::Objects {

class IConstActionInfo : public virtual IConstObjectInfo {
public:
    // Null when the action has no picture.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
    virtual void SetGraphics(const Graphics::I2DGraphics* graphics, bool takeOwnership) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
    // Empty name and comment, no picture.
    CActionInfo() = default;
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;
    ~CActionInfo() override = default; // deletes an owned picture

    const Graphics::I2DGraphics* GetGraphics() const override { return m_graphics.GetObject(); }
    // Deletes the previous picture when it was owned. Raises no event.
    void SetGraphics(const Graphics::I2DGraphics* graphics, bool takeOwnership) override;

private:
    Core::TOwnership<const Graphics::I2DGraphics> m_graphics;
};

} // namespace Orvik::DataModel::Objects
