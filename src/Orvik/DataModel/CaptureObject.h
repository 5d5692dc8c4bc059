// The interfaces of the data model's live objects: a value of one type with a value-changed
// event and a capture state (the span of one user edit gesture), read-only and writable, with or
// without a description, and the wrappers that present other objects and can be detached.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Disconnect.h"
#include "Orvik/Core/Value.h"

namespace Orvik::DataModel {

template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

// InfoI is the read-only description interface of the value.
template <class T, class InfoI> class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
    virtual const InfoI& GetInfo() const = 0;
    virtual InfoI& GetInfo() = 0;
};

template <class T, class InfoI>
class TICaptureObject : public virtual TIConstCaptureObject<T, InfoI>, public virtual TICaptureValue<T> {};

// An object that presents another object, or a value computed from others, and drops those links
// on Disconnect before it is destroyed.
template <class T, class InfoI>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<T, InfoI> {};

template <class T, class InfoI>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, InfoI>,
                               public virtual TICaptureObject<T, InfoI> {};

// The id string under which objects are looked up by interface: an interface's own InterfaceId,
// or a specialisation for interfaces made from templates.
template <class I> inline constexpr const char* kInterfaceId = I::InterfaceId;

} // namespace Orvik::DataModel
