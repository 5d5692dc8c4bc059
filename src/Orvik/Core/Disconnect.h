// Objects linked to others drop every link and subscription through this before they are destroyed.
#pragma once

namespace Orvik::Core {

class IDisconnect {
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

} // namespace Orvik::Core
