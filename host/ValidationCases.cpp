// The robustness cases: each drives freshly made filters of the loaded module through the
// graph, the media parameters, the soft-synth interfaces and the state stream the way a demanding
// host does, and stops at its first discrepancy.
#include "Validation.h"
#include "ValidationCase.h"
#include "ValidationRig.h"

#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Math/ResponseCurve.h"
#include "PluginsFilters/SondrelMultiInfo.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SondrelHost {

namespace {

// Exercises the loaded filter module in one process, one case per call, with every random draw
// coming from the run's seed. The dispatcher at the end loads and registers the module, hands a
// shared context to the chosen case and unregisters the module afterwards. A typical case makes a
// filter, connects a stream rig to it, pushes generated audio block by block and finally compares
// what came out. Results travel through the report, which keeps only its first failure, so the
// loops test for failure and leave early. Rigs borrow their filter, so they have to go before it.
constexpr DWORD kRates[] = {22050, 44100, 48000, 88200, 96000, 192000};
constexpr int kBlockSizes[] = {1, 7, 64, 480, 512, 4096, 8192};
constexpr int kRandomSizes = 0; // in place of a block size: a random sequence of sizes
constexpr int kMaxRandomSize = 8192;
constexpr double kToneAmplitude = 0.5;
constexpr double kHighestTone = 15000.0;

} // namespace

// ---------------------------------------------------------------------------------------------

int SFilter::FrameSize() const {
    // Media parameter 0 is the bypass switch, so the plug-in's own parameters start at 1, which
    // explains the offset. A precision of 8 gives 1 << 12, a frame of 4096. The clamp bounds the
    // exponent, so the result lies between 16 and 65536.
    const int precision = static_cast<int>(std::lround(Get(1 + PluginsFilters::kParamPrecision)));
    return 1 << std::clamp(precision + 4, 4, 16);
}

// On failure the case is already marked as failed, so callers can simply return. The filter may
// then be partly filled in.
bool NewFilter(SCase& context, SFilter& filter) {
    const HRESULT result = CreateFilter(context.module, filter.base.Out());
    if (!context.CheckResult(S_OK, result, "creating a filter through the class factory"))
        return false;
    // Counted as soon as the object exists, so a filter that later turns out to lack its parameter
    // interfaces is still in the total.
    ++context.report.instances;
    filter.base->QueryInterface(IID_IMediaParams, filter.params.OutVoid());
    filter.base->QueryInterface(IID_IMediaParamInfo, filter.info.OutVoid());
    if (!context.Check(filter.params.Get() != nullptr && filter.info.Get() != nullptr,
                       "the filter answers no media parameters"))
        return false;
    // The ranges define Count() and bound every random value, so they are read once here and used
    // as the reference for the filter's whole life.
    filter.ranges = GetParamRanges(filter.info.Get());
    // One bypass parameter plus the plug-in's own. Other code indexes by this count and compares
    // value lists of two filters element by element, which relies on both having passed this
    // check.
    return context.Check(filter.ranges.size() == 1 + PluginsFilters::kSondrelMultiParamsCount,
                         "the filter has " + std::to_string(filter.ranges.size()) + " media parameters");
}

MP_CURVE_TYPE RandomCurve(CRandom& random, int caps) {
    static constexpr MP_CURVE_TYPE kCurves[] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE,
                                                MP_CURVE_SINE};
    // Draws again until the parameter supports the curve. The sine is accepted unconditionally, so
    // even caps of 0 cannot keep the loop going forever.
    for (;;) {
        const MP_CURVE_TYPE curve = kCurves[random.Below(5)];
        if ((caps & curve) != 0 || curve == MP_CURVE_SINE)
            return curve;
    }
}

float RandomValue(CRandom& random, const SParamRange& range) {
    // Types 0 and 2 are rounded to a whole number, while other types keep their fraction. With
    // whole limits rounding cannot leave the range: a draw of 3.6 from 0 .. 4 becomes 4.
    const double value = random.Between(range.min, range.max);
    return range.type == 0 || range.type == 2 ? static_cast<float>(std::round(value)) : static_cast<float>(value);
}

namespace {

std::string Describe(const SSampleFormat& format, DWORD rate, int blockSize) {
    return std::string(format.name) + " at " + std::to_string(rate) + " Hz, blocks of " +
           (blockSize == kRandomSizes ? std::string("random sizes") : std::to_string(blockSize));
}

int NextBlockSize(CRandom& random, int blockSize) {
    // A fixed size passes through without a draw, so only streams of random sizes use up the
    // generator here. For a random size the exponent is uniform and the result truncated: 6.5
    // gives 90 frames, so about half the blocks are no longer than that.
    if (blockSize != kRandomSizes)
        return blockSize;
    // Log-uniform over 1 .. 8192, so that tiny and large blocks both come up often.
    return std::clamp(static_cast<int>(std::exp2(random.Between(0.0, 13.0))), 1, kMaxRandomSize);
}

LONG MaxBlockBytes(const WAVEFORMATEX& format, int blockSize) {
    // The rig's buffers must hold the largest block that NextBlockSize can return, so random sizes
    // reserve the full 8192 frames. At 8 bytes per frame that is 65536 bytes.
    return static_cast<LONG>((blockSize == kRandomSizes ? kMaxRandomSize : blockSize) * format.nBlockAlign);
}

// A tone on a bin of the analyzer's frame, well inside the band that the curves show (they end
// near the top of the audible band, whatever the rate).
double PickTone(CRandom& random, DWORD rate, int frameSize) {
    // Two limits apply, a quarter of the frame (half the Nyquist frequency) and the bin at 15 kHz.
    // For a frame of 4096 at 44100 Hz they are 1024 and 1393, so 1024 counts; at 192000 Hz the
    // second is 320 and counts instead.
    const int topBin = std::min(frameSize / 4, static_cast<int>(kHighestTone * frameSize / rate));
    // Starts at bin 4 to stay clear of the lowest bins. With a top bin of 320 the result is 4 ..
    // 319. For tiny frames the top bin can be 4 or less, and the max then keeps the argument of
    // Below at 1, which selects bin 4.
    const int bin = 4 + random.Below(std::max(1, topBin - 4));
    return bin * static_cast<double>(rate) / frameSize;
}

// Streams `frames` of tone through a connected, started rig in blocks of `blockSize`; the hook
// runs before each block with the block's first frame and length.
template <class BeforeBlock>
bool StreamTone(SCase& context, CStreamRig& rig, std::int64_t& frame, std::int64_t frames, int blockSize, double toneHz,
                BeforeBlock&& beforeBlock) {
    // The position is the caller's variable and moves on with the stream, so consecutive calls
    // continue the same stream without a gap. A case that has already failed streams nothing and
    // gets false.
    const std::int64_t end = frame + frames;
    while (frame < end && !context.Failed()) {
        // The last block is cut to what is left. 4096 frames in blocks of 480 make eight full
        // blocks and one of 256.
        const int count =
            static_cast<int>(std::min<std::int64_t>(NextBlockSize(context.random, blockSize), end - frame));
        // The hook runs after the size is drawn and before the audio is made and delivered. What
        // it queues can therefore still take effect inside this block, and what it reads is the
        // outcome of the previous one. Since a hook may draw from the same generator, changing
        // this order changes the whole sequence that a seed produces.
        if (!beforeBlock(frame, count))
            return false;
        const std::vector<BYTE> audio = MakeAudio(rig.Format(), frame, count, toneHz, kToneAmplitude, context.random);
        if (!context.CheckResult(S_OK, rig.Deliver(audio, frame), "delivering a block of " + std::to_string(count)))
            return false;
        // Advances only after a successful delivery, so the position equals the number of frames
        // the filter accepted.
        frame += count;
    }
    return !context.Failed();
}

bool StreamTone(SCase& context, CStreamRig& rig, std::int64_t& frame, std::int64_t frames, int blockSize,
                double toneHz) {
    return StreamTone(context, rig, frame, frames, blockSize, toneHz, [](std::int64_t, int) { return true; });
}

} // namespace

// The rig must be connected and started. On a failed check it returns without stopping the graph,
// leaving that to the rig's own end of life.
bool FinishStream(SCase& context, CStreamRig& rig, const std::string& what) {
    if (!context.CheckResult(S_OK, rig.EndOfStream(), what + ": end of stream"))
        return false;
    const std::string audio = rig.CheckDelivered();
    if (!context.Check(audio.empty(), what + ": " + audio))
        return false;
    // Looks at the last event only: anything that reaches the sink after the end of stream, such
    // as a late sample, fails the case.
    const std::vector<Platform::SSinkEvent> events = rig.Sink().Events();
    if (!context.Check(!events.empty() && events.back().kind == Platform::ESinkEvent::EndOfStream,
                       what + ": the stream does not end with an end of stream"))
        return false;
    // Blocks enter the coverage only for streams whose audio and ending were right, so a failed
    // stream adds none.
    context.report.blocks += rig.DeliveredBlocks();
    return context.CheckResult(S_OK, rig.Stop(), what + ": stop");
}

