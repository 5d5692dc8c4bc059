// The load-time registrations of the framework foundation's classes that stored data names.
#include "Orvik/Runtime/StaticRegistration.h"

#include "Orvik/Serialization/DataBuffer.h"

namespace Orvik::Runtime {

namespace {
const SStaticRegistration kFoundationRegistrations[] = {
    StaticRegistrationOf<Serialization::CDataBuffer, Serialization::CDataBuffer>(),
};
} // namespace

std::span<const SStaticRegistration> GetFoundationStaticRegistrations() { return kFoundationRegistrations; }

} // namespace Orvik::Runtime
