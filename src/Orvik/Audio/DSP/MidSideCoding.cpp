// The per-sample loops of the mid/side conversion, on raw buffers with strides.
#include "Orvik/Audio/DSP/MidSideCoding.h"

#include <cstddef>

namespace Orvik::Audio::DSP {

namespace {

// The float of sample `index` of a stream with `stride`, computed without int overflow.
inline std::ptrdiff_t MidSideSampleOffset(int index, int stride) { return static_cast<std::ptrdiff_t>(index) * stride; }

} // namespace

// Both channels of sample i are read before either result is written, so an output may share an
// input's buffer when their strides match too. Worked case with c = 0.5, left 1 and right 0: mid =
// (1.5 x 0 + 0.5 x 1) / 2 = 0.25 and side = (0.5 x 0 - 1.5 x 1) / 2 = -0.75.
void EncodeMidSide(const IAudioStream& left, const IAudioStream& right, IAudioStream& mid, IAudioStream& side,
                   int samplesCount, CMidSideCenter& center, int orders) {
    const float* l = left.GetBuffer();
    const float* r = right.GetBuffer();
    float* m = mid.GetBuffer();
    float* s = side.GetBuffer();
    const int lStride = left.GetStride();
    const int rStride = right.GetStride();
    const int mStride = mid.GetStride();
    const int sStride = side.GetStride();
    for (int i = 0; i < samplesCount; ++i) {
        const float c = center.terms[0];
        const float leftSample = l[MidSideSampleOffset(i, lStride)];
        const float rightSample = r[MidSideSampleOffset(i, rStride)];
        m[MidSideSampleOffset(i, mStride)] = ((1.0f + c) * rightSample + (1.0f - c) * leftSample) * 0.5f;
        s[MidSideSampleOffset(i, sStride)] = ((1.0f - c) * rightSample - (1.0f + c) * leftSample) * 0.5f;
        // Moving the center after the writes lets sample 0 use it as passed in. After a ramped
        // block `center` stands past the last sample, so a decode must be given the starting terms
        // again to follow the same ramp.
        center.Advance(orders);
    }
}

void DecodeMidSide(IAudioStream& midLeft, IAudioStream& sideRight, int samplesCount, CMidSideCenter& center,
                   int orders) {
    float* first = midLeft.GetBuffer();
    float* second = sideRight.GetBuffer();
    const int firstStride = midLeft.GetStride();
    const int secondStride = sideRight.GetStride();
    for (int i = 0; i < samplesCount; ++i) {
        const float c = center.terms[0];
        // The divisor is at least 1, so no center can make it zero. With c = 0.5, k is 0.8, and a
        // mid of 0.25 with a side of -0.75 gives left (0.125 + 1.125) x 0.8 = 1 and right 0.
        const float k = 1.0f / (c * c + 1.0f);
        float& firstSample = first[MidSideSampleOffset(i, firstStride)];
        float& secondSample = second[MidSideSampleOffset(i, secondStride)];
        const float midSample = firstSample;
        const float sideSample = secondSample;
        firstSample = ((1.0f - c) * midSample - (1.0f + c) * sideSample) * k;
        secondSample = ((1.0f + c) * midSample + (1.0f - c) * sideSample) * k;
        center.Advance(orders);
    }
}

} // namespace Orvik::Audio::DSP
