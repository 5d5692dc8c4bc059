// IMAGE_PARAM_SLIDER, IMAGE_PARAM_LINEAR_METER: a param's control or display as a thumb on a
// straight track, drawn from three families of state pictures (the track, its selected part and the
// thumb) and sized to them unless the skin gives a width or a height.
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeter.h"
#include "Orvik/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageCatalog.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <span>

namespace Orvik::SkinEngine {

namespace {

// A state picture of every family: its suffix (null for the plain one) and its catalog index.
struct SLinearImageState {
    const char* suffix;
    int index;
};

// The slider has no pushed picture.
constexpr SLinearImageState kSliderImageStates[] = {
    {nullptr, GUI::IWidgetBase::kStateNormal},
    {"_disabled", GUI::IWidgetBase::kStateDisabled},
    {"_hover", GUI::IWidgetBase::kStateMouseOver},
    {"_focus", GUI::IWidgetBase::kStateFocused},
};
constexpr SLinearImageState kMeterImageStates[] = {
    {nullptr, DataModel::GUIWidgets::InactiveWidget::kStateEnabled},
    {"_disabled", DataModel::GUIWidgets::InactiveWidget::kStateDisabled},
};

// The orientation, margins and reference points of the track and the thumb; a coordinate not given
// stays -1, the middle of its picture.
template <class Graphics>
void ReadLinearTrackPlacement(Graphics& graphics, const Containers::IConstNamedAttributes& attributes) {
    graphics.SetMarginBefore(GetPixelAttribute(attributes, "margin_before", 0));
    graphics.SetMarginAfter(GetPixelAttribute(attributes, "margin_after", 0));
    graphics.SetTrackCentre(
        {GetPixelAttribute(attributes, "h_center", -1), GetPixelAttribute(attributes, "v_center", -1)});
    graphics.SetThumbCentre(
        {GetPixelAttribute(attributes, "thumb_h_center", -1), GetPixelAttribute(attributes, "thumb_v_center", -1)});
}

// The graphics fitted to their pictures, then each dimension that "width" or "height" gives set on
// them: the size the cell is fixed to.
template <class Graphics>
Core::C2DSize FitLinearGraphics(Graphics& graphics, const Containers::IConstNamedAttributes& attributes) {
    graphics.FitToImages();
    Core::C2DSize size = graphics.GetSize();
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    if (width == -1 && height == -1)
        return size;
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    graphics.SetSize(size);
    return graphics.GetSize();
}

// The three picture families of a slider or a linear meter, each in the states given.
template <class LinearGraphics>
void ReadLinearImages(CSkinUIElementsHandler& reader, LinearGraphics& graphics,
                      const Containers::IConstNamedAttributes& attributes, std::span<const SLinearImageState> states) {
    struct SFamily {
        const char* name;
        Graphics::CDynamicImageCatalog& catalog;
    };
    const SFamily families[] = {{"image", graphics.GetTrackCatalog()},
                                {"image_selected", graphics.GetSelectedCatalog()},
                                {"thumb_image", graphics.GetThumbCatalog()}};
    // A missing picture leaves its entry empty.
    for (const SFamily& family : families)
        for (const SLinearImageState& state : states) {
            NameParts parts{family.name};
            if (state.suffix != nullptr)
                parts.push_back(state.suffix);
            reader.LoadCatalogImage(family.catalog, attributes, parts, state.index);
        }
}

} // namespace

bool CSkinUIElementsHandler::LoadCatalogImage(Graphics::CDynamicImageCatalog& catalog, const Attributes& attributes,
                                              const NameParts& parts, int index) {
    return LoadCatalogImage<Graphics::CDynamicImageCatalog>(
        catalog, &Graphics::CImageCatalog::SetAlphaImage, &Graphics::CImageCatalog::SetImage, attributes, parts, index);
}

bool CSkinUIElementsHandler::OnImageParamSlider(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* slider = new DataModel::GUIWidgets::CSkinLinearParamSlider(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindParam(&slider->GetParamControl(), attributes);
    slider->GetParamControl().SetPositionsCount(GetIntAttribute(attributes, "positions_count", -1));
    slider->SetHorizontal(IsAttributeEqual(attributes, "orientation", "horizontal"));
    const bool controlRead = ReadParamControlAttributes(slider->GetParamControl(), attributes);

    DataModel::GUIWidgets::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    ReadLinearTrackPlacement(graphics, attributes);
    ReadLinearImages(*this, graphics, attributes, kSliderImageStates);
    const Core::C2DSize size = FitLinearGraphics(graphics, attributes);
    // After the fitting, which set the track's pixel range.
    if (const int pixels = GetIntAttribute(attributes, "pixel_range", -1); pixels != -1)
        slider->SetPixelRange(pixels);
    return ReadSystemWidgetAttributes(slider, attributes, true, size, false, false, true) && controlRead;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeter(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* meter = new DataModel::GUIWidgets::CGUIImageParamLinearMeter(*m_modelFactory.GetModel()->GetNotFoundParam());
    BindConstParam(&meter->GetParamViewer(), attributes);
    DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.SetHorizontal(IsAttributeEqual(attributes, "orientation", "horizontal"));
    const bool viewerRead = ReadParamViewerAttributes(meter->GetParamViewer(), attributes);

    ReadLinearTrackPlacement(graphics, attributes);
    ReadLinearImages(*this, graphics, attributes, kMeterImageStates);
    const Core::C2DSize size = FitLinearGraphics(graphics, attributes);
    return ReadSystemWidgetAttributes(meter, attributes, false, size, false, false, true) && viewerRead;
}

} // namespace Orvik::SkinEngine