namespace {

bool CheckCurves(SCase& context, SFilter& filter, DWORD rate, double toneHz, const std::string& what) {
    bool published = false;
    const std::string curves = InspectCurves(filter.base.Get(), rate, filter.FrameSize(), toneHz, published);
    if (!context.Check(curves.empty(), what + ": " + curves))
        return false;
    // A tone of 0 or less means the caller cannot promise a published curve, for example under
    // bypass or random automation. What was published has still been inspected above; only the
    // demand that something be published is dropped.
    return context.Check(published || toneHz <= 0.0, what + ": no curve was published while the tone played");
}

// One stream of a fresh filter: bit-exact audio, silent tail, sound curves, tone peak.
bool RunCombination(SCase& context, const SSampleFormat& sampleFormat, DWORD rate, int blockSize) {
    const std::string what = Describe(sampleFormat, rate, blockSize);
    SFilter filter;
    if (!NewFilter(context, filter))
        return false;
    const WAVEFORMATEX format = MakeFormat(sampleFormat, rate);
    // The rig is declared after the filter and so is destroyed before it, on the early returns
    // too. It holds a borrowed pointer, which makes this order necessary.
    CStreamRig rig(filter.base.Get(), format, MaxBlockBytes(format, blockSize));
    if (!context.CheckResult(S_OK, rig.Connect(), what + ": connecting") ||
        !context.CheckResult(S_OK, rig.Start(), what + ": starting"))
        return false;
    // The tone depends on the analyzer's frame size, so it can only be chosen once the filter
    // exists and its precision can be read.
    const double tone = PickTone(context.random, rate, filter.FrameSize());
    // Enough frames for the analyzer to fill a few frames and the outputs to be published.
    const auto frames = std::max<std::int64_t>(static_cast<std::int64_t>(rate * context.StreamSeconds()),
                                               3LL * (blockSize == kRandomSizes ? 1 : blockSize));
    std::int64_t frame = 0;
    // The length is the larger of the profile's duration and three blocks. In the bounded profile
    // a block size of 8192 needs 24576 frames, more than the 19200 that 0.1 s takes even at 192000
    // Hz.
    if (!StreamTone(context, rig, frame, frames, blockSize, tone))
        return false;
    // Inspected while the graph still runs, before the end of stream, so that the curves belong to
    // the tone just played.
    if (!CheckCurves(context, filter, rate, tone, what))
        return false;
    ++context.report.combinations;
    return FinishStream(context, rig, what);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

// One thread's share of the parallel run: its own filters, made, streamed and released. No
// random draws here (the generator belongs to the case's thread): the audio is a plain tone.
std::string StreamOnThread(CPluginModule& module, int rounds, int thread) {
    // Returns its failure as text instead of reporting it, because the shared report has no lock.
    // An empty string means success.
    for (int round = 0; round < rounds; ++round) {
        TReleasing<IBaseFilter> filter;
        const HRESULT created = CreateFilter(module, filter.Out());
        if (FAILED(created))
            return "thread " + std::to_string(thread) + ": creating a filter gave " + ResultText(created);
        // Threads and rounds step through formats and rates together, so neighbouring threads work
        // on different combinations at the same moment: thread 1 in round 2 takes format 0 and
        // index 3, 88200 Hz.
        const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[static_cast<std::size_t>((thread + round) % 3)],
                                               kRates[(thread + round) % 6]);
        CStreamRig rig(filter.Get(), format, 512 * format.nBlockAlign);
        if (FAILED(rig.Connect()) || FAILED(rig.Start()))
            return "thread " + std::to_string(thread) + ": the filter does not connect and start";
        for (int block = 0; block < 8; ++block) {
            // A repeating byte pattern, shifted by the block number so that blocks differ. The
            // mask keeps the top bit of every byte clear; read as a 32-bit float the exponent then
            // cannot be all ones, so no sample is an infinity or a NaN.
            std::vector<BYTE> audio(512u * format.nBlockAlign);
            for (std::size_t i = 0; i < audio.size(); ++i)
                audio[i] = static_cast<BYTE>((i * 37u + static_cast<std::size_t>(block)) & 0x7F);
            if (FAILED(rig.Deliver(audio, block * 512LL)))
                return "thread " + std::to_string(thread) + ": a delivery failed";
        }
        rig.EndOfStream();
        const std::string audio = rig.CheckDelivered();
        if (!audio.empty())
            return "thread " + std::to_string(thread) + ": " + audio;
        rig.Stop();
    }
    return {};
}

// Starts from a registered module and leaves it registered, which the caller relies on for its
// final unregistering.
void RunLifecycle(SCase& context) {
    // Unregister twice, then register twice: the soft-synth interfaces follow the keys each time.
    const struct {
        bool registering;
        // The result expected from asking a new filter for the soft synth after the step.
        HRESULT softSynth;
    } steps[] = {{false, E_NOINTERFACE}, {false, E_NOINTERFACE}, {true, S_OK}, {true, S_OK}};
    for (const auto& step : steps) {
        if (context.Failed())
            return;
        const std::string action = step.registering ? "registering" : "unregistering";
        // The second of two equal steps has to answer S_OK as well, so unregistering keys that are
        // gone and registering keys that exist both count as success.
        context.CheckResult(S_OK, step.registering ? context.module.Register() : context.module.Unregister(), action);
        SFilter filter;
        // Made afresh for each step, so that the answer below reflects the keys as this step left
        // them.
        if (!NewFilter(context, filter))
            return;
        TReleasing<IUnknown> synth;
        context.CheckResult(step.softSynth, filter.base->QueryInterface(IID_IMfxSoftSynth, synth.OutVoid()),
                            "asking for the soft synth after " + action);
    }

    // Open and close repeatedly.
    const int cycles = context.options.full ? 200 : 24;
    // The filter leaves scope at the end of every turn and releases its interfaces, so only one of
    // these exists at a time.
    for (int i = 0; i < cycles && !context.Failed(); ++i) {
        SFilter filter;
        NewFilter(context, filter);
    }
    // S_OK from a COM module means that it counts no living objects. A reference leaked by any
    // cycle above shows here as S_FALSE.
    context.CheckResult(S_OK, context.module.CanUnloadNow(), "asking whether the module can unload after the cycles");

    // Several instances at once, streamed block by block in turn.
    const int count = context.options.full ? 16 : 6;
    std::vector<std::unique_ptr<SFilter>> filters;
    std::vector<std::unique_ptr<CStreamRig>> rigs;
    // All instances are connected and started before the first block, so they really run side by
    // side. Formats repeat after three and rates after six instances.
    for (int i = 0; i < count && !context.Failed(); ++i) {
        filters.push_back(std::make_unique<SFilter>());
        if (!NewFilter(context, *filters.back()))
            return;
        const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[static_cast<std::size_t>(i % 3)], kRates[i % 6]);
        rigs.push_back(std::make_unique<CStreamRig>(filters.back()->base.Get(), format, 480 * format.nBlockAlign));
        context.CheckResult(S_OK, rigs.back()->Connect(), "connecting instance " + std::to_string(i));
        context.CheckResult(S_OK, rigs.back()->Start(), "starting instance " + std::to_string(i));
    }
    // Each instance receives block n before any receives block n + 1. State shared by mistake
    // between instances would mix their audio, which the final comparison of each rig would show.
    for (int block = 0; block < 20 && !context.Failed(); ++block)
        for (std::size_t i = 0; i < rigs.size() && !context.Failed(); ++i) {
            const std::vector<BYTE> audio =
                MakeAudio(rigs[i]->Format(), block * 480LL, 480, 1000.0, kToneAmplitude, context.random);
            context.CheckResult(S_OK, rigs[i]->Deliver(audio, block * 480LL),
                                "delivering to instance " + std::to_string(i));
        }
    for (std::size_t i = 0; i < rigs.size() && !context.Failed(); ++i)
        FinishStream(context, *rigs[i], "instance " + std::to_string(i) + " of " + std::to_string(count));
    // Rigs go first because they point into the filters. Both are emptied here and not left to the
    // end of the function, as the unload question below needs every filter gone.
    rigs.clear();
    filters.clear();

