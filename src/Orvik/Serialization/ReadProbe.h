// A reader that records whether a stream reached it: ReadObject calls the object only when the
// value is present, so readers of counted lists tell a missing item from a damaged one with it.
#pragma once

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Serialization {

class CReadProbe : public virtual IDeSerialize {
public:
    explicit CReadProbe(IDeSerialize& target) : m_target(target) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        m_reached = true;
        return m_target.DeSerialize(stream);
    }

    // True once a stream handed the value to the target.
    bool WasReached() const { return m_reached; }

private:
    IDeSerialize& m_target;
    bool m_reached = false;
};

} // namespace Orvik::Serialization
