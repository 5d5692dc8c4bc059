// Multi-thread proxies: a capture object (curve, surface, param or string) that stands, in a model
// of one thread (the destination side), for a capture object of a model of another thread (the
// source side). What crosses over is always a copy made for the purpose (a clone of a function, a
// float, a copy of a text), handed over through the two models' thread invokers; the proxy's
// readers, its events and its writers stay on the destination side.
#pragma once

#include "Orvik/Core/AutoLock.h"
#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/MemberCommands.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/ThreadInvoker.h"

#include <atomic>
#include <optional>
#include <utility>

namespace Orvik::DataModel {

// What the four proxies share: the events, the invokers, the capture state and its delivery, the
// listeners on the source, connection and disconnection on the source side, and the withdrawal of
// the proxy's postings when it goes.
//
// The constructor of a proxy returns once its ConnectSource has run on the source side; its
// destructor runs DisconnectSource there and waits for it. The source side only posts to the
// destination side and never waits for it. The proxy's member commands are posted without
// ownership: when the destination invoker offers withdrawal (System::IThreadInvokerWithdrawal, as
// the skin window's command invoker does) the destructor withdraws what is still queued; any other
// destination invoker must have its queue discarded by its owner before the proxy goes. The
// source's description is read from the destination side (GetInfo) and must not change while
// proxies of it exist; the source and both invokers outlive the proxy.
template <class ConstObject, class InfoI>
class TCaptureObjectMTProxyBase : public virtual TIConstCaptureObjectProxy<ConstObject> {
public:
    TCaptureObjectMTProxyBase(const TCaptureObjectMTProxyBase&) = delete;
    TCaptureObjectMTProxyBase& operator=(const TCaptureObjectMTProxyBase&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    // The capture state delivered to the destination side.
    bool IsCapturing() const override { return m_capturing.load(); }
    // The source's own description, read on the calling thread.
    const InfoI& GetInfo() const override { return static_cast<const ConstObject*>(m_source)->GetInfo(); }
    InfoI& GetInfo() override { return m_source->GetInfo(); }

protected:
    TCaptureObjectMTProxyBase(ConstObject* source, System::IThreadInvoker* destinationInvoker,
                              System::IThreadInvoker* sourceInvoker)
        : m_destinationInvoker(destinationInvoker), m_sourceInvoker(sourceInvoker), m_source(source),
          m_withdrawal(dynamic_cast<System::IThreadInvokerWithdrawal*>(destinationInvoker)) {}
    ~TCaptureObjectMTProxyBase() override { Detach(); }

    // Runs the command (owned) on the source side and waits for it; false when it could not run
    // (the source's thread has stopped).
    bool RunOnSource(Core::ICommand* command) { return m_sourceInvoker->InvokeSync(command, true); }

    // Runs the proxy's ConnectSource (owned) on the source side. When it could not run, the proxy
    // has no listeners and shows its initial value.
    void Connect(Core::ICommand* connectSource) { m_connected = RunOnSource(connectSource); }

    // Source side, the first step of ConnectSource: listeners on the source's capture events.
    void ListenToSourceCapture() {
        m_beginCaptureListener =
            AddMemberListener(m_source->GetBeginCaptureEvent(), this, &TCaptureObjectMTProxyBase::OnSourceBeginCapture);
        m_endCaptureListener =
            AddMemberListener(m_source->GetEndCaptureEvent(), this, &TCaptureObjectMTProxyBase::OnSourceEndCapture);
    }

    // Source side, the last step of ConnectSource.
    void TakeSourceCaptureState() {
        const bool capturing = m_source->IsCapturing();
        m_capturing.store(capturing);
        m_sourceCapturing.store(capturing);
    }

    // Source side: a delivery of the value is due.
    void PostValueUpdate() { m_destinationInvoker->InvokeAsync(&m_updateValueCommand, false); }

    // Disconnects on the source side and withdraws the proxy's postings; the destructor of the
    // most derived proxy calls it first. Later calls do nothing.
    void Detach() {
        if (m_detached)
            return;
        m_detached = true;
        // When the source's thread has stopped nothing runs there any more: the listeners are
        // taken off here rather than left behind on the source.
        if (m_connected && !RunOnSource(new Core::TCommand<TCaptureObjectMTProxyBase>(
                               this, &TCaptureObjectMTProxyBase::DisconnectSource)))
            DisconnectSource();
        if (m_withdrawal != nullptr) {
            m_withdrawal->WithdrawPending(&m_updateValueCommand);
            m_withdrawal->WithdrawPending(&m_updateCaptureCommand);
        }
    }

    // The writable proxies' gestures: the state is set before the source hears of it, so that the
    // source's own notifications post nothing; a call that could not run changes nothing.
    void ForwardBeginCapture(Core::ICapture& target) {
        const bool wasCapturing = m_capturing.exchange(true);
        if (!RunOnSource(new Core::TCommand<Core::ICapture>(&target, &Core::ICapture::BeginCapture))) {
            m_capturing.store(wasCapturing);
            return;
        }
        if (!wasCapturing)
            m_beginCaptureEvent.Notify();
    }

    void ForwardEndCapture(Core::ICapture& target) {
        const bool wasCapturing = m_capturing.exchange(false);
        if (!RunOnSource(new Core::TCommand<Core::ICapture>(&target, &Core::ICapture::EndCapture))) {
            m_capturing.store(wasCapturing);
            return;
        }
        if (wasCapturing)
            m_endCaptureEvent.Notify();
    }

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    System::IThreadInvoker* m_destinationInvoker;
    System::IThreadInvoker* m_sourceInvoker;
    ConstObject* m_source;
    Core::ICommand* m_valueListener = nullptr; // owned, set by the proxy's ConnectSource

private:
    void DisconnectSource() {
        m_source->GetBeginCaptureEvent().ReleaseListener(m_beginCaptureListener, true);
        m_source->GetEndCaptureEvent().ReleaseListener(m_endCaptureListener, true);
        m_source->GetValueChangedEvent().ReleaseListener(m_valueListener, true);
    }

    void OnSourceBeginCapture() {
        m_sourceCapturing.store(true);
        if (!m_capturing.load())
            m_destinationInvoker->InvokeAsync(&m_updateCaptureCommand, false);
    }

    void OnSourceEndCapture() {
        m_sourceCapturing.store(false);
        if (m_capturing.load())
            m_destinationInvoker->InvokeAsync(&m_updateCaptureCommand, false);
    }

    // Destination side.
    void UpdateProxyCapture() {
        const bool sourceCapturing = m_sourceCapturing.load();
        if (m_capturing.exchange(sourceCapturing) == sourceCapturing)
            return;
        if (sourceCapturing)
            m_beginCaptureEvent.Notify();
        else
            m_endCaptureEvent.Notify();
    }

    void RunValueUpdate() { this->UpdateProxyValue(); }

    std::atomic<bool> m_capturing{false};       // written on the destination side
    std::atomic<bool> m_sourceCapturing{false}; // written on the source side
    Core::ICommand* m_beginCaptureListener = nullptr;
    Core::ICommand* m_endCaptureListener = nullptr;
    Core::TCommand<TCaptureObjectMTProxyBase> m_updateValueCommand{this, &TCaptureObjectMTProxyBase::RunValueUpdate};
    Core::TCommand<TCaptureObjectMTProxyBase> m_updateCaptureCommand{this,
                                                                     &TCaptureObjectMTProxyBase::UpdateProxyCapture};
    System::IThreadInvokerWithdrawal* m_withdrawal; // the destination invoker's, or null
    bool m_connected = false;
    bool m_detached = false;
};

// A read-only curve (F = Math::IFunction) or surface (Math::IBinaryFunction) proxy. Every source
// change clones the source's function on the source side; changes before a delivery cost one
// posting and leave only the newest clone. GetValue never refers to nothing: a proxy that could
// not connect shows a function that is 0 everywhere.
template <class ConstObject, class InfoI, class F>
class TConstObjectMTProxy : public TCaptureObjectMTProxyBase<ConstObject, InfoI> {
public:
    TConstObjectMTProxy(ConstObject* source, System::IThreadInvoker* destinationInvoker,
                        System::IThreadInvoker* sourceInvoker)
        : TCaptureObjectMTProxyBase<ConstObject, InfoI>(source, destinationInvoker, sourceInvoker) {
        this->Connect(new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::ConnectSource));
        if (m_visibleValue == nullptr)
            m_visibleValue = new typename TProxyZeroFunction<F>::Type();
    }
    ~TConstObjectMTProxy() override {
        this->Detach();
        delete m_visibleValue;
        Core::CAutoLock lock(&m_lock);
        delete std::exchange(m_pendingValue, nullptr);
    }

