// Tests of the DSP library's load-time registrations: every response function is registered as
// itself and as IFunction, is created only for exactly those pairs, and comes back from the
// memory and XML stores as the same class with the same values.
#include "Orvik/Audio/DSP/DSPStaticRegistrations.h"

#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvik/Audio/DSP/Algorithm/MonoQuadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/TodBFunction.h"
#include "Orvik/Math/MathTestSupport.h"
#include "Orvik/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace Orvik;
using namespace Orvik::Audio::DSP::Algorithm;

namespace {

// Runs one table of response classes through three checks: the registration rows, the object
// factory and the stores. An entry pairs a class's identifier with the literal it must equal and a
// function that builds a configured object. The factory test creates its own default objects,
// while the round-trip test calls make and compares the object read back with its source. A new
// response class needs an entry in the table to be covered by all three.
struct SResponseClass {
    const char* classId;
    const char* expectedGuid;
    // A configured object of the class, owned by the caller.
    std::function<Math::IFunction*()> make;
};

// Returns a new object that the caller must delete. The sample rate is set as its inverse, here
// 1/44100.
template <class Section> Section* NewSection() {
    auto* section = new Section();
    section->SetInvSampleRate(1.0 / 44100.0);
    // Classes derived from CBiquadFrequencyResponse take five coefficients and the others used
    // here take three, so the choice has to be made at compile time for both calls to build.
    if constexpr (std::is_base_of_v<CBiquadFrequencyResponse, Section>)
        section->SetCoefficients({0.3, 0.2, 0.1, 0.4, -0.3});
    else
        section->SetCoefficients({0.7, -0.2, 0.3});
    return section;
}

const SResponseClass kClasses[] = {
    {CBiquadGain::ClassId, "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}", [] { return NewSection<CBiquadGain>(); }},
    {CBiquadPhaseShift::ClassId, "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}",
     [] { return NewSection<CBiquadPhaseShift>(); }},
    {CFilterCascadeGainResponse::ClassId, "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}",
     [] {
         auto* cascade = new CFilterCascadeGainResponse();
         cascade->GetSections().SetSize(2, false);
         for (int i = 0; i < 2; ++i) {
             // The section is copied by value into the cascade, so the temporary can be deleted at
             // the end of each pass.
             std::unique_ptr<CBiquadGain> section(NewSection<CBiquadGain>());
             cascade->GetSections().data[i] = *section;
         }
         // The flag and the odd filter are set along with the two sections, so the round trip has
         // to restore these parts too if they affect the values.
         cascade->SetUseOddStage(true);
         std::unique_ptr<CMonoQuadGain> odd(NewSection<CMonoQuadGain>());
         cascade->GetOddFilter() = *odd;
         return cascade;
     }},
    {CTodBFunction::ClassId, "{999F366A-274C-4bd8-9E5A-B14A2865C500}",
     [] {
         auto* function = new CTodBFunction();
         function->SetMindB(-30.0f);
         function->SetMaxdB(12.0f);
         return function;
     }},
    {CMonoQuadGain::ClassId, "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}", [] { return NewSection<CMonoQuadGain>(); }},
    {CMonoQuadPhaseShift::ClassId, "{48B0C70A-D795-4688-B588-A030C7283963}",
     [] { return NewSection<CMonoQuadPhaseShift>(); }},
};

// Arguments at which every class gives distinct values: frequencies for the sections, gains for
// the dB function.
constexpr float kArguments[] = {0.0f, 0.001f, 0.5f, 3.0f, 100.0f, 1000.0f, 15000.0f};

} // namespace

TEST(DSPStaticRegistrations, RegisterEveryResponseFunctionAsItselfAndAsAFunction) {
    const auto rows = Audio::DSP::GetStaticRegistrations();
    std::set<std::string> pairs;
    for (const auto& row : rows) {
        EXPECT_TRUE(*row.registered) << row.classId << " " << row.interfaceId;
        // The key is the two identifiers joined. The class identifiers in the table have the same
        // length, so two different pairs of them cannot give the same key.
        pairs.insert(std::string(row.classId) + row.interfaceId);
    }
    for (const SResponseClass& c : kClasses) {
        EXPECT_STREQ(c.classId, c.expectedGuid);
        EXPECT_EQ(pairs.count(std::string(c.classId) + c.classId), 1u) << c.classId;
        EXPECT_EQ(pairs.count(std::string(c.classId) + Math::IFunction::InterfaceId), 1u) << c.classId;
    }
}

TEST(DSPStaticRegistrations, TheFactoryCreatesOnlyForTheClassOrFunctionPair) {
    for (const SResponseClass& c : kClasses) {
        SCOPED_TRACE(c.classId);
        // The cast from void* is valid because the object was requested by the IFunction
        // identifier. It must name the same type as the identifier that was passed.
        const std::unique_ptr<Math::IFunction> asFunction(
            static_cast<Math::IFunction*>(Runtime::CreateObject(c.classId, Math::IFunction::InterfaceId)));
        ASSERT_NE(asFunction, nullptr);
        EXPECT_STREQ(asFunction->GetTypeId(), c.classId);
        // This pointer is to the concrete class and its type is not known in the loop, so it stays
        // a void*. It cannot be deleted directly and goes back through the matching row's release.
        void* asClass = Runtime::CreateObject(c.classId, c.classId);
        ASSERT_NE(asClass, nullptr);
        // The registry's own release deletes the object as the class it was created as.
        for (const auto& row : Audio::DSP::GetStaticRegistrations())
            if (std::strcmp(row.classId, c.classId) == 0 && std::strcmp(row.interfaceId, c.classId) == 0)
                row.release(asClass);
        EXPECT_EQ(Runtime::CreateObject(c.classId, Math::IBinaryFunction::InterfaceId), nullptr);
        EXPECT_EQ(Runtime::CreateObject(c.classId, Math::IConstant::InterfaceId), nullptr);
        // Asks for a different registered class: CBiquadGain when the entry is CTodBFunction,
        // otherwise CTodBFunction. Comparing pointers is enough, as the table stores the ClassId
        // pointers themselves.
        EXPECT_EQ(Runtime::CreateObject(c.classId, CTodBFunction::ClassId == c.classId ? CBiquadGain::ClassId
                                                                                       : CTodBFunction::ClassId),
                  nullptr);
    }
}

TEST(DSPStaticRegistrations, ResponseFunctionsRoundTripThroughTheStoresWithTheirClass) {
    for (const SResponseClass& c : kClasses) {
        SCOPED_TRACE(c.classId);
        const std::unique_ptr<Math::IFunction> source(c.make());
        // The list holds both results for the length of the loop, so the memory and the XML copy
        // go through the same checks.
        for (const auto& read : {OrvikTest::RoundTripThroughMemory<Math::IFunction>(source.get()),
                                 OrvikTest::RoundTripThroughXml<Math::IFunction>(source.get())}) {
            ASSERT_NE(read, nullptr);
            EXPECT_STREQ(read->GetTypeId(), c.classId);
            // The comparison is exact, with no tolerance, so the XML text has to keep enough
            // digits to give back the same float results.
            for (float x : kArguments)
                EXPECT_EQ(read->GetValue(x), source->GetValue(x)) << x;
        }
    }
}
