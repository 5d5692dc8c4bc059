// The DSP library's registration table. Each row registers one (class, interface) pair while the
// module loads; the flags are exported, one per pair. To register a new class, add its rows.
#include "Orvik/Audio/DSP/DSPStaticRegistrations.h"

#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvik/Audio/DSP/Algorithm/MonoQuadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/TodBFunction.h"

namespace Orvik::Audio::DSP {

namespace {

template <class Class, class Interface> constexpr Runtime::SStaticRegistration Row() {
    return Runtime::StaticRegistrationOf<Class, Interface>();
}

// clang-format off
const Runtime::SStaticRegistration kRegistrations[] = {
    // The frequency responses of filter sections and the clamped dB conversion.
    Row<Algorithm::CBiquadGain, Algorithm::CBiquadGain>(), Row<Algorithm::CBiquadGain, Math::IFunction>(),
    Row<Algorithm::CBiquadPhaseShift, Algorithm::CBiquadPhaseShift>(), Row<Algorithm::CBiquadPhaseShift, Math::IFunction>(),
    Row<Algorithm::CFilterCascadeGainResponse, Algorithm::CFilterCascadeGainResponse>(), Row<Algorithm::CFilterCascadeGainResponse, Math::IFunction>(),
    Row<Algorithm::CTodBFunction, Algorithm::CTodBFunction>(), Row<Algorithm::CTodBFunction, Math::IFunction>(),
    Row<Algorithm::CMonoQuadGain, Algorithm::CMonoQuadGain>(), Row<Algorithm::CMonoQuadGain, Math::IFunction>(),
    Row<Algorithm::CMonoQuadPhaseShift, Algorithm::CMonoQuadPhaseShift>(), Row<Algorithm::CMonoQuadPhaseShift, Math::IFunction>(),
};
// clang-format on

} // namespace

std::span<const Runtime::SStaticRegistration> GetStaticRegistrations() { return kRegistrations; }

} // namespace Orvik::Audio::DSP
