// Moving objects between models: the objects a source model exposes are registered in a target
// model under the source's id, a point and their own id, either themselves (a model of the same
// thread) or through multi-thread proxies (a model of another thread); and the registrations of a
// sub-model's objects in its parent are undone.
#pragma once

#include "Orvik/SkinEngine/SkinModel.h"

namespace Orvik::SkinEngine {

// The source's id + "." + `id`, or `id` alone when the source has no id.
Core::CCharString MakeExportName(const ISkinModel& source, const char* id);

// Registers each exposed object of the source in the target's dictionary, not owned there. With a
// filter (the exposure of the reader that will use the objects) only names its curve query
// reports are exported, whatever the kind. A duplicate name is logged by the target's dictionary;
// the others go on. True when every registration tried succeeded.
bool ExportModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* filter);

// Registers a multi-thread proxy, owned by the target, of each exposed surface, curve, param and
// string of the source (a writable proxy for a writable object); other kinds are not exported.
// With a filter the kind's query gives the flags (strings: registered with every flag when
// referenced) and unreferenced names are skipped; without one the flags are kExposeObject,
// kExposeInfo and kExposeDefault. Each proxy connects on the source model's thread invoker: that
// thread must run while this does. True when every registration tried succeeded.
bool ExportModelObjectsThroughProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* filter);

// Unregisters from the target every id of the source's objects (the plain ids, as a sub-model's
// link phase registers them in its parent), but only where the target holds the source's own
// object under that id: an object of the target's own, or of another sub-model, that held the id
// first stays registered.
void RemoveModelObjects(ISkinModel& target, ISkinModel& source);

} // namespace Orvik::SkinEngine
