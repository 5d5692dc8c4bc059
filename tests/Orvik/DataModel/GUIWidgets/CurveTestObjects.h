// Test helpers of the curve widgets: a curve whose function the test writes as a lambda and which
// records the abscissas it is read at, over linear axes 0 to 1, and the DIB a graphic draws into.
#pragma once

#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/Math/Function.h"

#include "../../Graphics/DibTestSupport.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace SkinWidgetsTest {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// y = f(x); every x it is read at is appended to `readAt` (clones share nothing).
class CLambdaFunction : public Orvik::Math::IFunction {
public:
    explicit CLambdaFunction(std::function<float(float)> function) : m_function(std::move(function)) {}
    float GetValue(float x) const override {
        readAt.push_back(x);
        return m_function(x);
    }
    IFunction* Clone() const override { return new CLambdaFunction(m_function); }
    const char* GetTypeId() const override { return "{test-lambda-function}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }

    mutable std::vector<float> readAt;

private:
    std::function<float(float)> m_function;
};

// Built before the curve that borrows it.
struct SLambdaFunctionHolder {
    explicit SLambdaFunctionHolder(std::function<float(float)> function) : lambda(std::move(function)) {}
    CLambdaFunction lambda;
};

// A read-only curve over a borrowed lambda, both axes linear floats from 0 to 1 with default 0, so
// abscissa and value positions equal the curve's x and y.
class CTestCurve : private SLambdaFunctionHolder, public Orvik::DataModel::Objects::CConstCaptureCurve {
public:
    explicit CTestCurve(std::function<float(float)> function)
        : SLambdaFunctionHolder(std::move(function)), CConstCaptureCurve(&lambda, false) {
        for (Orvik::DataModel::Objects::CParamInfo* axis :
             {&GetWritableInfo().GetXInfo(), &GetWritableInfo().GetYInfo()}) {
            axis->SetMin(0.0f);
            axis->SetMax(1.0f);
            axis->SetDefault(0.0f);
        }
    }
    std::vector<float>& ReadAt() { return lambda.readAt; }
};

// The alpha byte of a 32-bit DIB pixel: 0 where nothing was drawn, the coverage where a line
// passed.
inline int AlphaAt(const Orvik::Graphics::IBitmap& bitmap, int x, int y) {
    return static_cast<int>(GraphicsTest::ReadDibValue(bitmap, x, y) >> 24);
}

} // namespace SkinWidgetsTest
