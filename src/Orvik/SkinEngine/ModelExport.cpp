// Export of a model's exposed objects into another model, directly or through multi-thread
// proxies, and the removal of a sub-model's objects from its parent.
#include "Orvik/SkinEngine/ModelExport.h"

#include "Orvik/DataModel/Objects/CaptureObjectMTProxies.h"

#include <memory>

namespace Orvik::SkinEngine {

namespace {

// Calls `visit` with every (id, object) of the dictionary, in its order.
template <class Visit> void ForEachExportEntry(ISkinDynamicObjectsDictionary& dictionary, Visit visit) {
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next())
        visit(ids->GetCurrent(), *objects->GetCurrent());
}

// What one proxy export needs.
struct SProxyExport {
    ISkinModel& target;
    ISkinModelExposure* filter;
    System::IThreadInvoker* destinationInvoker;
    System::IThreadInvoker* sourceInvoker;
};

constexpr unsigned kUnfilteredProxyFlags = kExposeObject | kExposeInfo | kExposeDefault;

// One kind of proxy export: the proxy class, the interface the object must answer, the filter
// query, whether the query is only a yes or no (then the flags are the unfiltered ones) and the
// target's add operation.
template <class Proxy, class Source, auto Query, bool FlagsAsYesNo, auto Register> struct TProxyExportKind {
    // False when the object is not of this kind; `result` is the registration's outcome.
    static bool Export(const SProxyExport& context, const char* name, Runtime::IDynamicObject& object, bool& result) {
        Source* source = GetInterfaceOf<Source>(object);
        if (source == nullptr)
            return false;
        unsigned flags = kUnfilteredProxyFlags;
        if (context.filter != nullptr) {
            flags = (context.filter->*Query)(name);
            if (flags == 0)
                return true;
            if (FlagsAsYesNo)
                flags = kUnfilteredProxyFlags;
        }
        auto* proxy = new Proxy(source, context.destinationInvoker, context.sourceInvoker);
        result = (context.target.*Register)(name, proxy, flags, ISkinModel::kOwned);
        return true;
    }
};

// The first kind the object answers decides; objects of no kind are skipped.
template <class... Kinds>
bool ExportThroughFirstProxyKind(const SProxyExport& context, const char* name, Runtime::IDynamicObject& object) {
    bool result = true;
    (Kinds::Export(context, name, object, result) || ...);
    return result;
}

// Writable kinds before read-only ones, so that a writable object (which answers both) gets a
// writable proxy.
bool ExportThroughProxy(const SProxyExport& context, const char* name, Runtime::IDynamicObject& object) {
    using namespace DataModel::Objects;
    using Exposure = ISkinModelExposure;
    return ExportThroughFirstProxyKind<
        TProxyExportKind<CSurfaceMTProxy, ISurface, &Exposure::GetSurfaceExposure, false, &ISkinModel::AddSurfaceProxy>,
        TProxyExportKind<CConstSurfaceMTProxy, IConstSurface, &Exposure::GetSurfaceExposure, false,
                         &ISkinModel::AddConstSurfaceProxy>,
        TProxyExportKind<CCurveMTProxy, ICurve, &Exposure::GetCurveExposure, false, &ISkinModel::AddCurveProxy>,
        TProxyExportKind<CConstCurveMTProxy, IConstCurve, &Exposure::GetCurveExposure, false,
                         &ISkinModel::AddConstCurveProxy>,
        TProxyExportKind<CParamMTProxy, IParam, &Exposure::GetParamExposure, false, &ISkinModel::AddParamProxy>,
        TProxyExportKind<CConstParamMTProxy, IConstParam, &Exposure::GetParamExposure, false,
                         &ISkinModel::AddConstParamProxy>,
        TProxyExportKind<CStringMTProxy, IString, &Exposure::GetObjectExposure, true, &ISkinModel::AddStringProxy>,
        TProxyExportKind<CConstStringMTProxy, IConstString, &Exposure::GetObjectExposure, true,
                         &ISkinModel::AddConstStringProxy>>(context, name, object);
}

} // namespace

Core::CCharString MakeExportName(const ISkinModel& source, const char* id) {
    const char* prefix = source.GetId();
    if (prefix == nullptr || prefix[0] == '\0')
        return Core::CCharString(id);
    Core::CCharString name(prefix);
    name.Append(".", false);
    name.Append(id, false);
    return name;
}

bool ExportModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* filter) {
    ISkinDynamicObjectsDictionary& objects = *target.GetObjects();
    bool result = true;
    ForEachExportEntry(*source.GetExposedObjects(), [&](const char* id, Runtime::IDynamicObject& object) {
        const Core::CCharString name = MakeExportName(source, id);
        if (filter != nullptr && filter->GetCurveExposure(name.GetText()) == 0)
            return;
        result =
            objects.AddObject(name.GetText(), &object, Core::TOwnership<Runtime::IDynamicObject>::kNotOwned) && result;
    });
    return result;
}

bool ExportModelObjectsThroughProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* filter) {
    const SProxyExport context{target, filter, target.GetThreadInvoker(), source.GetThreadInvoker()};
    bool result = true;
    ForEachExportEntry(*source.GetExposedObjects(), [&](const char* id, Runtime::IDynamicObject& object) {
        result = ExportThroughProxy(context, MakeExportName(source, id).GetText(), object) && result;
    });
    return result;
}

void RemoveModelObjects(ISkinModel& target, ISkinModel& source) {
    ISkinDynamicObjectsDictionary& targetObjects = *target.GetObjects();
    std::vector<Core::CCharString> owned;
    ForEachExportEntry(*source.GetObjects(), [&](const char* id, Runtime::IDynamicObject& object) {
        if (targetObjects.GetObject(id) == &object)
            owned.emplace_back(id);
    });
    // Removed after the walk: the target may be the dictionary walked.
    for (const Core::CCharString& id : owned)
        target.RemoveObject(id.GetText());
}

} // namespace Orvik::SkinEngine
