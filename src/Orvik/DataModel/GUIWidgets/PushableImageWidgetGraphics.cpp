// The five-state image picture of the image buttons and switches.
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows one of five images by using the widget state's value directly as the catalog index, so the
// enum and the images must keep the same order. A state change selects another image through one
// command. The drawer's redraw requests come back through the other, which invalidates this
// graphic.
CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_state(&state) {
    // The entries must exist before an index is chosen below.
    m_drawer.GetCatalog().SetCount(kImageCount);
    state.GetValueChangedEvent().AddListener(m_stateCommand);
    m_drawer.GetRedrawEvent().AddListener(m_redrawRelay);
    // No change event comes for the value the state already holds, so it is read once here.
    m_drawer.SetCurrentImage(state.GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawRelay);
    // The state outlives this object, so it must not keep a pointer to the member command.
    m_state->GetValueChangedEvent().RemoveListener(&m_stateCommand);
}

void CPushableImageWidgetGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                            const Graphics::ISharedBitmap* hitMask) {
    m_drawer.GetCatalog().SetImage(index, image, hitMask);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* hitMask) {
    m_drawer.GetCatalog().SetAlphaImage(index, image, hitMask);
}

void CPushableImageWidgetGraphics::FitToImages() {
    // Measured first, because the next line copies the result into this graphic's own size.
    m_drawer.UpdateSize();
    SetSize(m_drawer.GetSize());
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface,
                                        const Graphics::ISimple2DRegion* updateRegion) {
    m_drawer.Draw(surface, updateRegion);
}

void CPushableImageWidgetGraphics::UpdateImage() { m_drawer.SetCurrentImage(m_state->GetValue()); }

} // namespace Orvik::DataModel::GUIWidgets
