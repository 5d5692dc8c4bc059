// The skin's root element: what the whole skin sets on its window (report settings, names,
// refresh priority, background, size, light mode, opacity), the window's root cell, and the
// window's own opacity and loaded state as params of the skin model.
#include "Orvik/CoreUtilities/TextUtilities.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/Graphics/ColorDrawer.h"
#include "Orvik/Graphics/ImageDrawers.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UILoadDriver.h"

#include <cstring>
#include <memory>

namespace Orvik::SkinEngine {

namespace {

// The version of the skin language this reader reads.
constexpr const char* kEngineVersion = "1.8";

// A decimal integer from the start of the attribute; false when absent or without digits.
bool ReadSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value) {
    const char* text = attributes.GetAttribute(name);
    return text != nullptr && CoreUtilities::ParseInt(text, value) > 0;
}

} // namespace

float ParseWindowOpacity(const char* text) {
    float value = 1.0f;
    if (text != nullptr && std::strchr(text, '%') != nullptr)
        value = ParseFloat(100.0f, text) * 0.01f;
    else
        value = ParseFloat(1.0f, text);
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

int ParseRefreshPriority(const char* text) {
    if (text != nullptr && std::strcmp(text, "normal") == 0)
        return 1;
    if (text != nullptr && std::strcmp(text, "high") == 0)
        return 2;
    return 0;
}

Graphics::I2DGraphics* CSkinUIFactory::CreateBackground(const Attributes& attributes, bool& sizeFromContent,
                                                        Core::C2DSize& size) {
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mask;
    const bool hasAlpha = m_reader.ReadImageByName(attributes, "background_image", image, mask);
    if (image == nullptr) {
        // A colour drawer that takes the mouse, black unless "background_color" names another.
        sizeFromContent = true;
        size = Core::C2DSize(0, 0);
        return new Graphics::CColorDrawer(ReadColorAttribute(attributes, "background_color", Graphics::CColor()), true);
    }
    auto* graphics = new Graphics::CImageGraphics();
    if (hasAlpha)
        graphics->SetAlphaImage(*image, mask.get());
    else
        graphics->SetImage(*image, mask.get());
    // A tiled background sizes to the content; any other is as large as its picture.
    const bool repeat = IsAttributeEqual(attributes, "repeat", "true");
    if (repeat)
        graphics->SetDisplayMode(Graphics::CImageGraphics::Repeat);
    if (IsAttributeEqual(attributes, "stretch", "true"))
        graphics->SetDisplayMode(Graphics::CImageGraphics::Stretch);
    sizeFromContent = repeat;
    size = repeat ? Core::C2DSize(0, 0) : graphics->GetImageSize();
    return graphics;
}

bool CSkinUIFactory::OnSkin(const Attributes& attributes) {
    bool ok = m_reader.BeginItemModel(attributes);
    m_reader.ReadTextColor(attributes);

    m_window->SetShowInfo(IsAttributeEqual(attributes, "show_info", "true"));
    m_window->SetShowWarnings(!IsAttributeEqual(attributes, "show_warnings", "false"));
    m_window->SetSkinName(attributes.GetAttribute("name"));
    m_window->SetSkinAuthor(attributes.GetAttribute("author"));
    m_window->SetSkinComment(attributes.GetAttribute("comment"));
    m_window->SetEngineVersion(kEngineVersion);
    m_window->SetSkinLanguageVersion(attributes.GetAttribute("language_version"));
    if (const char* priority = attributes.GetAttribute("refresh_priority"))
        m_window->SetRefreshPriority(ParseRefreshPriority(priority));

    bool sizeFromContent = true;
    Core::C2DSize rootSize(0, 0);
    Graphics::I2DGraphics* background = CreateBackground(attributes, sizeFromContent, rootSize);
    int width = 0;
    int height = 0;
    const bool hasWidth = ReadSizeAttribute(attributes, "width", width);
    const bool hasHeight = ReadSizeAttribute(attributes, "height", height);
    if (hasWidth || hasHeight) {
        const Core::C2DSize current = m_window->GetSize();
        rootSize = Core::C2DSize(hasWidth ? width : current.width, hasHeight ? height : current.height);
    }
    const bool autoWidth = !hasWidth && sizeFromContent;
    const bool autoHeight = !hasHeight && sizeFromContent;
    const bool lightMode = !IsAttributeEqual(attributes, "light_mode", "false");

    Layout::CGroupLayoutCell* cell = nullptr;
    if (lightMode && !IsAttributeEqual(attributes, "system_widget", "true")) {
        // A window-less root: the window's cell only holds the root light widget, which shows the
        // background and takes the skin's own widget and cell attributes.
        m_lightRoot = true;
        const Containers::CNamedAttributes none;
        cell = m_reader.CreateWidgetLayoutCell(m_window, none, Core::C2DSize(0, 0), true, true, false);
        m_reader.PushContainer(m_window, nullptr);
        if (cell == nullptr) {
            delete background;
            return false;
        }
        ok = m_reader.ReadSystemWidgetAttributes(new GUI::LightWidgets::CGraphicsLightWidget(background), attributes,
                                                 false, rootSize, autoWidth, autoHeight, true) &&
             ok;
    } else {
        // The window is the root widget and the background its own graphics.
        m_window->SetRootGraphics(background);
        m_lightRoot = false;
        ok = m_reader.ReadWindowWidgetAttributes(*m_window, attributes) && ok;
        cell = m_reader.CreateWidgetLayoutCell(m_window, attributes, rootSize, autoWidth, autoHeight, true);
        m_reader.PushContainer(m_window, nullptr);
    }
    // A refused exposure gives no cell to register or lay out (the builder already handed the
    // cell it made to the skin data): the load fails.
    if (cell == nullptr)
        return false;
    m_reader.GetSkinData()->AddRootCell(cell);
    cell->SetLayoutEnabled(false);

    CSkinUIElementsHandler::CHandlerState root;
    root.parentCell = cell;
    root.lightMode = lightMode;
    m_reader.SetRootState(root);

    float opacity = 1.0f;
    if (const char* text = attributes.GetAttribute("window.opacity"); text != nullptr && text[0] != '\0') {
        opacity = ParseWindowOpacity(text);
        m_window->SetOpacity(opacity);
    }
    return ExposeWindowParams(opacity) && ok;
}

bool CSkinUIFactory::ExposeWindowParams(float opacity) {
    using DataModel::MakePropertyWrapper;
    ISkinModel* model = m_reader.GetModelFactory().GetModel();
    const ISkinModelExposure* exposure = m_reader.GetModelFactory().GetExposure();
    bool ok = true;
    if (const unsigned flags = exposure->GetParamExposure("window.opacity"); flags != 0) {
        DataModel::Objects::CParamInfo info = CSkinModelFactory::MakeControlParamInfo(
            "Window Opacity", kFloatParamType, 0.0f, 1.0f, opacity, nullptr, nullptr);
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.2f", "{value}"), true);
        ok = model->AddParamWrapper(
                 "window.opacity",
                 MakePropertyWrapper(m_window, info, &ISkinWindow::GetOpacity, &ISkinWindow::SetOpacity), flags,
                 ISkinModel::kOwned) &&
             ok;
    }
    if (const unsigned flags = exposure->GetParamExposure("window.loaded"); flags != 0) {
        const DataModel::Objects::CParamInfo info = CSkinModelFactory::MakeControlParamInfo(
            "Window Loaded", kBooleanParamType, 0.0f, 1.0f, 0.0f, nullptr, "Not loaded;Loaded");
        ok = model->AddConstParamWrapper(
                 "window.loaded",
                 MakePropertyWrapper(m_window, info, &ISkinWindow::IsSkinLoaded, m_window->GetSkinLoadedEvent()), flags,
                 ISkinModel::kOwned) &&
             ok;
    }
    return ok;
}

} // namespace Orvik::SkinEngine
