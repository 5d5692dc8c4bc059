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

// Exports the object as a proxy of the kind whose interface it answers; `handled` tells whether
// it was of that kind. `register` is the target's add operation of that kind.
template <class Proxy, class Source, class Register>
bool ExportThroughProxyKind(const SProxyExport& context, const char* name, Runtime::IDynamicObject& object,
                            unsigned (ISkinModelExposure::*query)(const char*) const, bool flagsAsYesNo,
                            Register registerProxy, bool& handled) {
    Source* source = GetInterfaceOf<Source>(object);
    if (source == nullptr)
        return true;
    handled = true;
    unsigned flags = kUnfilteredProxyFlags;
    if (context.filter != nullptr) {
        flags = (context.filter->*query)(name);
        if (flags == 0)
            return true;
        if (flagsAsYesNo)
            flags = kUnfilteredProxyFlags;
    }
    auto* proxy = new Proxy(source, context.destinationInvoker, context.sourceInvoker);
    return (context.target.*registerProxy)(name, proxy, flags, ISkinModel::kOwned);
}

// The kinds in the order they are tested: writable before read-only, so that a writable object
// (which answers both) gets a writable proxy. Objects of no kind are skipped.
bool ExportThroughProxy(const SProxyExport& context, const char* name, Runtime::IDynamicObject& object) {
    using namespace DataModel::Objects;
    using Exposure = ISkinModelExposure;
    bool handled = false;
    bool result = ExportThroughProxyKind<CSurfaceMTProxy, ISurface>(
        context, name, object, &Exposure::GetSurfaceExposure, false, &ISkinModel::AddSurfaceProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CConstSurfaceMTProxy, IConstSurface>(
            context, name, object, &Exposure::GetSurfaceExposure, false, &ISkinModel::AddConstSurfaceProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CCurveMTProxy, ICurve>(context, name, object, &Exposure::GetCurveExposure,
                                                               false, &ISkinModel::AddCurveProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CConstCurveMTProxy, IConstCurve>(
            context, name, object, &Exposure::GetCurveExposure, false, &ISkinModel::AddConstCurveProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CParamMTProxy, IParam>(context, name, object, &Exposure::GetParamExposure,
                                                               false, &ISkinModel::AddParamProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CConstParamMTProxy, IConstParam>(
            context, name, object, &Exposure::GetParamExposure, false, &ISkinModel::AddConstParamProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CStringMTProxy, IString>(context, name, object, &Exposure::GetObjectExposure,
                                                                 true, &ISkinModel::AddStringProxy, handled);
    if (!handled)
        result = ExportThroughProxyKind<CConstStringMTProxy, IConstString>(
            context, name, object, &Exposure::GetObjectExposure, true, &ISkinModel::AddConstStringProxy, handled);
    return result;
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
