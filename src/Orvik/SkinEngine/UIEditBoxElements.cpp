// PARAM_TEXT_EDIT_BOX, TEXT_EDIT_BOX: the platform's edit controls in a skin, one over a param's
// value as text, the other over a string of the model; the element tree's font and text colour,
// the skin's box colours and a fixed cell. Each edit in a box is a gesture of the skin.
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/DataModel/GUIWidgets/SysStringEditBox.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

namespace {

constexpr int kDefaultEditBoxWidth = 100;
constexpr int kDefaultEditBoxHeight = 20;

// A box's dimension: a size the skin does not give, or gives as no size, takes the default.
int ReadEditBoxDimension(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
    const int value = GetSizeAttribute(attributes, name, defaultValue);
    return value < 0 ? defaultValue : value;
}

} // namespace

bool CSkinUIElementsHandler::OnParamTextEditBox(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_modelFactory.GetModel()->GetNotFoundParam());
    DataModel::Controls::CParamTextControl& control = box->GetParamTextControl();
    BindParam(&control, attributes);
    const bool formatRead =
        ReadValueFormatAttributes(control.GetFormatter(), attributes, m_parser->GetCurrentFile(), m_messageLog);
    const bool boxRead = ReadEditBoxAttributes(*box, attributes);
    m_skinData->AddCaptureObject(&control);
    return formatRead && boxRead;
}

bool CSkinUIElementsHandler::OnTextEditBox(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(*m_modelFactory.GetModel()->GetNotFoundString());
    BindString(&box->GetStringControl(), attributes);
    const bool boxRead = ReadEditBoxAttributes(*box, attributes);
    m_skinData->AddCaptureObject(&box->GetStringControl());
    return boxRead;
}

bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes) {
    // Each setter stores and repaints only on a change; the background also drops its brush.
    box.SetForegroundColor(Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    box.SetBackgroundColor(ReadColorAttribute(attributes, "background_color", box.GetBackgroundColor()));
    // The edit area takes the box's background unless it has a colour of its own.
    box.SetTextBackgroundColor(ReadColorAttribute(attributes, "background_color", box.GetTextBackgroundColor()));
    box.SetTextBackgroundColor(ReadColorAttribute(attributes, "background_edit_color", box.GetTextBackgroundColor()));
    box.SetBorder(!IsAttributeEqual(attributes, "show_edges", "false"));
    box.SetFont(GetCurrentFont());
    box.SetLiveUpdate(IsAttributeEqual(attributes, "change_on_type", "true"));
    const bool attributesRead = ReadWindowWidgetAttributes(box, attributes);
    const Core::C2DSize size(ReadEditBoxDimension(attributes, "width", kDefaultEditBoxWidth),
                             ReadEditBoxDimension(attributes, "height", kDefaultEditBoxHeight));
    return PlaceNativeWidget(&box, attributes, size, false, false) && attributesRead;
}

} // namespace Orvik::SkinEngine
