// The module, the stream rig, the audio formats, the curve inspection and the state stream of the
// robustness cases.
#include "ValidationRig.h"

#include "GraphSession.h"

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/Random15.h"
#include "PluginsFilters/SondrelMultiInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace SondrelHost {

namespace {

// Peak of the uniform noise MakeAudio adds to each sample of the tone.
constexpr double kNoiseAmplitude = 0.01;

// NaN, infinities and subnormals are bad; an exact zero passes, since it classifies as FP_ZERO.
bool IsBadValue(float value) { return !std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL; }

} // namespace

// ---------------------------------------------------------------------------------------------

CRandom::CRandom(unsigned int seed) { Orvik::Core::SeedRandom15(seed); }

// With m_own set, Next30 draws from it and leaves the process-wide sequence untouched.
CRandom CRandom::OwnGenerator(std::uint32_t seed) {
    CRandom random;
    random.m_own.emplace(seed);
    return random;
}

// Joins two draws into one value from 0 to 2^30 - 1, which still fits an int.
std::uint32_t CRandom::Next30() {
    // Fifteen bits a draw, as the process-wide generator gives them.
    const auto draw = [this] {
        return m_own.has_value() ? static_cast<std::uint32_t>((*m_own)() & 0x7FFFu)
                                 : static_cast<std::uint32_t>(Orvik::Core::NextRandom15());
    };
    // The first draw has its own statement because C++ leaves the evaluation order of the operands
    // of | open; two draws in one expression could swap halves and change the sequence for a seed.
    const std::uint32_t high = draw();
    return (high << 15) | draw();
}

// Gives 0 to count - 1. A count of 1 or less gives 0 without drawing, so it does not advance the
// generator.
int CRandom::Below(int count) {
    return count <= 1 ? 0 : static_cast<int>(Next30() % static_cast<std::uint32_t>(count));
}

// In [0, 1): the largest draw is one step short of 2^30, and a double holds the quotient exactly.
double CRandom::Unit() { return Next30() / static_cast<double>(1u << 30); }

double CRandom::Between(double low, double high) { return low + (high - low) * Unit(); }

// Below(100) gives 0 to 99, so 20 is true for 0 to 19, 0 is never true and 100 always is.
bool CRandom::Chance(int percent) { return Below(100) < percent; }

// ---------------------------------------------------------------------------------------------

HRESULT CreateFilter(CPluginModule& module, IBaseFilter** filter) {
    *filter = nullptr;
    TReleasing<IClassFactory> factory;
    // The caller's pointer is already null here, so a failure to get the factory cannot leave it
    // stale.
    const HRESULT result = module.GetClassFactory(kAnalyzerFilterClass, factory.Out());
    if (FAILED(result))
        return result;
    return factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

// ---------------------------------------------------------------------------------------------

const std::vector<SSampleFormat>& GetSampleFormats() {
    // Callers pick formats by position (the editor cases take [2], the float one), so the order
    // must stay.
    static const std::vector<SSampleFormat> formats = {
        {"8-bit", WAVE_FORMAT_PCM, 8},
        {"16-bit", WAVE_FORMAT_PCM, 16},
        {"float", WAVE_FORMAT_IEEE_FLOAT, 32},
    };
    return formats;
}

WAVEFORMATEX MakeFormat(const SSampleFormat& format, DWORD rate, WORD channels) {
    return Platform::MakeWaveFormat(format.formatTag, channels, rate, format.bits);
}

std::vector<BYTE> MakeAudio(const WAVEFORMATEX& format, std::int64_t frame0, int frames, double toneHz,
                            double amplitude, CRandom& random) {
    const int channels = format.nChannels;
    const int bytesPerSample = format.wBitsPerSample / 8;
    std::vector<BYTE> bytes(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.nBlockAlign));
    for (int frame = 0; frame < frames; ++frame) {
        // The phase comes from the absolute frame number, so consecutive blocks join without a
        // jump: 441 Hz at 44100 has 100 frames a period, and a block with frame0 = 50 starts half
        // a period in.
        const double phase = 2.0 * std::numbers::pi * toneHz * static_cast<double>(frame0 + frame) /
                             static_cast<double>(format.nSamplesPerSec);
        for (int channel = 0; channel < channels; ++channel) {
            // Channels share the tone but each draws its own noise. Amplitude plus noise must stay
            // within 1.0, as the integer conversions below do not clamp: at 1.01 the 8-bit sum is
            // 256, which wraps to 0.
            const double value = amplitude * std::sin(phase) + kNoiseAmplitude * (2.0 * random.Unit() - 1.0);
            // Samples are interleaved: in 16-bit stereo, frame 3 of channel 1 starts at byte (3 *
            // 2 + 1) * 2 = 14.
            BYTE* out = bytes.data() + (static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels) +
                                        static_cast<std::size_t>(channel)) *
                                           static_cast<std::size_t>(bytesPerSample);
            if (format.wBitsPerSample == 8) {
                *out = static_cast<BYTE>(128 + std::lround(value * 127.0));
            } else if (format.wBitsPerSample == 16) {
                const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
                std::memcpy(out, &sample, sizeof sample);
            } else {
                // Every depth other than 8 and 16 lands here and is written as a 4-byte float.
                const auto sample = static_cast<float>(value);
                std::memcpy(out, &sample, sizeof sample);
            }
        }
    }
    return bytes;
}

