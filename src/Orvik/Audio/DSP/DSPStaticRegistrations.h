// The load-time registrations of the DSP library's classes that stored data names: the response
// functions, each as itself and as IFunction.
#pragma once

#include "Orvik/Runtime/StaticRegistration.h"

#include <span>

namespace Orvik::Audio::DSP {

std::span<const Runtime::SStaticRegistration> GetStaticRegistrations();

} // namespace Orvik::Audio::DSP
