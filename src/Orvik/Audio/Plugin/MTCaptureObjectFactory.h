// Thread-safe holders of a core's output curves, strings and surfaces: the streaming thread
// publishes each new value into its holder under the plug-in's outputs lock, and the editor takes
// private copies of it under the same lock.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Lock.h"
#include "Orvik/Core/ValueFactory.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/CaptureObjectFactory.h"
#include "Orvik/System/MTEventProvider.h"

#include <atomic>
#include <cstdint>

namespace Orvik::Audio::Plugin {

// One output's latest value. The lock is shared by every holder of a plug-in instance and borrowed
// from it; while it is unset (during construction) values are copied without locking. The holder
// keeps its own copy of the value: readers only ever receive copies of it (CreateValue). Its events
// are thread-safe: the streaming thread notifies them (under the outputs lock) while the editor's
// thread subscribes and unsubscribes, as its proxies come and go with each skin.
template <class T, class InfoI>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, InfoI>, public virtual Core::ILock {
public:
    // No value, no lock, no description, not capturing.
    TMTCaptureObjectFactory() = default;
    // Description, lock, tallies and a copy of the value; the events' listeners and the capture
    // state are not copied.
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory& other) { *this = other; }
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory& other) {
        if (this != &other) {
            m_lock = other.m_lock;
            m_info = other.m_info;
            m_storeTally = other.m_storeTally;
            SetListenedTally(other.m_listenedTally);
            if (other.m_hasValue)
                StoreValue(other.m_value.GetValue());
        }
        return *this;
    }
    ~TMTCaptureObjectFactory() override = default;

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    // A new copy owned by the caller, taken under the lock: a clone of a curve or surface, an
    // array-new text (null for a null text); null while the holder has no value.
    Core::TCreatedValue<T> CreateValue() const override {
        const CLockScope scope(m_lock);
        if (!m_hasValue)
            return Core::TCreatedValue<T>{};
        return m_value.CreateValue();
    }

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_capturing; }

    const InfoI& GetInfo() const override { return *m_info; }
    InfoI& GetInfo() override { return *m_info; }

    // Stores a copy under the lock, then notifies the value-changed event outside it.
    void SetValue(T value) override {
        {
            const CLockScope scope(m_lock);
            StoreValue(value);
        }
        m_valueChangedEvent.Notify();
    }

    // A gesture is not counted: a second begin and an end without a begin notify nothing.
    void BeginCapture() override {
        if (m_capturing)
            return;
        m_capturing = true;
        m_beginCaptureEvent.Notify();
    }

    void EndCapture() override {
        if (!m_capturing)
            return;
        m_capturing = false;
        m_endCaptureEvent.Notify();
    }

    void Lock() override {
        if (m_lock != nullptr)
            m_lock->Lock();
    }

    void Unlock() override {
        if (m_lock != nullptr)
            m_lock->Unlock();
    }

    // For the publisher, which holds the shared lock already: stores a copy of the value, reusing
    // the holder's storage where the value allows it, and notifies nothing.
    void StoreValue(T value) {
        m_value.SetValue(value);
        m_hasValue = true;
        if (m_storeTally != nullptr)
            ++*m_storeTally;
    }

    // For the publisher, while it holds the shared lock: the held value itself (an object holder
    // must have a value).
    T GetHeldValue() const { return m_value.GetValue(); }
    bool HasValue() const { return m_hasValue; }

    void NotifyValueChanged() { m_valueChangedEvent.Notify(); }

    void SetLock(Core::ILock* lock) { m_lock = lock; }
    void SetInfo(InfoI* info) { m_info = info; }
    // A count of stores shared with other holders, raised at every store into this one (null: none).
    void SetStoreTally(std::uint64_t* tally) { m_storeTally = tally; }
    // A count shared with other holders of those whose value-changed event has listeners (null:
    // none).
    void SetListenedTally(std::atomic<int>* tally) {
        m_listenedTally = tally;
        m_valueChangedEvent.SetListenedTally(tally);
    }

private:
    // Takes a lock that may be unset for the length of a scope.
    class CLockScope {
    public:
        explicit CLockScope(Core::ILock* lock) : m_lock(lock) {
            if (m_lock != nullptr)
                m_lock->Lock();
        }
        ~CLockScope() {
            if (m_lock != nullptr)
                m_lock->Unlock();
        }
        CLockScope(const CLockScope&) = delete;
        CLockScope& operator=(const CLockScope&) = delete;

    private:
        Core::ILock* m_lock;
    };

    Core::TValueFactory<T, Core::CEventProvider> m_value; // its own event is never listened to
    bool m_hasValue = false;
    std::uint64_t* m_storeTally = nullptr;       // borrowed
    std::atomic<int>* m_listenedTally = nullptr; // borrowed
    Core::ILock* m_lock = nullptr;               // borrowed
    InfoI* m_info = nullptr;                     // borrowed
    System::CMTEventProvider m_valueChangedEvent;
    System::CMTEventProvider m_beginCaptureEvent;
    System::CMTEventProvider m_endCaptureEvent;
    bool m_capturing = false;
};

// The holders of one kind of output, one per output of the core, seen by the editor as a vector of
// read-only factories. Sized once; its count is the core's output count. Step growth of one: a
// resize copies each kept holder's description, lock and value into the new storage.
template <class T, class InfoI>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, InfoI>,
                                               DataModel::TIConstCaptureObjectFactory<T, InfoI>> {
public:
    using CItem = TMTCaptureObjectFactory<T, InfoI>;

    // One holder per description, each given the core's current value and then the shared lock.
    // With `ownsLock` the collection deletes the lock when it goes.
    TConstMTCaptureObjectFactories(Containers::IVector<InfoI>& infos, const Containers::IConstValueVector<T>& values,
                                   Core::ILock* lock, bool ownsLock = false)
        : m_lock(lock), m_ownsLock(ownsLock) {
        const int count = infos.GetCount();
        this->GetItems().SetSize(count, false);
        for (int j = 0; j < count; ++j) {
            CItem& item = GetItem(j);
            item.SetInfo(infos.GetAt(j));
            item.SetStoreTally(&m_stores);
            item.SetListenedTally(&m_listened);
            item.SetValue(values.GetValue(j));
            item.SetLock(lock);
        }
    }
    TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories&) = delete;
    TConstMTCaptureObjectFactories& operator=(const TConstMTCaptureObjectFactories&) = delete;

    ~TConstMTCaptureObjectFactories() override {
        if (m_ownsLock)
            delete m_lock;
    }

    // The holder itself, for the publisher.
    CItem& GetItem(int index) { return this->GetItems().data[index]; }
    const CItem& GetItem(int index) const { return this->GetItems().data[index]; }
    // The stores into all the holders so far, by whoever made them: unchanged, every held object
    // is the one seen before. One read where the holders' own counts would be one each.
    std::uint64_t GetStoreCount() const { return m_stores; }
    // Whether a holder's value-changed event may have listeners: false, notifying every holder
    // would reach no one. One read where the holders' own events would be one each.
    bool IsListened() const { return m_listened.load(std::memory_order_acquire) > 0; }

private:
    Core::ILock* m_lock;
    bool m_ownsLock;
    std::uint64_t m_stores = 0;
    std::atomic<int> m_listened{0}; // the holders whose value-changed event has listeners
};

} // namespace Orvik::Audio::Plugin
