// RULER, CURVE_XSCALE, CURVE_YSCALE, IMAGE_GROUP_BOX: the static decoration
// around a skin's controls: value labels along the axis of a param description
// or of a curve, in the element tree's font and colour, and a frame of nine
// pictures that fits any size.
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"
#include "Orvik/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Orvik/DataModel/GUIWidgets/Ruler.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>

namespace Orvik::SkinEngine {

namespace {

using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CImageGroupBoxGraphics;

// The ruler's orientations.
constexpr int kHorizontalRuler = 0;
constexpr int kVerticalRuler = 1;

// The nine frame pictures in the order they are read, with the part each fills.
struct SGroupBoxPart {
    const char* suffix;
    int part;
};
constexpr SGroupBoxPart kGroupBoxParts[] = {
    {"_top_left", CImageGroupBoxGraphics::kTopLeft},
    {"_top", CImageGroupBoxGraphics::kTop},
    {"_top_right", CImageGroupBoxGraphics::kTopRight},
    {"_left", CImageGroupBoxGraphics::kLeft},
    {"_center", CImageGroupBoxGraphics::kCenter},
    {"_right", CImageGroupBoxGraphics::kRight},
    {"_bottom_left", CImageGroupBoxGraphics::kBottomLeft},
    {"_bottom", CImageGroupBoxGraphics::kBottom},
    {"_bottom_right", CImageGroupBoxGraphics::kBottomRight},
};

// The labels' format and colour ("color", default the element tree's text
// colour), shared by the three rulers.
void ReadLabelAttributes(CSkinUIElementsHandler& reader, CGUIRulerGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes) {
    ReadValueFormatAttributes(graphics.GetLabelFormatter(), attributes, reader.GetParser()->GetCurrentFile(),
                              reader.GetMessageLog());
    graphics.SetColor(
        ReadColorAttribute(attributes, "color", Graphics::CColor::FromColorRef(reader.GetCurrentTextColor())));
}

// The two curve scales, which differ only by the axis their margin and centring
// are read for.
bool ReadCurveScale(CSkinUIElementsHandler& reader, GUI::ILightWidget* widget, CGUIRulerGraphics& graphics,
                    DataModel::Controls::CCurveViewer& viewer, const Containers::IConstNamedAttributes& attributes,
                    const char* marginName, const char* alignName) {
    reader.BindConstCurve(&viewer, attributes);
    const bool viewerRead = reader.ReadCurveViewerAttributes(viewer, attributes);
    ReadLabelAttributes(reader, graphics, attributes);
    graphics.SetMargin(GetPixelAttribute(attributes, marginName, 0));
    graphics.SetCentered(IsAttributeEqual(attributes, alignName, "center"));
    graphics.SetFont(reader.GetCurrentFont());
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    graphics.SetSize(size);
    return reader.ReadSystemWidgetAttributes(widget, attributes, false, size, width == -1, height == -1, true) &&
           viewerRead;
}

} // namespace

bool CSkinUIElementsHandler::OnRuler(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* ruler = new DataModel::GUIWidgets::CGUIRuler(m_modelFactory.GetModel()->GetNotFoundParam()->GetInfo());
    BindParamInfo(&ruler->GetConfig(), attributes);
    const bool behaviourRead = ReadControlBehaviour(&ruler->GetConfig(), attributes);
    CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
    ReadLabelAttributes(*this, graphics, attributes);

    const bool vertical = IsAttributeEqual(attributes, "orientation", "vertical");
    graphics.SetOrientation(vertical ? kVerticalRuler : kHorizontalRuler);
    // The axis' own margin wins over the common one when it is a number.
    graphics.SetMargin(
        GetPixelAttribute(attributes, vertical ? "v_margin" : "h_margin", GetPixelAttribute(attributes, "margin", 0)));
    graphics.SetCentered(IsAttributeEqual(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    graphics.SetFont(GetCurrentFont());
    graphics.FitHeightToText();

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    Core::C2DSize size = graphics.GetSize();
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    graphics.SetSize(size);
    return ReadSystemWidgetAttributes(ruler, attributes, false, size, width == -1, false, true) && behaviourRead;
}

bool CSkinUIElementsHandler::OnCurveXScale(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* scale = new DataModel::GUIWidgets::CGUIXCurveRuler(*m_modelFactory.GetModel()->GetNotFoundCurve());
    return ReadCurveScale(*this, scale, scale->GetRulerGraphics(), scale->GetCurveViewer(), attributes, "h_margin",
                          "text_h_align");
}

bool CSkinUIElementsHandler::OnCurveYScale(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* scale = new DataModel::GUIWidgets::CGUIYCurveRuler(*m_modelFactory.GetModel()->GetNotFoundCurve());
    return ReadCurveScale(*this, scale, scale->GetRulerGraphics(), scale->GetCurveViewer(), attributes, "v_margin",
                          "text_v_align");
}

bool CSkinUIElementsHandler::OnImageGroupBox(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
    CImageGroupBoxGraphics& graphics = box->GetGroupBoxGraphics();
    // A missing picture leaves its part empty.
    for (const SGroupBoxPart& part : kGroupBoxParts)
        LoadCatalogImage(graphics, attributes, NameParts{"image", part.suffix}, part.part);

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    const bool placed = ReadSystemWidgetAttributes(box, attributes, false, size, width == -1, height == -1, true);
    if (width != -1 && height != -1)
        graphics.SetSize(size);
    return placed;
}

} // namespace Orvik::SkinEngine
