// What the constant objects share: one float value, its setter and its stored form, one float
// "value". CConstant, CConstantFunction and CConstantBinaryFunction add only their GetValue.
#pragma once

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Math {

// Derived names its ClassId and is copy-constructible; Interface is the interface it implements.
template <class Derived, class Interface> class TConstantObject : public virtual Interface {
public:
    explicit TConstantObject(float value) : m_value(value) {}

    void SetValue(float value) { m_value = value; }

    // A new object of the derived class with the same value, owned by the caller.
    Interface* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    const char* GetTypeId() const override { return Derived::ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        return stream.WriteFloat("value", m_value);
    }
    // On a failed read the value is whatever the stream left (unchanged for the framework's stores).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        return stream.ReadFloat("value", m_value);
    }

protected:
    float m_value;
};

} // namespace Orvik::Math
