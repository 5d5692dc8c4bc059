// The layout attribute readers of the skin UI reader: where a cell sits in its group, how a group
// arranges its content, and the layout properties that a skin's own model may read and drive as
// params named after the element's id.
#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

namespace {

using Core::Align::EHAlign;
using Core::Align::EVAlign;

// One text per whole value of the param's 0 .. 2 range, separated by semicolons; adding a text
// means widening the range in the rows that use it, and the internal alignment rows share these
// lists with the cell alignment rows.
constexpr const char* kHAlignTexts = "left;center;right";
constexpr const char* kVAlignTexts = "top;center;bottom";
// These are the texts of the published param, not the words of the skin attribute:
// CreateBoundLayoutCell compares "layout_type" with "row" and "layer_stack".
constexpr const char* kLayoutTypeTexts = "horizontal;vertical;stack";
// The range of a margin or spacing param whose bounds the skin does not give.
constexpr int kLayoutParamMin = -100;
constexpr int kLayoutParamMax = 100;

// How a layout property is described when published: its id suffix, its name (null: the whole id),
// type, range and enumeration texts (null: whole numbers).
struct SLayoutParam {
    // Comes after "<id>." in the param's id. Only the pointer is kept, so the text has to outlive
    // the row; the rows here use string literals.
    const char* suffix;
    const char* name;
    int type;
    // The bounds are floats for whole-number and boolean rows too, as the range and the default go
    // to MakeControlParamInfo in one form for all types.
    float min;
    float max;
    const char* valueTexts;
};

constexpr SLayoutParam kHAlignParam{"h_align", "H Align", kIntegerParamType, 0.0f, 2.0f, kHAlignTexts};
constexpr SLayoutParam kVAlignParam{"v_align", "V Align", kIntegerParamType, 0.0f, 2.0f, kVAlignTexts};
// The one fractional row. Having no texts, it gets the "%.0f" format in ExposeLayoutProperty, so a
// flex of 1.4 is formatted as 1 though the param's type is float.
constexpr SLayoutParam kFlexParam{"flex", "Flex", kFloatParamType, 0.0f, 100.0f, nullptr};
constexpr SLayoutParam kInternalHAlignParam{"internal_h_align", "Internal H-Align", kIntegerParamType, 0.0f, 2.0f,
                                            kHAlignTexts};
constexpr SLayoutParam kInternalVAlignParam{"internal_v_align", "Internal V-Align", kIntegerParamType, 0.0f, 2.0f,
                                            kVAlignTexts};
// The param works on the cell's own visibility, while the "visible" row below works on the
// widget's visibility inside the cell; the two are separate properties.
constexpr SLayoutParam kDisplayParam{"display", "Display", kBooleanParamType, 0.0f, 1.0f, "false;true"};
constexpr SLayoutParam kLayoutTypeParam{"layout_type", "Layout", kIntegerParamType, 0.0f, 2.0f, kLayoutTypeTexts};
// With no name of its own the param goes by its id: an element with the id "logo" gets a param
// named "logo.visible".
constexpr SLayoutParam kWidgetVisibleParam{"visible", nullptr, kBooleanParamType, 0.0f, 1.0f, "Hide;Show"};

// Publishes "<id>.<suffix>" when the skin refers to it, over the wrapper that `make` builds with
// the description; the default is the property's value now. The layout rows follow no change event
// of their target: a change made through the param reports itself, one made by other code does not.
template <class Make>
bool ExposeLayoutProperty(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                          const SLayoutParam& param, float current, Make make) {
    // Filled by GetPropertyExposure, and meaningful below because non-zero flags are returned only
    // after the id has been built.
    Core::CCharString id;
    const unsigned flags = reader.GetPropertyExposure(attributes, nullptr, param.suffix, id);
    // A property that is not exposed counts as success, so the && chains of the callers go on to
    // the next property. `make` has not run yet, so there is no wrapper to dispose of.
    if (flags == 0)
        return true;
    DataModel::Objects::CParamInfo info =
        CSkinModelFactory::MakeControlParamInfo(param.name != nullptr ? param.name : id.GetText(), param.type,
                                                param.min, param.max, current, nullptr, param.valueTexts);
    // Has to come before make(info), since the wrapper is built from this description. Rows with
    // texts are shown by those texts and need no number format.
    if (param.valueTexts == nullptr)
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", "{value}"), true);
    // The wrapper is handed over as kOwned, so nothing here deletes it. A false result travels up
    // through the callers' chains and fails the element.
    return reader.GetModelFactory().GetModel()->AddParamWrapper(id.GetText(), make(info), flags, ISkinModel::kOwned);
}

// A margin or spacing param: its range from the "min_..." and "max_..." attributes, -100 .. 100 when
// they are absent or not numbers.
SLayoutParam PixelParam(const Containers::IConstNamedAttributes& attributes, const char* suffix, const char* name,
                        const char* minName, const char* maxName) {
    // The two bounds fall back independently: min_spacing="0" without a max_spacing gives 0 ..
    // 100. The values follow the field order of SLayoutParam, so reordering the struct means
    // reordering them.
    return {suffix,
            name,
            kIntegerParamType,
            static_cast<float>(GetIntAttribute(attributes, minName, kLayoutParamMin)),
            static_cast<float>(GetIntAttribute(attributes, maxName, kLayoutParamMax)),
            nullptr};
}

// Turns enumerations, booleans and whole numbers into the float that ExposeLayoutProperty takes as
// the current value. Flex is a float already and is passed without it.
template <class Value> float Wrapped(Value value) { return DataModel::ToWrappedValue<float>(value); }

// The widget-cell builders' one algorithm over their two cell classes.
template <class Cell, class Widget>
Layout::CGroupLayoutCell* CreateBoundLayoutCell(CSkinUIElementsHandler& reader, Widget* widget,
                                                const Containers::IConstNamedAttributes& attributes,
                                                const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                bool useFixedSize) {
    // Vertical is the fallback for an absent attribute and for a word not compared below, so a
    // misspelt type still gives a working group.
    int layoutType = Layout::kVertical;
    if (IsAttributeEqual(attributes, "layout_type", "row"))
        layoutType = Layout::kHorizontal;
    else if (IsAttributeEqual(attributes, "layout_type", "layer_stack"))
        layoutType = Layout::kStack;
    // The common margin is the default of both directions: margin="8" with h_margin="2" gives 2
    // horizontally and 8 vertically.
    const int margin = GetPixelAttribute(attributes, "margin", 0);
    auto* cell = new Cell(widget, GetPixelAttribute(attributes, "h_margin", margin),
                          GetPixelAttribute(attributes, "v_margin", margin),
                          GetPixelAttribute(attributes, "spacing", 0), layoutType);
    cell->SetAutoWidth(autoWidth);
    cell->SetAutoHeight(autoHeight);
    // The size is passed on when at least one dimension is not automatic, and then as a whole,
    // with both width and height. With both automatic, or without useFixedSize, it is ignored.
    if ((!autoWidth || !autoHeight) && useFixedSize)
        cell->SetFixedSize(size);

    // Taken before AttachCell, because that call changes the cell stack and the current parent
    // could afterwards be this very cell. The failure path needs to know whether a parent existed
    // beforehand.
    const bool hasParent = reader.GetCurrentParentCell() != nullptr;
    // The result is kept instead of returning at once: the cell must be attached even after a
    // failed read, so that the element's close finds its cell on the stack to pop. Joining the two
    // calls with && would skip the attaching.
    const bool attributesRead = reader.ReadGroupLayoutAttributes(*cell, attributes);
    const bool attached = reader.AttachCell(cell, attributes);
    // Published last, and only if both earlier steps succeeded. The wrapper works through the
    // cell's pointer, so the cell has to outlive the param's use.
    const bool exposed = attributesRead && attached &&
                         ExposeLayoutProperty(reader, attributes, kWidgetVisibleParam, Wrapped(cell->IsWidgetVisible()),
                                              [cell](const DataModel::Objects::CParamInfo& info) {
                                                  return DataModel::MakePropertyWrapper(
                                                      cell, info, &Cell::IsWidgetVisible, &Cell::SetWidgetVisible);
                                              });
    if (exposed)
        return cell;
    // The caller drops a failed element's cell: with no parent to own it, the skin data does, so
    // that its clear deletes it. It stays on the cell stack until the element's close pops it.
    if (!hasParent)
        reader.GetSkinData()->AddRootCell(cell);
    // Null reports the failure, but the cell is not deleted: params published before the failing
    // step stay in the model and still refer to it.
    return nullptr;
}

} // namespace