    // Parallel threads, each with its own filters.
    const int threads = 4;
    // The four threads share nothing but the module, so this tests its class factory and global
    // state under concurrent use.
    const int rounds = context.options.full ? 12 : 3;
    // One slot per thread, allocated before any thread starts. Each writes only its own, and the
    // slots are read after the joins, so no lock is needed.
    std::vector<std::string> failures(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t] { failures[static_cast<std::size_t>(t)] = StreamOnThread(context.module, rounds, t); });
    for (std::thread& worker : workers)
        worker.join();
    // Added after the joins because the threads must not touch the report. In the bounded profile
    // this is 4 x 3 = 12 filters and 96 blocks.
    context.report.instances += threads * rounds;
    context.report.blocks += threads * rounds * 8;
    for (const std::string& failure : failures)
        context.Check(failure.empty(), "parallel streams: " + failure);
    context.CheckResult(S_OK, context.module.CanUnloadNow(), "asking whether the module can unload at the end");
}

// ---------------------------------------------------------------------------------------------
// Formats.

void RunFormats(SCase& context) {
    // The random size joins the seven fixed ones, which makes 6 x 8 = 48 streams for each sample
    // format, each on a filter of its own.
    std::vector<int> sizes(std::begin(kBlockSizes), std::end(kBlockSizes));
    sizes.push_back(kRandomSizes);
    for (const SSampleFormat& format : GetSampleFormats())
        for (DWORD rate : kRates)
            for (int size : sizes)
                if (!RunCombination(context, format, rate, size))
                    return;
}

// ---------------------------------------------------------------------------------------------
// Refusals.

// A media type over a format block that the caller keeps alive.
AM_MEDIA_TYPE MakeType(const void* format, ULONG formatBytes) {
    // Zero initialisation leaves the subtype as GUID_NULL, so the filter has to judge the type by
    // its format block.
    AM_MEDIA_TYPE type{};
    type.majortype = MEDIATYPE_Audio;
    type.formattype = FORMAT_WaveFormatEx;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = 1;
    type.cbFormat = formatBytes;
    // Borrowed, not allocated: the type must not be passed to a function that frees its format
    // block, and the receiver must not write through the pointer.
    type.pbFormat = static_cast<BYTE*>(const_cast<void*>(format));
    return type;
}

void RunRefusals(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;

    // Mono, alone and towards a stereo output: the core takes exactly two channels.
    for (const SSampleFormat& sampleFormat : GetSampleFormats()) {
        // The stereo type preferred by the sink tempts the filter into a mono to stereo
        // conversion. It has to refuse the mono input all the same.
        const WAVEFORMATEX mono = MakeFormat(sampleFormat, 44100, 1);
        CStreamRig rig(filter.base.Get(), mono, 4096);
        rig.Sink().SetPreferredTypes({Platform::MakeAudioMediaType(MakeFormat(sampleFormat, 44100, 2))});
        const CMediaType offered = Platform::MakeAudioMediaType(mono);
        context.CheckResult(VFW_E_TYPE_NOT_ACCEPTED, rig.ConnectInput(&offered),
                            std::string("connecting a mono ") + sampleFormat.name + " input");
        // The same refusal has two forms in DirectShow: connecting fails with an error code,
        // whereas QueryAccept answers S_FALSE, which is a success code. Testing it with FAILED
        // would miss it.
        const AM_MEDIA_TYPE type = MakeType(&mono, sizeof mono);
        context.CheckResult(S_FALSE, rig.FilterInput()->QueryAccept(&type),
                            std::string("asking the input to accept mono ") + sampleFormat.name);
        ++context.report.badInputs;
    }

    // Absurd types: none may be taken, and none may harm the filter.
    struct SAbsurd {
        const char* name;
        // Copied as they stand into the WAVEFORMATEX fields of the same meaning; extra becomes
        // cbSize.
        WORD tag, channels, align, bits, extra;
        DWORD rate;
        bool video, compressed;
        ULONG formatBytes; // of the 18-byte block given
        bool refuse;       // else it may be taken, but must stream without harm
    };
    // Most rows break one property and keep the rest consistent, so that a refusal can be put down
    // to it. The 24-bit row, for instance, has the matching alignment of 2 x 3 = 6 bytes. Only the
    // row with the extra size may be accepted.
    const SAbsurd absurd[] = {
        {"a video major type", WAVE_FORMAT_PCM, 2, 4, 16, 0, 44100, true, false, 18, true},
        {"temporal compression", WAVE_FORMAT_PCM, 2, 4, 16, 0, 44100, false, true, 18, true},
        {"a 10-byte format block", WAVE_FORMAT_PCM, 2, 4, 16, 0, 44100, false, false, 10, true},
        {"no format block", WAVE_FORMAT_PCM, 2, 4, 16, 0, 44100, false, false, 0, true},
        {"24-bit PCM", WAVE_FORMAT_PCM, 2, 6, 24, 0, 44100, false, false, 18, true},
        {"six channels", WAVE_FORMAT_PCM, 6, 12, 16, 0, 44100, false, false, 18, true},
        {"no channels", WAVE_FORMAT_PCM, 0, 0, 16, 0, 44100, false, false, 18, true},
        {"64-bit float", WAVE_FORMAT_IEEE_FLOAT, 2, 16, 64, 0, 44100, false, false, 18, true},
        {"16-bit float", WAVE_FORMAT_IEEE_FLOAT, 2, 4, 16, 0, 44100, false, false, 18, true},
        {"an unknown format tag", 0x1234, 2, 4, 16, 0, 44100, false, false, 18, true},
        {"extensible 32-bit", WAVE_FORMAT_EXTENSIBLE, 2, 8, 32, 22, 44100, false, false, 18, true},
        {"0 bits", WAVE_FORMAT_PCM, 2, 0, 0, 0, 44100, false, false, 18, true},
        {"an extra size past the block", WAVE_FORMAT_PCM, 2, 4, 16, 0xFFFF, 44100, false, false, 18, false},
        {"a sample rate of 0", WAVE_FORMAT_PCM, 2, 4, 16, 0, 0, false, false, 18, true},
        {"a sample rate of 4294967295", WAVE_FORMAT_PCM, 2, 4, 16, 0, 0xFFFFFFFF, false, false, 18, true},
        {"a block alignment of 0", WAVE_FORMAT_PCM, 2, 0, 16, 0, 44100, false, false, 18, true},
        {"a block alignment of 1", WAVE_FORMAT_PCM, 2, 1, 16, 0, 44100, false, false, 18, true},
        {"a block alignment of 65535", WAVE_FORMAT_IEEE_FLOAT, 2, 0xFFFF, 32, 0, 44100, false, false, 18, true},
    };
    for (const SAbsurd& row : absurd) {
        if (context.Failed())
            return;
        WAVEFORMATEX format{};
        format.wFormatTag = row.tag;
        format.nChannels = row.channels;
        format.nSamplesPerSec = row.rate;
        format.nBlockAlign = row.align;
        format.wBitsPerSample = row.bits;
        // Unsigned arithmetic wraps here, which is well defined: the rate of 4294967295 with an
        // alignment of 4 gives 4294967292. The filter gets to see such a value too.
        format.nAvgBytesPerSec = row.rate * row.align;
        format.cbSize = row.extra;
        // A size of 0 goes with a null pointer. The 10-byte row points at the full structure but
        // announces only part of it, so a filter that reads the rate and then goes on past byte 10
        // breaks the rule.
        AM_MEDIA_TYPE type = MakeType(row.formatBytes > 0 ? &format : nullptr, row.formatBytes);
        // Only the major type changes and the format block stays valid audio, so the filter has to
        // look at the major type to refuse this.
        if (row.video)
            type.majortype = GUID{0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
        type.bTemporalCompression = row.compressed;
        const std::string what = std::string("an input type with ") + row.name;
        // One filter takes all the rows, so damage done by one type can surface in a later one.
        // This rig's own format is ordinary and is not connected; it only gives access to the
        // input pin.
        CStreamRig rig(filter.base.Get(), MakeFormat(GetSampleFormats()[1], 44100), 4096);
        const HRESULT accepted = rig.FilterInput()->QueryAccept(&type);
        ++context.report.badInputs;
        // Any answer but S_OK counts as a refusal, and that is also fine for a row that may be
        // accepted.
        if (accepted != S_OK)
            continue;
        if (!context.Check(!row.refuse, what + " is accepted (it should be refused with " +
                                            ResultText(VFW_E_TYPE_NOT_ACCEPTED) + ")"))
            return;
        // Taken: it has to stream without harm. The source offers the 18 bytes that exist.
        WAVEFORMATEX offered = format;
        // cbSize counts the bytes that follow the structure. Left at 65535 it would announce data
        // that does not exist behind this local variable.
        offered.cbSize = 0;
        CStreamRig taken(filter.base.Get(), offered, 1 << 16);
        if (context.CheckResult(S_OK, taken.Connect(), "connecting " + what) &&
            context.CheckResult(S_OK, taken.Start(), "starting " + what)) {
            std::int64_t frame = 0;
            StreamTone(context, taken, frame, 4096, 512, 1000.0);
            FinishStream(context, taken, what);
        }
    }

    // The filter still works after all of it.
    if (!context.Failed())
        RunCombination(context, GetSampleFormats()[1], 48000, 480);
}

// ---------------------------------------------------------------------------------------------
// Automation.

float Clamp(float value, const SParamRange& range) { return std::clamp(value, range.min, range.max); }

} // namespace

