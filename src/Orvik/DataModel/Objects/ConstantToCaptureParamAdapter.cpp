// The constant-to-param adapter.
#include "Orvik/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Orvik/Math/Constant.h"

namespace Orvik::DataModel::Objects {

// Presents a constant as a param. The ownership flag repeats the null test that picks the object,
// so the fallback 0 is owned and a given constant is only borrowed.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant)
    : m_constant(constant != nullptr ? constant : new Math::CConstant(0.0f),
                 constant != nullptr ? Core::TOwnership<const Math::IConstant>::kNotOwned
                                     : Core::TOwnership<const Math::IConstant>::kOwned) {}

} // namespace Orvik::DataModel::Objects
