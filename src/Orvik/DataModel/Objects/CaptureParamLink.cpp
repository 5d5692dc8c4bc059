// The param link.
#include "Orvik/DataModel/Objects/CaptureParamLink.h"

#include "Orvik/DataModel/Objects/ParamMapping.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/ResponseCurve.h"

namespace Orvik::DataModel::Objects {

using FunctionOwnership = Core::TOwnership<const Math::IFunction>;

// Writes a destination param from a source param through a response function. The setters store a
// setting and then push the source's value through again unless the link is modify-only, so the
// destination matches the new mapping. Transfer does the writing and remembers the source value,
// which both diff mode and modify-only compare against.
CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source)
    : TCaptureObjectLink(source), m_responseFunction(&Math::GetIdentityFunction(), FunctionOwnership::kNotOwned) {}

void CCaptureParamLink::SetResponseFunction(const Math::IFunction* function) {
    if (function == nullptr)
        m_responseFunction.SetObject(&Math::GetIdentityFunction(), FunctionOwnership::kNotOwned);
    else
        m_responseFunction.SetObject(function, FunctionOwnership::kOwned);
    TransferUnlessModifyOnly();
}

void CCaptureParamLink::SetResponseCurve(int code) {
    const Math::IFunction* curve = nullptr;
    const Math::IFunction* inverse = nullptr;
    // The pair comes with an inverse, which a one-way link has no use for. The curve is set as not
    // owned, so replacing it does not delete it.
    Math::GetResponseCurveFunctions(code, curve, inverse);
    m_responseFunction.SetObject(curve, FunctionOwnership::kNotOwned);
    TransferUnlessModifyOnly();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    TransferUnlessModifyOnly();
}

void CCaptureParamLink::SetDiffMode(bool diffMode) {
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    if (!diffMode)
        TransferUnlessModifyOnly();
}

void CCaptureParamLink::SetReversed(bool reversed) {
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    TransferUnlessModifyOnly();
    // Announced after the transfer, so listeners find the destination already written with the new
    // direction.
    m_reversedChangedEvent.Notify();
}

float CCaptureParamLink::Map(float x, const IConstCaptureParam& source, const ICaptureParam& destination) const {
    return MapParamValue(x, source.GetInfo(), destination.GetInfo(), GetResponseFunction(), m_normalized, m_reversed);
}

void CCaptureParamLink::Transfer() {
    const IConstCaptureParam* source = GetSource();
    if (source == nullptr)
        return;
    const float value = source->GetValue();
    // Written with two comparisons, so a NaN on either side counts as unchanged.
    const bool unchanged = !(value < m_lastSourceValue || value > m_lastSourceValue);
    if (!(IsModifyOnly() && unchanged)) {
        if (ICaptureParam* destination = GetDestination()) {
            // With a mapping that leaves values as they are, a source going from 0.25 to 0.5 moves
            // a destination of 0.5 to 0.75.
            if (m_diffMode)
                destination->SetValue(destination->GetValue() + Map(value, *source, *destination) -
                                      Map(m_lastSourceValue, *source, *destination));
            else
                destination->SetValue(Map(value, *source, *destination));
        }
    }
    // Has to follow the write, since diff mode subtracts the mapped old value.
    m_lastSourceValue = value;
}

void CCaptureParamLink::Prime() {
    if (const IConstCaptureParam* source = GetSource())
        m_lastSourceValue = source->GetValue();
}

void CCaptureParamLink::TransferUnlessModifyOnly() {
    if (!IsModifyOnly())
        Transfer();
}

} // namespace Orvik::DataModel::Objects
