// XY_PARAM_PAD, XYZ_PARAM_SCRATCH_PAD, XYZ_IMAGE_PARAM_JOYSTICK, XY_ZOOM_SELECT_PAD: the areas of a
// skin that drive several params from one gesture. Every axis starts on the model's placeholder
// param and is connected by the link phase only when the skin names its id; each axis reads the
// control attributes of a single control behind its prefix ("x_", "y_", "z_", "x_zoom_"...).
#include "Orvik/DataModel/GUIWidgets/ImageParamJoystick.h"
#include "Orvik/DataModel/GUIWidgets/ParamMouseCoordinates.h"
#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace Orvik::SkinEngine {

namespace {

using DataModel::MakePropertyWrapper;
using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CParamScratchPad;
using DataModel::Objects::CParamInfo;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

// What a pad without any axis id logs after the reader's message prefix.
constexpr char kXYWithoutParamsWarning[] = ", not connected to any parameter (x or y)";
constexpr char kXYZWithoutParamsWarning[] = ", not connected to any parameter (x, y or z)";
// The largest pixel range a skin's param may write: 2 to the power 31, which reaches the pad's int
// setters saturated.
constexpr float kMaxScratchPadPixelRange = 2147483648.0f;

// One axis of a pad: the prefix of its attributes and the control that binds its param.
struct SPadAxis {
    const char* prefix;
    CParamControl& control;
};

bool HasAxisParamId(const Containers::IConstNamedAttributes& attributes, const char* prefix) {
    return attributes.GetAttribute(JoinTwo(prefix, "param_id").GetText()) != nullptr;
}

// Queues the binding of every axis whose id the skin gives; true when there was at least one.
bool BindNamedAxes(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                   std::initializer_list<SPadAxis> axes) {
    bool any = false;
    for (const SPadAxis& axis : axes)
        if (HasAxisParamId(attributes, axis.prefix)) {
            reader.BindParam(&axis.control, attributes, axis.prefix);
            any = true;
        }
    return any;
}

// The control attributes of every axis, named or not; false when one of them failed.
bool ReadAxesControlAttributes(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                               std::initializer_list<SPadAxis> axes) {
    bool result = true;
    for (const SPadAxis& axis : axes)
        result = reader.ReadParamControlAttributes(axis.control, attributes, axis.prefix) && result;
    return result;
}

// The pad is built all the same; the skin's author learns that it drives nothing.
void WarnPadNotConnected(const CSkinUIElementsHandler& reader, const char* message) {
    if (Core::IMessageLog* log = reader.GetMessageLog())
        log->LogMessage(Core::IMessageLog::kWarning,
                        (std::string(reader.GetParser()->GetCurrentFile()) + message).c_str(), 0);
}

// One axis of the scratch pad's pixel ranges, and the member pair that reads and writes it.
struct SPixelRangeAxis {
    const char* prefix;
    int (CParamScratchPad::*get)() const;
    void (CParamScratchPad::*set)(int);
};
constexpr SPixelRangeAxis kPixelRangeAxes[] = {
    {"x_", &CParamScratchPad::GetXPixelRange, &CParamScratchPad::SetXPixelRange},
    {"y_", &CParamScratchPad::GetYPixelRange, &CParamScratchPad::SetYPixelRange},
    {"z_", &CParamScratchPad::GetZPixelRange, &CParamScratchPad::SetZPixelRange},
};

// The joystick's thumb pictures at their state indices, in the order read.
struct SThumbState {
    const char* suffix; // null for the normal picture
    int index;
};
constexpr SThumbState kThumbStates[] = {
    {nullptr, PushableWidget::kStateNormal},   {"_disabled", PushableWidget::kStateDisabled},
    {"_hover", PushableWidget::kStateHover},   {"_focus", PushableWidget::kStateFocus},
    {"_pushed", PushableWidget::kStatePushed},
};

} // namespace

bool CSkinUIElementsHandler::LoadCatalogImage(DataModel::GUIWidgets::CImageJoystickGraphics& graphics,
                                              const Attributes& attributes, const NameParts& parts, int index) {
    using Graphics = DataModel::GUIWidgets::CImageJoystickGraphics;
    return LoadCatalogImage(graphics, &Graphics::SetAlphaImage, &Graphics::SetImage, attributes, parts, index);
}

bool CSkinUIElementsHandler::OnXYParamPad(const Attributes& attributes) {
    ReadTextColor(attributes);
    IParam& placeholder = *m_modelFactory.GetModel()->GetNotFoundParam();
    auto* pad = new DataModel::GUIWidgets::CGUIParamMouseCoordinates(placeholder, placeholder);
    const std::initializer_list<SPadAxis> axes = {{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}};
    if (!BindNamedAxes(*this, attributes, axes))
        WarnPadNotConnected(*this, kXYWithoutParamsWarning);
    const bool controlsRead = ReadAxesControlAttributes(*this, attributes, axes);
    return PlaceSkinSizedWidget(pad, attributes) && controlsRead;
}