// Builds "<id>.<prefix><suffix>" in `name` and returns the flags under which the skin refers to
// it, 0 for none. No separator goes between prefix and suffix, so a prefix must bring its own: the
// id "logo", no prefix and "h_margin" give "logo.h_margin". Without an id `name` is left as it
// was; with one it is filled even when the result is 0.
unsigned CSkinUIElementsHandler::GetPropertyExposure(const Attributes& attributes, const char* prefix,
                                                     const char* suffix, Core::CCharString& name) const {
    const char* id = attributes.GetAttribute("id");
    // An empty id counts as absent; otherwise all such elements would share names like ".flex".
    if (id == nullptr || id[0] == '\0')
        return 0;
    name = Core::CCharString(id);
    name.Append(".", false);
    if (prefix != nullptr)
        name.Append(prefix, false);
    name.Append(suffix, false);
    return m_modelFactory.GetExposure()->GetParamExposure(name.GetText());
}

// Takes a name and flags such as GetPropertyExposure yields, and hands the wrapper over as kOwned,
// so the caller must not delete it afterwards. The flags are not tested here; a caller skips the
// call when they are 0.
bool CSkinUIElementsHandler::AddPropertyParam(const char* name, IParamWrapper* param, unsigned flags) {
    return m_modelFactory.GetModel()->AddParamWrapper(name, param, flags, ISkinModel::kOwned);
}

