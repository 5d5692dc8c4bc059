// Dictionaries of dynamic objects: the objects of a data model kept by identifier, so that readers
// of skins and models, widgets and stored states find each object by its id and then by interface.
#pragma once

#include "Orvik/Containers/Iterator.h"
#include "Orvik/Runtime/DynamicObject.h"

namespace Orvik::Runtime {

// Identifiers are texts compared byte by byte. An object is held with an ownership flag: 1 hands
// it to the dictionary, which deletes it when the entry goes; any other value only refers to it.
// No lock: one thread at a time.
class IDynamicObjectsDictionary {
public:
    // Deletes every entry (and every owned object) without announcing anything.
    virtual void RemoveAllObjects() = 0;
    // False when the id is taken (an owned offer is then deleted and the first object stays).
    virtual bool AddObject(const char* id, IDynamicObject* object, int ownership) = 0;
    // Takes the entry out without deleting its object, which the caller owns from now on when the
    // flag written to `ownership` is 1. Null when the id is not registered (nothing written).
    virtual IDynamicObject* DetachObject(const char* id, int* ownership) = 0;
    // Deletes the entry, and its object when owned; an unknown id does nothing.
    virtual void RemoveObject(const char* id) = 0;
    // Null when the id is not registered.
    virtual IDynamicObject* GetObject(const char* id) = 0;
    // New iterators, deleted by the caller; the three walk the entries in the same order and stay
    // valid while the dictionary is unchanged.
    virtual Containers::IIterator<IDynamicObject>* CreateIterator() = 0;
    virtual Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* CreateIdsIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() = default;
};

} // namespace Orvik::Runtime