bool Automate(SCase& context, SFilter& filter, DWORD rate, std::int64_t frame, bool alone) {
    CRandom& random = context.random;
    // The stream position in units of 100 ns, the time base of the media parameters: frame 4410 at
    // 44100 Hz is 1,000,000, or 0.1 s. The multiplication comes first so that the division loses
    // less than one unit.
    const REFERENCE_TIME now = frame * kUnitsPerSecond / rate;
    const int actions = random.Below(4);
    for (int a = 0; a < actions; ++a) {
        // Any parameter can be hit, index 0 with the bypass included, so a run of automation also
        // switches the processing off and on.
        const DWORD index = static_cast<DWORD>(random.Below(static_cast<int>(filter.Count())));
        const SParamRange& range = filter.ranges[index];
        switch (random.Below(4)) {
        case 0: { // SetParam, sometimes out of range: it clamps
            // The wide draw lies mostly outside the range, and the filter must accept it with S_OK
            // and clamp instead of refusing.
            const float value =
                random.Chance(20) ? static_cast<float>(random.Between(-1e6, 1e6)) : RandomValue(random, range);
            // Two, for the SetParam below and the GetParam that reads the value back.
            context.report.paramCalls += 2;
            if (!context.CheckResult(S_OK, filter.params->SetParam(index, value), "SetParam"))
                return false;
            const float read = filter.Get(index);
            char text[160];
            std::snprintf(text, sizeof text, "GetParam(%u) after SetParam(%u, %g) reads %g, not %g", index, index,
                          static_cast<double>(value), static_cast<double>(read),
                          static_cast<double>(Clamp(value, range)));
            // An exact comparison works because the filter should hold the very float it was
            // given, or the limit it was clamped to. When other threads write parameters too, the
            // value may change between the two calls, so the check is dropped.
            if (!context.Check(!alone || read == Clamp(value, range), text))
                return false;
            break;
        }
        case 1:
        case 2: { // envelope segments: overlapping, out of order, some in the past
            MP_ENVELOPE_SEGMENT segments[4];
            const int count = 1 + random.Below(4);
            for (int s = 0; s < count; ++s) {
                // From 50 ms behind the stream position to 300 ms ahead of it. The segments are
                // left unsorted.
                const REFERENCE_TIME start =
                    now + static_cast<REFERENCE_TIME>(random.Between(-0.05, 0.3) * kUnitsPerSecond);
                const REFERENCE_TIME length = static_cast<REFERENCE_TIME>(random.Between(0.0, 0.2) * kUnitsPerSecond);
                // Now and then the end lies before the start. The call is still expected to return
                // S_OK, so the filter has to cope with a reversed segment.
                segments[s] = {start,
                               start + (random.Chance(5) ? -length : length),
                               RandomValue(random, range),
                               RandomValue(random, range),
                               RandomCurve(random, range.caps),
                               MPF_ENVLP_STANDARD};
            }
            // The values come from one parameter's range and may lie far outside another's when
            // sent to all of them. The range check at the end of the function covers that.
            const bool all = random.Chance(10);
            const HRESULT result =
                filter.params->AddEnvelope(all ? MediaParamsAllParameters : index, static_cast<DWORD>(count), segments);
            context.report.envelopes += count;
            if (!context.CheckResult(S_OK, result, "AddEnvelope"))
                return false;
            break;
        }
        default: { // flush part of an envelope, or all of every one
            // The extreme limits cover every possible time. The partial flush starts at the
            // current position and can cut through segments that are already queued.
            const bool everything = random.Chance(15);
            const REFERENCE_TIME start = everything ? std::numeric_limits<REFERENCE_TIME>::min() : now;
            const REFERENCE_TIME end =
                everything ? std::numeric_limits<REFERENCE_TIME>::max()
                           : now + static_cast<REFERENCE_TIME>(random.Between(0.0, 0.2) * kUnitsPerSecond);
            if (!context.CheckResult(
                    S_OK, filter.params->FlushEnvelope(everything ? MediaParamsAllParameters : index, start, end),
                    "FlushEnvelope"))
                return false;
            break;
        }
        }
    }
    // Every parameter stays inside its range and finite.
    for (DWORD i = 0; i < filter.Count(); ++i) {
        // Get starts from a NaN, so a GetParam call that leaves the value unwritten fails the
        // check below instead of passing with a stale number.
        const float value = filter.Get(i);
        ++context.report.paramCalls;
        char text[128];
        std::snprintf(text, sizeof text, "parameter %u reads %g, outside [%g, %g]", i, static_cast<double>(value),
                      static_cast<double>(filter.ranges[i].min), static_cast<double>(filter.ranges[i].max));
        if (!context.Check(std::isfinite(value) && value >= filter.ranges[i].min && value <= filter.ranges[i].max,
                           text))
            return false;
    }
    return true;
}

namespace {

// "Bypass" switched on and off again by jump points inside blocks.
void RunBypassJumps(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;
    const DWORD rate = 44100;
    const int block = 480;
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[1], rate);
    CStreamRig rig(filter.base.Get(), format, block * format.nBlockAlign);
    if (!context.CheckResult(S_OK, rig.Connect(), "bypass: connecting") ||
        !context.CheckResult(S_OK, rig.Start(), "bypass: starting"))
        return;
    // A known starting value, so that the zeros expected for the first blocks do not depend on the
    // default.
    filter.params->SetParam(0, 0.0f);
    // On at sample `on` of block 3, off at sample `off` of block 7.
    const std::int64_t on = 3 * block + 1 + context.random.Below(block - 2);
    // Both positions avoid the first and last sample of their block: block 7 covers 3360 .. 3839
    // and the jump falls on 3361 .. 3838. Rounding the time down to 100 ns then cannot push it
    // into the neighbouring block.
    const std::int64_t off = 7 * block + 1 + context.random.Below(block - 2);
    // Jump segments of zero length, with start and end at the same time and the same value on both
    // sides. The value has to stay after the segment ends, since nothing follows for several
    // blocks.
    MP_ENVELOPE_SEGMENT jumps[2] = {
        {on * kUnitsPerSecond / rate, on * kUnitsPerSecond / rate, 1.0f, 1.0f, MP_CURVE_JUMP, MPF_ENVLP_STANDARD},
        {off * kUnitsPerSecond / rate, off * kUnitsPerSecond / rate, 0.0f, 0.0f, MP_CURVE_JUMP, MPF_ENVLP_STANDARD},
    };
    if (!context.CheckResult(S_OK, filter.params->AddEnvelope(0, 2, jumps), "bypass: adding the jumps"))
        return;
    context.report.envelopes += 2;
    std::int64_t frame = 0;
    // The parameter's value after each block. The jump inside block 3 already shows after that
    // block, hence the 1 at index 3, and the one inside block 7 the 0 at index 7.
    const float expected[] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    for (int b = 0; b < 10 && !context.Failed(); ++b) {
        StreamTone(context, rig, frame, block, block, 1000.0);
        const float bypass = filter.Get(0);
        context.Check(bypass == expected[b], "bypass: after block " + std::to_string(b) + " it reads " +
                                                 std::to_string(bypass) + ", not " + std::to_string(expected[b]));
    }
    if (!context.Failed())
        CheckCurves(context, filter, rate, 0.0, "bypass");
    if (!context.Failed())
        FinishStream(context, rig, "bypass toggled inside blocks");
}

