// What the module tells the system about itself: the filter's name, its setup record for
// registration, the extra keys through which music hosts find effect and soft-synth plug-ins,
// and the test whether the filter is registered as a soft synth.
#pragma once

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// The product's name with "Quendra's" turned into "Quendra": "Quendra Sondrel Dodod". Built on
// first use and kept until the module unloads.
const WCHAR* GetFilterName();
// The same name in the ANSI code page.
const char* GetFilterNameAnsi();

// The setup record of the filter (its class id, name, merit 0x200000 and the pins "Input" and
// "Output", each with the single media type audio / any sub-type).
const AMOVIESETUP_FILTER& GetFilterSetupData();

// "DXPlugins\" and "MfxSoftSynths\" followed by a class id in registry form.
inline constexpr const char* kEffectPluginsKey = "DXPlugins\\";
inline constexpr const char* kSoftSynthsKey = "MfxSoftSynths\\";

// Registers every template as an in-process server (and its filter from its setup record), then,
// for each template with a setup record, calls its IAMovieSetup::Register and writes the
// "DXPlugins\" and "MfxSoftSynths\" keys with "Description" (the filter name), "HelpFilePath" and
// "HelpFileTopic" (empty). Any failure to write those keys is returned as its result code. The
// whole registration is one registry transaction: written at once, or not at all when it fails.
HRESULT RegisterTemplates(const CFactoryTemplate* templates, int count);
// Undoes RegisterTemplates, as one transaction too: both keys of every template are deleted with
// everything below them.
HRESULT UnregisterTemplates(const CFactoryTemplate* templates, int count);

// True when "MfxSoftSynths\{clsid}" opens for every template that has a setup record (also for
// an empty table); a class id that cannot be turned into text is skipped.
bool AreTemplatesRegisteredAsSoftSynths(const CFactoryTemplate* templates, int count);

// Deletes `subKey` of `parent` with all its sub-keys; `opened` is `subKey` opened with full
// access and is closed here. A key found gone meanwhile (deleted by another process) is skipped,
// and `subKey` gone counts as deleted. The result of the first other failing open or delete, else
// of deleting `subKey` itself.
LONG DeleteRegistryKeyTree(HKEY parent, const char* subKey, HKEY opened);

} // namespace OrvikExt::DXPlugin
