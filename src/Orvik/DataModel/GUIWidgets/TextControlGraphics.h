// The picture of the param text control: its text, in one colour per widget state (disabled,
// normal, focused, mouse over, pushed), through a text drawer that it wraps.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::DataModel::GUIWidgets {

// Drawing, hit test and transparency are the inner drawer's; the size follows the drawer's (which
// follows its text when sized automatically), and setting the size sets the drawer's first. The
// colour table starts all black. The drawer keeps whatever colour it is given until the state
// changes or a state colour is set: then it takes the table's colour of the present state. The
// text source and the state outlive the graphics.
class CTextControlGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    static constexpr int kStateCount = 5; // one per PushableWidget::EStateValue

    CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                         Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CTextControlGraphics() override;
    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

    // Stores the colour of a state and gives the drawer the present state's colour; a colour equal
    // to the stored one, or a state outside 0 to 4, changes nothing.
    void SetStateColor(int state, const Graphics::CColor& color);
    // Black for a state outside 0 to 4.
    Graphics::CColor GetStateColor(int state) const;
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override {
        m_drawer.Draw(surface, updateRegion);
    }
    bool HitTest(const Core::C2DPoint& point) override { return m_drawer.HitTest(point); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize& size) override;

private:
    // The drawer takes the table's colour of the present state.
    void ShowStateColor();
    void FollowDrawerSize() { C2DGraphicsBase::SetSize(m_drawer.GetSize()); }
    // Every repaint the drawer asks for is this graphic's.
    void RelayRedraw(const Core::C2DRectangle& rectangle) { InvalidateRectangle(rectangle); }

    Graphics::CTextDrawer m_drawer;
    Graphics::CColor m_colors[kStateCount];
    Core::TIConstValue<PushableWidget::EStateValue>* m_state; // not owned
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CTextControlGraphics::RelayRedraw};
    Core::TCommand<CTextControlGraphics> m_sizeCommand{this, &CTextControlGraphics::FollowDrawerSize};
    Core::TCommand<CTextControlGraphics> m_stateCommand{this, &CTextControlGraphics::ShowStateColor};
};

} // namespace Orvik::DataModel::GUIWidgets
