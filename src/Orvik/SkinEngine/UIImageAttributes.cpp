// The image attributes of the skin UI reader: a picture named by attribute-name parts ("image" then
// "_hover"), with its mask file and its hit-test mask, and its storing into the catalog of the image
// graphics that draws one picture per state or per part.
#include "Orvik/DataModel/GUIWidgets/ImageGroupBoxGraphics.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <memory>

namespace Orvik::SkinEngine {

bool CSkinUIElementsHandler::ReadImageAttribute(const NameParts& parts, const Attributes& attributes,
                                                std::unique_ptr<Graphics::ISharedImage>& image,
                                                std::unique_ptr<Graphics::ISharedBitmap>& mask) {
    // The mask files keep at least their own suffix parts: a picture without a mask of its own never
    // takes the picture itself, or another state's picture, for its mask.
    const NameParts maskSuffix = {"_mask"};
    const NameParts mouseMaskSuffix = {"_mouse", "_mask"};
    const std::unique_ptr<char[]> path(m_parser->FindFileAttribute(attributes, parts));
    const std::unique_ptr<char[]> maskPath(m_parser->FindStateFileAttribute(attributes, parts, maskSuffix));
    bool hasAlpha = false;
    image.reset(m_graphicResources->GetImage(path.get(), maskPath.get(), &hasAlpha));
    const std::unique_ptr<char[]> mouseMaskPath(m_parser->FindStateFileAttribute(attributes, parts, mouseMaskSuffix));
    if (mouseMaskPath != nullptr)
        mask.reset(m_graphicResources->GetMaskImage(mouseMaskPath.get()));
    else if (hasAlpha)
        mask.reset(m_graphicResources->GetAlphaMask(path.get()));
    else
        mask.reset();
    return hasAlpha;
}

bool CSkinUIElementsHandler::LoadCatalogImage(DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics,
                                              const Attributes& attributes, const NameParts& parts, int index) {
    using Graphics = DataModel::GUIWidgets::CImageGroupBoxGraphics;
    return LoadCatalogImage(graphics, &Graphics::SetPartAlphaImage, &Graphics::SetPartImage, attributes, parts, index);
}

bool CSkinUIElementsHandler::LoadCatalogImage(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                                              const Attributes& attributes, const NameParts& parts, int index) {
    using Graphics = DataModel::GUIWidgets::CPushableImageWidgetGraphics;
    return LoadCatalogImage(graphics, &Graphics::SetAlphaImage, &Graphics::SetImage, attributes, parts, index);
}

} // namespace Orvik::SkinEngine
