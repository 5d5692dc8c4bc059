// The attributes every widget of a skin has, whatever its kind (cursor, visibility, focus, enabled
// state, opacity, buffering), the live state a skin may read and drive as params named after the
// widget's id, and the axis behaviour and orientation of the viewers that graphs and meters share.
#include "Orvik/CoreUtilities/TextUtilities.h"
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeFloat;

// The skin's refresh priority above which native widgets repaint as soon as they are invalidated.
constexpr int kNormalRefreshPriority = 1;

// "<id>.<suffix>" of an element with a non-empty id; empty otherwise: such an element publishes
// nothing.
Core::CCharString StateParamName(const Containers::IConstNamedAttributes& attributes, const char* suffix) {
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0')
        return {};
    return JoinTwo(JoinTwo(id, ".").GetText(), suffix);
}

// The description of a state param: named by its whole id, 0 to 1, the plain "%.2f" text.
DataModel::Objects::CParamInfo StateParamInfo(const Core::CCharString& name, int type, float defaultValue,
                                              const char* valueTexts = nullptr) {
    return CSkinModelFactory::MakeControlParamInfo(name.GetText(), type, 0.0f, 1.0f, defaultValue, nullptr, valueTexts);
}

// "50%" is 0.5 and "0.5" is 0.5; a number missing before the '%' counts as 100, a text without '%'
// that is no number as 1. Always within 0 to 1.
float ParseOpacity(const char* text) {
    const float opacity =
        CoreUtilities::FindLastPercent(text) >= 0 ? ParseFloat(100.0f, text) / 100.0f : ParseFloat(1.0f, text);
    return std::clamp(opacity, 0.0f, 1.0f);
}

// Cursor, "visible" and "auto_focus".
void ReadCommonWidgetAttributes(CSkinUIElementsHandler& reader, GUI::IWidgetBase& widget,
                                const Containers::IConstNamedAttributes& attributes) {
    // The widget keeps a copy of its own.
    if (const std::unique_ptr<GUI::CCursor> cursor(
            ReadCursorAttribute(attributes, *reader.GetParser(), reader.GetMessageLog()));
        cursor)
        widget.SetCursor(cursor.get());
    if (attributes.GetAttribute("visible") != nullptr)
        widget.Show(!IsAttributeEqual(attributes, "visible", "false"));
    if (attributes.GetAttribute("auto_focus") != nullptr)
        widget.SetAutoFocus(!IsAttributeEqual(attributes, "auto_focus", "false"));
}

// "enabled" with its param, and "opacity"; false when the model refused the param.
bool ReadEnabledAndOpacity(CSkinUIElementsHandler& reader, GUI::IWidgetBase& widget,
                           const Containers::IConstNamedAttributes& attributes) {
    const bool result = reader.GetModelFactory().CreateEnabledParam(widget, attributes, nullptr);
    if (const char* opacity = attributes.GetAttribute("opacity"); opacity != nullptr && opacity[0] != '\0')
        widget.SetOpacity(ParseOpacity(opacity));
    return result;
}

// ".mouse_over", ".focus" and ".opacity" in this order: a refused ".mouse_over" stops at once, a
// refused ".focus" skips ".opacity".
bool ExposeWidgetState(CSkinUIElementsHandler& reader, GUI::IWidgetBase& widget,
                       const Containers::IConstNamedAttributes& attributes) {
    CSkinModelFactory& factory = reader.GetModelFactory();
    const Core::CCharString mouseOver = StateParamName(attributes, "mouse_over");
    if (mouseOver.GetLength() == 0)
        return true;
    if (const unsigned flags = factory.GetExposure()->GetParamExposure(mouseOver.GetText()); flags != 0) {
        using Widget = GUI::IWidgetBase;
        if (!factory.GetModel()->AddConstParamWrapper(
                mouseOver.GetText(),
                DataModel::MakePropertyWrapper<Widget>(&widget, StateParamInfo(mouseOver, kParamTypeBoolean, 0.0f),
                                                       &Widget::IsMouseOver, &widget.GetMouseOverChangedEvent()),
                flags, ISkinModel::kOwned))
            return false;
    }
    using Object = GUI::IObject;
    const Core::CCharString focus = StateParamName(attributes, "focus");
    if (!factory.AddControlParam<Object, bool, bool>(focus.GetText(), widget, &Object::HasFocus, &Object::SetFocus,
                                                     &widget.GetFocusChangedEvent(),
                                                     StateParamInfo(focus, kParamTypeBoolean, 0.0f)))
        return false;
    const Core::CCharString opacity = StateParamName(attributes, "opacity");
    return factory.AddControlParam<Object, float, float>(opacity.GetText(), widget, &Object::GetOpacity,
                                                         &Object::SetOpacity, &widget.GetOpacityChangedEvent(),
                                                         StateParamInfo(opacity, kParamTypeFloat, widget.GetOpacity()));
}

} // namespace

bool CSkinUIElementsHandler::ReadWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes) {
    ReadCommonWidgetAttributes(*this, widget, attributes);
    const bool enabled = ReadEnabledAndOpacity(*this, widget, attributes);
    // "buffered" decides alone when present, even against "anti_flicker".
    const char* buffered = attributes.GetAttribute("buffered");
    if (buffered == nullptr)
        buffered = attributes.GetAttribute("anti_flicker");
    if (buffered != nullptr && std::string_view(buffered) == "true")
        widget.SetCached(true);
    return ExposeWidgetState(*this, widget, attributes) && enabled;
}

bool CSkinUIElementsHandler::ReadWindowWidgetAttributes(GUI::IWidget& widget, const Attributes& attributes) {
    ReadCommonWidgetAttributes(*this, widget, attributes);
    if (IsAttributeEqual(attributes, "offscreen_type", "card"))
        widget.SetDoubleBuffered(GUI::OffscreenKind::kWindowCompatible);
    else if (IsAttributeEqual(attributes, "offscreen_type", "none"))
        widget.SetDoubleBuffered(GUI::OffscreenKind::kNone);
    else
        widget.SetDoubleBuffered(GUI::OffscreenKind::kDIB32);
    // Either flag present with any other value than "true" turns the back buffer off.
    for (const char* flag : {"anti_flicker", "buffered"})
        if (attributes.GetAttribute(flag) != nullptr && !IsAttributeEqual(attributes, flag, "true"))
            widget.SetDoubleBuffered(GUI::OffscreenKind::kNone);
    if (m_skinData->GetIntOption() > kNormalRefreshPriority)
        widget.SetAutoUpdate(true);
    const bool enabled = ReadEnabledAndOpacity(*this, widget, attributes);
    return ExposeWidgetState(*this, widget, attributes) && enabled;
}

} // namespace Orvik::SkinEngine
