// CURVE_FROM_PARAM_OVER_TIME, SURFACE_FROM_CURVE_OVER_TIME, PARAM_ANIMATOR: the curve and surface
// that record a param's or a curve's history, and the param that moves another param over time.
// Each is built on the model's placeholders and finds its real source in the link phase.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Orvik/DataModel/Objects/CurveFromParamOverTime.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CCaptureParamAnimation;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCurveFromParamOverTime;

// The history a curve or surface over time records when the element gives no duration.
constexpr int kTimeObjectDefaultDurationMs = 5000;
// What "duration_ms" of an animator must not be for the animator's own duration to be replaced.
constexpr int kAnimatorKeepsItsDuration = -1;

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
bool ReadObjectOverTimeElement(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes) {
    using Object = typename Kind::Object;
    const char* id = ReadElementId(attributes, factory.GetMessageLog(), Kind::kEmptyIdText);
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

bool CSkinModelFactory::PreParseSurfaceFromCurveOverTime(const Attributes& attributes) {
    Expose(attributes, "curve_id");
    return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseParamAnimator(const Attributes& attributes) {
    Expose(attributes, "param_id");
    return PreParseObject(attributes);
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