void RunAutomation(SCase& context) {
    const int streams = context.options.full ? 6 : 3;
    for (int s = 0; s < streams && !context.Failed(); ++s) {
        SFilter filter;
        if (!NewFilter(context, filter))
            return;
        const DWORD rate = kRates[context.random.Below(6)];
        const SSampleFormat& sampleFormat = GetSampleFormats()[static_cast<std::size_t>(context.random.Below(3))];
        const WAVEFORMATEX format = MakeFormat(sampleFormat, rate);
        const std::string what = "automation, " + Describe(sampleFormat, rate, kRandomSizes);
        CStreamRig rig(filter.base.Get(), format, MaxBlockBytes(format, kRandomSizes));
        if (!context.CheckResult(S_OK, rig.Connect(), what + ": connecting") ||
            !context.CheckResult(S_OK, rig.Start(), what + ": starting"))
            return;
        std::int64_t frame = 0;
        // Four times the usual length, 0.4 s in the bounded profile, so that envelopes reaching up
        // to 0.5 s ahead get some time to play.
        const auto frames = static_cast<std::int64_t>(rate * context.StreamSeconds() * 4);
        // Automate runs in the hook on the streaming thread, the only one that changes parameters
        // here, so its read-back check stays on.
        if (!StreamTone(context, rig, frame, frames, kRandomSizes, 1000.0,
                        [&](std::int64_t start, int) { return Automate(context, filter, rate, start); }))
            return;
        // Automation may have bypassed the filter or changed its frame size, so no tone is named
        // and no published curve is demanded.
        if (!CheckCurves(context, filter, rate, 0.0, what))
            return;
        FinishStream(context, rig, what);
    }
    if (!context.Failed())
        RunBypassJumps(context);
}

// ---------------------------------------------------------------------------------------------
// MIDI.

// The host's side of the soft synth: sample times are ticks, sent control changes are counted.
class CHostMIDIContext final : public IMfxTimeConverter, public IMfxMidiOutputSink {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // Two bases derive from IUnknown, so the cast has to name one. IUnknown takes the same
        // branch each time because COM identifies an object by that pointer.
        if (riid == IID_IUnknown || riid == IID_IMfxTimeConverter)
            *object = static_cast<IMfxTimeConverter*>(this);
        else if (riid == IID_IMfxMidiOutputSink)
            *object = static_cast<IMfxMidiOutputSink*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count starts at 0, so the creator must call AddRef at once. The destructor is private,
    // which leaves the last Release as the way to destroy the object, and the count is atomic in
    // case the filter calls from another thread.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG remaining = --m_references;
        if (remaining == 0)
            delete this;
        return remaining;
    }
    STDMETHODIMP ConvertMfxTime(MFX_TIME* time, LONG targetFormat) override {
        // Only the format label changes and the number stays. Event times can therefore be given
        // directly as frame positions, so that 4800 ticks mean frame 4800.
        time->timeFormat = targetFormat; // one tick per sample
        return S_OK;
    }
    STDMETHODIMP SendEvent(IMfxInputPort*, const MFX_EVENT*) override {
        ++sent;
        return S_OK;
    }
    std::atomic<int> sent{0};

private:
    ~CHostMIDIContext() = default;
    std::atomic<ULONG> m_references{0};
};

// The host's queue of events ahead of playback.
class CValidationEventQueue final : public IMfxEventQueue {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        if (object != nullptr)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    // Constant counts because the queue lives on the stack of the block hook. It is valid only
    // during the QueueEvents call, and a filter that kept the pointer would be left with a dead
    // object.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetCount(int* count) override {
        *count = static_cast<int>(events.size());
        return S_OK;
    }
    STDMETHODIMP GetAt(int index, MFX_EVENT* event) override {
        // The index is checked for a negative value before the cast, which would turn it into a
        // huge unsigned number.
        if (index < 0 || static_cast<std::size_t>(index) >= events.size())
            return E_FAIL;
        *event = events[static_cast<std::size_t>(index)];
        return S_OK;
    }
    std::vector<MFX_EVENT> events;
};

// Mappings and most events draw from this same short table. With all 128 controllers a match would
// be rare and the mapping hardly tested.
constexpr BYTE kControllers[] = {1, 7, 10, 11, 64, 74};

// The value a control change gives a parameter through an input setting, clamped to the range.
float MappedValue(const Orvik::Audio::Plugin::SMIDICCSettingData& setting, int value, const SParamRange& range) {
    const Orvik::Math::IFunction* curve = nullptr;
    const Orvik::Math::IFunction* inverse = nullptr;
    Orvik::Math::GetResponseCurveFunctions(setting.curve, curve, inverse);
    // Control value 0 reaches the start of the curve and 127 its end. The limits may be reversed:
    // with a minimum of 0.8 and a maximum of 0.2, a curve value of 1 gives 0.2.
    const float mapped =
        curve->GetValue(static_cast<float>(value) / 127.0f) * (setting.max - setting.min) + setting.min;
    return std::clamp(mapped, range.min, range.max);
}

void RunMIDI(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;
    TReleasing<IMfxSoftSynth> synth;
    if (!context.CheckResult(S_OK, filter.base->QueryInterface(IID_IMfxSoftSynth, synth.OutVoid()),
                             "asking the registered filter for the soft synth"))
        return;
    // Reference counted, not owned by a smart pointer: every way out of this function after the
    // AddRef below has to call Release.
    auto* host = new CHostMIDIContext();
    host->AddRef();
    context.CheckResult(S_OK, synth->ConnectSoftSynth(static_cast<IMfxTimeConverter*>(host)), "ConnectSoftSynth");

    // Random input mappings: all are off by default.
    TReleasing<IDXCustomData> custom;
    filter.base->QueryInterface(IID_IDXCustomData, custom.OutVoid());
    // The pointer comes out of the module untyped, and the cast is unchecked, so host and module
    // must be built with the same declaration of the interface.
    const auto* connections =
        custom.Get() != nullptr
            ? static_cast<const Orvik::Audio::Plugin::IPluginGUIConnections*>(custom->GetGUIConnections())
            : nullptr;
    Orvik::Audio::Plugin::IMIDIController* controller =
        connections != nullptr ? connections->GetMIDIController() : nullptr;
    if (!context.Check(controller != nullptr, "the filter shows no MIDI controller")) {
        host->Release();
        return;
    }
    auto& settings = controller->GetInputCCSettings();
    // The mapping at index j belongs to media parameter j, and the rest of the case relies on that
    // pairing.
    if (!context.Check(settings.GetCount() == static_cast<int>(filter.Count()),
                       "the filter has " + std::to_string(settings.GetCount()) + " MIDI CC input settings for " +
                           std::to_string(filter.Count()) + " parameters")) {
        host->Release();
        return;
    }
    // Keeps a copy of each mapping so that the expected result of a control change can be worked
    // out without asking the filter.
    std::vector<Orvik::Audio::Plugin::SMIDICCSettingData> mappings(filter.Count());
    for (DWORD j = 0; j < filter.Count(); ++j) {
        Orvik::Audio::Plugin::SMIDICCSettingData& data = mappings[j];
        context.Check(!settings.GetAt(static_cast<int>(j))->GetData().enabled,
                      "MIDI CC input setting " + std::to_string(j) + " is on by default");
        data.enabled = context.random.Chance(70);
        // 0 stands for any channel and 1 .. 16 for a single one, as the match in the hook below
        // reads it.
        data.channel = context.random.Below(17);
        data.controller = kControllers[context.random.Below(6)];
        data.curve = context.random.Below(Orvik::Audio::Plugin::kMIDICCCurveCount);
        // The two limits are drawn independently, so the minimum can be the larger one and the
        // mapping runs backwards.
        data.min = RandomValue(context.random, filter.ranges[j]);
        data.max = RandomValue(context.random, filter.ranges[j]);
        settings.GetAt(static_cast<int>(j))->SetData(data);
    }

    const DWORD rate = 48000;
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[2], rate);
    CStreamRig rig(filter.base.Get(), format, MaxBlockBytes(format, kRandomSizes));
    // If connecting or starting fails, the case is marked as failed and the stream below is
    // skipped, but the clean-up at the end still runs.
    if (context.CheckResult(S_OK, rig.Connect(), "MIDI: connecting") &&
        context.CheckResult(S_OK, rig.Start(), "MIDI: starting"))
        context.CheckResult(S_OK, synth->OnStart(0), "OnStart");

    std::int64_t frame = 0;
    const auto frames = static_cast<std::int64_t>(rate * context.StreamSeconds() * 20); // about a hundred blocks
    std::vector<float> before(filter.Count());
    MFX_EVENT single{};
    // False until a block has queued a single event, so the first call of the hook has nothing to
    // check.
    bool checkSingle = false;
    // Runs before each block: it judges the event queued for the previous block, takes a new
    // snapshot of the parameters and then queues events for the coming one.
    auto queueEvents = [&](std::int64_t start, int count) {
        // Check what the previous block's single control change did.
        for (DWORD j = 0; checkSingle && j < filter.Count(); ++j) {
            const auto& m = mappings[j];
            // Events number the channels 0 .. 15 and the settings 1 .. 16, hence the added 1.
            const int channel = single.channel + 1;
            const bool hit = m.enabled && (m.channel == 0 || m.channel == channel) && m.controller == single.controller;
            // A parameter that is switched off, or listens to another channel or controller, must
            // keep its earlier value, so the check also catches changes that reach too far.
            const float expected = hit ? MappedValue(m, single.value, filter.ranges[j]) : before[j];
            const float read = filter.Get(j);
            char text[200];
            std::snprintf(text, sizeof text,
                          "control change %d = %d on channel %d set parameter %u to %g, not %g (setting: channel %d, "
                          "controller %d, curve %d, range %g .. %g, %s)",
                          single.controller, single.value, channel, j, static_cast<double>(read),
                          static_cast<double>(expected), m.channel, m.controller, m.curve, static_cast<double>(m.min),
                          static_cast<double>(m.max), m.enabled ? "on" : "off");
            // The tolerance is 1e-5 for values up to 1 and relative above that, for example 0.15
            // at 15000. It leaves room for the filter computing the mapping with different float
            // steps.
            if (!context.Check(std::abs(read - expected) <= 1e-5f * std::max(1.0f, std::abs(expected)), text))
                return false;
        }
        for (DWORD j = 0; j < filter.Count(); ++j)
            before[j] = filter.Get(j);
        CValidationEventQueue queue;
        // Only a block with exactly one event can be predicted. Blocks with up to five mixed
        // events exercise the queue, and the next call does not compare their outcome.
        checkSingle = context.random.Chance(60);
        const int events = checkSingle ? 1 : context.random.Below(6);
        for (int e = 0; e < events; ++e) {
            MFX_EVENT event{};
            // A single event sits on the first frame of the block, so the whole block lies behind
            // it when the result is read. The others fall anywhere from the first to the last
            // frame and are not sorted.
            event.time = static_cast<LONG>(start + (checkSingle ? 0 : context.random.Below(count)));
            // Single changes walk through every channel in turn; the others fall anywhere.
            event.channel = static_cast<BYTE>(checkSingle ? context.report.midiEvents % 16 : context.random.Below(16));
            event.type = checkSingle || context.random.Chance(80) ? MFX_EVENT_CONTROL_CHANGE : BYTE{1};
            event.controller = context.random.Chance(90) ? kControllers[context.random.Below(6)]
                                                         : static_cast<BYTE>(context.random.Below(128));
            event.value = static_cast<BYTE>(context.random.Below(128));
            queue.events.push_back(event);
            single = event;
        }
        // Besides the coverage, this running total selects the channel of the next single event: a
        // total of 35 gives 35 % 16 = 3, which is channel 4 in the settings.
        context.report.midiEvents += events;
        return context.CheckResult(
            S_OK, synth->QueueEvents(static_cast<LONG>(start), static_cast<LONG>(start + count), &queue),
            "QueueEvents");
    };
    if (!context.Failed() && StreamTone(context, rig, frame, frames, kRandomSizes, 1000.0, queueEvents) &&
        CheckCurves(context, filter, rate, 0.0, "MIDI"))
        FinishStream(context, rig, "random control changes");
    // Runs whatever the stream gave. The soft synth is disconnected before the host object is
    // released, so it can let go of its time converter while that is still alive.
    synth->OnStop();
    synth->DisconnectSoftSynth();
    host->Release();
}

