// CURVE_GRAPH, XY_CURVES_GRAPH, CURVE_GRID, GRID, COLOR_SCALE,
// SURFACE_COLORMAP_2DPLOT: the plots of a skin (a curve, two curves against
// each other, grid lines over a curve's or two params' axes, a colour bar, a
// surface as a colour map), each bound to its model objects by the link phase,
// with the drawing settings a skin may read and drive as params named after the
// element's id. None takes the mouse unless "mouse_sensitive" is exactly
// "true".
#include "Orvik/DataModel/GUIWidgets/ColourScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraph.h"
#include "Orvik/DataModel/GUIWidgets/CurveGrid.h"
#include "Orvik/DataModel/GUIWidgets/Grid.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMap.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraph.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>
#include <string>

namespace Orvik::SkinEngine {

namespace {

using DataModel::MakePropertyWrapper;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::Objects::CParamInfo;

// The largest pixel or sample count a graph param shows: 2 to the power 31, as
// a float.
constexpr float kMaxGraphCount = 2147483648.0f;
// The graph styles of the curve graph (a bar graph) and the XY graph (joined
// points).
constexpr int kCurveGraphStyle = 0;
constexpr int kBarGraphStyle = 1;
// What GRID logs after the reader's message prefix when it has no axis at all.
constexpr char kGridWithoutAxesWarning[] = ", not connected to any parameter information (x or y)";

// A graph's size as the skin gives it: "width" and "height", -1 when not given.
struct SGraphSize {
    explicit SGraphSize(const Containers::IConstNamedAttributes& attributes)
        : width(GetSizeAttribute(attributes, "width", -1)), height(GetSizeAttribute(attributes, "height", -1)) {}
    // What the graphics and the cell take: a dimension not given as 0.
    Core::C2DSize GetSize() const { return {std::max(width, 0), std::max(height, 0)}; }
    int width;
    int height;
};

// ".x_extra_pixels" and ".y_extra_pixels", read-only, following the graphics'
// extra-pixels event; a refused first one stops.
template <class Graphics>
bool ExposeExtraPixels(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                       Graphics& graphics, Core::IEventProvider& changed) {
    const auto expose = [&](const char* suffix, float (Graphics::*getter)() const) {
        return reader.ExposeProperty(
            attributes, nullptr, suffix, kIntegerParamType, 0.0f, kMaxGraphCount, (graphics.*getter)(), nullptr,
            [&](const CParamInfo& info) { return MakePropertyWrapper(&graphics, info, getter, &changed); });
    };
    return expose("x_extra_pixels", &Graphics::GetXExtraPixels) && expose("y_extra_pixels", &Graphics::GetYExtraPixels);
}

// ".anti_alias": writable, "Off;On".
template <class Graphics>
bool ExposeAntiAlias(CSkinUIElementsHandler& reader, const Containers::IConstNamedAttributes& attributes,
                     Graphics& graphics) {
    return reader.ExposeProperty(attributes, nullptr, "anti_alias", kBooleanParamType, 0.0f, 1.0f,
                                 graphics.IsAntiAlias() ? 1.0f : 0.0f, "Off;On", [&](const CParamInfo& info) {
                                     return MakePropertyWrapper(&graphics, info, &Graphics::IsAntiAlias,
                                                                &Graphics::SetAntiAlias);
                                 });
}

// The line colour (default the element tree's text colour) and pen style of the
// two curve graphs.
template <class Graphics>
void ReadLineAttributes(Graphics& graphics, const Containers::IConstNamedAttributes& attributes, unsigned textColor) {
    graphics.SetColor(ReadColorAttribute(attributes, "color", Orvik::Graphics::CColor::FromColorRef(textColor)));
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
}

// The colours, pen styles and subdivision counts of both grids: the
// subdivisions take the main colour unless "subdiv_color" names one, and the
// main and origin lines the text colour.
void ReadGridAttributes(CGridGraphics& graphics, const Containers::IConstNamedAttributes& attributes,
                        const Orvik::Graphics::CColor& textColor) {
    graphics.SetOriginColor(ReadColorAttribute(attributes, "origin_color", textColor));
    graphics.SetOriginPenStyle(ParsePenStyle(attributes.GetAttribute("origin_pen_style")));
    const Orvik::Graphics::CColor color = ReadColorAttribute(attributes, "color", textColor);
    graphics.SetColor(color);
    graphics.SetPenStyle(ParsePenStyle(attributes.GetAttribute("pen_style")));
    graphics.SetSubdivColor(ReadColorAttribute(attributes, "subdiv_color", color));
    graphics.SetSubdivPenStyle(ParsePenStyle(attributes.GetAttribute("subdiv_pen_style")));
    graphics.SetXSubdivCount(GetIntAttribute(attributes, "x_subdiv_count", 0));
    graphics.SetYSubdivCount(GetIntAttribute(attributes, "y_subdiv_count", 0));
}

} // namespace

bool CSkinUIElementsHandler::OnCurveGraph(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* graph = new DataModel::GUIWidgets::CGUICurveViewer(*m_modelFactory.GetModel()->GetNotFoundCurve());
    BindConstCurve(&graph->GetCurveViewer(), attributes);
    bool result = ReadCurveViewerAttributes(graph->GetCurveViewer(), attributes);

    CCurveGraphics& graphics = graph->GetCurveGraphics();
    ReadLineAttributes(graphics, attributes, GetCurrentTextColor());
    graphics.SetGraphStyle(IsAttributeEqual(attributes, "graph_style", "bargraph") ? kBarGraphStyle : kCurveGraphStyle);
    graphics.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    graphics.SetSampleRate(ParseFloat(1.0f, attributes.GetAttribute("sample_rate")));
    const SGraphSize size(attributes);

    result = ExposeExtraPixels(*this, attributes, graphics, graphics.GetExtraPixelsChangedEvent()) && result;
    result = ExposeAntiAlias(*this, attributes, graphics) && result;
    graphics.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(graph, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           result;
}

bool CSkinUIElementsHandler::OnXYCurvesGraph(const Attributes& attributes) {
    ReadTextColor(attributes);
    ISkinModel& model = *m_modelFactory.GetModel();
    auto* graph = new DataModel::GUIWidgets::CXYCurvesViewer(*model.GetNotFoundCurve(), *model.GetNotFoundCurve());
    BindConstCurve(&graph->GetXViewer(), attributes, "x_");
    BindConstCurve(&graph->GetYViewer(), attributes, "y_");
    bool result = ReadCurveViewerAttributes(graph->GetXViewer(), attributes, "x_curve.");
    result = ReadCurveViewerAttributes(graph->GetYViewer(), attributes, "y_curve.") && result;

    CXYCurvesGraphics& graphics = graph->GetXYCurvesGraphics();
    ReadLineAttributes(graphics, attributes, GetCurrentTextColor());
    graphics.SetGraphStyle(IsAttributeEqual(attributes, "graph_style", "curve") ? CXYCurvesGraphics::kCurve
                                                                                : CXYCurvesGraphics::kDots);
    graphics.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    graphics.SetPositionsCount(
        GetIntAttribute(attributes, "positions_count", CXYCurvesGraphics::kDefaultPositionsCount));
    const SGraphSize size(attributes);

    result = ExposeExtraPixels(*this, attributes, graphics, graphics.GetExtraPixelsChangedEvent()) && result;
    result = ExposeAntiAlias(*this, attributes, graphics) && result;
    result = ExposeProperty(attributes, nullptr, "graph_style", kIntegerParamType, 0.0f, 1.0f,
                            static_cast<float>(graphics.GetGraphStyle()), "Dots;Curve",
                            [&graphics](const CParamInfo& info) {
                                return MakePropertyWrapper(&graphics, info, &CXYCurvesGraphics::GetGraphStyle,
                                                           &CXYCurvesGraphics::SetGraphStyle);
                            }) &&
             result;
    // A write up to the top of the range reaches the setter saturated; a paint
    // bounds its samples.
    result = ExposeProperty(attributes, nullptr, "positions_count", kIntegerParamType, 0.0f, kMaxGraphCount,
                            static_cast<float>(graphics.GetPositionsCount()), nullptr,
                            [&graphics](const CParamInfo& info) {
                                return MakePropertyWrapper(&graphics, info, &CXYCurvesGraphics::GetPositionsCount,
                                                           &CXYCurvesGraphics::SetPositionsCount);
                            }) &&
             result;
    graphics.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(graph, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           result;
}

bool CSkinUIElementsHandler::OnCurveGrid(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* grid = new DataModel::GUIWidgets::CGUICurveGridViewer(*m_modelFactory.GetModel()->GetNotFoundCurve());
    BindConstCurve(&grid->GetCurveViewer(), attributes);
    bool result = ReadCurveViewerAttributes(grid->GetCurveViewer(), attributes);

    CGridGraphics& graphics = grid->GetGridGraphics();
    ReadGridAttributes(graphics, attributes, Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    const SGraphSize size(attributes);
    result = ExposeExtraPixels(*this, attributes, graphics, graphics.GetExtraPixelsEvent()) && result;
    graphics.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(grid, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           result;
}

bool CSkinUIElementsHandler::OnGrid(const Attributes& attributes) {
    ReadTextColor(attributes);
    DataModel::Objects::IConstParamInfo& placeholder = m_modelFactory.GetModel()->GetNotFoundParam()->GetInfo();
    auto* grid = new DataModel::GUIWidgets::CGUIGrid(placeholder, placeholder);
    CGridGraphics& graphics = grid->GetGridGraphics();

    // An axis without a description draws no lines; its behaviour's result does
    // not count.
    const bool hasX = attributes.GetAttribute("x_param_info_id") != nullptr;
    if (hasX) {
        BindParamInfo(&grid->GetXConfig(), attributes, "x_");
        ReadControlBehaviour(&grid->GetXConfig(), attributes, "x_");
    } else {
        graphics.HideXLines();
    }
    if (attributes.GetAttribute("y_param_info_id") != nullptr) {
        BindParamInfo(&grid->GetYConfig(), attributes, "y_");
        ReadControlBehaviour(&grid->GetYConfig(), attributes, "y_");
    } else {
        graphics.HideYLines();
        if (!hasX && m_messageLog != nullptr)
            m_messageLog->LogMessage(Core::IMessageLog::kWarning,
                                     (std::string(m_parser->GetCurrentFile()) + kGridWithoutAxesWarning).c_str(), 0);
    }

    ReadGridAttributes(graphics, attributes, Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    const SGraphSize size(attributes);
    const bool exposed = ExposeExtraPixels(*this, attributes, graphics, graphics.GetExtraPixelsEvent());
    graphics.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(grid, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           exposed;
}

bool CSkinUIElementsHandler::OnColorScale(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* scale =
        new DataModel::GUIWidgets::CGUIColorScaleViewer(m_modelFactory.GetModel()->GetNotFoundParam()->GetInfo());
    BindParamInfo(&scale->GetConfig(), attributes);
    const bool behaviourRead = ReadControlBehaviour(&scale->GetConfig(), attributes);

    // Both colours are set, changed or not.
    DataModel::GUIWidgets::CColorScaleGraphics& graphics = scale->GetColorScaleGraphics();
    graphics.SetLowColor(ReadColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    graphics.SetHighColor(ReadColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    if (IsAttributeEqual(attributes, "orientation", "vertical"))
        graphics.SetVertical();
    const SGraphSize size(attributes);
    graphics.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(scale, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           behaviourRead;
}

bool CSkinUIElementsHandler::OnSurfaceColormap2DPlot(const Attributes& attributes) {
    ReadTextColor(attributes);
    auto* map = new DataModel::GUIWidgets::CGUISurfaceColorMap(*m_modelFactory.GetModel()->GetNotFoundSurface());
    BindConstSurface(&map->GetSurfaceViewer(), attributes);
    bool result = ReadSurfaceViewerAttributes(map->GetSurfaceViewer(), attributes);

    // The drawer's setters only store: the builder asks for the repaint when
    // anything changed.
    CGUISurfaceColorMapDrawer& drawer = map->GetDrawer();
    const Graphics::CColor low = drawer.GetLowColor();
    const Graphics::CColor high = drawer.GetHighColor();
    const bool antiAlias = drawer.IsAntiAlias();
    const float sampleRate = drawer.GetSampleRate();
    drawer.SetLowColor(ReadColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    drawer.SetHighColor(ReadColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    drawer.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    drawer.SetSampleRate(ParseFloat(1.0f, attributes.GetAttribute("sample_rate")));
    if (drawer.GetLowColor() != low || drawer.GetHighColor() != high || drawer.IsAntiAlias() != antiAlias ||
        drawer.GetSampleRate() < sampleRate || drawer.GetSampleRate() > sampleRate)
        drawer.Invalidate();

    const SGraphSize size(attributes);
    result = ExposeExtraPixels(*this, attributes, drawer, drawer.GetExtraPixelsEvent()) && result;
    drawer.SetSize(size.GetSize());
    return ReadSystemWidgetAttributes(map, attributes, false, size.GetSize(), size.width == -1, size.height == -1,
                                      true) &&
           result;
}

} // namespace Orvik::SkinEngine
