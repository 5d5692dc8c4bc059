// The layout attribute readers of the skin UI reader: where a cell sits in its group, how a group
// arranges its content, and the layout properties that a skin's own model may read and drive as
// params named after the element's id.
#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

namespace {

using Core::Align::EHAlign;
using Core::Align::EVAlign;

constexpr const char* kHAlignTexts = "left;center;right";
constexpr const char* kVAlignTexts = "top;center;bottom";
// The range of a margin or spacing param whose bounds the skin does not give.
constexpr int kLayoutParamMin = -100;
constexpr int kLayoutParamMax = 100;

// One layout property published as a param: its description, and the members that reach it.
template <class Target, class GetT, class SetT> struct SLayoutProperty {
    const char* suffix;
    const char* name;
    int type;
    float min;
    float max;
    const char* valueTexts; // null: whole numbers
    CoreUtilities::TMemberFunction<Target, GetT()> getter;
    CoreUtilities::TMemberFunction<Target, void(SetT)> setter;
};

// Publishes the property as "<id>.<suffix>" when the skin refers to it; its default is the
// property's value now. No change event of the target: a change made through the param reports
// itself, one made by other code does not.
template <class Target, class GetT, class SetT>
bool ExposeLayoutProperty(CSkinModelFactory& factory, const char* id, Target& target,
                          const SLayoutProperty<Target, GetT, SetT>& property) {
    const Core::CCharString name = JoinTwo(JoinTwo(id, ".").GetText(), property.suffix);
    DataModel::Objects::CParamInfo info = CSkinModelFactory::MakeControlParamInfo(
        property.name, property.type, property.min, property.max,
        DataModel::ToWrappedValue<float>(property.getter(target)), nullptr, property.valueTexts);
    if (property.valueTexts == nullptr)
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", "{value}"), true);
    return factory.AddControlParam(name.GetText(), target, property.getter, property.setter, nullptr, info);
}

// The element's id when it has a non-empty one: only such an element publishes anything.
const char* GetExposedId(const Containers::IConstNamedAttributes& attributes) {
    const char* id = attributes.GetAttribute("id");
    return id != nullptr && id[0] != '\0' ? id : nullptr;
}

} // namespace

bool CSkinUIElementsHandler::ReadLayoutAttributes(Layout::ILayoutOptions* options, const Attributes& attributes) {
    if (options == nullptr)
        return true;
    if (IsAttributeEqual(attributes, "h_align", "left"))
        options->SetHorizontalAlignment(Core::Align::kLeft);
    else if (IsAttributeEqual(attributes, "h_align", "right"))
        options->SetHorizontalAlignment(Core::Align::kRight);
    if (IsAttributeEqual(attributes, "v_align", "top"))
        options->SetVerticalAlignment(Core::Align::kTop);
    else if (IsAttributeEqual(attributes, "v_align", "bottom"))
        options->SetVerticalAlignment(Core::Align::kBottom);
    // A position without digits fixes 0.
    if (attributes.GetAttribute("h_position") != nullptr)
        options->SetHorizontalPosition(GetPixelAttribute(attributes, "h_position", 0));
    if (attributes.GetAttribute("v_position") != nullptr)
        options->SetVerticalPosition(GetPixelAttribute(attributes, "v_position", 0));
    if (float fraction = 0.0f; ReadPercentAttribute(attributes, "width", fraction))
        options->SetWidth(fraction);
    if (float fraction = 0.0f; ReadPercentAttribute(attributes, "height", fraction))
        options->SetHeight(fraction);
    options->SetFlex(ParseFloat(0.0f, attributes.GetAttribute("flex")));

    const char* id = GetExposedId(attributes);
    if (id == nullptr)
        return true;
    using Options = Layout::ILayoutOptions;
    return ExposeLayoutProperty(m_modelFactory, id, *options,
                                SLayoutProperty<Options, EHAlign, EHAlign>{
                                    "h_align", "H Align", kIntegerParamType, 0.0f, 2.0f, kHAlignTexts,
                                    &Options::GetHorizontalAlignment, &Options::SetHorizontalAlignment}) &&
           ExposeLayoutProperty(m_modelFactory, id, *options,
                                SLayoutProperty<Options, EVAlign, EVAlign>{
                                    "v_align", "V Align", kIntegerParamType, 0.0f, 2.0f, kVAlignTexts,
                                    &Options::GetVerticalAlignment, &Options::SetVerticalAlignment}) &&
           ExposeLayoutProperty(m_modelFactory, id, *options,
                                SLayoutProperty<Options, float, float>{"flex", "Flex", kFloatParamType, 0.0f, 100.0f,
                                                                       nullptr, &Options::GetFlex, &Options::SetFlex});
}

