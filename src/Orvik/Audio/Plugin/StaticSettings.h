// What every plug-in instance receives of the process-wide configuration: the global settings
// and the data paths, and the one-time sizing of the global settings to the plug-in's parameters.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::Audio::Plugin {

class IStaticSettings {
public:
    // Only the first call of the process acts: it sizes the global settings to these parameters
    // ("Bypass" first among the inputs) and loads "global.pref"; later calls change nothing.
    virtual void InitDefaults(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                              const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetDataPaths() = 0;
    virtual ~IStaticSettings() = default;
};

} // namespace Orvik::Audio::Plugin
