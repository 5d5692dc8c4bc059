// Fuzz target of the host-state stream as a host hands it over: the plug-in module is loaded with
// dlopen, its filter made through its class factory once per process, and any bytes are given to
// the filter's IPersistStream::Load in a memory stream (the 24-byte version, the length, the XML).
// Before each input the filter gets back its first saved state. A load answers S_OK or E_FAIL, or
// VFW_E_INVALID_FILE_FORMAT for a stream that does not open with a version; whatever it answered,
// the filter then saves a stream of the right frame that loads with S_OK and saves again as the
// very same bytes.
//
// With ORVIK_FUZZ_WRITE_SEEDS set to a folder, the set-up writes there the states the plug-in
// saves (as made, after each factory preset, with every parameter at its minimum and maximum)
// and ends the process: that is how the seed corpus is made.
#include "FuzzFolder.h"
#include "FuzzSupport.h"

#include "ComPointers.h"
#include "GraphSession.h"
#include "PluginModule.h"
#include "ValidationRig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using SondrelHost::TReleasing;

// The 24 bytes that open every saved state: "00000000000 " in UTF-16, little-endian.
bool HostStateOpensWithVersion(const std::vector<BYTE>& bytes) {
    if (bytes.size() < 28)
        return false;
    for (std::size_t i = 0; i < 12; ++i)
        if (bytes[2 * i] != (i < 11 ? '0' : ' ') || bytes[2 * i + 1] != 0)
            return false;
    return true;
}

// The frame of a saved state: the version, a length L, then L bytes ending in the only NUL.
bool HostStateFramed(const std::vector<BYTE>& bytes) {
    if (!HostStateOpensWithVersion(bytes))
        return false;
    const std::uint32_t length = bytes[24] | (bytes[25] << 8) | (bytes[26] << 16) | (std::uint32_t(bytes[27]) << 24);
    return length >= 1 && bytes.size() == 28 + std::size_t(length) && bytes.back() == 0 &&
           std::memchr(bytes.data() + 28, 0, length - 1) == nullptr;
}

struct SHostStateFuzz {
    std::string folder;
    SondrelHost::CPluginModule module;
    IBaseFilter* filter = nullptr; // lives as long as the process
    std::vector<BYTE> first;       // the state the filter saved when it was made
};

SHostStateFuzz& HostStateFuzz() {
    static SHostStateFuzz* fuzz = new SHostStateFuzz(); // never destroyed: the module stays loaded
    return *fuzz;
}

void WriteHostStateSeed(const std::string& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The states the plug-in saves: as made, after each factory preset, and with every parameter at
// its minimum and at its maximum.
void WriteHostStateSeeds(SHostStateFuzz& fuzz, const std::string& folder) {
    std::filesystem::create_directories(folder);
    WriteHostStateSeed(folder, "seed-as-made.state", fuzz.first);
    std::vector<BYTE> saved;
    TReleasing<IStaticFilterPreset> presets;
    int count = 0;
    if (SUCCEEDED(fuzz.filter->QueryInterface(IID_IStaticFilterPreset, presets.OutVoid())))
        presets->GetPresetCount(&count);
    for (int index = 0; index < count; ++index) {
        presets->SelectPreset(index);
        OrvikFuzz::Check(SUCCEEDED(SondrelHost::SaveState(fuzz.filter, saved)), "a preset's state saves");
        WriteHostStateSeed(folder, "seed-preset-" + std::to_string(index) + ".state", saved);
    }
    TReleasing<IMediaParams> params;
    TReleasing<IMediaParamInfo> info;
    if (SUCCEEDED(fuzz.filter->QueryInterface(IID_IMediaParams, params.OutVoid())) &&
        SUCCEEDED(fuzz.filter->QueryInterface(IID_IMediaParamInfo, info.OutVoid()))) {
        const std::vector<SondrelHost::SParamRange> ranges = SondrelHost::GetParamRanges(info.Get());
        for (const bool highest : {false, true}) {
            for (std::size_t index = 0; index < ranges.size(); ++index)
                params->SetParam(static_cast<DWORD>(index), highest ? ranges[index].max : ranges[index].min);
            OrvikFuzz::Check(SUCCEEDED(SondrelHost::SaveState(fuzz.filter, saved)), "a changed state saves");
            WriteHostStateSeed(folder, highest ? "seed-maxima.state" : "seed-minima.state", saved);
        }
    }
}

} // namespace

// Once per process: the module loaded from a private registry and user folder, and its filter.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    SHostStateFuzz& fuzz = HostStateFuzz();
    fuzz.folder = OrvikFuzz::MakeFuzzFolder("orvik-host-state-fuzz");
    setenv("ORVIK_REGISTRY_DIR", fuzz.folder.c_str(), 1);
    setenv("ORVIK_APPDATA_DIR", fuzz.folder.c_str(), 1);

    std::string error;
    OrvikFuzz::Check(fuzz.module.Load(ORVIK_PLUGIN_MODULE, error), "the plug-in module loads");
    TReleasing<IClassFactory> factory;
    OrvikFuzz::Check(SUCCEEDED(fuzz.module.GetClassFactory(SondrelHost::kAnalyzerFilterClass, factory.Out())),
                     "the module serves its filter");
    OrvikFuzz::Check(
        SUCCEEDED(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&fuzz.filter))),
        "the filter is made");
    // Released before the module's own statics go at exit, which were set up before this.
    std::atexit([] { HostStateFuzz().filter->Release(); });
    OrvikFuzz::Check(SUCCEEDED(SondrelHost::SaveState(fuzz.filter, fuzz.first)) && HostStateFramed(fuzz.first),
                     "the filter saves its first state");
    if (const char* seeds = std::getenv("ORVIK_FUZZ_WRITE_SEEDS"); seeds != nullptr && *seeds != '\0') {
        WriteHostStateSeeds(fuzz, seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SHostStateFuzz& fuzz = HostStateFuzz();
    OrvikFuzz::Check(SondrelHost::LoadState(fuzz.filter, fuzz.first) == S_OK, "the first state loads");
    const std::vector<BYTE> bytes(data, data + size);
    const HRESULT loaded = SondrelHost::LoadState(fuzz.filter, bytes);
    // A stream that does not open with a version (24 bytes, the last a space) is refused as no
    // saved state at all; past the version the filter answers for its body.
    OrvikFuzz::Check(loaded == S_OK || loaded == E_FAIL || loaded == VFW_E_INVALID_FILE_FORMAT,
                     "a load answers S_OK, E_FAIL or VFW_E_INVALID_FILE_FORMAT");
    OrvikFuzz::Check(loaded != VFW_E_INVALID_FILE_FORMAT || !HostStateOpensWithVersion(bytes),
                     "a stream with the version is not refused for its format");

    std::vector<BYTE> saved;
    OrvikFuzz::Check(SondrelHost::SaveState(fuzz.filter, saved) == S_OK, "whatever was loaded, the state saves");
    OrvikFuzz::Check(HostStateFramed(saved), "a saved state has its frame");
    OrvikFuzz::Check(SondrelHost::LoadState(fuzz.filter, saved) == S_OK, "a saved state loads");
    std::vector<BYTE> again;
    OrvikFuzz::Check(SondrelHost::SaveState(fuzz.filter, again) == S_OK && again == saved,
                     "a saved state loads as itself");
    return 0;
}