// The index counts single samples across channels, not frames. Silence decodes to exactly 0.0 in
// each format (8-bit 128, 16-bit 0, float 0.0), which CheckDelivered's test of the tail relies on.
double DecodeSample(const WAVEFORMATEX& format, const BYTE* bytes, std::size_t index) {
    if (format.wBitsPerSample == 8)
        return (static_cast<int>(bytes[index]) - 128) / 128.0;
    if (format.wBitsPerSample == 16) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes + 2 * index, sizeof sample);
        return sample / 32768.0;
    }
    float sample = 0.0f;
    std::memcpy(&sample, bytes + 4 * index, sizeof sample);
    return sample;
}

// ---------------------------------------------------------------------------------------------

CStreamRig::CStreamRig(IBaseFilter* filter, const WAVEFORMATEX& format, LONG maxBlockBytes)
    : m_format(format), m_source(Platform::MakeAudioMediaType(format), maxBlockBytes) {
    m_graph->AddFilter(m_source.Get(), u"Source");
    m_graph->AddFilter(filter, u"Plug-in");
    m_graph->AddFilter(m_sink.Get(), u"Sink");
    // The rig owns the references to both pins until its destructor. A pin left null shows up
    // later as E_NOINTERFACE from ConnectInput or Connect.
    filter->FindPin(u"Input", &m_input);
    filter->FindPin(u"Output", &m_output);
}

CStreamRig::~CStreamRig() {
    // The pins first: they hand their references to the filter, which the graph may hold last.
    if (m_input != nullptr)
        m_input->Release();
    if (m_output != nullptr)
        m_output->Release();
}

HRESULT CStreamRig::ConnectInput(const AM_MEDIA_TYPE* type) {
    if (m_input == nullptr)
        return E_NOINTERFACE;
    return m_graph->Connect(m_source->OutputPin(), m_input, type);
}

// Input side first; if it is refused, the output stays unconnected and that result is returned.
HRESULT CStreamRig::Connect() {
    const HRESULT result = ConnectInput();
    if (FAILED(result))
        return result;
    if (m_output == nullptr)
        return E_NOINTERFACE;
    return m_graph->Connect(m_output, m_sink->InputPin());
}

HRESULT CStreamRig::Start() {
    const HRESULT result = m_graph->Pause();
    return FAILED(result) ? result : m_graph->Run();
}

HRESULT CStreamRig::Stop() { return m_graph->Stop(); }

