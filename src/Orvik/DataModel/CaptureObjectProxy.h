// Proxies: objects that stand in for a capture object changed elsewhere (typically on the audio
// side) and pass its notifications on later, at a pace of their own.
#pragma once

#include "Orvik/Core/RefreshTime.h"
#include "Orvik/Math/ConstantFunction.h"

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

// What a proxy of a curve (F = Math::IFunction) or surface (Math::IBinaryFunction) shows while it
// holds no copy of its source: a function that is 0 everywhere, so that its value never refers
// to nothing.
template <class F> struct TProxyZeroFunction;
template <> struct TProxyZeroFunction<Math::IFunction> { using Type = Math::CConstantFunction; };
template <> struct TProxyZeroFunction<Math::IBinaryFunction> { using Type = Math::CConstantBinaryFunction; };

} // namespace Orvik::DataModel
