// The model elements whose objects are derived from other objects or from the passing of time: the
// params that read a curve or a surface at positions given by params, the curve and surface that
// record a param's or a curve's history, and the param animator. Each is built on the model's
// placeholders and finds its real sources in the link phase.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/CaptureCurveValueParam.h"
#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceValueParam.h"
#include "Orvik/DataModel/Objects/CurveFromParamOverTime.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CCaptureCurveValueParam;
using DataModel::Objects::CCaptureParamAnimation;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCaptureSurfaceValueParam;
using DataModel::Objects::CCurveFromParamOverTime;
using SkinModelAttributes = Containers::IConstNamedAttributes;

// The history a curve or surface over time records when the element gives no duration.
constexpr int kTimeObjectDefaultDurationMs = 5000;
// What "duration_ms" of an animator must not be for the animator's own duration to be replaced.
constexpr int kAnimatorKeepsItsDuration = -1;

// One source of a value param: its attribute and the command that connects it in the link phase.
template <class Target> struct SValueParamSourceRow {
    const char* attribute;
    Core::TIReturnCommand<bool>* (*makeCommand)(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                                const char* id);
};

template <class Target, class Source, void (Target::*Method)(Source*)>
Core::TIReturnCommand<bool>* MakeValueParamConnect(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                                   const char* id) {
    return new TConnectCommand<Target, Source>(dictionary, target, Method, id);
}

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
bool ReadValueParamElement(CSkinModelFactory& factory, const SkinModelAttributes& attributes, const char* emptyIdText,
                           const char* missingIdText, Target* (*create)(ISkinModel& model),
                           const SValueParamSourceRow<Target> (&sources)[N]) {
    const char* id = factory.GetElementId(attributes, emptyIdText);
    if (id == nullptr)
        return false;
    ISkinModel& model = *factory.GetModel();
    const unsigned flags = factory.GetExposure()->GetParamExposure(id);
    if (flags == 0)
        return true;
    Target* object = create(model);
    if (!model.AddConstParamWrapper(id, object, flags, ISkinModel::kOwned))
        return false;
    for (const SValueParamSourceRow<Target>& source : sources) {
        const char* sourceId = attributes.GetAttribute(source.attribute);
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

// What differs between the curve of a param's history and the surface of a curve's history.
struct SCurveOverTimeKind {
    using Object = CCurveFromParamOverTime;
    using Source = IConstParam;
    static constexpr const char* kEmptyIdText = "Cannot create curve, id field is empty.";
    static constexpr const char* kSourceAttribute = "param_id";
    static unsigned GetExposure(const ISkinModelExposure& exposure, const char* id) {
        return exposure.GetCurveExposure(id);
    }
    static Object* Create(ISkinModel& model) { return new Object(model.GetNotFoundParam(), model.GetTimerProvider()); }
    static bool Add(ISkinModel& model, const char* id, Object* object, unsigned flags) {
        return model.AddConstCurveWrapper(id, object, flags, ISkinModel::kOwned);
    }
};

struct SSurfaceOverTimeKind {
    using Object = CCaptureSurfaceFromCurveOverTime;
    using Source = IConstCurve;
    static constexpr const char* kEmptyIdText = nullptr; // fails without a message of its own
    static constexpr const char* kSourceAttribute = "curve_id";
    static unsigned GetExposure(const ISkinModelExposure& exposure, const char* id) {
        return exposure.GetSurfaceExposure(id);
    }
    static Object* Create(ISkinModel& model) { return new Object(model.GetNotFoundCurve(), model.GetTimerProvider()); }
    static bool Add(ISkinModel& model, const char* id, Object* object, unsigned flags) {
        return model.AddConstSurfaceWrapper(id, object, flags, ISkinModel::kOwned);
    }
};

// A history object: duration, refresh time, texts and paused state from the element, registered,
// its source queued, and its paused param when the refresh-time param could be made.
template <class Kind>
bool ReadObjectOverTimeElement(CSkinModelFactory& factory, const SkinModelAttributes& attributes) {
    using Object = typename Kind::Object;
    const char* id = factory.GetElementId(attributes, Kind::kEmptyIdText);
    if (id == nullptr)
        return false;
    ISkinModel& model = *factory.GetModel();
    const unsigned flags = Kind::GetExposure(*factory.GetExposure(), id);
    if (flags == 0)
        return true;
    Object* object = Kind::Create(model);
    object->SetDuration(GetIntAttribute(attributes, "duration_ms", kTimeObjectDefaultDurationMs));
    const bool refreshTimeMade = factory.CreateRefreshTimeParam(*object, attributes);
    object->GetWritableInfo().SetComment(attributes.GetAttribute("comment"));
    object->GetWritableInfo().SetName(attributes.GetAttribute("name"));
    const bool paused = IsAttributeEqual(attributes, "paused", "true");
    object->SetPaused(paused);
    if (!Kind::Add(model, id, object, flags))
        return false;
    factory.ApplyPersistenceAttributes(id, attributes);
    factory.AddConnectCommand(new TConnectByRefCommand<Object, typename Kind::Source>(
        factory.GetObjectsDictionary(), object, &Object::Connect, attributes.GetAttribute(Kind::kSourceAttribute)));
    if (!refreshTimeMade)
        return false;
    const Core::CCharString name = JoinTwo(id, ".paused");
    // Pausing has no change event: the param announces every write itself.
    return factory.AddControlParam<Object, bool, bool>(
        name.GetText(), *object, &Object::IsPaused, &Object::SetPaused, nullptr,
        CSkinModelFactory::MakeControlParamInfo(name.GetText(), DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f,
                                                paused ? 1.0f : 0.0f, nullptr, "running;paused"));
}

} // namespace

bool CSkinModelFactory::OnSurfaceValueParam(const Attributes& attributes) {
    return ReadValueParamElement(*this, attributes, "Cannot create surface, id field is empty.",
                                 "Cannot create surface, an id field is missing.", &CreateSurfaceValueParam,
                                 kSurfaceValueParamSources);
}

bool CSkinModelFactory::OnCurveValueParam(const Attributes& attributes) {
    return ReadValueParamElement(*this, attributes, "Cannot create curve, id field is empty.",
                                 "Cannot create curve, an id field is missing.", &CreateCurveValueParam,
                                 kCurveValueParamSources);
}

bool CSkinModelFactory::OnCurveFromParamOverTime(const Attributes& attributes) {
    return ReadObjectOverTimeElement<SCurveOverTimeKind>(*this, attributes);
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const Attributes& attributes) {
    return ReadObjectOverTimeElement<SSurfaceOverTimeKind>(*this, attributes);
}

bool CSkinModelFactory::OnParamAnimator(const Attributes& attributes) {
    const char* id = attributes.GetAttribute("id");
    const char* animated = attributes.GetAttribute("param_id");
    if (id == nullptr || id[0] == '\0' || animated == nullptr) {
        LogMessage(Core::IMessageLog::kError, "Cannot create parameter animator, id field is empty.");
        return false;
    }
    const unsigned flags = m_exposure->GetParamExposure(id);
    if (flags == 0)
        return true;
    auto* animation = new CCaptureParamAnimation(m_model->GetTimerProvider());
    if (!m_model->AddParamWrapper(id, animation, flags, ISkinModel::kOwned))
        return false;
    ApplyPersistenceAttributes(id, attributes);
    m_model->AddLink(animation, 0); // owned as the param above
    AddConnectCommand(new TConnectByRefCommand<CCaptureParamAnimation, IParam>(
        m_objects, animation, &CCaptureParamAnimation::Connect, animated));
    const bool refreshTimeMade = CreateRefreshTimeParam(*animation, attributes);
    const bool enabledMade = CreateEnabledParam(*animation, attributes, nullptr);
    const int duration = GetIntAttribute(attributes, "duration_ms", kAnimatorKeepsItsDuration);
    if (duration != kAnimatorKeepsItsDuration)
        animation->SetDuration(duration);
    return refreshTimeMade && enabledMade;
}

} // namespace Orvik::SkinEngine
