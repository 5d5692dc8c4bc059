// The connection record's copy.
#include "Orvik/Audio/Plugin/PluginGUI.h"

namespace Orvik::Audio::Plugin {

// Fills this record from another through its getters, so only pointers are copied: both records
// then refer to the same objects, which must outlive each of them. Later changes to the source's
// fields do not reach the copy.
void CGUIConnections::CopyFrom(const IPluginGUIConnections* source) {
    if (source == nullptr) {
        *this = CGUIConnections();
        return;
    }
    // A null from a getter is stored as it is. A field added to the record needs its own line
    // here, or a copy would keep its earlier pointer.
    productInfo = source->GetProductInfo();
    processInfo = source->GetProcessInfo();
    inputParams = source->GetInputParams();
    outputParams = source->GetOutputParams();
    curveFactories = source->GetCurveFactories();
    stringFactories = source->GetStringFactories();
    surfaceFactories = source->GetSurfaceFactories();
    pluginModel = source->GetPluginModel();
    presetSerializable = source->GetPresetSerializable();
    historyManager = source->GetHistoryManager();
    midiController = source->GetMIDIController();
    defaultSettings = source->GetDefaultSettings();
    useGlobalInputCCs = source->GetUseGlobalInputCCs();
    useGlobalOutputCCs = source->GetUseGlobalOutputCCs();
    useGlobalAutomation = source->GetUseGlobalAutomation();
    presets = source->GetPresets();
    dataPaths = source->GetDataPaths();
}

} // namespace Orvik::Audio::Plugin
