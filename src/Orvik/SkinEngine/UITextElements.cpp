// TEXT, TEXT_FIELD, PARAM_TEXT, PARAM_TEXT_CONTROL: the window-less texts of a skin (a fixed text,
// a string the user may edit, a param's value, a param's value dragged like a knob), drawn by a
// text drawer in the element tree's font and colour and sized to their text unless the skin sizes
// them.
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Orvik/DataModel/GUIWidgets/StringEditableViewer.h"
#include "Orvik/DataModel/GUIWidgets/StringViewerWidget.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/Graphics/TextDrawer.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <string_view>

namespace Orvik::SkinEngine {

namespace {

using Graphics::CTextFormat;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;
using PushableWidget::EStateValue;

// The state colours of the param text control in the order read, each defaulting to the colour of
// the state before it in this table (the first two to the normal colour).
struct STextStateColor {
    const char* name;
    EStateValue state;
    EStateValue fallback;
};
constexpr STextStateColor kTextStateColors[] = {
    {"text_color_disabled", PushableWidget::kStateDisabled, PushableWidget::kStateNormal},
    {"text_color_hover", PushableWidget::kStateHover, PushableWidget::kStateNormal},
    {"text_color_focus", PushableWidget::kStateFocus, PushableWidget::kStateHover},
    {"text_color_pushed", PushableWidget::kStatePushed, PushableWidget::kStateFocus},
};

// The size a text widget asks its cell for: the skin's "width" and "height" (-1 when not given),
// else the measured text.
struct STextWidgetSize {
    int width;
    int height;
    Core::C2DSize size;
};

// Steps of the text widgets' sizing shared by all four: without a width no wrapping, automatic
// size exactly in the dimensions the skin leaves open, and the text measured within the width.
STextWidgetSize MeasureTextWidget(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes) {
    STextWidgetSize result{GetSizeAttribute(attributes, "width", -1), GetSizeAttribute(attributes, "height", -1), {}};
    if (result.width == -1) {
        CTextFormat format = drawer.GetFormat();
        format.flags &= static_cast<std::uint8_t>(~CTextFormat::kWordWrap);
        drawer.SetFormat(format);
    }
    drawer.SetAutoSize(result.width == -1, result.height == -1);
    const Core::C2DSize measured = drawer.MeasureText(result.width == -1 ? 0 : result.width);
    result.size = {result.width != -1 ? result.width : measured.width,
                   result.height != -1 ? result.height : measured.height};
    return result;
}

} // namespace

bool CSkinUIElementsHandler::ReadTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) {
    drawer.SetFont(GetCurrentFont());
    drawer.SetColor(Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    drawer.SetBackgroundTransparent(true);

    CTextFormat format;
    format.flags = IsAttributeEqual(attributes, "multiline", "true") ? 0 : CTextFormat::kSingleLine;
    if (IsAttributeEqual(attributes, "word_break", "true"))
        format.flags |= CTextFormat::kWordWrap;
    format.horizontalAlignment = IsAttributeEqual(attributes, "text_h_align", "left")    ? CTextFormat::kLeft
                                 : IsAttributeEqual(attributes, "text_h_align", "right") ? CTextFormat::kRight
                                                                                         : CTextFormat::kHCenter;
    format.verticalAlignment = IsAttributeEqual(attributes, "text_v_align", "top")      ? CTextFormat::kTop
                               : IsAttributeEqual(attributes, "text_v_align", "bottom") ? CTextFormat::kBottom
                                                                                        : CTextFormat::kVCenter;
    // Repaints and updates the size even when the format is the one the drawer had.
    drawer.SetFormat(format);
    return true;
}

bool CSkinUIElementsHandler::OnText(const Attributes& attributes) {
    ReadTextColor(attributes);
    GUI::ILightWidget* widget;
    Graphics::CTextDrawer* drawer;
    if (attributes.GetAttribute("string_id") != nullptr) {
        auto* viewer = new DataModel::GUIWidgets::CGUIStringViewer(*m_modelFactory.GetModel()->GetNotFoundString());
        BindConstString(&viewer->GetStringViewer(), attributes);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    } else {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        const char* value = attributes.GetAttribute("value");
        text->GetText().SetValue(value != nullptr ? value : "");
        widget = text;
        drawer = &text->GetTextDrawer();
    }
    const bool textRead = ReadTextAttributes(*drawer, attributes);
    const STextWidgetSize size = MeasureTextWidget(*drawer, attributes);
    return ReadSystemWidgetAttributes(widget, attributes, false, size.size, false, false, true) && textRead;
}

bool CSkinUIElementsHandler::OnTextField(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(*m_modelFactory.GetModel()->GetNotFoundString());
    BindString(&field->GetStringControl(), attributes);
    const bool textRead = ReadTextAttributes(field->GetTextDrawer(), attributes);
    const STextWidgetSize size = MeasureTextWidget(field->GetTextDrawer(), attributes);
    const bool placed = ReadSystemWidgetAttributes(field, attributes, true, size.size, false, false, true);
    // An edit is one gesture of the whole skin.
    m_skinData->AddCaptureObject(&field->GetStringControl());
    return placed && textRead;
}

bool CSkinUIElementsHandler::OnParamText(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* text = new DataModel::GUIWidgets::CGUIParamTextWidget(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindConstParam(&text->GetTextViewer(), attributes);
    const bool textRead = ReadTextAttributes(text->GetTextDrawer(), attributes);
    ReadValueFormatAttributes(text->GetTextViewer().GetFormatter(), attributes, m_parser->GetCurrentFile(),
                              m_messageLog);
    const STextWidgetSize size = MeasureTextWidget(text->GetTextDrawer(), attributes);
    // Without a width the cell follows the value's text as it changes.
    return ReadSystemWidgetAttributes(text, attributes, false, size.size, false, false, size.width != -1) && textRead;
}

bool CSkinUIElementsHandler::OnParamTextControl(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* text = new DataModel::GUIWidgets::CGUIParamTextControl(*m_modelFactory.GetModel()->GetNotFoundParam(), true);
    BindParam(&text->GetParamControl(), attributes);
    BindConstParam(&text->GetTextViewer(), attributes);
    const bool textRead = ReadTextAttributes(text->GetTextDrawer(), attributes);
    ReadValueFormatAttributes(text->GetTextViewer().GetFormatter(), attributes, m_parser->GetCurrentFile(),
                              m_messageLog);
    const STextWidgetSize size = MeasureTextWidget(text->GetTextDrawer(), attributes);

    // Each colour set re-applies the present state's colour to the drawer.
    DataModel::GUIWidgets::CTextControlGraphics& graphics = text->GetTextGraphics();
    graphics.SetStateColor(PushableWidget::kStateNormal, Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    for (const STextStateColor& color : kTextStateColors)
        graphics.SetStateColor(color.state,
                               ReadColorAttribute(attributes, color.name, graphics.GetStateColor(color.fallback)));
    if (const int pixels = GetIntAttribute(attributes, "pixel_range", -1); pixels != -1)
        text->SetPixelRange(pixels);
    text->SetHorizontal(IsAttributeEqual(attributes, "orientation", "horizontal"));
    const bool controlRead = ReadParamControlAttributes(text->GetParamControl(), attributes);
    return ReadSystemWidgetAttributes(text, attributes, true, size.size, false, false, size.width != -1) && textRead &&
           controlRead;
}

} // namespace Orvik::SkinEngine
