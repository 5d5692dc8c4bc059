// The load-time registrations of the math library's classes that stored data names: every
// serializable function, surface and constant, each as itself and as its interface.
#pragma once

#include "Orvik/Runtime/StaticRegistration.h"

#include <span>

namespace Orvik::Math {

std::span<const Runtime::SStaticRegistration> GetStaticRegistrations();

} // namespace Orvik::Math
