// What live curves and surfaces share: a held function (owned or borrowed, never missing), its
// description, a value-changed event and a capture state. Writes store a clone and always fire.
#pragma once

#include "Orvik/Core/OwnershipWithClone.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureState.h"

namespace Orvik::DataModel::Objects {

// F is the function interface (IFunction, IBinaryFunction), Info the embedded description class
// and InfoI its read-only interface.
template <class F, class Info, class InfoI>
class TConstCaptureFunction : public TCaptureStateOf<TIConstCaptureObject<const F&, InfoI>> {
public:
    TConstCaptureFunction(const TConstCaptureFunction&) = delete;
    TConstCaptureFunction& operator=(const TConstCaptureFunction&) = delete;

    // Valid until the next write or the object's destruction.
    const F& GetValue() const override { return *m_function.GetObject(); }
    const InfoI& GetInfo() const override { return m_info; }
    InfoI& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    // The creator fills the description through this.
    Info& GetWritableInfo() { return m_info; }

protected:
    using Holder = Core::TOwnershipWithClone<const F>;

    // A null function is replaced by an owned clone of `fallback`.
    TConstCaptureFunction(const F* function, bool takeOwnership, const F& fallback)
        : m_function(function != nullptr ? function : fallback.Clone(),
                     function == nullptr || takeOwnership ? Holder::kOwned : Holder::kNotOwned) {}

    // The clone is made before the old function goes, so the object's own function may be written
    // back. Functions are not compared: every write fires.
    void StoreFunction(const F& function) {
        m_function.SetObject(function.Clone(), Holder::kOwned);
        m_valueChangedEvent.Notify();
    }

    Info m_info;
    Holder m_function;
    Core::CEventProvider m_valueChangedEvent;
};

} // namespace Orvik::DataModel::Objects
