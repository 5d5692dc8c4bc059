// The load-time registrations of the plug-in framework's classes that stored data names.
#pragma once

#include "Orvik/Runtime/StaticRegistration.h"

#include <span>

namespace Orvik::Audio::Plugin {

std::span<const Runtime::SStaticRegistration> GetStaticRegistrations();

} // namespace Orvik::Audio::Plugin
