// The mid/side conversion of the mid/side adapter: left and right channels into mid and side and
// back, weighted by a center c in [-1, 1] that may ramp inside the block.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"

#include <array>

namespace Orvik::Audio::DSP {

// The center c, its increment per sample and the increment's increment per sample. A ramp of
// `orders` terms (at most 3) moves c after every sample, the highest term first; with fewer than
// two terms c stays where it is.
struct CMidSideCenter {
    static constexpr int kMaxOrders = 3;

    std::array<float, kMaxOrders> terms{};

    void Advance(int orders) {
        for (int k = orders - 2; k >= 0; --k)
            terms[static_cast<std::size_t>(k)] += terms[static_cast<std::size_t>(k) + 1];
    }
};

// mid = ((1 + c) R + (1 - c) L) / 2 and side = ((1 - c) R - (1 + c) L) / 2 for `samplesCount`
// samples, each stream with its own stride. With c = 0: mid = (L + R) / 2, side = (R - L) / 2.
// `center` advances through the block with `orders` terms. Mid and side must be writable.
void EncodeMidSide(const IAudioStream& left, const IAudioStream& right, IAudioStream& mid, IAudioStream& side,
                   int samplesCount, CMidSideCenter& center, int orders);

// The exact inverse, in place: stream `midLeft` holds mid and receives left, `sideRight` holds
// side and receives right; L = ((1 - c) M - (1 + c) S) k and R = ((1 + c) M + (1 - c) S) k with
// k = 1 / (c^2 + 1). Both results come from M and S before either is stored.
void DecodeMidSide(IAudioStream& midLeft, IAudioStream& sideRight, int samplesCount, CMidSideCenter& center,
                   int orders);

} // namespace Orvik::Audio::DSP
