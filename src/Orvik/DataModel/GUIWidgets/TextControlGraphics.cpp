// The param text control's picture: the state colour table over a text drawer.
#include "Orvik/DataModel/GUIWidgets/TextControlGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

bool IsState(int state) { return state >= 0 && state < CTextControlGraphics::kStateCount; }

} // namespace

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_drawer(text), m_state(&state) {
    m_drawer.GetRedrawEvent().AddListener(m_redrawRelay);
    m_drawer.GetSizeChangedEvent().AddListener(m_sizeCommand);
    state.GetValueChangedEvent().AddListener(m_stateCommand);
    FollowDrawerSize();
    ShowStateColor();
}

CTextControlGraphics::~CTextControlGraphics() {
    m_state->GetValueChangedEvent().RemoveListener(&m_stateCommand);
    m_drawer.GetSizeChangedEvent().RemoveListener(&m_sizeCommand);
    m_drawer.GetRedrawEvent().RemoveListener(&m_redrawRelay);
}

void CTextControlGraphics::SetStateColor(int state, const Graphics::CColor& color) {
    if (!IsState(state) || m_colors[state] == color)
        return;
    m_colors[state] = color;
    ShowStateColor();
}

Graphics::CColor CTextControlGraphics::GetStateColor(int state) const {
    return IsState(state) ? m_colors[state] : Graphics::CColor();
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size) {
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

// A state value outside the table (never one of a pushable state) leaves the colour as it is.
void CTextControlGraphics::ShowStateColor() {
    const int state = m_state->GetValue();
    if (IsState(state))
        m_drawer.SetColor(m_colors[state]);
}

} // namespace Orvik::DataModel::GUIWidgets
