// The time ring shared by the swept values and the swept curves: snapshot times in a power-of-two
// ring, the newest slot and the number of valid snapshots, and the look-back search that finds
// the two snapshots around a time offset into the past.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Serialization/DataStream.h"

#include <cstdint>

namespace Orvik::Math {

class CSweptTimeline {
public:
    using CTimes = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // The largest capacity a ring takes; larger requests are capped so that the capacity and
    // its mask stay positive ints.
    static constexpr unsigned kMaxCapacity = 1u << 30;

    // n rounded up to a power of two: 0 -> 1, 1 -> 2, 2 -> 2, 3 -> 4, 5 -> 8, capped.
    static int RoundCapacity(unsigned n);

    // Where a time offset falls: no snapshot covers it, the newest one answers it, or it lies
    // between the snapshots in `slot` and `nextSlot`, `ratio` of the way from the first.
    struct SLocation {
        enum EKind { kDefault, kNewest, kBetween } kind = kDefault;
        int slot = 0;
        int nextSlot = 0;
        float ratio = 0.0f;
    };

    // Resizes the times to `capacity` (content left as it was) and empties the ring.
    void Reset(int capacity);
    // Drops the storage: nothing can be added until the next Reset.
    void Release();
    // The state of a rejected read: no storage, mask 0, current index 0.
    void Reject();

    bool HasStorage() const { return times.size > 0; }

    // Takes the next slot for a snapshot at `time` and answers it, or -1 (nothing changed) when
    // the ring has no storage or the time is not later than the newest one (NaN included).
    int Advance(float time);

    SLocation Locate(float x) const;

    // Whether a read state can be used: `samplesCount` samples and as many times, a power-of-two
    // capacity of mask + 1, and the current index and count inside it.
    bool IsConsistent(int samplesCount) const;

    // The stored keys of the ring between the samples and the default, in stored order: "times"
    // (prefix "time"), "currentIndex", "mask", "pointsCount", "duration", "pointsPerSecond".
    // Every key is attempted; the answer is the AND.
    bool Write(Serialization::IWriteDataStream& stream) const;
    bool Read(const Serialization::IReadDataStream& stream);

    CTimes times;
    int currentIndex = -1;
    int mask = 0;
    int pointsCount = 0;
    float duration = 0.0f;
    float pointsPerSecond = 0.0f;
};

} // namespace Orvik::Math