// The read-only counterpart: the wrapper's type selects the overload, and the param goes in
// through AddConstParamWrapper.
bool CSkinUIElementsHandler::AddPropertyParam(const char* name, IConstParamWrapper* param, unsigned flags) {
    return m_modelFactory.GetModel()->AddConstParamWrapper(name, param, flags, ISkinModel::kOwned);
}

// Applies the cell's placement first and publishes it second, because the published defaults are
// read back from `options`. False means that a param could not be added; the attributes applied by
// then stay applied.
bool CSkinUIElementsHandler::ReadLayoutAttributes(Layout::ILayoutOptions* options, const Attributes& attributes) {
    // Without options there is nothing to place, so neither values nor params are handled, and the
    // element does not fail for it.
    if (options == nullptr)
        return true;
    // "center", an unknown word or no attribute leaves the alignment that `options` already has.
    // ReadMarginAttributes differs: it sets the centre explicitly in those cases.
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
    // SetWidth is called only when a percentage was read; otherwise `options` keeps its width, and
    // the local fraction is dropped.
    if (float fraction = 0.0f; ReadPercentAttribute(attributes, "width", fraction))
        options->SetWidth(fraction);
    if (float fraction = 0.0f; ReadPercentAttribute(attributes, "height", fraction))
        options->SetHeight(fraction);
    // Set on every call, unlike the alignments and positions above, so a flex that `options` held
    // before is replaced.
    options->SetFlex(ParseFloat(0.0f, attributes.GetAttribute("flex")));

    using DataModel::MakePropertyWrapper;
    using DataModel::Objects::CParamInfo;
    // The wrapped property is picked by the type in MakePropertyWrapper<...>: EHAlign, EVAlign or
    // float, with no getter or setter named. The chain stops at the first failure, and params
    // added before it remain.
    return ExposeLayoutProperty(
               *this, attributes, kHAlignParam, Wrapped(options->GetHorizontalAlignment()),
               [options](const CParamInfo& info) { return MakePropertyWrapper<EHAlign>(options, info); }) &&
           ExposeLayoutProperty(
               *this, attributes, kVAlignParam, Wrapped(options->GetVerticalAlignment()),
               [options](const CParamInfo& info) { return MakePropertyWrapper<EVAlign>(options, info); }) &&
           ExposeLayoutProperty(*this, attributes, kFlexParam, options->GetFlex(), [options](const CParamInfo& info) {
               return MakePropertyWrapper<float>(options, info);
           });
}