    // Valid until the next UpdateProxyValue or SetValue that replaces it.
    const F& GetValue() const override { return *m_visibleValue; }

    void UpdateProxyValue() override {
        F* taken = nullptr;
        {
            Core::CAutoLock lock(&m_lock);
            taken = std::exchange(m_pendingValue, nullptr);
        }
        if (taken == nullptr)
            return;
        ShowCopy(taken);
        this->m_valueChangedEvent.Notify();
    }

protected:
    // Destination side: the copy (owned) becomes the visible one.
    void ShowCopy(F* copy) {
        delete m_visibleValue;
        m_visibleValue = copy;
    }

private:
    void ConnectSource() {
        this->ListenToSourceCapture();
        this->m_valueListener =
            AddMemberListener(this->m_source->GetValueChangedEvent(), this, &TConstObjectMTProxy::OnSourceValueChanged);
        m_visibleValue = this->m_source->GetValue().Clone();
        this->TakeSourceCaptureState();
    }

    // Source side. The clone is made before the lock is taken, and the dropped one deleted after.
    void OnSourceValueChanged() {
        F* copy = this->m_source->GetValue().Clone();
        if (copy == nullptr)
            return;
        F* dropped = nullptr;
        {
            Core::CAutoLock lock(&m_lock);
            dropped = std::exchange(m_pendingValue, copy);
        }
        delete dropped;
        if (dropped == nullptr)
            this->PostValueUpdate();
    }