bool CSkinUIElementsHandler::OnXYZParamScratchPad(const Attributes& attributes) {
    ReadTextColor(attributes);
    IParam& placeholder = *m_modelFactory.GetModel()->GetNotFoundParam();
    auto* pad = new CParamScratchPad(placeholder, placeholder, placeholder);
    const std::initializer_list<SPadAxis> axes = {
        {"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}, {"z_", pad->GetZControl()}};
    const bool anyBound = BindNamedAxes(*this, attributes, axes);
    // The dialog edits z: without a z there is nothing to edit.
    if (!HasAxisParamId(attributes, "z_"))
        pad->DisableFineEdit();
    if (!anyBound)
        WarnPadNotConnected(*this, kXYZWithoutParamsWarning);
    bool result = ReadAxesControlAttributes(*this, attributes, axes);

    for (const SPixelRangeAxis& axis : kPixelRangeAxes) {
        if (const int pixels = GetIntAttribute(attributes, JoinTwo(axis.prefix, "pixel_range").GetText(), -1);
            pixels != -1)
            (pad->*axis.set)(pixels);
        result = ExposeProperty(attributes, axis.prefix, "pixel_range", kIntegerParamType, 0.0f,
                                kMaxScratchPadPixelRange, static_cast<float>((pad->*axis.get)()), nullptr,
                                [pad, &axis](const CParamInfo& info) {
                                    return MakePropertyWrapper(pad, info, axis.get, axis.set);
                                }) &&
                 result;
    }
    return PlaceSkinSizedWidget(pad, attributes) && result;
}

bool CSkinUIElementsHandler::OnXYZImageParamJoystick(const Attributes& attributes) {
    ReadTextColor(attributes);
    IParam& placeholder = *m_modelFactory.GetModel()->GetNotFoundParam();
    auto* joystick = new DataModel::GUIWidgets::CGUIImageParamJoystick(placeholder, placeholder, placeholder);
    const std::initializer_list<SPadAxis> axes = {
        {"x_", joystick->GetXControl()}, {"y_", joystick->GetYControl()}, {"z_", joystick->GetZControl()}};

    // An axis the skin does not name stays still; a named one may still be switched off.
    bool result = true;
    bool anyBound = false;
    for (const SPadAxis& axis : axes) {
        if (HasAxisParamId(attributes, axis.prefix)) {
            BindParam(&axis.control, attributes, axis.prefix);
            result = m_modelFactory.CreateEnabledParam(axis.control, attributes, axis.prefix) && result;
            anyBound = true;
        } else {
            axis.control.SetEnabled(false);
        }
    }
    if (!HasAxisParamId(attributes, "z_"))
        joystick->DisableFineEdit();
    if (!anyBound)
        WarnPadNotConnected(*this, kXYZWithoutParamsWarning);
    result = ReadAxesControlAttributes(*this, attributes, axes) && result;

    DataModel::GUIWidgets::CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
    for (const SThumbState& state : kThumbStates) {
        NameParts parts{"thumb_image"};
        if (state.suffix != nullptr)
            parts.push_back(state.suffix);
        LoadCatalogImage(graphics, attributes, parts, state.index);
    }
    graphics.SetHorizontalMargin(GetPixelAttribute(attributes, "h_margin", graphics.GetHorizontalMargin()));
    graphics.SetVerticalMargin(GetPixelAttribute(attributes, "v_margin", graphics.GetVerticalMargin()));
    result = ExposePushedParam(&joystick->GetPushableState(), attributes) && result;
    return PlaceSkinSizedWidget(joystick, attributes) && result;
}

bool CSkinUIElementsHandler::OnXYZoomSelectPad(const Attributes& attributes) {
    ReadTextColor(attributes);
    IParam& placeholder = *m_modelFactory.GetModel()->GetNotFoundParam();
    auto* selector = new DataModel::GUIWidgets::CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder,
                                                                   placeholder, placeholder);
    const std::initializer_list<SPadAxis> axes = {{"x_", selector->GetXControl()},
                                                  {"y_", selector->GetYControl()},
                                                  {"x_zoom_", selector->GetXZoomControl()},
                                                  {"y_zoom_", selector->GetYZoomControl()},
                                                  {"x_offset_", selector->GetXOffsetControl()},
                                                  {"y_offset_", selector->GetYOffsetControl()}};
    BindNamedAxes(*this, attributes, axes);
    DataModel::GUIWidgets::CGUIXYZoomSelectorGraphics& graphics = selector->GetSelectorGraphics();
    graphics.SetFrameColor(ReadColorAttribute(attributes, "color", Graphics::CColor(255, 255, 255)));
    const bool controlsRead = ReadAxesControlAttributes(*this, attributes, axes);
    return PlaceSkinSizedWidget(selector, attributes) && controlsRead;
}

} // namespace Orvik::SkinEngine
