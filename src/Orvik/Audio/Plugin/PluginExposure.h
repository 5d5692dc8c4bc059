// The bridge between a plug-in instance and the skins and model files that show it: the predefined
// variables of their readers, the plug-in's inputs, outputs, output curves, strings and surfaces and
// MIDI state as named objects of a skin model, and the reading of the plug-in's own model file.
#pragma once

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/SkinModelExposure.h"

namespace Orvik::Audio::Plugin {

// Defines "PLUGIN_AUDIO_INPUTS_COUNT" and "PLUGIN_AUDIO_OUTPUTS_COUNT" (decimal) from the record's
// process info and "PLUGIN_NAME" from its product info, each only when the record has that info.
void DefineSkinConstants(const IPluginGUIConnections& connections, Containers::INamedAttributes& variables);

// Creates in `model` the plug-in's objects that `exposure` names (every one, with flags 7, without
// an exposure), each behind a timer proxy on the model's timer provider, and "midi.last_message"
// whenever the record has a MIDI controller:
//   "dsp.input%d"          writable param ("Bypass" first, then the core's input params)
//   "dsp.output%d"         read-only param of the core's output params
//   "dsp.output_curve%d"   read-only curve        "dsp.output_string%d"  read-only string
//   "dsp.output_surface%d" read-only surface
//   each with its pause switch "<name>.paused" (1 while the proxy is paused; writing pauses it);
//   "midi.last_message" (refresh time), ".channel", ".cc";
//   "midi.input%d" and "midi.output%d" followed by ".channel", ".cc", ".min", ".max", ".enabled".
// The listeners (each may be null) follow for the model's life: p and q every exposed input param
// (q not one whose description has type 3) and every MIDI setting param, r the input settings'
// params, s the output settings'. Everything created is owned by the model; its sources must
// outlive it. Runs on the model's thread.
void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         SkinEngine::ISkinModelExposure* exposure, Core::ICommand* p, Core::ICommand* q,
                         Core::ICommand* r, Core::ICommand* s);

// Reads the plug-in's model file into `model`: the predefined variables, the first pass, the
// exposure of the plug-in's objects that the file names (listeners p and q), the import of the
// shared model's exposed objects that it names, then the second pass. False when a pass fails;
// after a failed first pass nothing is exposed. Every message goes to `log`.
bool ReadPluginModelFile(const char* path, SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog* log, Core::ICommand* p, Core::ICommand* q,
                         SkinEngine::ISkinModel* sharedModel);

} // namespace Orvik::Audio::Plugin
