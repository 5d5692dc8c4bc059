// VIEW_3D, XY_CURVES_3D, COLOR_SURFACE_3D, GRID_3D: the OpenGL views of a skin and the objects of
// their scenes. A view is a native widget placed like any other, with its axis ratios, its
// viewpoint (optionally kept with the skin's state) and the driver's texts published under the
// element's id; each 3D object joins the innermost open 3D object, lives in the view's scene rather
// than in the layout, and is bound to its curves, surface or param descriptions by the link phase.
#include "Orvik/DataModel/GUIWidgets/3DColorSurface.h"
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/GUI/OpenGL/3DCompositeObject.h"
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include <algorithm>

// The two properties every 3D object publishes, bound by MakePropertyWrapper<float> and <bool>.
template <> struct Orvik::DataModel::TFixedProperty<Orvik::GUI::OpenGL::I3DObject, float> {
    static constexpr auto kGetter = &GUI::OpenGL::I3DObject::GetOpacity;
    static constexpr auto kSetter = &GUI::OpenGL::I3DObject::SetOpacity;
};
template <> struct Orvik::DataModel::TFixedProperty<Orvik::GUI::OpenGL::I3DObject, bool> {
    static constexpr auto kGetter = &GUI::OpenGL::I3DObject::IsVisible;
    static constexpr auto kSetter = &GUI::OpenGL::I3DObject::SetVisible;
};

