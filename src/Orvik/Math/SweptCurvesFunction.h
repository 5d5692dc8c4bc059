// The recent history of a changing curve: time-stamped copies of the curve in a power-of-two ring,
// answered as a surface of (time offset into the past, position on the curve): the two copies
// around the time are evaluated at the position and interpolated linearly in time.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Math/SweptTimeline.h"

namespace Orvik::Math {

// Owns its snapshot curves and its default curve, which is never null; copies are deep.
class CSweptCurvesFunction : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

    CSweptCurvesFunction();
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    // Releases the snapshots and gives the ring room for n curves rounded up to a power of two.
    void SetSize(unsigned n);
    // Appends a clone of `curve`, releasing the one its slot held. False, and nothing changed,
    // when the ring has no storage or the time is not later than the newest snapshot's.
    bool Add(float time, const IFunction& curve);
    // Releases the snapshots and the storage; the default curve stays.
    void Clear();

    void SetDuration(float seconds) { timeline.duration = seconds; }
    float GetDuration() const { return timeline.duration; }
    // Keeps a clone of `curve` as the default curve.
    void SetDefaultValue(const IFunction& curve);
    const IFunction& GetDefaultValue() const { return *defaultValue; }
    int GetCapacity() const { return curves.size; }
    int GetPointsCount() const { return timeline.pointsCount; }

    // A slot inside the valid range that holds no curve (stored data can carry one) answers
    // the default curve.
    float GetValue(float x, float y) const override;
    IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    using CCurves = Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    void ReleaseCurves();
    float SampleAt(int slot, float y) const;

    IFunction* defaultValue = nullptr;
    CCurves curves;
    CSweptTimeline timeline;
};

} // namespace Orvik::Math
