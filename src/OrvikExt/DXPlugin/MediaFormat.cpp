// The filter's audio format checks and the sample arithmetic of a format.
#include "OrvikExt/DXPlugin/MediaFormat.h"

#include <cstring>
#include <limits>

namespace OrvikExt::DXPlugin {

namespace {
constexpr std::int64_t kReferenceTimeUnitsPerSecond = 10'000'000;
constexpr std::int64_t kPositionLimit = std::int64_t{1} << 62;
// Whole seconds whose product with any 32-bit rate, plus a fraction below the rate, stays within
// kPositionLimit.
constexpr std::int64_t kSecondsWithinLimit = std::int64_t{1} << 30;
} // namespace

WAVEFORMATEX ReadWaveFormat(const AM_MEDIA_TYPE& type) {
    WAVEFORMATEX format{};
    if (type.pbFormat != nullptr && type.cbFormat >= sizeof(WAVEFORMATEX))
        std::memcpy(&format, type.pbFormat, sizeof format);
    return format;
}

HRESULT CheckAudioMediaType(const AM_MEDIA_TYPE* type) {
    if (type == nullptr)
        return E_POINTER;
    if (!IsEqualGUID(type->majortype, MEDIATYPE_Audio) || type->bTemporalCompression || type->pbFormat == nullptr ||
        type->cbFormat < sizeof(WAVEFORMATEX))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX format = ReadWaveFormat(*type);
    const bool pcm = format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == WAVE_FORMAT_EXTENSIBLE;
    const bool sampleTypeAccepted = (pcm && (format.wBitsPerSample == 16 || format.wBitsPerSample == 8)) ||
                                    (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32);
    if (!sampleTypeAccepted || (format.nChannels != 1 && format.nChannels != 2))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The media parameters keep the rate as an int32, and every frame count is derived from the
    // block alignment: neither is taken on trust.
    if (format.nSamplesPerSec == 0 ||
        format.nSamplesPerSec > static_cast<DWORD>(std::numeric_limits<std::int32_t>::max()))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (format.nBlockAlign != format.nChannels * (format.wBitsPerSample / 8))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

bool SameWaveFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
           a.wBitsPerSample == b.wBitsPerSample && a.cbSize == b.cbSize;
}

std::int64_t SamplePositionOfTime(REFERENCE_TIME time, DWORD samplesPerSecond) {
    // Split the time into whole seconds and a remainder so that no product can overflow: the
    // remainder's product stays below 10^7 × 2^32, the seconds' product is checked first.
    const std::int64_t seconds = time / kReferenceTimeUnitsPerSecond;
    const std::int64_t remainder = time % kReferenceTimeUnitsPerSecond;
    const auto rate = static_cast<std::int64_t>(samplesPerSecond);
    const std::int64_t fraction = remainder * rate / kReferenceTimeUnitsPerSecond;
    // Below 2^30 seconds (34 years) the product stays below 2^62 for any rate: no limit to check,
    // and no division by the rate on every block.
    if (seconds < kSecondsWithinLimit && seconds > -kSecondsWithinLimit)
        return seconds * rate + fraction;
    if (rate != 0 && (seconds > kPositionLimit / rate || seconds < -kPositionLimit / rate))
        return seconds > 0 ? kPositionLimit : -kPositionLimit;
    const std::int64_t position = seconds * rate + fraction;
    if (position > kPositionLimit)
        return kPositionLimit;
    if (position < -kPositionLimit)
        return -kPositionLimit;
    return position;
}

bool ScaleBufferBytes(LONG inputBytes, WORD inputBlockAlign, WORD outputBlockAlign, LONG& outputBytes) {
    if (inputBlockAlign == 0 || outputBlockAlign == 0 || inputBytes < 0)
        return false;
    const std::int64_t frames = (static_cast<std::int64_t>(inputBytes) + inputBlockAlign - 1) / inputBlockAlign;
    const std::int64_t bytes = frames * outputBlockAlign;
    if (bytes > std::numeric_limits<LONG>::max())
        return false;
    outputBytes = static_cast<LONG>(bytes);
    return true;
}

} // namespace OrvikExt::DXPlugin
