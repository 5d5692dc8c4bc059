// IMAGE: a picture in a window-less widget, drawn as it is, tiled or stretched, in a cell of the
// picture's size unless the skin sizes it. A picture that does not load leaves an empty widget and
// the skin goes on.
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <memory>

namespace Orvik::SkinEngine {

bool CSkinUIElementsHandler::OnImage(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& graphics = widget->GetImageGraphics();

    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mask;
    const bool hasAlpha = ReadImageByName(attributes, "image", image, mask);
    if (image != nullptr) {
        if (hasAlpha)
            graphics.SetAlphaImage(*image, mask.get());
        else
            graphics.SetImage(*image, mask.get());
    }
    const bool repeat = IsAttributeEqual(attributes, "repeat", "true");
    if (repeat)
        graphics.SetDisplayMode(Graphics::CImageGraphics::Repeat);
    if (IsAttributeEqual(attributes, "stretch", "true"))
        graphics.SetDisplayMode(Graphics::CImageGraphics::Stretch);
    graphics.UpdateSize();

    // A tiled picture fills whatever the layout gives it in each dimension the skin leaves open.
    Core::C2DSize size = graphics.GetSize();
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    return ReadSystemWidgetAttributes(widget, attributes, false, size, repeat && width == -1, repeat && height == -1,
                                      true);
}

} // namespace Orvik::SkinEngine
