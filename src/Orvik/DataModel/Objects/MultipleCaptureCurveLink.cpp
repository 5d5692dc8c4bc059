// The multiple curve link.
#include "Orvik/DataModel/Objects/MultipleCaptureCurveLink.h"

namespace Orvik::DataModel::Objects {

// Folds the source curves through one aggregate that lives as long as the operation stays the
// same. A run sizes it to the source count, fills it with clones, hands it to the destinations and
// empties it, so it holds no curves between runs.
CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_operation(new Math::TFunctionsOperation<Math::FunctionsLibrary::Sum>(0, true)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() { delete m_operation; }

void CMultipleCaptureCurveLink::SetOperation(const IFunctionsAggregate& prototype) {
    // A copy of an aggregate owns its members, whatever the prototype's flag.
    IFunctionsAggregate* operation = prototype.CloneAggregate();
    // Members that came with the prototype are dropped, so only source curves enter the fold.
    operation->SetCount(0);
    delete m_operation;
    m_operation = operation;
    if (IsEnabled() && !IsModifyOnly())
        RunUpdate(nullptr);
}

void CMultipleCaptureCurveLink::Update(const IConstCaptureCurve* changedSource) {
    const int sourcesCount = GetSourcesCount();
    m_operation->SetCount(sourcesCount);
    for (int index = 0; index < sourcesCount; ++index)
        m_operation->SetFunction(index, GetSource(index)->GetValue().Clone());
    for (int index = 0; index < GetDestinationsCount(); ++index) {
        TICaptureObject<const Math::IFunction&, IConstCurveInfo>* destination = GetDestination(index);
        if (!IsSameCaptureObject(changedSource, destination))
            destination->SetValue(*m_operation);
    }
    // The destinations were handed the aggregate itself, so it is emptied only after the last
    // write.
    m_operation->SetCount(0);
}

} // namespace Orvik::DataModel::Objects
