// The analyzer product as the host binding sees it: its two COM class ids here, and its
// definition of the binding's OrvikExt::DXPlugin::GetPluginProduct() (class ids, output refresh
// rate, product description, and the creators of its core and editor) in ProductDefinition.cpp.
#pragma once

#include "Platform/Win32.h"

namespace PluginsFilters {

// {FADF709B-8D70-4709-A3DA-A2ECBF88BF03}: the audio filter the host creates.
inline constexpr GUID kPluginFilterClassId = {
    0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};
// {6B19336F-6818-4EC0-A565-0854F0F255E0}: the property page that holds the editor.
inline constexpr GUID kPluginPropertyPageClassId = {
    0x6B19336F, 0x6818, 0x4EC0, {0xA5, 0x65, 0x08, 0x54, 0xF0, 0xF2, 0x55, 0xE0}};

} // namespace PluginsFilters