HRESULT CStreamRig::Deliver(const std::vector<BYTE>& bytes, std::int64_t frame0, DWORD properties) {
    // Frames become units of 100 ns: frame 22050 at 44100 Hz gives 5,000,000, half a second.
    // Multiplying before dividing keeps the fraction of a second.
    const REFERENCE_TIME start = frame0 * 10'000'000 / static_cast<std::int64_t>(m_format.nSamplesPerSec);
    const HRESULT result =
        m_source->DeliverBlock(bytes.data(), static_cast<LONG>(bytes.size()), &start, nullptr, properties);
    // Only accepted blocks are recorded; a refused one would later look to CheckDelivered like
    // audio the filter lost.
    if (SUCCEEDED(result)) {
        m_delivered.insert(m_delivered.end(), bytes.begin(), bytes.end());
        ++m_blocks;
    }
    return result;
}

// These bytes carry no time stamp and are not added to m_delivered, so CheckDelivered does not
// expect them in the sink.
HRESULT CStreamRig::DeliverRaw(const void* bytes, LONG length) {
    return m_source->DeliverBlock(bytes, length, nullptr, nullptr, 0);
}

HRESULT CStreamRig::EndOfStream() { return m_source->DeliverEndOfStream(); }

// Empty when the sink got the delivered bytes unchanged, followed by nothing but silence;
// otherwise the first problem found. Blocks are joined first, so how the filter splits them does
// not matter.
std::string CStreamRig::CheckDelivered() const {
    std::vector<BYTE> received;
    for (const Platform::SSinkEvent& event : m_sink->ReceivedSamples())
        received.insert(received.end(), event.bytes.begin(), event.bytes.end());
    char text[256];
    // This must come before std::mismatch, which reads as many bytes from the received audio as
    // were delivered.
    if (received.size() < m_delivered.size()) {
        std::snprintf(text, sizeof text, "%zu bytes delivered to the filter, %zu received from it", m_delivered.size(),
                      received.size());
        return text;
    }
    const auto mismatch = std::mismatch(m_delivered.begin(), m_delivered.end(), received.begin());
    if (mismatch.first != m_delivered.end()) {
        std::snprintf(text, sizeof text, "the audio differs at byte %td: 0x%02X delivered, 0x%02X received",
                      mismatch.first - m_delivered.begin(), *mismatch.first, *mismatch.second);
        return text;
    }
    const std::size_t bytesPerSample = m_format.wBitsPerSample / 8u;
    // With 4000 bytes of 16-bit audio delivered and 4400 received, samples 2000 to 2199 are the
    // tail and each must decode to zero.
    for (std::size_t i = m_delivered.size() / bytesPerSample; i < received.size() / bytesPerSample; ++i) {
        const double value = DecodeSample(m_format, received.data(), i);
        if (value != 0.0) {
            std::snprintf(text, sizeof text, "the tail after the end of stream is not silent: sample %zu reads %g",
                          i - m_delivered.size() / bytesPerSample, value);
            return text;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

std::vector<SParamRange> GetParamRanges(IMediaParamInfo* info) {
    std::vector<SParamRange> ranges;
    DWORD count = 0;
    if (info == nullptr || FAILED(info->GetParamCount(&count)))
        return ranges;
    for (DWORD i = 0; i < count; ++i) {
        MP_PARAMINFO record{};
        // Stopping instead of skipping keeps ranges[i] the range of parameter i; the list may then
        // be shorter than the count.
        if (FAILED(info->GetParamInfo(i, &record)))
            break;
        ranges.push_back({record.mpdMinValue, record.mpdMaxValue, record.mpdNeutralValue,
                          static_cast<int>(record.mpType), static_cast<int>(record.mopCaps)});
    }
    return ranges;
}

// Returns the first problem, or an empty text. Empty with published false means that no factory
// created a curve, so nothing was checked.
std::string InspectCurves(IBaseFilter* filter, double rate, int fftSize, double toneHz, bool& published) {
    published = false;
    TReleasing<IDXCustomData> custom;
    if (FAILED(filter->QueryInterface(IID_IDXCustomData, custom.OutVoid())))
        return "the filter does not answer IDXCustomData";
    const auto* connections =
        static_cast<const Orvik::Audio::Plugin::IPluginGUIConnections*>(custom->GetGUIConnections());
    Orvik::Audio::Plugin::ICurveFactories* curves = connections != nullptr ? connections->GetCurveFactories() : nullptr;
    if (curves == nullptr)
        return "the filter publishes no curves";
    // The loop below includes both ends: 4096 points at 44100 Hz give bins 0 to 2048, from 0 to
    // 22050 Hz.
    const int bins = fftSize / 2;
    char text[256];
    double peakFrequency[2] = {0.0, 0.0};
    for (int c = 0; c < curves->GetCount(); ++c) {
        const std::unique_ptr<const Orvik::Math::IFunction> curve(curves->GetAt(c)->CreateValue());
        if (curve == nullptr)
            continue;
        published = true;
        // Below every finite value, so a curve that is negative throughout still yields a peak.
        float peak = -HUGE_VALF;
        for (int bin = 0; bin <= bins; ++bin) {
            const double frequency = bin * rate / fftSize;
            const float value = curve->GetValue(static_cast<float>(frequency));
            if (IsBadValue(value)) {
                std::snprintf(text, sizeof text, "curve %d reads %g at %.1f Hz", c, static_cast<double>(value),
                              frequency);
                return text;
            }
            // Only the two instant curves are searched for a peak, without their first and last
            // bins; the others are just checked for bad values.
            const int channel = c == PluginsFilters::kCurveInstant1 ? 0 : c == PluginsFilters::kCurveInstant2 ? 1 : -1;
            if (channel >= 0 && bin > 0 && bin < bins && value > peak) {
                peak = value;
                peakFrequency[channel] = frequency;
            }
        }
    }
    if (published && toneHz > 0.0) {
        for (int channel = 0; channel < 2; ++channel) {
            // One bin of tolerance, as a tone rarely falls on a bin: at 44100 Hz and 4096 points
            // bins are 10.8 Hz apart, so 1000 Hz may peak at 990.5 or 1001.3.
            if (std::abs(peakFrequency[channel] - toneHz) > rate / fftSize) {
                std::snprintf(
                    text, sizeof text,
                    "the instant spectrum of channel %d peaks at %.1f Hz for a %.1f Hz tone (%d-point frames)",
                    channel + 1, peakFrequency[channel], toneHz, fftSize);
                return text;
            }
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

HRESULT SaveState(IBaseFilter* filter, std::vector<BYTE>& bytes) {
    // Cleared first, so a failure to save does not leave an earlier state in the vector.
    bytes.clear();
    TReleasing<IPersistStream> persist;
    HRESULT result = filter->QueryInterface(IID_IPersistStream, persist.OutVoid());
    if (FAILED(result))
        return result;
    TReleasing<IStream> stream;
    *stream.Out() = SHCreateMemStream(nullptr, 0);
    if (stream.Get() == nullptr)
        return E_OUTOFMEMORY;
    result = persist->Save(stream.Get(), TRUE);
    if (FAILED(result))
        return result;
    ULARGE_INTEGER end{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
    // Saving leaves the position at the end, so without this rewind the read would return nothing.
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    bytes.resize(static_cast<std::size_t>(end.QuadPart));
    ULONG read = 0;
    if (!bytes.empty())
        result = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    // A short read is a failure, and any success code becomes S_OK, which the callers compare
    // against. An empty state succeeds with no read.
    return SUCCEEDED(result) && read == bytes.size() ? S_OK : E_FAIL;
}

HRESULT LoadState(IBaseFilter* filter, const std::vector<BYTE>& bytes) {
    TReleasing<IPersistStream> persist;
    const HRESULT result = filter->QueryInterface(IID_IPersistStream, persist.OutVoid());
    if (FAILED(result))
        return result;
    // The memory stream takes its own copy of the bytes and starts at their beginning, so no seek
    // is needed.
    TReleasing<IStream> stream;
    *stream.Out() = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (stream.Get() == nullptr)
        return E_OUTOFMEMORY;
    return persist->Load(stream.Get());
}

} // namespace SondrelHost
