// Objects with a derived state recompute it through this.
#pragma once

namespace Orvik::Core {

class IUpdate {
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

} // namespace Orvik::Core
