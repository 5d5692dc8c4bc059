// The refresh period of timer-driven objects (proxies, animators, time links), in milliseconds.
#pragma once

namespace Orvik::Core {

class IRefreshTime {
public:
    // The identifier under which dynamic objects answer this interface.
    static constexpr const char* InterfaceId = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";

    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

} // namespace Orvik::Core
