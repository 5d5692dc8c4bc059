// The audio formats the filter streams, checked without trusting the host: the acceptance rule of
// a media type, the agreement of two formats, and the sample arithmetic that follows from a format
// (stream positions from sample times, frames of a buffer, buffer sizes across formats).
#pragma once

#include "Platform/Win32.h"

#include <cstdint>

namespace OrvikExt::DXPlugin {

// The format block's first 18 bytes, or a zeroed record when there are fewer.
WAVEFORMATEX ReadWaveFormat(const AM_MEDIA_TYPE& type);

// E_POINTER for null; VFW_E_TYPE_NOT_ACCEPTED unless the type is uncompressed audio with a
// format block of at least 18 bytes holding 8- or 16-bit PCM (plain or extensible) or 32-bit
// float, one or two channels, a sample rate from 1 to 2^31 - 1 and a block alignment of exactly
// channels × bytes per sample; else S_OK.
HRESULT CheckAudioMediaType(const AM_MEDIA_TYPE* type);

// All seven fields equal: a block can then be processed in place.
bool SameWaveFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b);

// The stream position, in samples, of a sample time (100-ns units) at `samplesPerSecond`:
// samplesPerSecond × time / 10 000 000, truncated toward zero, computed without overflow and
// held within ±2^62 so that a block's frame count can always be added.
std::int64_t SamplePositionOfTime(REFERENCE_TIME time, DWORD samplesPerSecond);

// Whole frames of a buffer: min(actual data length, buffer size) / block alignment, 0 for a
// zero alignment or a negative length.
// Asked of every block, so kept inline.
inline int FramesOfBuffer(LONG actualLength, LONG bufferSize, WORD blockAlign) {
    if (blockAlign == 0 || actualLength <= 0 || bufferSize <= 0)
        return 0;
    return static_cast<int>((actualLength < bufferSize ? actualLength : bufferSize) / blockAlign);
}

// The bytes that hold, at `outputBlockAlign`, as many frames as `inputBytes` holds at
// `inputBlockAlign` (a partial frame counts as a whole one). False when an alignment is 0 or the
// result does not fit a LONG.
bool ScaleBufferBytes(LONG inputBytes, WORD inputBlockAlign, WORD outputBlockAlign, LONG& outputBytes);

} // namespace OrvikExt::DXPlugin
