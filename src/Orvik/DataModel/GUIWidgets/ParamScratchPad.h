// The scratch pad of the skins: an area without a picture of its own, laid over the skin's images,
// through which the user changes up to three params at once: a drag moves x and y, the wheel z,
// the keys step them, a right click resets them and a double click edits z as text.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadMouseControl.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Binds the x, y and z params through three param controls (the builder builds them on the skin
// model's placeholder param and connects the named ones later) and takes its input from a
// CScratchPadMouseControl and a CScratchPadKeyboardControl over them. It paints nothing and is hit
// inside its size, which the builder sets; it takes the keyboard focus when the mouse is over it.
// The params must outlive the pad, or be replaced through the controls before they go.
class CParamScratchPad : public GUI::CLightWidget {
public:
    CParamScratchPad(Controls::IParamObject& x, Controls::IParamObject& y, Controls::IParamObject& z);
    ~CParamScratchPad() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetZControl() { return m_z; }
    CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    // The pixels that cross a param's whole range, given to both controls; read back rounded.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    int GetXPixelRange() const { return m_mouseControl.GetXPixelRange(); }
    int GetYPixelRange() const { return m_mouseControl.GetYPixelRange(); }
    int GetZPixelRange() const { return m_mouseControl.GetZPixelRange(); }
    // Neither a double click nor "E" opens a dialog any more.
    void DisableFineEdit();

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    Graphics::C2DEmptyGraphics m_graphics;
    CScratchPadMouseControl m_mouseControl{&GUI::CLightWidget::GetUserMouseTarget(), *this, m_x, m_y, m_z};
    CScratchPadKeyboardControl m_keyboardControl{&GUI::CLightWidget::GetUserKeyboardTarget(), *this, m_x, m_y, m_z};
};

} // namespace Orvik::DataModel::GUIWidgets
