// Test helper: simple curves and surfaces to sample and read, and live curves and surfaces whose
// descriptions the test fills.
#pragma once

#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Math/Function.h"

namespace OrvikTest {

// y = slope * x.
class CScaledCurve : public Orvik::Math::IFunction {
public:
    explicit CScaledCurve(float slope) : m_slope(slope) {}
    float GetValue(float x) const override { return m_slope * x; }
    // The copy is allocated with new and keeps the slope; the caller receives a plain pointer to
    // it.
    IFunction* Clone() const override { return new CScaledCurve(*this); }
    const char* GetTypeId() const override { return "{test-scaled-curve}"; }
    // Serialization is not supported: both directions report failure, leaving the stream unused
    // and the slope as it was.
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }

private:
    float m_slope;
};

// z = x * y.
class CProductSurface : public Orvik::Math::IBinaryFunction {
public:
    // The product is symmetric, so 0.2 and 0.5 give 0.1 in either order; a test that must tell the
    // axes apart needs another surface.
    float GetValue(float x, float y) const override { return x * y; }
    IBinaryFunction* Clone() const override { return new CProductSurface(*this); }
    const char* GetTypeId() const override { return "{test-product-surface}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }
};

class CDescribedCurve : public Orvik::DataModel::Objects::CCaptureCurve {
public:
    // Returns the curve's own description by reference, so edits apply to the live object, and the
    // reference is valid only while the curve exists.
    Orvik::DataModel::Objects::CCurveInfo& Info() { return m_info; }
};

class CDescribedSurface : public Orvik::DataModel::Objects::CCaptureSurface {
public:
    // As with the curve, this is the member itself and not a copy.
    Orvik::DataModel::Objects::CSurfaceInfo& Info() { return m_info; }
};

} // namespace OrvikTest
