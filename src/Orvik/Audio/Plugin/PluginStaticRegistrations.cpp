// The plug-in framework's registration table. Each row registers one (class, interface) pair while
// the module loads; the flags are exported, one per pair. To register a new class, add its rows.
#include "Orvik/Audio/Plugin/PluginStaticRegistrations.h"

#include "Orvik/Audio/Plugin/MIDICCSetting.h"

namespace Orvik::Audio::Plugin {

namespace {

const Runtime::SStaticRegistration kRegistrations[] = {
    // Under its class GUID as both class and interface id.
    Runtime::StaticRegistrationOf<CMIDICCSetting, CMIDICCSetting>(),
};

} // namespace

std::span<const Runtime::SStaticRegistration> GetStaticRegistrations() { return kRegistrations; }

} // namespace Orvik::Audio::Plugin