bool CSkinUIElementsHandler::ReadMarginAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes) {
    EHAlign horizontal = Core::Align::kHCentre;
    EVAlign vertical = Core::Align::kVCentre;
    if (IsAttributeEqual(attributes, "internal_v_align", "top"))
        vertical = Core::Align::kTop;
    else if (IsAttributeEqual(attributes, "internal_v_align", "bottom"))
        vertical = Core::Align::kBottom;
    if (IsAttributeEqual(attributes, "internal_h_align", "left"))
        horizontal = Core::Align::kLeft;
    else if (IsAttributeEqual(attributes, "internal_h_align", "right"))
        horizontal = Core::Align::kRight;
    cell.SetAlignment(horizontal, vertical);
    cell.SetVisible(!IsAttributeEqual(attributes, "display", "false"));

    const char* id = GetExposedId(attributes);
    if (id == nullptr)
        return true;
    const auto range = [&attributes](const char* name, int defaultValue) {
        return static_cast<float>(GetIntAttribute(attributes, name, defaultValue));
    };
    using Group = Layout::IGroupLayoutCell;
    using Cell = Layout::ILayoutCell;
    return ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, int, int>{
                                    "h_margin", "H Margin", kIntegerParamType, range("min_h_margin", kLayoutParamMin),
                                    range("max_h_margin", kLayoutParamMax), nullptr, &Group::GetHorizontalMargin,
                                    &Group::SetHorizontalMargin}) &&
           ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, int, int>{
                                    "v_margin", "V Margin", kIntegerParamType, range("min_v_margin", kLayoutParamMin),
                                    range("max_v_margin", kLayoutParamMax), nullptr, &Group::GetVerticalMargin,
                                    &Group::SetVerticalMargin}) &&
           ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, EHAlign, EHAlign>{
                                    "internal_h_align", "Internal H-Align", kIntegerParamType, 0.0f, 2.0f, kHAlignTexts,
                                    &Group::GetHorizontalAlignment, &Group::SetHorizontalAlignment}) &&
           ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, EVAlign, EVAlign>{
                                    "internal_v_align", "Internal V-Align", kIntegerParamType, 0.0f, 2.0f, kVAlignTexts,
                                    &Group::GetVerticalAlignment, &Group::SetVerticalAlignment}) &&
           ExposeLayoutProperty(m_modelFactory, id, static_cast<Cell&>(cell),
                                SLayoutProperty<Cell, bool, bool>{"display", "Display", kBooleanParamType, 0.0f, 1.0f,
                                                                  "false;true", &Cell::IsVisible, &Cell::SetVisible});
}

bool CSkinUIElementsHandler::ReadGroupLayoutAttributes(Layout::CGroupLayoutCell& cell, const Attributes& attributes) {
    if (!ReadMarginAttributes(cell, attributes))
        return false;
    const char* id = GetExposedId(attributes);
    if (id == nullptr)
        return true;
    using Group = Layout::CGroupLayoutCell;
    return ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, Layout::ELayoutType, Layout::ELayoutType>{
                                    "layout_type", "Layout", kIntegerParamType, 0.0f, 2.0f, "horizontal;vertical;stack",
                                    &Group::GetLayoutType, &Group::SetLayoutType}) &&
           ExposeLayoutProperty(m_modelFactory, id, cell,
                                SLayoutProperty<Group, int, int>{
                                    "spacing", "Spacing", kIntegerParamType,
                                    static_cast<float>(GetIntAttribute(attributes, "min_spacing", kLayoutParamMin)),
                                    static_cast<float>(GetIntAttribute(attributes, "max_spacing", kLayoutParamMax)),
                                    nullptr, &Group::GetSpacing, &Group::SetSpacing});
}

} // namespace Orvik::SkinEngine
