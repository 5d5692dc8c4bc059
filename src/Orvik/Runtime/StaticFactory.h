// Load-time registration of a class with the object-factory registry: instantiating
// TStaticFactory<Class, Interface> registers TObjectFactory<Class, Interface> while the module
// loads, and keeps the result in the exported flag `registered`.
#pragma once

#include "Orvik/Runtime/ObjectFactory.h"
#include "Orvik/Runtime/ObjectsFactory.h"

namespace Orvik::Runtime {

// A module registers a pair with an explicit instantiation, `template class TStaticFactory<C, I>;`,
// in one of its sources; the flag is true when the pair was new. The registry is a function-local
// static, so the order of the module's initialisers among themselves does not matter.
template <class Class, class Interface> class TStaticFactory {
public:
    static const bool registered;
};

template <class Class, class Interface>
const bool TStaticFactory<Class, Interface>::registered =
    RegisterFactory(Class::ClassId, InterfaceIdOf<Class, Interface>(), TObjectFactory<Class, Interface>::GetInstance());

} // namespace Orvik::Runtime
