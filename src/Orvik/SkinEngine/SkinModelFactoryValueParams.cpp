// CURVE_VALUE_PARAM, SURFACE_VALUE_PARAM: read-only params holding a curve's value at one param's
// position, or a surface's at two params' positions. Each is built on the model's placeholders and
// finds its curve or surface and its position params in the link phase.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/CaptureCurveValueParam.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceValueParam.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CCaptureCurveValueParam;
using DataModel::Objects::CCaptureSurfaceValueParam;

// One source of a value param: its attribute and the command that connects it in the link phase.
template <class Target> struct SValueParamSourceRow {
    // Looked up by exact name on the element; ReadValueParamElement reports an error and fails
    // when the element lacks it.
    const char* attribute;
    // A plain function pointer, so rows whose sources are of different interfaces (a surface and
    // two params, say) share one row type. It gets the id as text and makes a command; the lookup
    // waits until that command runs.
    Core::TIReturnCommand<bool>* (*makeCommand)(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                                const char* id);
};

// The setter is a template argument rather than a function argument: every instantiation for one
// Target then has the same signature and fits makeCommand, while Source still fixes which
// interface the command looks for.
template <class Target, class Source, void (Target::*Method)(Source*)>
Core::TIReturnCommand<bool>* MakeValueParamConnect(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                                   const char* id) {
    return new TConnectCommand<Target, Source>(dictionary, target, Method, id);
}

// The attribute names here must match those exposed in PreParseSurfaceValueParam. A source
// connected here but not exposed there could be skipped as unreferenced when its own element is
// read.
constexpr SValueParamSourceRow<CCaptureSurfaceValueParam> kSurfaceValueParamSources[] = {
    {"surface_id",
     &MakeValueParamConnect<CCaptureSurfaceValueParam, IConstSurface, &CCaptureSurfaceValueParam::SetSurface>},
    {"x_param_id",
     &MakeValueParamConnect<CCaptureSurfaceValueParam, IConstParam, &CCaptureSurfaceValueParam::SetXParam>},
    {"y_param_id",
     &MakeValueParamConnect<CCaptureSurfaceValueParam, IConstParam, &CCaptureSurfaceValueParam::SetYParam>},
};

constexpr SValueParamSourceRow<CCaptureCurveValueParam> kCurveValueParamSources[] = {
    {"curve_id", &MakeValueParamConnect<CCaptureCurveValueParam, IConstCurve, &CCaptureCurveValueParam::SetCurve>},
    {"x_param_id", &MakeValueParamConnect<CCaptureCurveValueParam, IConstParam, &CCaptureCurveValueParam::SetXParam>},
};

// A value param: registered as soon as its id is referenced, then one connect command per source
// in the rows' order, up to the first source attribute that is missing.
template <class Target, std::size_t N>
bool ReadValueParamElement(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                           const char* emptyIdText, const char* missingIdText, Target* (*create)(ISkinModel& model),
                           const SValueParamSourceRow<Target> (&sources)[N]) {
    // A null id ends the element as a failure before anything is created.
    const char* id = ReadElementId(attributes, factory.GetMessageLog(), emptyIdText);
    if (id == nullptr)
        return false;
    ISkinModel& model = *factory.GetModel();
    // Zero flags mean that nothing has asked for this id. That counts as success, and the source
    // attributes are not even checked, so an unused element with a missing source reports no
    // error.
    const unsigned flags = factory.GetExposure()->GetParamExposure(id);
    if (flags == 0)
        return true;
    Target* object = create(model);
    // Registration comes before the sources are read, so a failure further down leaves the object
    // registered under its id.
    if (!model.AddConstParamWrapper(id, object, flags, ISkinModel::kOwned))
        return false;
    for (const SValueParamSourceRow<Target>& source : sources) {
        // For a surface element with surface_id and x_param_id but no y_param_id, two commands are
        // queued, the third pass logs missingIdText and the result is false. The two queued
        // commands are not withdrawn.
        const char* sourceId = attributes.GetAttribute(source.attribute);
        // Only an absent attribute counts as missing; an empty one still gets a connect command.
        if (sourceId == nullptr) {
            if (Core::IMessageLog* log = factory.GetMessageLog(); log != nullptr)
                log->LogMessage(Core::IMessageLog::kError, missingIdText, 0);
            return false;
        }
        factory.AddConnectCommand(source.makeCommand(factory.GetObjectsDictionary(), object, sourceId));
    }
    return true;
}

CCaptureSurfaceValueParam* CreateSurfaceValueParam(ISkinModel& model) {
    return new CCaptureSurfaceValueParam(model.GetNotFoundSurface(), model.GetNotFoundParam(),
                                         model.GetNotFoundParam());
}

CCaptureCurveValueParam* CreateCurveValueParam(ISkinModel& model) {
    return new CCaptureCurveValueParam(model.GetNotFoundCurve(), model.GetNotFoundParam());
}

} // namespace

// Exposing the sources is what gives them non-zero flags when their own elements are read. It
// happens whether or not this value param is itself referenced.
bool CSkinModelFactory::PreParseCurveValueParam(const Attributes& attributes) {
    Expose(attributes, "curve_id");
    Expose(attributes, "x_param_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseSurfaceValueParam(const Attributes& attributes) {
    Expose(attributes, "surface_id");
    Expose(attributes, "x_param_id");
    Expose(attributes, "y_param_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::OnSurfaceValueParam(const Attributes& attributes) {
    return ReadValueParamElement(*this, attributes, "Cannot create surface, id field is empty.",
                                 "Cannot create surface, an id field is missing.", &CreateSurfaceValueParam,
                                 kSurfaceValueParamSources);
}

// The target type and the number of sources are deduced from the creator and the row array, so a
// further source needs a row and an Expose call but no change to the shared reader.
bool CSkinModelFactory::OnCurveValueParam(const Attributes& attributes) {
    return ReadValueParamElement(*this, attributes, "Cannot create curve, id field is empty.",
                                 "Cannot create curve, an id field is missing.", &CreateCurveValueParam,
                                 kCurveValueParamSources);
}

} // namespace Orvik::SkinEngine
