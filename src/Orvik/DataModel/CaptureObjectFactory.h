// The capture interfaces of values that are handed out as copies: a reader gets its own copy of
// the current value (the producer writes it in another thread and copies it under a lock).
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/ValueFactory.h"

namespace Orvik::DataModel {

template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {};

template <class T, class InfoI> class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
public:
    virtual const InfoI& GetInfo() const = 0;
    virtual InfoI& GetInfo() = 0;
};

template <class T, class InfoI>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, InfoI>,
                               public virtual TICaptureValueFactory<T> {};

} // namespace Orvik::DataModel
