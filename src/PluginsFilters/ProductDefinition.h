// The product definition: what tells the plug-in framework and the host binding that this module
// is the analyzer — its two COM class ids, the rate at which its outputs are published, its
// product description, and the creators of its DSP core and of its editor.
#pragma once

#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Platform/Win32.h"

namespace Orvik::Audio::DSP {
class IFilter;
}

namespace PluginsFilters {

// {FADF709B-8D70-4709-A3DA-A2ECBF88BF03}: the audio filter the host creates.
inline constexpr GUID kPluginFilterClassId = {
    0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};
// {6B19336F-6818-4EC0-A565-0854F0F255E0}: the property page that holds the editor.
inline constexpr GUID kPluginPropertyPageClassId = {
    0x6B19336F, 0x6818, 0x4EC0, {0xA5, 0x65, 0x08, 0x54, 0xF0, 0xF2, 0x55, 0xE0}};

GUID GetPluginFilterClassId();
GUID GetPluginPropertyPageClassId();

// Output publications per second: the plug-in internals start their default output data
// synchronisation at this rate, which paces the analyzer's curves.
double GetPluginOutputRefreshRate();

// "Quendra's Sondrel Dodod" version "1.91": the description the plug-in framework uses (the
// core's own is used only where the framework has none). One object for the whole module, built
// when the module loads and destroyed when it unloads.
const Orvik::DataModel::Objects::IConstProductInfo& GetPluginProductInfo();

// A new analyzer core (PluginsFilters::CSondrelMulti), owned by the caller; null when it cannot
// be allocated.
Orvik::Audio::DSP::IFilter* CreatePluginFilter();

} // namespace PluginsFilters
