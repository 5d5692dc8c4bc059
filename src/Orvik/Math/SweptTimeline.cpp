// The time ring of the swept values and curves: capacity rounding, appending and the look-back
// search. Indices stay unmasked during the search and are masked on every access.
#include "Orvik/Math/SweptTimeline.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Serialization/VectorSerializer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Orvik::Math {

// Keeps ascending snapshot times in a power-of-two ring and turns a time offset into the slots to
// sample. Reset sizes the ring, Advance hands out the next slot and updates the rate of snapshots
// per second, and Locate uses that rate to start its search near the answer. The samples live with
// the owner, which must use the same capacity and slots. Read fills the fields unchecked, so the
// owner has to call IsConsistent afterwards and Reject the state if that fails.
int CSweptTimeline::RoundCapacity(unsigned n) {
    if (n >= kMaxCapacity)
        return static_cast<int>(kMaxCapacity);
    // bit_width gives the exponent of the next higher power: 5 has width 3 and becomes 8. 1 takes
    // this path too and becomes 2, while 0 has width 0 and becomes 1.
    if (n < 2 || !std::has_single_bit(n))
        return static_cast<int>(1u << std::bit_width(n));
    return static_cast<int>(n);
}

void CSweptTimeline::Reset(int capacity) {
    times.SetSize(capacity, true);
    mask = capacity - 1;
    // -1 marks a ring without a newest snapshot, and makes the first Advance land on slot 0.
    currentIndex = -1;
    pointsCount = 0;
}

void CSweptTimeline::Release() {
    times.SetSize(0, true);
    currentIndex = -1;
    pointsCount = 0;
}

void CSweptTimeline::Reject() {
    times.SetSize(0, true);
    mask = 0;
    currentIndex = 0;
    pointsCount = 0;
}

int CSweptTimeline::Advance(float time) {
    // A first NaN time would refuse every later one, so it is refused as well.
    if (!HasStorage() || std::isnan(time))
        return -1;
    // Written as a negated comparison so that NaN is refused too. Equal times are refused because
    // Locate divides by the difference between neighbours.
    if (currentIndex != -1 && !(time > times.data[currentIndex & mask]))
        return -1;
    pointsCount = std::min(pointsCount + 1, times.size);
    currentIndex = (currentIndex + 1) & mask;
    times.data[currentIndex] = time;
    // The intervals number one less than the snapshots: times 1, 2 and 4 give 2 / 3 per second. A
    // single snapshot spans no time and leaves the rate alone.
    if (pointsCount > 1)
        pointsPerSecond = static_cast<float>(pointsCount - 1) /
                          (times.data[currentIndex] - times.data[(currentIndex - pointsCount + 1) & mask]);
    return currentIndex;
}

CSweptTimeline::SLocation CSweptTimeline::Locate(float x) const {
    SLocation location;
    if (pointsCount <= 0 || !HasStorage())
        return location;
    const int cur = currentIndex;
    if (x >= 0.0f) {
        location.kind = SLocation::kNewest;
        location.slot = cur & mask;
        return location;
    }
    if (pointsCount == 1)
        return location;
    // One step before the oldest snapshot, used as the "not found" mark. It can be negative;
    // masking wraps it, so in a ring of 4 index -1 is slot 3.
    const int before = cur - pointsCount;
    const float* t = times.data;
    const float target = x + t[cur & mask];
    // The rate-based first guess, clamped into the valid snapshots (a NaN guess starts at the
    // oldest one).
    const std::int64_t guess = static_cast<std::int64_t>(cur) + Core::TruncateToInt(x * pointsPerSecond + 0.5f);
    int i = static_cast<int>(std::clamp<std::int64_t>(guess, before + 1, cur));
    // Stops at cur - 1 so that the snapshot after i is still a valid one.
    while (i < cur - 1 && target > t[i & mask])
        ++i;
    // Steps back to the last snapshot strictly older than the target. With times 1, 2, 3 in slots
    // 0 to 2 and x = -1.5, the target is 1.5, the guess is slot 1, and one step back gives slots 0
    // and 1 with ratio 0.5.
    while (i > before && !(target > t[i & mask]))
        --i;
    // Reached when the target is at or before the oldest time, or is NaN.
    if (i == before)
        return location;
    location.kind = SLocation::kBetween;
    location.slot = i & mask;
    location.nextSlot = (i + 1) & mask;
    const float g = t[location.slot];
    location.ratio = (target - g) / (t[location.nextSlot] - g);
    return location;
}

bool CSweptTimeline::IsConsistent(int samplesCount) const {
    // Widened first, since mask + 1 would overflow an int for the largest stored mask.
    const std::int64_t capacity = static_cast<std::int64_t>(mask) + 1;
    if (mask < 0 || capacity > kMaxCapacity || !std::has_single_bit(static_cast<std::uint64_t>(capacity)))
        return false;
    if (samplesCount != capacity || times.size != capacity)
        return false;
    if (pointsCount < 0 || pointsCount > capacity)
        return false;
    if (currentIndex < -1 || currentIndex > mask)
        return false;
    // An index of -1 is valid only while the ring is empty; with snapshots it would name no newest
    // slot.
    return currentIndex != -1 || pointsCount == 0;
}

bool CSweptTimeline::Write(Serialization::IWriteDataStream& stream) const {
    bool ok = stream.WriteObject("times", Serialization::TVectorSerializer<CTimes>(times, "time"));
    ok = stream.WriteInt("currentIndex", currentIndex) && ok;
    ok = stream.WriteInt("mask", mask) && ok;
    ok = stream.WriteInt("pointsCount", pointsCount) && ok;
    ok = stream.WriteFloat("duration", duration) && ok;
    return stream.WriteFloat("pointsPerSecond", pointsPerSecond) && ok;
}

bool CSweptTimeline::Read(const Serialization::IReadDataStream& stream) {
    Serialization::TDynamicVectorDeSerializer<CTimes> timesReader(times, "time");
    bool ok = stream.ReadObject("times", timesReader);
    ok = stream.ReadInt("currentIndex", currentIndex) && ok;
    ok = stream.ReadInt("mask", mask) && ok;
    ok = stream.ReadInt("pointsCount", pointsCount) && ok;
    ok = stream.ReadFloat("duration", duration) && ok;
    return stream.ReadFloat("pointsPerSecond", pointsPerSecond) && ok;
}

} // namespace Orvik::Math
