// TOOLTIP, PARAM_TOOLTIP: native tooltips over the widget element they stand
// in, showing a fixed text, a string or a param's value. Their windows are made
// with the skin's other windows, so what the skin sets on them is kept by the
// tooltip until then.
#include "Orvik/DataModel/GUIWidgets/SysParamTooltip.h"
#include "Orvik/DataModel/GUIWidgets/SysStringTooltip.h"
#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/Widgets/Tooltip.h"
#include "Orvik/Graphics/Font.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <memory>

namespace Orvik::SkinEngine {

namespace {

// The tip style the element asks for: a balloon only for exactly "balloon".
int ReadTipStyle(const Containers::IConstNamedAttributes& attributes) {
    return IsAttributeEqual(attributes, "tip_style", "balloon") ? GUI::Widgets::kBalloonTipStyle
                                                                : GUI::Widgets::kRectangleTipStyle;
}

} // namespace

bool CSkinUIElementsHandler::OnParamTooltip(const Attributes& attributes) {
    auto* tooltip = new DataModel::GUIWidgets::CGUISysParamTooltip(
        *m_modelFactory.GetModel()->GetNotFoundParam(), ReadTipStyle(attributes) == GUI::Widgets::kBalloonTipStyle);
    BindConstParam(&tooltip->GetParamTextViewer(), attributes);
    m_skinData->AddNativeWidget(tooltip);
    ReadTooltipAttributes(*tooltip, attributes);
    ReadValueFormatAttributes(tooltip->GetParamTextViewer().GetFormatter(), attributes, m_parser->GetCurrentFile(),
                              m_messageLog);
    QueueOpenWindow(tooltip);
    return true;
}

bool CSkinUIElementsHandler::OnTooltip(const Attributes& attributes) {
    const int tipStyle = ReadTipStyle(attributes);
    GUI::Widgets::CTooltipBase* tooltip;
    if (attributes.GetAttribute("string_id") != nullptr) {
        // A string's tooltip is always the standard one, whatever "tip_style" says.
        auto* stringTooltip =
            new DataModel::GUIWidgets::CGUISysStringTooltip(*m_modelFactory.GetModel()->GetNotFoundString(), false);
        BindConstString(&stringTooltip->GetStringViewer(), attributes);
        tooltip = stringTooltip;
    } else {
        auto* textTooltip = new GUI::Widgets::CTooltip(tipStyle);
        const char* text = attributes.GetAttribute("text");
        textTooltip->GetText().SetValue(text != nullptr ? text : "");
        tooltip = textTooltip;
    }
    m_skinData->AddNativeWidget(tooltip);
    ReadTooltipAttributes(*tooltip, attributes);
    QueueOpenWindow(tooltip);
    return true;
}

void CSkinUIElementsHandler::ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes) {
    tooltip.SetBackgroundColor(
        ReadColorAttribute(attributes, "background_color", Graphics::CColor::FromColorRef(GetSysColor(COLOR_INFOBK))));
    tooltip.SetTextColor(
        ReadColorAttribute(attributes, "text_color", Graphics::CColor::FromColorRef(GetSysColor(COLOR_INFOTEXT))));
    // -1 restores the control's own delay.
    tooltip.SetInitialDelay(GetIntAttribute(attributes, "delay_ms", -1));
    tooltip.SetShowTime(GetIntAttribute(attributes, "show_time_ms", -1));
    tooltip.SetShowOnClick(IsAttributeEqual(attributes, "show_on_click", "true"));
    Graphics::CSharedFont font(&Graphics::CFontManager::GetInstance(), GetDefaultTooltipFont());
    ReadFontAttributes(attributes, font);
    tooltip.SetFont(font);
}

const Graphics::IFont& CSkinUIElementsHandler::GetDefaultTooltipFont() {
    if (m_tooltipFont != nullptr)
        return *m_tooltipFont;
    // The font a tooltip control reports once it has a window, which needs an
    // owner window.
    GUI::CFrameWindow frame;
    GUI::Widgets::CTooltip tooltip(GUI::Widgets::kRectangleTipStyle);
    GUI::IWidget* owner = frame.Create(static_cast<HWND>(nullptr)) ? GUI::WidgetFromHandle(frame.GetHandle()) : nullptr;
    if (owner != nullptr && tooltip.Create(*owner))
        m_tooltipFont =
            std::make_unique<Graphics::CSharedFont>(&Graphics::CFontManager::GetInstance(), *tooltip.GetFont());
    else
        m_tooltipFont = std::make_unique<Graphics::CFont>();
    // The tooltip's window goes with its owner's; the tooltip itself goes first.
    tooltip.DestroyHandle();
    frame.DestroyHandle();
    return *m_tooltipFont;
}

} // namespace Orvik::SkinEngine
