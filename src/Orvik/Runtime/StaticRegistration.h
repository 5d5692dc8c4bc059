// Rows of the load-time registration tables: each row names one (class, interface) pair and
// points at the exported `registered` flag of its TStaticFactory. Naming the flag in a row is
// what instantiates the registration, so adding a class to the registry is adding one row.
#pragma once

#include "Orvik/Runtime/StaticFactory.h"

#include <span>

namespace Orvik::Runtime {

struct SStaticRegistration {
    const char* classId;
    const char* interfaceId;
    const bool* registered;
    // Deletes an object that the registry created for this pair (seen as the interface).
    void (*release)(void* object);
};

// The row of TStaticFactory<Class, Interface>: its two identifiers and its flag.
template <class Class, class Interface> constexpr SStaticRegistration StaticRegistrationOf() {
    return {Class::ClassId, InterfaceIdOf<Class, Interface>(), &TStaticFactory<Class, Interface>::registered,
            [](void* object) { delete static_cast<Interface*>(object); }};
}

// The rows of the framework foundation's own classes (the data buffer).
std::span<const SStaticRegistration> GetFoundationStaticRegistrations();

} // namespace Orvik::Runtime
