// COLUMN, ROW, CELL, LAYER_STACK, TABLE, TABLE_ROW: the layout elements of the skin UI reader, which
// build the tree of layout cells that every widget of a skin is placed in, and the attaching step
// that the cells of widgets share with them.
#include "Orvik/Core/2DGeometry.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <cstring>

namespace Orvik::SkinEngine {

namespace {

// The sizes of a group or table: auto both ways, except in a dimension the element fixes.
void ApplyLayoutElementSize(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes) {
    cell.SetAutoWidth(true);
    cell.SetAutoHeight(true);
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    if (width != -1)
        cell.SetAutoWidth(false);
    if (height != -1)
        cell.SetAutoHeight(false);
    cell.SetFixedSize(Core::C2DSize(width, height));
}

// AttachCell for a cell the element made itself: with no parent to own it, the skin data does, so
// that its clear deletes it.
bool AttachLayoutElementCell(CSkinUIElementsHandler& reader, Layout::IGroupLayoutCell* cell,
                             const Containers::IConstNamedAttributes& attributes) {
    const bool hasParent = reader.GetCurrentParentCell() != nullptr;
    const bool result = reader.AttachCell(cell, attributes);
    if (!hasParent)
        reader.GetSkinData()->AddRootCell(cell);
    return result;
}

} // namespace

bool CSkinUIElementsHandler::AttachCell(Layout::IGroupLayoutCell* cell, const Attributes& attributes) {
    bool result = true;
    if (Layout::IGroupLayoutCell* parent = GetCurrentParentCell(); parent != nullptr) {
        Layout::ILayoutOptions* options = parent->AddCell(cell, Layout::CLayoutOptions(), true);
        if (options == nullptr) {
            // Refused (a table without a row): nobody owns the cell but the skin data.
            m_skinData->AddRootCell(cell);
        } else {
            result = ReadLayoutAttributes(options, attributes);
            // Only a cell really given to the root cell is the skin's to take out again; the
            // window's own cell, attached while there is no parent at all, is registered by SKIN.
            if (parent == m_rootState.parentCell)
                m_skinData->AddRootCell(cell);
        }
    }
    PushCell(cell);
    return result;
}

bool CSkinUIElementsHandler::OpenGroupCell(const Attributes& attributes, Layout::ELayoutType layoutType) {
    ReadTextColor(attributes);
    const int margin = GetPixelAttribute(attributes, "margin", 0);
    auto* cell = new Layout::CGroupLayoutCell(
        GetSizeAttribute(attributes, "width", 0), GetSizeAttribute(attributes, "height", 0),
        GetPixelAttribute(attributes, "h_margin", margin), GetPixelAttribute(attributes, "v_margin", margin),
        GetPixelAttribute(attributes, "spacing", 0), layoutType);
    const bool attributesRead = ReadGroupLayoutAttributes(*cell, attributes);
    ApplyLayoutElementSize(*cell, attributes);
    const bool attached = AttachLayoutElementCell(*this, cell, attributes);
    return attributesRead && attached;
}

bool CSkinUIElementsHandler::OnColumn(const Attributes& attributes) {
    return OpenGroupCell(attributes, Layout::kVertical);
}

bool CSkinUIElementsHandler::OnRow(const Attributes& attributes) {
    return OpenGroupCell(attributes, Layout::kHorizontal);
}

bool CSkinUIElementsHandler::OnCell(const Attributes& attributes) {
    Layout::ELayoutType layoutType = Layout::kVertical;
    if (IsAttributeEqual(attributes, "layout_type", "row"))
        layoutType = Layout::kHorizontal;
    else if (IsAttributeEqual(attributes, "layout_type", "layer_stack"))
        layoutType = Layout::kStack;
    return OpenGroupCell(attributes, layoutType);
}

bool CSkinUIElementsHandler::OnLayerStack(const Attributes& attributes) {
    return OpenGroupCell(attributes, Layout::kStack);
}

bool CSkinUIElementsHandler::OnTable(const Attributes& attributes) {
    ReadTextColor(attributes);
    const int margin = GetPixelAttribute(attributes, "margin", 0);
    const int spacing = GetPixelAttribute(attributes, "spacing", 0);
    int horizontalSpacing = GetPixelAttribute(attributes, "h_spacing", -1);
    int verticalSpacing = GetPixelAttribute(attributes, "v_spacing", -1);
    if (horizontalSpacing == -1)
        horizontalSpacing = spacing;
    if (verticalSpacing == -1)
        verticalSpacing = spacing;
    auto* table = new Layout::CTableLayoutCell(GetPixelAttribute(attributes, "h_margin", margin),
                                               GetPixelAttribute(attributes, "v_margin", margin), horizontalSpacing,
                                               verticalSpacing);
    PushTable(table);
    // The table's margin params are published, but a refusal does not fail the element.
    ReadMarginAttributes(*table, attributes);
    ApplyLayoutElementSize(*table, attributes);
    return AttachLayoutElementCell(*this, table, attributes);
}

bool CSkinUIElementsHandler::OnTableRow(const Attributes& attributes) {
    // Pushed before the check: the close handler pops them on the failing path too.
    ReadTextColor(attributes);
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr) {
        LogError("Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    Layout::CTableLayoutCell::CRowOptions options;
    if (const char* height = attributes.GetAttribute("height"); height != nullptr && height[0] != '\0') {
        if (height[std::strlen(height) - 1] == '%')
            ReadPercentAttribute(attributes, "height", options.heightFraction);
        else
            options.fixedHeight = GetPixelAttribute(attributes, "height", -1);
    }
    Layout::ITableLayoutRow* row = table->AddRow(options);
    // A table that encloses a collection item: the item's rows go with the item.
    if (table == m_rootState.table && row != nullptr)
        m_skinData->AddRootRow(row);
    return true;
}

} // namespace Orvik::SkinEngine
