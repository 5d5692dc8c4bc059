// The recent history of a changing value: time-stamped snapshots in a power-of-two ring,
// answered as a function of the time offset into the past (0 = newest, negative = older),
// interpolating linearly between snapshots. The data model shows a parameter's history with it.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Math/SweptTimeline.h"

namespace Orvik::Math {

class CSweptValues : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

    CSweptValues() = default;
    CSweptValues(const CSweptValues& other) = default;
    CSweptValues& operator=(const CSweptValues&) = delete;
    ~CSweptValues() override = default;

    // Empties the ring and gives it room for n snapshots rounded up to a power of two (0 -> 1,
    // 1 -> 2, 3 -> 4, 5 -> 8; capped at 2^30).
    void SetSize(unsigned n);
    // Appends a snapshot, overwriting the oldest when the ring is full. False, and nothing
    // changed, when the ring has no storage (new, cleared or after a rejected read) or the time
    // is not later than the newest snapshot's.
    bool Add(float time, float value);
    // Drops the snapshots and the storage; the default value stays.
    void Clear();

    void SetDuration(float seconds) { timeline.duration = seconds; }
    float GetDuration() const { return timeline.duration; }
    void SetDefaultValue(float value) { defaultValue = value; }
    float GetDefaultValue() const { return defaultValue; }
    int GetCapacity() const { return values.size; }
    int GetPointsCount() const { return timeline.pointsCount; }

    float GetValue(float x) const override;
    IFunction* Clone() const override { return new CSweptValues(*this); }
    const char* GetTypeId() const override { return ClassId; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    using CValues = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    float defaultValue = 0.0f;
    CValues values;
    CSweptTimeline timeline;
};

} // namespace Orvik::Math
