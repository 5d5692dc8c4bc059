// Control params of the model reader (no element of their own): the enabled, reverse and refresh-time
// settings of links, time objects and widgets, each published as a param named after the element's
// id so that a skin can drive it while it runs.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/SkinEngine/AttributeValues.h"

namespace Orvik::SkinEngine {

namespace {

// The longest refresh period a control param offers, in milliseconds.
constexpr float kMaximumRefreshTimeMs = 1000000.0f;

// id + "." + suffix parts; empty when the element has no id, which builds no control param.
Core::CCharString ControlParamName(const Containers::IConstNamedAttributes& attributes, const char* prefix,
                                   const char* key) {
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0')
        return {};
    Core::CCharString name(id);
    name.Append(".", false);
    if (prefix != nullptr)
        name.Append(prefix, false);
    name.Append(key, false);
    return name;
}

} // namespace

DataModel::Objects::CParamInfo CSkinModelFactory::MakeControlParamInfo(const char* name, int type, float min, float max,
                                                                       float defaultValue, const char* unit,
                                                                       const char* valueTexts) {
    DataModel::Objects::CParamInfo info(DataModel::Objects::kParamTypeFloat);
    info.SetName(name);
    info.SetMin(min);
    info.SetMax(max);
    if (unit != nullptr)
        info.SetUnit(unit);
    if (valueTexts != nullptr)
        info.SetValueToText(new DataModel::Objects::CEnumToText(valueTexts, 0), true);
    info.SetDefault(defaultValue);
    info.SetType(type);
    return info;
}

namespace {

// The enabled and reverse params: a two-state property whose state the attribute has just set.
template <class Target>
bool AddTwoStateControlParam(CSkinModelFactory& factory, Target& object,
                             const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* key,
                             CoreUtilities::TMemberFunction<Target, bool()> getter,
                             CoreUtilities::TMemberFunction<Target, void(bool)> setter, Core::IEventProvider& changed,
                             const char* valueTexts) {
    const Core::CCharString name = ControlParamName(attributes, prefix, key);
    if (name.GetLength() == 0)
        return true;
    const float state = getter(object) ? 1.0f : 0.0f;
    return factory.AddControlParam<Target, bool, bool>(
        name.GetText(), object, getter, setter, &changed,
        CSkinModelFactory::MakeControlParamInfo(name.GetText(), DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f,
                                                state, nullptr, valueTexts));
}

} // namespace

bool CSkinModelFactory::CreateEnabledParam(Core::IEnable& object, const Attributes& attributes, const char* prefix) {
    object.SetEnabled(!IsAttributeEqual(attributes, JoinTwo(prefix, "enabled").GetText(), "false"));
    return AddTwoStateControlParam<Core::IEnable>(*this, object, attributes, prefix, "enabled",
                                                  &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                                  object.GetEnabledChangedEvent(), "disabled;enabled");
}

bool CSkinModelFactory::CreateReverseParam(DataModel::IReverse& object, const Attributes& attributes,
                                           const char* prefix) {
    object.SetReversed(IsAttributeEqual(attributes, JoinTwo(prefix, "reverse").GetText(), "true"));
    return AddTwoStateControlParam<DataModel::IReverse>(
        *this, object, attributes, prefix, "reverse", &DataModel::IReverse::IsReversed,
        &DataModel::IReverse::SetReversed, object.GetReversedChangedEvent(), "normal;reverse");
}

bool CSkinModelFactory::CreateRefreshTimeParam(Core::IRefreshTime& object, const Attributes& attributes) {
    const int previous = object.GetRefreshTime();
    object.SetRefreshTime(GetIntAttribute(attributes, "refresh_time_ms", previous));
    const Core::CCharString name = ControlParamName(attributes, nullptr, "refresh_time_ms");
    if (name.GetLength() == 0)
        return true;
    // The period has no change event: the param announces every write itself.
    return AddControlParam<Core::IRefreshTime, int, int>(
        name.GetText(), object, &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime, nullptr,
        MakeControlParamInfo(name.GetText(), DataModel::Objects::kParamTypeInteger, 0.0f, kMaximumRefreshTimeMs,
                             static_cast<float>(previous), "ms", nullptr));
}

} // namespace Orvik::SkinEngine