    System::CCriticalSection m_lock; // guards m_pendingValue
    F* m_visibleValue = nullptr;     // owned; destination side only once connected
    F* m_pendingValue = nullptr;     // owned; set exactly while a delivery of it is due
};

// The writable curve or surface proxy. SetValue forwards a clone of its argument (which may be the
// proxy's own visible copy) and shows it only once the source took it; the source's change comes
// back as an ordinary delivery with the value the source really stored.
template <class Object, class ConstObject, class InfoI, class F>
class TObjectMTProxy : public virtual TICaptureObjectProxy<ConstObject, Object>,
                       public TConstObjectMTProxy<ConstObject, InfoI, F> {
public:
    TObjectMTProxy(Object* source, System::IThreadInvoker* destinationInvoker, System::IThreadInvoker* sourceInvoker)
        : TConstObjectMTProxy<ConstObject, InfoI, F>(source, destinationInvoker, sourceInvoker),
          m_writableSource(source) {}
    ~TObjectMTProxy() override { this->Detach(); }

    void SetValue(const F& value) override {
        F* copy = value.Clone();
        if (copy == nullptr)
            return;
        using CSetCommand = Core::TArgCommandWrapper<Core::TArgCommand<Core::TIValue<const F&>, const F&>>;
        if (!this->RunOnSource(new CSetCommand(m_writableSource, &Core::TIValue<const F&>::SetValue, *copy))) {
            delete copy;
            return;
        }
        this->ShowCopy(copy);
    }
    void BeginCapture() override { this->ForwardBeginCapture(*m_writableSource); }
    void EndCapture() override { this->ForwardEndCapture(*m_writableSource); }

private:
    Object* m_writableSource;
};

// A read-only param (T float, Holder Objects::CParamFloatValueHolder) or string (const char*,
// Objects::CStringValueHolder) proxy. A source change posts a delivery only when it differs from
// the visible value, so the same member command may be queued more than once; a delivery that
// finds nothing new does nothing. A string proxy never shows null; a proxy that could not connect
// shows 0 or "".
template <class ConstObject, class InfoI, class T, class Holder>
class TConstCaptureValueMTProxy : public TCaptureObjectMTProxyBase<ConstObject, InfoI> {
public:
    TConstCaptureValueMTProxy(ConstObject* source, System::IThreadInvoker* destinationInvoker,
                              System::IThreadInvoker* sourceInvoker)
        : TCaptureObjectMTProxyBase<ConstObject, InfoI>(source, destinationInvoker, sourceInvoker) {
        this->Connect(new Core::TCommand<TConstCaptureValueMTProxy>(this, &TConstCaptureValueMTProxy::ConnectSource));
    }
    ~TConstCaptureValueMTProxy() override { this->Detach(); }

