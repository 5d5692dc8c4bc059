// The multiple param link.
#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"

#include "Orvik/Containers/StdIterator.h"
#include "Orvik/DataModel/Objects/ParamMapping.h"
#include "Orvik/Math/LibraryFunction.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace Orvik::DataModel::Objects {

// Turns the values of the source params into one number and writes it to the destinations. A run
// carries the source that changed, or null for a full re-synchronisation; the trigger window tests
// that source in the first case and each destination in the second. The sources are read afresh on
// every run, so no combined value is kept. Changing the mux, normalisation or reversal starts a
// full run through one shared guard.
CMultipleCaptureParamLink::CMultipleCaptureParamLink() : m_responseFunction(&Math::GetIdentityFunction()) {}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function) {
    m_muxFunction = function;
    UpdateWhenEnabled();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    UpdateWhenEnabled();
}

void CMultipleCaptureParamLink::SetReversed(bool reversed) {
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    UpdateWhenEnabled();
    // Listeners hear of the change even when the link is disabled or modify-only and nothing was
    // written.
    m_reversedChangedEvent.Notify();
}

void CMultipleCaptureParamLink::Resynchronize() {
    if (!IsModifyOnly())
        RunUpdate(nullptr);
}

void CMultipleCaptureParamLink::UpdateWhenEnabled() {
    if (IsEnabled() && !IsModifyOnly())
        RunUpdate(nullptr);
}

bool CMultipleCaptureParamLink::PassesTrigger(const IConstCaptureParam* object) const {
    if (object == nullptr)
        return true;
    float value = object->GetValue();
    if (m_normalized)
        value = NormalizeParamValue(value, object->GetInfo());
    // Both bounds are inclusive: a window of 0.2 to 0.8 passes 0.2 and 0.8. The negated form makes
    // a NaN fail here, while the upper test alone lets it through.
    if (m_triggerMinSet && !(value >= m_triggerMin))
        return false;
    return !(m_triggerMaxSet && value > m_triggerMax);
}

float CMultipleCaptureParamLink::Combine() const {
    // The mux reads values through an iterator: the sources themselves, or normalised copies.
    std::deque<Core::TValue<float>> normalizedValues;
    // Holds pointers into the deque, which stay valid because a deque does not move its elements
    // when it grows at the end.
    std::vector<const Core::TIConstValue<float>*> values;
    values.reserve(static_cast<std::size_t>(GetSourcesCount()));
    for (int index = 0; index < GetSourcesCount(); ++index) {
        const IConstCaptureParam* source = GetSource(index);
        if (m_normalized)
            values.push_back(
                &normalizedValues.emplace_back(NormalizeParamValue(source->GetValue(), source->GetInfo())));
        else
            values.push_back(source);
    }
    Containers::TStdConstIterator<Core::TIConstValue<float>, std::vector<const Core::TIConstValue<float>*>> iterator(
        values);
    float combined = m_responseFunction->GetValue(m_muxFunction(iterator));
    // The limit comes after the response function and before the reversal, so a response of 1.3
    // becomes 1 and then, reversed, 0.
    if (m_normalized)
        combined = std::max(std::min(combined, 1.0f), 0.0f);
    if (m_reversed)
        combined = 1.0f - combined;
    return combined;
}

void CMultipleCaptureParamLink::Update(const IConstCaptureParam* changedSource) {
    if (changedSource != nullptr && !PassesTrigger(changedSource))
        return;
    // The mux functions read a first value without checking for one, so an empty source list must
    // stop here.
    if (GetSourcesCount() == 0 || m_muxFunction == nullptr)
        return;
    const float combined = Combine();
    const bool triggerWindow = m_triggerMinSet || m_triggerMaxSet;
    for (int index = 0; index < GetDestinationsCount(); ++index) {
        ICaptureParam* destination = GetDestination(index);
        if (IsSameCaptureObject(changedSource, destination))
            continue;
        // A full re-synchronisation leaves the destinations already inside the window alone.
        if (changedSource == nullptr && triggerWindow && PassesTrigger(destination))
            continue;
        // The combined value is computed once, but each destination maps it through its own
        // description, so destinations with different ranges may receive different numbers.
        destination->SetValue(m_normalized ? DenormalizeParamValue(combined, destination->GetInfo()) : combined);
    }
}

} // namespace Orvik::DataModel::Objects