// ---------------------------------------------------------------------------------------------
// State.

bool FormatsWithComma() {
    // Tests the formatting itself, since a locale's name does not prove which separator it uses.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::strcmp(text, "0,5") == 0;
}

// Keeps a numeric locale with a comma decimal separator when one is active, else switches to an
// installed one; false when there is none (the caller restores its locale).
bool UseCommaLocale() {
    if (FormatsWithComma())
        return true;
    // Installed names differ between systems. A locale counts only if it can be set and really
    // prints a comma; one that fails the second test stays active, which is why the caller has to
    // restore its own.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "it_IT.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr && FormatsWithComma())
            return true;
    return false;
}

void Randomise(SCase& context, SFilter& filter) {
    for (DWORD j = 0; j < filter.Count(); ++j) {
        // The result is not checked here. Callers that need the values read them back with
        // ReadAll, so they compare with what the filter holds and not with what was drawn.
        filter.params->SetParam(j, RandomValue(context.random, filter.ranges[j]));
        ++context.report.paramCalls;
    }
}

std::vector<float> ReadAll(const SFilter& filter) {
    std::vector<float> values(filter.Count());
    for (DWORD j = 0; j < filter.Count(); ++j)
        values[j] = filter.Get(j);
    return values;
}

bool SameValues(SCase& context, const std::vector<float>& expected, const std::vector<float>& read,
                const std::string& what) {
    // Both lists must have the same length; NewFilter ensures this by checking the number of
    // parameters of every filter.
    for (std::size_t j = 0; j < expected.size(); ++j) {
        char text[200];
        std::snprintf(text, sizeof text, "%s: parameter %zu reads %.9g, not %.9g", what.c_str(), j,
                      static_cast<double>(read[j]), static_cast<double>(expected[j]));
        // Compares the bits, which is stricter than ==, since it tells 0.0 from -0.0. Nine
        // significant digits in the message are enough to tell any two floats apart.
        if (!context.Check(std::bit_cast<std::uint32_t>(read[j]) == std::bit_cast<std::uint32_t>(expected[j]), text))
            return false;
    }
    return true;
}

// Save at `saveRate`, change everything, load (into the same filter and into a fresh one running
// at `loadRate`): every value comes back exactly.
bool RoundTrip(SCase& context, DWORD saveRate, DWORD loadRate, const std::string& what) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return false;
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[2], saveRate);
    CStreamRig rig(filter.base.Get(), format, 512 * format.nBlockAlign);
    if (!context.CheckResult(S_OK, rig.Connect(), what + ": connecting"))
        return false;
    Randomise(context, filter);
    const std::vector<float> saved = ReadAll(filter);
    std::vector<BYTE> state;
    if (!context.CheckResult(S_OK, SaveState(filter.base.Get(), state), what + ": saving"))
        return false;
    // Overwrites the values that were saved. Without this a load that did nothing would pass the
    // comparison.
    Randomise(context, filter);
    if (!context.CheckResult(S_OK, LoadState(filter.base.Get(), state), what + ": loading into the same filter") ||
        !SameValues(context, saved, ReadAll(filter), what + ", same filter"))
        return false;

    SFilter other;
    if (!NewFilter(context, other))
        return false;
    // The second filter runs with another sample format and usually another rate, so a state that
    // depended on either would not come back the same.
    const WAVEFORMATEX otherFormat = MakeFormat(GetSampleFormats()[1], loadRate);
    CStreamRig otherRig(other.base.Get(), otherFormat, 512 * otherFormat.nBlockAlign);
    if (!context.CheckResult(S_OK, otherRig.Connect(), what + ": connecting the second filter"))
        return false;
    // Moves the fresh filter away from its defaults too, for the same reason.
    Randomise(context, other);
    if (!context.CheckResult(S_OK, LoadState(other.base.Get(), state),
                             what + ": loading into a filter at " + std::to_string(loadRate) + " Hz") ||
        !SameValues(context, saved, ReadAll(other), what + ", filter at " + std::to_string(loadRate) + " Hz"))
        return false;
    // One trip for each filter the state was loaded into.
    context.report.stateTrips += 2;
    // It still streams after the load.
    if (!context.CheckResult(S_OK, otherRig.Start(), what + ": starting after the load"))
        return false;
    std::int64_t frame = 0;
    return StreamTone(context, otherRig, frame, 2048, 512, 1000.0) &&
           FinishStream(context, otherRig, what + ": streaming after the load");
}

