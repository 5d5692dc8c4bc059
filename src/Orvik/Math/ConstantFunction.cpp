// The stored form of the constant curves and surfaces: one float "value".
#include "Orvik/Math/ConstantFunction.h"

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Math {

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const {
    return stream.WriteFloat("value", m_value);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
    return stream.ReadFloat("value", m_value);
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const {
    return stream.WriteFloat("value", m_value);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
    return stream.ReadFloat("value", m_value);
}

} // namespace Orvik::Math
