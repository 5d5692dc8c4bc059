// What the host's benchmarks share: the audio they stream (two tones over noise as 16-bit stereo,
// in memory or as a WAV file), its streaming block by block through the host's graph, and the
// medians of interleaved repetitions (InterleavedTimes.h).
#pragma once

#include "AudioFile.h"
#include "GraphSession.h"
#include "InterleavedTimes.h"
#include "SignalSource.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace SondrelBench {

// A new folder under /tmp named after `name`, which the plug-in's registry and application data
// then live in (through the environment); empty when it cannot be made.
inline std::string MakeScratchFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    setenv("ORVIK_REGISTRY_DIR", pattern.c_str(), 1);
    setenv("ORVIK_APPDATA_DIR", pattern.c_str(), 1);
    return pattern;
}

// Two tones over noise, `frames` stereo frames at `rate` as 16-bit samples.
inline std::vector<short> MakeBenchPcm(int rate, std::int64_t frames) {
    SondrelHost::CSignalGenerator signal(rate, {{1000.0, -6.0}, {5000.0, -20.0}}, -60.0);
    std::vector<float> generated(2 * static_cast<std::size_t>(frames));
    signal.Generate(generated.data(), static_cast<int>(frames));
    std::vector<short> pcm(generated.size());
    for (std::size_t i = 0; i < generated.size(); ++i)
        pcm[i] = static_cast<short>(generated[i] * 32767.0f);
    return pcm;
}

// The samples as a 16-bit stereo WAV file.
inline bool WriteBenchWav(const std::string& path, const std::vector<short>& pcm, int rate) {
    SondrelHost::CAudioFileWriter writer;
    std::string error;
    const bool written =
        writer.Create(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, SondrelHost::ESampleFormat::Pcm16, 2, rate, error) &&
        writer.Write(reinterpret_cast<const BYTE*>(pcm.data()), static_cast<std::int64_t>(pcm.size() / 2), error) &&
        writer.Commit(error);
    if (!written)
        std::fprintf(stderr, "cannot write '%s': %s\n", path.c_str(), error.c_str());
    return written;
}

// The samples through the graph in blocks of `blockFrames`, each read straight into the block the
// source delivers, as the host reads its input file; `afterBlock(framesDelivered)` runs after each
// block. Under a name of its own for callgrind.
template <class AfterBlock>
[[gnu::noinline]] bool StreamThroughHost(SondrelHost::CGraphSession& session, const std::vector<short>& pcm,
                                         int blockFrames, const AfterBlock& afterBlock) {
    std::string error;
    const auto* bytes = reinterpret_cast<const BYTE*>(pcm.data());
    const auto frames = static_cast<std::int64_t>(pcm.size() / 2);
    for (std::int64_t position = 0; position < frames; position += blockFrames) {
        const std::int64_t block = std::min<std::int64_t>(blockFrames, frames - position);
        const auto read = [&](BYTE* buffer, int capacity) {
            const std::int64_t count = std::min<std::int64_t>(block, capacity);
            std::memcpy(buffer, bytes + 4 * position, 4 * static_cast<std::size_t>(count));
            return count;
        };
        std::int64_t delivered = 0;
        if (!session.DeliverRead(read, delivered, error) || delivered != block) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        afterBlock(position + block);
    }
    return true;
}
inline bool StreamThroughHost(SondrelHost::CGraphSession& session, const std::vector<short>& pcm, int blockFrames) {
    return StreamThroughHost(session, pcm, blockFrames, [](std::int64_t) {});
}

using Bench::CInterleavedTimes;
using Bench::Median;
using Bench::SecondsSince;

} // namespace SondrelBench
