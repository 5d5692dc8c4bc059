// The stored form of the plain constant.
#include "Orvik/Math/Constant.h"

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Math {

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const { return stream.WriteFloat("value", m_value); }

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream) { return stream.ReadFloat("value", m_value); }

} // namespace Orvik::Math
