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

// The description of a state param: named by its whole id, 0 to 1, the plain "%.2f" text unless
// the values have names.
DataModel::Objects::CParamInfo StateParamInfo(const Core::CCharString& name, int type, float current,
                                              const char* valueTexts = nullptr) {
    return CSkinModelFactory::MakeControlParamInfo(name.GetText(), type, 0.0f, 1.0f, current, nullptr, valueTexts);
}

// Publishes "<id>.<suffix>" read-only when the skin refers to it, over the wrapper that `make`
// builds with the description.
template <class Make>
bool ExposeReadOnlyState(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                         const char* suffix, int type, float current, Make make) {
    return reader.ExposeProperty(attributes, nullptr, suffix, type, 0.0f, 1.0f, current, nullptr, make);
}

// Publishes "<id>.<prefix><suffix>" writable when the skin refers to it, over the property's getter
// and setter; `changed` is the target's change event, null when it has none.
template <class Target, class T>
bool ExposeWritableState(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                         const char* prefix, const char* suffix, Target& target,
                         CoreUtilities::TMemberFunction<Target, T()> getter,
                         CoreUtilities::TMemberFunction<Target, void(T)> setter, Core::IEventProvider* changed,
                         int type, float defaultValue, const char* valueTexts = nullptr) {
    Core::CCharString name;
    if (reader.GetPropertyExposure(attributes, prefix, suffix, name) == 0)
        return true;
    return reader.GetModelFactory().AddControlParam<Target, T, T>(name.GetText(), target, getter, setter, changed,
                                                                  StateParamInfo(name, type, defaultValue, valueTexts));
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
    using Widget = GUI::IWidgetBase;
    using Object = GUI::IObject;
    const auto makeMouseOver = [&widget](const DataModel::Objects::CParamInfo& info) {
        return DataModel::MakePropertyWrapper(&widget, info, &Widget::IsMouseOver, &widget.GetMouseOverChangedEvent());
    };
    return ExposeReadOnlyState(reader, attributes, "mouse_over", kParamTypeBoolean, 0.0f, makeMouseOver) &&
           ExposeWritableState<Object, bool>(reader, attributes, nullptr, "focus", widget, &Object::HasFocus,
                                             &Object::SetFocus, &widget.GetFocusChangedEvent(), kParamTypeBoolean,
                                             0.0f) &&
           ExposeWritableState<Object, float>(reader, attributes, nullptr, "opacity", widget, &Object::GetOpacity,
                                              &Object::SetOpacity, &widget.GetOpacityChangedEvent(), kParamTypeFloat,
                                              widget.GetOpacity());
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

bool CSkinUIElementsHandler::ReadCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer,
                                                       const Attributes& attributes, const char* prefix) {
    bool result = ReadControlBehaviour(&viewer.GetXConfig(), attributes, JoinTwo(prefix, "x_").GetText());
    result = ReadControlBehaviour(&viewer.GetYConfig(), attributes, JoinTwo(prefix, "y_").GetText()) && result;
    viewer.SetVertical(IsAttributeEqual(attributes, "orientation", "vertical"));

    // The viewer announces no change of its own: a write through the param announces itself.
    using Viewer = DataModel::Controls::ICurveViewer;
    return ExposeWritableState<Viewer, bool>(*this, attributes, prefix, "orientation", viewer, &Viewer::IsVertical,
                                             &Viewer::SetVertical, nullptr, kParamTypeBoolean,
                                             viewer.IsVertical() ? 1.0f : 0.0f, "horizontal;vertical") &&
           result;
}

bool CSkinUIElementsHandler::ReadSurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                         const Attributes& attributes) {
    const bool x = ReadControlBehaviour(&viewer.GetXConfig(), attributes, "x_");
    const bool y = ReadControlBehaviour(&viewer.GetYConfig(), attributes, "y_");
    const bool z = ReadControlBehaviour(&viewer.GetZConfig(), attributes, "z_");
    return x && y && z;
}

bool CSkinUIElementsHandler::ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer,
                                                       const Attributes& attributes) {
    const bool result = ReadControlBehaviour(&viewer, attributes, nullptr);
    // The normalized position, not the param's value; a gesture on the widget shows as a capture.
    using Viewer = DataModel::Controls::IParamViewer;
    const auto makeValue = [&viewer](const DataModel::Objects::CParamInfo& info) {
        Core::IConstCapture& gesture = viewer.GetUserCapture();
        return DataModel::MakePropertyWrapper(&viewer, info, &Viewer::GetPosition, &viewer.GetPositionChangedEvent(),
                                              &gesture.GetBeginCaptureEvent(), &gesture.GetEndCaptureEvent());
    };
    return ExposeReadOnlyState(*this, attributes, "value", kParamTypeFloat, viewer.GetPosition(), makeValue) && result;
}

bool CSkinUIElementsHandler::ReadViewerConfigBehaviour(DataModel::Controls::IParamViewerConfig* config,
                                                       const Attributes& attributes, const char* prefix) {
    // Without a configuration there is nothing to read into, and nothing to publish.
    return config == nullptr || ReadControlBehaviour(config, attributes, prefix);
}

} // namespace Orvik::SkinEngine
