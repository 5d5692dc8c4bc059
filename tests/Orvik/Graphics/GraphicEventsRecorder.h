// Listens to a graphic's size-changed and redraw events and keeps what they reported, for tests of
// graphics and drawers.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Graphics/2DGraphics.h"

#include <vector>

namespace GraphicsTest {

class CGraphicEventsRecorder {
public:
    // Listens from now on; stop with Detach before the graphic goes unless the test wants the
    // graphic to drop the listeners itself.
    explicit CGraphicEventsRecorder(Orvik::Graphics::I2DGraphics& graphic) : m_graphic(&graphic) {
        graphic.GetSizeChangedEvent().AddListener(m_sizeListener);
        graphic.GetRedrawEvent().AddListener(m_redrawListener);
    }
    CGraphicEventsRecorder(const CGraphicEventsRecorder&) = delete;
    CGraphicEventsRecorder& operator=(const CGraphicEventsRecorder&) = delete;
    ~CGraphicEventsRecorder() { Detach(); }

    void Detach() {
        if (m_graphic == nullptr)
            return;
        m_graphic->GetSizeChangedEvent().RemoveListener(&m_sizeListener);
        m_graphic->GetRedrawEvent().RemoveListener(&m_redrawListener);
        m_graphic = nullptr;
    }
    // The graphic is gone: nothing to remove.
    void Forget() { m_graphic = nullptr; }

    int sizeChanges = 0;
    // The size the graphic answered at each size-changed notification.
    std::vector<Orvik::Core::C2DSize> sizesSeen;
    std::vector<Orvik::Core::C2DRectangle> redraws;

private:
    void OnSizeChanged() {
        ++sizeChanges;
        sizesSeen.push_back(m_graphic->GetSize());
    }
    void OnRedraw(const Orvik::Core::C2DRectangle& rectangle) { redraws.push_back(rectangle); }

    Orvik::Graphics::I2DGraphics* m_graphic;
    Orvik::Core::TCommand<CGraphicEventsRecorder> m_sizeListener{this, &CGraphicEventsRecorder::OnSizeChanged};
    Orvik::Core::TArgCommand<CGraphicEventsRecorder, const Orvik::Core::C2DRectangle&> m_redrawListener{
        this, &CGraphicEventsRecorder::OnRedraw};
};

} // namespace GraphicsTest
