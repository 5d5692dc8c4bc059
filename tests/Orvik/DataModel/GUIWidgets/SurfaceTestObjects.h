// Test helpers of the surface widgets: a read-only surface whose function z = f(x, y) the test
// writes as a lambda and which counts its evaluations, over three linear axes 0 to 1.
#pragma once

#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Math/Function.h"

#include <functional>
#include <utility>

namespace SkinWidgetsTest {

class CLambdaSurfaceFunction : public Orvik::Math::IBinaryFunction {
public:
    explicit CLambdaSurfaceFunction(std::function<float(float, float)> function) : m_function(std::move(function)) {}
    float GetValue(float x, float y) const override {
        ++evaluations;
        return m_function(x, y);
    }
    IBinaryFunction* Clone() const override { return new CLambdaSurfaceFunction(m_function); }
    const char* GetTypeId() const override { return "{test-lambda-surface}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }

    mutable int evaluations = 0;

private:
    std::function<float(float, float)> m_function;
};

// Built before the surface that borrows it.
struct SLambdaSurfaceHolder {
    explicit SLambdaSurfaceHolder(std::function<float(float, float)> function) : lambda(std::move(function)) {}
    CLambdaSurfaceFunction lambda;
};

// X, Y and Z linear floats from 0 to 1 with default 0, so positions equal the surface's x, y and z.
class CTestSurface : private SLambdaSurfaceHolder, public Orvik::DataModel::Objects::CConstCaptureSurface {
public:
    explicit CTestSurface(std::function<float(float, float)> function)
        : SLambdaSurfaceHolder(std::move(function)), CConstCaptureSurface(&lambda, false) {
        for (Orvik::DataModel::Objects::CParamInfo* axis :
             {&GetWritableInfo().GetXInfo(), &GetWritableInfo().GetYInfo(), &GetWritableInfo().GetZInfo()}) {
            axis->SetMin(0.0f);
            axis->SetMax(1.0f);
            axis->SetDefault(0.0f);
        }
    }
    int& Evaluations() { return lambda.evaluations; }
};

} // namespace SkinWidgetsTest
