// Deferred connect commands: a link, time object, action, formula or widget names its sources by id
// while the model is being read, and the link phase resolves each id in the objects dictionary and
// hands the object found to the target. The commands run after every object of the read exists, so
// an element may refer to objects defined after it or supplied by another model.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Objects/HeapText.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include <type_traits>

namespace Orvik::SkinEngine {

// The typed lookup of each kind of source; each one logs an unknown id or an object of another
// kind through the dictionary's log.
template <class Source> struct TSourceLookup;

#define ORVIK_SOURCE_LOOKUP(SourceType, Lookup)                                                                        \
    template <> struct TSourceLookup<SourceType> {                                                                     \
        static SourceType* Find(ISkinDynamicObjectsDictionary& dictionary, const char* id) {                           \
            return dictionary.Lookup(id);                                                                              \
        }                                                                                                              \
    }
ORVIK_SOURCE_LOOKUP(IParam, FindParam);
ORVIK_SOURCE_LOOKUP(IConstParam, FindReadOnlyParam);
ORVIK_SOURCE_LOOKUP(ICurve, FindCurve);
ORVIK_SOURCE_LOOKUP(IConstCurve, FindReadOnlyCurve);
ORVIK_SOURCE_LOOKUP(IConstSurface, FindReadOnlySurface);
ORVIK_SOURCE_LOOKUP(IString, FindString);
ORVIK_SOURCE_LOOKUP(IConstString, FindReadOnlyString);
ORVIK_SOURCE_LOOKUP(DataModel::IConstCollection, FindReadOnlyCollection);
ORVIK_SOURCE_LOOKUP(DataModel::Objects::IConstParamInfo, FindParamInfo);
ORVIK_SOURCE_LOOKUP(DataModel::Objects::IConstAction, FindAction);
#undef ORVIK_SOURCE_LOOKUP

// What a command that found its object has bound: the target keeps a raw pointer to the object
// registered under the id, so the target must be disconnected before that object can die (an item
// of a collection takes its objects out of the dictionary before destroying them).
class ISkinBindingCommand {
public:
    virtual ISkinDynamicObjectsDictionary* GetBindingDictionary() const = 0;
    virtual const char* GetBindingId() const = 0;
    // Null when the target cannot be disconnected.
    virtual Core::IDisconnect* GetBindingTarget() const = 0;
    virtual ~ISkinBindingCommand() = default;
};

template <class Target> Core::IDisconnect* AsBindingTarget(Target* target) {
    if constexpr (std::is_base_of_v<Core::IDisconnect, Target>)
        return target;
    else if constexpr (std::is_polymorphic_v<Target>)
        return dynamic_cast<Core::IDisconnect*>(target);
    else
        return nullptr;
}

// What the three commands share: the dictionary (not owned) and their own copy of the id. A null
// id stays null: it finds nothing, and the lookup reports it as the empty id.
template <class Source> class TDeferredLookup : public virtual ISkinBindingCommand {
public:
    TDeferredLookup(ISkinDynamicObjectsDictionary* dictionary, const char* id) : m_dictionary(dictionary), m_id(id) {}

    const char* GetId() const { return m_id.Get(); }
    ISkinDynamicObjectsDictionary* GetBindingDictionary() const override { return m_dictionary; }
    const char* GetBindingId() const override { return m_id.Get(); }

protected:
    Source* Lookup() const { return TSourceLookup<Source>::Find(*m_dictionary, m_id.Get()); }

private:
    ISkinDynamicObjectsDictionary* m_dictionary;
    DataModel::Objects::CHeapText m_id; // owned copy; null for a null id
};

// Hands the source to a member of the target that takes it by pointer (links, connections and
// value readers). True when the id named an object of the right kind.
template <class Target, class Source>
class TConnectCommand : public TDeferredLookup<Source>, public virtual Core::TIReturnCommand<bool> {
public:
    using Method = void (Target::*)(Source*);

    TConnectCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Method method, const char* id)
        : TDeferredLookup<Source>(dictionary, id), m_target(target), m_method(method) {}

    bool Execute() override {
        Source* source = this->Lookup();
        if (source == nullptr)
            return false;
        (m_target->*m_method)(source);
        return true;
    }

    Core::IDisconnect* GetBindingTarget() const override { return AsBindingTarget(m_target); }

private:
    Target* m_target; // not owned
    Method m_method;
};

// Hands the source to a member of the target that takes it by reference (widget bindings), or to
// one that takes it by pointer (time objects and actions, which accept a source later).
template <class Target, class Source>
class TConnectByRefCommand : public TDeferredLookup<Source>, public virtual Core::TIReturnCommand<bool> {
public:
    using Method = void (Target::*)(Source&);
    using PointerMethod = void (Target::*)(Source*);

    TConnectByRefCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Method method, const char* id)
        : TDeferredLookup<Source>(dictionary, id), m_target(target), m_method(method) {}
    TConnectByRefCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, PointerMethod method,
                         const char* id)
        : TDeferredLookup<Source>(dictionary, id), m_target(target), m_pointerMethod(method) {}

    bool Execute() override {
        Source* source = this->Lookup();
        if (source == nullptr)
            return false;
        if (m_method != nullptr)
            (m_target->*m_method)(*source);
        else
            (m_target->*m_pointerMethod)(source);
        return true;
    }

    Core::IDisconnect* GetBindingTarget() const override { return AsBindingTarget(m_target); }

private:
    Target* m_target; // not owned
    Method m_method = nullptr;
    PointerMethod m_pointerMethod = nullptr;
};

// Hands the id and the source to the target: a formula binds each of its identifiers this way, and
// a FOREACH collection each of its sources.
template <class Target, class Source>
class TConnectByRefWithIdCommand : public TDeferredLookup<Source>, public virtual Core::TIReturnCommand<bool> {
public:
    using Method = void (Target::*)(const char*, Source&);

    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Method method, const char* id)
        : TDeferredLookup<Source>(dictionary, id), m_target(target), m_method(method) {}

    bool Execute() override {
        Source* source = this->Lookup();
        if (source == nullptr)
            return false;
        (m_target->*m_method)(this->GetId(), *source);
        return true;
    }

    Core::IDisconnect* GetBindingTarget() const override { return AsBindingTarget(m_target); }

private:
    Target* m_target; // not owned
    Method m_method;
};

} // namespace Orvik::SkinEngine