void RunState(SCase& context) {
    const int trips = context.options.full ? 12 : 4;
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the string that setlocale returns may be overwritten by the next call.
    const std::string previous = current != nullptr ? current : "C";
    // The first series runs with a point as the separator, whatever the caller had active, so that
    // the two series differ only in the locale.
    std::setlocale(LC_NUMERIC, "C");
    for (int i = 0; i < trips && !context.Failed(); ++i)
        RoundTrip(context, kRates[context.random.Below(6)], kRates[context.random.Below(6)],
                  "state round trip " + std::to_string(i));
    // Again with a comma as the decimal separator: the one the caller set up, else an installed one.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!UseCommaLocale()) {
        // A machine without such a locale is not a fault of the filter, so the gap is noted in the
        // report and the case does not fail.
        context.report.commaLocaleMissing = true;
        std::setlocale(LC_NUMERIC, previous.c_str());
        return;
    }
    for (int i = 0; i < trips && !context.Failed(); ++i)
        RoundTrip(context, kRates[context.random.Below(6)], kRates[context.random.Below(6)],
                  "state round trip under a comma-decimal locale " + std::to_string(i));
    // The setting is process-wide, so it is restored here after a failed trip as well.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// ---------------------------------------------------------------------------------------------
// Threads.

void RunThreads(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;
    const DWORD rate = 44100;
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[1], rate);
    CStreamRig rig(filter.base.Get(), format, MaxBlockBytes(format, kRandomSizes));
    if (!context.CheckResult(S_OK, rig.Connect(), "threads: connecting") ||
        !context.CheckResult(S_OK, rig.Start(), "threads: starting"))
        return;

    // The second thread plays the host's user interface: it reads and writes parameters,
    // reads the published curves and saves the state. Its values follow its loop counter.
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> calls{0};
    // A plain string without a lock: only the second thread writes it while running, and it is
    // read after the join.
    std::string failure;
    std::thread control([&] {
        IMediaParams* params = filter.params.Get();
        // The thread gets its own copy of the ranges. It also keeps away from the context's
        // generator and report, which belong to the streaming thread.
        const std::vector<SParamRange> ranges = filter.ranges;
        for (std::uint32_t n = 0; !stop.load(); ++n) {
            const DWORD index = n % static_cast<DWORD>(ranges.size());
            const SParamRange& range = ranges[index];
            // Multiplying by 7919 scatters the steps over 0 .. 999 without a random draw: n = 0
            // gives the minimum, n = 1 gives 919 / 999 or about 0.92 of the range. A remainder of
            // 999 reaches the maximum.
            const float value = range.min + (range.max - range.min) * static_cast<float>((n * 7919u) % 1000u) / 999.0f;
            MP_DATA read = 0;
            if (FAILED(params->SetParam(index, value)) || FAILED(params->GetParam(index, &read)) ||
                !std::isfinite(read)) {
                failure = "a parameter call from the second thread failed";
                return;
            }
            // Saving a state and inspecting curves are much heavier than a parameter call. Doing
            // them on every 64th turn, the first included, keeps the parameter traffic dense.
            if (n % 64 == 0) {
                std::vector<BYTE> state;
                if (FAILED(SaveState(filter.base.Get(), state))) {
                    failure = "saving the state from the second thread failed";
                    return;
                }
                bool published = false;
                const std::string curves = InspectCurves(filter.base.Get(), rate, 512, 0.0, published);
                if (!curves.empty()) {
                    failure = "curves read from the second thread: " + curves;
                    return;
                }
            }
            calls.fetch_add(2);
        }
    });
    std::int64_t frame = 0;
    StreamTone(context, rig, frame, static_cast<std::int64_t>(rate * context.StreamSeconds() * 8), kRandomSizes,
               1000.0);
    // Reached even when the stream failed. Returning with the thread still joinable would end the
    // process, as the destructor of std::thread calls terminate.
    stop = true;
    control.join();
    // The thread counts on its own and the total is added once it has ended, so the report is not
    // written from two threads.
    context.report.paramCalls += calls.load();
    if (context.Failed() || !context.Check(failure.empty(), failure))
        return;
    if (CheckCurves(context, filter, rate, 0.0, "threads"))
        FinishStream(context, rig, "parameters changed from a second thread");
}

// ---------------------------------------------------------------------------------------------
// Bad input.

constexpr std::size_t kVersionBytes = 24;
// A saved state begins with 24 bytes of version and 4 of length, so its body starts at byte 28.
constexpr std::size_t kLengthBytes = 4;

// Builds a state with a genuine version header and a length that need not match the body. The
// version must hold at least 24 bytes, which the caller checks, and the length is written in the
// machine's own byte order.
std::vector<BYTE> Framed(const std::vector<BYTE>& version, std::uint32_t length, const std::string& body) {
    std::vector<BYTE> bytes(version.begin(), version.begin() + static_cast<std::ptrdiff_t>(kVersionBytes));
    const auto* lengthBytes = reinterpret_cast<const BYTE*>(&length);
    bytes.insert(bytes.end(), lengthBytes, lengthBytes + kLengthBytes);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The filter still streams, saves and loads after the abuse.
bool StillWorks(SCase& context, SFilter& filter, const std::string& what) {
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[2], 48000);
    // Connects the same filter that took the abuse. A new one would not show lasting damage.
    CStreamRig rig(filter.base.Get(), format, 512 * format.nBlockAlign);
    if (!context.CheckResult(S_OK, rig.Connect(), what + ": connecting afterwards") ||
        !context.CheckResult(S_OK, rig.Start(), what + ": starting afterwards"))
        return false;
    std::int64_t frame = 0;
    if (!StreamTone(context, rig, frame, 4096, 512, 1000.0) || !CheckCurves(context, filter, 48000, 0.0, what) ||
        !FinishStream(context, rig, what + ": streaming afterwards"))
        return false;
    // New values are set first, so the final comparison does not depend on what the bad input left
    // behind.
    Randomise(context, filter);
    const std::vector<float> saved = ReadAll(filter);
    std::vector<BYTE> state;
    return context.CheckResult(S_OK, SaveState(filter.base.Get(), state), what + ": saving afterwards") &&
           context.CheckResult(S_OK, LoadState(filter.base.Get(), state), what + ": loading afterwards") &&
           SameValues(context, saved, ReadAll(filter), what + ": round trip afterwards");
}

void RunCorruptedStates(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;
    Randomise(context, filter);
    std::vector<BYTE> valid;
    if (!context.CheckResult(S_OK, SaveState(filter.base.Get(), valid), "saving a state to corrupt") ||
        !context.Check(valid.size() > kVersionBytes + kLengthBytes, "the saved state is too short"))
        return;

    // The framed cases with a known answer.
    const std::vector<float> kept = ReadAll(filter);
    context.CheckResult(E_FAIL, LoadState(filter.base.Get(), Framed(valid, 0, "")), "loading a length of 0");
    const std::string notXml = "this is not an XML document";
    // The length counts the 27 characters and the closing zero, 28 in all. The framing is thus
    // correct, and only the content can be the reason for the refusal.
    context.CheckResult(E_FAIL,
                        LoadState(filter.base.Get(), Framed(valid, static_cast<std::uint32_t>(notXml.size() + 1),
                                                            notXml + std::string(1, '\0'))),
                        "loading text that is not XML");
    // Built from a pointer and a size, so zero bytes inside the body do not cut it short.
    const std::string body(reinterpret_cast<const char*>(valid.data()) + kVersionBytes + kLengthBytes,
                           valid.size() - kVersionBytes - kLengthBytes);
    // The header announces the whole body and only half of it follows. This is expected to count
    // as success with nothing loaded, unlike the two cases above.
    context.CheckResult(S_OK,
                        LoadState(filter.base.Get(), Framed(valid, static_cast<std::uint32_t>(body.size()),
                                                            body.substr(0, body.size() / 2))),
                        "loading a truncated body");
    SameValues(context, kept, ReadAll(filter), "after a truncated body");
    context.report.badInputs += 3;

    // Random truncations and byte flips.
    const int rounds = context.options.full ? 400 : 60;
    for (int round = 0; round < rounds && !context.Failed(); ++round) {
        std::vector<BYTE> bytes = valid;
        std::string what;
        if (context.random.Chance(50)) {
            // The size is 0 up to one byte less than the full state, so a cut may also fall inside
            // the 28 bytes of framing.
            const std::size_t size = static_cast<std::size_t>(context.random.Below(static_cast<int>(valid.size())));
            bytes.resize(size);
            what = "a state truncated to " + std::to_string(size) + " of " + std::to_string(valid.size()) + " bytes";
        } else {
            // Each flip applies a mask of 1 .. 255, so it does change its byte. Several flips may
            // land on the same one.
            const int flips = 1 + context.random.Below(8);
            for (int f = 0; f < flips; ++f)
                bytes[static_cast<std::size_t>(context.random.Below(static_cast<int>(bytes.size())))] ^=
                    static_cast<BYTE>(1 + context.random.Below(255));
            what = "a state with " + std::to_string(flips) + " flipped bytes";
        }
        // Read again in every round, because a state with flipped bytes may load and change
        // parameters without breaking a rule.
        const std::vector<float> beforeLoad = ReadAll(filter);
        const HRESULT result = LoadState(filter.base.Get(), bytes);
        ++context.report.badInputs;
        // Picks out truncated states that keep their framing whole, down to 28 bytes with no body
        // at all. Shorter ones and flipped ones have no prescribed answer and only face the range
        // check below.
        if (bytes.size() >= kVersionBytes + kLengthBytes && bytes.size() < valid.size() &&
            std::equal(bytes.begin(), bytes.end(), valid.begin())) {
            // Whole framing, truncated body: nothing is loaded and the answer is success.
            if (!context.CheckResult(S_OK, result, "loading " + what) ||
                !SameValues(context, beforeLoad, ReadAll(filter), what))
                return;
        }
        // Applies whether the load succeeded or not: damaged text may carry any number, but no
        // parameter may end up outside its range or without a finite value.
        for (DWORD j = 0; j < filter.Count(); ++j) {
            const float value = filter.Get(j);
            char text[200];
            std::snprintf(text, sizeof text, "after loading %s (%s), parameter %u reads %g, outside [%g, %g]",
                          what.c_str(), ResultText(result).c_str(), j, static_cast<double>(value),
                          static_cast<double>(filter.ranges[j].min), static_cast<double>(filter.ranges[j].max));
            if (!context.Check(std::isfinite(value) && value >= filter.ranges[j].min && value <= filter.ranges[j].max,
                               text))
                return;
        }
    }
    if (!context.Failed())
        StillWorks(context, filter, "after corrupted states");
}

