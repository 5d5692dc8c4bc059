// The module's one process-wide configuration.
#include "Orvik/Audio/Plugin/AudioPluginConfig.h"

namespace Orvik::Audio::Plugin {

TAudioPluginConfig<CAudioPluginDllFilePaths>& GetAudioPluginConfig() {
    // A function-local static: built once under the compiler's guard, destroyed by the module's
    // exit handlers.
    static TAudioPluginConfig<CAudioPluginDllFilePaths> config;
    return config;
}

} // namespace Orvik::Audio::Plugin
