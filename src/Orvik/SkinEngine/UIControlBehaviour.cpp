// How the controls of a skin map positions to values (zoom, offset, response curve, scale,
// positions count, reversal), and the control settings, positions and pushed states that a skin's
// own model may read and drive as params named after the element's id.
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::MakePropertyWrapper;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Objects::CParamInfo;

} // namespace

bool CSkinUIElementsHandler::ReadControlBehaviour(IParamViewerConfig* config, const Attributes& attributes,
                                                  const char* prefix) {
    const auto named = [prefix](const char* name) { return JoinTwo(prefix, name); };
    // -1, or a text that is no integer, keeps the configuration's count; 0 is applied.
    constexpr int kKeepCount = -1;
    if (const int count = GetIntAttribute(attributes, named("positions_count").GetText(), kKeepCount);
        count != kKeepCount)
        config->SetPositionsCount(count);
    config->SetResponseCurve(static_cast<DataModel::Objects::EParamValueCurve>(
        ParseResponseCurveAttribute(attributes, named("response_curve").GetText())));
    bool result = m_modelFactory.CreateReverseParam(*config, attributes, prefix);
    config->SetZoom(ParseFloat(1.0f, attributes.GetAttribute(named("zoom").GetText())));
    config->SetOffset(ParseFloat(0.0f, attributes.GetAttribute(named("offset").GetText())));
    config->SetZoomPositions(!IsAttributeEqual(attributes, named("zoom_positions").GetText(), "false"));
    config->SetLogScale(IsAttributeEqual(attributes, named("scale").GetText(), "log"));

    // The count param takes any int: the configuration decides what a count means for its param.
    result = ExposeProperty(attributes, prefix, "positions_count", kIntegerParamType, 0.0f, 1.0f,
                            static_cast<float>(config->GetPositionsCount()), nullptr,
                            [config](const CParamInfo& info) {
                                return MakePropertyWrapper(config, info, &IParamViewerConfig::GetPositionsCount,
                                                           &IParamViewerConfig::SetPositionsCount);
                            }) &&
             result;
    const float maxZoom = ParseFloat(10.0f, attributes.GetAttribute(named("max_zoom").GetText()));
    result = ExposeProperty(attributes, prefix, "zoom", kFloatParamType, 1.0f, maxZoom, config->GetZoom(), nullptr,
                            [config](const CParamInfo& info) {
                                return MakePropertyWrapper(config, info, &IParamViewerConfig::GetZoom,
                                                           &IParamViewerConfig::SetZoom, nullptr, nullptr,
                                                           &config->GetZoomChangedEvent());
                            }) &&
             result;
    result = ExposeProperty(attributes, prefix, "offset", kFloatParamType, 0.0f, 1.0f, config->GetOffset(), nullptr,
                            [config](const CParamInfo& info) {
                                return MakePropertyWrapper(config, info, &IParamViewerConfig::GetOffset,
                                                           &IParamViewerConfig::SetOffset, nullptr, nullptr,
                                                           &config->GetOffsetChangedEvent());
                            }) &&
             result;
    return result;
}

bool CSkinUIElementsHandler::ExposeControlValueParam(DataModel::Controls::IParamControl* control,
                                                     const Attributes& attributes, const char* prefix) {
    using DataModel::Controls::IParamControl;
    // A gesture on the widget shows as a capture of the param.
    Core::IConstCapture& gesture = control->GetUserCapture();
    return ExposeProperty(attributes, prefix, "value", kIntegerParamType, 0.0f, 1.0f, control->GetPosition(), nullptr,
                          [control, &gesture](const CParamInfo& info) {
                              return MakePropertyWrapper(
                                  control, info, &IParamControl::GetPosition, &IParamControl::SetPosition, nullptr,
                                  nullptr, &control->GetPositionChangedEvent(), &gesture.GetBeginCaptureEvent(),
                                  &gesture.GetEndCaptureEvent());
                          });
}

bool CSkinUIElementsHandler::ExposePushedParam(DataModel::GUIWidgets::CPushableWidgetState* state,
                                               const Attributes& attributes) {
    using DataModel::GUIWidgets::CPushableWidgetState;
    Core::CCharString id;
    const unsigned flags = GetPropertyExposure(attributes, nullptr, "pushed", id);
    if (flags == 0)
        return true;
    // Two states over the range 0 .. 2, and the state value as the default, as skins have them.
    const CParamInfo info = CSkinModelFactory::MakeControlParamInfo(
        "Pushed", kBooleanParamType, 0.0f, 2.0f, static_cast<float>(state->GetValue()), nullptr, "up;down");
    // The pushed flag changes the state value, whose event the param follows; the model only reads it.
    return m_modelFactory.GetModel()->AddConstParamWrapper(
        id.GetText(),
        MakePropertyWrapper(state, info, &CPushableWidgetState::IsPushed, &CPushableWidgetState::SetPushed, nullptr,
                            nullptr, &state->GetValueChangedEvent()),
        flags, ISkinModel::kOwned);
}

} // namespace Orvik::SkinEngine
