// Where every widget element ends: a light widget stays window-less in its light parent or gets a
// native adapter of its own, native widgets get their cell, their deferred opening and a place on
// the container stack. Also the attribute readers that param controls and pushable image buttons
// share, and the one-name form of the picture reader.
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>

namespace Orvik::SkinEngine {

namespace {

// The index of each state picture in a pushable image graphics' catalog, in the order read.
struct SImageState {
    const char* suffix; // null for the normal picture
    int index;
};
constexpr SImageState kImageStates[] = {
    {nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4},
};

// A native widget's cell keeps the light container it opens in, so that it lands at the cell's
// place inside that container.
void SetReferenceLightContainer(Layout::CGroupLayoutCell* cell, GUI::ILightWidget* container) {
    if (auto* widgetCell = dynamic_cast<GUI::CWidgetLayoutCell*>(cell); widgetCell != nullptr)
        widgetCell->SetReferenceLightContainer(container);
}

} // namespace

bool CSkinUIElementsHandler::ReadSystemWidgetAttributes(GUI::ILightWidget* widget, const Attributes& attributes,
                                                        bool mouseSensitiveDefault, const Core::C2DSize& size,
                                                        bool autoWidth, bool autoHeight, bool useFixedSize) {
    GUI::ILightWidget* lightParent = GetCurrentLightParent();
    bool result;
    if (!m_rootState.lightMode || lightParent == nullptr || IsAttributeEqual(attributes, "system_widget", "true")) {
        auto* adapter = new GUI::CLightWidgetAdapter(widget, true);
        m_skinData->AddNativeWidget(adapter);
        const bool attributesRead = ReadWindowWidgetAttributes(*adapter, attributes);
        result = PlaceAdaptedWidget(adapter, attributes, size, autoWidth, autoHeight, useFixedSize) && attributesRead;
    } else {
        const bool attributesRead = ReadWidgetAttributes(*widget, attributes);
        const bool cellMade =
            CreateLightWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, useFixedSize) != nullptr;
        lightParent->AddChild(widget, true);
        m_skinData->AddLightWidget(widget);
        PushContainer(nullptr, widget);
        result = attributesRead && cellMade;
    }
    // Exactly "true" or "false" overrides the element's default; any other text keeps it.
    widget->SetMouseSensitive(mouseSensitiveDefault ? !IsAttributeEqual(attributes, "mouse_sensitive", "false")
                                                    : IsAttributeEqual(attributes, "mouse_sensitive", "true"));
    return result;
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes,
                                               const Core::C2DSize& size, bool autoWidth, bool autoHeight) {
    Layout::CGroupLayoutCell* cell = CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, true);
    SetReferenceLightContainer(cell, GetCurrentLightParent());
    QueueOpenWidget(widget);
    m_skinData->AddNativeWidget(widget);
    PushContainer(widget, nullptr);
    return cell != nullptr;
}

bool CSkinUIElementsHandler::PlaceAdaptedWidget(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes,
                                                const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                bool useFixedSize) {
    Layout::CGroupLayoutCell* cell =
        CreateWidgetLayoutCell(adapter, attributes, size, autoWidth, autoHeight, useFixedSize);
    SetReferenceLightContainer(cell, GetCurrentLightParent());
    QueueOpenWidget(adapter);
    PushContainer(adapter, adapter->GetRootLightWidget());
    return cell != nullptr;
}

bool CSkinUIElementsHandler::ReadParamControlAttributes(DataModel::Controls::IParamControl& control,
                                                        const Attributes& attributes, const char* prefix) {
    const bool behaviourRead = ReadControlBehaviour(&control, attributes, prefix);
    control.SetFineRatio(GetIntAttribute(attributes, JoinTwo(prefix, "fine_ratio").GetText(),
                                         DataModel::Controls::CParamControl::kDefaultFineRatio));
    const bool exposed = ExposeControlValueParam(&control, attributes, prefix);
    m_skinData->AddCaptureObject(&control.GetUserCapture());
    return behaviourRead && exposed;
}

bool CSkinUIElementsHandler::ReadImageStates(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                                             const Attributes& attributes) {
    for (const SImageState& state : kImageStates) {
        NameParts parts{"image"};
        if (state.suffix != nullptr)
            parts.push_back(state.suffix);
        LoadCatalogImage(graphics, attributes, parts, state.index);
    }
    graphics.FitToImages();
    return true;
}

bool CSkinUIElementsHandler::ReadImageByName(const Attributes& attributes, const char* name,
                                             std::unique_ptr<Graphics::ISharedImage>& image,
                                             std::unique_ptr<Graphics::ISharedBitmap>& mask) {
    return ReadImageAttribute(NameParts{name}, attributes, image, mask);
}

bool CSkinUIElementsHandler::PlaceSkinSizedWidget(GUI::ILightWidget* widget, const Attributes& attributes) {
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    widget->GetGraphics()->SetSize(size);
    return ReadSystemWidgetAttributes(widget, attributes, true, size, width == -1, height == -1, true);
}

} // namespace Orvik::SkinEngine
