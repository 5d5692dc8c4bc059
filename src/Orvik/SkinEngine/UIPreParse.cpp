// The pre-parse of the widget elements: TEXT, TEXT_FIELD, TEXT_EDIT_BOX, TOOLTIP, the param widgets,
// the pads, COLOR_SCALE, RULER, GRID, GRID_3D, the curve widgets, the surface widgets, the action
// buttons, XY_CURVES_GRAPH, XY_CURVES_3D and VIEW_3D record the model ids they name, so that the
// plug-in exposes those objects and the model builds the derived ones asked for.
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include "Orvik/SkinEngine/AttributeValues.h"

#include <string>

namespace Orvik::SkinEngine {

namespace {

constexpr const char* kAxisPrefixes[] = {"x_", "y_", "z_"};

// What a persistent viewpoint of a 3D view is made of, each behind the view's id.
constexpr const char* kViewpointSuffixes[] = {".transform.tx", ".transform.ty", ".transform.tz",
                                              ".transform.rx", ".transform.ry", ".transform.rz"};

} // namespace

bool CSkinUIElementsHandler::PreParseStringWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "string_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseParamWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "param_id");
    return true;
}

// Two-axis pads read a third axis too.
bool CSkinUIElementsHandler::PreParseXYZParamWidget(const Attributes& attributes) {
    for (const char* prefix : kAxisPrefixes)
        m_modelFactory.Expose(attributes, JoinTwo(prefix, "param_id").GetText());
    return true;
}

bool CSkinUIElementsHandler::PreParseXYZoomSelectPad(const Attributes& attributes) {
    for (const char* name :
         {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"})
        m_modelFactory.Expose(attributes, name);
    return true;
}

bool CSkinUIElementsHandler::PreParseParamInfoWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "param_info_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseGrid(const Attributes& attributes) {
    for (const char* prefix : kAxisPrefixes)
        m_modelFactory.Expose(attributes, JoinTwo(prefix, "param_info_id").GetText());
    return true;
}

bool CSkinUIElementsHandler::PreParseCurveWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "curve_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseSurfaceWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "surface_id");
    return true;
}

// Both names when both are given: the build takes "action", but the pre-parse cannot know which
// one the plug-in serves.
bool CSkinUIElementsHandler::PreParseActionWidget(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "action_id");
    m_modelFactory.Expose(attributes, "action");
    return true;
}

bool CSkinUIElementsHandler::PreParseXYCurves3D(const Attributes& attributes) {
    m_modelFactory.Expose(attributes, "x_curve_id");
    m_modelFactory.Expose(attributes, "y_curve_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseView3D(const Attributes& attributes) {
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0' || !IsAttributeEqual(attributes, "persistent_viewpoint", "true"))
        return true;
    for (const char* suffix : kViewpointSuffixes)
        m_modelFactory.GetExposure()->Expose((std::string(id) + suffix).c_str());
    return true;
}

} // namespace Orvik::SkinEngine
