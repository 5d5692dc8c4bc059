// Objects that their owner calls regularly while nothing else is to be done (the property page
// calls its editor every 50 ms).
#pragma once

namespace Orvik::System {

class IIdleListener {
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() = default;
};

} // namespace Orvik::System