    // A string's text is valid until the visible text is replaced.
    T GetValue() const override { return m_visibleValue.Get(); }

    void UpdateProxyValue() override {
        bool replaced = false;
        {
            typename Holder::CGuard guard(m_latestValue);
            const T latest = m_latestValue.Get();
            if (m_visibleValue.Differs(latest)) {
                m_visibleValue.Set(latest);
                replaced = true;
            }
        }
        if (replaced)
            this->m_valueChangedEvent.Notify();
    }

protected:
    // Destination side: the visible value, replaced under the latest value's guard.
    void ShowValue(T value) {
        typename Holder::CGuard guard(m_latestValue);
        m_visibleValue.Set(value);
    }

    Holder m_visibleValue;
    Holder m_latestValue;

private:
    void ConnectSource() {
        this->ListenToSourceCapture();
        this->m_valueListener = AddMemberListener(this->m_source->GetValueChangedEvent(), this,
                                                  &TConstCaptureValueMTProxy::OnSourceValueChanged);
        m_visibleValue.Set(this->m_source->GetValue());
        StoreLatest(m_visibleValue.Get());
        this->TakeSourceCaptureState();
    }

    // Source side.
    void OnSourceValueChanged() {
        if (StoreLatest(this->m_source->GetValue()))
            this->PostValueUpdate();
    }

    // Stores the latest value and tells whether it differs from the visible one.
    bool StoreLatest(T value) {
        typename Holder::CGuard guard(m_latestValue);
        m_latestValue.Set(value);
        return m_visibleValue.Differs(m_latestValue.Get());
    }
};

// The writable param or string proxy. A write that changes the visible value shows it and
// announces it at once, once the source has taken it; the source's own notification during the
// call then finds nothing to deliver, unless the source stored another value (a clamped one),
// which arrives as an ordinary delivery. A write that could not reach the source changes nothing.
template <class Object, class ConstObject, class InfoI, class T, class Holder>
class TCaptureValueMTProxy : public virtual TICaptureObjectProxy<ConstObject, Object>,
                             public TConstCaptureValueMTProxy<ConstObject, InfoI, T, Holder> {
public:
    TCaptureValueMTProxy(Object* source, System::IThreadInvoker* destinationInvoker,
                         System::IThreadInvoker* sourceInvoker)
        : TConstCaptureValueMTProxy<ConstObject, InfoI, T, Holder>(source, destinationInvoker, sourceInvoker),
          m_writableSource(source) {}
    ~TCaptureValueMTProxy() override { this->Detach(); }

    // A null text counts as the empty text here, and reaches the source as null.
    void SetValue(T value) override {
        std::optional<Holder> previous;
        if (this->m_visibleValue.Differs(value)) {
            previous.emplace(this->m_visibleValue);
            this->ShowValue(value);
        }
        using CSetCommand = Core::TArgCommandWrapper<Core::TArgCommand<Core::TIValue<T>, T>>;
        if (!this->RunOnSource(new CSetCommand(m_writableSource, &Core::TIValue<T>::SetValue, value))) {
            if (previous)
                this->ShowValue(previous->Get());
            return;
        }
        if (previous)
            this->m_valueChangedEvent.Notify();
    }
    void BeginCapture() override { this->ForwardBeginCapture(*m_writableSource); }
    void EndCapture() override { this->ForwardEndCapture(*m_writableSource); }

private:
    Object* m_writableSource;
};

} // namespace Orvik::DataModel
