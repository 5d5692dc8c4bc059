// The registration of the test curve, made before the first test runs. The math classes
// themselves are registered by the library's load-time registrations, linked whole into the tests.
#include "MathTestSupport.h"

namespace OrvikTest {

namespace {

class CMathRegistrations : public ::testing::Environment {
public:
    void SetUp() override { RegisterAllMathClasses(); }
};

[[maybe_unused]] const ::testing::Environment* const g_registrations =
    ::testing::AddGlobalTestEnvironment(new CMathRegistrations);

} // namespace

void RegisterAllMathClasses() { RegisterMathClass<CLinearFunction, Orvik::Math::IFunction>(); }

} // namespace OrvikTest
