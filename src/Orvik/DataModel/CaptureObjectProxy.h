// Proxies: objects that stand in for a capture object changed elsewhere (typically on the audio
// side) and pass its notifications on later, at a pace of their own.
#pragma once

#include "Orvik/Core/RefreshTime.h"

namespace Orvik::DataModel {

class IProxyValueUpdate {
public:
    // Delivers a pending change of the source's value to the proxy's listeners now.
    virtual void UpdateProxyValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};

// O is a read-only capture object interface, W the matching writable one.
template <class O> class TIConstCaptureObjectProxy : public virtual O, public virtual IProxyValueUpdate {};

template <class O>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<O>,
                                       public virtual Core::IRefreshTime {};

template <class O, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<O>, public virtual W {};

template <class O, class W>
class TICaptureObjectTimerProxy : public virtual TICaptureObjectProxy<O, W>,
                                  public virtual TIConstCaptureObjectTimerProxy<O> {};

} // namespace Orvik::DataModel