// Sets the alignment of the content and the cell's visibility. The margins are not set here: they
// are published with the values the cell already has, which CreateBoundLayoutCell gave to the
// constructor.
bool CSkinUIElementsHandler::ReadMarginAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes) {
    // The centre stands for "center", for an absent attribute and for unknown words alike.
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
    // Both directions are set in one call, replacing the cell's earlier alignment, and before the
    // params below read their defaults from it.
    cell.SetAlignment(horizontal, vertical);
    // Only the exact word "false" hides the cell; a missing attribute or another text shows it.
    // Has to precede the display param, whose default is IsVisible().
    cell.SetVisible(!IsAttributeEqual(attributes, "display", "false"));

    using DataModel::MakePropertyWrapper;
    using DataModel::Objects::CParamInfo;
    using Group = Layout::IGroupLayoutCell;
    // The lambdas capture pointers by value, so the wrappers they make do not depend on this
    // call's local variables, only on the cell itself.
    Group* group = &cell;
    // The same cell seen through ILayoutCell, the class whose IsVisible and SetVisible are named
    // in the display wrapper, so that object and member pointers agree in type.
    Layout::ILayoutCell* visibility = &cell;
    // With the id "panel" and min_h_margin="0", the first step publishes "panel.h_margin" with the
    // range 0 .. 100, if the skin refers to it. The steps run in order, and a failed one keeps the
    // later ones from being published.
    return ExposeLayoutProperty(
               *this, attributes, PixelParam(attributes, "h_margin", "H Margin", "min_h_margin", "max_h_margin"),
               Wrapped(cell.GetHorizontalMargin()),
               [group](const CParamInfo& info) {
                   return MakePropertyWrapper(group, info, &Group::GetHorizontalMargin, &Group::SetHorizontalMargin);
               }) &&
           ExposeLayoutProperty(
               *this, attributes, PixelParam(attributes, "v_margin", "V Margin", "min_v_margin", "max_v_margin"),
               Wrapped(cell.GetVerticalMargin()),
               [group](const CParamInfo& info) {
                   return MakePropertyWrapper(group, info, &Group::GetVerticalMargin, &Group::SetVerticalMargin);
               }) &&
           ExposeLayoutProperty(*this, attributes, kInternalHAlignParam, Wrapped(cell.GetHorizontalAlignment()),
                                [group](const CParamInfo& info) {
                                    return MakePropertyWrapper(group, info, &Group::GetHorizontalAlignment,
                                                               &Group::SetHorizontalAlignment);
                                }) &&
           ExposeLayoutProperty(*this, attributes, kInternalVAlignParam, Wrapped(cell.GetVerticalAlignment()),
                                [group](const CParamInfo& info) {
                                    return MakePropertyWrapper(group, info, &Group::GetVerticalAlignment,
                                                               &Group::SetVerticalAlignment);
                                }) &&
           ExposeLayoutProperty(*this, attributes, kDisplayParam, Wrapped(cell.IsVisible()),
                                [visibility](const CParamInfo& info) {
                                    return MakePropertyWrapper(visibility, info, &Layout::ILayoutCell::IsVisible,
                                                               &Layout::ILayoutCell::SetVisible);
                                });
}

// Adds the layout type and the spacing to what ReadMarginAttributes handles. Both are only
// published here, so the cell must already hold its final values when this is called; the builder
// passes them to the constructor.
bool CSkinUIElementsHandler::ReadGroupLayoutAttributes(Layout::CGroupLayoutCell& cell, const Attributes& attributes) {
    if (!ReadMarginAttributes(cell, attributes))
        return false;
    using DataModel::MakePropertyWrapper;
    using DataModel::Objects::CParamInfo;
    using Group = Layout::CGroupLayoutCell;
    // Typed as the concrete group class, since the layout type and spacing accessors are named
    // through it rather than through IGroupLayoutCell.
    Group* group = &cell;
    return ExposeLayoutProperty(*this, attributes, kLayoutTypeParam, Wrapped(cell.GetLayoutType()),
                                [group](const CParamInfo& info) {
                                    return MakePropertyWrapper(group, info, &Group::GetLayoutType,
                                                               &Group::SetLayoutType);
                                }) &&
           ExposeLayoutProperty(*this, attributes,
                                PixelParam(attributes, "spacing", "Spacing", "min_spacing", "max_spacing"),
                                Wrapped(cell.GetSpacing()), [group](const CParamInfo& info) {
                                    return MakePropertyWrapper(group, info, &Group::GetSpacing, &Group::SetSpacing);
                                });
}

// Returns null when reading, attaching or publishing failed. The cell still exists then, held by
// its parent or by the skin data, so the caller must not try to free it.
Layout::CGroupLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                         const Attributes& attributes,
                                                                         const Core::C2DSize& size, bool autoWidth,
                                                                         bool autoHeight, bool useFixedSize) {
    return CreateBoundLayoutCell<GUI::CWidgetLayoutCell>(*this, widget, attributes, size, autoWidth, autoHeight,
                                                         useFixedSize);
}

// Follows the same steps and the same failure rule as CreateWidgetLayoutCell; only the cell class
// differs, to suit a window-less widget.
Layout::CGroupLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                              const Attributes& attributes,
                                                                              const Core::C2DSize& size, bool autoWidth,
                                                                              bool autoHeight, bool useFixedSize) {
    return CreateBoundLayoutCell<GUI::CLightWidgetLayoutCell>(*this, widget, attributes, size, autoWidth, autoHeight,
                                                              useFixedSize);
}

} // namespace Orvik::SkinEngine