void RunOddSamples(SCase& context) {
    SFilter filter;
    if (!NewFilter(context, filter))
        return;
    const DWORD rate = 44100;
    const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[2], rate);
    // 262144 frames in the bounded profile and 4194304 in the full one, about 6 s and 95 s of
    // audio in one sample.
    const int hugeFrames = context.options.full ? (1 << 22) : (1 << 18);
    {
        // Each rig has a block of its own, so the first is gone before the second connects to the
        // same filter.
        CStreamRig rig(filter.base.Get(), format, hugeFrames * format.nBlockAlign);
        if (!context.CheckResult(S_OK, rig.Connect(), "odd samples: connecting") ||
            !context.CheckResult(S_OK, rig.Start(), "odd samples: starting"))
            return;
        // Zero-length samples, and lengths that are not a whole number of frames: taken
        // without harm, whatever comes out of them.
        const BYTE bytes[7] = {1, 2, 3, 4, 5, 6, 7};
        // Sends lengths of zero before, between and after uneven ones. Any success code will do,
        // as a filter may skip such a sample.
        for (LONG length : {0, 0, 1, 3, 7, 0}) {
            const HRESULT result = rig.DeliverRaw(bytes, length);
            ++context.report.badInputs;
            if (!context.Check(SUCCEEDED(result),
                               "delivering " + std::to_string(length) + " bytes gave " + ResultText(result)))
                return;
        }
        // Ended directly and not through FinishStream, which would compare the audio. For these
        // samples no particular output is expected.
        rig.EndOfStream();
        rig.Stop();
    }
    {
        // A huge sample, then ordinary ones: bit for bit.
        CStreamRig rig(filter.base.Get(), format, hugeFrames * format.nBlockAlign);
        if (!context.CheckResult(S_OK, rig.Connect(), "huge samples: connecting") ||
            !context.CheckResult(S_OK, rig.Start(), "huge samples: starting"))
            return;
        std::int64_t frame = 0;
        ++context.report.badInputs;
        // Block size and length are equal, so the first call delivers a single sample. The second
        // goes on from the same position with ordinary blocks.
        if (!StreamTone(context, rig, frame, hugeFrames, hugeFrames, 1000.0) ||
            !StreamTone(context, rig, frame, 4096, 480, 1000.0) ||
            !CheckCurves(context, filter, rate, 0.0, "huge samples") ||
            !FinishStream(context, rig, "a sample of " + std::to_string(hugeFrames) + " frames"))
            return;
    }
    StillWorks(context, filter, "after odd samples");
}

void RunBadInput(SCase& context) {
    RunCorruptedStates(context);
    if (!context.Failed())
        RunOddSamples(context);
}

} // namespace

// ---------------------------------------------------------------------------------------------

const std::vector<EValidationCase>& AllValidationCases() {
    // Lookup by name searches this list, so a new enumerator has to be added here as well as to
    // the names below.
    static const std::vector<EValidationCase> cases = {
        EValidationCase::Lifecycle,        EValidationCase::Formats,    EValidationCase::Refusals,
        EValidationCase::Automation,       EValidationCase::MIDI,       EValidationCase::State,
        EValidationCase::Threads,          EValidationCase::BadInput,   EValidationCase::EditorLifecycle,
        EValidationCase::EditorAutomation, EValidationCase::EditorUser, EValidationCase::EditorSkins,
    };
    return cases;
}

const char* GetValidationCaseName(EValidationCase validationCase) {
    switch (validationCase) {
    case EValidationCase::Lifecycle:
        return "lifecycle";
    case EValidationCase::Formats:
        return "formats";
    case EValidationCase::Refusals:
        return "refusals";
    case EValidationCase::Automation:
        return "automation";
    case EValidationCase::MIDI:
        return "midi";
    case EValidationCase::State:
        return "state";
    case EValidationCase::Threads:
        return "threads";
    case EValidationCase::BadInput:
        return "bad-input";
    case EValidationCase::EditorLifecycle:
        return "editor-lifecycle";
    case EValidationCase::EditorAutomation:
        return "editor-automation";
    case EValidationCase::EditorUser:
        return "editor-user";
    case EValidationCase::EditorSkins:
        return "editor-skins";
    }
    // For a value outside the enumeration. Names are also the keys for the lookup, so they have to
    // stay distinct.
    return "?";
}

bool FindValidationCase(const std::string& name, EValidationCase& validationCase) {
    // An exact, case-sensitive comparison. When nothing matches, the caller's variable keeps its
    // value.
    for (EValidationCase each : AllValidationCases())
        if (name == GetValidationCaseName(each)) {
            validationCase = each;
            return true;
        }
    return false;
}

void RunValidationCase(EValidationCase validationCase, const SValidationOptions& options, CValidationReport& report) {
    // Set before anything can fail, so that a failure to load the module also carries the seed.
    report.SetSeed(options.seed);
    const char* name = GetValidationCaseName(validationCase);
    // Declared before the context, which refers to it. Nothing made by a case may outlive this
    // function, so each case releases its filters before it returns.
    CPluginModule module;
    std::string error;
    if (!module.Load(options.modulePath, error)) {
        report.Fail(name, error);
        return;
    }
    // Each case draws its own sequence from the seed.
    SCase context{name, options, report, module,
                  CRandom(options.seed * 31u + static_cast<unsigned int>(validationCase))};
    // Several cases need the registry keys, the MIDI case above all, which asks for the soft
    // synth. The generator was seeded with seed x 31 plus the case's position in the enumeration,
    // 35 for MIDI with seed 1, so reordering the enumerators changes what a seed reproduces.
    if (!context.CheckResult(S_OK, module.Register(), "registering the module"))
        return;
    switch (validationCase) {
    case EValidationCase::Lifecycle:
        RunLifecycle(context);
        break;
    case EValidationCase::Formats:
        RunFormats(context);
        break;
    case EValidationCase::Refusals:
        RunRefusals(context);
        break;
    case EValidationCase::Automation:
        RunAutomation(context);
        break;
    case EValidationCase::MIDI:
        RunMIDI(context);
        break;
    case EValidationCase::State:
        RunState(context);
        break;
    case EValidationCase::Threads:
        RunThreads(context);
        break;
    case EValidationCase::BadInput:
        RunBadInput(context);
        break;
    case EValidationCase::EditorLifecycle:
        RunEditorLifecycle(context);
        break;
    case EValidationCase::EditorAutomation:
        RunEditorAutomation(context);
        break;
    case EValidationCase::EditorUser:
        RunEditorUser(context);
        break;
    case EValidationCase::EditorSkins:
        RunEditorSkins(context);
        break;
    }
    // Catches filters leaked by any case, also by those that do not ask themselves. After a
    // failure the question is skipped, as the first discrepancy is already recorded.
    if (!report.Failed())
        context.CheckResult(S_OK, module.CanUnloadNow(), "asking whether the module can unload after the case");
    // Runs after a failed case too, so that the keys do not stay behind. A further failure here
    // does not replace the one already reported.
    context.CheckResult(S_OK, module.Unregister(), "unregistering the module");
}

} // namespace SondrelHost