namespace Orvik::SkinEngine {

namespace {

using DataModel::MakePropertyWrapper;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::Objects::CParamInfo;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;

constexpr char kNested3DViewerError[] = "Cannot instantiate a 3D viewer within another";
constexpr char k3DObjectOutsideViewerError[] = "Cannot create 3D Object outside of a 3D Viewer";

// The viewpoint a view starts from and a reset returns to, unless the skin gives its own.
constexpr float kDefault3DViewDistance = -2.0f;
// The largest positions count the curves' param shows: 2 to the power 31, as a float.
constexpr float kMax3DCurvesPositionsCount = 2147483648.0f;
// The draw styles the surface's param names, from wireframe: points are for the skin's attribute
// only.
constexpr char k3DSurfaceDrawStyleTexts[] = "wireframe;solid";
// The flags a driver text is published with: the string, its description and its default.
constexpr unsigned kViewerTextExposure = kExposeObject | kExposeInfo | kExposeDefault;

// One property of the view published as a param: its suffix, range, members and, for the viewpoint,
// the change event of its component (null for the ratios, which announce only their own writes).
struct S3DViewParam {
    const char* suffix;
    float min;
    float max;
    float (COpenGLWidget::*getter)() const;
    void (COpenGLWidget::*setter)(float);
    Core::IEventProvider& (COpenGLWidget::*changed)();
};

constexpr S3DViewParam k3DViewRatioParams[] = {
    {"x_ratio", 0.0f, 1.0f, &COpenGLWidget::GetSX, &COpenGLWidget::SetSX, nullptr},
    {"y_ratio", 0.0f, 1.0f, &COpenGLWidget::GetSY, &COpenGLWidget::SetSY, nullptr},
    {"z_ratio", 0.0f, 1.0f, &COpenGLWidget::GetSZ, &COpenGLWidget::SetSZ, nullptr},
};

// Rotations in degrees, as the skin writes them; the view stores radians.
constexpr S3DViewParam k3DViewpointParams[] = {
    {"transform.rx", -180.0f, 180.0f, &COpenGLWidget::GetRX, &COpenGLWidget::SetRX, &COpenGLWidget::GetRXChangedEvent},
    {"transform.ry", -180.0f, 180.0f, &COpenGLWidget::GetRY, &COpenGLWidget::SetRY, &COpenGLWidget::GetRYChangedEvent},
    {"transform.rz", -180.0f, 180.0f, &COpenGLWidget::GetRZ, &COpenGLWidget::SetRZ, &COpenGLWidget::GetRZChangedEvent},
    {"transform.tx", -10.0f, 10.0f, &COpenGLWidget::GetTX, &COpenGLWidget::SetTX, &COpenGLWidget::GetTXChangedEvent},
    {"transform.ty", -10.0f, 10.0f, &COpenGLWidget::GetTY, &COpenGLWidget::SetTY, &COpenGLWidget::GetTYChangedEvent},
    {"transform.tz", -20.0f, 0.0f, &COpenGLWidget::GetTZ, &COpenGLWidget::SetTZ, &COpenGLWidget::GetTZChangedEvent},
};

struct S3DViewText {
    const char* suffix;
    const char* (CGUI3DObjectViewer::*getter)() const;
};

constexpr S3DViewText k3DViewTexts[] = {
    {"vendor", &CGUI3DObjectViewer::GetVendorText},
    {"renderer", &CGUI3DObjectViewer::GetRendererText},
    {"version", &CGUI3DObjectViewer::GetVersionText},
};

// The axis ratios and the default viewpoint of the attributes, then the view at that viewpoint.
// Numbers that do not read keep their defaults.
void Read3DViewpointAttributes(CGUI3DObjectViewer& viewer, const Containers::IConstNamedAttributes& attributes) {
    const auto read = [&](const char* name, float defaultValue) {
        return ParseFloat(defaultValue, attributes.GetAttribute(name));
    };
    viewer.SetSX(read("x_ratio", 1.0f));
    viewer.SetSY(read("y_ratio", 1.0f));
    viewer.SetSZ(read("z_ratio", 1.0f));
    viewer.SetDefaultTX(read("transform.tx", 0.0f));
    viewer.SetDefaultTY(read("transform.ty", 0.0f));
    viewer.SetDefaultTZ(read("transform.tz", kDefault3DViewDistance));
    viewer.SetDefaultRX(read("transform.rx", 0.0f));
    viewer.SetDefaultRY(read("transform.ry", 0.0f));
    viewer.SetDefaultRZ(read("transform.rz", 0.0f));
    viewer.ResetViewpoint();
}

// A new 3D object joins its parent, becomes the innermost open one and reads the common
// attributes; the result is theirs.
bool Attach3DObject(CSkinUIElementsHandler& reader, I3DObject& parent, I3DObject* object,
                    const Containers::IConstNamedAttributes& attributes) {
    parent.AddChild(object);
    reader.Push3DObject(object);
    return reader.Read3DObjectAttributes(*object, attributes);
}

} // namespace

I3DObject* CSkinUIElementsHandler::Get3DObjectParent() {
    I3DObject* parent = GetCurrent3DObject();
    if (parent == nullptr)
        LogError(k3DObjectOutsideViewerError);
    return parent;
}

bool CSkinUIElementsHandler::Read3DObjectAttributes(I3DObject& object, const Attributes& attributes) {
    object.SetOpacity(ParseFloat(1.0f, attributes.GetAttribute("opacity")));
    object.SetVisible(!IsAttributeEqual(attributes, "visible", "false"));
    object.SetPosition(ParseFloat(0.0f, attributes.GetAttribute("x_position")),
                       ParseFloat(0.0f, attributes.GetAttribute("y_position")),
                       ParseFloat(0.0f, attributes.GetAttribute("z_position")));
    I3DObject* target = &object;
    const bool opacity =
        ExposeProperty(attributes, nullptr, "opacity", kFloatParamType, 0.0f, 1.0f, object.GetOpacity(), nullptr,
                       [target](const CParamInfo& info) { return MakePropertyWrapper<float>(target, info); });
    const bool visible = ExposeProperty(
        attributes, nullptr, "visible", kBooleanParamType, 0.0f, 1.0f, object.IsVisible() ? 1.0f : 0.0f, "false;true",
        [target](const CParamInfo& info) { return MakePropertyWrapper<bool>(target, info); });
    return opacity && visible;
}

bool CSkinUIElementsHandler::OnView3D(const Attributes& attributes) {
    // Before the refusal: the close handler pops a font and a colour either way.
    ReadTextColor(attributes);
    if (GetCurrent3DObject() != nullptr) {
        LogError(kNested3DViewerError);
        return false;
    }
    auto* root = new GUI::OpenGL::C3DCompositeObject();
    Push3DObject(root);
    auto* viewer = new CGUI3DObjectViewer(root);
    Read3DViewpointAttributes(*viewer, attributes);
    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    viewer->SetSize(Core::C2DSize(std::max(width, 0), std::max(height, 0)));
    const bool persistent = IsAttributeEqual(attributes, "persistent_viewpoint", "true");

    // Each publication is tried whatever became of the one before.
    bool result = true;
    COpenGLWidget* view = viewer;
    const auto expose = [&](const S3DViewParam& param, Core::IEventProvider* beginCapture,
                            Core::IEventProvider* endCapture) {
        Core::IEventProvider* changed = param.changed != nullptr ? &(view->*param.changed)() : nullptr;
        return ExposeProperty(attributes, nullptr, param.suffix, kFloatParamType, param.min, param.max,
                              (view->*param.getter)(), nullptr, [&](const CParamInfo& info) {
                                  return MakePropertyWrapper(view, info, param.getter, param.setter, nullptr, nullptr,
                                                             changed, beginCapture, endCapture);
                              });
    };
    const char* id = attributes.GetAttribute("id");
    if (id != nullptr && id[0] != '\0') {
        for (const S3DViewParam& ratio : k3DViewRatioParams)
            result = expose(ratio, nullptr, nullptr) && result;
        // A drag on the view is a gesture of the skin, and of each viewpoint param it moves.
        Core::CCapture& capture = viewer->GetCapture();
        m_skinData->AddCaptureObject(&capture);
        for (const S3DViewParam& component : k3DViewpointParams) {
            Core::CCharString name;
            if (GetPropertyExposure(attributes, nullptr, component.suffix, name) == 0)
                continue;
            const bool added = expose(component, &capture.GetBeginCaptureEvent(), &capture.GetEndCaptureEvent());
            // Made persistent by the link phase, for the model and the skin around a collection item.
            if (added && persistent)
                m_modelFactory.AddPersistentId(name.GetText());
            result = added && result;
        }
        for (const S3DViewText& text : k3DViewTexts) {
            Core::CCharString name(id);
            name.Append(".", false);
            name.Append(text.suffix, false);
            if (m_modelFactory.GetExposure()->GetObjectExposure(name.GetText()) == 0)
                continue;
            DataModel::Objects::CStringInfo info;
            info.SetName(name.GetText());
            result = m_modelFactory.GetModel()->AddConstStringWrapper(name.GetText(),
                                                                      MakePropertyWrapper(viewer, info, text.getter),
                                                                      kViewerTextExposure, ISkinModel::kOwned) &&
                     result;
        }
    }

    result = ReadWindowWidgetAttributes(*viewer, attributes) && result;
    return PlaceNativeWidget(viewer, attributes, viewer->GetSize(), width == -1, height == -1) && result;
}

bool CSkinUIElementsHandler::OnGrid3D(const Attributes& attributes) {
    I3DObject* parent = Get3DObjectParent();
    if (parent == nullptr)
        return false;
    DataModel::Objects::IConstParamInfo& placeholder = m_modelFactory.GetModel()->GetNotFoundParam()->GetInfo();
    auto* grid = new DataModel::GUIWidgets::C3DGrid(placeholder, placeholder, placeholder);
    bool result = Attach3DObject(*this, *parent, grid, attributes);
    // The bindings' own results are the link phase's.
    const std::pair<const char*, DataModel::Controls::CParamViewerConfig*> axes[] = {
        {"x_", &grid->GetXConfig()}, {"y_", &grid->GetYConfig()}, {"z_", &grid->GetZConfig()}};
    for (const auto& [prefix, config] : axes) {
        result = ReadControlBehaviour(config, attributes, prefix) && result;
        BindParamInfo(config, attributes, prefix);
    }
    return result;
}

bool CSkinUIElementsHandler::OnXYCurves3D(const Attributes& attributes) {
    I3DObject* parent = Get3DObjectParent();
    if (parent == nullptr)
        return false;
    ISkinModel& model = *m_modelFactory.GetModel();
    auto* curves = new DataModel::GUIWidgets::C3DXYZCurves(*model.GetNotFoundCurve(), *model.GetNotFoundCurve());
    bool result = Attach3DObject(*this, *parent, curves, attributes);
    BindConstCurve(&curves->GetXViewer(), attributes, "x_");
    BindConstCurve(&curves->GetYViewer(), attributes, "y_");
    result = ReadCurveViewerAttributes(curves->GetXViewer(), attributes, "x_curve.") && result;
    result = ReadCurveViewerAttributes(curves->GetYViewer(), attributes, "y_curve.") && result;

    // The object's setters store, and announce, only a change.
    const Graphics::CColor color =
        ReadColorAttribute(attributes, "color", Graphics::CColor::FromColorRef(GetCurrentTextColor()));
    curves->SetColor(color.red, color.green, color.blue);
    curves->SetPositionsCount(
        GetIntAttribute(attributes, "positions_count", DataModel::GUIWidgets::C3DXYZCurves::kDefaultPositionsCount));
    // A write up to the top of the range reaches the setter saturated; a frame bounds its samples.
    return ExposeProperty(attributes, nullptr, "positions_count", kIntegerParamType, 0.0f, kMax3DCurvesPositionsCount,
                          static_cast<float>(curves->GetPositionsCount()), nullptr,
                          [curves](const CParamInfo& info) {
                              return MakePropertyWrapper(curves, info,
                                                         &DataModel::GUIWidgets::C3DXYZCurves::GetPositionsCount,
                                                         &DataModel::GUIWidgets::C3DXYZCurves::SetPositionsCount);
                          }) &&
           result;
}

bool CSkinUIElementsHandler::OnColorSurface3D(const Attributes& attributes) {
    I3DObject* parent = Get3DObjectParent();
    if (parent == nullptr)
        return false;
    auto* surface = new C3DColorSurface(*m_modelFactory.GetModel()->GetNotFoundSurface());
    bool result = Attach3DObject(*this, *parent, surface, attributes);
    BindConstSurface(&surface->GetSurfaceViewer(), attributes);
    result = ReadSurfaceViewerAttributes(surface->GetSurfaceViewer(), attributes) && result;

    // The object's setters store, and redraw, only a change.
    surface->SetLowColor(ReadColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    surface->SetHighColor(ReadColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    surface->SetDrawStyle(ReadDrawStyle(attributes));
    return ExposeProperty(attributes, nullptr, "draw_style", kIntegerParamType, DataModel::GUIWidgets::k3DDrawWireframe,
                          DataModel::GUIWidgets::k3DDrawSolid, static_cast<float>(surface->GetDrawStyle()), nullptr,
                          [surface](const CParamInfo& described) {
                              CParamInfo info(described);
                              info.SetValueToText(
                                  new DataModel::Objects::CEnumToText(k3DSurfaceDrawStyleTexts,
                                                                      DataModel::GUIWidgets::k3DDrawWireframe),
                                  true);
                              return MakePropertyWrapper(surface, info, &C3DColorSurface::GetDrawStyle,
                                                         &C3DColorSurface::SetDrawStyle);
                          }) &&
           result;
}

} // namespace Orvik::SkinEngine
